#!/usr/bin/python3
"""Takes the README's picture, docs/main-window.png: TALLYWICK in a copy of the demo shop with a
catalogue invoice of three lines composed from the keyboard. Needs a desktop:

    scripts/with-desktop.sh /usr/bin/python3 scripts/readme-screenshot.py [build/tallywick]
"""

import shutil
import sys
import tempfile
import time
from pathlib import Path

root = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "tests" / "e2e"))
import harness  # noqa: E402

harness.BINARY = Path(sys.argv[1] if len(sys.argv) > 1 else root / "build" / "tallywick").resolve()
harness.SOURCE_DIR = root
harness.ARTIFACTS = Path(tempfile.mkdtemp(prefix="tw-readme-"))  # the program's output
harness.require_tools()

with harness.Tallywick("readme") as program:
    window = program.wait_window("^TALLYWICK$")
    program.main_frame()

    def answer(caption, text=None):
        program.wait_dialog(caption)
        if text is not None:
            program.type(text)
        program.key("Return")
        program.wait_dialog_gone(caption)

    program.key("alt+i")
    program.key("s")
    answer("Account Number", "A100")
    answer("ORDER  DATE")
    answer("PURCHASE ORDER", "PO-4471")
    for code, quantity, more in (("HAM16", "2", "y"), ("NAILS", "5", "y"), ("ROPE", "25", "n")):
        answer("CODE  NUMBER", code)
        answer("QUANITY", quantity)
        program.wait_dialog("More Products?")
        program.key(more)
        program.wait_dialog_gone("More Products?")
    time.sleep(1)
    output = root / "docs" / "main-window.png"
    harness.run("import", "-frame", "-window", str(window), str(output))
    print(f"wrote {output}")
shutil.rmtree(harness.ARTIFACTS, ignore_errors=True)
