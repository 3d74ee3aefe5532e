/*
 * Checks the files of a shop folder and prints one line for each fault, followed by the totals.
 * RunShopCheck takes the shared lock, calls CheckShop and turns the result into an exit code.
 * CheckShop goes through ShopFileNames in order and gives each file the checks that suit it; the
 * account numbers and the next invoice number found on the way are handed to the database check.
 * All findings collect in one vector of ShopFault, sorted by file and line at the end, and an
 * unreadable file costs only its own checks.
 */
#include "app/ShopCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <span>

#include "app/CappedFaults.h"
#include "app/CommandLine.h"
#include "app/ModeShop.h"
#include "app/ShopFileLines.h"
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

// What the bytes of a text file hold that the program cannot read as it wrote it.
void CheckLineBytes(std::string_view name, const ScannedFile& file,
                    std::vector<ShopFault>& faults) {
    for (const ByteFault& fault : file.Faults) {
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
        // The array is indexed by the numeric value of ByteFault::Kind, which is what the search
        // below compares with.
        const CountedByteFaults& more = file.Counted[kind];
        if (more.Count == 0)
            continue;
        // Dereferenced without a test: a kind with a count here must have its first fault in
        // file.Faults.
        const auto first = std::find_if(
            file.Faults.begin(), file.Faults.end(),
            [&](const ByteFault& f) { return static_cast<std::size_t>(f.What) == kind; });
        // Carries the full count, so that the totals in RunShopCheck include the faults that get
        // no line of their own.
        faults.push_back(ShopFault{std::string(name), more.FirstLine, true,
                                   MoreLikeText(more.Count, first->Line, more.LastLine),
                                   more.Count});
    }
    // With a Ctrl-Z found, a missing end of the last line is not reported as well.
    if (file.CtrlZLine != 0) {
        Add(faults, name, file.CtrlZLine, true,
            "a Ctrl-Z before the end of the file: the program reads nothing after it");
    } else if (!file.LastLineEnded) {
        Add(faults, name, file.LineCount, false, "the last line has no line end");
    }
}

// What differs between the two record files for CheckRecords, which takes the first line of each
// record as its key.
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
    // Integer division drops the incomplete record: with 4 lines a record, 11 lines give 8 here
    // and leave 3 over.
    const std::size_t whole = file.Lines.size() / perRecord * perRecord;
    // The keys are views of the scanned text, which stays unchanged for the whole call.
    std::map<std::string_view, int> firstLine;
    for (std::size_t i = 0; i < whole; i += perRecord) {
        const ScannedLine& key = file.Lines[i];
        records.push_back(i);
        // The record stays in the result, but its key does not enter the map, so several empty
        // keys are each reported as empty and not as repeats.
        if (key.Text.empty()) {
            Add(faults, rules.Name, key.Number, true, "an empty " + std::string(rules.KeyName));
            continue;
        }
        // try_emplace leaves an existing entry alone, so a third record with the same key still
        // names the line of the first one.
        const auto [first, isNew] = firstLine.try_emplace(key.Text, key.Number);
        if (!isNew)
            Add(faults, rules.Name, key.Number, true,
                std::string(rules.KeyName) + " " + Quoted(key.Text) + " repeated (first at line " +
                    std::to_string(first->second) + "): this record can never be found");
    }
    if (whole < file.Lines.size()) {
        const std::size_t left = file.Lines.size() - whole;
        // Left-over lines with no text at all get a message of their own, since they look like
        // stray line ends and not like a record that lost its tail. A single line with text among
        // them makes it a record cut short.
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
    // The indexes come from CheckRecords, which lists complete records only, so the third and
    // fourth line of each one exist. Both findings are warnings and do not affect the exit code.
    for (std::size_t first : records) {
        const ScannedLine& price = file.Lines[first + 2];
        const ScannedLine& taxable = file.Lines[first + 3];
        if (ParseAmount(price.Text) == 0)
            Add(faults, ProductFileName, price.Number, false,
                "the price " + Quoted(price.Text) + " reads as 0");
        if (taxable.Text != "YES" && taxable.Text != "NO")
            Add(faults, ProductFileName, taxable.Number, false,
                "taxable is " + Quoted(taxable.Text) +
                    ", neither \"YES\" nor \"NO\": the entry takes the product as untaxed");
    }
}

// Whether the tax command's conversion takes `text` as a number: ParseAmount gives 0 both for
// a zero and for what is no number, and a zero written with ones instead reads as non-zero.
bool ReadsAsAmount(std::string_view text) {
    // A result other than 0 settles it. For "0.00" the second try reads "1.11", which is not 0, so
    // the text is a number; "abc" holds no zero to replace, gives 0 again and is refused.
    if (ParseAmount(text) != 0)
        return true;
    std::string ones(text);
    std::replace(ones.begin(), ones.end(), '0', '1');
    return ParseAmount(ones) != 0;
}

// Strips spaces and tabs at both ends only. The result is a view into the caller's text, and a
// text of nothing but blanks comes back empty.
std::string_view WithoutBlanksAround(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

void CheckLogo(const ScannedFile& file, std::vector<ShopFault>& faults) {
    // The decoder needs somewhere to put the size; only its yes or no is used here.
    std::int32_t width = 0, height = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.Bytes.data());
    if (!DecodeLogoFile(std::span(bytes, file.Bytes.size()), width, height))
        Add(faults, LogoFileName, 0, false,
            "the logo is not a picture the program shows (a bitmap of at most 8 bits a pixel, "
            "uncompressed, stored bottom-up)");
}

}  // namespace

