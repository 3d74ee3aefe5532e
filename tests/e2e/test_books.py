"""The books as a shop hands them on: two invoices composed and posted through the window, each
kept in archive/ as the page that was printed; then, without a display, the export read back by
Python's csv reader, the check of the shop, and a reprint that shows the archived invoice marked
COPY. The shop's files stay byte for byte as the window left them, and the exit codes follow the
one table (0 done, 1 the check found errors, 2 a mistake or a file that cannot be read or written).
The export is kept as a picture of a table, and the check's output on a shop with faults as text,
under the screenshots for people to look at."""

import csv
import io
import os
import re
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness
from harness import Tallywick, make_shop, pdf_text
from test_print import SHOP, compose

COLUMNS = ["invoice", "invoice_date", "order_date", "purchase_order", "account", "company",
           "quantity", "code", "description", "price", "line_total", "tax", "invoice_subtotal",
           "invoice_tax", "invoice_total"]


def books(*args, display=False, stdout=None, home=None, cwd=None, wrapper=()):
    """The program in a books mode, as from a terminal (in `cwd`, if given, and run by the
    `wrapper` command, if given): without a display unless asked."""
    env = dict(os.environ)
    if home:
        env["HOME"] = str(home)
    if not display:
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
    return subprocess.run([*wrapper, str(harness.BINARY), *map(str, args)], env=env, timeout=60,
                          stdin=subprocess.DEVNULL, stdout=stdout or subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=cwd)


def shop_bytes(shop):
    return {name: (shop / name).read_bytes() for name in harness.SHOP_FILES}


def words(pdf):
    return pdf_text(pdf, layout=False).split()


def print_and_post(program, shop, number):
    """Prints the invoice composed in the window to "Invoice N.pdf" in the shop and posts it as
    `number`; gives the printed file once the kept copy of the invoice is in the shop's archive/."""
    program.key("alt+p", "Up", "Return")
    program.wait_dialog("Print")
    program.key("Return")  # "Print to File (PDF)", "Invoice N.pdf" in the shop
    program.wait_dialog("?")
    program.key("Return")  # Yes
    program.wait_dialog_gone("?")
    harness.wait_until(lambda: (shop / "archive" / f"{number}.pdf").exists(),
                       what=f"the kept copy of {number}")
    return shop / f"Invoice {number}.pdf"


class Books(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        """The demo shop after two postings through the window."""
        cls.shop = make_shop(files=SHOP)
        cls.printed = {}
        with Tallywick("books_post", shop=cls.shop, keep_shop=True) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            for number in ("1001", "1002"):
                compose(program)  # a posted invoice is never posted again: two invoices
                pdf = print_and_post(program, cls.shop, number)
                cls.printed[number] = pdf_text(pdf)
                pdf.unlink()  # so the next print is not asked whether to overwrite it
                kept = harness.ARTIFACTS / f"books-kept-{number}.pdf"
                kept.write_bytes((cls.shop / "archive" / f"{number}.pdf").read_bytes())
            program.screenshot("books-after-posting")
            assert program.running()

    @classmethod
    def tearDownClass(cls):
        import shutil
        shutil.rmtree(cls.shop, ignore_errors=True)

    def test_each_posting_kept_the_page_it_printed(self):
        self.assertEqual(sorted(p.name for p in (self.shop / "archive").iterdir()),
                         ["1001.pdf", "1002.pdf"])
        for number, printed in self.printed.items():
            kept = self.shop / "archive" / f"{number}.pdf"
            self.assertEqual(pdf_text(kept), printed, number)
            self.assertIn(f"Invoice Number: {number}", printed)
            meta = harness.run("pdfinfo", "-meta", str(kept))
            self.assertRegex(meta, r"pdfaid:part(>|=\")1")
            self.assertRegex(meta, r"pdfaid:conformance(>|=\")B")

    def test_the_export_reads_back_in_a_csv_reader(self):
        before = shop_bytes(self.shop)
        out = self.shop.parent / (self.shop.name + "-books.csv")
        try:
            result = books("--export-csv", self.shop, out)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            data = out.read_bytes()
            self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
            self.assertTrue(data.endswith(b"\r\n"))
            rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
            self.assertEqual(rows[0], COLUMNS)
            today = time.strftime("%m/%d/%y")
            expected = [
                ["1001", today, "03/01/94", "PO-778", "A100", "Harbor Hardware Co.", "2", "HAM16",
                 "Claw hammer, 16 oz", "12.50", "25.00", "2.06", "29.00", "2.06", "31.06"],
                ["1001", today, "03/01/94", "PO-778", "A100", "Harbor Hardware Co.", "10", "ROPE",
                 "Manila rope, per foot", "0.40", "4.00", "0.00", "29.00", "2.06", "31.06"],
            ]
            expected += [["1002"] + row[1:] for row in expected]
            self.assertEqual(rows[1:], expected)
            stdout = books("--export-csv", self.shop, "-")
            self.assertEqual(stdout.stdout, data)
            (harness.ARTIFACTS / "books-export.csv").write_bytes(data)
            self.assertEqual(shop_bytes(self.shop), before)
        finally:
            out.unlink(missing_ok=True)

    def test_the_check_finds_no_faults_and_changes_nothing(self):
        before = shop_bytes(self.shop)
        result = books("--check", self.shop)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, b"no faults found\n", b""))
        self.assertEqual(shop_bytes(self.shop), before)

    def test_the_reprint_is_the_archived_invoice_marked_copy(self):
        before = shop_bytes(self.shop)
        copy = self.shop.parent / (self.shop.name + "-1001.pdf")
        try:
            result = books("--reprint", self.shop, "1001", copy)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            reprinted = words(copy)
            reprinted.remove("COPY")
            self.assertEqual(reprinted, words(self.shop / "archive" / "1001.pdf"))
            harness.pdf_to_png(copy, "books-reprint-1001")
            self.assertEqual(shop_bytes(self.shop), before)

            never = books("--reprint", self.shop, "77", copy)
            self.assertEqual(never.returncode, 2)
            self.assertEqual(never.stderr, b"tallywick: invoice 77 was never posted\n")
        finally:
            copy.unlink(missing_ok=True)


