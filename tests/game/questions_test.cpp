// What the game names at each of its key waits, the word a host without a
// keyboard offers its keys by: one game walked from the map through the help,
// a battle, the magic menu and the quit question to a victory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/platform.h"
#include "tests/support/script.h"

namespace platform {

// For the messages of a failed expectation.
std::ostream& operator<<(std::ostream& out, Question question) {
    constexpr const char* names[] = {"nothing", "mapKeys",      "battleCommand",
                                     "number",  "quitQuestion", "anyKey"};
    return out << names[static_cast<int>(question)];
}

}  // namespace platform

namespace {

namespace key = platform::key;
using platform::Question;
using test::Script;

// The word and the display mode of the game's last key wait.
void expectAsked(Script& s, Question question, int mode, const char* where) {
    const platform::Reading& reading = s.host().readingAtKeyWait();
    EXPECT_EQ(reading.asking, question) << where;
    EXPECT_EQ(reading.mode, mode) << where << ": the display mode";
}

TEST(Questions, EachKeyWaitOfAGameNamesWhatItReads) {
    Script s = Script::newGame();
    expectAsked(s, Question::mapKeys, 10, "the map");

    s.press(key::f1);
    expectAsked(s, Question::anyKey, 0, "the help page");
    // A key without a key string closes the page and leaves nothing for the map.
    s.pressModifier();
    expectAsked(s, Question::mapKeys, 10, "the map after the help");

    // Right and left on the first row until a roll starts a battle.
    for (int step = 0; step < 60 && s.core().display.mode == 10; ++step)
        s.press(step % 2 == 0 ? key::right : key::left);
    ASSERT_EQ(s.core().display.mode, 13) << "no battle in 60 steps";
    expectAsked(s, Question::battleCommand, 13, "a battle's command");

    s.press(key::up);
    expectAsked(s, Question::number, 13, "the magic menu");
    s.type("9");
    expectAsked(s, Question::number, 13, "the magic menu with a digit typed");
    s.type("\b1\r");  // Heal, its poses, and the battle again
    expectAsked(s, Question::battleCommand, 13, "the battle after Heal");

    s.press(key::escape);
    expectAsked(s, Question::quitQuestion, 10, "the quit question");
    s.press("n");
    expectAsked(s, Question::battleCommand, 13, "the battle after n");

    s.game().enemyHp = 1;  // the next strike wins, whatever it deals
    s.press(key::right);
    ASSERT_FALSE(s.ended());
    expectAsked(s, Question::anyKey, 13, "the victory text");
    s.pressModifier();
    expectAsked(s, Question::mapKeys, 10, "the map after the victory");
}

}  // namespace

namespace {

// The text a host gets with a key wait: the screen's rows as the game printed
// them, and the game's words for what is only drawn, each new one counted.
TEST(Questions, EachKeyWaitCarriesTheScreensTextAndWords) {
    Script s = Script::newGame();
    const platform::Reading* reading = &s.host().readingAtKeyWait();
    ASSERT_NE(reading->textRows, nullptr);
    ASSERT_EQ(reading->textRows->size(), 25u);
    bool hero = false;
    for (const std::string& row : *reading->textRows)
        hero = hero || row.find("Ω") != std::string::npos;
    EXPECT_TRUE(hero) << "the hero among the map's rows";
    EXPECT_EQ(reading->description, "Up: Wall. Down: Floor. Left: Wall. Right: Floor.");
    const std::uint64_t onTheMap = reading->descriptionSequence;

    s.press(key::f1);
    reading = &s.host().readingAtKeyWait();
    EXPECT_EQ(reading->description, "") << "the help page draws nothing it does not say";
    bool legend = false;
    for (const std::string& row : *reading->textRows)
        legend = legend || row.find("Wall") != std::string::npos;
    EXPECT_TRUE(legend) << "the help page's legend among its rows";

    s.pressModifier();
    reading = &s.host().readingAtKeyWait();
    EXPECT_GT(reading->descriptionSequence, onTheMap) << "the map described anew";
    for (const std::string& row : *reading->textRows)
        EXPECT_EQ(row.find_last_not_of(' ') + 1, row.size()) << "a row with trailing blanks";
}

}  // namespace
