// A new, empty shop in the working directory: the seven shop files with no customers, no
// products, next invoice 1001, tax rate 0, an empty invoice database and a blank logo.
// Not responsible for choosing the folder or asking the user; the start-up code does that.
#pragma once

#include <string_view>

#include "datafiles/DataFileNames.h"

namespace tw {

// The seven files a shop is made of, in the order the start-up check names them.
inline constexpr std::string_view ShopFileNames[] = {
    CustomerFileName, InvoiceNumberFileName,   ProductFileName, RequiredMarkerFileName,
    TaxRateFileName,  InvoiceDatabaseFileName, LogoFileName,
};

// Whether the working directory holds an entry for any of the seven (case ignored).
bool HoldsAnyShopFile();

// Writes the seven files of an empty shop. Each is created exclusively and whole: written to a
// scratch file of its own, synced, and only then given its name, and only if that name is still
// free, so no file that is already there is ever touched. On a failure every file this call made
// is removed again and the system's error number (errno) is returned; 0 when the shop is made.
int MakeNewShop();

// What MakeNewShop writes into `name` (one of ShopFileNames), byte for byte.
std::string_view NewShopContents(std::string_view name);

}  // namespace tw
