"""The books modes' FILE on the real program. No mode writes over the shop it reads, however the
name reaches it (a link, a hard link, a ".." path, a path from the folder it was started in),
and no mode replaces a device or a pipe (made by the test; /dev/null is only looked at): each is
refused with exit code 2 and one line naming the file, and nothing on the disk changes. An
export stopped by an interrupt, a TERM or a HUP, at points strace chooses (right after the
scratch file is made, and while a reader thread reads the database), leaves no scratch file
beside FILE, the old FILE whole, and ends with that signal; so does a reprint stopped while it
draws its PDF."""

import os
import shutil
import signal
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

import harness
from harness import HarnessError
from test_books import books, make_shop_with_invoice

ITEM = (b"1".rjust(15) + b"NAIL".rjust(15) + b"Nails".rjust(55) + b"0.10".rjust(15) +
        b"0.10".rjust(15) + b"0.10".rjust(15) + b"0.00".rjust(15) + b"$ 0.10".rjust(15) +
        b"END".rjust(5) + b"\r\n")


def tree(root):
    """Every entry under `root` as the disk has it: kind and mode, inode, link count, device
    number, and a link's target or a file's bytes."""
    entries = {}
    for folder, names, files in os.walk(root):
        for name in names + files:
            path = Path(folder) / name
            info = path.lstat()
            what = (info.st_mode, info.st_ino, info.st_nlink, info.st_rdev)
            if stat.S_ISLNK(info.st_mode):
                what += (os.readlink(path),)
            elif stat.S_ISREG(info.st_mode):
                what += (path.read_bytes(),)
            entries[str(path.relative_to(root))] = what
    return entries


