"""Printing an invoice as a user does it: compose it from the catalogue with the keyboard, print it
through the system's print dialog to a PDF file (proposed as "Invoice N.pdf" in the shop folder, on
the system's paper), answer Yes to posting, then read the printed page back (its name, maker,
paper and lossless logo too) and compare both data files byte for byte. A print whose file writes
fail (a full disk, made with strace) is reported, offers no posting, and leaves an older file of
that name whole; so is a print to a name that is a device or a pipe, which stays as it was. A posted
invoice printed again comes out under its number with no posting question, and its date stays. A
screenshot of the window and a picture of the printed page are kept for people to look at."""

import os
import shutil
import stat
import subprocess
import time
import unittest
from pathlib import Path

import harness
from harness import Tallywick, make_shop, pdf_pages, pdf_text, pdf_to_png, pdf_words

CRLF = "\r\n"

SHOP = {
    "win_f1.pas": CRLF.join(["A100", "Harbor Hardware Co.", "1234", "17 Dock Street",
                             "Port Alden, ME 04001", ""]).encode("latin-1"),
    "win_f2.pas": b"1001\r\n",
    "win_f3.pas": CRLF.join(["HAM16", "Claw hammer, 16 oz", "12.50", "YES",
                             "ROPE", "Manila rope, per foot", "0.40", "NO", ""]).encode("latin-1"),
    "win_f5.pas": b"0.0825\r\n",
    "win_f6.pas": b"",
}


def right(text, width):
    return text.rjust(width)


def item_line(quantity, code, description, price, total, subtotal, tax, grand_total, end_mark):
    return (right(quantity, 15) + right(code, 15) + right(description, 55) + right(price, 15) +
            right(total, 15) + right(subtotal, 15) + right(tax, 15) + right(grand_total, 15) +
            right(end_mark, 5) + CRLF)


def compose(program):
    """Composes the invoice of SHOP from the catalogue: A100, HAM16 x 2 and ROPE x 10."""
    program.key("alt+i", "s")
    program.wait_dialog("Account Number")
    program.type("A100")
    program.key("Return")
    program.wait_dialog("ORDER  DATE")
    program.type("03/01/94")
    program.key("Return")
    program.wait_dialog("PURCHASE ORDER")
    program.type("PO-778")
    program.key("Return")
    for code, quantity, more in (("HAM16", "2", "y"), ("ROPE", "10", "n")):
        program.wait_dialog("CODE  NUMBER")
        program.type(code)
        program.key("Return")
        program.wait_dialog("QUANITY")
        program.type(quantity)
        program.key("Return")
        program.wait_dialog("More Products?")
        program.key(more)
    program.wait_dialog_gone("More Products?")



def print_over_and_read_error(program):
    """Prints the invoice to the proposed file, says Yes if Qt's dialog asks before printing over
    what stands under that name, and gives the lines of the ERROR box that follows."""
    program.key("alt+p", "Up", "Return")
    program.wait_dialog("Print")
    program.key("Return")
    overwrite = program.wait_top_level(
        lambda n: harness.is_dialog(n) and any(
            "already exists" in t for t in harness.texts(n)) or
        harness.name(n) == "ERROR", "the overwrite question or the message")
    if harness.name(overwrite) != "ERROR":
        program.key("alt+y")
    message = program.wait_dialog("ERROR")
    program.screenshot("message")
    return [line for text in harness.texts(message) for line in harness.lines(text) if line]

