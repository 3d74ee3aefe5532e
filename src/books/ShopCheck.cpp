/*
 * Examines the files of a shop folder and reports what the program would misread, as a sorted list
 * of faults. CheckShop goes through the files in the order of ShopFileNames, and what the customer
 * and invoice number files yield is handed on to the database check, so that order matters. Text
 * files pass through the byte and UTF-8 checks before the rules for their own content.
 * RunShopCheck wraps this in a shared lock, prints each fault through FaultLine and turns the
 * totals into an exit code.
 */
#include "books/ShopCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <span>

#include "books/CappedFaults.h"
#include "books/CommandLine.h"
#include "books/JournalCheck.h"
#include "books/ModeShop.h"
#include "books/ShopFileLines.h"
#include "books/ShopFolderCheck.h"
#include "books/Utf8Fields.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/NewShop.h"
#include "datafiles/ProductFile.h"
#include "datafiles/ShopLock.h"
#include "logo/Logo.h"
#include "model/Amount.h"

namespace tw {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void Add(std::vector<ShopFault>& faults, std::string_view file, int line, bool error,
         std::string text) {
    faults.push_back(ShopFault{std::string(file), line, error, std::move(text)});
}

std::string_view EndName(LineEnd end) {
    return end == LineEnd::CrLf ? "CR LF" : end == LineEnd::Cr ? "CR" : "LF";
}

// What the bytes of a text file hold that the program cannot read as it wrote it. Its lines
// may all end in CR LF, all in LF or all in CR: the program reads each. The file's own line
// end is the one most of its lines have (LineEndTally::Usual). In a file of CR LF lines, as
// the program writes, a lone CR or LF is a byte inside a field that the program takes for a
// line end: an error at each. In a file of LF or CR lines, edited elsewhere, a line that ends
// otherwise is named once, at the first, as a warning.
void CheckLineBytes(std::string_view name, const ScannedFile& file,
                    std::vector<ShopFault>& faults) {
    const LineEnd usual = file.Ends.Usual();
    if (usual != LineEnd::CrLf) {
        // `end` receives the differing line end that FirstOther met, for the message; a result of
        // 0 means that all lines end alike.
        LineEnd end = usual;
        if (const int other = file.Ends.FirstOther(usual, &end); other != 0) {
            Add(faults, name, other, false,
                "the line ends in " + std::string(EndName(end)) +
                    ", unlike most of the file's lines, which end in " +
                    std::string(EndName(usual)) + " (the program reads both)");
        }
    }
    for (const ByteFault& fault : file.Faults) {
        // In a file whose usual line end is LF or CR, those bytes do end lines, so only control
        // characters remain faults. Without this skip, such a file would get an error for its
        // ordinary line ends.
        if (fault.What != ByteFault::Kind::Control && usual != LineEnd::CrLf)
            continue;
        switch (fault.What) {
            case ByteFault::Kind::Control:
                Add(faults, name, fault.Line, true,
                    "a control character (code " + std::to_string(fault.Code) + ") inside a field");
                break;
            case ByteFault::Kind::LoneCr:
                Add(faults, name, fault.Line, true,
                    "a lone CR inside a field: the program takes it for a line end");
                break;
            case ByteFault::Kind::LoneLf:
                Add(faults, name, fault.Line, true,
                    "a lone LF inside a field: the program takes it for a line end");
                break;
        }
    }
    // Past the first of a kind, one fault stands for the others.
    for (std::size_t kind = 0; kind < file.Counted.size(); ++kind) {
        // `Counted` is indexed by the numeric value of ByteFault::Kind, so the two must keep the
        // same order. The same skip as above applies, or kinds passed over there would come back
        // here as a sum.
        const CountedByteFaults& more = file.Counted[kind];
        if (more.Count == 0 ||
            (kind != static_cast<std::size_t>(ByteFault::Kind::Control) && usual != LineEnd::CrLf))
            continue;
        // The result is used without a test against end(): a kind may have a count here only if at
        // least one fault of it stands in `file.Faults`.
        const auto first = std::find_if(
            file.Faults.begin(), file.Faults.end(),
            [&](const ByteFault& f) { return static_cast<std::size_t>(f.What) == kind; });
        // Carries the number of faults it stands for, so that the totals of RunShopCheck count
        // each of them and not just this one line.
        faults.push_back(ShopFault{std::string(name), more.FirstLine, true,
                                   MoreLikeText(more.Count, first->Line, more.LastLine),
                                   more.Count});
    }
    // When a Ctrl-Z cuts the file short, the missing last line end is not named as well.
    if (file.CtrlZLine != 0) {
        Add(faults, name, file.CtrlZLine, true,
            "a Ctrl-Z before the end of the file: the program reads nothing after it");
    } else if (!file.LastLineEnded) {
        Add(faults, name, file.LineCount, false, "the last line has no line end");
    }
}

// What differs between the two files made of fixed-size records. LinesPerRecord must be above 0,
// since CheckRecords divides by it, and the key is taken to be the first line of each record.
struct RecordFileRules {
    std::string_view Name;
    int LinesPerRecord;
    std::string_view KeyName;  // "account number", "product code"
};

// Records of a customer or product file: cut short, empty or repeated keys. Gives each
// complete record's first line index.
std::vector<std::size_t> CheckRecords(const RecordFileRules& rules, const ScannedFile& file,
                                      std::vector<ShopFault>& faults) {
    std::vector<std::size_t> records;
    const std::size_t perRecord = static_cast<std::size_t>(rules.LinesPerRecord);
    // Rounds down to complete records: 10 lines at 4 a record give 10 / 4 * 4 = 8, so two records
    // are checked and the 2 lines left over are reported at the end.
    const std::size_t whole = file.Lines.size() / perRecord * perRecord;
    // The keys are views of the scanned lines, not copies, so `file` must outlive this map.
    std::map<std::string_view, int> firstLine;
    for (std::size_t i = 0; i < whole; i += perRecord) {
        const ScannedLine& key = file.Lines[i];
        // Noted before the key is judged: records with an empty or repeated key are still
        // complete, and the checks that follow look at their other lines too.
        records.push_back(i);
        if (key.Text.empty()) {
            Add(faults, rules.Name, key.Number, true, "an empty " + std::string(rules.KeyName));
            continue;
        }
        // try_emplace leaves an existing entry alone, so a key met three times is reported twice,
        // both times pointing at the first line.
        const auto [first, isNew] = firstLine.try_emplace(key.Text, key.Number);
        if (!isNew)
            Add(faults, rules.Name, key.Number, true,
                std::string(rules.KeyName) + " " + Quoted(key.Text) + " repeated (first at line " +
                    std::to_string(first->second) + "): this record can never be found");
    }
    // Leftover lines give one fault at the first of them. They count as blank only if every one is
    // empty; a single filled line makes them a record cut short.
    if (whole < file.Lines.size()) {
        const std::size_t left = file.Lines.size() - whole;
        const bool blank =
            std::all_of(file.Lines.begin() + static_cast<std::ptrdiff_t>(whole), file.Lines.end(),
                        [](const ScannedLine& line) { return line.Text.empty(); });
        Add(faults, rules.Name, file.Lines[whole].Number, true,
            blank ? "blank lines after the last record, which the program reads as a record of "
                    "empty fields"
                  : "a record cut short at the end of the file: " + std::to_string(left) +
                        " of its " + std::to_string(perRecord) + " lines");
    }
    return records;
}

void CheckProducts(const ScannedFile& file, const std::vector<std::size_t>& records,
                   std::vector<ShopFault>& faults) {
    // `records` lists complete records only, which keeps first + 2 and first + 3 inside the file
    // as long as a product record has at least four lines.
    for (std::size_t first : records) {
        const ScannedLine& price = file.Lines[first + 2];
        const ScannedLine& taxable = file.Lines[first + 3];
        // Compares the parsed amount, not the text, so a price written as plain zero is warned of
        // just like any other text that parses to zero. It is a warning, since a free product is
        // possible.
        if (ParseAmount(price.Text) == Amount())
            Add(faults, ProductFileName, price.Number, false,
                "the price " + Quoted(price.Text) + " reads as 0");
        if (taxable.Text != "YES" && taxable.Text != "NO")
            Add(faults, ProductFileName, taxable.Number, false,
                "taxable is " + Quoted(taxable.Text) +
                    ", neither \"YES\" nor \"NO\": the entry takes the product as untaxed");
    }
}

// Whether the tax command's conversion takes `text` as a number.
bool ReadsAsAmount(std::string_view text) {
    Amount value;
    return ReadAmount(text, value);
}

std::string_view WithoutBlanksAround(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The tax rate is taken as a multiplier; 8.25 for 8.25 % would tax 825 %.
void CheckTaxRate(std::string_view text, std::vector<ShopFault>& faults) {
    // Tested apart from the range and with a return, so that a text which is no number gets this
    // message alone.
    if (!ReadsAsAmount(text)) {
        Add(faults, TaxRateFileName, 1, true,
            "the tax rate " + Quoted(text) +
                " is not a number the program would take (it would tax at 0)");
        return;
    }
    const Amount rate = ParseAmount(text);
    // 8.25 is a readable number but falls outside the range, whereas 0.0825 passes.
    if (!IsTaxRate(rate))
        Add(faults, TaxRateFileName, 1, true,
            "the tax rate " + Quoted(text) +
                " is outside 0 to below 1: it is taken as a multiplier (0.0825 for 8.25 %)");
}

// The next invoice number: blanks around it are not part of it; the rest must be digits.
// Another text is posted as it stands and gives no kept copy; one that is no number at all
// makes the number after it 1.
bool CheckNextNumber(std::string_view text, std::string& nextNumber,
                     std::vector<ShopFault>& faults) {
    const std::string_view digits = WithoutBlanksAround(text);
    std::int64_t number = 0;
    // Both tests are needed: the first holds the text to digits, the second makes sure the number
    // fits. The caller gets the number written afresh, so blanks and leading zeros drop out and "
    // 0042 " becomes "42". On failure `nextNumber` is left as it was.
    if (IsPlainDigits(digits) && ParseWholeNumber(digits, number)) {
        nextNumber = std::to_string(number);
        return true;
    }
    // Only for the message, which foretells the number after this one. The comparison with the
    // largest value keeps `number + 1` from overflowing; at that limit the text says 1.
    const bool read = ParseWholeNumber(digits, number);
    Add(faults, InvoiceNumberFileName, 1, true,
        "the next invoice number " + Quoted(text) +
            " is not a plain run of digits: posting would write it as it stands, with no kept "
            "copy, and the number after it would be " +
            (read && number < std::numeric_limits<std::int64_t>::max() ? std::to_string(number + 1)
                                                                       : std::string("1")));
    return false;
}

void CheckLogo(const ScannedFile& file, std::vector<ShopFault>& faults) {
    std::int32_t width = 0, height = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.Bytes.data());
    if (!DecodeLogoFile(std::span(bytes, file.Bytes.size()), width, height))
        Add(faults, LogoFileName, 0, false,
            "the logo is not a picture the program shows (a bitmap of at most 8 bits a pixel, "
            "uncompressed, stored bottom-up)");
}

}  // namespace

