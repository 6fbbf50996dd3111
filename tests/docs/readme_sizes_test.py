#!/usr/bin/env python3
"""The sizes the README states, against the files the build made.

    readme_sizes_test.py SOURCE_DIR PAGE ZIP [--write]

Each size that README.md, or the measurements beside it in docs/, gives for
the page, the page gzipped (gzip -9, as tools/measure_web.py packs it), the
Windows program and the zip is read where it is stated. A KiB figure must be
the built file's bytes / 1024 rounded to the nearest, as the measuring tools
print it; a byte count must round to the same KiB (the byte counts belong to
a measurement, and any change of code moves them; the KiB is what a reader
is told). Every statement must be found exactly once, so one reworded out of
the test's sight fails too. --write puts the built sizes into the statements
that differ.

Exit code 0 passed, 1 failed, 77 skipped (the page or the zip is not built:
make web and make windows build them).
"""

import glob
import gzip
import os
import re
import sys
import zipfile

# Each statement, a pattern over the text where a blank may be any run of
# blanks and line breaks; {name_kib} stands for a KiB figure and
# {name_bytes} for a byte count written in groups of three ("264 509").
STATEMENTS = [
    ("the page and its gzipped size, where the page is introduced",
     r"page of {page_kib} KiB, {gzipped_kib} KiB gzipped"),
    ("the program, where the zip is introduced", r"`dusk-keepers\.exe` \({program_kib} KiB,"),
    ("the zip, where it is introduced", r"the licences; {zip_kib} KiB in all"),
    ("the page's size among its measurements",
     r"\| size of `dusk-keepers\.html`[^|\n]*\| {page_bytes} bytes \({page_kib} KiB\),"
     r" {gzipped_bytes} gzipped \({gzipped_kib} KiB\) \|"),
    ("the zip's and the program's sizes among their measurements",
     r"\| size of `{zip_name}` \| {zip_bytes} bytes \({zip_kib} KiB\);"
     r" the program {program_bytes} bytes \({program_kib} KiB\) \|"),
]


def built_sizes(page, release_zip):
    """The bytes of each file the README gives a size for."""
    with open(page, "rb") as file:
        data = file.read()
    with zipfile.ZipFile(release_zip) as archive:
        programs = [info for info in archive.infolist()
                    if os.path.basename(info.filename) == "dusk-keepers.exe"]
        if len(programs) != 1:
            raise SystemExit(f"{release_zip} holds {len(programs)} programs")
    return {"page": len(data), "gzipped": len(gzip.compress(data, 9, mtime=0)),
            "program": programs[0].file_size, "zip": os.path.getsize(release_zip)}


def kib(size):
    return round(size / 1024)


def grouped(size):
    return f"{size:,}".replace(",", " ")


def compiled(statement, zip_name):
    """The statement as a regular expression: a named group for each figure,
    numbered where one is stated twice."""
    counts = {}

    def figure(match):
        name, unit = match.group(1), match.group(2)
        counts[name, unit] = counts.get((name, unit), 0) + 1
        digits = r"\d+" if unit == "kib" else r"\d{1,3}(?: \d{3})*"
        return f"(?P<{name}_{unit}_{counts[name, unit]}>{digits})"

    pattern = statement.replace("{zip_name}", re.escape(zip_name))
    pattern = re.sub(r"\{(\w+)_(kib|bytes)\}", figure, pattern)
    return re.compile(pattern.replace(" ", r"\s+"))


def main():
    arguments = [arg for arg in sys.argv[1:] if arg != "--write"]
    write = len(arguments) < len(sys.argv) - 1
    if len(arguments) != 3:
        print("usage: readme_sizes_test.py SOURCE_DIR PAGE ZIP [--write]")
        return 1
    source, page, release_zip = arguments
    for built in (page, release_zip):
        if not os.path.isfile(built):
            print(f"skipped: {built} is not built")
            return 77
    sizes = built_sizes(page, release_zip)
    print("built: " + ", ".join(f"{name} {grouped(size)} bytes ({kib(size)} KiB)"
                                for name, size in sizes.items()))

    documents = [os.path.join(source, "README.md")]
    documents += sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    texts = {}
    for document in documents:
        with open(document, encoding="utf-8") as file:
            texts[document] = file.read()
    failures = 0
    replacements = {document: [] for document in documents}
    for description, statement in STATEMENTS:
        pattern = compiled(statement, os.path.basename(release_zip))
        found = [(document, match) for document, text in texts.items()
                 for match in pattern.finditer(text)]
        if len(found) != 1:
            print(f"FAILED: {description}: stated {len(found)} times, not once "
                  f"(pattern {pattern.pattern})")
            failures += 1
            continue
        document, match = found[0]
        where = (f"{os.path.relpath(document, source)}:"
                 f"{texts[document].count(chr(10), 0, match.start()) + 1}")
        wrong, corrected = [], []
        for group, stated in match.groupdict().items():
            name, unit, _ = group.rsplit("_", 2)
            size = sizes[name]
            value = int(stated.replace(" ", ""))
            holds = kib(value) == kib(size) if unit == "bytes" else value == kib(size)
            if not holds:
                wrong.append(f"{name} {stated} {'bytes' if unit == 'bytes' else 'KiB'}, "
                             f"built {grouped(size)} bytes ({kib(size)} KiB)")
            corrected.append((match.span(group),
                              grouped(size) if unit == "bytes" else str(kib(size))))
        if wrong:
            replacements[document] += corrected
        if wrong and not write:
            print(f"FAILED: {description} ({where}) states {'; '.join(wrong)}")
            failures += 1
        else:
            print(f"ok: {description} ({where})")
    if write:
        for document, spans in replacements.items():
            text = texts[document]
            for (start, end), value in sorted(spans, reverse=True):
                text = text[:start] + value + text[end:]
            if text != texts[document]:
                with open(document, "w", encoding="utf-8") as file:
                    file.write(text)
                print(f"wrote the built sizes into {os.path.relpath(document, source)}")
    if failures:
        print(f"FAILED: {failures} of the sizes stated differ from the build "
              "(readme_sizes_test.py ... --write puts the built ones in)")
        return 1
    print("PASSED: every size stated is the built one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
