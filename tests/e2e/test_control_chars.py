"""Texts pasted with a control character in them, as a user pastes them: the text put on the
clipboard with xclip, Ctrl+V in the program's edit. What the edit takes ends at the control
character (a tab becomes a blank), so the files stay whole: a product described as "Widget"
Ctrl-Z " deluxe" leaves the product file readable for the next New Code, and an invoice whose
purchase order and line description held a Ctrl-Z is posted whole, with the invoice after it
in the database and in the printed report. The New Account dialog still refuses such a
character with its own warning. Screenshots are kept for people to look at."""

import shutil
import subprocess
import time
import unittest

import harness
from harness import Tallywick, make_shop, pdf_text, text_of

CRLF = "\r\n"
CTRL_Z = "\x1a"


def crlf(*lines):
    return "".join(line + CRLF for line in lines).encode("latin-1")


SHOP = {
    "win_f1.pas": crlf("A100", "Harbor Hardware Co.", "1234", "17 Dock Street",
                       "Port Alden, ME 04001"),
    "win_f2.pas": b"1001\r\n",
    "win_f3.pas": crlf("HAMMER", "Claw hammer, 16 oz", "12.50", "YES"),
    "win_f5.pas": b"0.0825\r\n",
    "win_f6.pas": b"",
}


def item_line(quantity, code, description, price, total, subtotal, tax, grand_total, end_mark):
    widths = (15, 15, 55, 15, 15, 15, 15, 15, 5)
    fields = (quantity, code, description, price, total, subtotal, tax, grand_total, end_mark)
    return "".join(field.rjust(width) for field, width in zip(fields, widths)) + CRLF


class Clipboard:
    """xclip serving `text` as the clipboard until the block ends; only this xclip is stopped."""

    def __init__(self, text):
        self.text = text
        self.xclip = None

    def __enter__(self):
        if shutil.which("xclip") is None:
            raise harness.HarnessError("'xclip' is not installed (scripts/setup-deps.sh installs it)")
        # -quiet keeps xclip in the foreground, serving the clipboard, until it is stopped.
        self.xclip = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        self.xclip.stdin.write(self.text.encode("utf-8"))
        self.xclip.stdin.close()

        def served():
            out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                                 timeout=10)
            return out.returncode == 0 and out.stdout == self.text.encode("utf-8")

        harness.wait_until(served, 10, "xclip to serve the clipboard")
        return self

    def __exit__(self, *exc):
        self.xclip.terminate()
        try:
            self.xclip.wait(5)
        except subprocess.TimeoutExpired:
            self.xclip.kill()
            self.xclip.wait(5)
        return False


