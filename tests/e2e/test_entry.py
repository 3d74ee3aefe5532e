"""Composing invoices from the keyboard only, as a user does: a catalogue invoice of two lines and
a manual invoice of one line, then an account that is not on file; and a catalogue invoice of 21
lines, the most an invoice holds, which the program ends itself without asking for a 22nd; and
"Enter Tax", which offers the stored rate and refuses a percentage. Every prompt and message is
read as a screen reader meets it (caption, prompt, the offered text in the focused edit, wholly
selected), and after each invoice the main window is back with nothing left open. Screenshots of
a prompt, a question and the window after each invoice are kept for people to look at."""

import time
import unittest

import harness
from harness import Tallywick, find, is_dialog, make_shop, role, text_of, texts

CRLF = "\r\n"

SHOP = {
    "win_f1.pas": CRLF.join(["A100", "Harbor Hardware Co.", "1234", "17 Dock Street",
                             "Port Alden, ME 04001", ""]).encode("latin-1"),
    "win_f2.pas": b"1001\r\n",
    "win_f3.pas": CRLF.join(["HAMMER", "Claw hammer, 16 oz", "12.50", "YES",
                             "ROPE", "Manila rope, per foot", "0.40", "NO", ""]).encode("latin-1"),
    "win_f5.pas": b"0.0825\r\n",
    "win_f6.pas": b"",
}

EDIT_ROLES = ("text", "entry")


