#include "fuzz/input_number_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"

namespace fuzz {

namespace {

// ---- What the answer should be, worked out apart from the game's reader ----

enum class Verdict { number, redo, overflow };

struct Judgement {
    Verdict verdict = Verdict::redo;
    int value = 0;
};

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Blanks around one decimal number with an optional sign and an optional
// fraction; the fraction rounds the number to the nearest whole, a tie to the
// even one; an empty answer is 0; the whole must lie in -32768..32767.
Judgement judge(std::string_view answer) {
    std::size_t begin = 0;
    std::size_t end = answer.size();
    while (begin < end && answer[begin] == ' ') ++begin;
    while (end > begin && answer[end - 1] == ' ') --end;
    if (begin == end) return {Verdict::number, 0};

    bool negative = false;
    if (answer[begin] == '+' || answer[begin] == '-') negative = answer[begin++] == '-';
    std::string whole;
    std::string fraction;
    bool point = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char ch = answer[i];
        if (isDigit(ch)) {
            (point ? fraction : whole) += ch;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            return {};
        }
    }
    if (whole.empty() && fraction.empty()) return {};

    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() > 5) return {Verdict::overflow, 0};  // 100000 or more
    int magnitude = whole.empty() ? 0 : std::stoi(whole);
    if (!fraction.empty()) {
        const bool pastHalf = fraction.find_first_not_of('0', 1) != std::string::npos;
        if (fraction[0] > '5' || (fraction[0] == '5' && (pastHalf || magnitude % 2 == 1)))
            ++magnitude;
    }
    const int value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) return {Verdict::overflow, 0};
    return {Verdict::number, value};
}

// ---- The screen and the keys ----

constexpr std::string_view prompts[] = {
    "",
    "Please choose a magic",
    "Choose an art",
    "A question long enough to need a second row even on the eighty columns of text",
};

// Any key string the player can type, from the input's bytes.
std::vector<std::string> keysFrom(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0) {
            const char scan = i + 1 < bytes.size() ? static_cast<char>(bytes[++i]) : '\x48';
            keys.push_back(std::string{'\0', scan});
        } else if (bytes[i] == 1) {
            keys.emplace_back();  // Shift alone: a key-down with no key string
        } else {
            keys.emplace_back(1, static_cast<char>(bytes[i]));
        }
    }
    return keys;
}

// Leaves the run: the keys have run out, or a fault has been found.
struct Stop {};

// The player at the keyboard: at every wait of the host it types the keys, as
// fast as the question reads them, and it looks at the screen at every wait
// and every present, to see the question back waiting for the player.
class KeyFeeder {
public:
    KeyFeeder(std::vector<std::string> keys, std::string_view prompt)
        : keys_(std::move(keys)), prompt_(prompt) {}

    void attach(test::VirtualHost& host) {
        host_ = &host;
        host.onPresent = [this](const platform::DisplayView&, double) { look(); };
        host.onWait = [this](double, platform::WaitKind) {
            look();
            // The player types ahead as fast as the buffer takes the keys, up
            // to the Enter that ends the answer: the question presents its
            // picture once an answer rather than once a key.
            if (!judged_) type();
        };
    }

    // The host found nothing to end a wait for a key.
    void idled() {
        if (next_ != keys_.size())
            fail("the question waits for a key before it has read the answer typed");
    }

    // After inputNumber returned `value`.
    void returned(int value) {
        checkCursor();
        if (!fault.empty()) return;
        if (!judged_) {
            fault = "a value came back without an answer ended by Enter";
        } else if (judged_->verdict != Verdict::number) {
            fault = "the answer \"" + lastAnswer_ + "\" should have been refused, but gave " +
                    std::to_string(value);
        } else if (judged_->value != value) {
            fault = "the answer \"" + lastAnswer_ + "\" gave " + std::to_string(value) +
                    " instead of " + std::to_string(judged_->value);
        } else if (platform::core().display.cursorCol != 1) {
            fault = "the answer's line was not ended";
        }
    }

    std::string fault;

private:
    // The line as the player sees it: printable bytes are typed, Backspace
    // takes one back, other keys do nothing. True when Enter ends it.
    bool edit(const std::string& key) {
        if (key.size() != 1) return false;
        const auto code = static_cast<unsigned char>(key[0]);
        if (code == '\r') {
            lastAnswer_ = line_;
            return true;
        }
        if (code == '\b') {
            if (!line_.empty()) line_.pop_back();
        } else if (code >= 32 && line_.size() < 255) {  // the longest answer taken
            line_ += key;
        }
        return false;
    }

    // Types the next keys, as many as the buffer has room for, up to the
    // next Enter; the game then calls again only once it has read them all.
    void type() {
        const int room = platform::keyBufferCapacity - platform::core().keyboard.count;
        bool enterComes = false;
        for (std::size_t k = next_; k < keys_.size() && static_cast<int>(k - next_) < room; ++k) {
            if (keys_[k] == "\r") {
                enterComes = true;
                break;
            }
        }
        if (enterComes) blankScreen();  // so that only this answer's replies show
        for (int n = 0; n < room && next_ < keys_.size(); ++n) {
            const std::string& key = keys_[next_++];
            host_->keyAt(host_->now(), key);
            if (edit(key)) {
                judged_ = judge(line_);
                line_.clear();
                return;
            }
        }
    }

