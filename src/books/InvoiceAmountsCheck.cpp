#include "books/InvoiceAmountsCheck.h"

#include <string_view>

#include "model/Amount.h"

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

}  // namespace

void CheckInvoiceAmounts(const PostedInvoice& invoice, CappedFaults& faults) {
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
