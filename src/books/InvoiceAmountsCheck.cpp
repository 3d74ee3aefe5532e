#include "books/InvoiceAmountsCheck.h"

#include <string>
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
    // Only the four columns asked for are cut out of each line.
    for (std::size_t i = 0; i < invoice.Items.size(); ++i) {
        const std::string_view line = invoice.Items.Text(i);
        const int lineNumber = invoice.Items.FirstNumber() + static_cast<int>(i);
        const std::string_view quantity = ItemColumn(line, ItemField::Quantity);
        const std::string_view total = ItemColumn(line, ItemField::Total);
        const Amount stored = ParseAmount(total);
        lineTotals += stored;
        taxes += ParseAmount(ItemColumn(line, ItemField::Tax));
        // A quantity the program reads is never in the "$" form.
        const Quantity count = ParseQuantity(quantity);
        if (count == 0 && IsHexadecimalQuantity(quantity)) {
            AddDatabaseFault(faults, DatabaseFault::HexadecimalQuantity, lineNumber, false, [&] {
                return "the quantity \"" + std::string(quantity) +
                       "\" is in the \"$\" hexadecimal form, which the program no longer reads "
                       "as a quantity";
            });
            continue;
        }
        const std::string_view price = ItemColumn(line, ItemField::Price);
        const Amount product = count * ParseAmount(price);
        if (!LineTotalAgrees(stored, product))
            AddDatabaseFault(faults, DatabaseFault::LineTotal, lineNumber, false, [&] {
                return "the line total " + std::string(total) + " differs from " +
                       std::string(quantity) + " x " + std::string(price) + " = " +
                       FormatAmount(product);
            });
    }
    if (invoice.Items.empty())
        return;
    const std::string_view first = invoice.Items.Text(0);
    const int firstNumber = invoice.Items.FirstNumber();
    const std::string_view storedSubtotal = ItemColumn(first, ItemField::Subtotal);
    if (MoreThanHalfACentALine(StoredAmount(storedSubtotal), lineTotals, invoice.Items.size()))
        AddDatabaseFault(faults, DatabaseFault::SubTotal, firstNumber, false, [&] {
            return "the sub total " + std::string(storedSubtotal) +
                   " differs from the sum of the line totals, " + FormatAmount(lineTotals);
        });
    const std::string_view storedGrand = ItemColumn(first, ItemField::GrandTotal);
    if (MoreThanHalfACentALine(StoredAmount(storedGrand), lineTotals + taxes, invoice.Items.size()))
        AddDatabaseFault(faults, DatabaseFault::GrandTotal, firstNumber, false, [&] {
            return "the grand total " + std::string(storedGrand) +
                   " differs from the line totals plus their taxes, " +
                   FormatAmount(lineTotals + taxes);
        });
}

}  // namespace tw
