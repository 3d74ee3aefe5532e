#!/usr/bin/env python3
"""Writes exact_amounts.txt: invoices of prices, quantities and tax rates, each with the texts
the program must show for it (every row's line total and item tax, Sub Total, Tax and TOTAL).

The expected texts come from an independent reference: exact rational arithmetic
(fractions.Fraction) and a rounding to cents written out here, an exact half away from zero.
Not the decimal module, whose C library an implementation of the program might share.
Run from anywhere: python3 tests/data/make_exact_amounts.py (the seed is fixed, so the file
comes out the same every time).

Format, one field a tab: "I rate" starts an invoice; "R quantity price taxable total tax" is
one of its rows (taxable is Y or N); "T subtotal tax grandtotal" ends it.
"""

import os
import random
from fractions import Fraction

SEED = 20250611
CENT = Fraction(1, 100)
NAMED_RATES = ["0.06", "0.0625", "0.0825", "0.08875"]


def reads_exactly(text):
    """The value of an amount text, or None for a text outside what an amount holds:
    more than 18 significant digits, a digit past the twelfth decimal, 10^12 or more."""
    value = Fraction(text)
    if value == 0:
        return value
    digits = text.strip().lstrip("+-").lower().split("e")[0].replace(".", "").strip("0")
    scaled = value * 10**12
    if scaled.denominator != 1 or len(digits) > 18 or abs(value) >= 10**12:
        return None
    return value


def cents(value):
    """Whole cents, an exact half away from zero."""
    hundredths = abs(value) / CENT
    whole = int(hundredths)
    if hundredths - whole >= Fraction(1, 2):
        whole += 1
    return -whole if value < 0 else whole


def text(value):
    """Two decimals; "-" before every negative value, even one that rounds to 0.00."""
    count = cents(value)
    sign = "-" if value < 0 else ""
    return "%s%d.%02d" % (sign, abs(count) // 100, abs(count) % 100)


def random_price(rng):
    kind = rng.random()
    sign = "-" if rng.random() < 0.05 else ""
    if kind < 0.55:
        return sign + "%d.%02d" % (rng.randint(0, 1000), rng.randint(0, 99))
    if kind < 0.75:
        return sign + "%d.%03d" % (rng.randint(0, 99), rng.randint(0, 999))
    if kind < 0.85:
        places = rng.randint(4, 12)
        return sign + "%d.%0*d" % (rng.randint(0, 9999), places, rng.randint(0, 10**places - 1))
    if kind < 0.90:
        return sign + "%d.%02d" % (rng.randint(10**9, 10**12 - 1), rng.randint(0, 99))
    if kind < 0.96:
        mantissa = "%d.%d" % (rng.randint(1, 999), rng.randint(0, 999))
        return sign + mantissa + "e" + str(rng.randint(-6, 3))
    # Outside an exact amount: read as no number, so as 0.
    return rng.choice(["0.0000000000001", "1e12", "1234567890123456789e-9", "12.5 ", "$3"])


def random_quantity(rng):
    kind = rng.random()
    if kind < 0.80:
        return str(rng.randint(1, 100))
    if kind < 0.90:
        return str(-rng.randint(1, 20))
    if kind < 0.95:
        return "0"
    return str(rng.randint(10**6, 2**31 - 1))


def random_rate(rng):
    if rng.random() < 0.6:
        return rng.choice(NAMED_RATES)
    places = rng.choice([3, 4, 5, 6, 12])
    return "0.%0*d" % (places, rng.randint(0, 10**places - 1))


def quantity_value(quantity):
    return int(quantity) if quantity.lstrip("-").isdigit() else 0


def invoice(rng, rate, rows):
    rate_value = reads_exactly(rate)
    lines = ["I\t" + rate]
    subtotal = tax = 0
    for quantity, price, taxable in rows:
        price_value = reads_exactly(price) if price.strip() == price and "$" not in price else None
        product = quantity_value(quantity) * (price_value or 0)
        line_total = cents(product) * CENT
        item_tax = cents(rate_value * line_total) * CENT if taxable else Fraction(0)
        subtotal += line_total
        tax += item_tax
        lines.append("\t".join(["R", quantity, price, "Y" if taxable else "N", text(product),
                                text(item_tax)]))
    lines.append("\t".join(["T", text(subtotal), text(tax), "$ " + text(subtotal + tax)]))
    return lines


def main():
    rng = random.Random(SEED)
    out = []
    # Single lines: every named rate over the same run of prices, then random rates.
    for _ in range(800):
        price, quantity = random_price(rng), random_quantity(rng)
        for rate in NAMED_RATES:
            out += invoice(rng, rate, [(quantity, price, True)])
        out += invoice(rng, random_rate(rng), [(quantity, price, True)])
    # Every price of a cent to ten dollars once at 6 %, where binary rounding failed most.
    for count in range(1, 1001):
        out += invoice(rng, "0.06", [("1", "%d.%02d" % (count // 100, count % 100), True)])
    # Whole invoices of one to twenty-one rows, some untaxed, negative or zero.
    for _ in range(500):
        rows = [(random_quantity(rng), random_price(rng), rng.random() < 0.7)
                for _ in range(rng.randint(1, 12))]
        out += invoice(rng, random_rate(rng), rows)
    # Lines that round to a negative zero.
    for price in ["0.004", "0.001", "0.000000000001", "0.0049"]:
        out += invoice(rng, "0.0825", [("-1", price, True), ("1", "1.00", False)])
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exact_amounts.txt")
    with open(path, "w", encoding="ascii", newline="\n") as file:
        file.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
