// The one invoice held in memory: header texts, customer, the line being entered, the tax
// rate, the running totals (their texts made from them), the flags and the items.
// Not responsible for reading or writing files, nor for drawing.
#pragma once

#include <string>

#include "model/Amount.h"
#include "model/LineItem.h"

namespace tw {

struct CustomerRecord {
    std::string AccountNumber;
    std::string CompanyName;
    std::string POBox;
    std::string Address;
    std::string CityStateZip;
    bool operator==(const CustomerRecord&) const = default;
};

// The amounts of the last line applied and the totals they lead to, each held once: their
// texts are made where they are drawn or stored (the ...Text functions below). Worked out
// beforehand by NextLineAmounts, so a caller can look at them before anything changes.
struct InvoiceAmounts {
    Amount LineTotal;  // rounded to cents, as it enters the sums
    Amount ItemTax;
    Amount Subtotal;
    Amount TaxableSubtotal;
    Amount TaxTotal;
    Amount GrandTotal;
};

struct CurrentInvoice {
    // Header.
    std::string AccountText;  // kept
    CustomerRecord Customer;
    std::string OrderDateText;
    std::string InvoiceDateText;
    std::string PurchaseOrderText;  // kept
    std::string InvoiceNumberText;
    std::string TodayText;

    // Line being entered: the texts as typed or read, and what they read as.
    std::string CodeText;         // kept
    std::string DescriptionText;  // kept
    std::string PriceText;        // kept
    std::string QuantityText;     // kept
    Amount Price;
    tw::Quantity Quantity = 0;
    bool ItemTaxable = false;
    std::string EndMarkText;

    Amount TaxRate;
    InvoiceAmounts Amounts;

    // Flags and list.
    bool HeaderPresent = false;
    bool ItemsPresent = false;
    bool LogoVisible = true;
    // Set once the invoice on screen is posted: from then on it is shown, printed and named
    // under InvoiceNumberText as posted, and never posted or changed again. Cleared by the
    // reset that starts the next invoice.
    bool Posted = false;
    LineItemList Items;  // the lines of the invoice; the next header starts a new, empty one
};

// Flags false (Posted too), amounts 0, the line being entered at quantity and price 0.
void ResetForNewInvoice(CurrentInvoice& invoice);

// With Quantity, Price, ItemTaxable and TaxRate set: what ApplyLineAmounts would make of the
// line, so a caller can look at the amounts and their texts before anything changes.
InvoiceAmounts NextLineAmounts(const CurrentInvoice& invoice);

// With Quantity, Price, ItemTaxable and TaxRate set: the line's amounts, added to the totals.
// Line totals and item taxes enter the sums rounded to cents, so the rows add up to
// "Sub Total" and "Sub Total" plus "Tax" is the grand total.
void ApplyLineAmounts(CurrentInvoice& invoice);

// The texts of the amounts, as the page draws them and the posted record stores them: two
// decimals (FormatAmount); the grand total after "$ ".
std::string ItemTaxText(const InvoiceAmounts& amounts);
std::string SubtotalText(const InvoiceAmounts& amounts);
std::string TaxTotalText(const InvoiceAmounts& amounts);
std::string GrandTotalText(const InvoiceAmounts& amounts);
// The line being entered's total: Quantity x Price in two decimals, "-0.00" for a negative
// product that rounds to 0.
std::string LineTotalText(const CurrentInvoice& invoice);

// Sets EndMarkText and appends a LineItem of the line being entered to Items.
void AppendCurrentLine(CurrentInvoice& invoice, const std::string& endMark);

// TodayText from the given calendar date.
void UpdateTodayText(CurrentInvoice& invoice, int year, int month, int day);

// Items becomes a new empty list; the previous one is released.
void StartNewItemList(CurrentInvoice& invoice);

}  // namespace tw
