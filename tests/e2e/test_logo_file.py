"""A "mylogo.bmp" that is no regular file: a pipe (or a link to one) that no one writes, and a
device node like /dev/zero's, both made in the test's own shop folder. The program starts as with
an unreadable logo: the window comes at once, without a logo, and the program goes on working.
A screenshot of each window is kept for people to look at."""

import os
import stat
import unittest

import harness
from harness import Tallywick, make_shop


class LogoThatIsNoFile(unittest.TestCase):
    def start_with(self, label, make_logo):
        shop = make_shop(omit=("mylogo.bmp",))
        make_logo(shop)
        with Tallywick("logo_" + label, shop=shop) as program:
            window = program.wait_window("^TALLYWICK$", timeout=10)
            program.main_frame()
            program.screenshot(window=window)
            self.assertTrue(program.running())
            self.assertEqual(program.exit_through_menu(), 0)

    def test_a_pipe_as_the_logo_does_not_hold_the_start(self):
        self.start_with("pipe", lambda shop: os.mkfifo(shop / "mylogo.bmp", 0o600))

    def test_a_link_to_a_pipe_as_the_logo_does_not_hold_the_start(self):
        def make(shop):
            os.mkfifo(shop / "picture.pipe", 0o600)
            os.symlink("picture.pipe", shop / "mylogo.bmp")
        self.start_with("link_to_pipe", make)

    def test_a_device_as_the_logo_is_not_read(self):
        def make(shop):
            try:
                os.mknod(shop / "mylogo.bmp", stat.S_IFCHR | 0o600, os.makedev(1, 5))
            except PermissionError:
                self.skipTest("making a device node needs root (CAP_MKNOD); this case runs as root")
        self.start_with("device", make)


if __name__ == "__main__":
    harness.main()