// Gathers every fault before sorting, so the order of the checks does not show in the result. The
// account numbers and the next number reach the database check only from files that stand before
// the database in ShopFileNames, so the order of that list matters.
std::vector<ShopFault> CheckShop(Host& host) {
    std::vector<ShopFault> faults;
    std::vector<std::string> accounts;
    std::string nextNumber;
    bool nextNumberRead = false;
    int nextNumberLine = 0;

    for (std::string_view name : ShopFileNames) {
        if (const int problem = ShopFileReadProblem(name); problem != 0) {
            Add(faults, name, 0, true,
                problem == ENOENT ? std::string("the file is missing")
                : problem == EINVAL || problem == EISDIR
                    ? std::string("not a regular file")
                    : "cannot be read: " + std::string(std::strerror(problem)));
            continue;
        }
        if (name == RequiredMarkerFileName)
            continue;  // only its presence counts
        ScannedFile file;
        if (name == InvoiceDatabaseFileName) {
            // The database can be large: its records are read by its own reader and only the
            // facts of its bytes are taken, piece by piece.
            int error = 0;
            // A null pointer tells the check that no usable next number was read, which is not the
            // same as an empty one. That happens when the number's file is missing, unreadable or
            // holds no number.
            CheckInvoiceDatabase(host, accounts, nextNumberRead ? &nextNumber : nullptr,
                                 nextNumberLine, faults, file, error);
            // After a failed read the byte facts may cover only part of the file, so they are not
            // reported.
            if (error != 0)
                Add(faults, name, 0, true, "cannot be read: " + std::string(std::strerror(error)));
            else
                CheckLineBytes(name, file, faults);
            continue;
        }
        if (const int error = ScanShopFile(name, file); error != 0) {
            Add(faults, name, 0, true, "cannot be read: " + std::string(std::strerror(error)));
            continue;
        }
        // Must come before CheckLineBytes: a picture is binary, and its bytes would be reported as
        // control characters and stray line ends.
        if (name == LogoFileName) {
            CheckLogo(file, faults);
            continue;
        }
        CheckLineBytes(name, file, faults);
        if (name == CustomerFileName) {
            const auto records =
                CheckRecords({CustomerFileName, CustomerLines, "account number"}, file, faults);
            // Empty and repeated account numbers are added too, one entry for each complete
            // record.
            for (std::size_t first : records) accounts.emplace_back(file.Lines[first].Text);
        } else if (name == ProductFileName) {
            CheckProducts(
                file, CheckRecords({ProductFileName, ProductLines, "product code"}, file, faults),
                faults);
        } else if (name == InvoiceNumberFileName) {
            // A file with no lines is treated like an empty first line, so it ends in the fault
            // below and not in a read past the end.
            const std::string_view text = file.Lines.empty() ? "" : file.Lines[0].Text;
            std::int64_t number = 0;
            if (!ParseWholeNumber(WithoutBlanksAround(text), number)) {
                Add(faults, name, 1, true,
                    "the next invoice number " + Quoted(text) +
                        " is not a number the program would take (it would post number 1)");
            } else {
                // Passed on as the parsed value written out again, so blanks around the number in
                // the file play no part in later comparisons.
                nextNumber = std::to_string(number);
                nextNumberRead = true;
                nextNumberLine = 1;
            }
        } else if (name == TaxRateFileName) {
            const std::string_view text = file.Lines.empty() ? "" : file.Lines[0].Text;
            if (!ReadsAsAmount(text))
                Add(faults, name, 1, true,
                    "the tax rate " + Quoted(text) +
                        " is not a number the program would take (it would tax at 0)");
        }
    }

    // File by file in the start-up check's order, each file's faults by line.
    auto rank = [](const std::string& file) {
        // The rank is the position in ShopFileNames; a name that is not in the list gets the end
        // position and sorts last.
        const auto* found = std::find(std::begin(ShopFileNames), std::end(ShopFileNames), file);
        return found - std::begin(ShopFileNames);
    };
    std::stable_sort(faults.begin(), faults.end(), [&](const ShopFault& a, const ShopFault& b) {
        const auto ra = rank(a.File), rb = rank(b.File);
        return ra != rb ? ra < rb : a.Line < b.Line;
    });
    return faults;
}

std::string FaultLine(const std::string& folder, const ShopFault& fault) {
    std::string line = folder;
    if (!fault.File.empty())
        line += "/" + fault.File;
    if (fault.Line > 0)
        line += ":" + std::to_string(fault.Line);
    line += fault.Error ? ": error: " : ": warning: ";
    line += fault.Text;
    return line;
}

int RunShopCheck(Host& host, const std::string& folder, std::ostream& out) {
    // Held until the function returns, so it covers both the reading and the printing. If it
    // cannot be had, the check still runs and the result opens with a warning.
    ShopLock lock;
    std::vector<ShopFault> faults;
    if (!lock.Acquire(ShopLock::Mode::Shared))
        faults.push_back(ShopFault{"", 0, false,
                                   "a copy of TALLYWICK is running on this shop; the files were "
                                   "read as they are"});
    // Appended after CheckShop has sorted its own list, so the warning about the lock stays first.
    for (ShopFault& fault : CheckShop(host)) faults.push_back(std::move(fault));

    // Totals add up Count and not printed lines: a fault that stands for 5 others prints once and
    // adds 5.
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
    // Warnings alone still end with ExitDone.
    return errors > 0 ? ExitFaultsFound : ExitDone;
}

}  // namespace tw
