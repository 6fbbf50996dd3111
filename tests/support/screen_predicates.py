"""What the game's screens show, read as text: the one vocabulary of the
real-window tests (tests/e2e/), the browser tests (tests/web/) and the
screenshot tool (tools/screenshots.py).

A screen is either the 25 text rows of one frame (a list of strings, as the
browser tests read the page's frames) or anything with rows(mode) giving them
for a display mode (a screenshot of the real window, which can be read in
every mode). Each predicate reads the mode its screen is drawn in: 10 for the
map, 13 for battles and their menus. Rows and columns count from 1, as on the
game's own screen; trailing blanks are not part of a row.
"""
import re

MAP_MODE = 10
BATTLE_MODE = 13

# The first battle of every game begins at the map's 36th roll: keys that move
# nothing pass turns, in groups the game's 16-key buffer takes whole.
FIRST_BATTLE_ROLL = 36
KEY_BUFFER_KEYS = 16

WON_TEXT = "        *You've won the battle*"
MAGIC_PROMPT = "Please choose a magic?"


def rows(screen, mode):
    """The text rows of `screen` in display mode `mode`."""
    return screen.rows(mode) if hasattr(screen, "rows") else screen


def row(screen, mode, number):
    lines = rows(screen, mode)
    return lines[number - 1] if 0 < number <= len(lines) else ""


def at(screen, mode, number, column, text):
    """Whether `text` stands on row `number` from `column` on."""
    return row(screen, mode, number)[column - 1:column - 1 + len(text)] == text


# ---- The map ----

def hero_at(number, column):
    """The map shows the hero Ω on row `number`, column `column`."""
    return lambda screen: at(screen, MAP_MODE, number, column, "Ω")


def hero_on_map(screen):
    return any("Ω" in line for line in rows(screen, MAP_MODE))


# ---- A battle ----

def battle_waits(screen):
    """A battle waits for its command: both stats boxes stand on rows 19 to
    23, the player's from column 1 and the enemy's from column 30."""
    return all(at(screen, BATTLE_MODE, 19, column, "╔══════╗") and
               at(screen, BATTLE_MODE, 20, column, "║HP") and
               at(screen, BATTLE_MODE, 23, column, "╚══════╝") for column in (1, 30))


def box_value(screen, column, label):
    """HP, MP or TP in a stats box (column 1 the player's, 30 the enemy's);
    None when the box does not show it."""
    number = {"HP": 20, "MP": 21, "TP": 22}[label]
    found = re.match("║" + label + r" *(-?[0-9]+)", row(screen, BATTLE_MODE, number)[column - 1:])
    return int(found.group(1)) if found else None


def battle_waits_with_mp(mp):
    """The battle waits for its command with the player's MP at `mp` (one digit)."""
    return lambda screen: battle_waits(screen) and at(screen, BATTLE_MODE, 21, 1, f"║MP {mp}  ║")


def battle_waits_with_new_game_box(screen):
    """The battle waits with the values of a new game in the player's box and
    row 24 blank, as on the first battle screen."""
    return (battle_waits(screen) and at(screen, BATTLE_MODE, 20, 1, "║HP 10 ║") and
            at(screen, BATTLE_MODE, 21, 1, "║MP 5  ║") and
            at(screen, BATTLE_MODE, 22, 1, "║TP 5  ║") and row(screen, BATTLE_MODE, 24) == "")


def strike_plays(screen):
    """A strike is playing: its frames show no stats boxes at rest."""
    return not battle_waits(screen)


def victory(screen):
    return at(screen, BATTLE_MODE, 1, 1, WON_TEXT)


def levelled_up(screen):
    return victory(screen) and any("You are now on level" in line
                                   for line in rows(screen, BATTLE_MODE))


def attack_over(screen):
    """The plain attack of a new game's first battle is over: back in the
    command loop once the enemy has struck back (the boxes again, the hero
    with 1 to 3 hit points fewer), or, when the enemy is beaten, the victory."""
    return ((battle_waits(screen) and
             re.match(r"║HP [789] ║", row(screen, BATTLE_MODE, 20)) is not None) or victory(screen))


def text_at(number, column, text):
    return lambda screen: at(screen, BATTLE_MODE, number, column, text)


# ---- The battle's menus ----

def magic_menu_of_level_1(screen):
    """The magic menu of level 1 waits for the spell's number: its frame on
    rows 15 to 23 over the scrolled battle, Heal and the hidden second spell
    in the left half, the prompt on row 24."""
    return (at(screen, BATTLE_MODE, 15, 1, "╔═════════════════╦═════════════════╗") and
            at(screen, BATTLE_MODE, 16, 1, "║1) Heal      MP 2║                 ║") and
            at(screen, BATTLE_MODE, 17, 1, "║2) ????      MP 7║                 ║") and
            at(screen, BATTLE_MODE, 18, 1, "║                 ║                 ║") and
            at(screen, BATTLE_MODE, 23, 1, "╚═════════════════╩═════════════════╝") and
            magic_prompt(screen))


def magic_prompt(screen):
    """The magic menu's prompt on row 24, whatever the spells above it."""
    return at(screen, BATTLE_MODE, 24, 1, MAGIC_PROMPT)


def arts_menu_with(second_entry):
    """The arts menu waits for the combo's number, with the second entry
    `second_entry` (16 cells): two compartments over one, the prompt on row 21."""
    return lambda screen: (
        at(screen, BATTLE_MODE, 15, 1, "╔════════════════╦══════════════════╗") and
        at(screen, BATTLE_MODE, 16, 1, "║1) P.K. Combo   ║                  ║") and
        at(screen, BATTLE_MODE, 17, 1, f"║{second_entry}║                  ║") and
        at(screen, BATTLE_MODE, 19, 1, "╠════════════════╩══════════════════╣") and
        at(screen, BATTLE_MODE, 20, 1, "║Combo Number,                      ║") and
        at(screen, BATTLE_MODE, 21, 1, "║or press (0) to find new arts?     ║") and
        at(screen, BATTLE_MODE, 23, 1, "╚═══════════════════════════════════╝"))


# ---- Into the first battle ----

def key_groups(count, size=KEY_BUFFER_KEYS):
    """`count` keys in groups of at most `size`, the buffer's room."""
    return [min(size, count - start) for start in range(0, count, size)]
