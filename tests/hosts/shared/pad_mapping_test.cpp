// Pads as keys: each button's key, the held direction's repeat, the stick's
// dead zone, the stick and the D-pad together, typing numbers with the
// directions (through the game's own line editor too), several pads, and a
// pad that goes away while it holds a direction.
#include "hosts/shared/pad_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_number.h"
#include "platform/internal/core.h"
#include "platform/keys.h"
#include "tests/support/script.h"

namespace {

using hosts::GameReads;
using hosts::PadButton;
using hosts::PadDirection;
using hosts::PadMapping;
using hosts::PadState;
namespace key = platform::key;
using Keys = std::vector<std::string>;

// Infinity equals itself, so EXPECT_EQ can test for it, and it compares greater than any finite
// moment, which is what ends the loop in repeatUntil once nothing is held.
constexpr double never = std::numeric_limits<double>::infinity();

// The vector's range constructor makes the strings, because a string_view does not turn into a
// std::string implicitly.
Keys keys(std::initializer_list<std::string_view> strings) {
    return Keys(strings.begin(), strings.end());
}

// A few pads on one mapping, with the keys they have given so far.
struct Pads {
    PadMapping mapping;
    // One value for all the pads, handed over with every reading. A test changes it between
    // readings to open or close a question, and the mapping learns of the change at the next feed
    // or repeatDue.
    GameReads reads = GameReads::keys;
    // Kept between readings, so pressing one button leaves the others and the stick as they were.
    // A pad first named here starts from a default state.
    std::map<int, PadState> states;
    Keys given;

    // Empties the list as it returns it, so each expectation covers just the keys given since the
    // last take.
    Keys take() { return std::exchange(given, {}); }

