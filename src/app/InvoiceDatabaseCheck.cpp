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

#include "app/DatabaseFaults.h"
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

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What one piece of the database gives: the faults of its records, the numbers they were
// posted under, and the facts of its bytes, its lines counted from 1. A record is a few bytes:
// a number as the program posts it (digits without a leading zero) by its value, any other
// text once for the piece, so that a piece of a million records of one text holds one.
struct PostedNumber {
    std::string Text;
    int MarkerLine = 0;  // of its first posting in the piece
    bool Whole = false;  // the text is a whole number of digits, `Value`
    bool Cut = false;    // its marker line was cut short: the text is not all of it
    std::int64_t Value = 0;
};

struct PieceRecord {
    // A Plain number's value, or where its text is in PieceFacts::Numbers.
    std::int64_t ValueOrText = 0;
    int MarkerLine = 0;
    std::uint32_t FaultsFrom : 31;  // the record's faults in the piece's list begin here
    std::uint32_t Plain : 1;
};

struct Stranger {
    int Line = 0;
    int Invoices = 0;
};

struct PieceFacts {
    CappedFaults Faults;
    std::vector<PostedNumber> Numbers;
    std::unordered_map<std::string, std::uint32_t> NumberIndex;  // uncut texts in Numbers
    std::vector<PieceRecord> Records;
    std::map<std::string, Stranger> Strangers;  // accounts not on file, by first line
    Utf8Tally Utf8;                             // in the records' fields
    ScannedFile Bytes;
    int BytesError = 0;
};

using AccountSet = std::unordered_set<std::string_view>;

void NoteNumber(const PostedInvoice& invoice, PieceFacts& piece) {
    const std::string& text = invoice.InvoiceNumber;
    const int marker = invoice.MarkerLine;
    const bool cut = !invoice.CutLines.empty() && invoice.CutLines.front().Number == marker;
    const auto faultsFrom = static_cast<std::uint32_t>(piece.Faults.size());
    std::int64_t value = 0;
    if (!cut && PlainDigits(text) && !(text.size() > 1 && text[0] == '0') &&
        ParseWholeNumber(text, value)) {
        piece.Records.push_back({value, marker, faultsFrom, 1});
        return;
    }
    if (!cut) {
        const auto known = piece.NumberIndex.find(text);
        if (known != piece.NumberIndex.end()) {
            piece.Records.push_back({known->second, marker, faultsFrom, 0});
            return;
        }
        piece.NumberIndex.emplace(text, static_cast<std::uint32_t>(piece.Numbers.size()));
    }
    PostedNumber& posted = piece.Numbers.emplace_back();
    posted.Text = text;
    posted.MarkerLine = marker;
    posted.Cut = cut;
    posted.Whole = !cut && PlainDigits(text) && ParseWholeNumber(text, posted.Value);
    piece.Records.push_back(
        {static_cast<std::int64_t>(piece.Numbers.size() - 1), marker, faultsFrom, 0});
}

