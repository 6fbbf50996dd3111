#!/usr/bin/env python3
"""Pictures of the game for the README, taken from the real program.

    screenshots.py BUILD_DIR OUTPUT_DIR [GAME...]

Plays three games at once, each in a window on a virtual X server of its own
(the real-window tests' driver, tests/e2e/window_driver.py), with real key
presses, and reads the screen back to know where each game is:

  tour      map.png, help.png, battle.png, magic-menu.png, credits.png
  fighter   level-up.png (a victory that brings level 2), then flames.png
            (Power up cast at level 2)
  fallen    melt.png (the death screen melting)

GAME names the games to play, all three by default. The battles are played by
rule from what the stats boxes show, so that each game reaches its pictures
whatever the dice give.

Each picture is the window's 4:3 picture at a whole horizontal scale of its
display mode: 640 x 480 for the map (mode 10, 1x) and the battle screens
(mode 13, 2x), 720 x 540 for the help page (mode 0, 1x). The window is read at
1280 x 960 and set to the picture's size for the picture; optipng then packs
each file without loss.
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy left in the tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from screen_predicates import (battle_waits, box_value, hero_on_map, levelled_up,  # noqa: E402
                               magic_prompt, text_at, victory)
from window_driver import (Failure, Session, Skip, read_ppm, require_tools,  # noqa: E402
                           stop_signals_raise)

READING_SIZE = (1280, 960)
PICTURE_SIZE = {0: (720, 540), 10: (640, 480), 13: (640, 480)}
FIGHT_SECONDS = 600


class Camera:
    """One game's window: its size for reading and for each picture."""

    def __init__(self, game, output, reading_size):
        self.game = game
        self.output = output
        self.reading_size = reading_size
        self.resize(reading_size)

    def resize(self, size):
        window = self.game.window()
        if window:
            self.game.run_tool(["xdotool", "windowsize", window, *map(str, size)], check=True)

    def picture(self, name, mode, settle=0.4):
        """The window's picture at the size of `mode`, saved as NAME.png."""
        size = PICTURE_SIZE[mode]
        if size != self.reading_size:
            self.resize(size)
            time.sleep(settle)  # the game draws the picture anew at the new size
        shot = self.game.await_shot(5, lambda shot: shot.area[2:] == size)
        if shot is None:
            raise Failure(f"the window did not take the size {size[0]} x {size[1]} for {name}")
        path = os.path.join(self.output, name + ".png")
        shot.save_png(path)
        subprocess.run(["optipng", "-quiet", "-o5", "-strip", "all", path], check=True)
        if size != self.reading_size:
            self.resize(self.reading_size)
            time.sleep(settle)
        print(f"{name}.png", flush=True)


# ---- What the screens show ----

def melting(shot):
    """The death screen's red band over the top of the picture."""
    return _pixel(shot, 0.5, 0.05) == (0xAA, 0, 0)


def dead(shot):
    return text_at(10, 15, "*YOUR DEAD*")(shot) or melting(shot)


def _pixel(shot, x, y):
    """The colour at (x, y), as fractions of the window's width and height."""
    width, _, rgb = read_ppm(shot.path)
    left, top, w, h = shot.area
    offset = 3 * ((top + int(y * h)) * width + left + int(x * w))
    return tuple(rgb[offset:offset + 3])


# ---- Playing ----

def into_a_battle(game):
    """Keys that move nothing pass turns on the map until a roll starts a
    battle; the battle takes those left over as keys that only redraw it."""
    for _ in range(100):
        game.press("x", "x", "x")
        if game.await_shot(1, battle_waits):
            return
    raise Failure("no battle began in 300 rolls")


def after_the_attack(game, hp_before, hurry):
    """Waits until the enemy has struck back (the boxes again, fewer hit
    points), the battle is won or the hero has fallen. In a hurry, a key at
    every look cuts the strikes' waits short (the battle redraws for each)."""
    def over(shot):
        if victory(shot) or dead(shot):
            return True
        hp = box_value(shot, 1, "HP")
        return battle_waits(shot) and hp is not None and hp < hp_before

    def hurried(_shot):
        if hurry:
            game.press("x")
    if not game.await_shot(90, over, hurried):
        raise Failure("the attack did not end")


