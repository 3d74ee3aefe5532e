/*
 * Keeps the invoice's running totals as lines are entered and makes their texts. NextLineAmounts
 * works on a copy and changes nothing; ApplyLineAmounts stores that copy. AppendCurrentLine
 * records the line and must follow ApplyLineAmounts, because it takes the tax text from the stored
 * amounts.
 */
#include "model/CurrentInvoice.h"

namespace tw {

// Items, the texts, TaxRate and ItemTaxable keep their values; StartNewItemList replaces the
// items.
void ResetForNewInvoice(CurrentInvoice& invoice) {
    invoice.HeaderPresent = false;
    invoice.ItemsPresent = false;
    invoice.LogoVisible = false;
    invoice.Posted = false;

    invoice.Quantity = 0;
    invoice.Price = Amount();
    invoice.Amounts = InvoiceAmounts();
}

InvoiceAmounts NextLineAmounts(const CurrentInvoice& invoice) {
    // Every amount that enters a sum is first rounded to cents, so the printed rows,
    // "Sub Total", "Tax" and the grand total agree to the cent.
    const InvoiceAmounts& now = invoice.Amounts;
    InvoiceAmounts next = now;
    // 3 at 0.335 is 1.005, so 1.01 enters the sums; at a rate of 0.0825 its tax of 0.083325
    // becomes 0.08, and the grand total grows by 1.09.
    next.LineTotal = (invoice.Quantity * invoice.Price).RoundedToCents();
    next.Subtotal = now.Subtotal + next.LineTotal;
    // The copy still holds the previous line's tax, which an untaxed line must not add again.
    next.ItemTax = Amount();
    if (invoice.ItemTaxable) {
        next.TaxableSubtotal = now.TaxableSubtotal + next.LineTotal;
        next.ItemTax = ProductInCents(invoice.TaxRate, next.LineTotal);
        next.TaxTotal = now.TaxTotal + next.ItemTax;
    }
    next.GrandTotal = (now.GrandTotal + next.LineTotal) + next.ItemTax;
    return next;
}

void ApplyLineAmounts(CurrentInvoice& invoice) {
    invoice.Amounts = NextLineAmounts(invoice);
}

std::string ItemTaxText(const InvoiceAmounts& amounts) {
    return FormatAmount(amounts.ItemTax);
}

std::string SubtotalText(const InvoiceAmounts& amounts) {
    return FormatAmount(amounts.Subtotal);
}

std::string TaxTotalText(const InvoiceAmounts& amounts) {
    return FormatAmount(amounts.TaxTotal);
}

std::string GrandTotalText(const InvoiceAmounts& amounts) {
    return "$ " + FormatAmount(amounts.GrandTotal);
}

std::string LineTotalText(const CurrentInvoice& invoice) {
    // Made from the unrounded product, since Amounts.LineTotal loses the sign of a small negative:
    // -1 at 0.004 is plain 0 there.
    return FormatAmount(invoice.Quantity * invoice.Price);
}

void AppendCurrentLine(CurrentInvoice& invoice, const std::string& endMark) {
    invoice.EndMarkText = endMark;
    invoice.Items.Append(LineItem{invoice.QuantityText, invoice.CodeText, invoice.DescriptionText,
                                  invoice.PriceText, ItemTaxText(invoice.Amounts),
                                  LineTotalText(invoice), invoice.EndMarkText});
}

void UpdateTodayText(CurrentInvoice& invoice, int year, int month, int day) {
    invoice.TodayText = FormatTodayText(year, month, day);
}

void StartNewItemList(CurrentInvoice& invoice) {
    invoice.Items = LineItemList();
}

}  // namespace tw