void CheckRecord(const PostedInvoice& invoice, const AccountSet& onFile, PieceFacts& piece) {
    CappedFaults& faults = piece.Faults;
    const int marker = invoice.MarkerLine;
    NoteNumber(invoice, piece);
    AddLongLines(invoice.CutLines, faults);
    if (!PlainDigits(invoice.InvoiceNumber))
        AddDatabaseFault(faults, DatabaseFault::NotPlainNumber, marker, true, [&] {
            return "the invoice number " + Quoted(invoice.InvoiceNumber) +
                   " is not a plain run of digits: no kept copy can be named by it";
        });
    piece.Utf8.See(invoice.InvoiceNumber, marker);
    const std::string* header[] = {&invoice.AccountNumber, &invoice.InvoiceDate, &invoice.OrderDate,
                                   &invoice.PurchaseOrder};
    for (int i = 0; i < invoice.HeaderLines && i < 4; ++i)
        piece.Utf8.See(*header[i], marker + 1 + i);
    for (std::size_t i = 0; i < invoice.Items.size(); ++i)
        piece.Utf8.See(invoice.Items.Text(i), invoice.Items.FirstNumber() + static_cast<int>(i));

    if (invoice.HeaderLines < 4) {
        AddDatabaseFault(faults, DatabaseFault::CutInHeader, marker, true,
                         [&] { return CutInHeaderText(invoice); });
    } else if (!onFile.contains(invoice.AccountNumber)) {
        Stranger& stranger = piece.Strangers[invoice.AccountNumber];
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

PieceFacts CheckPiece(const DatabasePiece& piece, DataFileReader& file, const AccountSet& onFile) {
    PieceFacts facts;
    facts.BytesError = ScanShopFilePiece(Database, piece.Start, piece.Length, facts.Bytes);
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    bool first = true;
    auto linesBefore = [&] {
        AddLongLines(reader.CutLinesBeforeFirstMarker(), facts.Faults);
        AddStrayLines(reader.LinesBeforeFirstMarker(), "before the first * marker", facts.Faults);
    };
    while (reader.Next(invoice)) {
        if (first) {
            linesBefore();
            first = false;
        }
        CheckRecord(invoice, onFile, facts);
    }
    if (first)
        linesBefore();
    facts.NumberIndex.clear();
    return facts;
}

// The invoice numbers seen so far, each with its first marker line. Numbers posted in rising
// order, as the program posts them, are kept sorted as they come; only the others are hashed.
class SeenNumbers {
public:
    // The first marker line of `posted`'s number: its own when it is new.
    int Add(const PostedNumber& posted, int line) {
        const bool plain = posted.Whole && !(posted.Text.size() > 1 && posted.Text[0] == '0');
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
        return others_.try_emplace(posted.Text, line).first->second;
    }

private:
    std::vector<std::pair<std::int64_t, int>> rising_;
    std::unordered_map<std::string, int> others_;
};

}  // namespace

void CheckInvoiceDatabase(Host& host, const std::vector<std::string>& accountsOnFile,
                          const std::string* nextNumber, int nextNumberLine,
                          std::vector<ShopFault>& shopFaults, ScannedFile& bytes, int& bytesError,
                          std::size_t pieceSize, KeptCopies* copies) {
    const AccountSet onFile(accountsOnFile.begin(), accountsOnFile.end());
    SeenNumbers seen;
    CappedFaults faults;
    // Posted whole numbers and their marker lines, sorted once all are read.
    std::vector<std::pair<std::int64_t, int>> numbers;
    std::map<std::string, Stranger> strangers;  // accounts not on file, by first line
    Utf8Tally utf8;
    bool keeping = false;  // a record with a kept copy has been read

    const std::vector<DatabasePiece> pieces = CutInvoiceDatabase(pieceSize);
    bytes = ScannedFile();
    bytesError = 0;
    int offset = 0;  // the lines of the pieces taken
    ReadInPieces<PieceFacts>(
        host, pieces,
        [&](const DatabasePiece& piece, DataFileReader& file) {
            return CheckPiece(piece, file, onFile);
        },
        [&](PieceFacts& piece) {
            std::size_t taken = 0;  // of the piece's faults
            PostedNumber plain;     // a Plain record's number
            plain.Whole = true;
            for (const PieceRecord& record : piece.Records) {
                faults.MergeShown(piece.Faults, taken, record.FaultsFrom, offset);
                taken = record.FaultsFrom;
                if (record.Plain) {
                    plain.Text = std::to_string(record.ValueOrText);
                    plain.Value = record.ValueOrText;
                    plain.MarkerLine = record.MarkerLine;
                }
                const PostedNumber& posted =
                    record.Plain ? plain
                                 : piece.Numbers[static_cast<std::size_t>(record.ValueOrText)];
                if (posted.Cut)
                    continue;  // a number cut short is named as a long line
                const int marker = record.MarkerLine + offset;
                const bool firstInPiece = record.MarkerLine == posted.MarkerLine;
                const int first = seen.Add(posted, posted.MarkerLine + offset);
                if (first != marker)
                    AddDatabaseFault(faults, DatabaseFault::Repeated, marker, true, [&] {
                        return "invoice number " + Quoted(posted.Text) +
                               " repeated (first at line " + std::to_string(first) + ")";
                    });
                if (posted.Whole && firstInPiece)
                    numbers.emplace_back(posted.Value, marker);
                if (copies != nullptr) {
                    const auto copy = copies->find(posted.Text);
                    const bool kept = copy != copies->end();
                    if (kept)
                        copy->second = true;
                    else if (keeping && PlainDigits(posted.Text))
                        AddDatabaseFault(faults, DatabaseFault::NoKeptCopy, marker, false, [&] {
                            return "invoice " + posted.Text + " has no kept copy (" +
                                   std::string(ArchiveFolderName) + "/" + posted.Text +
                                   ".pdf), though an invoice posted before it has one";
                        });
                    keeping = keeping || kept;
                }
            }
            faults.MergeShown(piece.Faults, taken, piece.Faults.size(), offset);
            faults.MergeCounted(piece.Faults, offset);
            for (const auto& [account, theirs] : piece.Strangers) {
                Stranger& stranger = strangers[account];
                if (stranger.Line == 0)
                    stranger.Line = theirs.Line + offset;
                stranger.Invoices += theirs.Invoices;
            }
            if (bytesError == 0 && piece.BytesError != 0)
                bytesError = piece.BytesError;
            for (ByteFault fault : piece.Bytes.Faults) {
                fault.Line += offset;
                AddByteFault(bytes, fault);
            }
            for (std::size_t kind = 0; kind < piece.Bytes.Counted.size(); ++kind) {
                CountedByteFaults more = piece.Bytes.Counted[kind];
                more.FirstLine += offset;
                more.LastLine += offset;
                AddCountedByteFaults(bytes, static_cast<ByteFault::Kind>(kind), more);
            }
            bytes.Ends.Add(piece.Bytes.Ends, offset);
            utf8.Add(piece.Utf8, offset);
            if (piece.Bytes.CtrlZLine != 0)
                bytes.CtrlZLine = piece.Bytes.CtrlZLine + offset;
            bytes.LastLineEnded = piece.Bytes.LastLineEnded;
            offset += piece.Bytes.LineCount;
            bytes.LineCount = offset;
        });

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
}

}  // namespace tw
