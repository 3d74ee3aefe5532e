#include "books/InvoiceAmountsCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/Amount.h"
#include "model/StoredAmounts.h"

namespace tw {

namespace {

// An amount as stored, with the grand total's "$ ".
Amount StoredAmount(std::string_view text) {
    if (text.starts_with('$'))
        text.remove_prefix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return ParseAmount(text);
}

// Whether the stored line total `stored` is what the entry writes for `product`: its cents, an
// exact half rounded either way (as binary rounding once took it), or the product itself.
bool LineTotalAgrees(Amount stored, Amount product) {
    const Amount halfCent = Amount::FromUnits(Amount::UnitsPerCent / 2);
    return stored == product || stored == product.RoundedToCents() ||
           (product.OnHalfCent() && (stored - product == halfCent || product - stored == halfCent));
}

// Whether `a` and `b` differ by more than half a cent for each of `lines`.
bool MoreThanHalfACentALine(Amount a, Amount b, std::size_t lines) {
    const Amount::Units difference = (a - b).InUnits();
    return 2 * (difference < 0 ? -difference : difference) >
           static_cast<Amount::Units>(lines) * Amount::UnitsPerCent;
}

// A plain amount of at most two decimals ("12.50", "-8", "$ 3.52") as whole cents; false
// for any other text, which the slower reading of the program's own conversions then takes.
bool PlainCents(std::string_view text, std::int64_t& cents) {
    if (text.starts_with("$ "))
        text.remove_prefix(2);
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    std::int64_t whole = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 15; ++i)
        whole = whole * 10 + (text[i] - '0');
    if (i == 0)
        return false;
    int fraction = 0, decimals = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && decimals < 2; ++i) {
            fraction = fraction * 10 + (text[i] - '0');
            ++decimals;
        }
        if (decimals == 0)
            return false;
    }
    if (i != text.size())
        return false;
    if (decimals == 1)
        fraction *= 10;
    cents = whole * 100 + fraction;
    if (negative)
        cents = -cents;
    return true;
}

// The common case of invoices the program wrote, in whole cents: true when every amount of
// the record read so (then the faults are added here). Each item line is cut into its
// columns once; a line total that differs is told only once all of them have read as cents.
bool CheckCents(const PostedInvoice& invoice, CappedFaults& faults) {
    if (invoice.Items.empty())
        return true;
    const PostedItemLine first = invoice.Items.front();
    std::int64_t subtotal = 0, grand = 0;
    if (!PlainCents(first.Subtotal, subtotal) || !PlainCents(first.GrandTotal, grand))
        return false;
    std::int64_t lineTotals = 0, taxes = 0;
    struct Differing {
        std::size_t Line;
        std::int64_t Expected;
    };
    std::vector<Differing> differing;
    for (std::size_t i = 0; i < invoice.Items.size(); ++i) {
        // Only the four columns asked for are cut out.
        const std::string_view line = invoice.Items.Text(i);
        std::int64_t quantity = 0, price = 0, total = 0, tax = 0;
        if (!PlainCents(ItemColumn(line, ItemField::Quantity), quantity) || quantity % 100 != 0 ||
            !PlainCents(ItemColumn(line, ItemField::Price), price) ||
            !PlainCents(ItemColumn(line, ItemField::Total), total) ||
            !PlainCents(ItemColumn(line, ItemField::Tax), tax))
            return false;
        const std::int64_t expected = quantity / 100 * price;
        if (expected != total)
            differing.push_back({i, expected});
        lineTotals += total;
        taxes += tax;
    }
    for (const Differing& line : differing) {
        const PostedItemLine item = invoice.Items[line.Line];
        AddDatabaseFault(faults, DatabaseFault::LineTotal, item.LineNumber, false, [&] {
            return "the line total " + std::string(item.Total) + " differs from " +
                   std::string(item.Quantity) + " x " + std::string(item.Price) + " = " +
                   FormatCents(line.Expected);
        });
    }
    // More than half a cent a line: twice the difference in cents above the count of lines.
    const auto lineCount = static_cast<std::int64_t>(invoice.Items.size());
    if (2 * std::llabs(subtotal - lineTotals) > lineCount)
        AddDatabaseFault(faults, DatabaseFault::SubTotal, first.LineNumber, false, [&] {
            return "the sub total " + std::string(first.Subtotal) +
                   " differs from the sum of the line totals, " + FormatCents(lineTotals);
        });
    if (2 * std::llabs(grand - lineTotals - taxes) > lineCount)
        AddDatabaseFault(faults, DatabaseFault::GrandTotal, first.LineNumber, false, [&] {
            return "the grand total " + std::string(first.GrandTotal) +
                   " differs from the line totals plus their taxes, " +
                   FormatCents(lineTotals + taxes);
        });
    return true;
}

}  // namespace

void CheckInvoiceAmounts(const PostedInvoice& invoice, CappedFaults& faults) {
    if (CheckCents(invoice, faults))
        return;
    Amount lineTotals, taxes;
    for (const PostedItemLine& item : invoice.Items) {
        if (IsHexadecimalQuantity(item.Quantity)) {
            AddDatabaseFault(faults, DatabaseFault::HexadecimalQuantity, item.LineNumber, false,
                             [&] {
                                 return "the quantity \"" + std::string(item.Quantity) +
                                        "\" is in the \"$\" hexadecimal form, which the "
                                        "program no longer reads as a quantity";
                             });
            lineTotals += ParseAmount(item.Total);
            taxes += ParseAmount(item.Tax);
            continue;
        }
        const Amount product = ParseQuantity(item.Quantity) * ParseAmount(item.Price);
        const Amount stored = ParseAmount(item.Total);
        if (!LineTotalAgrees(stored, product))
            AddDatabaseFault(faults, DatabaseFault::LineTotal, item.LineNumber, false, [&] {
                return "the line total " + std::string(item.Total) + " differs from " +
                       std::string(item.Quantity) + " x " + std::string(item.Price) + " = " +
                       FormatAmount(product);
            });
        lineTotals += stored;
        taxes += ParseAmount(item.Tax);
    }
    if (invoice.Items.empty())
        return;
    const PostedItemLine& first = invoice.Items.front();
    const Amount subtotal = StoredAmount(first.Subtotal);
    if (MoreThanHalfACentALine(subtotal, lineTotals, invoice.Items.size()))
        AddDatabaseFault(faults, DatabaseFault::SubTotal, first.LineNumber, false, [&] {
            return "the sub total " + std::string(first.Subtotal) +
                   " differs from the sum of the line totals, " + FormatAmount(lineTotals);
        });
    const Amount grand = StoredAmount(first.GrandTotal);
    if (MoreThanHalfACentALine(grand, lineTotals + taxes, invoice.Items.size()))
        AddDatabaseFault(faults, DatabaseFault::GrandTotal, first.LineNumber, false, [&] {
            return "the grand total " + std::string(first.GrandTotal) +
                   " differs from the line totals plus their taxes, " +
                   FormatAmount(lineTotals + taxes);
        });
}

}  // namespace tw
