"""The invoice report as a user prints it: "Report" from the keyboard, the system's print dialog to
a PDF file, and every posted row on the printed pages, grouped by customer, then the invoices of
an account no longer on file; a block that goes on to a new page says so, and every page is
numbered. The report changes no file. Pictures of the pages are kept for people to look at."""

import unittest

import harness
from harness import Tallywick, make_shop, pdf_pages, pdf_text, pdf_to_png, pdf_words

CRLF = "\r\n"


def item_line(quantity, code, description, total, tax, end_mark):
    return (quantity.rjust(15) + code.rjust(15) + description.rjust(55) + "1.00".rjust(15) +
            total.rjust(15) + "0.00".rjust(15) + tax.rjust(15) + "$ 0.00".rjust(15) +
            end_mark.rjust(5) + CRLF)


def record(number, account, date, items):
    return CRLF.join(["*" + number, account, date, "03/01/94", "PO-1", ""]) + "".join(items)


CUSTOMERS = CRLF.join(["A100", "Harbor Hardware Co.", "1234", "17 Dock Street", "Port Alden",
                       "B200", "Bayside Bakery", "", "2 Mill Lane", "Port Alden", ""])

# 60 invoices of two rows each for A100 (more than one page holds), one for B200, one for an
# account that is in no customer record.
DATABASE = "".join(
    record(str(1001 + n), "A100", "12/01/26",
           [item_line(str(n + 1), "HAM16", "Claw hammer, 16 oz", "%d.00" % (n + 1), "0.08", ""),
            item_line("2", "ROPE", "Manila rope, per foot", "0.80", "0.00", "END")])
    for n in range(60))
DATABASE += record("2001", "B200", "12/02/26",
                   [item_line("3", "BREAD", "Rye bread, 2 lb", "9.00", "0.74", "END")])
DATABASE += record("3001", "Z999", "12/03/26",
                   [item_line("1", "GHOST", "Nobody's order", "1.00", "0.00", "END")])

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
                for name, data in before.items():
                    self.assertEqual(harness.read_bytes(shop / name), data, name + " changed")
            finally:
                program.keep_shop = False


if __name__ == "__main__":
    harness.main()
