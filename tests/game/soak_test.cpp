// A long session of random keys against the real game on the scripted host:
// arrows, Enter, digits, letters, F1, Backspace, the quit answers and now and
// then Escape, typed at once, typed ahead, or typed a moment later into a
// pause. Whenever a game ends a new one starts. No game may crash, hang (the
// harness stops one that neither waits for a key nor ends) or end with a
// failure; the stack must not grow from one game to the next, nor the heap.
// At every wait for a key, the text the platform keeps of the screen must be
// the text its pixels show (tests/support/kept_text.h); at every present, the
// rows the display's marks lead a host to must be the rows whose memory
// changed since the last present (tests/support/changed_rows.h).
//
// SOAK_KEYS sets the number of keys (20000 by default; `make soak` plays a
// million), SOAK_SEED the seed of the key generator.
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/keys.h"
#include "platform/seam/host.h"
#include "tests/support/changed_rows.h"
#include "tests/support/kept_text.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps the heap itself; it tells what is in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using test::Script;

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return otherwise;
    return std::strtoull(text, nullptr, 10);
}

// Bytes of heap in use by the program.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Watches the game at every wait of its host. It measures how deep the game
// thread's stack is. And it is the player's patience: an animation that runs
// on until a key is pressed (the flames of a spell burn until then) never
// waits for one, so after a while without any key it presses one, as a
// player would.
class SoakWatch {
public:
    static constexpr double patience = 20.0;  // virtual seconds

    // From now on the game of `script` is watched; only while it is idle.
    void attach(Script& script) {
        host_ = &script.host();
        host_->onWait = [this](double, platform::WaitKind kind) { atWait(kind); };
        host_->onPresent = [this](const platform::DisplayView& view, double) { atPresent(view); };
        shown_ = platform::ShownDisplay();  // a new game's display is new
        lastPresented_.reset();
        gameMaximum_ = 0;
        mapMaximum_ = 0;
        quietSince_ = host_->now();
        previousKind_.reset();
    }
    void detach() {
        if (host_ != nullptr) host_->onWait = nullptr;
        if (host_ != nullptr) host_->onPresent = nullptr;
        host_ = nullptr;
    }

    int impatientKeys = 0;
    std::uint64_t keyWaitsRead = 0;
    std::uint64_t textDisagreements = 0;
    std::string firstTextDisagreement;
    std::uint64_t presentsChecked = 0;
    std::uint64_t rowDisagreements = 0;
    std::string firstRowDisagreement;
    // The longest stretch of timed waits that ended without an impatient key.
    double longestQuiet = 0.0;

    std::size_t gameMaximum() const { return gameMaximum_; }
    std::size_t mapMaximum() const { return mapMaximum_; }

private:
    void atWait(platform::WaitKind kind) {
        if (kind == platform::WaitKind::forKey) holdKeptTextToThePicture();
        const std::size_t depth = stackDepth();
        gameMaximum_ = std::max(gameMaximum_, depth);
        // The map (and the quit question) wait in the graphics mode of the
        // map: always from the same screens' loop, so always as deep.
        if (kind == platform::WaitKind::forKey && platform::core().display.mode == 10)
            mapMaximum_ = std::max(mapMaximum_, depth);

        // How the wait before this one ended: virtual time passes only in
        // waits, so it is still the time at which that one returned.
        const double now = host_->now();
        if (previousKind_ && (*previousKind_ == platform::WaitKind::forKey ||
                              host_->delivered() != deliveredBefore_)) {
            if (*previousKind_ == platform::WaitKind::timed)
                longestQuiet = std::max(longestQuiet, now - quietSince_);
            quietSince_ = now;
        }
        if (kind == platform::WaitKind::timed && now - quietSince_ > patience) {
            host_->keyAt(now, "x");  // this very wait delivers it
            ++impatientKeys;
            quietSince_ = now;
            previousKind_.reset();
            return;
        }
        previousKind_ = kind;
        deliveredBefore_ = host_->delivered();
    }