class Entry(unittest.TestCase):
    def answer_prompt(self, program, caption, prompt, offered, typed=None, shot=None):
        """Waits for the prompt, checks what it shows and offers, then types `typed` over the
        offered text (None keeps it) and confirms with Enter."""
        dialog = program.wait_dialog(caption)
        shown = texts(dialog)
        self.assertIn(prompt, shown, f"prompt {caption!r} shows {shown}")
        focused = harness.wait_until(
            lambda: (lambda n: n if n is not None and role(n) in EDIT_ROLES else None)(
                program.focused()),
            what=f"the edit of {caption!r} to have the focus")
        self.assertEqual(text_of(focused), offered, f"text offered by {caption!r}")
        if offered:
            selection = harness.safe(lambda: focused.queryText().getSelection(0))
            self.assertEqual(tuple(selection or ()), (0, len(offered)),
                             f"the offered text of {caption!r} is not wholly selected")
        if shot:
            program.screenshot(shot)
        if typed is not None:
            program.type(typed)
        program.key("Return")
        program.wait_dialog_gone(caption)

    def answer_message(self, program, caption, text, key, shot=None):
        box = program.wait_dialog(caption)
        shown = texts(box)
        self.assertTrue(any(text in line for line in shown), f"{caption!r} shows {shown}")
        if shot:
            program.screenshot(shot)
        program.key(key)
        program.wait_dialog_gone(caption)

    def assert_window_back(self, program, shot):
        """Nothing left open over the main window, which has the keyboard again."""
        program.wait_no_top_level(is_dialog, "every prompt and message to close")
        window = program.wait_window("^TALLYWICK$")
        harness.wait_until(lambda: program.active_window() == window,
                           what="the main window to be active again")
        time.sleep(0.5)  # the repaint the entry asked for
        program.screenshot(shot, window=window)
        self.assertTrue(program.running())

    def test_catalogue_and_manual_invoices_from_the_keyboard(self):
        with Tallywick("entry", shop=make_shop(files=SHOP)) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            today = time.strftime("%m/%d/%y")

            program.key("alt+i", "s")  # "&Start Auto Invoice"
            self.answer_prompt(program, "Account Number", "Enter Account No:", "", "A100")
            self.answer_prompt(program, "ORDER  DATE", "Enter Order Date:", today, None,
                               shot="order-date-prompt")
            self.answer_prompt(program, "PURCHASE ORDER", "Enter Purchase Order:", "", "PO-1")
            self.answer_prompt(program, "CODE  NUMBER", "Enter Product Code Number:", "", "HAMMER")
            self.answer_prompt(program, "QUANITY", "Enter Quanity of Product:", "", "2")
            self.answer_message(program, "More Products?", "Do another Product?", "y",
                                shot="more-products")
            self.answer_prompt(program, "CODE  NUMBER", "Enter Product Code Number:", "HAMMER",
                               "ROPE")
            self.answer_prompt(program, "QUANITY", "Enter Quanity of Product:", "2", "10")
            self.answer_message(program, "More Products?", "Do another Product?", "n")
            self.assert_window_back(program, "after-catalogue-invoice")

            # The kept texts come back; Enter answers Yes at the taxable question.
            program.key("alt+i", "t")  # "S&tart Manual Invoice"
            self.answer_prompt(program, "Account Number", "Enter Account No:", "A100")
            self.answer_prompt(program, "ORDER  DATE", "Enter Order Date:", today)
            self.answer_prompt(program, "PURCHASE ORDER", "Enter Purchase Order:", "PO-1", "PO-2")
            self.answer_prompt(program, "CODE  NUMBER", "Enter Product Code Number:", "ROPE",
                               "LATCH")
            self.answer_prompt(program, "DESCRIPTION", "Enter Product Description:",
                               "Manila rope, per foot", "Gate latch, fitted")
            self.answer_prompt(program, "UNIT PRICE", "Enter Product Price:", "0.40", "8.00")
            self.answer_prompt(program, "QUANITY", "Enter Quanity of Product:", "10", "1")
            self.answer_message(program, " TAX?", "Is Product Taxable?", "Return",
                                shot="taxable-question")
            self.answer_message(program, "More Products?", "Do another Product?", "n")
            self.assert_window_back(program, "after-manual-invoice")

            # A rejected input ends the command after one message; Enter closes it.
            program.key("alt+i", "s")
            self.answer_prompt(program, "Account Number", "Enter Account No:", "A100", "Z9")
            self.answer_message(program, "ERROR", "Cannot find Account", "Return",
                                shot="cannot-find-account")
            self.assert_window_back(program, "after-rejected-account")

    def test_enter_tax_offers_the_stored_rate_and_refuses_a_percentage(self):
        shop = make_shop(files=SHOP)
        with Tallywick("enter_tax", shop=shop) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            # The rate as stored is offered, not the account number typed last.
            program.key("alt+i", "e")  # "&Enter Tax"
            self.answer_prompt(program, "TAXES", "Enter Tax for Your Area:", "0.0825", "8.25")
            self.answer_message(program, "ERROR", "for 8.25 % enter 0.0825.", "Return",
                                shot="refused-rate")
            self.assertEqual(harness.read_bytes(shop / "win_f5.pas"), b"0.0825\r\n")
            self.assert_window_back(program, "after-refused-rate")

            program.key("alt+i", "e")
            self.answer_prompt(program, "TAXES", "Enter Tax for Your Area:", "0.0825", "0.07")
            harness.wait_until(lambda: harness.read_bytes(shop / "win_f5.pas") == b"0.07\r\n",
                               what="the new rate in win_f5.pas")
            self.assert_window_back(program, "after-rate")

    def test_the_twenty_first_line_fills_the_invoice(self):
        with Tallywick("entry_full", shop=make_shop(files=SHOP)) as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            program.key("alt+i", "s")  # "&Start Auto Invoice"
            for caption, typed in (("Account Number", "A100"), ("ORDER  DATE", None),
                                   ("PURCHASE ORDER", "PO-21")):
                program.wait_dialog(caption)
                if typed is not None:
                    program.type(typed)
                program.key("Return")
                program.wait_dialog_gone(caption)
            for line in range(1, 22):
                for caption, typed in (("CODE  NUMBER", "ROPE"), ("QUANITY", str(line))):
                    program.wait_dialog(caption)
                    program.type(typed)
                    program.key("Return")
                    program.wait_dialog_gone(caption)
                if line < 21:
                    self.answer_message(program, "More Products?", "Do another Product?", "y")
            # The 21st line is not followed by the question: a box says the invoice is full.
            box = program.wait_top_level(is_dialog, "the box after the 21st line")
            self.assertEqual(harness.name(box), "Invoice Full", f"shows {texts(box)}")
            self.assertTrue(any("is full" in line for line in texts(box)), texts(box))
            self.assertTrue(any("new invoice" in line for line in texts(box)), texts(box))
            program.screenshot("invoice-full")
            program.key("Return")
            program.wait_dialog_gone("Invoice Full")
            self.assert_window_back(program, "after-21-lines")
            program.key("End")
            time.sleep(0.5)
            program.screenshot("after-21-lines-end", window=program.wait_window("^TALLYWICK$"))
            self.assertTrue(program.running())


if __name__ == "__main__":
    harness.main()