class FailedWrites:
    """strace attached to a running program, failing every write into the files at `paths` with
    ENOSPC (a full disk) until the block ends. Only this strace is stopped afterwards."""

    def __init__(self, pid, *paths):
        self.pid = pid
        self.paths = paths
        self.strace = None

    def __enter__(self):
        path_options = [option for path in self.paths for option in ("-P", str(path))]
        self.strace = subprocess.Popen(
            ["strace", "-f", "-p", str(self.pid), *path_options, "-e", "trace=write",
             "-e", "inject=write:error=ENOSPC", "-o", "/dev/null"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

        def attached():
            if self.strace.poll() is not None:
                raise harness.HarnessError("strace could not attach: " +
                                           self.strace.stderr.read().decode(errors="replace"))
            status = Path(f"/proc/{self.pid}/status").read_text()
            return any(line.split()[1:] != ["0"] for line in status.splitlines()
                       if line.startswith("TracerPid:"))

        harness.wait_until(attached, 10, "strace to attach to the program")
        return self

    def __exit__(self, *exc):
        self.strace.terminate()
        try:
            self.strace.wait(10)
        except subprocess.TimeoutExpired:
            self.strace.kill()
            self.strace.wait(5)
        return False


class PrintInvoice(unittest.TestCase):
    def test_composed_invoice_prints_to_pdf_and_posts_under_the_printed_number(self):
        shop = make_shop(files=SHOP)
        program = Tallywick("print_invoice", shop=shop, keep_shop=True)
        program.extra_env = {"PAPERSIZE": "letter"}  # the system's paper, as paperconf gives it
        with program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                today = time.strftime("%m/%d/%y")
                compose(program)
                window = program.wait_window("^TALLYWICK$")
                program.screenshot("window", window=window)

                program.key("alt+p", "Up", "Return")  # the "Print" item, last in its menu
                program.wait_dialog("Print")
                program.screenshot("print-dialog")
                program.key("Return")  # no printer here: "Print to File (PDF)", "Invoice 1001.pdf"
                program.wait_dialog("?")
                program.screenshot("post-question")
                pdf = shop / "Invoice 1001.pdf"
                self.assertTrue(pdf.exists(), "nothing was printed to " + str(pdf))
                self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1001\r\n",
                                 "the number moved before the question was answered")
                program.key("Return")  # Yes
                program.wait_dialog_gone("?")

                self.check_printed_page(pdf, today)
                self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1002\r\n")
                record = (CRLF.join(["*1001", "A100", today, "03/01/94", "PO-778", ""]) +
                          item_line("2", "HAM16", "Claw hammer, 16 oz", "12.50", "25.00", "29.00",
                                    "2.06", "$ 31.06", "") +
                          item_line("10", "ROPE", "Manila rope, per foot", "0.40", "4.00", "29.00",
                                    "0.00", "$ 31.06", "END"))
                self.assertEqual(harness.read_bytes(shop / "win_f6.pas").decode("latin-1"), record)
                self.assertTrue(program.running())
            finally:
                program.keep_shop = False

    def test_a_posted_invoice_printed_again_is_the_same_invoice_and_is_not_posted_again(self):
        shop = make_shop(files=SHOP)
        with Tallywick("print_again", shop=shop) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            today = time.strftime("%m/%d/%y")
            compose(program)
            program.key("alt+p", "Up", "Return")
            program.wait_dialog("Print")
            program.key("Return")
            program.wait_dialog("?")
            program.key("Return")  # Yes: posted as 1001
            program.wait_dialog_gone("?")
            pdf = shop / "Invoice 1001.pdf"
            harness.wait_until(lambda: (shop / "archive" / "1001.pdf").exists(),
                               what="the kept copy of invoice 1001")
            database = harness.read_bytes(shop / "win_f6.pas")
            self.assertTrue(database.startswith(b"*1001\r\n"), database)
            first = pdf.rename(shop / "first print.pdf")

            # "One more copy, please": the same invoice under the same number, and no question.
            program.key("alt+p", "Up", "Return")
            program.wait_dialog("Print")
            program.key("Return")  # the proposed file, which must be "Invoice 1001.pdf" again
            harness.wait_until(pdf.exists, what="the second print, " + str(pdf))
            time.sleep(1)
            self.assertEqual([harness.name(n) for n in program.top_levels()
                              if harness.is_dialog(n)], [], "no posting question")
            program.screenshot("window", window=program.wait_window("^TALLYWICK$"))
            self.assertEqual(pdf_text(pdf), pdf_text(first))
            self.assertIn("Invoice Number: 1001", pdf_text(pdf))
            self.assertRegex(harness.run("pdfinfo", str(pdf)), r"(?m)^Title: +Invoice 1001$")

            # Its date is not changed afterwards.
            program.key("alt+i", "i")  # "Enter &Invoice Date"
            box = program.wait_dialog("Invoice Posted")
            self.assertIn("Invoice 1001 is posted.", [line for text in harness.texts(box)
                                                      for line in harness.lines(text)])
            program.screenshot("date-of-posted-invoice")
            program.key("Return")
            program.wait_dialog_gone("Invoice Posted")
            self.assertIn("Invoice Date: " + today, pdf_text(pdf))

            # One invoice 1001: in the database, in the next number and among the kept copies.
            self.assertEqual(harness.read_bytes(shop / "win_f6.pas"), database)
            self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1002\r\n")
            self.assertEqual(sorted(p.name for p in (shop / "archive").iterdir()), ["1001.pdf"])
            self.assertEqual(sorted(p.name for p in shop.glob("Invoice*")), ["Invoice 1001.pdf"])
            self.assertTrue(program.running())

    def test_a_write_that_fails_is_reported_and_nothing_is_offered_for_posting(self):
        if shutil.which("strace") is None:
            self.fail("strace is not installed (Debian's strace): it injects the failed writes")
        shop = make_shop(files=SHOP)
        with Tallywick("print_write_fails", shop=shop, keep_shop=True) as program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                compose(program)
                # An older print of the same name, which a failed print must leave whole.
                pdf = shop / "Invoice 1001.pdf"
                pdf.write_bytes(b"an earlier print\n")
                # The output file, and the scratch file it is written as first.
                with FailedWrites(program.pid, pdf, pdf.with_name("Invoice 1001.pdf.partial")):
                    lines = print_over_and_read_error(program)
                    self.assertIn("Printing failed.", lines)
                    self.assertIn(f"Cannot write {pdf}: No space left on device", lines)
                    program.key("Return")
                    program.wait_dialog_gone("ERROR")
                time.sleep(1)
                self.assertEqual([harness.name(n) for n in program.top_levels()
                                  if harness.is_dialog(n)], [], "no posting question")
                self.assertEqual(pdf.read_bytes(), b"an earlier print\n")
                self.assertEqual(sorted(p.name for p in shop.glob("Invoice*")),
                                 ["Invoice 1001.pdf"], "no scratch file is left behind")
                self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1001\r\n")
                self.assertEqual(harness.read_bytes(shop / "win_f6.pas"), b"")
                self.assertTrue(program.running())
            finally:
                program.keep_shop = False

    def test_a_name_that_is_a_device_or_a_pipe_is_refused_and_kept(self):
        for kind, make, is_kind in (
                # A node of the null device, and a pipe no one reads, under the proposed name.
                ("device", lambda path: os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3)),
                 stat.S_ISCHR),
                ("pipe", lambda path: os.mkfifo(path, 0o666), stat.S_ISFIFO)):
            with self.subTest(kind):
                self.refused_and_kept(kind, make, is_kind)

    def refused_and_kept(self, kind, make, is_kind):
        shop = make_shop(files=SHOP)
        with Tallywick(f"print_to_{kind}", shop=shop, keep_shop=True) as program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                compose(program)
                device = shop / "Invoice 1001.pdf"
                make(device)
                lines = print_over_and_read_error(program)
                self.assertIn("Printing failed.", lines)
                self.assertIn(f"Cannot write {device}: Not a regular file", lines)
                program.key("Return")
                program.wait_dialog_gone("ERROR")
                time.sleep(1)
                self.assertEqual([harness.name(n) for n in program.top_levels()
                                  if harness.is_dialog(n)], [], "no posting question")
                self.assertTrue(is_kind(device.lstat().st_mode), f"the {kind} is kept")
                self.assertEqual(sorted(p.name for p in shop.glob("Invoice*")),
                                 ["Invoice 1001.pdf"], "no scratch file is left behind")
                self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1001\r\n")
                self.assertEqual(harness.read_bytes(shop / "win_f6.pas"), b"")
                self.assertTrue(program.running())
            finally:
                program.keep_shop = False

    def check_printed_page(self, pdf, today):
        pdf_to_png(pdf, "print_invoice-page")
        self.assertEqual(pdf_pages(pdf), 1)
        info = harness.run("pdfinfo", str(pdf))
        self.assertRegex(info, r"(?m)^Title: +Invoice 1001$")
        self.assertRegex(info, r"(?m)^Creator: +TALLYWICK \d+\.\d+")
        self.assertRegex(info, r"(?m)^Page size: +612 x 792 pts \(letter\)$")
        # The shop's logo, kept without lossy compression.
        images = harness.run("pdfimages", "-list", str(pdf)).splitlines()[2:]
        self.assertEqual(len(images), 1, images)
        self.assertNotIn("jpeg", images[0])
        self.assertEqual(images[0].split()[5], "rgb", images[0])
        text = pdf_text(pdf)
        for expected in ("BILL TO:", "Harbor Hardware Co.", "PO Box 1234", "17 Dock Street",
                         "Port Alden, ME 04001", "Invoice Date: " + today,
                         "Order Date: 03/01/94", "Invoice Number: 1001", "PO Number: PO-778",
                         "Account Number: A100", "Claw hammer, 16 oz", "Manila rope, per foot",
                         "Sub Total", "29.00", "2.06", "$ 31.06", "Thank You, Please Call Again"):
            self.assertIn(expected, text)
        self.assertNotIn("END", text)

        # Places relative to "BILL" at page unit (30, -200): 0.72 pt per unit, whatever margins
        # the printer has.
        words = {}
        for _, word, x0, y0, x1, _ in pdf_words(pdf):
            words.setdefault(word, []).append((x0, y0, x1))
        bill_x, bill_y, _ = words["BILL"][0]

        def at(word, x, y, index=0, right_edge=False):
            x0, y0, x1 = words[word][index]
            self.assertAlmostEqual((x1 if right_edge else x0) - bill_x, (x - 30) * 0.72,
                                   delta=1.5, msg=word)
            self.assertAlmostEqual(y0 - bill_y, (-200 - y) * 0.72, delta=2.0, msg=word)

        at("Number:", 510, -250, right_edge=True)
        at("1001", 515, -250)
        at("HAM16", 85, -380)
        at("ROPE", 85, -395)
        at("4.00", 560, -395)
        at("29.00", 620, -725, right_edge=True)
        at("Thank", 75, -740)
        at("$", 540, -774)


if __name__ == "__main__":
    harness.main()
