// GameState: the one record of all game variables, shared by every screen.
// All numbers are 16-bit signed, as the game stores them; texts are code
// page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

using i16 = std::int16_t;

inline constexpr int mapRows = 22;
inline constexpr int mapColumns = 80;

// Row r, column c (both 1-based) is mapGrid[r - 1][c - 1].
using MapGrid = std::array<std::array<char, mapColumns>, mapRows>;

// The bytes of a captured Image record (header words, then the pixels).
using Image = std::vector<std::uint8_t>;

// Tiles of the dungeon, as code page 437 bytes.
inline constexpr char tileFloor = '\x20';
inline constexpr char tileWall = '\x23';
inline constexpr char tileDoor = '\xB2';
inline constexpr char tileOpenDoor = '\xB3';
inline constexpr char tileOneWayDoor = '\xAF';
inline constexpr char tileChest = '\xFE';
inline constexpr char tileKey = '\xEC';
inline constexpr char tileEnemy = '\xEF';
inline constexpr char tileBoss = '\x21';
inline constexpr char tileExit = '\xDB';
inline constexpr char playerGlyph = '\xEA';

struct GameState {
    // Exploration.
    MapGrid mapGrid{};
    i16 playerRow = 0;
    i16 playerCol = 0;
    i16 prevRow = 0;
    i16 prevCol = 0;
    i16 keys = 0;
    i16 gold = 0;
    i16 hp = 0;
    i16 mp = 0;
    i16 tp = 0;
    i16 level = 0;
    i16 exp = 0;
    std::string keyText;
    i16 encounterRoll = 0;
    std::string artMenuEntry2;
    std::string magicMenuEntry2;
    std::string magicMenuEntry3;

    // The battle images, built at start-up.
    Image imgHeroGlow, imgHeroCheer, imgEnemyStrike, imgHeroUppercut, imgHeroKick, imgHeroSide,
        imgHeroFront, imgEnemy, imgHeroWindup, imgHeroPunch, imgTree;

    // Battle.
    i16 enemyHp = 0;
    i16 enemyMp = 0;
    i16 enemyTp = 0;
    i16 damage = 0;
    std::string commandKey;
    i16 artSearchNumber = 0;
    i16 goldWon = 0;
    i16 expWon = 0;
    i16 hpGain = 0;
    i16 mpGain = 0;
    i16 tpGain = 0;
    i16 magicChoice = 0;
    i16 fireWallDamage = 0;
    i16 artChoice = 0;

    // Level-up: the gain roll and multiplier of the level-up that applied.
    i16 levelUpGainBase = 0;
    i16 levelUpMultiplier = 0;
};

// The single instance for the run.
extern GameState state;

// Experience at which the next level is reached, for levels 1..5.
inline constexpr std::array<i16, 5> nextLevelExpTable = {10, 25, 125, 250, 350};
inline bool hasNextLevel(int level) {
    return level >= 1 && level <= 5;
}
inline i16 nextLevelExp(int level) {
    return nextLevelExpTable[static_cast<std::size_t>(level - 1)];
}

}  // namespace game
