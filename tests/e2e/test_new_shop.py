"""A new shop as a user meets it from the menu entry: TALLYWICK started on a folder that does not
exist asks whether to start a new shop there, naming the folder; Yes makes the folder and an
empty shop in it, the main window opens without the missing-files question, a command writes
into the new shop, and Exit ends the program with code 0. No ends it at once and makes nothing."""

import re
import shutil
import tempfile
import unittest
from pathlib import Path

import harness
from harness import Tallywick, lines, make_shop, name, texts

CAPTION = "New Shop"
NEW_SHOP = {
    "win_f1.pas": b"", "win_f2.pas": b"1001\r\n", "win_f3.pas": b"", "win_f4.pas": b"",
    "win_f5.pas": b"0\r\n", "win_f6.pas": b"",
}


class NewShop(unittest.TestCase):
    def setUp(self):
        self.parent = Path(tempfile.mkdtemp(prefix="tw-parent-"))
        self.target = self.parent / "My Shop" / "TALLYWICK"
        self.start = make_shop(omit=harness.SHOP_FILES)  # the folder it is started in: empty

    def tearDown(self):
        shutil.rmtree(self.parent, ignore_errors=True)
        shutil.rmtree(self.start, ignore_errors=True)

    def question_lines(self, program):
        box = program.wait_dialog(CAPTION)
        shown = texts(box)
        message = next((t for t in shown if "Start a new" in t), None)
        self.assertIsNotNone(message, f"no question in the box: {shown}")
        self.assertEqual(program.windows("^TALLYWICK$"), [], "the main window came first")
        return lines(message)

    def test_a_missing_folder_answered_yes_becomes_an_empty_shop_that_works(self):
        with Tallywick("new_shop_yes", shop=self.start, keep_shop=True,
                       args=[self.target]) as program:
            self.assertEqual(self.question_lines(program),
                             ["The folder", str(self.target), "does not exist.", "",
                              "Start a new, empty shop there?"])
            program.screenshot("question")
            program.key("Return")  # Yes is the default

            window = program.wait_window("^TALLYWICK$")
            frame = program.main_frame()
            self.assertEqual(name(frame), "TALLYWICK")
            self.assertEqual([n for n in program.top_levels() if harness.is_dialog(n)], [],
                             "something was asked after the new shop was made")
            program.screenshot("window", window=window)
            self.assertEqual(sorted(p.name for p in self.target.iterdir()),
                             sorted(harness.SHOP_FILES))
            for file, data in NEW_SHOP.items():
                self.assertEqual((self.target / file).read_bytes(), data, file)
            self.assertEqual((self.target / "mylogo.bmp").read_bytes()[:2], b"BM")

            # The shop works: the tax rate typed at "&Enter Tax" lands in the new folder.
            program.key("alt+i", "e")
            program.wait_dialog("TAXES")
            program.type("0.05")
            program.key("Return")
            program.wait_dialog_gone("TAXES")
            harness.wait_until(lambda: (self.target / "win_f5.pas").read_bytes() == b"0.05\r\n",
                               what="the tax rate in the new shop's win_f5.pas")

            self.assertEqual(program.exit_through_menu(), 0, program.output())
        self.assertEqual(list(self.start.iterdir()), [], "the start folder was written to")

    def test_the_menu_entry_starts_a_new_shop_in_the_users_own_folder(self):
        words = harness.launcher_words(harness.SOURCE_DIR / "packaging" / "tallywick.desktop")
        self.assertEqual(words[0], "tallywick")
        with Tallywick("new_shop_menu", shop=self.start, keep_shop=True,
                       args=words[1:]) as program:
            own = program.home / "TALLYWICK"
            self.assertEqual(self.question_lines(program)[:3],
                             ["The folder", str(own), "does not exist."])
            program.key("y")
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            self.assertEqual(sorted(p.name for p in own.iterdir()), sorted(harness.SHOP_FILES))
            self.assertEqual(program.exit_through_menu(), 0, program.output())

    def test_an_empty_folder_answered_no_ends_with_code_0_and_makes_nothing(self):
        self.target.mkdir(parents=True)
        with Tallywick("new_shop_no", shop=self.start, keep_shop=True,
                       args=[self.target]) as program:
            self.assertEqual(self.question_lines(program),
                             ["The folder", str(self.target), "holds no shop.", "",
                              "Start a new, empty shop there?"])
            program.key("n")
            self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertEqual(list(self.target.iterdir()), [])
        self.assertEqual(list(self.start.iterdir()), [])

    def test_a_shop_cut_off_half_made_is_offered_again_and_finished(self):
        # What a start stopped while making the shop leaves: its marker, some files, scratch.
        self.target.mkdir(parents=True)
        (self.target / ".tallywick-new-shop").write_bytes(b"")
        (self.target / "win_f1.pas").write_bytes(b"")
        (self.target / "win_f2.pas").write_bytes(b"1001\r\n")
        (self.target / ".win_f3.pas.new").write_bytes(b"")
        with Tallywick("new_shop_half_made", shop=self.start, keep_shop=True,
                       args=[self.target]) as program:
            self.assertEqual(self.question_lines(program),
                             ["The folder", str(self.target),
                              "holds a new shop that was not finished.", "",
                              "Start a new, empty shop there?"])
            program.screenshot("question")
            program.key("Return")  # Yes
            window = program.wait_window("^TALLYWICK$")
            program.main_frame()
            self.assertEqual([n for n in program.top_levels() if harness.is_dialog(n)], [],
                             "something was asked after the shop was finished")
            program.screenshot("window", window=window)
            self.assertEqual(sorted(p.name for p in self.target.iterdir()),
                             sorted(harness.SHOP_FILES), "a scratch file or the marker is left")
            for file, data in NEW_SHOP.items():
                self.assertEqual((self.target / file).read_bytes(), data, file)
            self.assertEqual(program.exit_through_menu(), 0, program.output())

    def test_help_and_version_need_no_window_and_a_mistake_gives_code_2(self):
        for words, code, pattern in ((["--help"], 0, r"^Usage: tallywick \[FOLDER\]\n"),
                                     (["--version"], 0, r"^tallywick \d+\.\d+\.\d+\n$"),
                                     (["--bogus"], 2, r"^tallywick: unknown option '--bogus'")):
            result = harness.subprocess.run([str(harness.BINARY), *words], capture_output=True,
                                            text=True, timeout=20, env={"PATH": "/usr/bin:/bin"})
            self.assertEqual(result.returncode, code, words)
            output = result.stdout if code == 0 else result.stderr
            self.assertRegex(output, re.compile(pattern), words)
            if code != 0:
                self.assertEqual(output.count("\n"), 1, output)


if __name__ == "__main__":
    harness.main()
