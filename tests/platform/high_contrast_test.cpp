// The high-contrast look: every colour of the battle pictures and of the text
// screens stands out from what lies behind it, at least 4.5 : 1, for a typical
// eye and under simulated protanopia and deuteranopia; and with the look off
// every frame is the one it always was.
//
// The pairs are those that occur: the game's screens are played (the map, the
// help page, a battle with its strikes, spells and flames, arts, the quit
// question, the victory and the level-up, the death and its melt, the credits)
// and at every present each pixel that lies against the background (colour 0
// of mode 13, level 0 of mode 10, the cell's background in mode 0) gives its
// pair. A picture's own colours touching one another are its drawing, not its
// background: those are not held to 4.5 : 1, which no picture of more than two
// shades could meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "battle/start_battle.h"
#include "game/game_state.h"
#include "game/next.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/internal/render.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/seam/contrast.h"
#include "platform/seam/glyphs.h"
#include "platform/seam/shown_display.h"
#include "tests/game/battle_session.h"
#include "tests/support/script.h"

namespace {

using platform::Look;
using platform::Vision;
using test::Hero;
using test::Script;

constexpr const char* visionNames[] = {"typical", "protanopia", "deuteranopia"};

TEST(Contrast, MeasuresAsTheKnownFigures) {
    EXPECT_NEAR(platform::contrastRatio(0xFFFFFF, 0x000000, Vision::typical), 21.0, 1e-9);
    EXPECT_NEAR(platform::contrastRatio(0x000000, 0x000000, Vision::typical), 1.0, 1e-9);
    // The hooded enemy's red on black: dim to anyone, nearly gone without red cones.
    EXPECT_NEAR(platform::contrastRatio(0xAA0000, 0x000000, Vision::typical), 2.71, 0.01);
    EXPECT_NEAR(platform::contrastRatio(0xAA0000, 0x000000, Vision::protanopia), 1.14, 0.01);
    EXPECT_LT(platform::contrastRatio(0xAA0000, 0x000000, Vision::deuteranopia), 2.0);
    // Greys are seen alike by all three.
    for (const Vision vision : platform::visions)
        EXPECT_NEAR(platform::relativeLuminance(0xAAAAAA, vision),
                    platform::relativeLuminance(0xAAAAAA, Vision::typical), 1e-3);
}

TEST(Contrast, StandingOutKeepsWhatIsEnoughAndLiftsTheRestJustEnough) {
    EXPECT_EQ(platform::standingOut(0xFFFF55, 0x000000), 0xFFFF55u);
    EXPECT_EQ(platform::standingOut(0xAAAAAA, 0x000000), 0xAAAAAAu);
    for (const std::uint32_t colour : {0xAA0000u, 0x0000AAu, 0x00AA00u, 0x050505u, 0x000000u}) {
        const std::uint32_t lifted = platform::standingOut(colour, 0x000000);
        EXPECT_GE(platform::worstContrast(lifted, 0x000000), platform::leastContrast)
            << std::hex << colour;
        EXPECT_LT(platform::worstContrast(lifted, 0x000000), 6.0) << "no further than needed";
    }
    // On a light background the way goes to black.
    const std::uint32_t onWhite = platform::standingOut(0xFFFF55, 0xFFFFFF);
    EXPECT_GE(platform::worstContrast(onWhite, 0xFFFFFF), platform::leastContrast);
}

// ---- The pairs the game's screens show ----

struct Pair {
    std::uint32_t colour, background;
    bool operator<(const Pair& o) const {
        return std::tie(colour, background) < std::tie(o.colour, o.background);
    }
};

// Every pair seen, plain, with the same pair as the high-contrast look shows it.
struct PairsSeen {
    std::map<std::tuple<int, Pair, Pair>, std::string> pairs;  // mode, plain, high contrast
    std::string screen;
    std::map<std::string, int> presentsOf;  // by screen: each must have been seen

    void add(int mode, Pair plain, Pair high) {
        pairs.emplace(std::make_tuple(mode, plain, high), screen);
    }

    // The picture of `d` in both looks; each pixel against the background.
    void look(const platform::DisplayState& d) {
        ++presentsOf[screen];
        auto copy = std::make_unique<platform::DisplayState>(d);
        platform::RgbFrame plain;
        platform::RgbFrame high;
        copy->look = Look::plain;
        platform::renderFrame(*copy, plain);
        copy->look = Look::highContrast;
        platform::renderFrame(*copy, high);
        if (d.mode == 0)
            textCells(d, plain, high);
        else
            pixels(d, plain, high);
    }

