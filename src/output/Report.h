// "&Report": every posted invoice grouped by customer, on as many pages as it needs.
// Posts nothing, asks nothing, changes no file and nothing of the current invoice.
#pragma once

#include "platform/Host.h"
#include "platform/Printer.h"

namespace tw {

void PrintReport(Host& host);

// The report's pages for one copy, into a started document.
void DrawReportPages(Host& host, Printer& printer);

}  // namespace tw
