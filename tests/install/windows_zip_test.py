#!/usr/bin/env python3
"""The zip for Windows players, as a player unzips it, and the program in it
read as Windows loads it:

    windows_zip_test.py ZIP

- one folder named after the release, holding the program, "Play with
  speech.exe", the three picture files, README.txt and LICENCES.txt, and
  nothing else;
- the program and the launcher are 64-bit GUI programs that import only
  libraries every Windows has (statically linked: no DLL beside them; the
  voice comes through COM, ole32), stripped of symbols;
- its resources hold the Ω icon, the version information with the release's
  version, and the manifest that declares per-monitor DPI awareness.

Skipped (77) when the zip has not been built (make windows builds it).
"""

import os
import re
import struct
import sys
import zipfile

SYSTEM_LIBRARIES = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "winmm.dll",
                    "ole32.dll", "shell32.dll"}
LAUNCHER = "Play with speech.exe"
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
failures = []


def check(holds, failure):
    if not holds:
        failures.append(failure)


class Program:
    """A PE32+ file: its headers, sections and the data directories read."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, self.symbols, self.symbol_count, optional_size, _ = \
            struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + 112
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_at = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), address,
                                  max(virtual_size, raw_size), raw_at))

    def at(self, address):
        """The file offset of a relative virtual address."""
        for _, start, size, raw_at in self.sections:
            if start <= address < start + size:
                return raw_at + address - start
        raise ValueError(f"address {address:#x} in no section")

    def text(self, address):
        offset = self.at(address)
        return self.data[offset:self.data.index(b"\0", offset)].decode()

    def imports(self):
        address, _ = self.directories[1]
        names, entry = [], self.at(address)
        while True:
            fields = struct.unpack_from("<IIIII", self.data, entry)
            if not any(fields):
                return names
            names.append(self.text(fields[3]))
            entry += 20

    def resources(self):
        """{type: {name: data}} of the resource tree's first language."""
        base, size = self.directories[2]
        if size == 0:
            return {}
        root = self.at(base)

        def entries(table):
            named, numbered = struct.unpack_from("<HH", self.data, table + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, table + 16 + 8 * i)
                yield name, target

        tree = {}
        for kind, types in entries(root):
            tree[kind] = {}
            for name, languages in entries(root + (types & 0x7FFFFFFF)):
                _, leaf = next(entries(root + (languages & 0x7FFFFFFF)))
                address, size = struct.unpack_from("<II", self.data, root + leaf)
                tree[kind][name] = self.data[self.at(address):self.at(address) + size]
        return tree


def check_windows_program(program, name):
    """A 64-bit GUI program, stripped, importing only Windows' own libraries;
    returns the libraries it imports."""
    check(program.machine == 0x8664 and program.magic == 0x20B, f"{name}: not a 64-bit x86 program")
    check(program.subsystem == 2, f"{name}: subsystem {program.subsystem}, not a GUI program (2)")
    imported = {library.lower() for library in program.imports()}
    check(imported <= SYSTEM_LIBRARIES, f"{name} imports libraries that Windows does not have: "
                                        f"{sorted(imported - SYSTEM_LIBRARIES)}")
    check(program.symbol_count == 0, f"{name}: not stripped: {program.symbol_count} symbols")
    check(not any(section.startswith(".debug") for section, *_ in program.sections),
          f"{name}: not stripped: it has debug sections")
    return imported


def main(argv):
    zip_path = argv[0]
    if not os.path.isfile(zip_path):
        print(f"SKIPPED: no {zip_path} (make windows builds it)")
        return 77
    release = os.path.basename(zip_path)[:-len(".zip")]
    version = re.fullmatch(r"dusk-keepers-([0-9.]+)-windows-x64", release).group(1)
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(archive.namelist())
        expected = sorted([f"{release}/"] + [f"{release}/{name}" for name in (
            "dusk-keepers.exe", LAUNCHER, "sword.gfx", "sheild.gfx", "magic.gfx", "README.txt",
            "LICENCES.txt")])
        check(names == expected, f"the zip holds {names}, not {expected}")
        program_data = archive.read(f"{release}/dusk-keepers.exe")
        launcher_data = archive.read(f"{release}/{LAUNCHER}") if \
            f"{release}/{LAUNCHER}" in names else None
        readme = archive.read(f"{release}/README.txt").decode()
        licences = archive.read(f"{release}/LICENCES.txt").decode()
    check("\r\n" in readme and "\n" not in readme.replace("\r\n", ""),
          "README.txt does not end its lines as Windows' editors expect (CR LF)")
    check(f"Dusk.Keepers {version} for Windows" in readme, "README.txt does not name the version")
    flat = " ".join(licences.split())
    check("MIT" in flat and "Attribution-ShareAlike 4.0" in flat,
          "LICENCES.txt lacks the MIT or the CC BY-SA 4.0 licence")

    program = Program(program_data)
    imported = check_windows_program(program, "dusk-keepers.exe")
    if launcher_data is not None:
        launcher = Program(launcher_data)
        check_windows_program(launcher, LAUNCHER)
        check(RT_GROUP_ICON in launcher.resources(), f"{LAUNCHER} has no icon")

    resources = program.resources()
    check(RT_ICON in resources and RT_GROUP_ICON in resources, "no icon among the resources")
    if RT_GROUP_ICON in resources:
        (group,) = resources[RT_GROUP_ICON].values()
        count = struct.unpack_from("<H", group, 4)[0]
        sizes = sorted(group[6 + 14 * i] or 256 for i in range(count))
        check(sizes == [16, 32, 48, 256], f"the icon's sizes are {sizes}, not 16, 32, 48, 256")
    version_info = next(iter(resources.get(RT_VERSION, {}).values()), b"").decode(
        "utf-16-le", errors="replace")
    check("ProductVersion" in version_info and f"{version}\0" in version_info and
          "dusk-keepers.exe" in version_info, "no version information with the release's version")
    manifest = next(iter(resources.get(RT_MANIFEST, {}).values()), b"").decode(errors="replace")
    check("PerMonitorV2" in manifest and "true/pm" in manifest,
          "the manifest does not declare per-monitor DPI awareness")

    for failure in failures:
        print(f"FAILED: {failure}")
    if not failures:
        print(f"PASSED: {release}.zip, its program {len(program_data)} bytes, "
              f"importing {', '.join(sorted(imported))}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