    // At every wait for a key the text the platform keeps for a listener is
    // the text the picture shows.
    void holdKeptTextToThePicture() {
        ++keyWaitsRead;
        const std::string wrong = test::keptTextDisagreement();
        if (wrong.empty()) return;
        if (textDisagreements++ == 0)
            firstTextDisagreement = "in mode " + std::to_string(platform::core().display.mode) +
                                    " at " + std::to_string(host_->now()) + " s:\n" + wrong;
    }

    // At every present, the rows a host finds changed through the display's
    // marks are the rows a comparison of the whole memory with the picture
    // presented last finds: no drawing of the game changes a row unmarked.
    void atPresent(const platform::DisplayView& view) {
        ++presentsChecked;
        const platform::DisplayState& now = *view.display;
        const platform::PixelRows found = view.takeChangedRows(shown_);
        if (lastPresented_ != nullptr) {
            const platform::PixelRows differ = test::rowsThatDiffer(*lastPresented_, now);
            if (found != differ && rowDisagreements++ == 0)
                firstRowDisagreement =
                    "in mode " + std::to_string(now.mode) + " at " + std::to_string(host_->now()) +
                    " s: rows " + std::to_string(found.first) + " to " + std::to_string(found.end) +
                    " found, " + std::to_string(differ.first) + " to " +
                    std::to_string(differ.end) + " differ";
            *lastPresented_ = now;
        } else {
            lastPresented_ = std::make_unique<platform::DisplayState>(now);
        }
    }

    // Bytes from the top of the calling thread's stack down to this frame.
    std::size_t stackDepth() {
        const pthread_t self = pthread_self();
        if (!stackTop_ || !pthread_equal(self, thread_)) {
            pthread_attr_t attributes;
            void* base = nullptr;
            std::size_t size = 0;
            if (pthread_getattr_np(self, &attributes) != 0) return 0;
            pthread_attr_getstack(&attributes, &base, &size);
            pthread_attr_destroy(&attributes);
            thread_ = self;
            stackTop_ = reinterpret_cast<std::uintptr_t>(base) + size;
        }
        return *stackTop_ - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    }

    test::VirtualHost* host_ = nullptr;
    platform::ShownDisplay shown_;
    std::unique_ptr<platform::DisplayState> lastPresented_;
    double quietSince_ = 0.0;
    std::optional<platform::WaitKind> previousKind_;
    std::uint64_t deliveredBefore_ = 0;
    pthread_t thread_{};
    std::optional<std::uintptr_t> stackTop_;
    std::size_t gameMaximum_ = 0;
    std::size_t mapMaximum_ = 0;
};

// A player's hands: mostly arrows, numbers and Enter, now and then anything.
class RandomKeys {
public:
    explicit RandomKeys(std::uint64_t seed) : random_(seed) {}

    std::string next() {
        std::string key = pick();
        recent_[count_++ % recent_.size()] = key;
        return key;
    }

    // The last keys chosen, oldest first, as a player would name them.
    std::string recent() const {
        std::string names;
        const std::size_t shown = std::min<std::size_t>(count_, recent_.size());
        for (std::size_t i = count_ - shown; i < count_; ++i) {
            const std::string& key = recent_[i % recent_.size()];
            if (key.empty()) {
                names += "<shift> ";
            } else if (key.size() == 2) {
                names += "<scan " + std::to_string(static_cast<unsigned char>(key[1])) + "> ";
            } else if (static_cast<unsigned char>(key[0]) < 32) {
                names += "<" + std::to_string(static_cast<unsigned char>(key[0])) + "> ";
            } else {
                names += key + " ";
            }
        }
        return names;
    }

