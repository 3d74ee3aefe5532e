"""Two real copies of the program on shops that share what no shop folder shows: one shop's real
backups folder that the other's "backups" links to, or the invoice database by a hard link; the
second copy says which is in use and ends with 5. A window started while a check or an export
reads the shop (a shared lock, taken here as those modes take it) waits in a box that says so and
opens once the reader is done, or names the reader when it reads on. An export or a reprint
started while the window is open says so, as the check does, and reads the files as they are."""

import fcntl
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness
from harness import Tallywick, lines, make_shop, name, texts
from test_books import make_shop_with_invoice

IN_USE = "This shop is already open in another window:"
READING = "A check or an export is reading this shop:"


class ShopLock(unittest.TestCase):
    def stop_text(self, program, caption):
        box = program.wait_top_level(lambda n: name(n) == caption, f"the box {caption!r}")
        program.screenshot()
        shown = [t for t in texts(box) if t != caption]
        self.assertTrue(shown, f"nothing shown in the box {caption!r}")
        return shown

    def world(self):
        world = Path(tempfile.mkdtemp(prefix="tw-lock-"))
        self.addCleanup(shutil.rmtree, world, ignore_errors=True)
        return world

    def hold_shared(self, folder):
        """A shared lock on the shop folder, as --check and --export-csv hold it."""
        descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        fcntl.flock(descriptor, fcntl.LOCK_SH)
        return descriptor

    def test_shops_sharing_a_backups_folder_or_a_hard_linked_file_are_not_open_at_once(self):
        def backups(first, second):
            (first / "backups").mkdir()
            os.symlink(first / "backups", second / "backups")
            return first / "backups"

        def hard_link(first, second):
            (second / "win_f6.pas").unlink()
            os.link(first / "win_f6.pas", second / "win_f6.pas")
            return second / "win_f6.pas"

        for what, share in (("backups", backups), ("hard_link", hard_link)):
            with self.subTest(what):
                world = self.world()
                first = make_shop(parent=world).rename(world / "first")
                second = make_shop(parent=world).rename(world / "second")
                shared = share(first, second)
                with Tallywick(f"lock_{what}_first", shop=first, keep_shop=True) as one:
                    one.wait_window("^TALLYWICK$")
                    one.main_frame()
                    with Tallywick(f"lock_{what}_second", shop=second, keep_shop=True) as two:
                        shown = self.stop_text(two, "Shop in use")
                        self.assertEqual([lines(t) for t in shown if "already open" in t],
                                         [[IN_USE, str(shared.resolve())]], shown)
                        two.key("Return")
                        self.assertEqual(two.wait_exit(), 5, two.output())
                    self.assertEqual(one.exit_through_menu(), 0, one.output())

    def test_a_window_waits_for_a_reader_and_opens_once_it_is_done(self):
        shop = make_shop(parent=self.world())
        reader = self.hold_shared(shop)
        try:
            with Tallywick("lock_reader_ends", shop=shop, keep_shop=True) as program:
                # The waiting box stands, drawn (more than one colour), and no main window yet.
                deadline = time.monotonic() + 10
                while not program.windows() and time.monotonic() < deadline:
                    time.sleep(0.05)
                boxes = program.windows()
                self.assertTrue(boxes, "no box while the window waits")
                self.assertEqual(program.windows("^TALLYWICK$"), [])
                picture = program.screenshot("box", window=boxes[0])
                colours = harness.run("convert", str(picture), "-format", "%k", "info:")
                self.assertGreater(int(colours), 1, "the waiting box is not drawn")
                program.screenshot()
                os.close(reader)
                reader = None
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                self.assertEqual(program.exit_through_menu(), 0, program.output())
        finally:
            if reader is not None:
                os.close(reader)

    def test_a_reader_that_reads_on_is_named_and_the_window_ends_with_5(self):
        shop = make_shop(parent=self.world())
        reader = self.hold_shared(shop)
        self.addCleanup(os.close, reader)
        with Tallywick("lock_reader_goes_on", shop=shop, keep_shop=True) as program:
            shown = self.stop_text(program, "Shop in use")
            self.assertEqual([lines(t) for t in shown if "reading" in t],
                             [[READING, str(shop.resolve())]], shown)
            program.key("Return")
            self.assertEqual(program.wait_exit(), 5, program.output())

    def test_a_window_waits_for_an_export_and_opens_once_it_is_done(self):
        if shutil.which("strace") is None:
            raise harness.HarnessError(
                "strace is not installed (scripts/setup-deps.sh installs it)")
        world = self.world()
        shop = make_shop_with_invoice(world)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # The export's first read of the database is held up two seconds, with the shop locked.
        export = subprocess.Popen(
            ["strace", "-f", "-qq", "-o", str(world / "strace.log"), "-P",
             str(shop / "win_f6.pas"), "-e", "trace=read", "-e",
             "inject=read:delay_enter=2s:when=1", str(harness.BINARY), "--export-csv", str(shop),
             str(world / "books.csv")], env=env, stdin=subprocess.DEVNULL,
            stderr=subprocess.PIPE)
        self.addCleanup(export.wait)
        self.addCleanup(export.kill)

        def export_reads():
            probe = os.open(shop, os.O_RDONLY | os.O_DIRECTORY)
            try:
                fcntl.flock(probe, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return False
            except BlockingIOError:
                return True
            finally:
                os.close(probe)
        harness.wait_until(export_reads, 10, "the export holding the shop")
        with Tallywick("lock_export_ends", shop=shop, keep_shop=True) as program:
            harness.wait_until(program.windows, 10, "the waiting box")
            self.assertEqual(program.windows("^TALLYWICK$"), [])
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            self.assertEqual(export.wait(timeout=30), 0)
            self.assertEqual(export.stderr.read(), b"")
            self.assertEqual(program.exit_through_menu(), 0, program.output())

    def test_an_export_or_a_reprint_beside_an_open_window_says_so_and_reads_on(self):
        world = self.world()
        shop = make_shop_with_invoice(world)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        with Tallywick("lock_window_and_modes", shop=shop, keep_shop=True) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            for mode, out in ((["--export-csv"], world / "books.csv"),
                              (["--reprint"], world / "copy.pdf")):
                with self.subTest(mode[0]):
                    words = [*mode, str(shop), *(["1001"] if mode == ["--reprint"] else []),
                             str(out)]
                    result = subprocess.run([str(harness.BINARY), *words], env=env,
                                            stdin=subprocess.DEVNULL, capture_output=True)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stderr.decode().splitlines(),
                                     ["tallywick: a copy of TALLYWICK is running on this shop; "
                                      "the files were read as they are"])
                    self.assertGreater(out.stat().st_size, 0)
            self.assertEqual(program.exit_through_menu(), 0, program.output())


if __name__ == "__main__":
    harness.main()
