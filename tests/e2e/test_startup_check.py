"""The start-up check as a user meets it: with only the logo missing, the program names it, asks
whether to quit, and Enter (Yes) ends it before the main window is ever shown. A pipe or an
endless device under a data file's name stops the start or the command at once, and a second
copy on a shop that shares a folder with one in use says so and ends."""

import os
import re
import shutil
import tempfile
import unittest
from pathlib import Path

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


    def stop_text(self, program, caption="Error"):
        box = program.wait_top_level(lambda n: name(n) == caption, f"the box {caption!r}")
        program.screenshot()
        shown = [t for t in texts(box) if t != caption]
        self.assertTrue(shown, f"nothing shown in the box {caption!r}")
        return shown

    def make_node(self, path, kind):
        if kind == "pipe":
            os.mkfifo(path)
        else:  # zeros without end, as the system's /dev/zero gives them
            os.mknod(path, 0o666 | __import__("stat").S_IFCHR, os.makedev(1, 5))

    def test_a_pipe_or_an_endless_device_as_a_data_file_stops_at_once(self):
        for kind in ("pipe", "device"):
            with self.subTest(kind):
                # The tax rate is read while the program starts.
                shop = make_shop(omit=("win_f5.pas",))
                self.make_node(shop / "win_f5.pas", kind)
                with Tallywick(f"startup_{kind}_tax_rate", shop=shop) as program:
                    self.assertIn("Runtime error 140 at 0001:0010.", self.stop_text(program))
                    program.key("Return")
                    self.assertEqual(program.wait_exit(), 140, program.output())
                    self.assertFalse((shop / "win_f5.pas").is_file())

                # The customers are read when an account number is typed.
                shop = make_shop(omit=("win_f1.pas",))
                self.make_node(shop / "win_f1.pas", kind)
                with Tallywick(f"auto_invoice_{kind}_customers", shop=shop) as program:
                    program.wait_window("^TALLYWICK$")
                    program.key("alt+i", "s")
                    program.wait_dialog("Account Number")
                    program.type("A100")
                    program.key("Return")
                    self.assertIn("Runtime error 140 at 0001:0010.", self.stop_text(program))
                    program.key("Return")
                    self.assertEqual(program.wait_exit(), 140, program.output())
                    self.assertFalse((shop / "win_f1.pas").is_file())

    def test_a_second_copy_on_a_shop_sharing_a_folder_by_link_says_so_and_ends(self):
        world = Path(tempfile.mkdtemp(prefix="tw-shared-"))
        self.addCleanup(shutil.rmtree, world, ignore_errors=True)
        shared = world / "shared"
        shared.mkdir()
        shops = []
        for shop_name in ("first", "second"):
            shop = make_shop(parent=world)
            shop = shop.rename(world / shop_name)
            if not (shared / "invoices.pas").exists():
                (shop / "win_f6.pas").rename(shared / "invoices.pas")
            else:
                (shop / "win_f6.pas").unlink()
            os.symlink("../shared/invoices.pas", shop / "win_f6.pas")
            shops.append(shop)
        with Tallywick("shared_first", shop=shops[0], keep_shop=True) as first:
            first.wait_window("^TALLYWICK$")
            first.main_frame()
            with Tallywick("shared_second", shop=shops[1], keep_shop=True) as second:
                shown = self.stop_text(second, "Shop in use")
                self.assertEqual([lines(t) for t in shown if "already open" in t],
                                 [["This shop is already open in another window:",
                                   str(shared.resolve())]], shown)
                second.key("Return")
                self.assertEqual(second.wait_exit(), 5, second.output())
            self.assertEqual(first.exit_through_menu(), 0, first.output())


if __name__ == "__main__":
    harness.main()
