#include "datafiles/PostedInvoiceSums.h"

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
    Subtotal += other.Subtotal;
    Tax += other.Tax;
    GrandTotal += other.GrandTotal;
    return *this;
}

Amount GrandTotalOf(const PostedInvoice& invoice) {
    if (invoice.Items.empty())
        return Amount();
    return ParseAmount(WithoutDollar(ItemColumn(invoice.Items.Text(0), ItemField::GrandTotal)))
        .RoundedToCents();
}

InvoiceSums SumsOf(const PostedInvoice& invoice) {
    InvoiceSums sums;
    if (invoice.Items.empty())
        return sums;
    const std::string_view first = invoice.Items.Text(0);
    sums.Subtotal = ParseAmount(ItemColumn(first, ItemField::Subtotal)).RoundedToCents();
    sums.GrandTotal = GrandTotalOf(invoice);
    // Taxes the program wrote are whole cents; any other, which only a hand-edited file
    // holds, enters the sum exactly, rounded once at its end.
    for (std::size_t i = 0; i < invoice.Items.size(); ++i)
        sums.Tax += ParseAmount(ItemColumn(invoice.Items.Text(i), ItemField::Tax));
    sums.Tax = sums.Tax.RoundedToCents();
    return sums;
}

}  // namespace tw
