"""Pads for the Windows program under Wine: the test's stand-in for XInput
(wine_pads/xinput_stand_in.cpp), put into the session's Wine prefix under
XInput's names, whose four pads the test plugs in, pulls out and presses from
here through a small file that both sides map into memory.

    pads = StandInPads(session, stand_ins_dir)
    game = session.start_game(env=pads.environment())
    pads.connect(0)
    pads.press(0, "right")
"""

import mmap
import os
import shutil
import struct
import subprocess
import time

from window_driver import Skip
from wine_driver import wine_environment

# XInput's buttons.
BUTTONS = {"up": 0x0001, "down": 0x0002, "left": 0x0004, "right": 0x0008, "start": 0x0010,
           "back": 0x0020, "a": 0x1000, "b": 0x2000, "x": 0x4000, "y": 0x8000}
# The four slots, then the reads of each (xinput_stand_in.cpp says how).
SLOT = struct.Struct("<IHHhhI")
READS = struct.Struct("<4I")
READS_AT = 4 * SLOT.size
SIZE = READS_AT + READS.size
# The keys the scenarios press as the pad's buttons that give them.
BUTTON_OF_KEY = {"Right": "right", "Left": "left", "Up": "up", "Down": "down", "Return": "a",
                 "Escape": "b", "y": "x", "n": "y", "F1": "start", "x": "x"}
# Long enough for a few of the game's reads, which come 60 times a second.
HOLD = 0.07
NAMES = ("xinput1_4.dll", "xinput9_1_0.dll")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class StandInPads:
    def __init__(self, session, stand_ins_dir):
        self.session = session
        self.dll = os.path.join(stand_ins_dir or "", "xinput1_4.dll")
        self.devices_changed_program = os.path.join(stand_ins_dir or "", "devices_changed.exe")
        if not os.path.isfile(self.dll):
            raise Skip(f"no XInput stand-in at {self.dll} (the build makes it)")
        # Into the prefix's system folder, in place of Wine's own: the copied
        # prefix holds hard links to the template's files, which stay as they are.
        system = os.path.join(session.prefix, "drive_c", "windows", "system32")
        for name in NAMES:
            target = os.path.join(system, name)
            if os.path.lexists(target):
                os.unlink(target)
            shutil.copyfile(self.dll, target)
        # Wine takes its own XInput before a file in the system folder unless told.
        session.dll_overrides.append(",".join(name[:-4] for name in NAMES) + "=n")
        self.system_copy = "C:\\windows\\system32\\xinput1_4.dll"
        self.state_file = os.path.join(session.work_dir, "pads")
        self.log_file = os.path.join(session.work_dir, "pads-loaded.log")
        with open(self.state_file, "wb") as state:
            state.write(bytes(SIZE))
        self._file = open(self.state_file, "r+b")
        self.shared = mmap.mmap(self._file.fileno(), SIZE)
        self.slots = [[0, 0, 0, 0] for _ in range(4)]  # connected, buttons, x, y
        self.packets = [0] * 4

    def environment(self, base=None):
        """The environment a game is started with to find the pads' file."""
        return dict(os.environ if base is None else base, DUSK_TEST_PADS=windows_path(
            self.state_file), DUSK_TEST_PADS_LOG=windows_path(self.log_file))

    def plant_beside(self, folder):
        """Copies of the stand-in under XInput's names beside the program in
        `folder`, where a program that searched its own folder would find them."""
        for name in NAMES:
            shutil.copyfile(self.dll, os.path.join(folder, name))

    def loaded(self):
        """The paths of the stand-in's copies that programs loaded, in order."""
        if not os.path.isfile(self.log_file):
            return []
        with open(self.log_file, encoding="utf-8") as log:
            return log.read().splitlines()

    def _write(self, slot):
        connected, buttons, x, y = self.slots[slot]
        self.packets[slot] += 1
        self.shared[SLOT.size * slot:SLOT.size * (slot + 1)] = SLOT.pack(
            connected, buttons, 0, x, y, self.packets[slot])

    def reads(self):
        """How often the game has read each of the four pads so far."""
        return list(READS.unpack_from(self.shared, READS_AT))

    def connect(self, slot, tell=False):
        self.slots[slot] = [1, 0, 0, 0]
        self._write(slot)
        if tell:
            self.devices_changed()

    def disconnect(self, slot, tell=False):
        self.slots[slot] = [0, 0, 0, 0]
        self._write(slot)
        if tell:
            self.devices_changed()

    def hold(self, slot, *buttons):
        """Holds the buttons named (and lets every other one go)."""
        mask = 0
        for button in buttons:
            mask |= BUTTONS[button]
        self.slots[slot][1] = mask
        self._write(slot)

    def stick(self, slot, x, y):
        """The left stick at x, y (-32768 .. 32767, up positive, as XInput has it)."""
        self.slots[slot][2:] = [x, y]
        self._write(slot)

    def press(self, slot, button, hold=HOLD):
        self.hold(slot, button)
        time.sleep(hold)
        self.hold(slot)
        time.sleep(hold)

    def devices_changed(self):
        """What Windows does when a device is plugged in or out: every window
        is told that the devices changed."""
        env = wine_environment(self.session.prefix)
        env["DISPLAY"] = self.session.display()
        told = subprocess.run(["wine", self.devices_changed_program], env=env, timeout=60,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if told.returncode != 0:
            raise RuntimeError(f"devices_changed.exe failed ({told.returncode})")


class PadPlayer:
    """A game played with pad `slot`: press() takes the scenarios' key names
    and presses the buttons that give those keys; the rest is the game's."""

    def __init__(self, game, pads, slot=0):
        self.game = game
        self.pads = pads
        self.slot = slot

    def press(self, *keys):
        for key in keys:
            self.pads.press(self.slot, BUTTON_OF_KEY[key])

    def __getattr__(self, name):
        return getattr(self.game, name)
