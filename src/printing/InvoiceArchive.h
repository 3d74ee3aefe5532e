// The kept copy of every posted invoice: the page as printed, written once to
// "archive/INVOICE.pdf" in the shop folder, where INVOICE is the number it was printed and
// posted under, so later settings can never change what was sent. Not responsible for the
// posting itself: the invoice is posted whether or not its copy can be kept.
#pragma once

#include <string>
#include <string_view>

#include "logo/Logo.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

inline constexpr std::string_view ArchiveFolderName = "archive";

// "archive/NUMBER.pdf"; empty when the number is not a whole number of digits, so that no
// name leaves the folder.
std::string KeptCopyName(std::string_view invoiceNumber);

// Right after posting: draws the page under the posted InvoiceNumberText into its kept copy,
// never over an existing file. When the copy cannot be kept, a message box says so, with the
// reason (also when the host writes no PDF files).
void KeepPostedCopy(Host& host, const CurrentInvoice& invoice, const Logo& logo);

}  // namespace tw
