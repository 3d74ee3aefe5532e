#!/usr/bin/python3
"""Makes the pictures of the README's "Books for your accountant": two invoices composed and posted
through the window in a copy of the demo shop, the export of that shop drawn as a table from its
CSV (docs/books-export.png), and the check's output on a copy of the shop with faults put in
(docs/books-check.txt). Needs a desktop for the postings:

    scripts/with-desktop.sh /usr/bin/python3 scripts/readme-books.py [build/tallywick]
"""

import csv
import io
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

root = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "tests" / "e2e"))
import harness  # noqa: E402
from test_books import print_and_post  # noqa: E402
from test_print import SHOP, compose  # noqa: E402

harness.BINARY = Path(sys.argv[1] if len(sys.argv) > 1 else root / "build" / "tallywick").resolve()
harness.SOURCE_DIR = root
harness.ARTIFACTS = Path(tempfile.mkdtemp(prefix="tw-readme-"))
harness.require_tools()

shop = harness.make_shop(files=SHOP)
with harness.Tallywick("readme-books", shop=shop, keep_shop=True) as program:
    program.wait_window("^TALLYWICK$")
    program.main_frame()
    compose(program)
    for number in ("1001", "1002"):
        print_and_post(program, shop, number).unlink()

exported = subprocess.run([str(harness.BINARY), "--export-csv", str(shop), "-"], check=True,
                          capture_output=True).stdout
rows = list(csv.reader(io.StringIO(exported.decode("utf-8-sig"), newline="")))

# The table as a spreadsheet shows it: a rule under the header, columns as wide as their texts,
# numbers to the right.
widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
numeric = {"invoice", "quantity", "price", "line_total", "tax", "invoice_subtotal",
           "invoice_tax", "invoice_total"}


def cell(text, i, header):
    return text.rjust(widths[i]) if rows[0][i] in numeric and not header else text.ljust(widths[i])


lines = ["| " + " | ".join(cell(t, i, r == 0) for i, t in enumerate(row)) + " |"
         for r, row in enumerate(rows)]
rule = "+" + "+".join("-" * (w + 2) for w in widths) + "+"
table = "\n".join([rule, lines[0], rule.replace("-", "="), *lines[1:], rule])
# One label a line, stacked: Debian's ImageMagick policy refuses to read a text from a file
# ("@file") and a label of many long lines; "%" would start one of its escapes.
subprocess.run(["convert", "-background", "white", "-fill", "black", "-font", "DejaVu-Sans-Mono",
                "-pointsize", "13",
                *("label:" + line.replace("%", "%%") for line in table.splitlines()),
                "-append", "-bordercolor", "white", "-border", "12",
                str(root / "docs" / "books-export.png")], check=True)

# The same shop with faults put in: a customer entered twice, a tax rate typed with its per cent
# sign, the next number set back, the marker file gone, a stray line in the invoice database.
faulty = Path(tempfile.mkdtemp(prefix="tw-faulty-")) / "shop"
shutil.copytree(shop, faulty)
with open(faulty / "win_f1.pas", "ab") as customers:
    customers.write(b"A100\r\nHarbor Hardware (old)\r\n\r\n\r\n\r\n")
(faulty / "win_f5.pas").write_bytes(b"8.25%\r\n")
(faulty / "win_f2.pas").write_bytes(b"1002\r\n")
(faulty / "win_f4.pas").unlink()
database = (faulty / "win_f6.pas").read_bytes()
(faulty / "win_f6.pas").write_bytes(b"note: ask about 1001\r\n" + database)
check = subprocess.run([str(harness.BINARY), "--check", str(faulty)], capture_output=True)
(root / "docs" / "books-check.txt").write_text(
    f"$ tallywick --check shop\n{check.stdout.decode().replace(str(faulty), 'shop')}"
    f"$ echo $?\n{check.returncode}\n")

shutil.rmtree(faulty.parent, ignore_errors=True)
shutil.rmtree(shop, ignore_errors=True)
shutil.rmtree(harness.ARTIFACTS, ignore_errors=True)
print("readme-books: wrote docs/books-export.png and docs/books-check.txt")
