"""What the books modes hold: --check and --export-csv of an invoice database of one line of
1 GB without a line end, and of 5,000,000 lines of "*", each run as the built program within
64 MB of peak resident memory (the whole process, its libraries included), measured by the
kernel for the ended child (wait4's ru_maxrss). The long line is read with only its first bytes
kept (the export names it as a line it could not read whole); the marker lines make a million
records of one repeated number without END, of whose faults the check lists the first of each
kind and counts the rest (they hold nothing the export cannot read). A record of 5,000,000 item
lines of one character, none of which reads as nine columns, is held at a few bytes a line.
The files are written by the test and removed after it."""

import os
import shutil
import subprocess
import unittest

import harness
from harness import make_shop

LIMIT_KB = 64 * 1024
GIGABYTE = 1 << 30


def peak_kb(*args):
    """Runs the program in a books mode without a display; its exit code, standard error and
    peak resident memory in KB."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    process = subprocess.Popen([str(harness.BINARY), *map(str, args)], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    err = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, err, usage.ru_maxrss


class BooksMemory(unittest.TestCase):
    def run_both(self, database_writer, what, named=None):
        shop = make_shop(omit=("win_f6.pas",))
        try:
            with open(shop / "win_f6.pas", "wb") as database:
                database_writer(database)
            out = shop.parent / (shop.name + ".csv")
            code, err, peak = peak_kb("--check", shop)
            self.assertEqual(code, 1, err)
            self.assertLessEqual(peak, LIMIT_KB, f"--check of {what}: {peak} KB")
            code, err, peak = peak_kb("--export-csv", shop, out)
            self.assertEqual(code, 0 if named is None else 1, err[:300])
            if named is not None:
                self.assertTrue(err.decode().startswith(f"{shop}/win_f6.pas:{named}"), err[:300])
            self.assertLessEqual(peak, LIMIT_KB, f"--export-csv of {what}: {peak} KB")
            self.assertTrue(out.read_bytes().startswith(b"\xef\xbb\xbfinvoice,"))
            out.unlink()
            print(f"{what}: within {LIMIT_KB // 1024} MB", flush=True)
        finally:
            shutil.rmtree(shop, ignore_errors=True)

    def test_a_line_of_one_gigabyte_without_a_line_end(self):
        def write(database):
            database.write(b"*")
            block = b"7" * (1 << 20)
            for _ in range(GIGABYTE // len(block)):
                database.write(block)
        self.run_both(write, "one line of 1 GB", f"1: error: a line of {GIGABYTE + 1} characters")

    def test_one_record_of_five_million_short_item_lines(self):
        self.run_both(lambda database: database.write(b"*1\r\nA\r\nB\r\nC\r\nD\r\n" +
                                                      b"x\r\n" * 5_000_000),
                      "one record of 5,000,000 item lines",
                      "6: error: an item line that does not read as nine columns")

    def test_five_million_marker_lines(self):
        self.run_both(lambda database: database.write(b"*\r\n" * 5_000_000),
                      "5,000,000 lines of *")


if __name__ == "__main__":
    harness.main()