    // Passes the pad's whole state rather than what changed. Telling a new press from a button
    // still down is left to the mapping.
    void feed(int pad, double at) { mapping.feed(pad, states[pad], at, reads, given); }
    void press(PadButton button, double at, int pad = 0) {
        states[pad].setPressed(button, true);
        feed(pad, at);
    }
    void release(PadButton button, double at, int pad = 0) {
        states[pad].setPressed(button, false);
        feed(pad, at);
    }
    // Both readings carry the same moment, so the hold has no time to come due and a tap gives its
    // press alone.
    void tap(PadButton button, double at, int pad = 0) {
        press(button, at, pad);
        release(button, at, pad);
    }
    // Sets both axes at once; a test that moves one must give the other too. Positive y is down:
    // 0.6 gives the Down key, -0.6 the Up key.
    void stick(float x, float y, double at, int pad = 0) {
        states[pad].stickX = x;
        states[pad].stickY = y;
        feed(pad, at);
    }
    // Drops the state kept here as well, so a pad that comes back starts with nothing pressed
    // until a test presses it again.
    void disconnect(int pad) {
        states.erase(pad);
        mapping.disconnect(pad);
    }
    // Sleeps from deadline to deadline until `until`, as a host with nothing
    // else to do would: the moment of each key given.
    std::vector<double> repeatUntil(double until) {
        std::vector<double> moments;
        // The deadline is asked for anew each round, so the loop ends only if repeatDue moves it
        // on or drops the hold. `until` must be finite, since an infinite one would still admit
        // the deadline of no hold at all.
        for (double next = mapping.nextRepeatAt(); next <= until; next = mapping.nextRepeatAt()) {
            const std::size_t before = given.size();
            mapping.repeatDue(next, reads, given);
            // One entry per key, not per wake: two keys given at one deadline list that moment
            // twice, and a wake that gives no key lists nothing.
            for (std::size_t i = before; i < given.size(); ++i) moments.push_back(next);
        }
        return moments;
    }
};

TEST(PadMapping, EveryButtonGivesItsKey) {
    struct Case {
        PadButton button;
        GameReads reads;
        Keys expected;
    };
    const Case cases[] = {
        {PadButton::a, GameReads::keys, keys({key::enter})},
        {PadButton::b, GameReads::keys, keys({key::escape})},
        {PadButton::x, GameReads::keys, keys({"y"})},
        {PadButton::y, GameReads::keys, keys({"n"})},
        {PadButton::back, GameReads::keys, keys({key::escape})},
        {PadButton::start, GameReads::keys, keys({key::f1})},
        {PadButton::up, GameReads::keys, keys({key::up})},
        {PadButton::down, GameReads::keys, keys({key::down})},
        {PadButton::left, GameReads::keys, keys({key::left})},
        {PadButton::right, GameReads::keys, keys({key::right})},
        // While a number is read: the directions type it, the letters keep out of it.
        {PadButton::a, GameReads::number, keys({key::enter})},
        {PadButton::b, GameReads::number, keys({key::escape})},
        {PadButton::x, GameReads::number, {}},
        {PadButton::y, GameReads::number, {}},
        {PadButton::back, GameReads::number, keys({key::escape})},
        {PadButton::start, GameReads::number, keys({key::f1})},
        {PadButton::up, GameReads::number, keys({"1"})},
        {PadButton::down, GameReads::number, keys({"9"})},
        {PadButton::left, GameReads::number, keys({key::backspace})},
        {PadButton::right, GameReads::number, keys({"0"})},
    };
    for (const Case& c : cases) {
        const auto row = static_cast<int>(c.button);
        const bool number = c.reads == GameReads::number;
        Pads pads;
        pads.reads = c.reads;
        pads.press(c.button, 1.0);
        EXPECT_EQ(pads.take(), c.expected) << "button " << row << (number ? " at a number" : "");
        // Only 0.2 s after the press, inside the half second before a first repeat, so the
        // directions must be as quiet here as the other buttons.
        pads.feed(0, 1.2);
        EXPECT_EQ(pads.take(), Keys{}) << "button " << row << " still down gives nothing more";
        pads.release(c.button, 1.3);
        EXPECT_EQ(pads.take(), Keys{}) << "button " << row << ": the release gives nothing";
        EXPECT_EQ(pads.mapping.nextRepeatAt(), never) << "button " << row;
    }
}

TEST(PadMapping, ButtonsOtherThanTheDirectionsNeverRepeat) {
    for (PadButton button : {PadButton::a, PadButton::b, PadButton::x, PadButton::y,
                             PadButton::back, PadButton::start}) {
        Pads pads;
        pads.press(button, 1.0);
        EXPECT_EQ(pads.mapping.nextRepeatAt(), never) << static_cast<int>(button);
        pads.take();
        // Four seconds after the press, long past the moment a held direction would have started
        // repeating.
        pads.feed(0, 5.0);
        EXPECT_EQ(pads.take(), Keys{}) << static_cast<int>(button);
    }
}

TEST(PadMapping, AHeldDirectionRepeatsAfterHalfASecondThenEvery33Milliseconds) {
    Pads pads;
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never) << "nothing held: no reason to wake";
    pads.press(PadButton::up, 10.0);
    EXPECT_EQ(pads.take(), keys({key::up}));
    EXPECT_DOUBLE_EQ(pads.mapping.nextRepeatAt(), 10.5);

    pads.mapping.repeatDue(10.499, pads.reads, pads.given);
    EXPECT_EQ(pads.take(), Keys{}) << "not before half a second";

    // The repeats fall at 10.5, 10.533, 10.566, 10.599 and 10.632; the next, at 10.665, is past
    // the limit of 10.633. The extra millisecond keeps rounding in the summed steps from losing
    // the fifth.
    const std::vector<double> moments = pads.repeatUntil(10.5 + 4 * 0.033 + 0.001);
    ASSERT_EQ(moments.size(), 5u);
    for (std::size_t i = 0; i < moments.size(); ++i)
        EXPECT_NEAR(moments[i], 10.5 + 0.033 * static_cast<double>(i), 1e-9) << "repeat " << i;
    EXPECT_EQ(pads.take(), Keys(5, std::string(key::up)));

