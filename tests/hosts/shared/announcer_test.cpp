// What a listener hears at each wait, from the reading the platform hands
// the host: new words, then the changed rows at a wait for a key; only new
// words at a timed wait; the whole screen again on asking.
#include "hosts/shared/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hosts {
namespace {

using platform::WaitKind;
using Rows = std::vector<std::string>;

struct Screen {
    Rows rows = Rows(25);
    std::string words;
    std::uint64_t wordsCount = 0;

    platform::Reading reading() const {
        platform::Reading r;
        r.textRows = &rows;
        r.description = words;
        r.descriptionSequence = wordsCount;
        return r;
    }
    void describe(std::string text) {
        words = std::move(text);
        ++wordsCount;
    }
};

TEST(Announcer, AKeyWaitSaysNewWordsThenTheRowsThatChanged) {
    Announcer announcer;
    Screen screen;
    screen.rows[0] = "HP 10";
    screen.rows[2] = "Gold 0";
    screen.describe("Up: Wall.");
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey),
              (Rows{"Up: Wall.", "HP 10", "Gold 0"}))
        << "the first wait says every row that is not blank";

    screen.rows[2] = "Gold 5";
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), (Rows{"Gold 5"}))
        << "the same words are not said again";

    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), Rows{}) << "nothing new";

    screen.rows[2] = "";
    screen.describe("Up: Door.");
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), (Rows{"Up: Door."}))
        << "a row that became blank is not said";
}

TEST(Announcer, ATimedWaitSaysOnlyNewWordsAndTheRowsWaitForTheNextKeyWait) {
    Announcer announcer;
    Screen screen;
    screen.rows[5] = "FIRE WALL";
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), (Rows{"FIRE WALL"}));

    screen.describe("Flames rise.");
    screen.rows[5] = "burning";
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::timed), (Rows{"Flames rise."}));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(announcer.at(screen.reading(), WaitKind::timed), Rows{}) << "frame " << frame;

    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), (Rows{"burning"}))
        << "the rows changed during the animation are said at the next key wait";
}

TEST(Announcer, APauseForReadingSaysTheRowsThatChanged) {
    // "3 Damage", "Gold was found": printed, then held for a second that a
    // key cuts short, and gone by the next wait for a key.
    Announcer announcer;
    Screen screen;
    screen.rows[19] = "HP 10";
    announcer.at(screen.reading(), WaitKind::forKey);
    screen.rows[11] = "3 Damage";
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::timed, 1.0), (Rows{"3 Damage"}));
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::timed, 0.4), Rows{})
        << "the rest of the same pause says it no more";
    screen.rows[11] = "";
    screen.rows[19] = "HP 8";
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::timed, announcer.readingPause),
              (Rows{"HP 8"}));

    // The frames of an animation are shorter: the rows wait for the next
    // pause or key wait.
    screen.rows[3] = "Thanks for playing";
    for (double frame : {0.1, 1.0 / 60, 0.0})
        EXPECT_EQ(announcer.at(screen.reading(), WaitKind::timed, frame), Rows{}) << frame;
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), (Rows{"Thanks for playing"}));
}

TEST(Announcer, TheWholeScreenAgainWithItsWords) {
    Announcer announcer;
    Screen screen;
    screen.rows[1] = "MAGIC";
    screen.rows[3] = "1 Heal";
    screen.describe("A battle!");
    announcer.at(screen.reading(), WaitKind::forKey);
    EXPECT_EQ(announcer.whole(screen.reading()), (Rows{"A battle!", "MAGIC", "1 Heal"}));
    EXPECT_EQ(announcer.at(screen.reading(), WaitKind::forKey), Rows{})
        << "saying it again is no change";
}

TEST(Announcer, DrawingsAreSaidOnceAndBlanksFolded) {
    struct Case {
        const char* row;
        const char* said;
    } cases[] = {
        {"HP  10", "HP 10"},       {"##########  Exit", "# Exit"}, {"###", "###"},
        {"╔════════════╗", "╔═╗"}, {"  1000  ", "1000"},           {"Ω       ╚══╝", "Ω ╚══╝"},
    };
    for (const Case& c : cases) EXPECT_EQ(spokenRow(c.row), c.said) << c.row;
}

}  // namespace
}  // namespace hosts
