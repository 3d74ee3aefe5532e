"""The maintenance dialogs from the keyboard: a customer and a product added through their
dialogs (a refused character corrected on the way), both found in the delete dialog's lists and
deleted, and the invoice database emptied; a unit price that does not read refused with the dialog
kept open; the files compared byte for byte at every step, and a screenshot of each dialog and
question kept for people to look at."""

import time
import unittest

import harness
from harness import (Tallywick, find, find_all, has_state, make_shop, name, read_bytes, role,
                     run, text_of, texts)


def crlf(*lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


CUSTOMERS = crlf("A100", "Harbor Hardware Co.", "1234", "17 Dock Street", "Port Alden, ME 04001",
                 "B200", "Maple Leaf Bakery", "", "220 Main Street", "Riverton, VT 05401")
PRODUCTS = crlf("H1", "Claw hammer", "12.50", "YES", "N7", "Nails, box of 100", "3.10", "NO")
DATABASE = (crlf("*1001", "A100", "03/05/94", "03/01/94", "PO 77")
            + (" " * 160 + "  END").encode() + b"\r\n")

NEW_CUSTOMER = ("E2E100", "Keyboard Co", "42", "7 Key St", "Austin, TX 78701")
NEW_PRODUCT = ("E2EP1", "Test product", "4.25", "YES")


class MaintenanceDialogs(unittest.TestCase):
    def setUp(self):
        self.shop = make_shop(files={"win_f1.pas": CUSTOMERS, "win_f3.pas": PRODUCTS,
                                     "win_f6.pas": DATABASE})
        self.program = Tallywick("dialogs", shop=self.shop).start()
        self.addCleanup(self.program.close)
        self.program.wait_window("^TALLYWICK$")
        self.program.main_frame()

    # helpers

    def file(self, name):
        return read_bytes(self.shop / name)

    def dialog_window(self, caption):
        """The X window id of the program's dialog with this caption, for a screenshot."""
        pattern = "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in caption)
        return harness.wait_until(lambda: self.program.windows(f"^{pattern}$"), what=caption)[0]

    def snapshot(self, caption, label):
        self.program.screenshot(label, window=self.dialog_window(caption))
        self.program.screenshot(label + "-screen")

    def focused_name(self):
        node = self.program.focused()
        return name(node) if node is not None else None

    def tab_to(self, control_name, limit=8):
        """Moves the focus with Tab to the control of that name, as a keyboard user does."""
        for _ in range(limit):
            if self.focused_name() == control_name:
                return
            self.program.key("Tab")
        self.assertEqual(self.focused_name(), control_name, "Tab never reached the control")

    def list_entries(self, dialog):
        box = find(dialog, "list")
        self.assertIsNotNone(box, f"no list in the dialog: {texts(dialog)}")
        return [name(item) for item in find_all(box, "list item")]

    def click_entry(self, dialog, entry):
        # The list is no tab stop; its entries are picked with the mouse.
        items = [item for item in find_all(find(dialog, "list"), "list item") if name(item) == entry]
        self.assertTrue(items, f"{entry!r} is not listed")
        x, y, width, height = items[0].queryComponent().getExtents(harness.pyatspi.DESKTOP_COORDS)
        run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1")
        time.sleep(harness.SETTLE_SECONDS)

    def retype_refused(self, caption, field, refused, retyped):
        """After a refusal the field is focused with its whole text selected, so typing replaces
        it; types `retyped` and confirms the dialog, which closes."""
        focused = self.program.focused()
        self.assertEqual(name(focused), field)
        self.assertEqual(text_of(focused), refused)
        self.program.type(retyped)
        self.program.key("Return")
        self.program.wait_dialog_gone(caption)

    def answer_question(self, caption, text, shot):
        box = self.program.wait_dialog(caption)
        self.assertIn(text, texts(box))
        self.snapshot(caption, shot)
        self.program.key("Return")  # Yes, the default button
        self.program.wait_dialog_gone(caption)

    # the test

    def test_add_find_and_delete_a_customer_and_a_product_then_empty_the_database(self):
        program = self.program

        # New Customer, with a refused character in the address first.
        program.key("alt+i")
        program.key("c")
        dialog = program.wait_dialog("Start New Account")
        self.assertEqual(self.focused_name(), "Account Number:")
        account, company, box, address, city = NEW_CUSTOMER
        for text in (account, company, box, address + " #2"):
            program.type(text)
            program.key("Tab")
        program.type(city)
        self.snapshot("Start New Account", "new-account")
        program.key("Return")
        warning = program.wait_dialog("Data error")
        self.assertIn("Invalid character", texts(warning))
        self.snapshot("Data error", "invalid-character")
        program.key("Return")
        program.wait_dialog_gone("Data error")
        self.assertEqual(self.file("win_f1.pas"), CUSTOMERS)
        self.retype_refused("Start New Account", "Address:", address + " #2", address)
        self.assertEqual(self.file("win_f1.pas"), CUSTOMERS + crlf(*NEW_CUSTOMER))

        # New Code, taxable.
        program.key("alt+i")
        program.key("n")
        program.wait_dialog("New Product Code")
        code, description, price, _ = NEW_PRODUCT
        for text in (code, description, price):
            program.type(text)
            program.key("Tab")
        self.assertEqual(self.focused_name(), "Yes")
        program.key("space")
        dialog = program.wait_dialog("New Product Code")
        yes = find(dialog, name_is="Yes", predicate=lambda n: role(n) != "label")
        self.assertTrue(has_state(yes, harness.pyatspi.STATE_CHECKED), "Yes is not checked")
        self.snapshot("New Product Code", "new-product-code")
        program.key("Return")
        program.wait_dialog_gone("New Product Code")
        self.assertEqual(self.file("win_f3.pas"), PRODUCTS + crlf(*NEW_PRODUCT))

        # Delete: the new customer and the new product are listed, in file order, and deleted.
        program.key("alt+i")
        program.key("d")
        dialog = program.wait_dialog("Delete Procedure")
        self.assertEqual(self.list_entries(dialog), [])
        self.tab_to("List Accounts")
        program.key("space")
        harness.wait_until(lambda: self.list_entries(dialog), what="the listed accounts")
        self.assertEqual(self.list_entries(dialog), ["A100", "B200", "E2E100"])
        self.snapshot("Delete Procedure", "delete-accounts")
        self.click_entry(dialog, "E2E100")
        self.answer_question("Delete this customer?", "E2E100", "delete-this-customer")
        self.assertEqual(self.list_entries(dialog), ["A100", "B200"])
        self.assertEqual(self.file("win_f1.pas"), CUSTOMERS)

        self.tab_to("List Codes")
        program.key("space")
        harness.wait_until(lambda: "E2EP1" in self.list_entries(dialog), what="the listed codes")
        self.assertEqual(self.list_entries(dialog), ["H1", "N7", "E2EP1"])
        self.snapshot("Delete Procedure", "delete-codes")
        self.click_entry(dialog, "E2EP1")
        self.answer_question("Delete this code?", "E2EP1", "delete-this-code")
        self.assertEqual(self.list_entries(dialog), ["H1", "N7"])
        self.assertEqual(self.file("win_f3.pas"), PRODUCTS)

        self.tab_to("Delete  Invoices")
        program.key("space")
        self.answer_question("Delete  All Invoices?",
                             "Caution: Answering yes will\nerase all invoices in the database !",
                             "delete-all-invoices")
        self.assertEqual(self.file("win_f6.pas"), b"")
        self.assertEqual(self.list_entries(dialog), ["H1", "N7"])  # the list is left alone

        program.key("Escape")
        program.wait_dialog_gone("Delete Procedure")
        self.assertTrue(program.running())
        self.assertEqual(self.file("win_f1.pas"), CUSTOMERS)
        self.assertEqual(self.file("win_f3.pas"), PRODUCTS)
        self.assertEqual(self.file("win_f6.pas"), b"")
        self.assertFalse((self.shop / "spare.pas").exists())

    def test_new_code_refuses_a_price_that_does_not_read_and_keeps_the_dialog_open(self):
        program = self.program
        program.key("alt+i")
        program.key("n")
        program.wait_dialog("New Product Code")
        for text in ("E2EP2", "Garden hose, 50 ft", "$24.99"):
            program.type(text)
            program.key("Tab")
        program.key("Return")
        warning = program.wait_dialog("Data error")
        shown = [line for text in texts(warning) for line in harness.lines(text) if line]
        self.assertIn("Unit Price: enter the price as a number, such as 12.50,", shown)
        self.assertIn("without $ or commas.", shown)
        self.snapshot("Data error", "refused-price")
        program.key("Return")
        program.wait_dialog_gone("Data error")
        self.assertEqual(self.file("win_f3.pas"), PRODUCTS)
        self.retype_refused("New Product Code", "Unit Price:", "$24.99", "24.99")
        self.assertEqual(self.file("win_f3.pas"),
                         PRODUCTS + crlf("E2EP2", "Garden hose, 50 ft", "24.99", "NO"))


if __name__ == "__main__":
    harness.main()
