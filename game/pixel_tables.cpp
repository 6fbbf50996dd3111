// The battle images, drawn as pixel art. Each table is painted with one
// character per pixel and turned into palette indices when the game is built,
// so the pictures stay readable here; a row of the wrong length or a character
// outside the legend does not compile.
//
// Legend (indices of the default 256-colour palette):
//   .  0 black      B  1 blue (tunic)       G  2 green (leaves)
//   r  4 red        n  6 brown (legs, wood)  W  7 white (face, hands)
//   c  9 light blue (eyes)  R 12 light red   Y 14 yellow (hair, sparkles)
//   d 160 dull greyish red (speckles on the roots)
//
// The hero keeps the same head, tunic and legs in every pose, and his feet end
// one pixel above the ground line, so he stands on it rather than in it.
#include "game/pixel_tables.h"

#include <string_view>

namespace game {
namespace {

consteval std::uint8_t paletteIndex(char c) {
    switch (c) {
        case '.': return 0;
        case 'B': return 1;
        case 'G': return 2;
        case 'r': return 4;
        case 'n': return 6;
        case 'W': return 7;
        case 'c': return 9;
        case 'R': return 12;
        case 'Y': return 14;
        case 'd': return 160;
    }
    throw "a pixel character outside the legend";
}

template <int W, int H>
struct Painting {
    std::array<std::uint8_t, W * H> values{};
};

template <int W, int H>
consteval Painting<W, H> paint(const std::array<std::string_view, H>& rows) {
    Painting<W, H> painting;
    for (int y = 0; y < H; ++y) {
        if (rows[y].size() != W) throw "a pixel row of the wrong width";
        for (int x = 0; x < W; ++x) painting.values[y * W + x] = paletteIndex(rows[y][x]);
    }
    return painting;
}

// clang-format off

// Arms stretched out, glowing with magic: he rises a little off the ground.
constexpr auto heroGlow = paint<19, 23>({
    ".........Y.........",
    "........YYY........",
    ".........Y.........",
    ".........Y.........",
    "........YYY........",
    "......YYYYYYY......",
    ".Y....YYYYYYY....Y.",
    "YYY...YWWWWWY...YYY",
    ".Y....YWcWcWY....Y.",
    "......YWWWWWY......",
    ".......WWWWW.......",
    "WWBBBBBBBBBBBBBBBWW",
    "WW....BBBBBBB....WW",
    ".......BBBBB.......",
    ".......BBBBB.......",
    ".Y.....BBBBB.....Y.",
    "YYY....BBBBB....YYY",
    ".Y.....nn.nn.....Y.",
    ".......nn.nn.......",
    ".......nn.nn.......",
    ".......nn.nn.......",
    "......nnn.nnn......",
    "...................",
});

// Both arms raised in triumph under three sparkles; below the sparkles it is
// the front pose, pixel for pixel.
constexpr auto heroCheer = paint<13, 24>({
    ".Y....Y....Y.",
    "YYY...Y...YYY",
    ".Y...YYY...Y.",
    "......Y......",
    ".............",
    ".............",
    ".....YYY.....",
    "...YYYYYYY...",
    "WW.YYYYYYY.WW",
    "WW.YWWWWWY.WW",
    ".B.YWcWcWY.B.",
    ".B.YWWWWWY.B.",
    ".BB.WWWWW.BB.",
    "..BB.WWW.BB..",
    "...BBBBBBB...",
    "....BBBBB....",
    "....BBBBB....",
    "....BBBBB....",
    "....BBBBB....",
    "....nn.nn....",
    "....nn.nn....",
    "....nn.nn....",
    "...nnn.nnn...",
    ".............",
});

// The enemy lunges: its near limb shoots out at chest height, the rear leg
// stretches back.
constexpr auto enemyStrike = paint<24, 18>({
    ".........r..............",
    ".........r..............",
    "........r.r.............",
    ".......r...r............",
    ".Y....r.R.R.r...........",
    "YYY...r.....r...........",
    ".Y.....rr.rr............",
    ".......rRr.rRrr.........",
    "WWW...rrRr.rRr.rr.......",
    "WWWrrrRRRr.rRr...rr.....",
    "WWW...rrRr.rRr....rR....",
    ".Y.....rRr..rRr....R....",
    "YYY....rRr...rRr........",
    ".Y....rRr.....rRr.......",
    ".....rRr.......rRr......",
    "....rRRr........rRRr....",
    "...rrrrr.........rrrrr..",
    "........................",
});

// An uppercut: the fist driven up past his face, three sparkles round it.
constexpr auto heroUppercut = paint<20, 18>({
    "..............Y.....",
    ".............YYY..Y.",
    "...YYYYY.....WYW.YYY",
    "..YYYYYYYY...WW...Y.",
    ".YYYYYYYYYY..BB.....",
    ".YYYYYWWWW..BB..Y...",
    ".YYYYWWWcW.BB..YYY..",
    "..YYYWWWWWWB....Y...",
    "..YYYWWWWWB.........",
    "...YYWWWWB..........",
    "....BBBBBB..........",
    "...BBBBBBB..........",
    "...BBBBBBB..........",
    "...BBBBBBB..........",
    "....BBBBB...........",
    "....nn.nn...........",
    "...nnn.nnn..........",
    "....................",
});

// A straight kick at hip height.
constexpr auto heroKick = paint<16, 18>({
    "...YYYYY........",
    "..YYYYYYYY......",
    ".YYYYYYYYYY.....",
    ".YYYYYWWWW......",
    ".YYYYWWWcW......",
    "..YYYWWWWWW.....",
    "..YYYWWWWW......",
    "...YYWWWW.......",
    "....BBBBB.......",
    "..WBBBBBBB......",
    "...BBBBBBB......",
    "...BBBBBBBW...nn",
    "....BBBBBnnnnnnn",
    "....BBBBBnnnnnnn",
    "....nn..........",
    "....nn..........",
    "...nnn..........",
    "................",
});

// The battle stance: side on, facing the enemy, hands at his hips.
constexpr auto heroSide = paint<13, 18>({
    "...YYYYY.....",
    "..YYYYYYYY...",
    ".YYYYYYYYYY..",
    ".YYYYYWWWW...",
    ".YYYYWWWcW...",
    "..YYYWWWWWW..",
    "..YYYWWWWW...",
    "...YYWWWW....",
    "....BBBBB....",
    "...BBBBBBB...",
    "...BBBBBBB...",
    "...BBBBBBB...",
    "...WBBBBBW...",
    "....BBBBB....",
    "....nn.nn....",
    "....nn.nn....",
    "...nnn.nnn...",
    ".............",
});

// Facing the viewer, both arms raised.
constexpr auto heroFront = paint<13, 18>({
    ".....YYY.....",
    "...YYYYYYY...",
    "WW.YYYYYYY.WW",
    "WW.YWWWWWY.WW",
    ".B.YWcWcWY.B.",
    ".B.YWWWWWY.B.",
    ".BB.WWWWW.BB.",
    "..BB.WWW.BB..",
    "...BBBBBBB...",
    "....BBBBB....",
    "....BBBBB....",
    "....BBBBB....",
    "....BBBBB....",
    "....nn.nn....",
    "....nn.nn....",
    "....nn.nn....",
    "...nnn.nnn...",
    ".............",
});

// The enemy: a tall red outline with a pointed head and glowing eyes, its
// body two thick strokes that spread into feet.
constexpr auto enemy = paint<20, 18>({
    ".........r..........",
    ".........r..........",
    "........r.r.........",
    ".......r...r........",
    "......r.R.R.r.......",
    "......r.....r.......",
    ".......rr.rr........",
    "....rrrRr.rRrrr.....",
    "...rr.rRr.rRr.rr....",
    "...r..rRr.rRr..r....",
    "...r..rRr.rRr..r....",
    "..rR..rRr.rRr..Rr...",
    "..R.R.rRr.rRr.R.R...",
    "......rRr.rRr.......",
    "......rRr.rRr.......",
    ".....rRRr.rRRr......",
    "....rrrrr.rrrrr.....",
    "....................",
});

// Winding up: the striking hand drawn back behind his head.
constexpr auto heroWindup = paint<14, 18>({
    "WW..YYYYY.....",
    "WWYYYYYYYY....",
    ".BYYYYYYYYY...",
    ".BYYYYYWWWW...",
    "..BYYYWWWcW...",
    "..BYYYWWWWWW..",
    "...BYYWWWWW...",
    "...BYYWWWW....",
    "....BBBBBB....",
    "....BBBBBBB...",
    "....BBBBBBB...",
    "....BBBBBBB...",
    "....BBBBBBW...",
    ".....BBBBB....",
    ".....nn.nn....",
    ".....nn.nn....",
    "....nnn.nnn...",
    "..............",
});

// The punch: one arm straight out at shoulder height, the fist at its end.
constexpr auto heroPunch = paint<20, 18>({
    "...YYYYY............",
    "..YYYYYYYY..........",
    ".YYYYYYYYYY.........",
    ".YYYYYWWWW..........",
    ".YYYYWWWcW..........",
    "..YYYWWWWWW.........",
    "..YYYWWWWW..........",
    "...YYWWWW...........",
    "....BBBBBBBBBBBBBWWW",
    "...BBBBBBBBBBBBBBWWW",
    "...BBBBBBB.......WWW",
    "...BBBBBBB..........",
    "...WBBBBBB..........",
    "....BBBBB...........",
    "....nn.nn...........",
    "....nn.nn...........",
    "...nnn.nnn..........",
    "....................",
});

// A tree: a round crown, a trunk, and roots speckled where they meet the ground.
constexpr auto tree = paint<15, 15>({
    ".....GGGGG.....",
    "...GGGGGGGGG...",
    "..GGGG.GGGGGG..",
    ".GGGGGGGGG.GGG.",
    ".GG.GGGGGGGGGG.",
    "GGGGGGGG.GGGGGG",
    "GGGGG.GGGGGG.GG",
    ".GGGGGGnGGGGGG.",
    ".GGG.GnnGG.GGG.",
    "..GGGGnnnGGGG..",
    "....GGnnGGG....",
    "......nn.......",
    "......nnn......",
    "....nnnnnn.....",
    ".nndnndndnndn..",
});

// clang-format on

template <int W, int H>
constexpr PixelTable table(const Painting<W, H>& painting) {
    return {W, H, painting.values};
}

}  // namespace

const PixelTable heroGlowTable = table(heroGlow);
const PixelTable heroCheerTable = table(heroCheer);
const PixelTable enemyStrikeTable = table(enemyStrike);
const PixelTable heroUppercutTable = table(heroUppercut);
const PixelTable heroKickTable = table(heroKick);
const PixelTable heroSideTable = table(heroSide);
const PixelTable heroFrontTable = table(heroFront);
const PixelTable enemyTable = table(enemy);
const PixelTable heroWindupTable = table(heroWindup);
const PixelTable heroPunchTable = table(heroPunch);
const PixelTable treeTable = table(tree);

const std::array<const PixelTable*, 11> battleImageTables = {
    &heroGlowTable,   &heroCheerTable, &enemyStrikeTable, &heroUppercutTable,
    &heroKickTable,   &heroSideTable,  &heroFrontTable,   &enemyTable,
    &heroWindupTable, &heroPunchTable, &treeTable,
};

}  // namespace game
