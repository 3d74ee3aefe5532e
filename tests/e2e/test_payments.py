"""A payment recorded by keyboard on the real desktop: the "Payments" menu, the chain of prompts
each offering what is most likely (Enter alone takes the amount owed, today and a check), the
question proposing the whole application, kept as a screenshot and read back through the
accessibility tree, and the journal's bytes afterwards: the record the question named, once."""

import datetime
import shutil
import unittest

import harness
from harness import Tallywick, make_shop, texts, wait_until

JOURNAL = "receivables-journal.pas"


def crlf(*lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


OPENING = crlf("#1", "opening", "2026-12-01", "", "0.00", "open", "0")
POSTINGS = (crlf("#2", "posting", "2026-12-01", "A100", "1000.00", "1001", "12/01/26", "2026-12-31") +
            crlf("#3", "posting", "2026-12-02", "A100", "234.00", "1002", "12/02/26", "2027-01-01"))


class Payments(unittest.TestCase):
    def next_window(self, program, title, seen):
        """The id of a window titled `title` that is none of `seen` (a new prompt of the chain)."""
        def fresh():
            found = [w for w in program.windows(f"^{title}$") if w not in seen]
            return found[0] if found and program.active_window() == found[0] else None
        window = wait_until(fresh, what=f"a new window {title!r}")
        seen.add(window)
        return window

    def test_a_payment_recorded_by_keyboard_takes_the_whole_application(self):
        shop = make_shop(files={"win_f6.pas": b"", JOURNAL: OPENING + POSTINGS})
        self.addCleanup(shutil.rmtree, shop, ignore_errors=True)
        today = datetime.date.today().isoformat()
        with Tallywick("payment_by_keyboard", shop=shop, keep_shop=True) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            program.key("alt+y", "r")
            seen = set()
            # Account (typed), amount owed (offered), today (offered), check (offered), reference.
            for typed in ("A100", None, None, None, "5521"):
                self.next_window(program, "RECORD PAYMENT", seen)
                if typed:
                    program.type(typed)
                program.key("Return")
            question = self.next_window(program, "RECORD PAYMENT", seen)
            picture = program.screenshot("question", window=question)
            colours = harness.run("convert", str(picture), "-format", "%k", "info:")
            self.assertGreater(int(colours), 1, "the question is not drawn")
            box = program.wait_dialog("RECORD PAYMENT")
            shown = " ".join(texts(box))
            self.assertIn(f"Payment of 1,234.00 from A100 on {today} by check 5521.", shown)
            self.assertIn("Apply 1,234.00 to invoices 1001 to 1002, 0.00 left as credit?", shown)
            program.key("Return")  # Yes, the default
            program.wait_window("^Payment Recorded$")
            recorded = " ".join(texts(program.wait_dialog("Payment Recorded")))
            self.assertIn("Payment 4 recorded: 1,234.00 from A100.", recorded)
            program.key("Return")
            self.assertEqual(program.exit_through_menu(), 0, program.output())
        self.assertEqual((shop / JOURNAL).read_bytes(),
                         OPENING + POSTINGS + crlf("#4", "payment", today, "A100", "1234.00",
                                                   "check", "5521", "2", "1001", "1000.00",
                                                   "1002", "234.00"))

    def test_escape_at_the_question_records_nothing(self):
        shop = make_shop(files={"win_f6.pas": b"", JOURNAL: OPENING + POSTINGS})
        self.addCleanup(shutil.rmtree, shop, ignore_errors=True)
        with Tallywick("payment_escaped", shop=shop, keep_shop=True) as program:
            program.wait_window("^TALLYWICK$")
            program.key("alt+y", "r")
            seen = set()
            self.next_window(program, "RECORD PAYMENT", seen)
            program.type("A100")
            program.key("Return")
            self.next_window(program, "RECORD PAYMENT", seen)
            program.key("Escape")
            wait_until(lambda: not program.windows("^RECORD PAYMENT$"),
                       what="the chain to end at Escape")
            self.assertEqual(program.exit_through_menu(), 0, program.output())
        self.assertEqual((shop / JOURNAL).read_bytes(), OPENING + POSTINGS)


if __name__ == "__main__":
    harness.main()
