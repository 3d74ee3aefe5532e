"""The installed Debian package: the program at /usr/bin/tallywick, started from a new shop
directory copied from the demo shop the package brings, shows its window without a start-up
question and ends with exit code 0 through the menu. scripts/stages/package.sh builds and
installs the package before the end-to-end tests run; without it this test fails and says so."""

import configparser
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import harness
from harness import Tallywick

INSTALLED = Path("/usr/bin/tallywick")
DEMO_SHOP = Path("/usr/share/tallywick/demo-shop")
DESKTOP_ENTRY = Path("/usr/share/applications/tallywick.desktop")
ICON = Path("/usr/share/pixmaps/tallywick.xpm")


def owning_package(path):
    """The package dpkg says owns `path`, or None."""
    result = subprocess.run(["dpkg-query", "-S", str(path)], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    return result.stdout.split(":")[0] if result.returncode == 0 else None


class InstalledPackage(unittest.TestCase):
    def setUp(self):
        if owning_package(INSTALLED) != "tallywick":
            self.fail(f"{INSTALLED} is not installed from the tallywick package: "
                      "run scripts/stages/package.sh (it builds and installs the .deb)")

    def test_package_installs_the_program_its_desktop_entry_icon_and_demo_shop(self):
        for path in (DESKTOP_ENTRY, ICON, *(DEMO_SHOP / name for name in harness.SHOP_FILES)):
            with self.subTest(path=str(path)):
                self.assertEqual(owning_package(path), "tallywick")
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(DESKTOP_ENTRY)
        # The menu opens the user's own shop folder; TALLYWICK reads the ~/ itself.
        self.assertEqual(entry["Desktop Entry"]["Exec"], 'tallywick "~/TALLYWICK"')
        self.assertEqual(entry["Desktop Entry"]["Icon"], "tallywick")
        self.assertTrue(ICON.read_text().startswith("/* XPM */"))

    def test_installed_program_starts_in_a_new_shop_and_exits_with_0_through_the_menu(self):
        shop = Path(tempfile.mkdtemp(prefix="tw-installed-shop-"))
        for name in harness.SHOP_FILES:
            shutil.copyfile(DEMO_SHOP / name, shop / name)
        with Tallywick("installed_package", shop=shop, binary=INSTALLED) as program:
            window = program.wait_window("^TALLYWICK$")
            program.main_frame()
            program.screenshot()
            self.assertEqual(program.title(window), "TALLYWICK")
            # A complete shop: no start-up question stands before the window.
            self.assertEqual(program.top_levels(["dialog", "alert"]), [])
            program.key("alt+i")
            program.key("x")
            self.assertEqual(program.wait_exit(), 0, program.output())


if __name__ == "__main__":
    harness.main()