def make_shop_with_invoice(beside):
    """A shop beside `beside` whose database holds one invoice of one line."""
    line = (b"1".rjust(15) + b"NAIL".rjust(15) + b"Nails".rjust(55) + b"0.10".rjust(15) +
            b"0.10".rjust(15) + b"0.10".rjust(15) + b"0.00".rjust(15) + b"$ 0.10".rjust(15) +
            b"END".rjust(5) + b"\r\n")
    return make_shop(files={"win_f6.pas": b"*1001\r\nA100\r\n\r\n\r\n\r\n" + line},
                     parent=beside)


class ExitCodes(unittest.TestCase):
    def test_a_shop_with_faults_is_named_line_by_line_with_exit_code_1(self):
        shop = make_shop(files={
            "win_f1.pas": b"A100\r\nHarbor\r\n\r\n\r\n\r\nA100\r\nHarbor again\r\n\r\n\r\n\r\n",
            "win_f2.pas": b"1001\r\n",
            "win_f5.pas": b"8.25%\r\n",
            "win_f6.pas": (b"*1001\r\nZ9\r\n03/05/94\r\n\r\n\r\n" +
                           b"1".rjust(15) + b"NAIL".rjust(15) + b"Nails".rjust(55) +
                           b"0.10".rjust(15) + b"0.10".rjust(15) + b"0.10".rjust(15) +
                           b"0.00".rjust(15) + b"$ 0.10".rjust(15) + b"END".rjust(5) + b"\r\n"),
        }, omit=("win_f4.pas",))
        try:
            before = {p.name: p.read_bytes() for p in shop.iterdir()}
            result = books("--check", shop)
            output = result.stdout.decode()
            (harness.ARTIFACTS / "books-check-with-faults.txt").write_text(
                output.replace(str(shop), "shop"))
            self.assertEqual(result.returncode, 1, output)
            lines = output.splitlines()
            self.assertEqual(lines[-1], "4 errors, 1 warning")
            for line in lines[:-1]:
                self.assertRegex(line, rf"^{re.escape(str(shop))}/[a-z0-9_.]+(:[0-9]+)?: "
                                       r"(error|warning): ")
            self.assertIn(f"{shop}/win_f4.pas: error: the file is missing", lines)
            self.assertIn(f"{shop}/win_f2.pas:1: error: the next invoice number 1001 is not above "
                          f"every posted number (1001 at win_f6.pas:1): the next posting would "
                          f"repeat a number", lines)
            self.assertEqual({p.name: p.read_bytes() for p in shop.iterdir()}, before)
        finally:
            import shutil
            shutil.rmtree(shop, ignore_errors=True)

    def test_a_shop_edited_with_lf_line_ends_and_no_logo_checks_clean_on_one_line_each(self):
        """The demo shop with LF line ends only, in a folder whose name holds a line end: the
        missing logo is the one warning, its line written with the line end escaped."""
        import shutil
        parent = Path(tempfile.mkdtemp(prefix="tw-lf-"))
        shop = parent / "my\nshop"
        try:
            shutil.copytree(make_shop(omit=("mylogo.bmp",), parent=parent), shop)
            for name in harness.SHOP_FILES:
                if (shop / name).exists():
                    data = (shop / name).read_bytes()
                    (shop / name).write_bytes(data.replace(b"\r\n", b"\n"))
            result = books("--check", shop)
            shown = str(shop).replace("\n", "\\n")
            self.assertEqual((result.returncode, result.stdout.decode(), result.stderr), (
                0, f"{shown}/mylogo.bmp: warning: the file is missing: the page has no logo\n"
                   "0 errors, 1 warning\n", b""))
        finally:
            shutil.rmtree(parent, ignore_errors=True)

    def test_a_folder_and_a_file_beginning_with_a_tilde_are_in_the_home_folder(self):
        shop = make_shop()
        try:
            result = books("--export-csv", f"~/{shop.name}", "~/books.csv", home=shop.parent)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            exported = shop.parent / "books.csv"
            self.assertTrue(exported.read_bytes().startswith(b"\xef\xbb\xbfinvoice,"))
            exported.unlink()
            result = books("--check", f"~/{shop.name}", home=shop.parent)
            self.assertEqual((result.returncode, result.stdout), (0, b"no faults found\n"))
        finally:
            import shutil
            shutil.rmtree(shop, ignore_errors=True)

    def test_usage_and_unreadable_files_are_exit_code_2_with_one_line(self):
        shop = make_shop(omit=("win_f6.pas",))
        try:
            cases = [
                (["--check"], "tallywick: --check takes FOLDER (see tallywick --help)\n"),
                (["--export-csv", shop / "nowhere", "-"],
                 f"tallywick: cannot open the shop folder {shop}/nowhere: No such file or "
                 "directory\n"),
                (["--export-csv", shop, "-"],
                 f"tallywick: cannot read {shop}/win_f6.pas: No such file or directory\n"),
                (["--reprint", shop, "1", shop / "x.pdf"],
                 f"tallywick: cannot read {shop}/win_f6.pas: No such file or directory\n"),
            ]
            for args, message in cases:
                result = books(*args)
                self.assertEqual((result.returncode, result.stdout, result.stderr.decode()),
                                 (2, b"", message), args)
            with open("/dev/full", "wb") as full:
                result = books("--export-csv", make_shop_with_invoice(shop), "-", stdout=full)
            self.assertEqual((result.returncode, result.stderr),
                             (2, b"tallywick: cannot write to standard output: No space left on "
                                 b"device\n"))
            for option in ("--help", "--version"):
                with open("/dev/full", "wb") as full:
                    result = books(option, stdout=full)
                self.assertEqual(result.returncode, 2, option)
                self.assertEqual(result.stderr.decode().count("\n"), 1, result.stderr)
            help_text = books("--help").stdout.decode()
            for mode in ("--export-csv FOLDER FILE", "--check FOLDER",
                         "--reprint FOLDER INVOICE FILE"):
                self.assertIn(mode, help_text)
        finally:
            import shutil
            shutil.rmtree(shop, ignore_errors=True)


class LoadedLibraries(unittest.TestCase):
    def test_the_check_and_the_export_load_no_printing_library(self):
        """libcups, with the TLS, Kerberos and Avahi libraries it brings, is loaded only when a
        job goes to a printer; the books modes print nothing and load none of them."""
        import shutil
        shop = make_shop(files=SHOP)
        try:
            for mode in (["--check", shop], ["--export-csv", shop, "-"]):
                env = dict(os.environ, LD_DEBUG="files")
                env.pop("DISPLAY", None)
                result = subprocess.run([str(harness.BINARY), *map(str, mode)], env=env,
                                        timeout=60, stdin=subprocess.DEVNULL,
                                        capture_output=True)
                self.assertEqual(result.returncode, 0, mode)
                loaded = set(re.findall(r"file=(\S+?) \[0\];  needed by",
                                        result.stderr.decode(errors="replace")))
                self.assertIn("libQt6Core.so.6", loaded, mode)
                printing = {"libcups.so.2", "libgnutls.so.30", "libkrb5.so.3",
                            "libavahi-client.so.3"}
                self.assertEqual(loaded & printing, set(), mode)
        finally:
            shutil.rmtree(shop, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
