"""The two printed documents of receivables on the real program: Unpaid Invoices from the
"Payments" menu by keyboard through the system's print dialog to a PDF file, and a statement
written by --statement; their pages rendered to pictures for people to look at and read back
word by word with their boxes (pdftotext -bbox), every figure checked against the journal the
test wrote. Then the reprint, whose terms and due date come from the posting record."""

import shutil
import unittest

import harness
from harness import Tallywick, make_shop, pdf_pages, pdf_to_png, pdf_words, wait_until
from test_books import books

JOURNAL = "receivables-journal.pas"
CRLF = b"\r\n"


def crlf(*lines):
    return b"".join(line.encode("latin-1") + CRLF for line in lines)


def invoice(number, account, date, total):
    """A posted invoice of one item line whose grand total is `total`."""
    line = (b"1".rjust(15) + b"NAIL".rjust(15) + b"Nails".rjust(55) + total.rjust(15) +
            total.rjust(15) + total.rjust(15) + b"0.00".rjust(15) + b"$ " + total.rjust(13) +
            b"END".rjust(5) + CRLF)
    return b"*%s\r\n%s\r\n%s\r\n%s\r\n\r\n" % (number, account, date, date) + line


CUSTOMERS = crlf("A100", "Harbor Hardware Co.", "1234", "17 Dock Street", "Port Alden, ME",
                 "B200", "Bayside Bakery", "", "2 Mill Lane", "Port Alden, ME")
# 1005 was posted after the journal began but has no posting record (a stop between posting's
# two appends): it prints no terms.
DATABASE = (invoice(b"1001", b"A100", b"12/01/26", b"1000.00") +
            invoice(b"1002", b"A100", b"12/02/26", b"234.00") +
            invoice(b"1003", b"B200", b"11/01/26", b"30.00") +
            invoice(b"1004", b"B200", b"soon", b"20.00") +
            invoice(b"1005", b"B200", b"12/20/26", b"0.00"))
JOURNAL_BYTES = (
    crlf("#1", "opening", "2026-10-01", "", "0.00", "open", "0") +
    crlf("#2", "posting", "2026-12-01", "A100", "1000.00", "1001", "12/01/26", "2026-12-31") +
    crlf("#3", "posting", "2026-12-02", "A100", "234.00", "1002", "12/02/26", "2027-01-01") +
    crlf("#4", "posting", "2026-11-01", "B200", "30.00", "1003", "11/01/26", "2026-12-01") +
    crlf("#5", "posting", "2026-12-16", "B200", "20.00", "1004", "soon", "2027-01-15") +
    crlf("#6", "payment", "2027-01-05", "A100", "600.00", "check", "5521", "1", "1001",
         "600.00") +
    crlf("#7", "payment", "2027-01-06", "B200", "50.00", "cash", "", "1", "1003", "30.00") +
    crlf("#8", "payment", "2027-01-07", "A100", "5.00", "cash", "", "1", "1002", "5.00") +
    crlf("#9", "void", "2027-01-08", "A100", "5.00", "8"))
SHOP = {"win_f1.pas": CUSTOMERS, "win_f6.pas": DATABASE, JOURNAL: JOURNAL_BYTES}


def lines_of(words):
    """The words of each line of every page, left to right, as one text each, top to bottom."""
    lines = {}
    for w in words:
        lines.setdefault((w[0], round(w[5], 1)), []).append(w)
    return [" ".join(w[1] for w in sorted(line, key=lambda w: w[2]))
            for _, line in sorted(lines.items())]


def heights(words, text):
    return [w[5] - w[3] for w in words if w[1] == text]