std::vector<ShopFault> CheckShop(Host& host) {
    std::vector<ShopFault> faults;
    std::vector<std::string> accounts;
    std::string nextNumber;
    bool nextNumberRead = false;
    int nextNumberLine = 0;

    // Comes first because the database check below is handed `archive.Copies`, and
    // CheckArchiveFiles needs `archive` after that check has run.
    ArchiveFiles archive = CheckShopFolder(faults);

    for (std::string_view name : ShopFileNames) {
        // A file that cannot be read gets one fault and is passed over, so the check goes on to
        // the others instead of stopping at the first problem.
        if (const SystemError problem = ShopFileReadProblem(name); !problem.Ok()) {
            // Only the logo missing is harmless: the page has no logo.
            const bool harmless = problem.Is(ENOENT) && name == LogoFileName;
            Add(faults, name, 0, !harmless,
                harmless             ? std::string("the file is missing: the page has no logo")
                : problem.Is(ENOENT) ? std::string("the file is missing")
                : problem.Is(EISDIR) || problem.What == SystemError::Kind::NotARegularFile
                    ? std::string("not a regular file")
                    : "cannot be read: " + problem.Words());
            continue;
        }
        if (name == RequiredMarkerFileName)
            continue;  // only its presence counts
        if (name == InvoiceDatabaseFileName) {
            // The database can be large: its records are read by its own reader, which gives
            // the facts of its bytes from the same reads.
            CheckedDatabase database =
                CheckInvoiceDatabase(host, accounts, nextNumberRead ? &nextNumber : nullptr,
                                     nextNumberLine, &archive.Copies);
            faults.insert(faults.end(), std::make_move_iterator(database.Faults.begin()),
                          std::make_move_iterator(database.Faults.end()));
            CheckLineBytes(name, database.Bytes, faults);
            continue;
        }
        ScannedFile file;
        // Scanning can fail even though the test above passed, so its own error is reported too.
        if (const SystemError error = ScanShopFile(name, file); !error.Ok()) {
            Add(faults, name, 0, true, "cannot be read: " + error.Words());
            continue;
        }
        // Has to leave before the line checks, since the bytes of a picture would be taken for
        // control characters and stray line ends.
        if (name == LogoFileName) {
            CheckLogo(file, faults);
            continue;
        }
        CheckLineBytes(name, file, faults);
        Utf8Tally utf8;
        for (const ScannedLine& line : file.Lines) utf8.See(line.Text, line.Number);
        AddUtf8Warning(faults, name, utf8);
        if (name == CustomerFileName) {
            const auto records =
                CheckRecords({CustomerFileName, CustomerLines, "account number"}, file, faults);
            // Copied into strings of their own, because `file` ends with this turn of the loop
            // while the database check still needs the accounts.
            for (std::size_t first : records) accounts.emplace_back(file.Lines[first].Text);
        } else if (name == ProductFileName) {
            CheckProducts(
                file, CheckRecords({ProductFileName, ProductLines, "product code"}, file, faults),
                faults);
        } else if (name == InvoiceNumberFileName) {
            nextNumberRead =
                CheckNextNumber(file.Lines.empty() ? "" : file.Lines[0].Text, nextNumber, faults);
            nextNumberLine = 1;
        } else if (name == TaxRateFileName) {
            CheckTaxRate(file.Lines.empty() ? "" : file.Lines[0].Text, faults);
        }
    }
    CheckArchiveFiles(archive, faults);
    CheckReceivablesJournal(host, faults);

    // File by file in the start-up check's order, each file's faults by line.
    auto rank = [](const std::string& file) {
        const auto* found = std::find(std::begin(ShopFileNames), std::end(ShopFileNames), file);
        return found - std::begin(ShopFileNames);
    };
    std::stable_sort(faults.begin(), faults.end(), [&](const ShopFault& a, const ShopFault& b) {
        const auto ra = rank(a.File), rb = rank(b.File);
        return ra != rb ? ra < rb : a.Line < b.Line;
    });
    return faults;
}

