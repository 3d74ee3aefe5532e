#include "entry/EnterTax.h"

#include "datafiles/SettingsFiles.h"
#include "entry/EntrySteps.h"

namespace tw {

// The tax prompt edits the account text, so whatever is typed here is what the next
// account prompt offers. Lines already recorded keep the rate they were recorded with.
void RunEnterTax(Host& host, CurrentInvoice& invoice) {
    if (!entry::Ask(host, "TAXES", "Enter Tax for Your Area:", invoice.AccountText,
                    entry::ShortTextCapacity)) {
        return;
    }
    WriteTaxRateText(host, invoice.AccountText);
    invoice.TaxRate = ParseAmount(invoice.AccountText);
}

}  // namespace tw
