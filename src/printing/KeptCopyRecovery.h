// The kept copies that a posting cut off (a kill, a power cut) left in "archive/" under a
// scratch name: each is finished under its invoice's name when it is a whole PDF of a posted
// invoice that has no kept copy yet, and removed otherwise, so that "archive/" holds only kept
// copies. Not responsible for writing a copy (InvoiceArchive.h) nor for saying anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Host.h"

namespace tw {

// The invoice number of a scratch name that the writing of "archive/NUMBER.pdf" gives its
// file: "NUMBER.pdf.new-PID" once the document is written and synced, before it takes its
// name, and "NUMBER.pdf.new-PID.partial" (or "NUMBER.pdf.new-PID.XXXXXX.partial") while it is
// written. Nothing for any other name.
std::optional<std::string> ScratchCopyNumber(std::string_view name);

// Whether the regular file `path` (never followed as a link) is a complete PDF: its header, and
// at its end "startxref", the offset of a cross-reference table that is there, and "%%EOF". A
// file cut off while it was written fails this, since its end is written last. Only its head,
// its last kilobyte and its table's first bytes are read.
bool IsWholePdfFile(const std::string& path);

// At start-up, once the shop is locked, and before each posting: every scratch copy of
// "archive/" is named "NUMBER.pdf" (never over a file of that name) when it is a whole PDF and
// "win_f6.pas" holds a record of NUMBER, else removed; the folder is then synced. A step that
// fails leaves the file for the next time.
void FinishInterruptedKeptCopies(Host& host);

}  // namespace tw