    void pixels(const platform::DisplayState& d, const platform::RgbFrame& plain,
                const platform::RgbFrame& high) {
        const int w = plain.width;
        const int h = plain.height;
        const std::uint8_t* index = d.mode == 13 ? d.video.data() : d.levels.data();
        auto at = [&](int x, int y) { return static_cast<std::size_t>(y * w + x); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (index[at(x, y)] == 0) continue;
                const int near[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : near) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    if (index[at(n[0], n[1])] != 0) continue;
                    add(d.mode, {plain.pixels[at(x, y)], plain.pixels[at(n[0], n[1])]},
                        {high.pixels[at(x, y)], high.pixels[at(n[0], n[1])]});
                }
            }
    }

    // Mode 0: the colour of a glyph's pixels against the rest of its cell.
    void textCells(const platform::DisplayState& d, const platform::RgbFrame& plain,
                   const platform::RgbFrame& high) {
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col) {
                const std::uint16_t* glyph = platform::glyphs::vga9x16(
                    d.cellChars[static_cast<std::size_t>(row * 80 + col)]);
                // One pixel of the glyph's ink and one of its cell's paper.
                int ink[2] = {-1, -1};
                int paper[2] = {-1, -1};
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 9; ++x) {
                        int* found = (glyph[y] & (0x100u >> x)) ? ink : paper;
                        found[0] = x;
                        found[1] = y;
                    }
                if (ink[0] < 0 || paper[0] < 0) continue;  // a blank or a full block
                auto pixel = [&](const platform::RgbFrame& f, int x, int y) {
                    return f.pixels[static_cast<std::size_t>((row * 16 + y) * 720 + col * 9 + x)];
                };
                add(0, {pixel(plain, ink[0], ink[1]), pixel(plain, paper[0], paper[1])},
                    {pixel(high, ink[0], ink[1]), pixel(high, paper[0], paper[1])});
            }
    }
};

// Plays the screens from `entry` with every present looked at.
void playWatched(PairsSeen& seen, const std::string& name, game::Next entry,
                 std::function<void()> prepare, std::function<void(Script&)> keys) {
    seen.screen = name;
    Script s = Script::from(entry, [&seen, prepare] {
        test::currentHost().onPresent = [&seen](const platform::DisplayView& view, double) {
            seen.look(*view.display);
        };
        platform::core().random.x = test::generatorWithEncounters(4, false);
        if (prepare) prepare();
    });
    if (keys) keys(s);
    s.host().onPresent = nullptr;
}

PairsSeen& everyScreensPairs() {
    static PairsSeen seen = [] {
        PairsSeen p;
        using platform::key::down;
        using platform::key::enter;
        using platform::key::escape;
        using platform::key::f1;
        using platform::key::left;
        using platform::key::right;
        using platform::key::up;
        playWatched(p, "the map and the help page", game::Next::drawStep, {}, [](Script& s) {
            s.press(right);
            s.press(f1);
            s.press(down);
        });
        const Hero strong{.level = 5, .hp = 60, .mp = 200, .tp = 200, .exp = 300};
        playWatched(
            p, "a battle: strikes, spells, flames, arts, the quit question",
            game::Next::startBattle,
            [strong] {
                test::setHero(strong);
                game::state.enemyHp = 30000;
            },
            [](Script& s) {
                s.game().enemyHp = 30000;
                s.press(right);
                s.press(up);
                s.type("1");
                s.press(enter);
                s.press(up);
                s.type("2");
                s.queueAfter(3.0, "x");
                s.press(enter);
                s.press(up);
                s.type("3");
                s.queueAfter(3.0, "x");
                s.press(enter);
                s.press(left);
                s.type("1");
                s.press(enter);
                s.press(escape);
                s.press("n");
            });
        playWatched(
            p, "the victory and the level-up", game::Next::victoryScreen,
            [] {
                test::setHero({.level = 1, .exp = 9});
                platform::setScreenMode(13);
            },
            [](Script& s) {
                s.press("x");
                s.press("x");
            });
        playWatched(p, "the death and its melt", game::Next::enemyTurn,
                    [] {
                        game::startBattle();
                        platform::cls();
                        game::state.hp = 0;  // any blow kills
                    },
                    {});
        playWatched(p, "the credits", game::Next::creditsRoll, {}, [](Script& s) {
            s.advance(60.0);
            s.press("x");
        });
        return p;
    }();
    return seen;
}

std::string hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

