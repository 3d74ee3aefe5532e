/*
 * Builds the libFuzzer program that runs RunInvoiceDatabase on each input.
 */
#include "FuzzMain.h"
#include "InvoiceDatabaseTarget.h"

TW_FUZZ_TARGET(tw::fuzz::RunInvoiceDatabase)
