"""Printed pages read back: a PDF's text and its words with their boxes (pdftotext), its page
count (pdfinfo), and its pages rendered as pictures for a person to look at (pdftoppm)."""

import re

from desktop_commands import HarnessError, run


def pdf_text(path, layout=True):
    """The text of a PDF as pdftotext gives it (in its physical layout unless told otherwise)."""
    return run("pdftotext", *(["-layout"] if layout else []), str(path), "-")


def pdf_words(path):
    """Every word of a PDF with its box in points: [(page, word, x_min, y_min, x_max, y_max)],
    y measured down from the top of the page."""
    html = run("pdftotext", "-bbox", str(path), "-")
    words, page = [], 0
    for line in html.splitlines():
        if "<page " in line:
            page += 1
        match = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                          r'yMax="([\d.]+)">(.*?)</word>', line)
        if match:
            x0, y0, x1, y1 = (float(v) for v in match.groups()[:4])
            word = (match.group(5).replace("&lt;", "<").replace("&gt;", ">")
                    .replace("&quot;", '"').replace("&amp;", "&"))
            words.append((page, word, x0, y0, x1, y1))
    return words


def pdf_pages(path):
    match = re.search(r"^Pages:\s+(\d+)", run("pdfinfo", str(path)), re.M)
    if not match:
        raise HarnessError(f"pdfinfo gives no page count for {path}")
    return int(match.group(1))


def pdf_to_png(path, stem, dpi=96):
    """Renders each page of a PDF as ARTIFACTS/<stem>-<n>.png for a person to look at."""
    import harness  # at the call: harness imports this module, and holds the artifacts' folder
    artifacts = harness.ARTIFACTS
    run("pdftoppm", "-png", "-r", str(dpi), str(path), str(artifacts / stem), timeout=120)
    return sorted(artifacts.glob(f"{stem}-*.png"))
