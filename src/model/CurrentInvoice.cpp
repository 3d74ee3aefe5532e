#include "model/CurrentInvoice.h"

namespace tw {

namespace {

const std::string ZeroAmountText = "0.00";
const std::string GrandTotalPrefix = "$ ";

}  // namespace

void ResetForNewInvoice(CurrentInvoice& invoice) {
    invoice.HeaderPresent = false;
    invoice.ItemsPresent = false;
    invoice.LogoVisible = false;
    invoice.Posted = false;

    invoice.TaxableSubtotal = 0;
    invoice.Quantity = 0;
    invoice.Price = 0;
    invoice.LineTotal = 0;
    invoice.ItemTax = 0;
    invoice.TaxTotal = 0;
    invoice.Subtotal = 0;
    invoice.GrandTotal = 0;

    invoice.ItemTaxText = FormatAmount(0);
    invoice.TaxTotalText = ZeroAmountText;
    invoice.SubtotalText = ZeroAmountText;
    invoice.GrandTotalText = GrandTotalPrefix + ZeroAmountText;
}

LineAmounts NextLineAmounts(const CurrentInvoice& invoice) {
    // Every amount that enters a sum is first rounded to cents through its text, so the
    // printed rows, "Sub Total", "Tax" and the grand total agree to the cent.
    LineAmounts next;
    next.LineTotalText = FormatAmount(static_cast<Amount>(invoice.Quantity) * invoice.Price);
    next.LineTotal = ParseAmount(next.LineTotalText);

    next.Subtotal = invoice.Subtotal + next.LineTotal;
    next.SubtotalText = FormatAmount(next.Subtotal);

    next.TaxableSubtotal = invoice.TaxableSubtotal;
    next.TaxTotal = invoice.TaxTotal;
    next.TaxTotalText = invoice.TaxTotalText;
    if (invoice.ItemTaxable) {
        next.TaxableSubtotal = invoice.TaxableSubtotal + next.LineTotal;
        next.ItemTaxText = FormatAmount(invoice.TaxRate * next.LineTotal);
        next.ItemTax = ParseAmount(next.ItemTaxText);
        next.TaxTotal = invoice.TaxTotal + next.ItemTax;
        next.TaxTotalText = FormatAmount(next.TaxTotal);
    } else {
        next.ItemTax = 0;
        next.ItemTaxText = ZeroAmountText;
    }

    next.GrandTotal = (invoice.GrandTotal + next.LineTotal) + next.ItemTax;
    next.GrandTotalText = GrandTotalPrefix + FormatAmount(next.GrandTotal);
    return next;
}

void ApplyLineAmounts(CurrentInvoice& invoice) {
    static_cast<LineAmounts&>(invoice) = NextLineAmounts(invoice);
}

void AppendCurrentLine(CurrentInvoice& invoice, const std::string& endMark) {
    invoice.EndMarkText = endMark;
    // The entry makes the list when the header is accepted; making it here as well keeps
    // a line from ever being written into nothing.
    if (!invoice.Items)
        StartNewItemList(invoice);
    invoice.Items->Append(LineItem{invoice.QuantityText, invoice.CodeText, invoice.DescriptionText,
                                   invoice.PriceText, invoice.ItemTaxText, invoice.LineTotalText,
                                   invoice.EndMarkText});
}

void UpdateTodayText(CurrentInvoice& invoice, int year, int month, int day) {
    invoice.TodayText = FormatTodayText(year, month, day);
}

void StartNewItemList(CurrentInvoice& invoice) {
    invoice.Items = std::make_unique<LineItemList>();
}

}  // namespace tw
