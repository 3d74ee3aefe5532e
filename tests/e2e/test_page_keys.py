"""Reading a composed invoice at the window's first size, 640 x 480, by keyboard alone: End brings
the totals into view, the whole foot of the page included, Page Up, Up and Home go back up, the
scroll bar (read through the accessibility tree) following in steps of the window's scroller. At
this size the page's foot needs more than the 20 steps a taller window keeps. Screenshots of the
top and the bottom of the page are kept for people to look at."""

import unittest

import harness
from harness import Tallywick, make_shop
import test_print


def scroll_value(frame):
    bar = harness.find(frame, "scroll bar")
    if bar is None:
        raise harness.HarnessError("the main window has no scroll bar in the accessibility tree")
    value = harness.safe(bar.queryValue)
    if value is None:
        raise harness.HarnessError("the scroll bar tells no value")
    return value


def scroll_position(frame):
    return int(round(scroll_value(frame).currentValue))


def scroll_range(frame):
    return int(round(scroll_value(frame).maximumValue))


class PageKeys(unittest.TestCase):
    def test_the_keys_scroll_the_page_to_its_totals_and_back(self):
        shop = make_shop(files=test_print.SHOP)
        with Tallywick("page_keys", shop=shop) as program:
            window = program.wait_window("^TALLYWICK$")
            frame = program.main_frame()
            test_print.compose(program)
            self.assertEqual(scroll_position(frame), 0)
            end = scroll_range(frame)
            # The page's foot lies 797 units (765 px) down; the client area is 480 less the
            # menu bar: 20 steps of 15 px leave it below the window's edge.
            self.assertGreater(end, 20, "the range reaches the page's foot")
            self.assertLessEqual(end, 24)
            program.screenshot("top", window=window)
            steps = (("End", lambda at: at == end), ("Up", lambda at: at == end - 1),
                     ("Down", lambda at: at == end), ("Page_Up", lambda at: 0 <= at < end - 1),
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
