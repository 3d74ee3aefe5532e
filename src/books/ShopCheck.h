// --check: every shop file read as the program reads it, and each fault named at its file and
// line, as a compiler names its errors: errors for what loses or hides a record or repeats a
// number, or what the program cannot use (a tax rate of 1 or more, a "backups" that is not a
// folder), warnings for what the program itself can leave, what older arithmetic gave, or
// what it reads but shows otherwise than meant (UTF-8 in the Latin-1 files). Its own reading
// of the folder's other entries is in ShopFolderCheck.h. Changes nothing; not responsible for
// mending anything it finds.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "books/ShopFileLines.h"
#include "platform/Host.h"

namespace tw {

struct ShopFault {
    std::string File;  // a shop file's name; empty for the folder itself
    int Line = 0;      // from 1; 0 for the file as a whole
    bool Error = true;
    std::string Text;
    // The faults this one stands for: more than one for a line that tells the count of the
    // repeated faults of one kind that are not listed (CappedFaults).
    long long Count = 1;
    bool operator==(const ShopFault&) const = default;
};

// The faults of the shop in the working directory, file by file in the order of the start-up
// check, each file's in line order.
std::vector<ShopFault> CheckShop(Host& host);

// The kept copies in "archive/" by their invoice numbers ("1001" for "1001.pdf"), each
// marked true once a posted record of its number is read.
using KeptCopies = std::map<std::string, bool, std::less<>>;

// What the check of the invoice database found: the faults of its records, and the facts of
// its bytes, from the same reads as its records.
struct CheckedDatabase {
    std::vector<ShopFault> Faults;
    ScannedFile Bytes;
};

// The invoice database checked, with the posted numbers checked against the next one
// ("win_f2.pas", when it is a plain number) and the accounts against the customer file. With
// `copies`, each record with a kept copy marks it, and a record of a plain number posted after
// the first one that has a copy, but without one of its own, is warned of. The file is read
// once, record by record, however large it is.
CheckedDatabase CheckInvoiceDatabase(Host& host, const std::vector<std::string>& accountsOnFile,
                                     const std::string* nextNumber, int nextNumberLine,
                                     KeptCopies* copies = nullptr);

// "FOLDER/FILE:LINE: error: TEXT" (no ":LINE" for a whole file, no "/FILE" for the folder),
// one line whatever the names hold: a control character is written escaped, as "\n", "\t",
// "\r" or "\xHH".
std::string FaultLine(const std::string& folder, const ShopFault& fault);

// What a reader of the shop (the check, an export, a reprint) says when a window holds it.
inline constexpr std::string_view ReadBesideWindow =
    "a copy of TALLYWICK is running on this shop; the files were read as they are";

// Runs the check on the working directory (shown as `folder`): the fault lines and the count
// on `out`; the exit code: 1 when it found errors, 0 otherwise.
int RunShopCheck(Host& host, const std::string& folder, std::ostream& out);

}  // namespace tw
