#!/usr/bin/env python3
"""CONTRIBUTING.md's code examples as a test, so that they cannot drift from
the code they show.

    contributing_examples.py CONTRIBUTING.md TESTS_CMAKELISTS OUTPUT.cpp

Every ```cpp block becomes part of OUTPUT.cpp, a test file that the build
compiles and ctest runs: a block with #include or TEST lines stands at file
scope as it is; any other block (statements) becomes the body of a test of its
own. #line directives make the compiler's messages point into CONTRIBUTING.md.
Every line of a ```cmake block must stand, as it is, in TESTS_CMAKELISTS.
Exit code 1, with a message naming the block, when a block breaks that.
"""

import re
import sys

# What the statement blocks may use without including it themselves.
PROLOGUE = """\
// Written by tests/docs/contributing_examples.py from CONTRIBUTING.md: edit that.
#include <gtest/gtest.h>

#include <vector>

#include "explore/exploration_loop.h"
#include "game/start_up.h"
#include "platform/internal/core.h"
#include "platform/seam/host.h"
#include "hosts/virtual/virtual_host.h"
"""


def fenced_blocks(lines):
    """(language, first line number, lines) of each fenced block."""
    blocks, language, start, body = [], None, 0, []
    for number, line in enumerate(lines, 1):
        fence = re.match(r"^```(\w*)\s*$", line)
        if fence and language is None:
            language, start, body = fence.group(1), number + 1, []
        elif line.strip() == "```" and language is not None:
            blocks.append((language, start, body))
            language = None
        elif language is not None:
            body.append(line)
    return blocks


def main():
    if len(sys.argv) != 4:
        print("usage: contributing_examples.py CONTRIBUTING.md TESTS_CMAKELISTS OUTPUT.cpp")
        return 1
    markdown, cmakelists, output = sys.argv[1:]
    with open(markdown, encoding="utf-8") as source:
        lines = source.read().splitlines()
    with open(cmakelists, encoding="utf-8") as source:
        declared = {line.strip() for line in source.read().splitlines()}

    parts = [PROLOGUE]
    statement_blocks = 0
    for language, start, body in fenced_blocks(lines):
        if language == "cmake":
            for offset, line in enumerate(body):
                if line.strip() and line.strip() not in declared:
                    print(f"{markdown}:{start + offset}: not in {cmakelists}: {line.strip()}")
                    return 1
        elif language == "cpp":
            code = "\n".join(body)
            if re.search(r"^(#include|TEST(_F|_P)?\()", code, re.MULTILINE):
                parts.append(f'#line {start} "{markdown}"\n{code}\n')
            else:
                statement_blocks += 1
                parts.append(f"TEST(ContributingExample, StatementBlock{statement_blocks}) {{\n"
                             f'#line {start} "{markdown}"\n{code}\n}}\n')
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
