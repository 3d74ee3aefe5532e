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

    invoice.TaxableSubtotal = Amount();
    invoice.Quantity = 0;
    invoice.Price = Amount();
    invoice.LineTotal = Amount();
    invoice.ItemTax = Amount();
    invoice.TaxTotal = Amount();
    invoice.Subtotal = Amount();
    invoice.GrandTotal = Amount();

    invoice.ItemTaxText = ZeroAmountText;
    invoice.TaxTotalText = ZeroAmountText;
    invoice.SubtotalText = ZeroAmountText;
    invoice.GrandTotalText = GrandTotalPrefix + ZeroAmountText;
}

LineAmounts NextLineAmounts(const CurrentInvoice& invoice) {
    // Every amount that enters a sum is first rounded to cents, so the printed rows,
    // "Sub Total", "Tax" and the grand total agree to the cent.
    LineAmounts next;
    next.LineTotal = (invoice.Quantity * invoice.Price).RoundedToCents();
    next.LineTotalText = FormatAmount(invoice.Quantity * invoice.Price);

    next.Subtotal = invoice.Subtotal + next.LineTotal;
    next.SubtotalText = FormatAmount(next.Subtotal);

    next.TaxableSubtotal = invoice.TaxableSubtotal;
    next.TaxTotal = invoice.TaxTotal;
    next.TaxTotalText = invoice.TaxTotalText;
    if (invoice.ItemTaxable) {
        next.TaxableSubtotal = invoice.TaxableSubtotal + next.LineTotal;
        next.ItemTax = ProductInCents(invoice.TaxRate, next.LineTotal);
        next.ItemTaxText = FormatAmount(next.ItemTax);
        next.TaxTotal = invoice.TaxTotal + next.ItemTax;
        next.TaxTotalText = FormatAmount(next.TaxTotal);
    } else {
        next.ItemTax = Amount();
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