class ControlCharacters(unittest.TestCase):
    def setUp(self):
        self.shop = make_shop(files=SHOP)
        self.program = Tallywick("control_chars", shop=self.shop).start()
        self.addCleanup(self.program.close)
        self.program.wait_window("^TALLYWICK$")
        self.program.main_frame()

    def file(self, name):
        return harness.read_bytes(self.shop / name)

    def paste(self, text):
        with Clipboard(text):
            self.program.key("ctrl+v")

    def focused_text(self):
        return text_of(self.program.focused())

    def prompt(self, caption, typed=None, pasted=None, shown=None):
        """Answers a prompt: types or pastes over the offered text, checks what the edit shows,
        and confirms with Enter."""
        self.program.wait_dialog(caption)
        harness.wait_until(lambda: self.program.focused() is not None,
                           what=f"the edit of {caption!r} to have the focus")
        if typed is not None:
            self.program.type(typed)
        if pasted is not None:
            self.paste(pasted)
        if shown is not None:
            self.assertEqual(self.focused_text(), shown, f"the edit of {caption!r}")
            self.program.screenshot(caption.lower().replace(" ", "-") + "-pasted")
        self.program.key("Return")
        self.program.wait_dialog_gone(caption)

    def print_and_post(self):
        """Prints the invoice to "Invoice N.pdf" in the shop and answers Yes to posting it."""
        program = self.program
        program.key("alt+p", "Up", "Return")  # the "Print" item, last in its menu
        program.wait_dialog("Print")
        program.key("Return")  # no printer here: "Print to File (PDF)"
        program.wait_dialog("?")
        program.key("Return")  # Yes
        program.wait_dialog_gone("?")
        for pdf in program.shop.glob("Invoice [0-9]*.pdf"):
            pdf.unlink()

    def test_a_product_described_with_a_ctrl_z_leaves_the_product_file_whole(self):
        program = self.program
        for code, description, price in (("W1", "Widget" + CTRL_Z + " deluxe", "4.25"),
                                          ("W2", "Spanner\tset", "3.00")):
            program.key("alt+i", "n")  # "&New Code"
            program.wait_dialog("New Product Code")
            program.type(code)
            program.key("Tab")
            self.paste(description)
            shown = description.split(CTRL_Z)[0].replace("\t", " ")
            self.assertEqual(self.focused_text(), shown)
            program.screenshot("new-code-" + code)
            program.key("Tab")
            program.type(price)
            program.key("Return")
            program.wait_dialog_gone("New Product Code")
        self.assertEqual(self.file("win_f3.pas"),
                         SHOP["win_f3.pas"] + crlf("W1", "Widget", "4.25", "NO",
                                                   "W2", "Spanner set", "3.00", "NO"))

        # The product after the pasted one is found by an invoice.
        program.key("alt+i", "s")  # "&Start Auto Invoice"
        self.prompt("Account Number", typed="A100")
        self.prompt("ORDER  DATE", typed="03/01/94")
        self.prompt("PURCHASE ORDER", typed="PO-9")
        self.prompt("CODE  NUMBER", typed="W2")
        self.prompt("QUANITY", typed="2")
        program.wait_dialog("More Products?")
        program.key("n")
        program.wait_dialog_gone("More Products?")
        self.assertTrue(program.running())

    def test_an_invoice_with_a_pasted_ctrl_z_is_posted_whole_and_the_next_one_reported(self):
        program = self.program
        today = time.strftime("%m/%d/%y")
        program.key("alt+i", "t")  # "S&tart Manual Invoice"
        self.prompt("Account Number", typed="A100")
        self.prompt("ORDER  DATE", typed="03/01/94")
        self.prompt("PURCHASE ORDER", pasted="PO" + CTRL_Z + "1", shown="PO")
        self.prompt("CODE  NUMBER", typed="LATCH")
        self.prompt("DESCRIPTION", pasted="Gate" + CTRL_Z + "latch", shown="Gate")
        self.prompt("UNIT PRICE", typed="8.00")
        self.prompt("QUANITY", typed="1")
        program.wait_dialog(" TAX?")
        program.key("Return")  # Yes
        program.wait_dialog("More Products?")
        program.key("n")
        program.wait_dialog_gone("More Products?")
        self.print_and_post()

        program.key("alt+i", "s")  # "&Start Auto Invoice"
        self.prompt("Account Number", typed="A100")
        self.prompt("ORDER  DATE", typed="03/02/94")
        self.prompt("PURCHASE ORDER", pasted="PO\t2", shown="PO 2")
        self.prompt("CODE  NUMBER", typed="HAMMER")
        self.prompt("QUANITY", typed="1")
        program.wait_dialog("More Products?")
        program.key("n")
        program.wait_dialog_gone("More Products?")
        self.print_and_post()

        database = (CRLF.join(["*1001", "A100", today, "03/01/94", "PO", ""]) +
                    item_line("1", "LATCH", "Gate", "8.00", "8.00", "8.00", "0.66", "$ 8.66",
                              "END") +
                    CRLF.join(["*1002", "A100", today, "03/02/94", "PO 2", ""]) +
                    item_line("1", "HAMMER", "Claw hammer, 16 oz", "12.50", "12.50", "12.50",
                              "1.03", "$ 13.53", "END"))
        self.assertEqual(self.file("win_f6.pas").decode("latin-1"), database)
        self.assertEqual(self.file("win_f2.pas"), b"1003\r\n")

        program.key("alt+i", "r")  # "&Report"
        program.wait_dialog("Print")
        program.key("Return")
        pdf = program.shop / "Invoice report.pdf"
        harness.wait_until(lambda: pdf.exists() and pdf.stat().st_size > 0,
                           what="the printed report")
        harness.wait_until(lambda: not any(harness.is_dialog(node)
                                           for node in program.top_levels()),
                           what="the printing box to go")
        text = pdf_text(pdf, layout=False)
        for shown in ("1001", "Gate", "1002", "Claw hammer, 16 oz"):
            self.assertIn(shown, text, "the report misses " + shown)
        self.assertTrue(program.running())

    def test_the_new_account_dialog_refuses_a_pasted_ctrl_z_with_its_own_warning(self):
        program = self.program
        before = self.file("win_f1.pas")
        program.key("alt+i", "c")  # "New &Customer"
        program.wait_dialog("Start New Account")
        self.paste("B" + CTRL_Z + "200")
        program.key("Return")
        warning = program.wait_dialog("Data error")
        self.assertIn("Invalid character", harness.texts(warning))
        program.screenshot("new-account-ctrl-z")
        program.key("Return")
        program.wait_dialog_gone("Data error")
        program.key("Escape")
        program.wait_dialog_gone("Start New Account")
        self.assertEqual(self.file("win_f1.pas"), before)


if __name__ == "__main__":
    harness.main()