class ReceivablesDocuments(unittest.TestCase):
    def setUp(self):
        self.shop = make_shop(files=SHOP)
        self.addCleanup(shutil.rmtree, self.shop, ignore_errors=True)

    def shop_state(self):
        return {p.name: p.read_bytes() for p in sorted(self.shop.iterdir()) if p.is_file()}

    def test_unpaid_invoices_print_by_keyboard_with_every_figure(self):
        before = self.shop_state()
        with Tallywick("unpaid_invoices", shop=self.shop, keep_shop=True) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            program.key("alt+y", "u")
            program.wait_window("^UNPAID  INVOICES$")
            program.key("ctrl+a")
            program.type("2027-01-20")
            program.key("Return")
            program.wait_dialog("Print")
            program.key("Return")  # "Print to File (PDF)", "Unpaid invoices.pdf"
            pdf = self.shop / "Unpaid invoices.pdf"
            wait_until(lambda: pdf.exists() and pdf.stat().st_size > 0,
                       what="the printed Unpaid Invoices")
            wait_until(lambda: not any(harness.is_dialog(node) for node in program.top_levels()),
                       what="the printing box to go")
            self.assertEqual(program.exit_through_menu(), 0, program.output())
        pdf_to_png(pdf, "unpaid-invoices")
        self.assertEqual(pdf_pages(pdf), 1)
        lines = lines_of(pdf_words(pdf))
        for line in (
                "UNPAID INVOICES",
                "As of 01/20/27",
                "Account No.: A100",
                "Company: Harbor Hardware Co.",
                "INVOICE INV DATE DUE DATE DAYS AMOUNT PAID OPEN",
                "1001 12/01/26 12/31/26 20 1,000.00 600.00 400.00",
                "1002 12/02/26 01/01/27 19 234.00 0.00 234.00",
                "Account total 1,234.00 600.00 634.00",
                "0.00 634.00 0.00 0.00 0.00 0.00 0.00 634.00",
                "Company: Bayside Bakery",
                "1004 soon 01/15/27 5 20.00 0.00 20.00",
                "0.00 20.00 0.00 0.00 0.00 0.00 -20.00 0.00",
                "2 accounts, 3 invoices 1,254.00 600.00 654.00",
                "0.00 654.00 0.00 0.00 0.00 0.00 -20.00 634.00",
                "Page 1 of 1"):
            self.assertIn(line, lines)
        # 1003 is paid, 1005 is settled at once: neither is open.
        self.assertFalse([line for line in lines if line.startswith(("1003 ", "1005 "))])
        self.assertEqual(lines[-1], "Page 1 of 1")
        after = self.shop_state()
        del after["Unpaid invoices.pdf"]
        self.assertEqual(after, before, "printing changed a file of the shop")

    def test_a_statement_written_by_the_mode_shows_what_the_customer_owes(self):
        pdf = self.shop.parent / (self.shop.name + "-statement.pdf")
        self.addCleanup(pdf.unlink, missing_ok=True)
        before = self.shop_state()
        result = books("--statement", self.shop, "A100", pdf, "--as-of", "2027-01-20")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(self.shop_state(), before)
        pdf_to_png(pdf, "statement")
        words = pdf_words(pdf)
        lines = lines_of(words)
        for line in (
                "STATEMENT",
                "As of 01/20/27",
                "BILL TO:",
                "Harbor Hardware Co. Account Number: A100",
                "PO Box 1234 Statement Date: 01/20/27",
                "17 Dock Street Terms: Net 30",
                "Port Alden, ME",
                "1001 12/01/26 12/31/26 20 1,000.00 600.00 400.00",
                "1002 12/02/26 01/01/27 19 234.00 0.00 234.00",
                "0.00 634.00 0.00 0.00 0.00 0.00 0.00 634.00",
                "RECORDS OF THE LAST 90 DAYS",
                "2 12/01/26 posting invoice 1001 1,000.00",
                "6 01/05/27 payment check 5521 to 1001 600.00",
                "8 01/07/27 payment cash to 1002 (voided) 5.00",
                "9 01/08/27 void voids record 8 5.00"):
            self.assertIn(line, lines)
        self.assertIn("BALANCE DUE", " ".join(lines))
        # The balance due stands out as an invoice's grand total does.
        self.assertGreater(max(heights(words, "634.00")), 1.3 * max(heights(words, "Harbor")))
        self.assertNotIn("CREDIT", lines, "A100 has no credit")

        # B200's overpayment is credit, named by its payment.
        credit = self.shop.parent / (self.shop.name + "-credit.pdf")
        self.addCleanup(credit.unlink, missing_ok=True)
        result = books("--statement", self.shop, "B200", credit, "--as-of", "2027-01-20")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        pdf_to_png(credit, "statement-credit")
        credit_lines = lines_of(pdf_words(credit))
        self.assertIn("CREDIT", credit_lines)
        self.assertIn("7 01/06/27 overpayment, cash 20.00", credit_lines)
        self.assertIn("0.00 20.00 0.00 0.00 0.00 0.00 -20.00 0.00", credit_lines)

    def test_the_statement_mode_refuses_standard_output_and_an_unknown_account(self):
        before = self.shop_state()
        result = books("--statement", self.shop, "A100", "-")
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"writes a PDF file", result.stderr)
        missing = self.shop.parent / (self.shop.name + "-none.pdf")
        result = books("--statement", self.shop, "Z999", missing)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"Z999", result.stderr)
        self.assertFalse(missing.exists())
        self.assertEqual(self.shop_state(), before)

    def test_a_reprint_shows_the_terms_it_was_posted_with_and_none_without(self):
        copies = {}
        for number in ("1001", "1005"):
            copy = self.shop.parent / (self.shop.name + f"-{number}.pdf")
            self.addCleanup(copy.unlink, missing_ok=True)
            result = books("--reprint", self.shop, number, copy)
            self.assertEqual(result.returncode, 0, result.stderr)
            copies[number] = lines_of(pdf_words(copy))
        pdf_to_png(self.shop.parent / (self.shop.name + "-1001.pdf"), "reprint-terms")
        self.assertIn("Terms: Net 30", copies["1001"])
        self.assertIn("Due Date: 12/31/26", copies["1001"])
        self.assertFalse([line for line in copies["1005"] if "Terms" in line or "Due" in line])


if __name__ == "__main__":
    harness.main()
