// The one invoice held in memory: header texts, customer, the line being entered, running
// totals and their texts, the tax rate, the three flags and the items.
// Not responsible for reading or writing files, nor for drawing.
#pragma once

#include <memory>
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

// The line's amounts and the totals they lead to: held by the invoice, and worked out
// beforehand (NextLineAmounts) so a caller can look at them before anything changes.
struct LineAmounts {
    Amount LineTotal;
    std::string LineTotalText;
    Amount ItemTax;
    std::string ItemTaxText;
    Amount Subtotal;
    std::string SubtotalText;
    Amount TaxableSubtotal;
    Amount TaxTotal;
    std::string TaxTotalText;
    Amount GrandTotal;
    std::string GrandTotalText;
};

struct CurrentInvoice : LineAmounts {
    // Header.
    std::string AccountText;  // kept
    CustomerRecord Customer;
    std::string OrderDateText;
    std::string InvoiceDateText;
    std::string PurchaseOrderText;  // kept
    std::string InvoiceNumberText;
    std::string TodayText;
    // "Net 30" (or "Due on receipt") and the due date, written as the program writes dates;
    // both empty while the shop keeps no receivables journal, and then not shown.
    std::string TermsText;
    std::string DueDateText;

    // Line being entered.
    std::string CodeText;         // kept
    std::string DescriptionText;  // kept
    std::string PriceText;        // kept
    std::string QuantityText;     // kept
    Amount Price;
    tw::Quantity Quantity = 0;
    bool ItemTaxable = false;
    std::string EndMarkText;

    // The tax rate; the line's amounts and the totals are the LineAmounts.
    Amount TaxRate;

    // Flags and list.
    bool HeaderPresent = false;
    bool ItemsPresent = false;
    bool LogoVisible = true;
    // Set once the invoice on screen is posted: from then on it is shown, printed and named
    // under InvoiceNumberText as posted, and never posted or changed again. Cleared by the
    // reset that starts the next invoice.
    bool Posted = false;
    std::unique_ptr<LineItemList> Items;  // absent until the first header is accepted
};

// Flags false (Posted too), amounts 0, tax texts "0.00"; a new invoice also starts with
// SubtotalText "0.00" and GrandTotalText "$ 0.00", so it never shows the previous invoice's totals.
void ResetForNewInvoice(CurrentInvoice& invoice);

// With Quantity, Price, ItemTaxable and TaxRate set: what ApplyLineAmounts would make of the
// line, so a caller can look at the texts before anything changes.
LineAmounts NextLineAmounts(const CurrentInvoice& invoice);

// With Quantity, Price, ItemTaxable and TaxRate set: the line's amounts and texts, added to
// the totals. Line totals and item taxes enter the sums rounded to cents, so the rows add
// up to "Sub Total" and "Sub Total" plus "Tax" is the grand total.
void ApplyLineAmounts(CurrentInvoice& invoice);

// Sets EndMarkText and appends a LineItem of the line being entered to Items.
void AppendCurrentLine(CurrentInvoice& invoice, const std::string& endMark);

// TodayText from the given calendar date.
void UpdateTodayText(CurrentInvoice& invoice, int year, int month, int day);

// Items becomes a new empty list; the previous one is released.
void StartNewItemList(CurrentInvoice& invoice);

}  // namespace tw
