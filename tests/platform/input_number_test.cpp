// Typed numbers: the question, the echo and Backspace, the reading of the
// answer, and the questions asked again after a bad one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::Script;

// A text of blanks only becomes empty: find_last_not_of then gives npos, npos + 1 wraps round to
// 0, and erase(0) takes everything.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Blanks at the end of a row are lost here, so a comparison cannot tell "Number?" from "Number? ";
// where that blank matters the tests look at the cursor column instead.
std::string trimmedRow(int row) {
    return trimmed(rowText(row));
}

std::vector<std::string> screenRows(int count) {
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row) rows.push_back(trimmedRow(row));
    return rows;
}

// Key strings for a typed answer: each character one key.
std::vector<std::string> keysOf(std::string_view typed) {
    std::vector<std::string> keys;
    for (char ch : typed) keys.emplace_back(1, ch);
    return keys;
}

// One question being asked, with its answer once there is one. The order of the members matters:
// the script's first run happens while `script` is being initialised and may write to `answer`,
// which must exist by then. The running code also holds `this`, so a Question has to stay where it
// was made.
struct Question {
    std::optional<std::int16_t> answer;
    Script script;

    // The prompt is captured by value because the constructor's parameter is gone once later keys
    // carry the script on.
    explicit Question(std::string prompt = "Number")
        : script(Script::run([this, prompt] { answer = platform::inputNumber(prompt); })) {}

    // Each string is one key press, so a two-byte extended key goes in whole.
    void press(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) script.press(k);
    }
};

TEST(InputNumber, ReadsAnswers) {
    struct Case {
        const char* typed;
        std::int16_t expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -1.5 gives -2. The range holds
    // for the rounded value, so 32767.4 and -32768.5 still fit. Blanks round the number are
    // skipped, and an answer of nothing but blanks counts as 0.
    const Case cases[] = {
        {" 42 \r", 42},
        {"\r", 0},
        {"   \r", 0},
        {"2.5\r", 2},
        {"3.5\r", 4},
        {"4.5\r", 4},
        {"-1.5\r", -2},
        {"2.4999\r", 2},
        {"2.5001\r", 3},
        {".5\r", 0},
        {"1.5\r", 2},
        {"5.\r", 5},
        {"+7\r", 7},
        {"-0\r", 0},
        {"007\r", 7},
        {"-32768\r", -32768},
        {"32767\r", 32767},
        {"32767.4\r", 32767},
        {"-32768.5\r", -32768},
    };
    for (const Case& c : cases) {
        Question q;
        q.script.type(c.typed);
        ASSERT_TRUE(q.script.ended()) << c.typed;
        EXPECT_EQ(q.answer, c.expected) << c.typed;
        // The typed text without its closing Enter, which is not echoed.
        const std::string answer(c.typed, std::string_view(c.typed).size() - 1);
        // The expected row is trimmed too, since an empty or blank answer would otherwise leave
        // "Number? " with blanks that trimmedRow has cut off.
        EXPECT_EQ(trimmedRow(1), trimmed("Number? " + answer)) << "the echo of " << c.typed;
        EXPECT_EQ(core().display.cursorRow, 2) << "Enter ends the line";
        EXPECT_EQ(core().display.cursorCol, 1);
    }
}

TEST(InputNumber, AsksAgainAfterABadAnswer) {
    struct Case {
        const char* typed;
        std::vector<std::string> screen;  // rows 1..6 after the answer 7 to the second question
    };
    // Rows 2 to 6 after a refusal: an empty row, the message, then the question again with its
    // answer 7. An answer that is a number but out of range puts "Overflow" before the same
    // message, which moves the second question one row down.
    const std::vector<std::string> redo = {"", "Redo from start", "Number? 7", "", ""};
    const std::vector<std::string> overflow = {"", "Overflow", "Redo from start", "Number? 7", ""};
    auto rows = [](const char* first, const std::vector<std::string>& rest) {
        std::vector<std::string> all{std::string("Number? ") + first};
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // Blanks are accepted only at the ends, so "1 2" and "- 5" are refused, as is an exponent.
    // 32767.5 is well formed but rounds to the even 32768, one above the range, so it overflows.
    const Case cases[] = {
        {"abc", rows("abc", redo)},
        {"1,2", rows("1,2", redo)},
        {"1 2", rows("1 2", redo)},
        {"12x", rows("12x", redo)},
        {"-", rows("-", redo)},
        {".", rows(".", redo)},
        {"1.2.3", rows("1.2.3", redo)},
        {"- 5", rows("- 5", redo)},
        {"1e3", rows("1e3", redo)},
        {"40000", rows("40000", overflow)},
        {"32768", rows("32768", overflow)},
        {"-32769", rows("-32769", overflow)},
        {"32767.5", rows("32767.5", overflow)},
        {"99999999999999999999", rows("99999999999999999999", overflow)},
    };
    for (const Case& c : cases) {
        Question q;
        q.script.type(std::string(c.typed) + "\r");
        // A script that has not ended is still waiting inside inputNumber, which shows that the
        // bad answer was not returned.
        ASSERT_FALSE(q.script.ended()) << c.typed << " must be refused";
        q.script.type("7\r");
        ASSERT_TRUE(q.script.ended()) << c.typed;
        EXPECT_EQ(q.answer, 7);
        EXPECT_EQ(screenRows(6), c.screen) << c.typed;
    }
}

TEST(InputNumber, BackspaceAndIgnoredKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::int16_t expected;
        std::string shown;
    };
    // Builds a key list from text and extended keys. A part of two bytes starting with NUL is one
    // extended key and is kept whole; any other part is split into a key for each character.
    auto typed = [](std::initializer_list<std::string_view> parts) {
        std::vector<std::string> keys;
        for (std::string_view part : parts) {
            if (part.size() == 2 && part[0] == '\0')
                keys.emplace_back(part);
            else
                for (const std::string& k : keysOf(part)) keys.push_back(k);
        }
        return keys;
    };
    // Backspaces beyond the first typed character do nothing, so "1", four Backspaces and "5"
    // leave 5 with the prompt intact. In the control keys the literal is split after \x1b, because
    // the 3 would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"correction", typed({"12\b3\r"}), 13, "Number? 13"},
        {"everything erased", typed({"99\b\b4\r"}), 4, "Number? 4"},
        {"not into the prompt", typed({"1\b\b\b\b5\r"}), 5, "Number? 5"},
        {"erased to nothing", typed({"8\b\r"}), 0, "Number?"},
        {"extended keys", typed({"4", key::left, key::f1, "2", key::up, "\r"}), 42, "Number? 42"},
        {"control keys",
         typed({"1\t2\x1b"
                "3\r"}),
         123, "Number? 123"},
    };
    for (const Case& c : cases) {
        Question q;
        q.press(c.keys);
        ASSERT_TRUE(q.script.ended()) << c.name;
        EXPECT_EQ(q.answer, c.expected) << c.name;
        EXPECT_EQ(trimmedRow(1), c.shown) << c.name;
    }
}

