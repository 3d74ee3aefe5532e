// The check of the invoice database "win_f6.pas", on its records as the one reader gives them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/InvoiceAmountsCheck.h"
#include "app/ShopCheck.h"
#include "app/ShopFileLines.h"
#include "app/Utf8Fields.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/InvoiceDatabasePieces.h"
#include "datafiles/PostedInvoiceReader.h"
#include "model/Amount.h"
#include "printing/InvoiceArchive.h"

namespace tw {

namespace {

constexpr std::string_view Database = InvoiceDatabaseFileName;

void Add(std::vector<ShopFault>& faults, int line, bool error, std::string text) {
    AddDatabaseFault(faults, line, error, std::move(text));
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void CheckStrayLines(const NumberedLines& lines, std::string_view where,
                     std::vector<ShopFault>& faults) {
    if (lines.empty())
        return;
    Add(faults, lines.front().Number, true,
        std::to_string(lines.size()) + (lines.size() == 1 ? " line " : " lines ") +
            std::string(where) + (lines.size() == 1 ? " belongs" : " belong") + " to no invoice");
}

// What one piece of the database gives: the faults of its records, the numbers they were
// posted under, and the facts of its bytes, its lines counted from 1.
struct PostedNumber {
    std::string Text;
    int MarkerLine = 0;
    std::size_t FaultsFrom = 0;  // the record's faults in the piece's list begin here
    bool Whole = false;          // the text is a whole number of digits, `Value`
    std::int64_t Value = 0;
    bool Stranger = false;  // the record's account is not on file
    std::string Account;    // for a stranger only
};

// Each piece fills its own PieceFacts, so pieces can be checked at the same time; whatever needs
// the whole file, such as repeats and gaps, waits until they are joined.
struct PieceFacts {
    std::vector<ShopFault> Faults;
    std::vector<PostedNumber> Numbers;
    Utf8Tally Utf8;  // in the records' fields
    ScannedFile Bytes;
    int BytesError = 0;
};

using AccountSet = std::unordered_set<std::string_view>;

// Adds the record's number first and its faults after it, so that FaultsFrom marks where this
// record's faults begin. Lines are those of the piece; CheckInvoiceDatabase shifts them later.
void CheckRecord(const PostedInvoice& invoice, const AccountSet& onFile, PieceFacts& piece) {
    std::vector<ShopFault>& faults = piece.Faults;
    const int marker = invoice.MarkerLine;
    PostedNumber& posted = piece.Numbers.emplace_back();
    posted.Text = invoice.InvoiceNumber;
    posted.MarkerLine = marker;
    posted.FaultsFrom = faults.size();
    // A number that fails either test takes no part in the search for gaps, but repeats of it are
    // still found by its text.
    posted.Whole =
        PlainDigits(invoice.InvoiceNumber) && ParseWholeNumber(invoice.InvoiceNumber, posted.Value);
    if (!PlainDigits(invoice.InvoiceNumber))
        Add(faults, marker, true,
            "the invoice number " + Quoted(invoice.InvoiceNumber) +
                " is not a plain run of digits: no kept copy can be named by it");
    piece.Utf8.See(invoice.InvoiceNumber, marker);
    const std::string* header[] = {&invoice.AccountNumber, &invoice.InvoiceDate, &invoice.OrderDate,
                                   &invoice.PurchaseOrder};
    for (int i = 0; i < invoice.HeaderLines && i < 4; ++i)
        piece.Utf8.See(*header[i], marker + 1 + i);
    for (std::size_t i = 0; i < invoice.Items.size(); ++i)
        piece.Utf8.See(invoice.Items.Text(i), invoice.Items.FirstNumber() + static_cast<int>(i));

    // A record with a cut header is not compared with the customer file, so it gives this one
    // error and no warning about its account.
    if (invoice.HeaderLines < 4) {
        Add(faults, marker, true,
            "the record of invoice " + invoice.InvoiceNumber +
                " is cut short inside its header: the file ends after " +
                std::to_string(invoice.HeaderLines) + " of its 4 header lines");
    } else if (!onFile.contains(invoice.AccountNumber)) {
        // Only noted here: the account's invoices may lie in several pieces, and they are to give
        // one warning together.
        posted.Stranger = true;
        posted.Account = invoice.AccountNumber;
    }

    bool nineColumns = true;
    for (std::size_t i = 0; i < invoice.Items.size(); ++i) {
        if (invoice.Items.Text(i).size() == static_cast<std::size_t>(ItemLineWidth))
            continue;
        // A single line of another width is enough to skip the amounts of the whole record.
        nineColumns = false;
        Add(faults, invoice.Items.FirstNumber() + static_cast<int>(i), true,
            "an item line that does not read as nine columns (posting writes " +
                std::to_string(ItemLineWidth) + " characters)");
    }
    if (!invoice.EndedWithEnd)
        Add(faults, marker, false,
            "invoice " + invoice.InvoiceNumber +
                " has no END on a last item line (an entry ended by Cancel and then posted "
                "leaves one)");
    // Columns out of place give no amounts worth comparing.
    if (nineColumns)
        CheckInvoiceAmounts(invoice, faults);
    // The text is made only for a record that has such lines.
    if (!invoice.LinesAfter.empty())
        CheckStrayLines(invoice.LinesAfter, "after the END of invoice " + invoice.InvoiceNumber,
                        faults);
}

// Goes over the piece twice, once for the facts of its bytes and once for its records. The account
// set is shared between pieces and only read.
PieceFacts CheckPiece(const DatabasePiece& piece, DataFileReader& file, const AccountSet& onFile) {
    PieceFacts facts;
    facts.BytesError = ScanShopFilePiece(Database, piece.Start, piece.Length, facts.Bytes);
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    bool first = true;
    while (reader.Next(invoice)) {
        if (first) {
            // Must come before the first CheckRecord: the joining step takes all faults ahead of
            // the first record's FaultsFrom as belonging to no record.
            CheckStrayLines(reader.LinesBeforeFirstMarker(), "before the first * marker",
                            facts.Faults);
            first = false;
        }
        CheckRecord(invoice, onFile, facts);
    }
    // A piece without any record never entered the loop, so its stray lines are reported here.
    if (first)
        CheckStrayLines(reader.LinesBeforeFirstMarker(), "before the first * marker", facts.Faults);
    return facts;
}

// The invoice numbers seen so far, each with its first marker line. Numbers posted in rising
// order, as the program posts them, are kept sorted as they come; only the others are hashed.
class SeenNumbers {
public:
    // The first marker line of `posted`'s number: its own when it is new.
    int Add(const PostedNumber& posted, int line) {
        // Leading zeros keep a number out of the sorted list: "007" and "7" have one value but are
        // different texts, and only equal texts count as a repeat.
        const bool plain = posted.Whole && !(posted.Text.size() > 1 && posted.Text[0] == '0');
        // Numbers 5, 7, 6, 7 show the paths: 5 and 7 are appended, 6 is not above 7 and goes to
        // the hashed ones, and the second 7 is found by the binary search, which gives the line of
        // the first.
        if (plain && (rising_.empty() || posted.Value > rising_.back().first)) {
            rising_.emplace_back(posted.Value, line);
            return line;
        }
        if (plain) {
            const auto at = std::lower_bound(rising_.begin(), rising_.end(), posted.Value,
                                             [](const std::pair<std::int64_t, int>& seen,
                                                std::int64_t v) { return seen.first < v; });
            if (at != rising_.end() && at->first == posted.Value)
                return at->second;
        }
        // try_emplace leaves an existing entry alone, so a repeat gets the line stored the first
        // time.
        return others_.try_emplace(posted.Text, line).first->second;
    }

private:
    // Strictly rising by value, which the binary search in Add depends on.
    std::vector<std::pair<std::int64_t, int>> rising_;
    std::unordered_map<std::string, int> others_;
};

}  // namespace

// Checks the pieces on their own, then joins their results in file order, where repeats, kept
// copies and line numbers are settled. Warnings about text encoding, unknown accounts and gaps
// follow once everything is read. `nextNumber` and `copies` may be null, which leaves out the
// checks that need them; `bytes` and `bytesError` are reset, while `faults` is added to.
void CheckInvoiceDatabase(Host& host, const std::vector<std::string>& accountsOnFile,
                          const std::string* nextNumber, int nextNumberLine,
                          std::vector<ShopFault>& faults, ScannedFile& bytes, int& bytesError,
                          std::size_t pieceSize, KeptCopies* copies) {
    // Holds views into `accountsOnFile`, so that vector must stay unchanged until the pieces are
    // done.
    const AccountSet onFile(accountsOnFile.begin(), accountsOnFile.end());
    SeenNumbers seen;
    // Posted whole numbers and their marker lines, sorted once all are read.
    std::vector<std::pair<std::int64_t, int>> numbers;
    struct Stranger {
        int Line = 0;
        int Invoices = 0;
    };
    std::map<std::string, Stranger> strangers;  // accounts not on file, by first line
    Utf8Tally utf8;
    bool keeping = false;  // a record with a kept copy has been read

    const std::vector<DatabasePiece> pieces = CutInvoiceDatabase(pieceSize);
    bytes = ScannedFile();
    bytesError = 0;
    int offset = 0;  // the lines of the pieces taken
    auto shifted = [&](ShopFault fault) {
        fault.Line += offset;
        return fault;
    };
    ReadInPieces<PieceFacts>(
        host, pieces,
        [&](const DatabasePiece& piece, DataFileReader& file) {
            return CheckPiece(piece, file, onFile);
        },
        [&](PieceFacts& piece) {
            // Faults ahead of the first record come first; in a piece without records that is all
            // of them.
            const std::size_t before =
                piece.Numbers.empty() ? piece.Faults.size() : piece.Numbers.front().FaultsFrom;
            for (std::size_t i = 0; i < before; ++i) faults.push_back(shifted(piece.Faults[i]));
            for (std::size_t n = 0; n < piece.Numbers.size(); ++n) {
                const PostedNumber& posted = piece.Numbers[n];
                const int marker = posted.MarkerLine + offset;
                // Gives back this very marker line for a new number, so any other line means a
                // repeat.
                const int first = seen.Add(posted, marker);
                if (first != marker)
                    Add(faults, marker, true,
                        "invoice number " + Quoted(posted.Text) + " repeated (first at line " +
                            std::to_string(first) + ")");
                if (posted.Whole)
                    numbers.emplace_back(posted.Value, marker);
                // Marks each copy that has a posted invoice, so the caller can tell which have
                // none. A missing copy is a warning only after some earlier record had one: if 1
                // and 2 have none, 3 has one and 4 has none, only 4 is reported.
                if (copies != nullptr) {
                    const auto copy = copies->find(posted.Text);
                    const bool kept = copy != copies->end();
                    if (kept)
                        copy->second = true;
                    else if (keeping && PlainDigits(posted.Text))
                        Add(faults, marker, false,
                            "invoice " + posted.Text + " has no kept copy (" +
                                std::string(ArchiveFolderName) + "/" + posted.Text +
                                ".pdf), though an invoice posted before it has one");
                    keeping = keeping || kept;
                }
                if (posted.Stranger) {
                    Stranger& stranger = strangers[posted.Account];
                    if (stranger.Line == 0)
                        stranger.Line = marker + 1;
                    ++stranger.Invoices;
                }
                // A record's faults run up to where the next record's begin, or to the end of the
                // list for the last one. They are added after the faults found while joining,
                // which keeps each record's faults together.
                const std::size_t end = n + 1 < piece.Numbers.size()
                                            ? piece.Numbers[n + 1].FaultsFrom
                                            : piece.Faults.size();
                for (std::size_t i = posted.FaultsFrom; i < end; ++i)
                    faults.push_back(shifted(piece.Faults[i]));
            }
            // The first piece with a read error decides the error reported.
            if (bytesError == 0 && piece.BytesError != 0)
                bytesError = piece.BytesError;
            for (ByteFault fault : piece.Bytes.Faults) {
                fault.Line += offset;
                bytes.Faults.push_back(fault);
            }
            bytes.Ends.Add(piece.Bytes.Ends, offset);
            utf8.Add(piece.Utf8, offset);
            if (piece.Bytes.CtrlZLine != 0)
                bytes.CtrlZLine = piece.Bytes.CtrlZLine + offset;
            bytes.LastLineEnded = piece.Bytes.LastLineEnded;
            // Moves on only after everything of this piece has been shifted; any earlier and its
            // remaining lines would be counted too far down.
            offset += piece.Bytes.LineCount;
            bytes.LineCount = offset;
        });

    AddUtf8Warning(faults, Database, utf8);
    // One warning for each account, in the order of the account texts, at the first record that
    // names it.
    for (const auto& [account, stranger] : strangers)
        Add(faults, stranger.Line, false,
            "account " + Quoted(account) + " is not on file (" + std::to_string(stranger.Invoices) +
                (stranger.Invoices == 1 ? " posted invoice)" : " posted invoices)"));

    // The first posting of each number counts.
    if (!std::is_sorted(numbers.begin(), numbers.end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; }))
        std::stable_sort(numbers.begin(), numbers.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique keeps the first of equal values, and the stable sort left them in file order, so the
    // earliest marker line stays. Without the sort, equal numbers lying apart would not be
    // dropped.
    numbers.erase(std::unique(numbers.begin(), numbers.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  numbers.end());
    std::int64_t previous = 0;
    bool havePrevious = false;
    for (const auto& [number, line] : numbers) {
        // The lowest number has nothing before it and gives no gap. For 1, 2, 5 the warning at 5
        // says "3 to 4"; for 1, 3 it says just "2".
        if (havePrevious && number > previous + 1) {
            const std::string from = std::to_string(previous + 1), to = std::to_string(number - 1);
            Add(faults, line, false,
                "a gap in the posted numbers: " + (from == to ? from : from + " to " + to) +
                    " missing before " + std::to_string(number));
        }
        previous = number;
        havePrevious = true;
    }

    std::int64_t next = 0;
    if (nextNumber && !numbers.empty() && ParseWholeNumber(*nextNumber, next)) {
        // The list is sorted, so its last entry is the highest number with its first marker line.
        // With 120 as the highest, a next number of 120 is an error and 121 is not.
        const auto& [highest, line] = *numbers.rbegin();
        if (next <= highest)
            faults.push_back(ShopFault{
                std::string(InvoiceNumberFileName), nextNumberLine, true,
                "the next invoice number " + *nextNumber + " is not above every posted number (" +
                    std::to_string(highest) + " at " + std::string(Database) + ":" +
                    std::to_string(line) + "): the next posting would repeat a number"});
    }
}

}  // namespace tw
