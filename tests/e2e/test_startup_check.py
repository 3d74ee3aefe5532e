"""The start-up check as a user meets it: with only the logo missing, the program names it, asks
whether to quit, and Enter (Yes) ends it before the main window is ever shown."""

import re
import unittest

import harness
from harness import Tallywick, find, lines, make_shop, name, texts

CAPTION = "ERROR - FILE(S) MISSING"
LOGO_ONLY_MESSAGE = ["**  MISSING  FILE  **", "", " MYLOGO.BMP.", "", "         Program will run",
                     "    DO YOU WANT TO QUIT ?"]


def snapshot(directory):
    return {path.name: path.read_bytes() for path in directory.iterdir()}


class StartupCheck(unittest.TestCase):
    def test_only_the_logo_missing_and_enter_quits_with_code_0(self):
        shop = make_shop(omit=("mylogo.bmp",))
        before = snapshot(shop)
        with Tallywick("startup_logo_missing", shop=shop) as program:
            program.wait_window("^" + re.escape(CAPTION) + "$")
            box = program.wait_top_level(lambda n: name(n) == CAPTION, "the missing-files box")
            program.screenshot()
            shown = texts(box)
            message = next((t for t in shown if "MISSING" in t), None)
            self.assertIsNotNone(message, f"no message in the box: {shown}")
            self.assertEqual(lines(message), LOGO_ONLY_MESSAGE)
            self.assertIsNotNone(find(box, "push button", "Yes"), shown)
            self.assertIsNotNone(find(box, "push button", "No"), shown)
            self.assertEqual(program.windows("^TALLYWICK$"), [])

            program.key("Return")
            self.assertEqual(program.wait_exit(), 0, program.output())
            self.assertEqual(snapshot(shop), before)


if __name__ == "__main__":
    harness.main()
