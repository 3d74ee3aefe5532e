#include "entry/EnterTax.h"

#include <string>
#include <string_view>

#include "datafiles/SettingsFiles.h"
#include "entry/EntrySteps.h"

namespace tw {

namespace {

constexpr std::string_view NotATaxRate =
    "The tax rate is a number from 0 to below 1:\r"
    "for 8.25 % enter 0.0825.\r\r"
    "The tax rate stays as it was.";

}  // namespace

// The prompt offers the stored rate, so that OK alone keeps it. A text that is no rate is
// refused before anything is stored: a percentage would tax every line a hundred times over.
// Lines already recorded keep the rate they were recorded with.
void RunEnterTax(Host& host, CurrentInvoice& invoice) {
    std::string text = ReadTaxRateText(host);
    if (!entry::Ask(host, "TAXES", "Enter Tax for Your Area:", text, entry::ShortTextCapacity))
        return;
    Amount rate;
    if (!ReadAmount(text, rate) || !IsTaxRate(rate)) {
        entry::RejectInput(host, NotATaxRate);
        return;
    }
    WriteTaxRateText(host, text);
    invoice.TaxRate = rate;
}

}  // namespace tw