// Builds folder/file:line: error: text, leaving out the file when its name is empty and the line
// when it is 0. Escaping runs over the finished line, so a control character in a folder name or a
// quoted field cannot break the one-line form.
std::string FaultLine(const std::string& folder, const ShopFault& fault) {
    std::string line = folder;
    if (!fault.File.empty())
        line += "/" + fault.File;
    if (fault.Line > 0)
        line += ":" + std::to_string(fault.Line);
    line += fault.Error ? ": error: " : ": warning: ";
    line += fault.Text;
    std::string escaped;
    for (const char c : line) {
        // Through unsigned char, since a byte above 127 may be negative as a char and would fail
        // the comparison; as it is, UTF-8 text passes unchanged.
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code != 127) {
            escaped += c;
            continue;
        }
        static constexpr char Hex[] = "0123456789abcdef";
        // Code 27 becomes \x1b: 27 >> 4 is 1 and 27 & 15 is 11, the digit b.
        escaped += c == '\n'   ? std::string("\\n")
                   : c == '\t' ? std::string("\\t")
                   : c == '\r' ? std::string("\\r")
                               : std::string("\\x") + Hex[code >> 4] + Hex[code & 15];
    }
    return escaped;
}

int RunShopCheck(Host& host, const std::string& folder, std::ostream& out) {
    ShopLock lock;
    std::vector<ShopFault> faults;
    // A refused lock does not stop the check; it adds a warning, printed ahead of the sorted
    // faults, that belongs to no file.
    if (!lock.Acquire(ShopLock::Mode::Shared))
        faults.push_back(ShopFault{"", 0, false, std::string(ReadBesideWindow)});
    for (ShopFault& fault : CheckShop(host)) faults.push_back(std::move(fault));

    long long errors = 0, warnings = 0;
    for (const ShopFault& fault : faults) {
        out << FaultLine(folder, fault) << "\n";
        (fault.Error ? errors : warnings) += fault.Count;
    }
    if (errors == 0 && warnings == 0) {
        out << "no faults found\n";
    } else {
        out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning" : " warnings") << "\n";
    }
    // Warnings alone still end in ExitDone; it takes an error to give ExitFaultsFound.
    return errors > 0 ? ExitFaultsFound : ExitDone;
}

}  // namespace tw
