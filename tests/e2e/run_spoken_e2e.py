#!/usr/bin/env python3
"""The spoken window: the real program under a virtual X server with a
speech server of the test's own (speech_server.py), played by real key
presses and heard back from what the server was asked to say.

    run_spoken_e2e.py SCENARIO GAME SCREEN_TOOL EXPECTED_DIR

Registered with ctest as e2e.spoken_NAME. Exit code 0 passed, 1 failed, 77
skipped (the X tools or the speech server are not installed).
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy of the driver left in the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
sys.path.insert(0, here)
from run_e2e import check, desktop_of, into_the_first_battle  # noqa: E402
from screen_predicates import (attack_over, battle_waits, battle_waits_with_mp,  # noqa: E402
                               hero_at, magic_menu_of_level_1)
from speech_server import SpeechServer  # noqa: E402
from window_driver import Failure, run_scenario  # noqa: E402

SCENARIOS = {}

MAP_AT_THE_START = "Up: Wall. Down: Floor. Left: Wall. Right: Floor."
MAP_ONE_TO_THE_RIGHT = "Up: Wall. Down: Floor. Left: Floor. Right: Floor."
BATTLE_START = ("A battle! A red hooded enemy faces you across the grass, a tree behind it. "
                "Right arrow: attack. Up arrow: magic. Left arrow: arts. Down arrow: flee.")
VICTORY = "You stand beside the tree with your arms raised in victory. Press a key."
QUIT_QUESTION = "DO YOU REALLY WANT TO QUIT?"


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


class Heard:
    """A game and the speech server it speaks to, with the settings folder
    of a user of the test's own."""

    def __init__(self, session, server, args=(), config=None):
        self.server = server
        self.config = config or os.path.join(session.work_dir, "config")
        env = dict(os.environ, XDG_CONFIG_HOME=self.config, HOME=session.work_dir,
                   **server.client_env())
        self.heard = len(server.lines())  # the lines heard so far, from other games too
        self.game = session.start_game(env=env, args=args)
        self.game.expect_screen("new_game_map.txt", 10)

    def after(self, keys, check_lines, what, within=30):
        """Presses `keys`, then waits until the lines said after them pass
        check_lines; prints and returns them."""
        self.game.press(*keys)
        return self.expect(check_lines, what, within)

    def expect(self, check_lines, what, within=30):
        try:
            lines = self.server.await_said(check_lines, within, self.heard)
        except Failure as failure:
            raise Failure(f"{what}: {failure}") from None
        self.heard += len(lines)
        print(f"{what}:\n  " + "\n  ".join(lines))
        return lines

    def settings(self):
        path = os.path.join(self.config, "dusk-keepers", "settings")
        if not os.path.exists(path):
            return None
        with open(path) as settings:
            return settings.read()


def says(*wanted):
    """Every line of `wanted` is among the lines, the first of them first."""
    def check_lines(lines):
        return all(line in lines for line in wanted) and (not lines or lines[0] == wanted[0])
    return check_lines


def quiet_for(heard, seconds, what):
    time.sleep(seconds)
    lines = heard.server.lines()[heard.heard:]
    check(not lines, f"{what}, yet it said {lines}")


