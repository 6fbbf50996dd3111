// When the Windows program reads its pads: never without focus, never with no
// pad connected until a device changes or the focus comes, and then at most 60
// times a second; and XInput's state as the shared mapping reads it.
#include "hosts/win32/win32_pad_polling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using hosts::PadButton;
using hosts::win32::PadPolling;
namespace xinput = hosts::win32::xinput;
using Due = PadPolling::Due;

constexpr double never = std::numeric_limits<double>::infinity();

// A polling that has focus and has made its first look at `now`, which
// found `connected` pads.
PadPolling focusedWith(int connected, double now = 10.0) {
    PadPolling polling;
    polling.focusChanged(true, now);
    EXPECT_EQ(polling.due(now), Due::everySlot);
    polling.readDone(Due::everySlot, now, connected);
    return polling;
}

TEST(PadPolling, NothingIsReadBeforeTheWindowHasFocus) {
    PadPolling polling;
    polling.devicesChanged(1.0);
    EXPECT_EQ(polling.due(5.0), Due::nothing);
    EXPECT_EQ(polling.nextReadAt(), never);
}

TEST(PadPolling, WithNoPadNothingIsReadUntilADeviceChanges) {
    PadPolling polling = focusedWith(0);
    EXPECT_EQ(polling.nextReadAt(), never);
    EXPECT_EQ(polling.due(1000.0), Due::nothing);

    // A device came: every slot at once, and twice more for a slow driver.
    polling.devicesChanged(20.0);
    for (double after : PadPolling::looksAfterAChange) {
        EXPECT_DOUBLE_EQ(polling.nextReadAt(), 20.0 + after);
        EXPECT_EQ(polling.due(20.0 + after), Due::everySlot);
        polling.readDone(Due::everySlot, 20.0 + after, 0);
    }
    EXPECT_EQ(polling.nextReadAt(), never);
}

TEST(PadPolling, AConnectedPadIsReadAtMost60TimesASecond) {
    PadPolling polling = focusedWith(1, 10.0);
    EXPECT_DOUBLE_EQ(polling.nextReadAt(), 10.0 + PadPolling::readEvery);
    EXPECT_EQ(polling.due(10.0 + PadPolling::readEvery / 2), Due::nothing);
    const double next = 10.0 + PadPolling::readEvery;
    EXPECT_EQ(polling.due(next), Due::connectedPads);
    polling.readDone(Due::connectedPads, next, 1);
    EXPECT_DOUBLE_EQ(polling.nextReadAt(), next + PadPolling::readEvery);
    // The pad did not answer: it is gone, and the reads stop with it.
    polling.readDone(Due::connectedPads, next + PadPolling::readEvery, 0);
    EXPECT_EQ(polling.nextReadAt(), never);
}

TEST(PadPolling, LosingTheFocusStopsTheReadsAndGainingItLooksAgain) {
    PadPolling polling = focusedWith(2, 10.0);
    polling.focusChanged(false, 11.0);
    EXPECT_EQ(polling.due(12.0), Due::nothing);
    EXPECT_EQ(polling.nextReadAt(), never);
    // A device that changes meanwhile waits for the focus.
    polling.devicesChanged(13.0);
    EXPECT_EQ(polling.nextReadAt(), never);
    polling.focusChanged(true, 14.0);
    EXPECT_EQ(polling.due(14.0), Due::everySlot);
}

TEST(PadPolling, XInputStatesAsTheMappingReadsThem) {
    struct Case {
        std::uint16_t bit;
        PadButton button;
    };
    for (const Case& c :
         {Case{xinput::a, PadButton::a}, Case{xinput::b, PadButton::b},
          Case{xinput::x, PadButton::x}, Case{xinput::y, PadButton::y},
          Case{xinput::back, PadButton::back}, Case{xinput::start, PadButton::start},
          Case{xinput::dpadUp, PadButton::up}, Case{xinput::dpadDown, PadButton::down},
          Case{xinput::dpadLeft, PadButton::left}, Case{xinput::dpadRight, PadButton::right}}) {
        const hosts::PadState state = hosts::win32::padStateOf(c.bit, 0, 0);
        SCOPED_TRACE(static_cast<int>(c.button));
        EXPECT_EQ(state.buttons, 1u << static_cast<int>(c.button));
    }
    // The shoulders and the sticks' clicks are none of the mapping's buttons.
    EXPECT_EQ(hosts::win32::padStateOf(0x0040 | 0x0080 | 0x0100 | 0x0200, 0, 0).buttons, 0);

    // XInput's stick points up with a positive y; the mapping's down.
    const hosts::PadState up = hosts::win32::padStateOf(0, 0, 32767);
    EXPECT_FLOAT_EQ(up.stickY, -1.0f);
    const hosts::PadState downLeft = hosts::win32::padStateOf(0, -32768, -32768);
    EXPECT_FLOAT_EQ(downLeft.stickX, -1.0f);
    EXPECT_FLOAT_EQ(downLeft.stickY, 1.0f);
}

}  // namespace
