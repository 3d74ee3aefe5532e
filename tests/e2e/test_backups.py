"""The backups the real program keeps are the newest, in the order they were made, whatever its
clock says: a clock of the test's own (libfaketime), never the machine's. Twenty replaces of a
customer, the clock set back 400 days, twenty-five more, and "backups" holds the customer file
as it stood before each of the last twenty; so it does after 45 replaces within one second. Two
shops that share one backups folder, run in turn, each keep their own twenty."""

import glob
import re
import shutil
import tempfile
import time
import unittest
from pathlib import Path

import harness
import kill_run as kp
from harness import HarnessError

BACKUPS_KEPT = 20


def faketime_library():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    if not found:
        raise HarnessError("libfaketime is not installed (scripts/setup-deps.sh installs it): "
                           "the backup-order tests need a clock of their own")
    return found[0]


def clock(faked, frozen=False):
    """The environment that gives the program the time `faked` ("2026-03-14 09:30:12"):
    running on from there, or standing still. Timers of the toolkit keep the real pace."""
    return {"LD_PRELOAD": faketime_library(), "FAKETIME": faked if frozen else "@" + faked,
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "TZ": "UTC"}


def replace_customer(run, company):
    """Replaces the customer A100 by one of company `company`, by keyboard."""
    run.wait_active("TALLYWICK")
    run.key("alt+i", "c")
    run.wait_active("Start New Account")
    for text in ("A100", company, "42", "7 Key St"):
        run.type(text)
        run.key("Tab")
    run.type("Austin, TX 78701")
    run.key("Return")
    run.wait_active("A100")
    run.key("Return")  # Yes: replace


class BackupOrder(unittest.TestCase):
    def setUp(self):
        self.world = Path(tempfile.mkdtemp(prefix="tw-backups-"))
        self.shop = harness.make_shop(parent=self.world)
        self.change = 0

    def tearDown(self):
        shutil.rmtree(self.world, ignore_errors=True)

    def changes(self, count, env, shop=None):
        """One start of the program under `env` (in `shop`, else the test's), `count`
        replaces, then Exit."""
        home = Path(tempfile.mkdtemp(prefix="tw-home-", dir=self.world))
        run = kp.Run(shop or self.shop, home, env=env)
        try:
            for _ in range(count):
                self.change += 1
                replace_customer(run, f"State {self.change}")
            run.wait_active("TALLYWICK")
            time.sleep(0.2)
            run.key("alt+i", "x")
            self.assertEqual(run.wait_exit(15), 0,
                             (self.world / "program-output.txt").read_text(errors="replace"))
        finally:
            run.end()

    def kept_states(self):
        """The state each backup of the customer file keeps: the number of the change it was
        made before (0: the file as the shop began), by the backup's name."""
        kept = {}
        for path in (self.shop / "backups").iterdir():
            if not path.name.startswith("win_f1.pas."):
                continue
            found = re.search(rb"State (\d+)", path.read_bytes())
            kept[path.name] = int(found.group(1)) + 1 if found else 1
        return kept

    def expect_the_newest_twenty(self):
        kept = self.kept_states()
        self.assertEqual(sorted(kept.values()), list(range(self.change - BACKUPS_KEPT + 1,
                                                           self.change + 1)), kept)
        # The names tell the order the backups were made in.
        by_number = sorted(kept, key=lambda n: int(n.rsplit(".", 1)[1]))
        self.assertEqual([kept[n] for n in by_number], sorted(kept.values()), by_number)
        self.assertRegex((self.shop / "win_f1.pas").read_bytes(),
                         re.compile(rb"A100\r\nState %d\r\n" % self.change))

    def test_a_clock_set_back_400_days(self):
        self.changes(20, clock("2026-03-14 09:30:12"))
        self.changes(25, clock("2025-02-07 09:30:12"))
        self.expect_the_newest_twenty()
        stamps = {name.split(".")[2][:8] for name in self.kept_states()}
        self.assertEqual(stamps, {"20250207"}, "the newest backups are not those made last")

    def test_45_changes_within_one_second(self):
        self.changes(45, clock("2026-03-14 09:30:12", frozen=True))
        self.expect_the_newest_twenty()
        stamps = {name.split(".")[2] for name in self.kept_states()}
        self.assertEqual(stamps, {"20260314-093012"})

    def test_two_shops_sharing_a_backups_folder_in_turn_keep_their_own_twenty(self):
        # The second shop's "backups" is a link to the first shop's real one.
        other = harness.make_shop(parent=self.world)
        (self.shop / "backups").mkdir()
        (other / "backups").symlink_to(self.shop / "backups")
        self.changes(22, clock("2026-03-14 09:30:12"))
        first = {p.name: p.read_bytes() for p in (self.shop / "backups").iterdir()}
        self.assertEqual(len(first), BACKUPS_KEPT, sorted(first))
        self.changes(22, clock("2026-03-14 10:30:12"), shop=other)
        now = {p.name: p.read_bytes() for p in (self.shop / "backups").iterdir()}
        # The first shop's backups are all there, untouched; the second kept its own twenty,
        # under a mark of its own and numbers above the first shop's.
        self.assertEqual({n: b for n, b in now.items() if n in first}, first)
        second = sorted((n for n in now if n not in first), key=lambda n: int(n.rsplit(".", 1)[1]))
        self.assertEqual(len(second), BACKUPS_KEPT, second)
        marks = {n.split(".")[3] for n in first}, {n.split(".")[3] for n in second}
        self.assertEqual([len(m) for m in marks], [1, 1], marks)
        self.assertNotEqual(*marks)
        self.assertEqual([int(n.rsplit(".", 1)[1]) for n in second], list(range(25, 45)))


if __name__ == "__main__":
    harness.main()
