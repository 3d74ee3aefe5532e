"""Drives the built TALLYWICK on a headless desktop the way a user and a screen reader do.

The keyboard goes through xdotool, the screen is read through the accessibility tree (AT-SPI) and
kept as screenshots; each program runs in a fresh shop directory of its own. This module does not
start the desktop itself: scripts/with-desktop.sh provides the display, window manager, D-Bus
session and accessibility bus, and ctest passes the program, the source tree and the folder for
screenshots on the command line (see tests/e2e/CMakeLists.txt).

A test file calls harness.main(), which checks the tools and runs its unittest cases.

The helpers live in modules of one purpose, all re-exported here, so that a test imports only
this one: desktop_commands (the tools and the waiting), shops (the shop folders and the
TW_E2E_KEEP copies), program (one run of the program), accessibility (the tree's nodes),
printed_pages (PDFs read back) and desktop_entries (the installed launchers).
"""

import os
import shutil
import subprocess  # a test runs a command through harness.subprocess
import sys
import unittest
import warnings
from pathlib import Path

import accessibility
from accessibility import (children, find, find_all, has_state, is_dialog, is_showing,
                           lines, menu_bar, menus, name, plain, role, safe, text_of, texts, walk)
from desktop_commands import DEFAULT_TIMEOUT, HarnessError, run, wait_until
from desktop_entries import desktop_entry, launcher_words
from printed_pages import pdf_pages, pdf_text, pdf_to_png, pdf_words
from program import KEY_DELAY_MS, SETTLE_SECONDS, Tallywick
from shops import SHOP_FILES, keep_outputs, make_shop, read_bytes

# What a test may use as harness.X or import from here.
__all__ = ['HarnessError', 'DEFAULT_TIMEOUT', 'wait_until', 'run', 'SHOP_FILES', 'make_shop',
           'read_bytes', 'keep_outputs', 'KEY_DELAY_MS', 'SETTLE_SECONDS', 'Tallywick', 'safe',
           'role', 'name', 'plain', 'children', 'walk', 'find_all', 'find', 'has_state',
           'is_showing', 'text_of', 'texts', 'menu_bar', 'menus', 'is_dialog', 'lines',
           'desktop_entry', 'launcher_words', 'pdf_text', 'pdf_words', 'pdf_pages', 'pdf_to_png',
           'subprocess']

# Set by main() from the command line (or by a script that drives the program itself); the
# modules above read them here when they run.
BINARY = None
SOURCE_DIR = None
ARTIFACTS = None


def __getattr__(attribute):
    """harness.pyatspi: the module require_tools() imported, for a test's states and roles."""
    if attribute == "pyatspi":
        return accessibility.pyatspi
    raise AttributeError(f"module 'harness' has no attribute {attribute!r}")


def require_tools():
    """Fails clearly, naming what is missing, unless every tool and service the tests use is here."""
    problems = []
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    for tool in ("xdotool", "pdftotext", "pdftoppm", "pdfinfo", "import"):
        if shutil.which(tool) is None:
            problems.append(f"'{tool}' is not installed (scripts/setup-deps.sh installs it)")
    try:
        import pyatspi as module
        accessibility.pyatspi = module
    except ImportError as error:
        problems.append(f"python module pyatspi cannot be imported by {sys.executable}: {error}"
                        " (Debian's /usr/bin/python3 with python3-pyatspi has it)")
    if not os.environ.get("DISPLAY"):
        problems.append("DISPLAY is not set: run the tests under scripts/with-desktop.sh")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        problems.append("no D-Bus session: run the tests under scripts/with-desktop.sh")
    if problems:
        raise HarnessError("the end-to-end tests cannot run:\n  " + "\n  ".join(problems))


def main():
    """Entry point of every test file: test_x.py BINARY SOURCE_DIR ARTIFACTS_DIR."""
    global BINARY, SOURCE_DIR, ARTIFACTS
    if len(sys.argv) < 4:
        print(f"usage: {sys.argv[0]} path/to/tallywick source-dir artifacts-dir", file=sys.stderr)
        sys.exit(2)
    BINARY = Path(sys.argv[1]).resolve()
    SOURCE_DIR = Path(sys.argv[2]).resolve()
    ARTIFACTS = Path(sys.argv[3]).resolve()
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    try:
        require_tools()
        if not os.access(BINARY, os.X_OK):
            raise HarnessError(f"the program {BINARY} does not exist or cannot be run")
    except HarnessError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
    program = unittest.main(argv=[sys.argv[0]], verbosity=2, exit=False, warnings=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)

