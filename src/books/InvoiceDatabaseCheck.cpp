// The check of the invoice database "win_f6.pas", on its records as the one reader gives them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "books/AccountIndex.h"
#include "books/DatabaseFaults.h"
#include "books/InvoiceAmountsCheck.h"
#include "books/ShopCheck.h"
#include "books/ShopFileLines.h"
#include "books/Utf8Fields.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/PostedInvoiceReader.h"
#include "model/Amount.h"
#include "printing/InvoiceArchive.h"

namespace tw {

namespace {

constexpr std::string_view Database = InvoiceDatabaseFileName;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

struct Stranger {
    int Line = 0;
    int Invoices = 0;
};

// The invoice numbers seen so far, each with its first marker line. Numbers posted in rising
// order, as the program posts them, are kept sorted as they come; only the others are hashed.
class SeenNumbers {
public:
    // The first marker line of `text`'s number: `line` when it is new. `plain` for digits
    // without a leading zero, whose value is `value`.
    int Add(std::string_view text, bool plain, std::int64_t value, int line) {
        if (plain && (rising_.empty() || value > rising_.back().first)) {
            rising_.emplace_back(value, line);
            return line;
        }
        if (plain) {
            const auto at = std::lower_bound(rising_.begin(), rising_.end(), value,
                                             [](const std::pair<std::int64_t, int>& seen,
                                                std::int64_t v) { return seen.first < v; });
            if (at != rising_.end() && at->first == value)
                return at->second;
        }
        return others_.try_emplace(std::string(text), line).first->second;
    }

private:
    std::vector<std::pair<std::int64_t, int>> rising_;
    std::unordered_map<std::string, int> others_;
};

// What the records read so far give: their faults in line order, the numbers they were posted
// under, the accounts not on file.
struct DatabaseTally {
    AccountIndex OnFile;
    KeptCopies* Copies = nullptr;
    bool Keeping = false;  // a record with a kept copy has been read
    SeenNumbers Seen;
    CappedFaults Faults;
    // Posted whole numbers and the marker line of each text's first posting, sorted once all
    // are read.
    std::vector<std::pair<std::int64_t, int>> Numbers;
    std::map<std::string, Stranger> Strangers;  // accounts not on file, by first line
    Utf8Tally Utf8;                             // in the records' fields
    const StreamedScan* Bytes = nullptr;        // of the reads of the records
};

// The record's number against those before it and against the kept copies.
void CheckNumber(const PostedInvoice& invoice, DatabaseTally& tally) {
    const std::string& text = invoice.InvoiceNumber;
    const int marker = invoice.MarkerLine;
    if (!invoice.CutLines.empty() && invoice.CutLines.front().Number == marker)
        return;  // a number cut short is named as a long line
    std::int64_t value = 0;
    const bool whole = IsPlainDigits(text) && ParseWholeNumber(text, value);
    const bool plain = whole && !(text.size() > 1 && text[0] == '0');
    const int first = tally.Seen.Add(text, plain, value, marker);
    if (first != marker)
        AddDatabaseFault(tally.Faults, DatabaseFault::Repeated, marker, true, [&] {
            return "invoice number " + Quoted(text) + " repeated (first at line " +
                   std::to_string(first) + ")";
        });
    else if (whole)
        tally.Numbers.emplace_back(value, marker);
    if (tally.Copies == nullptr)
        return;
    const auto copy = tally.Copies->find(text);
    const bool kept = copy != tally.Copies->end();
    if (kept)
        copy->second = true;
    else if (tally.Keeping && IsPlainDigits(text))
        AddDatabaseFault(tally.Faults, DatabaseFault::NoKeptCopy, marker, false, [&] {
            return "invoice " + text + " has no kept copy (" + std::string(ArchiveFolderName) +
                   "/" + text + ".pdf), though an invoice posted before it has one";
        });
    tally.Keeping = tally.Keeping || kept;
}

void SeeUtf8(const PostedInvoice& invoice, Utf8Tally& utf8) {
    const int marker = invoice.MarkerLine;
    utf8.See(invoice.InvoiceNumber, marker);
    const std::string* header[] = {&invoice.AccountNumber, &invoice.InvoiceDate, &invoice.OrderDate,
                                   &invoice.PurchaseOrder};
    for (int i = 0; i < invoice.HeaderLines && i < 4; ++i) utf8.See(*header[i], marker + 1 + i);
    for (std::size_t i = 0; i < invoice.Items.size(); ++i)
        utf8.See(invoice.Items.Text(i), invoice.Items.FirstNumber() + static_cast<int>(i));
}

void CheckRecord(const PostedInvoice& invoice, DatabaseTally& tally) {
    CheckNumber(invoice, tally);
    CappedFaults& faults = tally.Faults;
    const int marker = invoice.MarkerLine;
    AddLongLines(invoice.CutLines, faults);
    if (!IsPlainDigits(invoice.InvoiceNumber))
        AddDatabaseFault(faults, DatabaseFault::NotPlainNumber, marker, true, [&] {
            return "the invoice number " + Quoted(invoice.InvoiceNumber) +
                   " is not a plain run of digits: no kept copy can be named by it";
        });
    // A record of a file without a byte of 128 or above so far holds no UTF-8.
    if (tally.Bytes->SawHighByte())
        SeeUtf8(invoice, tally.Utf8);

    if (invoice.HeaderLines < 4) {
        AddDatabaseFault(faults, DatabaseFault::CutInHeader, marker, true,
                         [&] { return CutInHeaderText(invoice); });
    } else if (!tally.OnFile.Find(invoice.AccountNumber)) {
        Stranger& stranger = tally.Strangers[invoice.AccountNumber];
        if (stranger.Line == 0)
            stranger.Line = marker + 1;
        ++stranger.Invoices;
    }

    bool nineColumns = true;
    for (std::size_t i = 0; i < invoice.Items.size(); ++i) {
        if (invoice.Items.Text(i).size() == static_cast<std::size_t>(ItemLineWidth))
            continue;
        nineColumns = false;
        AddDatabaseFault(faults, DatabaseFault::NotNineColumns,
                         invoice.Items.FirstNumber() + static_cast<int>(i), true,
                         NotNineColumnsText);
    }
    if (!invoice.EndedWithEnd)
        AddDatabaseFault(faults, DatabaseFault::NoEnd, marker, false, [&] {
            return "invoice " + invoice.InvoiceNumber +
                   " has no END on a last item line (an entry ended by Cancel and then posted "
                   "leaves one)";
        });
    // Columns out of place give no amounts worth comparing.
    if (nineColumns)
        CheckInvoiceAmounts(invoice, faults);
    // The text is made only for a record that has such lines.
    if (!invoice.LinesAfter.empty())
        AddStrayLines(invoice.LinesAfter, "after the END of invoice " + invoice.InvoiceNumber,
                      faults);
}

}  // namespace

CheckedDatabase CheckInvoiceDatabase(Host& host, const std::vector<std::string>& accountsOnFile,
                                     const std::string* nextNumber, int nextNumberLine,
                                     KeptCopies* copies) {
    CheckedDatabase check;
    std::vector<ShopFault>& shopFaults = check.Faults;
    DatabaseTally tally;
    for (const std::string& account : accountsOnFile) tally.OnFile.Add(account);
    tally.OnFile.Sort();
    tally.Copies = copies;
    CappedFaults& faults = tally.Faults;

    // One pass over the file: its records, and the facts of its bytes from the same reads.
    StreamedScan scan(check.Bytes);
    tally.Bytes = &scan;
    DataFileReader file(host);
    file.OpenForReading(Database);
    file.WatchBytes(&scan);
    PostedInvoiceReader reader(file);
    EachRecord(reader, faults, [&](const PostedInvoice& invoice) { CheckRecord(invoice, tally); });
    scan.Finish();
    file.Close();

    const Utf8Tally& utf8 = tally.Utf8;
    const auto& strangers = tally.Strangers;
    auto& numbers = tally.Numbers;
    AddUtf8Warning(shopFaults, Database, utf8);
    for (const auto& [account, stranger] : strangers)
        AddDatabaseFault(faults, DatabaseFault::Stranger, stranger.Line, false, [&] {
            return "account " + Quoted(account) + " is not on file (" +
                   std::to_string(stranger.Invoices) +
                   (stranger.Invoices == 1 ? " posted invoice)" : " posted invoices)");
        });

    // The first posting of each number counts.
    if (!std::is_sorted(numbers.begin(), numbers.end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; }))
        std::stable_sort(numbers.begin(), numbers.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    numbers.erase(std::unique(numbers.begin(), numbers.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  numbers.end());
    std::int64_t previous = 0;
    bool havePrevious = false;
    for (const auto& [number, line] : numbers) {
        if (havePrevious && number > previous + 1) {
            const std::string from = std::to_string(previous + 1), to = std::to_string(number - 1);
            AddDatabaseFault(faults, DatabaseFault::Gap, line, false, [&] {
                return "a gap in the posted numbers: " + (from == to ? from : from + " to " + to) +
                       " missing before " + std::to_string(number);
            });
        }
        previous = number;
        havePrevious = true;
    }

    faults.AppendTo(shopFaults);

    std::int64_t next = 0;
    if (nextNumber && !numbers.empty() && ParseWholeNumber(*nextNumber, next)) {
        const auto& [highest, line] = *numbers.rbegin();
        if (next <= highest)
            shopFaults.push_back(ShopFault{
                std::string(InvoiceNumberFileName), nextNumberLine, true,
                "the next invoice number " + *nextNumber + " is not above every posted number (" +
                    std::to_string(highest) + " at " + std::string(Database) + ":" +
                    std::to_string(line) + "): the next posting would repeat a number"});
    }
    return check;
}

}  // namespace tw
