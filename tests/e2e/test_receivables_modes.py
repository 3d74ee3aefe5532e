"""The receivables modes on the real program, without a display: --aging and --export-payments
read back by Python's csv reader, --record-payment appending to the journal (the opening record
first, on a shop with posted invoices and no journal, only when --opening says how they count).
The reading modes never write a byte of the shop, nor a journal where there is none; a payment
refused, a date that is no day, an --opening given twice and a shop open in the window (exit 5)
leave every file of the shop as it was."""

import csv
import fcntl
import io
import os
import shutil
import tempfile
import unittest
from pathlib import Path

import harness
from harness import Tallywick, make_shop
from test_books import books

JOURNAL = "receivables-journal.pas"
AGING = ["account", "company", "invoice", "invoice_date", "due_date", "days_past_due", "amount",
         "paid", "open", "bucket"]
PAYMENTS = ["number", "kind", "date", "account", "amount", "method", "reference", "voids",
            "invoice", "due_date", "paid"]


def invoice(number, account, date, total):
    """A posted invoice of one item line whose grand total is `total`."""
    line = (b"1".rjust(15) + b"NAIL".rjust(15) + b"Nails".rjust(55) + total.rjust(15) +
            total.rjust(15) + total.rjust(15) + b"0.00".rjust(15) + b"$ " + total.rjust(13) +
            b"END".rjust(5) + b"\r\n")
    return b"*%s\r\n%s\r\n%s\r\n%s\r\n\r\n" % (number, account, date, date) + line


DATABASE = (invoice(b"1001", b"A100", b"12/01/26", b"100.00") +
            invoice(b"1002", b"A100", b"12/20/26", b"50.00") +
            invoice(b"1003", b"B200", b"10/01/26", b"30.00") +
            invoice(b"1004", b"B200", b"soon", b"20.00"))


def rows(data):
    """The CSV as a spreadsheet reads it, after its byte-order mark and CR LF rows checked."""
    assert data.startswith(b"\xef\xbb\xbf"), data[:20]
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), data[-40:]
    return list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))