    // The sixth repeat fell due at 10.665, before this reading, but the reading finds the button
    // up, so the overdue key must not be given.
    pads.release(PadButton::up, 10.7);
    EXPECT_EQ(pads.take(), Keys{});
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never);
    pads.mapping.repeatDue(20.0, pads.reads, pads.given);
    pads.feed(0, 20.0);
    EXPECT_EQ(pads.take(), Keys{}) << "none after the release";
}

TEST(PadMapping, RepeatsComeWhenThePadIsReadAndALateHostGetsOneNotABurst) {
    // A host that reads its pads at 60 a second gets the repeats from feed.
    Pads polled;
    polled.press(PadButton::right, 0.0);
    polled.take();
    int repeats = 0;
    // Repeats come due at 0.5 + 0.033k. Fifteen steps reach 0.995 and the sixteenth 1.028, past
    // the last reading at 1.0, so with the first that makes 16. The readings, 1/60 s apart, are
    // close enough that no two repeats come due between them.
    for (int frame = 1; frame <= 60; ++frame) {
        polled.feed(0, frame / 60.0);
        repeats += static_cast<int>(polled.take().size());
    }
    EXPECT_EQ(repeats, 16) << "at 0.5, 0.533, ... 0.995 s within the first second";

    // A host kept busy for two seconds asks once: one repeat, then the pace again.
    Pads late;
    late.press(PadButton::right, 0.0);
    late.take();
    // The first repeat was due at 0.5, so dozens of steps have gone by. They are dropped, and the
    // next deadline counts from this call: 2.0 + 0.033, not the old pace's 2.018.
    late.mapping.repeatDue(2.0, late.reads, late.given);
    EXPECT_EQ(late.take(), keys({key::right}));
    EXPECT_NEAR(late.mapping.nextRepeatAt(), 2.033, 1e-9);
}

TEST(PadMapping, StickCountsPastItsDeadZoneAndDoesNotChatterAtTheEdge) {
    struct Move {
        float x, y;
        Keys expected;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
    };
    const Keys none;
    const Keys right = keys({key::right});
    // The moves fix two thresholds. A push counts at 0.5 but not at 0.49; once counted, it still
    // holds at 0.45 and has ended at 0.29. That is why 0.45 followed by 0.52 gives no second key,
    // while 0.29 followed by 0.6 does.
    const Case cases[] = {
        {"rest and a slight push", {{0.0f, 0.0f, none}, {0.49f, 0.0f, none}, {0.0f, 0.49f, none}}},
        {"each way past the dead zone",
         {{0.5f, 0.0f, right},
          {0.0f, 0.0f, none},
          {-0.5f, 0.0f, keys({key::left})},
          {0.0f, 0.0f, none},
          {0.0f, -0.6f, keys({key::up})},
          {0.0f, 0.0f, none},
          {0.0f, 0.6f, keys({key::down})}}},
        {"wavering around the press point is one press",
         {{0.51f, 0.0f, right}, {0.45f, 0.0f, none}, {0.52f, 0.0f, none}, {0.31f, 0.0f, none}}},
        {"let go past the release point, pushed again",
         {{0.6f, 0.0f, right}, {0.29f, 0.0f, none}, {0.45f, 0.0f, none}, {0.6f, 0.0f, right}}},
        {"a flick from one side to the other",
         {{0.9f, 0.0f, right}, {-0.9f, 0.0f, keys({key::left})}}},
        {"the diagonal keeps its direction until the other axis clearly leads",
         {{0.6f, -0.62f, keys({key::up})},
          {0.62f, -0.6f, none},
          {0.7f, -0.6f, none},
          {0.9f, -0.4f, right}}},
    };
    for (const Case& c : cases) {
        // One set of pads for a whole case, because what a move gives depends on the direction the
        // moves before it left held.
        Pads pads;
        double at = 1.0;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const Move& m = c.moves[i];
            // Steps of 0.01 s keep even the longest case, seven moves, far below the half second,
            // so any key seen comes from the move and not from a repeat.
            pads.stick(m.x, m.y, at += 0.01);
            EXPECT_EQ(pads.take(), m.expected) << c.name << ", move " << i;
        }
    }
}

