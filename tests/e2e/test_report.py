"""The invoice report as a user prints it: "Report" from the keyboard, the system's print dialog to
a PDF file, and every posted row on the printed pages, grouped by customer, then the invoices of
an account no longer on file; a block that goes on to a new page says so, and every page is
numbered; each invoice, each customer and the report end with their totals. The report changes no
file. Pictures of the pages, the last with the report's totals, are kept for people to look at.

Then the widest invoice the dialogs and prompts take, rebuilt by --reprint from the database: its
code, account number, purchase order and company name whole, every word inside the frame."""

import shutil
import unittest

import harness
from harness import Tallywick, make_shop, pdf_pages, pdf_text, pdf_to_png, pdf_words
from test_books import books

CRLF = "\r\n"


def item_line(quantity, code, description, total, tax, end_mark, subtotal="0.00",
              grand_total="$ 0.00", price="1.00"):
    return (quantity.rjust(15) + code.rjust(15) + description.rjust(55) + price.rjust(15) +
            total.rjust(15) + subtotal.rjust(15) + tax.rjust(15) + grand_total.rjust(15) +
            end_mark.rjust(5) + CRLF)


def record(number, account, date, items):
    return CRLF.join(["*" + number, account, date, "03/01/94", "PO-1", ""]) + "".join(items)


CUSTOMERS = CRLF.join(["A100", "Harbor Hardware Co.", "1234", "17 Dock Street", "Port Alden",
                       "B200", "Bayside Bakery", "", "2 Mill Lane", "Port Alden", ""])

def invoice_of_a100(n):
    subtotal = "%d.80" % (n + 1)
    total = "$ %d.88" % (n + 1)
    return record(str(1001 + n), "A100", "12/01/26",
                  [item_line(str(n + 1), "HAM16", "Claw hammer, 16 oz", "%d.00" % (n + 1), "0.08",
                             "", subtotal, total),
                   item_line("2", "ROPE", "Manila rope, per foot", "0.80", "0.00", "END", subtotal,
                             total)])


# 60 invoices of two rows each for A100 (more than one page holds), one for B200 with a code
# that holds a blank, one for an account that is in no customer record.
DATABASE = "".join(invoice_of_a100(n) for n in range(60))
DATABASE += record("2001", "B200", "12/02/26",
                   [item_line("3", "BOX 10", "Rye bread, 2 lb", "9.00", "0.74", "END", "9.00",
                              "$ 9.74")])
DATABASE += record("3001", "Z999", "12/03/26",
                   [item_line("1", "GHOST", "Nobody's order", "1.00", "0.00", "END", "1.00",
                              "$ 1.00")])


def lines_of(words, page):
    """The words of each line of a page, left to right, as one text each, top to bottom."""
    lines = {}
    for w in words:
        if w[0] == page:
            lines.setdefault(round(w[5], 1), []).append(w)
    return [" ".join(w[1] for w in sorted(line, key=lambda w: w[2]))
            for _, line in sorted(lines.items())]

SHOP = {
    "win_f1.pas": CUSTOMERS.encode("latin-1"),
    "win_f6.pas": DATABASE.encode("latin-1"),
}


