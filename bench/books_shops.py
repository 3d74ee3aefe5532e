#!/usr/bin/env python3
"""Writes the two shops on which the books modes' outputs of two builds are compared
(compare_books_outputs.sh):

  books_shops.py bench FOLDER    the benchmark's shop: 10,000 customers, 100,000 invoices of one
                                 to five lines whose amounts add up as posting writes them
  books_shops.py damaged FOLDER  a small shop with the damage the check and the export name:
                                 repeated numbers (more than a hundred of one), a lone LF, a
                                 header line beginning with "*", an unknown account, stray lines,
                                 a control character, UTF-8, a line longer than the reader keeps,
                                 an item line out of its columns, an amount that does not read,
                                 and a Ctrl-Z before the end of the file

Not responsible for running the program nor for comparing anything.
"""
import os
import sys

PRICES = [1250, 40, 325, 1999, 705]  # in cents


def cents(value):
    sign = "-" if value < 0 else ""
    value = abs(value)
    return f"{sign}{value // 100}.{value % 100:02d}"


def column(text, width):
    return text.rjust(width)[:width] if len(text) <= width else text[:width]


def item(quantity, code, description, price, total, subtotal, tax, grand, end=""):
    widths = [15, 15, 55, 15, 15, 15, 15, 15, 5]
    texts = [quantity, code, description, price, total, subtotal, tax, grand, end]
    return "".join(column(t, w) for t, w in zip(texts, widths)) + "\r\n"


def customer(c):
    return "A" + str(100000 + c)


def write(folder, name, text, encoding="latin-1"):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(text.encode(encoding) if isinstance(text, str) else text)


def settings(folder, customers, next_number):
    lines = []
    for c in range(customers):
        lines.append(f"{customer(c)}\r\nCompany number {c}, Inc.\r\n{1000 + c}\r\n"
                     f"{c} Main Street\r\nSpringfield, ST 0{1000 + c % 9000}\r\n")
    write(folder, "win_f1.pas", "".join(lines))
    products = "".join(f"C{p}\r\nWidget of the finest kind, size {p}\r\n{cents(PRICES[p])}\r\n"
                       f"{'YES' if p % 2 == 0 else 'NO'}\r\n" for p in range(5))
    write(folder, "win_f3.pas", products)
    write(folder, "win_f2.pas", f"{next_number}\r\n")
    write(folder, "win_f4.pas", "")
    write(folder, "win_f5.pas", "0.0825\r\n")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "examples", "shop", "mylogo.bmp"), "rb") as logo:
        write(folder, "mylogo.bmp", logo.read())


def tax_of(total):
    # 8.25 % of a whole number of cents, an exact half cent away from zero.
    return (total * 825 + 5000) // 10000


def invoice(number, account, lines, po):
    subtotal = taxes = 0
    rows = []
    for i in range(lines):
        p = (number + i) % 5
        total = (1 + i) * PRICES[p]
        tax = tax_of(total) if p % 2 == 0 else 0
        rows.append((str(1 + i), f"C{p}", f"Widget of the finest kind, size {p}",
                     cents(PRICES[p]), cents(total), cents(tax)))
        subtotal += total
        taxes += tax
    text = f"*{number}\r\n{account}\r\n03/05/94\r\n03/01/94\r\n{po}\r\n"
    for i, (q, code, description, price, total, tax) in enumerate(rows):
        text += item(q, code, description, price, total, cents(subtotal), tax,
                     "$ " + cents(subtotal + taxes), "END" if i + 1 == lines else "")
    return text


def bench(folder):
    customers, invoices = 10000, 100000
    settings(folder, customers, 1001 + invoices)
    seed = 12345
    records = []
    for i in range(invoices):
        seed = (seed * 1664525 + 1013904223) % 2**32
        records.append(invoice(1001 + i, customer((seed >> 8) % customers),
                               1 + (seed >> 20) % 5, f"PO-{i}"))
    write(folder, "win_f6.pas", "".join(records))


def damaged(folder):
    settings(folder, 20, 1050)
    records = ["stray before the first marker\r\n", "another\r\n"]
    records += [invoice(1001 + i, customer(i), 1 + i % 5, f"PO-{i}") for i in range(12)]
    records.append(invoice(1005, customer(3), 2, "PO-again"))  # a repeated number
    records.append(invoice(1013, "Z999", 1, "PO-stranger"))  # an unknown account
    records.append(invoice(1014, customer(4), 2, "PO-x").replace("03/01/94\r\n", "*PO\r\n", 1))
    records.append(invoice(1015, customer(5), 1, "PO-lf").replace("A100005\r\n", "A100005\n"))
    records.append(invoice(1016, customer(6), 1, "PO\x01ctl"))
    records.append(invoice(1017, customer(7), 1, "PO-\u00e9t\u00e9".encode().decode("latin-1")))
    records.append(invoice(1018, customer(8), 1, "P" * 700))
    records.append(invoice(1019, customer(9), 2, "PO-cut").replace("  END\r\n", "\r\n", 1)
                   .replace("\r\n", "   \r\n", 6))
    unread = invoice(1020, customer(1), 1, "PO-amount")
    records.append(unread.replace("           1.03", "           x.03"))
    records.append("lines after the END\r\nthat begin no record\r\n")
    records += [invoice(7, customer(2), 1, "") for _ in range(130)]  # past the hundred shown
    records.append(invoice(1021, customer(2), 3, "PO-last"))
    records.append("\x1a" + invoice(1022, customer(2), 1, "after the Ctrl-Z"))
    write(folder, "win_f6.pas", "".join(records))


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("bench", "damaged"):
        sys.exit(__doc__)
    os.makedirs(sys.argv[2], exist_ok=True)
    {"bench": bench, "damaged": damaged}[sys.argv[1]](sys.argv[2])