TEST(InputNumber, PromptWrapsCharacterByCharacterWithoutTheFitTest) {
    // Declared before the script, which writes to it by reference, so that it outlives the script.
    std::optional<std::int16_t> answer;
    Script s = Script::run([&] {
        platform::locate(3, 75);
        answer = platform::inputNumber("Number");
    });
    // "Number" fills columns 75 to 80 and the question mark goes on to row 4. Had the prompt been
    // moved down as a whole, row 3 would be empty.
    EXPECT_EQ(trimmedRow(3), std::string(74, ' ') + "Number");
    EXPECT_EQ(trimmedRow(4), "?") << "the blank after it is there too";
    EXPECT_EQ(core().display.cursorCol, 3);
    s.type("5\r");
    EXPECT_EQ(trimmedRow(4), "? 5");
    EXPECT_EQ(answer, 5);
}

TEST(InputNumber, BackspaceAfterAWrapErasesTheEndOfTheRowAbove) {
    std::optional<std::int16_t> answer;
    Script s = Script::run([&] {
        platform::locate(1, 71);
        answer = platform::inputNumber("Pick");  // "Pick? " fills columns 71..76
    });
    s.type("12345");  // 1234 on columns 77..80, 5 wraps to row 2
    EXPECT_EQ(trimmedRow(2), "5");
    // The first Backspace takes the 5 and leaves the cursor at the start of row 2. Only the second
    // goes back over the row's edge, erasing the 4 in column 80, where the 9 is then written.
    s.type("\b");
    EXPECT_EQ(trimmedRow(2), "");
    EXPECT_EQ(core().display.cursorRow, 2);
    EXPECT_EQ(core().display.cursorCol, 1);
    s.type("\b");
    EXPECT_EQ(trimmedRow(1), std::string(70, ' ') + "Pick? 123");
    s.type("9\r");
    EXPECT_EQ(trimmedRow(1), std::string(70, ' ') + "Pick? 1239");
    EXPECT_EQ(trimmedRow(2), "");
    EXPECT_EQ(answer, 1239);
}