TEST(PadMapping, StickAxesOfTheDriversSpanTheWholeThrow) {
    // The driver's range is lopsided, with one more step below zero than above. A single divisor
    // could not give exactly 1 and -1 at the two ends: 32767 / 32768 falls short of 1, and -32768
    // / 32767 goes beyond -1.
    EXPECT_EQ(hosts::stickAxisShare(32767), 1.0f);
    EXPECT_EQ(hosts::stickAxisShare(-32768), -1.0f);
    EXPECT_EQ(hosts::stickAxisShare(0), 0.0f);
    EXPECT_NEAR(hosts::stickAxisShare(16384), 0.5f, 1e-4f);
}

TEST(PadMapping, HeldStickRepeatsAsTheDpadDoes) {
    Pads pads;
    pads.stick(0.0f, 0.8f, 3.0);
    EXPECT_EQ(pads.take(), keys({key::down}));
    EXPECT_EQ(pads.repeatUntil(3.5 + 0.033 + 0.001).size(), 2u);
    // A share of 0.2 is not centred, but it lies below the point where a held stick lets go, so
    // the hold ends.
    pads.stick(0.0f, 0.2f, 3.6);
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never);
}

TEST(PadMapping, StickAndDpadTogetherAreOneStep) {
    struct Step {
        // dpadDown and dpadUp are the D-pad's Right button going down and coming up, not the
        // directions Down and Up.
        enum { dpadDown, dpadUp, stickRight, stickUp } what;
        Keys expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Keys none;
    const Case cases[] = {
        {"D-pad first", {{Step::dpadDown, keys({key::right})}, {Step::stickRight, none}}},
        {"stick first", {{Step::stickRight, keys({key::right})}, {Step::dpadDown, none}}},
        {"the D-pad let go while the stick holds",
         {{Step::dpadDown, keys({key::right})}, {Step::stickRight, none}, {Step::dpadUp, none}}},
        {"a different direction on the stick is a step of its own",
         {{Step::dpadDown, keys({key::right})}, {Step::stickUp, keys({key::up})}}},
    };
    for (const Case& c : cases) {
        Pads pads;
        double at = 1.0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // No case has more than three steps, so the last comes 0.2 s after the first and no
            // repeat can mix with the expected keys.
            at += 0.1;
            switch (c.steps[i].what) {
                case Step::dpadDown: pads.press(PadButton::right, at); break;
                case Step::dpadUp: pads.release(PadButton::right, at); break;
                case Step::stickRight: pads.stick(0.9f, 0.0f, at); break;
                case Step::stickUp: pads.stick(0.0f, -0.9f, at); break;
            }
            EXPECT_EQ(pads.take(), c.steps[i].expected) << c.name << ", step " << i;
        }
    }

    // Both at once in one reading, and the hold that both make repeats once, on
    // the first press's pace, through the D-pad's release, until the stick lets go.
    Pads pads;
    // Set without a feed, so the mapping first sees the button in the same reading as the stick.
    pads.states[0].setPressed(PadButton::right, true);
    pads.stick(0.9f, 0.0f, 1.0);
    EXPECT_EQ(pads.take(), keys({key::right}));
    pads.release(PadButton::right, 1.2);
    // Half a second from the press at 1.0. Had the D-pad's release at 1.2 started the stick's hold
    // afresh, this would be 1.7.
    EXPECT_DOUBLE_EQ(pads.mapping.nextRepeatAt(), 1.5);
    EXPECT_EQ(pads.repeatUntil(1.5 + 0.033 + 0.001), (std::vector<double>{1.5, 1.533}));
    pads.stick(0.0f, 0.0f, 1.55);
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never);
}

// ---- Typing numbers ----