@scenario
def spoken_game(session):
    server = SpeechServer(session.work_dir)
    try:
        heard = Heard(session, server, args=["--speak"])
        game = heard.game
        # The map: its surroundings, then every row of the screen.
        lines = heard.expect(says(MAP_AT_THE_START, "# # # # ║Gold 0 ║", "# # # # ║HP 10 ║"),
                             "the new game's map")
        check(lines[1] == "# ╔═╗" and lines[2] == "#Ω # # # ║ ║",
              "the map's rows did not follow its surroundings, top first")
        # A step: the new surroundings and the row the hero moved in.
        heard.after(["Right"], says(MAP_ONE_TO_THE_RIGHT, "# Ω # # # ║ ║"), "a step right")
        # The repeat key: the whole screen again, and the game never saw it.
        whole = heard.after(["F5"], says(MAP_ONE_TO_THE_RIGHT, "# ╔═╗", "# # # # ║Gold 0 ║",
                                         "# # # # ║Level 1 ║", "# ╚═╝"), "F5")
        check(len(whole) >= 20, f"F5 said {len(whole)} lines, not the whole screen")
        check(game.await_shot(5, hero_at(2, 3)), "F5 moved the hero or changed the map")

        # The first battle: what stands there and which keys do what.
        heard.game.press(*["Left"])  # back to the start, where the fixed rolls begin
        heard.expect(says(MAP_AT_THE_START), "a step left")
        into_the_first_battle(game)
        heard.expect(lambda lines: BATTLE_START in lines and
                     any("║HP 10 ║" in line for line in lines), "the battle's start")
        heard.heard = len(server.lines())  # past the map's keys on the way

        # The quit question, said as it is asked, and n back to the battle.
        heard.after(["Escape"], says(QUIT_QUESTION, "(y) OR (n)"), "Escape in the battle")
        game.press("n")
        check(game.await_shot(20, battle_waits), "n did not go back to the battle")
        heard.heard = len(server.lines())

        # A spell: the magic menu, then Heal's MP spent.
        heard.after(["Up"], lambda lines: any("Heal" in line for line in lines),
                    "the magic menu")
        game.press("1", "Return")
        check(game.await_shot(60, battle_waits_with_mp(3)), "no MP 3 after Heal")
        heard.expect(lambda lines: any("║MP 3" in line for line in lines), "Heal cast")

        # The attack: its damage, said while it stands, then the enemy's
        # strike or the victory.
        game.press("Right")
        shot = game.await_shot(90, attack_over)
        check(shot, "the attack did not end in the battle or its victory")
        lines = heard.expect(lambda lines: any(line.endswith(" Damage") for line in lines) and
                             (VICTORY in lines or
                              any(line.endswith("Was afflicted") for line in lines)),
                             "the attack")
        won = VICTORY in lines

        # The speech key: off (said), quiet while off, on again (said), and
        # the choice kept in the settings file each time.
        heard.after(["F6"], says("Speech off."), "F6")
        check(heard.settings() == "speech=off\nhigh-contrast=off\n",
              f"the settings after F6: {heard.settings()!r}")
        game.press("x" if won else "Up")  # the map again, or the magic menu
        quiet_for(heard, 3, "speech is off")
        heard.after(["F6"], says("Speech on."), "F6 again")
        check(heard.settings() == "speech=on\nhigh-contrast=off\n",
              f"the settings after F6 again: {heard.settings()!r}")
        heard.after(["F5"], lambda lines: len(lines) >= 5, "F5 after speech on")
        if not won:
            game.press("Escape")  # closes the magic menu
        game.press("Escape")
        if not won:
            heard.expect(says(QUIT_QUESTION), "Escape in the battle")
            game.press("y")
        game.expect_exit(10, "Escape")
        check("speech" not in game.output(), f"the game complained: {game.output()}")
    except Failure:
        print(server.log())
        raise
    finally:
        server.stop()


@scenario
def spoken_only_when_asked(session):
    server = SpeechServer(session.work_dir)
    try:
        # No --speak and no settings: nothing said, and the listener's keys
        # still never reach the game.
        heard = Heard(session, server)
        game = heard.game
        game.press("Right")
        check(game.await_shot(20, hero_at(2, 3)), "the right arrow did not move the hero")
        game.press("F5")
        quiet_for(heard, 3, "the game was started without --speak")
        check(heard.settings() is None, "a settings file was written without F6")
        # F6 turns speech on, and the choice is kept...
        heard.after(["F6"], says("Speech on."), "F6")
        check(heard.settings() == "speech=on\nhigh-contrast=off\n",
              f"the settings after F6: {heard.settings()!r}")
        heard.after(["Down"], says("Up: Floor. Down: Floor. Left: Floor. Right: Floor."),
                    "a step down")
        game.press("Escape")
        game.expect_exit(10, "Escape on the map")

        # ... so the next game speaks from its start without --speak (on an X
        # server of its own, whose focus no window has had before).
        with desktop_of(session, "1280x1024") as desktop:
            again = Heard(desktop, server, config=heard.config)
            again.expect(says(MAP_AT_THE_START, "# # # # ║Gold 0 ║"), "the next game's map")
            again.game.press("Escape")
            again.game.expect_exit(10, "Escape on the map")
    except Failure:
        print(server.log())
        raise
    finally:
        server.stop()


@scenario
def spoken_without_a_server(session):
    # No server at the address, and none started on the game's behalf: the
    # user's speech settings forbid it.
    config = os.path.join(session.work_dir, "config")
    os.makedirs(os.path.join(config, "speech-dispatcher"))
    with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
        conf.write("DisableAutoSpawn\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config, HOME=session.work_dir,
               SPEECHD_ADDRESS="unix_socket:" + os.path.join(session.work_dir, "no-server"))
    game = session.start_game(env=env, args=["--speak"])
    game.expect_screen("new_game_map.txt", 10)
    for key in ("Right", "F5", "F6", "F6", "Down"):
        game.press(key)
    check(game.await_shot(20, hero_at(3, 3)), "the game did not play on without speech")
    game.press("Escape")
    game.expect_exit(10, "Escape on the map")
    complaints = [line for line in game.output().splitlines() if "speech" in line]
    check(len(complaints) == 1 and complaints[0].startswith("dusk-keepers: there is no speech"),
          f"not one line on why there is no speech: {complaints}")
    print(complaints[0])


if __name__ == "__main__":
    sys.exit(run_scenario(SCENARIOS))
