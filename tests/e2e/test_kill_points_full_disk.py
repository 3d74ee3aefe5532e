"""Writing commands of the real program where the disk fills up: a file that cannot grow past a
size (a short write, then a failing one) stops the command (a window's, or --record-payment's
append to the journal) with an error and leaves every file whole; and a posted invoice whose database's every close fails once its sync has worked.
"""

import shutil

import harness
import kill_rounds
from kill_worlds import DATABASE, make_world, state
from test_kill_points import JOURNAL


class KillPoints(kill_rounds.KillRounds):
    def full_disk_round(self, command, file_name, rooms, linked=False, database=DATABASE,
                        files=None):
        """The command run where `file_name` can grow by only so many bytes (a short write,
        then a failing one): the program must stop with an error and leave every file whole."""
        template = make_world(linked, database)
        for name, data in (files or {}).items():
            (template / "shop" / name).write_bytes(data)
        self.addCleanup(shutil.rmtree, template, ignore_errors=True)
        before = state(template)
        clean = self.copy(template)
        self.assertEqual(self.drive(clean, command), 0)
        after = state(clean)
        held, faults = 0, []
        for room in rooms:
            world = self.copy(template)
            limit = len(before[file_name][1]) + room if room >= 0 else -room
            code = self.drive(world, command, file_limit=limit)
            problems = self.check(world, before, after, state(world))
            if code == 0:
                problems.append("the program went on as if the write had worked")
            if problems:
                faults.append(f"  {file_name} limited to {limit} bytes:\n    " +
                              "\n    ".join(problems))
            else:
                held += 1
        line = f"{command}: a file that cannot grow: {held} held of {len(rooms)}"
        self.figures.append(line)
        print("\n" + "\n".join([line] + faults), flush=True)
        self.assertFalse(faults, "\n".join(faults))

    def test_add_customer_when_the_disk_fills_up(self):
        # Room for none, part of the first line, and all but the last line of the record.
        self.full_disk_round("add customer", "shop/win_f1.pas", (1, 9, 40))

    def test_replace_customer_when_the_disk_fills_up(self):
        # Negative: the scratch copy may grow to that size only.
        self.full_disk_round("replace customer", "shop/win_f1.pas", (-1, -60, -170))

    def test_replace_customer_in_a_linked_file_when_the_disk_fills_up(self):
        # The scratch copy beside the link's target, under a name of its own.
        self.full_disk_round("replace customer in a linked file", "outside/customers.pas",
                             (-1, -60, -170), linked=True)

    def test_post_an_invoice_when_the_disk_fills_up(self):
        # Room for part of the invoice's first line, and for all but its item line.
        # The limit holds for every file the program writes, the printed PDF too, and a print
        # that fails is never posted; so the database is made larger than that PDF, and only
        # the database's append meets the limit.
        self.full_disk_round("post an invoice", "shop/win_f6.pas", (3, 40),
                             database=DATABASE * 20000)

    def test_record_a_payment_when_the_disk_fills_up(self):
        # Room for none, part of the marker line, and part of the payment (54 bytes).
        self.full_disk_round("record a payment", "shop/receivables-journal.pas", (1, 3, 40),
                             files={"receivables-journal.pas": JOURNAL})

    def test_post_an_invoice_when_the_close_fails_after_the_sync(self):
        """Every close of the invoice database fails with EIO: once its sync has worked the
        invoice is posted, and the program says nothing of a failure and goes on."""
        template = make_world(False)
        self.addCleanup(shutil.rmtree, template, ignore_errors=True)
        clean = self.copy(template)
        self.assertEqual(self.drive(clean, "post an invoice"), 0)
        after = state(clean)
        world = self.copy(template)
        database = world / "shop" / "win_f6.pas"
        code = self.drive(world, "post an invoice",
                          ["-e", "trace=close", "-P", str(database), "-P", "win_f6.pas",
                           "-e", "inject=close:error=EIO"], world / "run.trace")
        trace = (world / "run.trace").read_text(errors="replace")
        self.assertIn("(INJECTED)", trace, "no close of the database was failed")
        self.assertEqual(code, 0, (world / "program-output.txt").read_text(errors="replace"))
        for name in ("shop/win_f2.pas", "shop/win_f6.pas"):
            self.assertEqual(state(world).get(name), after[name], name)


if __name__ == "__main__":
    harness.main()