// The presses that type `number` from an empty answer: each digit turned the
// short way round from 0, Right before every digit but the first.
std::vector<PadButton> pressesFor(int number) {
    std::vector<PadButton> presses;
    if (number == 0) return presses;  // Enter alone reads as 0
    const std::string digits = std::to_string(number);
    // For 253: Up twice, Right, Up five times, Right, Up three times, 12 presses in all.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Right appends a 0, which the next digit is then turned from. The first digit needs none,
        // as turning an empty answer also counts from 0, and it gets at least one press because a
        // number above 0 has no leading zero.
        if (i > 0) presses.push_back(PadButton::right);
        const int digit = digits[i] - '0';
        // Up counts 1, 2, 3 and Down counts 9, 8, 7, so a 7 takes three Downs instead of seven
        // Ups. No digit needs more than five presses.
        if (digit <= 5)
            presses.insert(presses.end(), static_cast<std::size_t>(digit), PadButton::up);
        else
            presses.insert(presses.end(), static_cast<std::size_t>(10 - digit), PadButton::down);
    }
    return presses;
}

// The line the game's editor holds after these key strings.
std::string edited(const Keys& given) {
    std::string line;
    for (const std::string& k : given) {
        // A backspace on an empty line does nothing, and strings other than digits, Enter among
        // them, leave the line alone. So "1", backspace, "2" reads as "2".
        if (k == key::backspace) {
            if (!line.empty()) line.pop_back();
        } else if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') {
            line += k;
        }
    }
    return line;
}

TEST(PadMapping, DirectionsTypeNumbers) {
    struct Case {
        const char* name;
        std::vector<PadButton> presses;
        Keys expected;
    };
    using B = PadButton;
    const std::string bs(key::backspace);
    // The keys are compared raw, backspaces included: turning a digit means erasing it and typing
    // its neighbour. In the Left case, Up types 1, Up turns it to 2, Right adds 0, Left erases
    // that 0, and the last Up erases the 2 and types 3. In the five-digit case the last two of six
    // Rights give nothing.
    const Case cases[] = {
        {"up from empty counts from 0", {B::up, B::up}, {"1", bs, "2"}},
        {"down from empty wraps to 9", {B::down, B::down}, {"9", bs, "8"}},
        {"9 turns up to 0", {B::down, B::up}, {"9", bs, "0"}},
        {"0 turns down to 9", {B::right, B::down}, {"0", bs, "9"}},
        {"right adds a 0 that turns", {B::up, B::right, B::up}, {"1", "0", bs, "1"}},
        {"left takes the last digit, then the one before turns",
         {B::up, B::up, B::right, B::left, B::up},
         {"1", bs, "2", "0", bs, bs, "3"}},
        {"left on an empty answer still erases", {B::left, B::up}, {bs, "1"}},
        {"no digit past five",
         {B::up, B::right, B::right, B::right, B::right, B::right, B::right},
         {"1", "0", "0", "0", "0"}},
        {"Enter starts the next answer afresh", {B::up, B::a, B::up}, {"1", "\r", "1"}},
    };
    for (const Case& c : cases) {
        Pads pads;
        pads.reads = GameReads::number;
        double at = 1.0;
        for (PadButton b : c.presses) pads.tap(b, at += 0.1);
        EXPECT_EQ(pads.take(), c.expected) << c.name;
    }
}

TEST(PadMapping, ANewQuestionStartsFromAnEmptyAnswer) {
    Pads pads;
    pads.reads = GameReads::number;
    pads.tap(PadButton::up, 1.0);
    pads.tap(PadButton::up, 1.1);
    pads.reads = GameReads::keys;  // the game left the question without the pad's Enter
    // This reading is what tells the mapping that the question is over. Without it the change to
    // keys and back would go unnoticed, and the next Up would turn the old 2 to 3 instead of
    // typing a fresh 1.
    pads.feed(0, 1.2);
    pads.reads = GameReads::number;
    pads.take();
    pads.tap(PadButton::up, 1.3);
    EXPECT_EQ(pads.take(), keys({"1"}));
}