def fight(game, attack_when, heal_below, stop_at, hurry=False):
    """Battles by rule until stop_at(shot) holds, and returns that shot. Flees
    from every enemy whose hit points attack_when(hp) refuses; casts Heal
    when the hero has fewer than `heal_below` hit points."""
    deadline = time.monotonic() + FIGHT_SECONDS
    into_a_battle(game)
    while time.monotonic() < deadline:
        shot = game.take_shot()
        if shot is None:
            continue
        if stop_at(shot):
            return shot
        if victory(shot):
            game.press("x")  # ends the victory's wait; the map takes it as a turn
            game.await_shot(30, lambda shot: not victory(shot))
            continue
        if not battle_waits(shot):
            if hero_on_map(shot):
                into_a_battle(game)
            elif not game.await_shot(0.5, lambda shot: battle_waits(shot) or hero_on_map(shot)):
                game.press("x")  # the stat-gain screen waits for a key
            continue
        hp, mp = box_value(shot, 1, "HP"), box_value(shot, 1, "MP")
        enemy = box_value(shot, 30, "HP")
        if None in (hp, mp, enemy):
            continue
        if hp < heal_below and mp >= 2:
            game.press("Up")
            if not game.await_shot(20, magic_prompt):
                raise Failure("the up arrow did not open the magic menu")
            game.press("1", "Return")
            if not game.await_shot(30, lambda shot: battle_waits(shot) and
                                   box_value(shot, 1, "MP") == mp - 2):
                raise Failure("Heal did not end")
        elif attack_when(enemy):
            game.press("Right")
            # Not when the enemy's blow may be the last: the death screen's
            # wait would be cut short too.
            after_the_attack(game, hp, hurry and hp > 3)
        else:
            # Flight rolls at once, so a new battle may stand there at once:
            # the screen changes, or after 5 s the same screen is a new one.
            fled_from = shot.fingerprint()
            game.press("Down")
            game.await_shot(5, lambda shot: shot.fingerprint() != fled_from)
    raise Failure(f"the fight went on for {FIGHT_SECONDS} s")


def tour(game, camera):
    game.expect_screen("new_game_map.txt", 10)
    camera.picture("map", 10)
    game.press("F1")
    game.expect_screen("help_page.txt", 0)
    camera.picture("help", 0)
    game.press("x")  # closes the page; the map takes it as a turn
    if not game.await_shot(30, hero_on_map):
        raise Failure("no map after the help page")
    # An enemy of one-digit hit points: 10 and 11 overflow its box by a cell.
    into_a_battle(game)
    for _ in range(20):
        if (box_value(game.last_shot, 30, "HP") or 10) < 10:
            break
        game.press("Down")
        into_a_battle(game)
    camera.picture("battle", 13)
    game.press("Up")
    if not game.await_shot(20, magic_prompt):
        raise Failure("the up arrow did not open the magic menu")
    camera.picture("magic-menu", 13)
    game.press("9", "Return")  # not offered: back to the battle
    if not game.await_shot(20, battle_waits):
        raise Failure("no battle after the magic menu")
    game.press("Escape")
    game.expect_screen("quit_question.txt", 10)
    game.press("Y")  # neither y nor n: the credits roll
    game.expect_screen("credits_end.txt", 13, within=90)
    camera.picture("credits", 13)


def fighter(game, camera):
    # Only enemies that one blow may beat, and Heal below 4 hit points.
    fight(game, lambda enemy: enemy <= 6, 4, levelled_up)
    camera.picture("level-up", 13)
    # Level 2 brings at least 7 MP, which Power up costs.
    fight(game, lambda enemy: True, 0,
          lambda shot: battle_waits(shot) and (box_value(shot, 1, "MP") or 0) >= 7)
    game.press("Up")
    if not game.await_shot(20, text_at(17, 2, "2) Power up  MP 7")):
        raise Failure("no Power up in the magic menu")
    game.press("2", "Return")
    time.sleep(4 + 2.5)  # the four poses, then the flames, which rise until a key
    camera.picture("flames", 13, settle=0.3)
    game.press("x")


def fallen(game, camera):
    # Only the strongest enemies, who strike back most often; no Heal. The
    # window stays at the picture's size, so the melt is taken as it begins.
    fight(game, lambda enemy: enemy >= 8, 0, dead, hurry=True)
    if not game.await_shot(5, melting):
        raise Failure("the death screen did not melt")
    time.sleep(0.3)
    camera.picture("melt", 13)


GAMES = {"tour": (tour, READING_SIZE), "fighter": (fighter, READING_SIZE),
         "fallen": (fallen, PICTURE_SIZE[13])}


def play(name, build, output):
    """One game in this process; the exit code says how it went."""
    play_game, reading_size = GAMES[name]
    expected = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e")
    with stop_signals_raise(), Session(os.path.join(build, "dusk-keepers"),
                                       os.path.join(build, "tests", "e2e", "dusk-e2e-screen"),
                                       expected, screen_size="1600x1200x24") as session:
        try:
            require_tools("Xvfb", "xdotool", "import", "optipng")
            game = session.start_game()
            play_game(game, Camera(game, output, reading_size))
        except Skip as skip:
            print(f"{name}: {skip}")
            return 1
        except (Failure, subprocess.CalledProcessError) as failure:
            print(f"{name} FAILED: {failure}")
            session.report()
            return 1
    return 0


def main():
    if len(sys.argv) < 3 or not set(sys.argv[3:]) <= set(GAMES):
        sys.exit("usage: screenshots.py BUILD_DIR OUTPUT_DIR [" + "|".join(GAMES) + "]...")
    build, output = (os.path.abspath(path) for path in sys.argv[1:3])
    chosen = sys.argv[3:] or list(GAMES)
    os.makedirs(output, exist_ok=True)
    sys.stdout.reconfigure(line_buffering=True)
    if len(chosen) == 1:
        return play(chosen[0], build, output)
    # Each game in a process of its own, all at once.
    games = [subprocess.Popen([sys.executable, os.path.abspath(__file__), build, output, name])
             for name in chosen]
    failed = [name for name, process in zip(chosen, games) if process.wait() != 0]
    if failed:
        print("screenshots.py: no pictures from " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