    int below(int k) { return std::uniform_int_distribution<int>(0, k - 1)(random_); }
    double seconds(double most) { return std::uniform_real_distribution<double>(0, most)(random_); }

private:
    std::string pick() {
        static constexpr std::array<int, 11> weights = {
            400,  // arrows
            90,   // Enter
            170,  // digits
            30,   // '-', '.' and blanks inside numbers
            100,  // letters
            25,   // F1
            50,   // Backspace
            60,   // y and n
            20,   // other keys: Tab, punctuation, Home, F2
            3,    // Escape
            52,   // Shift alone
        };
        std::discrete_distribution<int> kind(weights.begin(), weights.end());
        switch (kind(random_)) {
            case 0: {
                constexpr std::array<std::string_view, 4> arrows = {
                    platform::key::up, platform::key::down, platform::key::left,
                    platform::key::right};
                return std::string(arrows[below(4)]);
            }
            case 1: return std::string(platform::key::enter);
            case 2: return std::string(1, static_cast<char>('0' + below(10)));
            case 3: return std::string(1, "-. "[below(3)]);
            case 4: return std::string(1, static_cast<char>((below(2) ? 'a' : 'A') + below(26)));
            case 5: return std::string(platform::key::f1);
            case 6: return std::string(platform::key::backspace);
            case 7: return below(2) ? "y" : "n";
            case 8: {
                constexpr std::array<std::string_view, 5> others = {
                    "\t", ",", "?", std::string_view("\0\x47", 2), std::string_view("\0\x3C", 2)};
                return std::string(others[below(5)]);
            }
            case 9: return std::string(platform::key::escape);
            default: return {};  // a modifier: a key-down without a key string
        }
    }

    std::mt19937_64 random_;
    std::array<std::string, 40> recent_;
    std::size_t count_ = 0;
};

struct SoakFigures {
    std::uint64_t keys = 0;
    int games = 0;
    int battles = 0;
    std::array<std::uint64_t, 14> idlesInMode{};  // modes 0, 10 and 13
    std::size_t firstGameMapDepth = 0;
    std::size_t mapDepth = 0;
    std::size_t deepest = 0;
    std::size_t heapAtWarmUp = 0;
    std::size_t heapMost = 0;
};

