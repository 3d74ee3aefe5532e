// --reprint: a PDF copy of a posted invoice, rebuilt from its record in "win_f6.pas" and the
// customer's record as it is now, drawn by the page routine under the record's own number
// and marked "COPY". Not responsible for the PDF file itself (the host writes it).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "books/ModeHost.h"
#include "datafiles/PostedInvoiceReader.h"
#include "model/CurrentInvoice.h"
#include "page/InvoicePage.h"

namespace tw {

// The item rows one page holds above the double rule.
inline constexpr std::size_t ItemRowsPerPage = 21;

// One page of the copy: the invoice it draws and the totals under its items, as stored.
struct ReprintPage {
    CurrentInvoice Invoice;
    PageTotals Totals;
};

// The pages of the copy of `record`: each an invoice with the header, at most 21 of the
// record's lines, and (on the last page only) the totals. `customer` is the record on file,
// or nothing when the account is no longer there.
std::vector<ReprintPage> ReprintPages(const PostedInvoice& record, const CustomerRecord* customer);

// Writes the copy of posted invoice `invoiceNumber` to `file`; gives the exit code, with one
// line on `err` when it is 2 (and one when the customer is no longer on file).
int Reprint(ModeHost& host, const std::string& invoiceNumber, const std::string& file,
            std::ostream& err);

}  // namespace tw
