// The invoice entry commands: catalogue and manual invoices, the invoice date and the tax.
#pragma once

#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

void RunAutoInvoice(Host& host, CurrentInvoice& invoice);    // "&Start Auto Invoice"
void RunManualInvoice(Host& host, CurrentInvoice& invoice);  // "S&tart Manual Invoice"
void RunInvoiceDate(Host& host, CurrentInvoice& invoice);    // "Enter &Invoice Date"
void RunEnterTax(Host& host, CurrentInvoice& invoice);       // "&Enter Tax"

}  // namespace tw