class ReceivablesModes(unittest.TestCase):
    def setUp(self):
        self.world = Path(tempfile.mkdtemp(prefix="tw-receivables-")).resolve()
        self.addCleanup(shutil.rmtree, self.world, ignore_errors=True)
        self.shop = make_shop(files={"win_f6.pas": DATABASE}, parent=self.world)

    def shop_state(self):
        return {p.name: p.read_bytes() for p in sorted(self.shop.iterdir()) if p.is_file()}

    def aging(self, *options):
        result = books("--aging", self.shop, "-", *options)
        self.assertEqual((result.returncode, result.stderr), (0, b""), options)
        table = rows(result.stdout)
        self.assertEqual(table[0], AGING)
        return table[1:]

    def pay(self, *words, code=0):
        result = books("--record-payment", self.shop, *words)
        self.assertEqual(result.returncode, code, result.stderr)
        return result

    def test_without_a_journal_every_invoice_is_open_or_as_opening_says_and_nothing_written(self):
        before = self.shop_state()
        self.assertEqual(self.aging("--as-of", "2027-01-10"), [
            ["A100", "Harbor Hardware Co.", "1001", "12/01/26", "2026-12-31", "10", "100.00",
             "0.00", "100.00", "1-30"],
            ["A100", "Harbor Hardware Co.", "1002", "12/20/26", "2027-01-19", "-9", "50.00",
             "0.00", "50.00", "current"],
            ["B200", "Maple Leaf Bakery", "1003", "10/01/26", "2026-10-31", "71", "30.00",
             "0.00", "30.00", "61-90"],
            ["B200", "Maple Leaf Bakery", "1004", "soon", "", "", "20.00", "0.00", "20.00",
             "date-unknown"],
        ])
        self.assertEqual(self.aging("--as-of", "2027-01-10", "--opening", "settled"), [])
        # A run that only reads and a run whose words are a mistake: the shop as it was.
        for words in (["--export-payments", self.shop, "-"],
                      ["--aging", self.shop, "-", "--as-of", "2027-02-29"],
                      ["--record-payment", self.shop, "A100", "10"],
                      ["--record-payment", self.shop, "A100", "10.001", "--opening", "open"]):
            with self.subTest(words=words[:2] + words[3:]):
                result = books(*words)
                self.assertEqual(result.returncode, 0 if words[0] == "--export-payments" else 2,
                                 result.stderr)
                self.assertEqual(self.shop_state(), before)
        self.assertIn(b"--opening", books("--record-payment", self.shop, "A100", "10").stderr)

    def test_a_payment_pays_oldest_due_first_and_the_rest_is_credit(self):
        said = self.pay("A100", "120", "--opening", "open", "--date", "2027-01-05",
                        "--reference", "=SUM(A1)")
        self.assertEqual(said.stdout.decode().splitlines(),
                         ["recorded payment 2: 120.00 from A100, applied to 1001 (100.00), "
                          "1002 (20.00); 0.00 left as credit"])
        self.assertTrue((self.shop / JOURNAL).read_bytes().startswith(b"#1\r\nopening\r\n"))
        # As of a day before the payment it does not count; as of its day it does.
        self.assertEqual([r[2:] for r in self.aging("--as-of", "2027-01-04")][:2],
                         [["1001", "12/01/26", "2026-12-31", "4", "100.00", "0.00", "100.00",
                           "1-30"],
                          ["1002", "12/20/26", "2027-01-19", "-15", "50.00", "0.00", "50.00",
                           "current"]])
        self.assertEqual([r[2:] for r in self.aging("--as-of", "2027-01-10")][:1],
                         [["1002", "12/20/26", "2027-01-19", "-9", "50.00", "20.00", "30.00",
                           "current"]])
        # Paid beyond what is open: the rest is the account's credit, its `open` negative.
        self.pay("A100", "50", "--date", "2027-01-06", "--method", "Cash")
        self.assertEqual([r for r in self.aging("--as-of", "2027-01-10") if r[0] == "A100"],
                         [["A100", "Harbor Hardware Co.", "", "", "", "", "", "", "-20.00",
                           "credit"]])
        result = books("--export-payments", self.shop, "-")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        table = rows(result.stdout)
        self.assertEqual(table[0], PAYMENTS)
        self.assertEqual([r[:2] for r in table[1:6]],
                         [["1", "opening"]] + [["1", "opening-open"]] * 4)
        self.assertEqual(table[6:], [
            ["2", "payment", "2027-01-05", "A100", "120.00", "check", "'=SUM(A1)", "", "", "",
             ""],
            ["2", "allocation", "2027-01-05", "A100", "", "", "", "", "1001", "", "100.00"],
            ["2", "allocation", "2027-01-05", "A100", "", "", "", "", "1002", "", "20.00"],
            ["3", "payment", "2027-01-06", "A100", "50.00", "cash", "", "", "", "", ""],
            ["3", "allocation", "2027-01-06", "A100", "", "", "", "", "1002", "", "30.00"],
        ])

    def test_what_the_window_refuses_is_refused_with_exit_2_and_nothing_written(self):
        self.pay("A100", "10", "--opening", "open", "--apply", "1001")
        before = self.shop_state()
        for words, said in (
                (["A100", "10", "--opening", "open"], "opening record already"),
                (["A100", "10", "--apply", "1003"], "1003"),  # another account's invoice
                (["A100", "10", "--apply", "9999"], "9999"),  # no such invoice
                (["B200", "50", "--apply", "1003=40"], "1003"),  # above what is open
                (["B200", "50", "--apply", "1003=10", "--apply", "1003=10"], "1003"),  # twice
                (["B200", "5", "--apply", "1003=10"], "1003"),  # above the payment
                (["Z999", "5"], "Z999")):  # no account, owing nothing
            with self.subTest(words=words):
                result = self.pay(*words, code=2)
                message = result.stderr.decode()
                self.assertIn(said, message)
                self.assertEqual(message.count("\n"), 1, message)
                self.assertEqual(self.shop_state(), before)

    def test_a_record_cut_off_at_the_end_of_the_journal_is_left_out_by_the_readers(self):
        self.pay("A100", "10", "--opening", "open", "--date", "2027-01-02")
        whole = self.aging("--as-of", "2027-01-10")
        with open(self.shop / JOURNAL, "ab") as journal:
            journal.write(b"#3\r\npayment\r\n2027-01-03\r\nA100\r\n5")  # as a window appends
        before = self.shop_state()
        self.assertEqual(self.aging("--as-of", "2027-01-10"), whole)
        self.assertEqual(self.shop_state(), before)

    def test_a_record_that_does_not_read_is_named_and_the_file_still_written_whole(self):
        self.pay("A100", "10", "--opening", "open", "--date", "2027-01-02")
        whole = self.aging("--as-of", "2027-01-10")
        with open(self.shop / JOURNAL, "ab") as journal:
            journal.write(b"#3\r\npayment\r\nsoon\r\nA100\r\n5.00\r\ncheck\r\n\r\n0\r\n")
        lines = (self.shop / JOURNAL).read_bytes().count(b"\r\n")
        for mode in ("--aging", "--export-payments"):
            with self.subTest(mode=mode):
                out = self.world / "out.csv"
                result = books(mode, self.shop, out, *(["--as-of", "2027-01-10"]
                                                       if mode == "--aging" else []))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.decode().splitlines(),
                                 [f"{self.shop}/{JOURNAL}:{lines - 5}: error: record 3: the date "
                                  "\"soon\" is no date YYYY-MM-DD"])
                if mode == "--aging":
                    self.assertEqual(rows(out.read_bytes())[1:], whole)
        self.assertEqual(self.pay("A100", "5", code=2).stdout, b"")

    def test_a_shop_held_by_a_window_is_refused_with_exit_5_and_nothing_written(self):
        self.pay("A100", "10", "--opening", "open")
        before = self.shop_state()
        # The window's lock, as a second copy meets it ...
        folder = os.open(self.shop, os.O_RDONLY | os.O_DIRECTORY)
        try:
            fcntl.flock(folder, fcntl.LOCK_EX)
            result = self.pay("A100", "10", code=5)
            self.assertIn(b"open in a TALLYWICK window", result.stderr)
        finally:
            os.close(folder)
        self.assertEqual(self.shop_state(), before)
        # ... and the window itself; a reading mode reads on beside it.
        with Tallywick("receivables_window_open", shop=self.shop, keep_shop=True) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            self.pay("A100", "10", code=5)
            self.assertEqual(self.shop_state(), before)
            result = books("--aging", self.shop, "-")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(program.exit_through_menu(), 0, program.output())

    def test_the_output_file_is_never_a_file_of_the_shop(self):
        self.pay("A100", "10", "--opening", "open")
        before = self.shop_state()
        for mode in ("--aging", "--export-payments"):
            for name in (JOURNAL, "win_f6.pas"):
                with self.subTest(mode=mode, name=name):
                    result = books(mode, self.shop, self.shop / name)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn(b"cannot write", result.stderr)
                    self.assertEqual(self.shop_state(), before)


if __name__ == "__main__":
    harness.main()