TEST(HighContrast, EveryPairOfTheGamesScreensStandsOutForEveryVision) {
    const PairsSeen& seen = everyScreensPairs();
    ASSERT_EQ(seen.presentsOf.size(), 5u) << "every screen played was shown";
    ASSERT_GT(seen.pairs.size(), 20u);
    struct Worst {
        double ratio = 99.0;
        std::string pair;
    };
    Worst plainWorst[3], highWorst[3];
    int modesSeen[14] = {};
    for (const auto& [key, screen] : seen.pairs) {
        const auto& [mode, plain, high] = key;
        ++modesSeen[mode];
        for (int v = 0; v < 3; ++v) {
            const double before =
                platform::contrastRatio(plain.colour, plain.background, platform::visions[v]);
            const double after =
                platform::contrastRatio(high.colour, high.background, platform::visions[v]);
            if (before < plainWorst[v].ratio)
                plainWorst[v] = {before, hex(plain.colour) + " on " + hex(plain.background) + " (" +
                                             screen + ")"};
            if (after < highWorst[v].ratio)
                highWorst[v] = {
                    after, hex(high.colour) + " on " + hex(high.background) + " (" + screen + ")"};
            EXPECT_GE(after, platform::leastContrast)
                << visionNames[v] << ": " << hex(high.colour) << " on " << hex(high.background)
                << " (plainly " << hex(plain.colour) << ") in mode " << mode << ", " << screen;
        }
        // The background stays what it is.
        EXPECT_EQ(high.background, plain.background);
    }
    EXPECT_GT(modesSeen[0], 0);
    EXPECT_GT(modesSeen[10], 0);
    EXPECT_GT(modesSeen[13], 0);
    for (int v = 0; v < 3; ++v)
        std::printf("worst pair, %s: plain %.2f : 1 (%s); high contrast %.2f : 1 (%s)\n",
                    visionNames[v], plainWorst[v].ratio, plainWorst[v].pair.c_str(),
                    highWorst[v].ratio, highWorst[v].pair.c_str());
    std::printf("%zu pairs seen\n", seen.pairs.size());
}

TEST(HighContrast, TextScreensThatStandOutKeepTheirColours) {
    // The map, the help page, white and yellow text: already enough, unchanged.
    for (const auto& [key, screen] : everyScreensPairs().pairs) {
        const auto& [mode, plain, high] = key;
        if (platform::worstContrast(plain.colour, plain.background) >= platform::leastContrast) {
            EXPECT_EQ(hex(high.colour), hex(plain.colour)) << "mode " << mode << ", " << screen;
        }
    }
}

TEST(HighContrast, TheHoodedEnemyIsLiftedFromTheDark) {
    const auto hooded = std::find_if(
        everyScreensPairs().pairs.begin(), everyScreensPairs().pairs.end(), [](const auto& p) {
            return std::get<1>(p.first).colour == 0xAA0000u && std::get<0>(p.first) == 13;
        });
    ASSERT_NE(hooded, everyScreensPairs().pairs.end()) << "the enemy's red is among the pairs";
    EXPECT_NE(std::get<2>(hooded->first).colour, 0xAA0000u);
}

TEST(HighContrast, TurnedOffEveryFrameIsAsBeforeAndTurningItOnShowsAgain) {
    test::freshCore();
    platform::setScreenMode(13);
    for (int i = 0; i < 256; ++i) platform::pset(i % 320, i / 320 + 10, i);
    platform::RgbFrame before;
    platform::renderFrame(platform::core().display, before);

    const std::uint64_t version = platform::core().display.version;
    platform::setLook(Look::highContrast);
    EXPECT_GT(platform::core().display.version, version) << "a new look is shown";
    platform::RgbFrame high;
    platform::renderFrame(platform::core().display, high);
    EXPECT_NE(high.pixels, before.pixels);
    // The shown picture is taken whole again.
    platform::ShownDisplay shown;
    platform::DisplayState& d = platform::core().display;
    platform::displayView(d).takeChangedRows(shown);
    platform::setLook(Look::plain);
    EXPECT_EQ(platform::displayView(d).takeChangedRows(shown).end, 200);

    platform::RgbFrame after;
    platform::renderFrame(d, after);
    EXPECT_EQ(after.pixels, before.pixels);
}

TEST(HighContrast, ThePlainAndTheWideLoopsGiveTheSamePixels) {
    test::freshCore();
    for (const int mode : {0, 10, 13}) {
        platform::setScreenMode(mode);
        platform::setLook(Look::highContrast);
        platform::DisplayState& d = platform::core().display;
        for (std::size_t i = 0; i < d.cellChars.size(); ++i) {
            d.cellChars[i] = static_cast<std::uint8_t>(i * 7);
            d.cellAttributes[i] = static_cast<std::uint8_t>(i * 13);
        }
        for (std::size_t i = 0; i < d.levels.size(); ++i)
            d.levels[i] = static_cast<std::uint8_t>(i % 5);
        for (std::size_t i = 0; i < d.video.size(); ++i)
            d.video[i] = static_cast<std::uint8_t>(i * 31);
        platform::RgbFrame fastest;
        platform::RgbFrame plain;
        platform::renderFrame(d, fastest, platform::Conversion::fastest);
        platform::renderFrame(d, plain, platform::Conversion::plain);
        EXPECT_EQ(fastest.pixels, plain.pixels) << "mode " << mode;
        platform::setLook(Look::plain);
    }
}

}  // namespace