TEST(PadMapping, EveryNumberTakesFewPresses) {
    // Up to the largest std::int16_t, the type in which a typed answer comes back.
    for (int n = 0; n <= 32767; ++n) {
        Pads pads;
        pads.reads = GameReads::number;
        const std::vector<PadButton> presses = pressesFor(n);
        double at = 0.0;
        for (PadButton b : presses) pads.tap(b, at += 0.05);
        const std::string expected = n == 0 ? "" : std::to_string(n);
        ASSERT_EQ(edited(pads.take()), expected) << n;
        // For 0 the expected line is empty, and 6 * 0 - 1 would wrap round to a huge unsigned
        // limit.
        if (n > 0) {
            // At most five turns a digit, and a Right before every digit but the first: 5d + (d -
            // 1) = 6d - 1. 32767 takes 19 presses against a limit of 29.
            ASSERT_LE(presses.size(), 6 * expected.size() - 1) << n;
        }
    }
    EXPECT_EQ(pressesFor(253).size(), 12u) << "the hidden art's number, Enter aside";
}

// Typed through the game's own question, with the pad's presses alone; the
// pads learn from the wait whether a number is being read.
TEST(PadMapping, EveryNumberTheMenusTakeCanBeTypedByPad) {
    for (int number : {0, 1, 2, 3, 253, 9, 10, 99, 32767}) {
        // Declared before the script, whose function writes to it through a reference, so it
        // outlives the script. It stays empty until the question returns.
        std::optional<std::int16_t> answer;
        test::Script script =
            test::Script::run([&] { answer = platform::inputNumber("Please choose a magic"); });
        Pads pads;
        double at = 0.0;
        std::vector<PadButton> presses = pressesFor(number);
        presses.push_back(PadButton::a);
        for (PadButton b : presses) {
            // The question must still be waiting before every press, the final Enter included: no
            // digit or backspace may end it.
            ASSERT_FALSE(script.ended()) << number;
            pads.reads = test::currentHost().readingAtKeyWait().asking == platform::Question::number
                             ? GameReads::number
                             : GameReads::keys;
            ASSERT_EQ(pads.reads, GameReads::number) << number;
            pads.tap(b, at += 0.1);
            // One tap can give two keys, a backspace and the new digit, and the script is handed
            // them one at a time, in order.
            for (const std::string& k : pads.take()) script.press(k);
        }
        ASSERT_TRUE(script.ended()) << number;
        // An empty optional equals no number, so a question that ended without storing an answer
        // fails here too, even for 0.
        EXPECT_EQ(answer, number);
    }
}

TEST(PadMapping, AHoldDoesNotSpillIntoANumberItsPressOpened) {
    Pads pads;
    pads.press(PadButton::up, 1.0);  // in battle, Up opens the magic menu
    EXPECT_EQ(pads.take(), keys({key::up}));
    pads.reads = GameReads::number;
    // The hold's deadline at 1.5 comes while a number is being read. The mapping has to give no
    // key and drop the hold.
    pads.repeatUntil(3.0);
    // Up is still down in this reading, but it was down before the question opened, so it is no
    // new press and types nothing.
    pads.feed(0, 3.0);
    EXPECT_EQ(pads.take(), Keys{}) << "no digits from the arrow still held";
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never);
    pads.release(PadButton::up, 3.1);
    pads.press(PadButton::up, 3.2);
    EXPECT_EQ(pads.take(), keys({"1"})) << "pressed anew, it types";
}

// ---- Several pads ----

TEST(PadMapping, EachPadKeepsItsOwnHoldsAndTheyShareTheAnswer) {
    Pads pads;
    pads.press(PadButton::right, 1.0, 1);
    pads.press(PadButton::down, 1.2, 2);
    EXPECT_EQ(pads.take(), keys({key::right, key::down}));
    pads.press(PadButton::right, 1.25, 3);
    EXPECT_EQ(pads.take(), keys({key::right})) << "the other pad's right is a press of its own";
    pads.release(PadButton::right, 1.25, 3);
    // Enter is tapped on pad 2 while its Down stays held, and that hold must survive: its repeat
    // is counted below.
    pads.tap(PadButton::a, 1.3, 2);
    EXPECT_EQ(pads.take(), keys({key::enter}));
    EXPECT_DOUBLE_EQ(pads.mapping.nextRepeatAt(), 1.5) << "pad 1's hold goes on";
    // Pad 1 repeats at 1.5, 1.533 and so on to 1.698, seven times, with 1.731 past the limit. Pad
    // 2 repeats once, at 1.7. That makes eight moments.
    const std::vector<double> moments = pads.repeatUntil(1.71);
    // Pad 1 from 1.5, pad 2's down (held since 1.2) from 1.7.
    EXPECT_EQ(std::count(pads.given.begin(), pads.given.end(), std::string(key::right)), 7);
    EXPECT_EQ(std::count(pads.given.begin(), pads.given.end(), std::string(key::down)), 1);
    EXPECT_EQ(moments.size(), 8u);

    Pads typing;
    typing.reads = GameReads::number;
    typing.tap(PadButton::up, 1.0, 1);
    // Pad 2 turns the 1 that pad 1 typed, giving a backspace and a 2. With an answer for each pad,
    // it would type a second 1 and the line would read 11.
    typing.tap(PadButton::up, 1.1, 2);
    EXPECT_EQ(edited(typing.take()), "2") << "one answer, whichever pad turns it";
}