    void fail(std::string what) {
        if (fault.empty()) fault = std::move(what);
        throw Stop{};
    }

    void checkCursor() {
        const platform::DisplayState& d = platform::core().display;
        if (d.cursorRow < 1 || d.cursorRow > 25 || d.cursorCol < 1 || d.cursorCol > d.width + 1) {
            fault = "the cursor left the screen: row " + std::to_string(d.cursorRow) + ", column " +
                    std::to_string(d.cursorCol);
            throw Stop{};
        }
    }

    static void blankScreen() {
        platform::DisplayState& d = platform::core().display;
        d.cellChars.fill(' ');
        d.cellAttributes.fill(7);
        d.levels.fill(0);
        d.video.fill(0);
        ++d.version;
    }

    static std::string rowOf(int row) {
        std::string text = rowText(row);
        return text.substr(0, static_cast<std::size_t>(platform::core().display.width));
    }

    static std::string padded(std::string_view text) {
        std::string row(text);
        row.resize(static_cast<std::size_t>(platform::core().display.width), ' ');
        return row;
    }

    // The first call into the host after an answer was typed: a refused answer
    // must have been answered and the question asked again below it.
    void look() {
        checkCursor();
        // The game also calls in while it takes the typed keys from the buffer;
        // the answer has been read once the Enter that ended it has been taken.
        if (!judged_ || platform::core().keyboard.count != 0) return;
        const Judgement judged = *judged_;
        judged_.reset();
        const std::string answer = "the answer \"" + lastAnswer_ + "\"";
        if (judged.verdict == Verdict::number)
            fail(answer + " should have given " + std::to_string(judged.value) +
                 ", but the question was asked again");

        // The question "prompt? " starts in column 1 of some row, and the
        // cursor stands right behind it (past the last column when it filled
        // its row exactly).
        const platform::DisplayState& d = platform::core().display;
        const std::string question = std::string(prompt_) + "? ";
        const int behind = static_cast<int>(question.size()) - (d.cursorCol - 1);
        if (behind < 0 || behind % d.width != 0)
            fail(answer + ": the cursor is not behind the question asked again");
        const int questionRow = d.cursorRow - behind / d.width;
        for (std::size_t i = 0; i < question.size(); ++i) {
            const int row = questionRow + static_cast<int>(i) / d.width;
            const int col = 1 + static_cast<int>(i) % d.width;
            if (glyphAt(row, col) != static_cast<unsigned char>(question[i]))
                fail(answer + ": the question is not asked again on row " +
                     std::to_string(questionRow));
        }
        const bool overflow = judged.verdict == Verdict::overflow;
        const int firstReplyRow = questionRow - (overflow ? 2 : 1);
        if (firstReplyRow < 2) fail(answer + ": no room above the question for the replies");
        std::vector<std::string> expected{padded("")};
        if (overflow) expected.push_back(padded("Overflow"));
        expected.push_back(padded("Redo from start"));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int row = firstReplyRow - 1 + static_cast<int>(i);
            if (rowOf(row) != expected[i])
                fail(answer + ": row " + std::to_string(row) + " shows \"" + rowOf(row) +
                     "\" instead of \"" + expected[i] + "\"");
        }
    }

    test::VirtualHost* host_ = nullptr;
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    std::string_view prompt_;
    std::string line_;
    std::string lastAnswer_;
    std::optional<Judgement> judged_;  // the last answer, until the game has read it
};

}  // namespace

std::string checkInputNumber(std::span<const std::uint8_t> input) {
    if (input.size() < 3) return "";
    constexpr int modes[] = {0, 10, 13, 13};
    const int mode = modes[input[0] & 3];
    const std::string_view prompt = prompts[(input[0] >> 2) & 3];

    KeyFeeder feeder(keysFrom(input.subspan(3)), prompt);
    // A fresh screen for every run; the feeder only looks at the cells, so no
    // picture is ever turned into pixels.
    const std::shared_ptr<test::VirtualHost> host = test::freshCore();
    feeder.attach(*host);
    try {
        platform::setScreenMode(mode);
        platform::locate(1 + input[1] % 25, 1 + input[2] % platform::core().display.width);
        const int value = platform::inputNumber(prompt);
        feeder.returned(value);
    } catch (const Stop&) {
    } catch (const test::VirtualHost::Idle&) {
        try {
            feeder.idled();
        } catch (const Stop&) {
        }
    } catch (const platform::ProgramEnd& end) {
        feeder.fault = "the question ended the program with code " + std::to_string(end.exitCode) +
                       ": " + platform::core().fatalMessage;
    }
    host->onPresent = nullptr;
    host->onWait = nullptr;
    return feeder.fault;
}

}  // namespace fuzz
