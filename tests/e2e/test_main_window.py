"""The main window as a user and a screen reader meet it: its size and caption, the menu bar read
through the accessibility tree, the About box from the keyboard, and Exit through the menu."""

import unittest

import harness
from harness import Tallywick, find, is_dialog, menus, texts

MENUS = [
    ("Invoice", ["Start Auto Invoice", "Start Manual Invoice", "Enter Invoice Date", "New Code",
                 "New Customer", "Report", "Delete", "Enter Tax", "-", "Exit   Alt-F4"]),
    ("Print", ["         ", "-", "Print"]),
    ("Header", ["Paste\tCtrl+Ins"]),
    ("Payments", ["Record Payment", "Apply Credit", "Refund Credit", "Void", "Write Off", "-",
                  "Enter Terms", "-", "Unpaid Invoices", "Statement"]),
    ("About", ["About"]),
]


def is_about_box(node):
    return is_dialog(node) and "TALLYWICK" in texts(node)


class MainWindow(unittest.TestCase):
    def test_window_is_640_by_480_titled_tallywick_with_the_whole_menu(self):
        with Tallywick("main_window") as program:
            window = program.wait_window("^TALLYWICK$")
            frame = program.main_frame()
            program.screenshot()
            self.assertEqual(program.title(window), "TALLYWICK")
            x, y, width, height = program.geometry(window)
            self.assertEqual((width, height), (640, 480))
            self.assertEqual(menus(frame), MENUS)
            self.assertTrue(program.running())

    def test_about_opens_from_the_keyboard_and_closes_with_enter_and_with_escape(self):
        with Tallywick("about_box") as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            for closing_key in ("Return", "Escape"):
                with self.subTest(closed_with=closing_key):
                    program.key("alt+a")
                    program.key("Return")
                    about = program.wait_top_level(is_about_box, "the About box")
                    self.assertIsNotNone(find(about, "push button", "OK"),
                                         f"no OK button in the About box: {texts(about)}")
                    program.screenshot(f"open-{closing_key.lower()}")
                    program.key(closing_key)
                    program.wait_no_top_level(is_about_box,
                                              f"the About box to close with {closing_key}")
                    self.assertEqual(program.top_levels(["dialog", "alert"]), [])
            self.assertTrue(program.running())
            self.assertEqual(len(program.windows("^TALLYWICK$")), 1)

    def test_exit_through_the_menu_ends_the_program_with_code_0(self):
        with Tallywick("exit") as program:
            program.wait_window("^TALLYWICK$")
            program.main_frame()
            program.key("alt+i")
            program.screenshot("invoice-menu")
            program.key("x")
            self.assertEqual(program.wait_exit(), 0, program.output())


if __name__ == "__main__":
    harness.main()
