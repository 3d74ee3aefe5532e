// A new, empty shop in the working directory: the seven shop files with no customers, no
// products, next invoice 1001, tax rate 0, an empty invoice database and a blank logo.
// Not responsible for choosing the folder or asking the user; the start-up code does that.
#pragma once

#include <string_view>

#include "datafiles/DataFileNames.h"
#include "platform/PosixFiles.h"

namespace tw {

// The seven files a shop is made of, in the order the start-up check names them.
inline constexpr std::string_view ShopFileNames[] = {
    CustomerFileName, InvoiceNumberFileName,   ProductFileName, RequiredMarkerFileName,
    TaxRateFileName,  InvoiceDatabaseFileName, LogoFileName,
};

// Whether the working directory holds an entry for any of the seven (case ignored).
bool HoldsAnyShopFile();

// The file that stands in a folder while a new shop is being made there: made before the
// first shop file and removed after the last, so a folder that holds it is a shop cut off
// half made (by a kill, a crash, a power cut), which the next start offers to finish.
inline constexpr std::string_view NewShopMarkerName = ".tallywick-new-shop";

// Whether the working directory holds the marker of a new shop not finished.
bool HoldsUnfinishedNewShop();

// Writes the seven files of an empty shop, the marker first and its removal last. Each file is
// created exclusively and whole: written to a scratch file of its own, synced, and only then
// given its name, and only if that name is still free, so no file that is already there is
// ever touched. Where the marker stands already, the files of the shop cut off are kept, the
// missing ones made and its scratch files removed. On a failure every file this call made is
// removed again (the marker too, unless it was there before) and the system's error is
// returned.
SystemError MakeNewShop();

// What MakeNewShop writes into `name` (one of ShopFileNames), byte for byte.
std::string_view NewShopContents(std::string_view name);

}  // namespace tw