TEST(Soak, RandomKeysAcrossWholeGamesNeitherCrashNorHangNorGrow) {
    const std::uint64_t keyCount = fromEnvironment("SOAK_KEYS", 20000);
    const std::uint64_t seed = fromEnvironment("SOAK_SEED", 20240611);
    // A heap that grows by this much from the second game's start to a later
    // game's start leaks; the stack may differ by a few frames' locals.
    constexpr std::size_t heapSlack = 256 * 1024;
    constexpr std::size_t stackSlack = 4 * 1024;
    constexpr std::size_t deepestAllowed = 256 * 1024;

    RandomKeys keys(seed);
    SoakWatch soakWatch;
    SoakFigures figures;
    const auto started = std::chrono::steady_clock::now();

    double startTimeOfDay = 0.0;
    // Every game starts at a time of day of its own: noon, or just before
    // midnight so that a long battle or the credits cross it.
    auto newGame = [&] {
        Script::Options options;
        options.startTimeOfDay = keys.below(4) == 0 ? 86400.0 - keys.seconds(120.0) : 43200.0;
        startTimeOfDay = options.startTimeOfDay;
        Script script = Script::newGame(options);
        soakWatch.attach(script);
        ++figures.games;
        const std::size_t heap = heapInUse();
        if (figures.games == 2) figures.heapAtWarmUp = heap;
        if (figures.games > 2) figures.heapMost = std::max(figures.heapMost, heap);
        return script;
    };
    auto endGame = [&](Script& script) {
        EXPECT_EQ(script.exitCode(), 0)
            << "game " << figures.games
            << " ended with a failure: " << platform::core().fatalMessage;
        // The first game that waited on the map sets the measure.
        if (figures.firstGameMapDepth == 0) figures.firstGameMapDepth = soakWatch.mapMaximum();
        figures.mapDepth = std::max(figures.mapDepth, soakWatch.mapMaximum());
        figures.deepest = std::max(figures.deepest, soakWatch.gameMaximum());
    };

    std::optional<Script> game(newGame());
    int lastMode = game->core().display.mode;
    while (figures.keys < keyCount && !::testing::Test::HasFailure()) {
        // Most keys are typed when the game waits for one; some a moment
        // after another, into the pause of an animation; some typed ahead in
        // a burst.
        const int how = keys.below(20);
        if (how < 15) {
            game->press(keys.next());
            ++figures.keys;
        } else if (how < 19) {
            // A key now, and one a moment later: into the pause the first
            // one starts, if it starts one (an idle game takes it at once).
            game->queueAfter(keys.seconds(3.0), keys.next());
            game->press(keys.next());
            figures.keys += 2;
        } else {
            const int burst = 2 + keys.below(6);
            for (int i = 0; i < burst; ++i) game->queue(keys.next());
            game->settle();
            figures.keys += static_cast<std::uint64_t>(burst);
        }

        if (::testing::Test::HasFailure()) break;
        if (game->ended()) {
            endGame(*game);
            soakWatch.detach();
            game.reset();
            game.emplace(newGame());
            lastMode = game->core().display.mode;
            continue;
        }
        const int mode = game->core().display.mode;
        ++figures.idlesInMode[static_cast<std::size_t>(mode)];
        if (mode == 13 && lastMode == 10) ++figures.battles;
        lastMode = mode;
    }
    if (::testing::Test::HasFailure()) {
        // Enough to replay the game that failed: where it stood and how it got there.
        std::cout << "soak: game " << figures.games << " (started at " << startTimeOfDay
                  << " s past midnight) failed at virtual time " << game->now() << " s in mode "
                  << game->core().display.mode << "; the last keys: " << keys.recent()
                  << "\nsoak: its screen:\n";
        for (int row = 1; row <= game->core().display.rows; ++row)
            std::cout << "  |" << rowText(row) << "|\n";
    }
    endGame(*game);
    soakWatch.detach();
    game.reset();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "soak: " << figures.keys << " keys in " << seconds << " s, " << figures.games
              << " games, " << figures.battles
              << " battles; idle in mode 10/13/0: " << figures.idlesInMode[10] << "/"
              << figures.idlesInMode[13] << "/" << figures.idlesInMode[0] << "\n"
              << "soak: stack at the map " << figures.firstGameMapDepth << " B in the first game, "
              << figures.mapDepth << " B at most; deepest wait " << figures.deepest << " B\n"
              << "soak: heap at the second game's start " << figures.heapAtWarmUp
              << " B, at later starts at most " << figures.heapMost << " B\n"
              << "soak: " << soakWatch.impatientKeys << " keys pressed after "
              << SoakWatch::patience << " s of animation without one; the longest other animation "
              << soakWatch.longestQuiet << " s\n"
              << "soak: kept text held to the picture at " << soakWatch.keyWaitsRead
              << " waits for a key; the changed rows held to the memory at "
              << soakWatch.presentsChecked << " presents\n";

    EXPECT_EQ(soakWatch.rowDisagreements, 0u)
        << "a present's changed rows, found through the display's marks, are not the rows "
           "whose memory changed, first "
        << soakWatch.firstRowDisagreement;
    EXPECT_EQ(soakWatch.textDisagreements, 0u)
        << "the text kept for a listener is not what the picture shows, first "
        << soakWatch.firstTextDisagreement;
    EXPECT_GT(figures.games, 1) << "the keys never ended a game";
    EXPECT_GT(figures.battles, 0) << "the keys never reached a battle";
    EXPECT_GT(figures.firstGameMapDepth, 0u) << "no wait on the map was measured";
    EXPECT_LE(figures.mapDepth, figures.firstGameMapDepth + stackSlack)
        << "the map waits deeper in the stack than in the first game";
    EXPECT_LE(figures.deepest, deepestAllowed);
    if (figures.games > 2) {
        EXPECT_LE(figures.heapMost, figures.heapAtWarmUp + heapSlack);
    }
}

}  // namespace