class PrintReport(unittest.TestCase):
    def test_report_prints_every_posted_row_by_customer_on_as_many_pages_as_needed(self):
        shop = make_shop(files=SHOP)
        before = {name: harness.read_bytes(shop / name) for name in
                  ("win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f5.pas", "win_f6.pas")}
        with Tallywick("report", shop=shop, keep_shop=True) as program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                program.key("alt+i", "r")
                program.wait_dialog("Print")
                program.key("Return")  # "Print to File (PDF)", "Invoice report.pdf"
                pdf = shop / "Invoice report.pdf"
                harness.wait_until(lambda: pdf.exists() and pdf.stat().st_size > 0,
                                   what="the printed report")
                harness.wait_until(lambda: not any(harness.is_dialog(node) for node in
                                                   program.top_levels()),
                                   what="the printing box to go")
                self.assertTrue(program.running())
                pages = pdf_pages(pdf)
                pdf_to_png(pdf, "report-page")
                text = pdf_text(pdf, layout=False)
                self.assertGreater(pages, 1, "120 rows do not fit on one page")
                self.assertEqual(text.count("INVOICE  REPORT") + text.count("INVOICE REPORT"), 1)
                self.assertIn("Harbor Hardware Co.", text)
                self.assertIn("Bayside Bakery", text)
                self.assertIn("Rye bread, 2 lb", text)
                # Z999's invoice closes the report, under a block of its own.
                self.assertIn("Nobody's order", text)
                self.assertGreater(text.index("Nobody's order"), text.index("Rye bread, 2 lb"))
                self.assertIn("Z999", text)
                self.assertIn("(not on file)", text)
                for n in range(60):
                    self.assertIn(str(1001 + n), text, "invoice %d is missing" % (1001 + n))
                self.assertEqual(text.count("Claw hammer, 16 oz"), 60)
                self.assertEqual(text.count("Manila rope, per foot"), 60)
                # A customer whose rows go on to a new page gets its account line marked, its
                # company line and the headings again there.
                self.assertGreaterEqual(text.count("DESCRIPTION"), pages)
                self.assertGreaterEqual(text.count("A100 (continued)"), 1)
                # Each page ends with its number, below every other word of the page.
                words = pdf_words(pdf)
                for page in range(1, pages + 1):
                    on_page = [w for w in words if w[0] == page]
                    lowest = max(w[5] for w in on_page)
                    foot = " ".join(w[1] for w in on_page if w[5] == lowest)
                    self.assertEqual(foot, "Page %d of %d" % (page, pages))
                # The totals: each invoice's under its rows, each customer's, and the report's
                # over the 62 invoices at its end, above the foot; B200's code whole.
                every_line = [line for page in range(1, pages + 1)
                              for line in lines_of(words, page)]
                self.assertIn("1001 Invoice total 0.08 1.80 1.88", every_line)
                self.assertIn("1060 Invoice total 0.08 60.80 60.88", every_line)
                self.assertIn("Customer total 4.80 1878.00 1882.80", every_line)
                self.assertIn("2001 12/02/26 3 BOX 10 Rye bread, 2 lb 0.74 9.00", every_line)
                self.assertIn("Customer total 0.74 9.00 9.74", every_line)
                last = lines_of(words, pages)
                self.assertEqual(last[-2], "All 62 posted invoices 5.54 1888.00 1893.54")
                harness.run("pdftoppm", "-png", "-r", "96", "-f", str(pages), "-l", str(pages),
                            "-singlefile", str(pdf), str(harness.ARTIFACTS / "report-last-page"))
                for name, data in before.items():
                    self.assertEqual(harness.read_bytes(shop / name), data, name + " changed")
            finally:
                program.keep_shop = False


W10 = "W" * 10
W50 = "W" * 50


class WidestInvoice(unittest.TestCase):
    def test_the_widest_identifiers_print_whole_inside_the_frame(self):
        # As the dialogs and prompts take them: a code of ten characters, an account number and a
        # purchase order of ten, a company name of fifty; the widest amounts of their columns.
        customers = CRLF.join([W10, W50, "1234", "17 Dock Street", "Port Alden", ""])
        grand = "$ 9999999999.99"
        items = [item_line("9999999999", "GARDENHOSE", "Garden hose, 50 ft", "999999999999.99",
                           "0.00", "", "999999999999.99", grand, "9999999999"),
                 item_line("2", "BOX 10", "Box of ten", "24.68", "0.00", "END", "999999999999.99",
                           grand, "12.34")]
        database = CRLF.join(["*9223372036854775807", W10, "12/01/26", "12/01/26", W10, ""])
        shop = make_shop(files={"win_f1.pas": customers.encode("latin-1"),
                                "win_f6.pas": (database + "".join(items)).encode("latin-1")})
        copy = shop.parent / (shop.name + "-widest.pdf")
        try:
            result = books("--reprint", shop, "9223372036854775807", copy)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            harness.run("pdftoppm", "-png", "-r", "96", "-singlefile", str(copy),
                        str(harness.ARTIFACTS / "widest-invoice-reprint"))
            words = pdf_words(copy)
            texts = [w[1] for w in words]
            for whole in ("GARDENHOSE", W50, "9223372036854775807", "9999999999.00",
                          "999999999999.99", "9999999999.99"):
                self.assertIn(whole, texts)
            self.assertEqual(texts.count(W10), 2, "the account number and the purchase order")
            self.assertIn("BOX", texts)
            self.assertFalse([t for t in texts if t.endswith("\u2026")], "nothing is cut")
            # The page's units are 0.72 pt from its printable area's left edge; "BILL TO:"
            # starts 30 units in, the frame's right rule stands at 630.
            left = next(w[2] for w in words if w[1] == "BILL") - 30 * 0.72
            frame_right = left + 630 * 0.72
            for w in words:
                self.assertLessEqual(w[4], frame_right + 0.5, w[1] + " runs past the frame")
        finally:
            copy.unlink(missing_ok=True)
            shutil.rmtree(shop, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
