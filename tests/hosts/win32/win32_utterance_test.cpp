// What the Windows voice is handed for one announcement: its lines one to a
// line, each that does not close a sentence or clause closed with a full
// stop, so that the voice pauses between rows.
#include "hosts/win32/win32_utterance.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using hosts::win32::utterance;

struct UtteranceCase {
    const char* name;
    std::vector<std::string> lines;
    std::string said;
};

void PrintTo(const UtteranceCase& c, std::ostream* os) {
    *os << c.name;
}

class UtteranceTest : public testing::TestWithParam<UtteranceCase> {};

TEST_P(UtteranceTest, JoinsTheLinesWithAPauseBetweenRows) {
    EXPECT_EQ(utterance(GetParam().lines), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UtteranceTest,
    testing::Values(UtteranceCase{"nothing", {}, ""},
                    UtteranceCase{"a row without a closing sign", {"║HP 10 ║"}, "║HP 10 ║."},
                    UtteranceCase{"rows one to a line", {"HP 10", "MP 5"}, "HP 10.\nMP 5."},
                    UtteranceCase{"the game's words keep their own full stop",
                                  {"Up: Wall. Right: Floor.", "#Ω #"},
                                  "Up: Wall. Right: Floor.\n#Ω #."},
                    UtteranceCase{"a question, an exclamation and a clause stay as they end",
                                  {"DO YOU REALLY WANT TO QUIT?", "A battle!", "Gold:", "and so,"},
                                  "DO YOU REALLY WANT TO QUIT?\nA battle!\nGold:\nand so,"},
                    UtteranceCase{
                        "an empty line is left out", {"Speech on.", "", "x"}, "Speech on.\nx."},
                    UtteranceCase{"letters outside ASCII at the end", {"Ω"}, "Ω."}));

}  // namespace
