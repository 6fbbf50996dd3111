// The error lines as a player reads them in a message box.
#include "hosts/shared/error_sentences.h"

#include <gtest/gtest.h>

#include <string>

namespace hosts {
namespace {

// The expected strings spell out the conversion. The program's name and "warning:" go from the
// front of a line, its first letter becomes a capital, a semicolon ends one sentence and starts
// the next, and a full stop closes the line unless it has one. So "warning: something; else"
// becomes "Something. Else." Colons inside the line stay, as the reason after one belongs to its
// sentence.
TEST(ErrorSentences, LinesBecomeSentencesAndParagraphs) {
    struct Case {
        const char* name;
        const char* lines;
        // Paragraphs are parted by one empty line, with no newline after the last. Empty input
        // lines make no paragraph, so text that is only empty yields an empty string.
        const char* sentences;
    };
    const Case cases[] = {
        {"a missing file, warned of and then met in a battle",
         "dusk-keepers: warning: the picture files sword.gfx, sheild.gfx and magic.gfx are "
         "missing (in /home/player/games); battles will stop on \"File not found\" (start the "
         "game in the folder that holds its picture files)\n"
         "dusk-keepers: File not found: sword.gfx (in /home/player/games)\n",
         "The picture files sword.gfx, sheild.gfx and magic.gfx are missing (in "
         "/home/player/games). Battles will stop on \"File not found\" (start the game in the "
         "folder that holds its picture files).\n\n"
         "File not found: sword.gfx (in /home/player/games)."},
        {"a Windows folder with letters outside ASCII",
         "dusk-keepers: warning: the picture file sword.gfx is missing (in "
         "Z:\\tmp\\Spiele \xc3\x9c\xc3\xa9); battles will stop on \"File not found\" (put them "
         "beside dusk-keepers.exe, as they come in its zip)\n",
         "The picture file sword.gfx is missing (in Z:\\tmp\\Spiele \xc3\x9c\xc3\xa9). Battles "
         "will stop on \"File not found\" (put them beside dusk-keepers.exe, as they come in "
         "its zip)."},
        {"a line of the window's own, with a reason after a colon",
         "dusk-keepers: cannot open the window: Couldn't find matching GLX visual\n",
         "Cannot open the window: Couldn't find matching GLX visual."},
        {"a sentence that ends already, and lines that are empty",
         "\ndusk-keepers: the game stopped.\n\n", "The game stopped."},
        {"a line without the program's name", "warning: something; else", "Something. Else."},
        {"nothing written", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(errorSentences(c.lines), c.sentences) << c.name;
}

// A break takes the place of a space, so no letter is lost. With 20 columns, "File not found:" is
// 15 characters and the next word would make it 25, so the line ends there.
TEST(ErrorSentences, WrappingBreaksAtSpacesAndLosesNoLetter) {
    struct Case {
        const char* name;
        const char* text;
        // The limit is inclusive and counts characters, not bytes: "Spiele Üé ab" is 12 characters
        // in 14 bytes and must stay whole at 12.
        std::size_t columns;
        const char* wrapped;
    };
    const Case cases[] = {
        {"at the last space that fits", "File not found: sword.gfx (in /home/player).", 20,
         "File not found:\nsword.gfx (in\n/home/player)."},
        {"exactly as wide as the columns", "abcd efgh", 9, "abcd efgh"},
        {"a word longer than a line stands alone", "in /a/very/long/folder/name now", 10,
         "in\n/a/very/long/folder/name\nnow"},
        // Ü and é are one character each, two bytes each.
        {"letters outside ASCII count once", "Spiele \xc3\x9c\xc3\xa9 ab", 12,
         "Spiele \xc3\x9c\xc3\xa9 ab"},
        {"paragraphs keep their empty line", "One two three.\n\nFour five.", 9,
         "One two\nthree.\n\nFour\nfive."},
        {"nothing", "", 10, ""},
    };
    for (const Case& c : cases) {
        const std::string wrapped = wrappedAtSpaces(c.text, c.columns);
        EXPECT_EQ(wrapped, c.wrapped) << c.name;
    }
}

}  // namespace
}  // namespace hosts
