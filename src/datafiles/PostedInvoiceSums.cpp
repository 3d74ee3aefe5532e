#include "datafiles/PostedInvoiceSums.h"

#include "model/Amount.h"
#include "model/StoredAmounts.h"

namespace tw {

namespace {

// A grand total as stored ("$ 13.41") as a plain amount ("13.41").
std::string_view WithoutDollar(std::string_view total) {
    if (total.starts_with('$'))
        total.remove_prefix(1);
    return total;
}

}  // namespace

InvoiceSums& InvoiceSums::operator+=(const InvoiceSums& other) {
    AddCents(Subtotal, other.Subtotal);
    AddCents(Tax, other.Tax);
    AddCents(GrandTotal, other.GrandTotal);
    return *this;
}

InvoiceSums SumsOf(const PostedInvoice& invoice) {
    InvoiceSums sums;
    if (invoice.Items.empty())
        return sums;
    const std::string_view first = invoice.Items.Text(0);
    sums.Subtotal = CentsOf(ItemColumn(first, ItemField::Subtotal));
    sums.GrandTotal = CentsOf(WithoutDollar(ItemColumn(first, ItemField::GrandTotal)));
    // Taxes that all read as cents are added as cents. Any other, which only a hand-edited
    // file holds, makes the sum the program's own, rounded once at its end as the export has
    // always written it.
    for (std::size_t i = 0; i < invoice.Items.size(); ++i) {
        std::int64_t cents = 0;
        if (!ReadCents(ItemColumn(invoice.Items.Text(i), ItemField::Tax), cents)) {
            Amount taxes;
            for (std::size_t j = 0; j < invoice.Items.size(); ++j)
                taxes += ParseAmount(ItemColumn(invoice.Items.Text(j), ItemField::Tax));
            sums.Tax = CentsOf(FormatAmount(taxes));
            break;
        }
        AddCents(sums.Tax, cents);
    }
    return sums;
}

std::string CentsText(std::int64_t cents) {
    return FormatCents(cents);
}

}  // namespace tw
