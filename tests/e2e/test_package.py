"""The Debian package, extracted into a folder of its own (scripts/stages/package.sh builds it,
checks it and leaves it extracted; TW_PACKAGE_ROOT names that folder): its desktop entry starts
the program it brings on the user's own shop folder and names its icons; its program, started in
a new shop directory copied from the demo shop it brings, shows its window without a start-up
question and ends with exit code 0 through the menu; and started as its menu entry says, for a
user who has no shop yet, it makes one in ~/TALLYWICK. Without TW_PACKAGE_ROOT this test fails
and says so."""

import os
import shutil
import tempfile
import unittest
from pathlib import Path

import harness
from harness import Tallywick


def package_root():
    value = os.environ.get("TW_PACKAGE_ROOT")
    if not value:
        raise harness.HarnessError(
            "TW_PACKAGE_ROOT is not set: run scripts/stages/package.sh, which extracts the .deb "
            "into BUILD/package-root, and set TW_PACKAGE_ROOT to that folder")
    root = Path(value)
    if not (root / "usr/bin/tallywick").is_file():
        raise harness.HarnessError(f"{root} holds no extracted package (no usr/bin/tallywick): "
                                   "run scripts/stages/package.sh")
    return root


class ExtractedPackage(unittest.TestCase):
    def setUp(self):
        self.root = package_root()
        self.program = self.root / "usr/bin/tallywick"
        self.demo_shop = self.root / "usr/share/tallywick/demo-shop"

    def test_desktop_entry_starts_the_packaged_program_and_names_its_icons(self):
        section = harness.desktop_entry(self.root / "usr/share/applications/tallywick.desktop")
        # The menu opens the user's own shop folder; TALLYWICK reads the ~/ itself.
        self.assertEqual(section["Exec"], 'tallywick "~/TALLYWICK"')
        self.assertEqual(section["Icon"], "tallywick")
        for icon in ("usr/share/pixmaps/tallywick.xpm",
                     "usr/share/icons/hicolor/48x48/apps/tallywick.png",
                     "usr/share/icons/hicolor/256x256/apps/tallywick.png"):
            with self.subTest(icon=icon):
                self.assertTrue((self.root / icon).is_file())

    def test_packaged_program_starts_in_a_new_shop_and_exits_with_0_through_the_menu(self):
        shop = Path(tempfile.mkdtemp(prefix="tw-packaged-shop-"))
        for name in harness.SHOP_FILES:
            shutil.copyfile(self.demo_shop / name, shop / name)
        with Tallywick("packaged_program", shop=shop, binary=self.program) as program:
            window = program.wait_window("^TALLYWICK$")
            program.main_frame()
            program.screenshot()
            self.assertEqual(program.title(window), "TALLYWICK")
            # A complete shop: no start-up question stands before the window.
            self.assertEqual(program.top_levels(["dialog", "alert"]), [])
            self.assertEqual(program.exit_through_menu(), 0, program.output())

    def test_menu_entry_of_the_package_makes_a_new_shop_for_a_user_without_one(self):
        words = harness.launcher_words(self.root / "usr/share/applications/tallywick.desktop")
        start = Path(tempfile.mkdtemp(prefix="tw-packaged-start-"))
        with Tallywick("packaged_menu_entry", shop=start, binary=self.program,
                       args=words[1:]) as program:
            own = program.home / "TALLYWICK"
            box = program.wait_dialog("New Shop")
            self.assertTrue(any(str(own) in text for text in harness.texts(box)),
                            harness.texts(box))
            program.key("Return")  # Yes
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            self.assertEqual(sorted(p.name for p in own.iterdir()), sorted(harness.SHOP_FILES))
            self.assertEqual(program.exit_through_menu(), 0, program.output())


if __name__ == "__main__":
    harness.main()