class NoOutputOverTheShop(unittest.TestCase):
    def setUp(self):
        """In `base` (where the program starts): a shop with one posted invoice, its kept copy,
        spare.pas and a backups link to `kept`, which holds a backup; links into the shop."""
        self.base = Path(tempfile.mkdtemp(prefix="tw-books-output-")).resolve()
        self.shop = make_shop_with_invoice(self.base)
        (self.shop / "archive").mkdir()
        (self.shop / "archive" / "1001.pdf").write_bytes(b"%PDF-1.4 the kept copy\n")
        (self.shop / "spare.pas").write_bytes(b"")
        (self.base / "kept").mkdir()
        (self.base / "kept" / "win_f1.pas.20260314-093012.000001").write_bytes(b"older")
        (self.shop / "backups").symlink_to("../kept")
        os.symlink(self.shop / "win_f3.pas", self.base / "products-link")
        os.link(self.shop / "win_f6.pas", self.base / "database-hard-link")
        os.symlink(self.shop.name, self.base / "shop-link")

    def tearDown(self):
        shutil.rmtree(self.base, ignore_errors=True)

    def refused(self, files, reason_of, wrapper=()):
        """Each mode that writes a file, on each of `files` (from `base`), refused with the one
        line of `reason_of(file)`; nothing under `base` changed."""
        before = tree(self.base)
        for file in files:
            for mode in (["--export-csv", self.shop.name], ["--reprint", self.shop.name, "1001"]):
                result = books(*mode, file, cwd=self.base, wrapper=wrapper)
                shown = file if file.startswith("/") else f"{self.base}/{file}"
                self.assertEqual(
                    (result.returncode, result.stdout, result.stderr.decode()),
                    (2, b"", f"tallywick: cannot write {shown}: {reason_of(file)}\n"),
                    (mode, file))
        self.assertEqual(tree(self.base), before)

    def test_no_name_of_the_shop_is_written_by_any_mode(self):
        shop = self.shop.name
        reasons = {
            f"{shop}/win_f6.pas": "it is the shop's win_f6.pas",
            f"{shop}/win_f2.pas": "it is the shop's win_f2.pas",
            f"{shop}/win_f3.pas": "it is the shop's win_f3.pas",
            f"{shop}/spare.pas": "it is the shop's spare.pas",
            f"{shop}/mylogo.bmp": "it is the shop's mylogo.bmp",
            f"{shop}/.tallywick-new-shop": "it is the shop's .tallywick-new-shop",
            f"{self.shop}/archive/../win_f1.pas": "it is the shop's win_f1.pas",
            "products-link": "it is the shop's win_f3.pas",
            "database-hard-link": "it is the shop's win_f6.pas",
            "shop-link/win_f6.pas": "it is the shop's win_f6.pas",
            shop: "it is the shop folder",
            f"{shop}/archive": "it is the shop's archive folder",
            f"{shop}/archive/1001.pdf": "it is in the shop's archive folder",
            f"{shop}/archive/1002.pdf": "it is in the shop's archive folder",
            f"{shop}/backups": "it is the shop's backups folder",
            "kept/win_f1.pas.20260314-093012.000001": "it is in the shop's backups folder",
            "kept/books.csv": "it is in the shop's backups folder",
        }
        self.refused(reasons, reasons.get)

    def test_a_pipe_or_a_device_is_not_replaced(self):
        os.mkfifo(self.base / "a-pipe")
        files = ["a-pipe", "/dev/null"]
        wrapper = ()
        if os.geteuid() == 0:
            # A device of the test's own, which the program also finds as /dev/null (in a mount
            # namespace of its own), so that no fault could ever replace the system's node.
            device = self.base / "a-device"
            os.mknod(device, stat.S_IFCHR | 0o600, os.makedev(1, 3))
            files.append(device.name)
            wrapper = ("unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'mount --bind "$0" /dev/null && exec "$@"', str(device))
        # Otherwise the system's /dev/null, which only root could replace, is only looked at.
        null = os.stat("/dev/null")
        self.refused(files, lambda file: "Not a regular file", wrapper)
        after = os.stat("/dev/null")
        self.assertEqual((after.st_ino, after.st_mode, after.st_rdev),
                         (null.st_ino, null.st_mode, null.st_rdev))
        # Standard output stays the way to a pipe.
        self.assertEqual(books("--export-csv", self.shop, "-").returncode, 0)


class SignalledModes(unittest.TestCase):
    def world(self):
        if shutil.which("strace") is None:
            raise HarnessError("strace is not installed (scripts/setup-deps.sh installs it)")
        base = Path(tempfile.mkdtemp(prefix="tw-books-signal-")).resolve()
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        return base

    def expect_stopped(self, base, out, old, number, options, words, what, shows_scratch=True):
        """The mode `words` run under strace with `options`, which send it signal `number`: it
        ends with that signal, FILE `out` still holds `old`, and no scratch file is left."""
        log = base / "strace.log"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run(
            ["strace", "-f", "-qq", "-o", str(log), *options, str(harness.BINARY), *words],
            env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        trace = log.read_text()
        name = signal.Signals(number).name
        self.assertIn(f"+++ killed by {name} +++", trace, what)
        self.assertEqual(result.returncode, -number, what)
        if shows_scratch:
            self.assertRegex(trace, rf'openat\(.*"{out}\.[^"]+", [^)]*O_EXCL', what)
        self.assertEqual(sorted(p.name for p in base.iterdir() if p.is_file()),
                         sorted([out.name, "strace.log"]), what)
        self.assertEqual(out.read_bytes(), old, what)

    def test_a_stopped_export_leaves_no_scratch_file_and_ends_with_its_signal(self):
        base = self.world()
        # Large enough to be read in several pieces, on reader threads.
        database = b"".join(b"*%d\r\nA100\r\n\r\n\r\n\r\n" % n + ITEM
                            for n in range(1001, 41001))
        shop = make_shop_with_invoice(base)
        (shop / "win_f6.pas").write_bytes(database)
        out = base / "books.csv"
        out.write_bytes(b"an older export\r\n")
        # Each point: strace's options for a signal, and whether the trace shows the scratch
        # file made (the database is read only after it is).
        points = {
            "right after the scratch file is made": (
                lambda name: ["-e", "trace=openat,fchmod", "-e",
                              f"inject=fchmod:signal={name}:when=1"], True),
            "while a reader thread reads the database": (
                lambda name: ["-P", str(shop / "win_f6.pas"), "-e", "trace=read", "-e",
                              f"inject=read:signal={name}:when=5"], False),
        }
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            name = signal.Signals(number).name
            for point, (options, shows_scratch) in points.items():
                self.expect_stopped(base, out, b"an older export\r\n", number, options(name),
                                    ["--export-csv", str(shop), str(out)], f"{name} {point}",
                                    shows_scratch)

    def test_a_stopped_reprint_leaves_no_scratch_file_and_ends_with_its_signal(self):
        base = self.world()
        shop = make_shop_with_invoice(base)
        out = base / "copy.pdf"
        out.write_bytes(b"an older copy")
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            name = signal.Signals(number).name
            # The PDF's memory file is made right after its scratch file, before any page.
            self.expect_stopped(base, out, b"an older copy", number,
                                ["-e", "trace=openat,memfd_create", "-e",
                                 f"inject=memfd_create:signal={name}:when=1"],
                                ["--reprint", str(shop), "1001", str(out)],
                                f"{name} while the PDF is drawn")


if __name__ == "__main__":
    harness.main()