TEST(PadMapping, APadThatGoesAwayMidHoldEndsItsHoldAndNothingElse) {
    Pads pads;
    pads.press(PadButton::right, 1.0, 1);
    pads.press(PadButton::down, 1.1, 2);
    pads.take();
    // Pad 1 repeats at 1.5, 1.533, 1.566 and 1.599, pad 2 once at 1.6, which gives the order
    // expected below.
    pads.repeatUntil(1.61);  // both repeating
    EXPECT_EQ(pads.take(), keys({key::right, key::right, key::right, key::right, key::down}));
    pads.disconnect(1);
    const std::vector<double> moments = pads.repeatUntil(2.0);
    // Without this, the loop below would pass on an empty list, and pad 2's hold could have ended
    // together with pad 1's unnoticed.
    EXPECT_FALSE(moments.empty());
    for (const std::string& k : pads.take()) EXPECT_EQ(k, key::down) << "pad 1 is quiet";
    pads.release(PadButton::down, 2.0, 2);
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never) << "no stuck repeat";

    // Back with the button still held, the pad presses it anew.
    pads.press(PadButton::right, 2.5, 1);
    EXPECT_EQ(pads.take(), keys({key::right}));

    // The answer typed so far survives a pad's departure.
    Pads typing;
    typing.reads = GameReads::number;
    typing.tap(PadButton::up, 1.0, 1);
    typing.tap(PadButton::up, 1.1, 1);
    // Turns the 2 to 3 and is still held when the pad goes. The hold must end but the 3 must stay,
    // so that pad 2's Up makes it 4.
    typing.press(PadButton::up, 1.2, 1);
    typing.disconnect(1);
    EXPECT_EQ(typing.mapping.nextRepeatAt(), never);
    typing.tap(PadButton::up, 1.3, 2);
    EXPECT_EQ(edited(typing.take()), "4");
}

}  // namespace

namespace {

// The window away and back in the middle of an answer: the holds end, the
// digits typed so far stay the game's and the pad's alike.
TEST(PadMapping, LettingGoOfEveryPadKeepsTheAnswerBeingTyped) {
    const std::string bs(platform::key::backspace);
    Pads pads;
    pads.reads = GameReads::number;
    pads.tap(PadButton::up, 1.0);
    pads.tap(PadButton::up, 1.1);
    pads.press(PadButton::down, 1.2);  // held as the focus goes
    pads.mapping.releaseAll(1.3);
    // The state kept here still has Down pressed. Clearing it makes the next reading carry Up
    // alone, as from a pad let go in the meantime.
    pads.states[0] = {};
    EXPECT_EQ(pads.mapping.nextRepeatAt(), never) << "a hold repeating while nothing is read";
    pads.tap(PadButton::up, 2.0);
    // Up types 1, Up turns it to 2, Down turns it back to 1, and the Up after the release turns
    // that 1 to 2. Had the answer been forgotten, the last Up would give a lone "1" with no
    // backspace.
    EXPECT_EQ(pads.take(), (Keys{"1", bs, "2", bs, "1", bs, "2"}));
}

}  // namespace
