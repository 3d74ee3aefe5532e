// --check on what the shop folder holds beside its seven files: the new-shop marker, the
// folders "backups" and "archive" (each a folder or a link to one), and the files of
// "archive/", each of which should be the kept copy of a posted invoice. Not responsible for
// the shop files themselves (ShopCheck.h) nor for which invoices have a copy, which the check
// of the invoice database decides as it reads the records.
#pragma once

#include <string>
#include <vector>

#include "books/ShopCheck.h"

namespace tw {

struct ArchiveFiles {
    KeptCopies Copies;                // the files named as kept copies, by number
    std::vector<std::string> Others;  // every other name in the folder
};

// Faults of the marker, "backups" and "archive" into `faults`; the names in "archive/".
ArchiveFiles CheckShopFolder(std::vector<ShopFault>& faults);

// A warning for each file of "archive/" that is not the kept copy of a posted invoice, once
// the records have marked the copies they have; in the order of the names.
void CheckArchiveFiles(const ArchiveFiles& archive, std::vector<ShopFault>& faults);

}  // namespace tw
