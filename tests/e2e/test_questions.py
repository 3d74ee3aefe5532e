"""Questions and messages on the real desktop: a Yes/No question stays up through Escape and the
window manager's close (Alt+F4) until it is answered, and a message whose caption is empty has an
empty title bar, not the program's name."""

import time
import unittest

import harness
from harness import Tallywick, wait_until


class Questions(unittest.TestCase):
    def active_title(self, program, main):
        """The title of the active window once it is one of the program's other than `main`."""
        def other():
            active = program.active_window()
            return active if active and active != main and active in program.windows() else None
        return program.title(wait_until(other, what="a message box"))

    def test_more_products_stays_up_through_escape_and_close_until_answered(self):
        with Tallywick("question_escape") as program:
            main = program.wait_window("^TALLYWICK$")
            program.key("alt+i", "s")
            for caption, text in (("^Account Number$", "A100"), ("^ORDER  DATE$", None),
                                  ("^PURCHASE ORDER$", "PO1"), ("^CODE  NUMBER$", "HAM16"),
                                  ("^QUANITY$", "2")):
                program.wait_window(caption)
                if text:
                    program.type(text)
                program.key("Return")
            question = program.wait_window(r"^More Products\?$")
            for key in ("Escape", "alt+F4"):
                program.key(key)
                time.sleep(0.5)
                self.assertEqual(program.windows(r"^More Products\?$"), [question],
                                 f"{key} closed the question")
            program.screenshot("still-asked")
            program.key("n")
            wait_until(lambda: not program.windows(r"^More Products\?$"),
                       what="the question to go once answered")
            self.assertEqual(program.windows("^TALLYWICK$"), [main])
            self.assertTrue(program.running())

    def test_a_message_without_a_caption_has_an_empty_title(self):
        with Tallywick("empty_caption") as program:
            main = program.wait_window("^TALLYWICK$")
            program.key("alt+i", "t")  # the manual invoice, whose message has no caption
            program.wait_window("^Account Number$")
            program.type("NOSUCH")
            program.key("Return")
            wait_until(lambda: not program.windows("^Account Number$"), what="the prompt to close")
            title = self.active_title(program, main)
            program.screenshot("empty-caption")
            self.assertEqual(title.strip(), "", f"the message is titled {title!r}")
            program.key("Return")
            self.assertTrue(program.running())


if __name__ == "__main__":
    harness.main()
