"""Reading a composed invoice at the window's first size, 640 x 480, by keyboard alone: End brings
the totals into view, Page Up, Up and Home go back up, the scroll bar (read through the
accessibility tree) following in steps of the window's scroller. Screenshots of the top and the
bottom of the page are kept for people to look at."""

import unittest

import harness
from harness import Tallywick, make_shop
import test_print


def scroll_position(frame):
    bar = harness.find(frame, "scroll bar")
    if bar is None:
        raise harness.HarnessError("the main window has no scroll bar in the accessibility tree")
    value = harness.safe(bar.queryValue)
    if value is None:
        raise harness.HarnessError("the scroll bar tells no value")
    return int(round(value.currentValue))


class PageKeys(unittest.TestCase):
    def test_the_keys_scroll_the_page_to_its_totals_and_back(self):
        shop = make_shop(files=test_print.SHOP)
        with Tallywick("page_keys", shop=shop) as program:
            window = program.wait_window("^TALLYWICK$")
            frame = program.main_frame()
            test_print.compose(program)
            self.assertEqual(scroll_position(frame), 0)
            program.screenshot("top", window=window)
            steps = (("End", lambda at: at == 20), ("Up", lambda at: at == 19),
                     ("Down", lambda at: at == 20), ("Page_Up", lambda at: 0 <= at < 19),
                     ("Home", lambda at: at == 0), ("Down", lambda at: at == 1),
                     ("Page_Down", lambda at: at > 1))
            for key, expected in steps:
                program.key(key)
                harness.wait_until(lambda: expected(scroll_position(frame)), 5,
                                   f"the page to scroll on {key}")
            program.key("End")
            program.screenshot("bottom", window=window)
            self.assertTrue(program.running())


if __name__ == "__main__":
    harness.main()
