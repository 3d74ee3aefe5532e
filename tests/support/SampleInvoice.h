// The tests' one way to set up an invoice as an entry leaves it: each call names one thing the
// invoice holds (number, customer, dates, purchase order, totals, items, composed), and Into
// writes just those into a CurrentInvoice, in the order given, leaving everything else as it
// was. A test thus shows only what its invoice holds.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/Amount.h"
#include "model/CurrentInvoice.h"
#include "model/LineItem.h"

namespace tw::test {

class SampleInvoice {
public:
    SampleInvoice& Number(std::string text) {
        return Then([text](CurrentInvoice& i) { i.InvoiceNumberText = text; });
    }
    SampleInvoice& Customer(CustomerRecord customer) {
        return Then([customer](CurrentInvoice& i) { i.Customer = customer; });
    }
    // The customer's account number alone.
    SampleInvoice& Account(std::string account) {
        return Then([account](CurrentInvoice& i) { i.Customer.AccountNumber = account; });
    }
    SampleInvoice& InvoiceDate(std::string text) {
        return Then([text](CurrentInvoice& i) { i.InvoiceDateText = text; });
    }
    SampleInvoice& OrderDate(std::string text) {
        return Then([text](CurrentInvoice& i) { i.OrderDateText = text; });
    }
    SampleInvoice& PurchaseOrder(std::string text) {
        return Then([text](CurrentInvoice& i) { i.PurchaseOrderText = text; });
    }
    // The totals as the page shows them: "13.25", "1.09", "$ 14.34" (the "$ " may be left out).
    SampleInvoice& Subtotal(std::string text) {
        return Then([text](CurrentInvoice& i) { i.Amounts.Subtotal = ParseAmount(text); });
    }
    SampleInvoice& TaxTotal(std::string text) {
        return Then([text](CurrentInvoice& i) { i.Amounts.TaxTotal = ParseAmount(text); });
    }
    SampleInvoice& GrandTotal(std::string text) {
        return Then([text](CurrentInvoice& i) {
            i.Amounts.GrandTotal = ParseAmount(text.starts_with("$ ") ? text.substr(2) : text);
        });
    }
    SampleInvoice& Totals(std::string subtotal, std::string tax, std::string grand) {
        return Subtotal(std::move(subtotal)).TaxTotal(std::move(tax)).GrandTotal(std::move(grand));
    }
    // A new, empty item list.
    SampleInvoice& NewItemList() {
        return Then([](CurrentInvoice& i) { StartNewItemList(i); });
    }
    // A new item list holding `items`.
    SampleInvoice& Items(std::vector<LineItem> items) {
        NewItemList();
        return Then([items](CurrentInvoice& i) {
            for (const LineItem& item : items) i.Items.Append(item);
        });
    }
    // The header and the items present, as once an entry has ended.
    SampleInvoice& Composed() {
        return Then([](CurrentInvoice& i) { i.HeaderPresent = i.ItemsPresent = true; });
    }

    void Into(CurrentInvoice& invoice) const {
        for (const auto& step : steps_) step(invoice);
    }
    // A fresh invoice holding what was given.
    operator CurrentInvoice() const {
        CurrentInvoice invoice;
        Into(invoice);
        return invoice;
    }

private:
    SampleInvoice& Then(std::function<void(CurrentInvoice&)> step) {
        steps_.push_back(std::move(step));
        return *this;
    }

    std::vector<std::function<void(CurrentInvoice&)>> steps_;
};

}  // namespace tw::test