TEST(InputNumber, EnterOnRow24ScrollsTheScreen) {
    std::optional<std::int16_t> answer;
    Script s = Script::run([&] {
        platform::locate(23, 1);
        platform::printText("above");
        platform::locate(25, 1);
        platform::printText("status");
        platform::locate(24, 1);
        answer = platform::inputNumber("Count");
    });
    // No scroll happens while typing; it is Enter that moves rows 1 to 24 up by one.
    s.type("5");
    EXPECT_EQ(trimmedRow(24), "Count? 5");
    s.type("\r");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(trimmedRow(22), "above");
    EXPECT_EQ(trimmedRow(23), "Count? 5");
    EXPECT_EQ(trimmedRow(24), "");
    EXPECT_EQ(trimmedRow(25), "status") << "row 25 stays where it is";
    EXPECT_EQ(core().display.cursorRow, 24);
}

TEST(InputNumber, WorksOnTheBattleScreenToo) {
    std::optional<std::int16_t> answer;
    Script s = Script::run([&] {
        platform::setScreenMode(13);
        platform::locate(24, 1);
        answer = platform::inputNumber("Please choose a magic");
    });
    // Four lines end on row 24: the refused answer, the empty row, the message and the second
    // answer. The first question therefore finishes four rows up, on row 20.
    s.type("abc\r");  // refused on row 24: each line ended there scrolls
    s.type("2\r");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(trimmedRow(20), "Please choose a magic? abc");
    EXPECT_EQ(trimmedRow(21), "");
    EXPECT_EQ(trimmedRow(22), "Redo from start");
    EXPECT_EQ(trimmedRow(23), "Please choose a magic? 2");
    EXPECT_EQ(trimmedRow(24), "");
}

TEST(InputNumber, KeysTypedAheadBecomeTheAnswer) {
    std::optional<std::int16_t> answer;
    Script s = Script::run([&] {
        // The pause lets the keys be queued before the question is asked. The key that ends it is
        // not used up: the answer is 42, with the 4 still in it.
        platform::sleepFor(0);  // ended by the first of the keys typed ahead
        answer = platform::inputNumber("Number");
    });
    for (const char* k : {"4", "2", "\r"}) s.queue(k);
    s.settle();
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(answer, 42);
}

TEST(InputNumber, TheQuestionAndEveryEchoArePresented) {
    Question q;
    // Counted from here, as the question itself may take more than one present; after it each key
    // must add exactly one.
    const int afterQuestion = q.script.presents();
    EXPECT_GE(afterQuestion, 1);
    q.script.type("4");
    EXPECT_EQ(q.script.presents(), afterQuestion + 1);
    q.script.type("\b");
    EXPECT_EQ(q.script.presents(), afterQuestion + 2);
}

TEST(InputNumber, AnswerStopsAt255Characters) {
    Question q;
    // Zeros fill the answer without changing its value, so a 7 taken as character 256 would show
    // up as an answer of 7 instead of 0.
    q.script.type(std::string(255, '0'));
    q.script.type("7");  // one too many: not taken
    q.script.type("\r");
    ASSERT_TRUE(q.script.ended());
    EXPECT_EQ(q.answer, 0);
}

}  // namespace

// What the host is told the game reads: a number from the question to the
// answer, through a refused answer and its second question too; after the
// answer, the game's own question before it again.
TEST(InputNumber, AsksForANumberUntilTheAnswer) {
    using platform::Question;
    std::optional<std::int16_t> answer;
    Script script = Script::run([&] {
        platform::asking(Question::battleCommand);
        answer = platform::inputNumber("Number");
        // Keeps the script waiting for a key after the answer, so that what is being asked can
        // still be read then.
        platform::sleepFor(0);
    });
    const auto asked = [&] { return script.host().readingAtKeyWait().asking; };
    EXPECT_EQ(asked(), Question::number);
    script.type("x\r");
    EXPECT_EQ(asked(), Question::number) << "while the question is asked again";
    script.type("3\r");
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(asked(), Question::battleCommand) << "after the answer";
}
