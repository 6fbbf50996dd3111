// Battles for the tests of magic, arts and victory: the hero set up on the
// game thread before the battle starts, and a log of what chosen text rows
// showed at every present, for messages that stand only during a pause.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/next.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace test {

// What the hero brings into the battle.
struct Hero {
    int level = 1;
    int hp = 10;
    int mp = 5;
    int tp = 5;
    int exp = 0;
    int gold = 0;
};

inline void setHero(const Hero& hero) {
    game::state.level = static_cast<game::i16>(hero.level);
    game::state.hp = static_cast<game::i16>(hero.hp);
    game::state.mp = static_cast<game::i16>(hero.mp);
    game::state.tp = static_cast<game::i16>(hero.tp);
    game::state.exp = static_cast<game::i16>(hero.exp);
    game::state.gold = static_cast<game::i16>(hero.gold);
}

// At every present it notes the text of the watched rows and the value of
// the watched pixel, so a test can see what a pause showed after the game has
// gone on. It is fed by the present hook of the session's host.
struct ScreenLog {
    struct Shot {
        double time;
        std::vector<std::string> rows;  // in the order of watchRows
        int pixel;
    };

    // The test changes these only while the game is idle.
    std::vector<int> watchRows = {1, 11, 12, 17};
    int watchX = -1;
    int watchY = -1;
    std::vector<Shot> shots;

    void record(double time) {
        Shot shot{time, {}, -1};
        for (int row : watchRows) shot.rows.push_back(rowText(row));
        if (watchX >= 0) shot.pixel = pixelAt(watchX, watchY);
        shots.push_back(std::move(shot));
    }

    // Whether `text` stood on `row` from `column` at some present.
    bool showed(int row, int column, std::string_view text) const {
        const auto at = std::find(watchRows.begin(), watchRows.end(), row);
        if (at == watchRows.end()) return false;
        const auto i = static_cast<std::size_t>(at - watchRows.begin());
        return std::any_of(shots.begin(), shots.end(), [&](const Shot& shot) {
            return shot.rows[i].compare(static_cast<std::size_t>(column - 1), text.size(), text) ==
                   0;
        });
    }
};

// A session whose log outlives the game that writes into it.
struct Session {
    std::unique_ptr<ScreenLog> log;
    Script script;

    Session(std::unique_ptr<ScreenLog> screenLog, Script game)
        : log(std::move(screenLog)), script(std::move(game)) {}
    Session(Session&&) = default;
    Session& operator=(Session&&) = default;
    // The game stops first; then the host no longer writes into the log.
    ~Session() {
        if (log) script.host().onPresent = nullptr;
    }
};

// startUp, the hero, then the game from `entry` (startBattle by default).
inline Session sessionFrom(game::Next entry, Hero hero, std::function<void()> prepare = {}) {
    auto log = std::make_unique<ScreenLog>();
    ScreenLog* raw = log.get();
    Script script = Script::from(entry, [raw, hero, prepare] {
        // Before the first screen: every present of the battle is logged.
        currentHost().onPresent = [raw](const platform::DisplayView&, double time) {
            raw->record(time);
        };
        setHero(hero);
        if (prepare) prepare();
    });
    return Session{std::move(log), std::move(script)};
}

// A battle just started, its command loop waiting for the first key.
inline Session battleWith(Hero hero, std::function<void()> prepare = {}) {
    return sessionFrom(game::Next::startBattle, hero, std::move(prepare));
}

// What `draw` takes from the generator, the generator left as it was.
template <class Draw>
auto peekRolls(Draw draw) {
    platform::Core& c = platform::core();
    const std::uint32_t saved = c.random.x;
    auto result = draw();
    c.random.x = saved;
    return result;
}

// A generator state whose next `rolls` encounter rolls all come out as
// `wanted` (true: a battle each time, false: none).
inline std::uint32_t generatorWithEncounters(int rolls, bool wanted) {
    platform::Core& c = platform::core();
    const std::uint32_t saved = c.random.x;
    std::uint32_t found = 0;
    for (std::uint32_t seed = 1;; ++seed) {
        c.random.x = seed;
        bool all = true;
        for (int i = 0; i < rolls && all; ++i) all = (platform::randomBelow(13) == 2) == wanted;
        if (all) {
            found = seed;
            break;
        }
    }
    c.random.x = saved;
    return found;
}

// `length` cells of text row `row` from `column` on.
inline std::string cells(int row, int column, std::size_t length) {
    return rowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

// The battle's command loop is waiting: both boxes on rows 19 to 23, row 24
// empty, the cursor where the menus print from.
inline void expectCommandLoop() {
    EXPECT_EQ(cells(19, 1, 8), std::string("╔══════╗"_cp437));
    EXPECT_EQ(cells(19, 30, 8), std::string("╔══════╗"_cp437));
    EXPECT_EQ(rowText(24), std::string(40, ' '));
    EXPECT_EQ(platform::core().display.cursorRow, 24);
    EXPECT_EQ(platform::core().display.cursorCol, 1);
}

}  // namespace test
