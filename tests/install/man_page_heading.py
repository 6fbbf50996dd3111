"""The heading the installed and the packaged man page must start with."""

import email.utils
import os


def expected_man_page_heading(source):
    """Dated by the day the changelog's latest entry is written on, as the
    build takes it, and versioned by that entry's upstream version, which the
    project's own version must then be."""
    with open(os.path.join(source, "packaging", "changelog"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    upstream = lines[0].split("(", 1)[1].split(")", 1)[0].split("-")[0]
    signed = next(line for line in lines if line.startswith(" -- "))
    latest = email.utils.parsedate_to_datetime(signed.split(">  ", 1)[1])
    return f'.TH DUSK-KEEPERS 6 "{latest:%Y-%m-%d}" "Dusk.Keepers {upstream}" "Games"'
