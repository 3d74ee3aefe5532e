// The invoice-database reader over an arbitrary "win_f6.pas": every line it gives stands in
// the file's order, once, never holds a line end nor more than KeptLineBytes, and every item
// column keeps to its width without the spaces that pad it; and read with a watcher of its bytes,
// it gives the same records, the watcher every byte up to the Ctrl-Z that ends the file once, and
// a byte after that Ctrl-Z when the file has one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/PostedInvoiceReader.h"
#include "platform/fake/FakeHost.h"

namespace tw::fuzz {

namespace detail {

// A record's texts and its lines' texts, one after another, as the reader gives them.
inline std::string RecordText(const PostedInvoice& invoice) {
    std::string text = invoice.InvoiceNumber + "|" + invoice.AccountNumber + "|" +
                       invoice.InvoiceDate + "|" + invoice.OrderDate + "|" + invoice.PurchaseOrder +
                       "|" + std::to_string(invoice.HeaderLines);
    for (std::size_t i = 0; i < invoice.Items.size(); ++i)
        text += "|" + std::string(invoice.Items.Text(i));
    text += invoice.EndedWithEnd ? "|END" : "|open";
    for (const NumberedLine& line : invoice.LinesAfter) text += "|" + std::string(line.Text);
    text += "|after " + std::to_string(invoice.LinesAfter.Count());
    for (const CutLine& cut : invoice.CutLines) text += "|cut " + std::to_string(cut.Length);
    return text;
}

// The bytes a reader's watcher is given.
struct WatchedBytes final : ReadBytesWatcher {
    std::string Bytes;
    void Read(const char* bytes, std::size_t size) override { Bytes.append(bytes, size); }
};

// The records of "win_f6.pas" read with a watcher of its bytes, and what the watcher was given.
inline std::vector<std::string> RecordsWatched(Host& host, std::string& watched) {
    std::vector<std::string> texts;
    WatchedBytes watcher;
    DataFileReader file(host);
    file.OpenForReading("win_f6.pas");
    file.WatchBytes(&watcher);
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    while (reader.Next(invoice)) texts.push_back(RecordText(invoice));
    file.Close();
    std::vector<std::string> before;
    for (const NumberedLine& line : reader.LinesBeforeFirstMarker())
        before.push_back("before|" + std::string(line.Text));
    texts.insert(texts.begin(), before.begin(), before.end());
    watched = watcher.Bytes;
    return texts;
}

}  // namespace detail

inline std::string RunInvoiceDatabase(Bytes bytes) {
    Findings findings;
    if (!WriteInputFile("win_f6.pas", bytes))
        return "could not write the input file\n";
    fake::FakeHost host;
    auto oneLine = [](std::string_view text) {
        return text.find_first_of("\r\n") == std::string_view::npos;
    };
    auto padded = [](std::string_view column, std::size_t width) {
        return column.size() > width || (!column.empty() && column.front() == ' ');
    };

    int lastLine = 0;  // every line number given, in the order given, must grow
    auto nextLine = [&findings, &lastLine](int number) {
        findings.Expect(number > lastLine, "a line given twice or out of the file's order");
        lastLine = number;
    };
    DataFileReader file(host);
    file.OpenForReading("win_f6.pas");
    PostedInvoiceReader reader(file);
    PostedInvoice invoice;
    bool first = true;
    std::vector<std::string> records;
    while (reader.Next(invoice)) {
        records.push_back(detail::RecordText(invoice));
        if (first) {
            for (const NumberedLine& line : reader.LinesBeforeFirstMarker()) {
                nextLine(line.Number);
                findings.Expect(oneLine(line.Text), "a line end inside a stray line");
            }
            first = false;
        }
        nextLine(invoice.MarkerLine);
        findings.Expect(invoice.HeaderLines >= 0 && invoice.HeaderLines <= 4,
                        "more than four header lines");
        lastLine += invoice.HeaderLines;
        findings.Expect(invoice.InvoiceNumber.size() < KeptLineBytes &&
                            invoice.PurchaseOrder.size() <= KeptLineBytes,
                        "a line kept longer than the reader keeps");
        for (const CutLine& cut : invoice.CutLines)
            findings.Expect(cut.Length > KeptLineBytes, "a line named cut that was whole");
        findings.Expect(invoice.LinesAfter.size() <= KeptStrayLines,
                        "more lines that belong to no invoice kept than the reader keeps");
        findings.Expect(oneLine(invoice.InvoiceNumber) && oneLine(invoice.AccountNumber) &&
                            oneLine(invoice.InvoiceDate) && oneLine(invoice.OrderDate) &&
                            oneLine(invoice.PurchaseOrder),
                        "a line end inside a header text");
        for (const PostedItemLine& item : invoice.Items) {
            nextLine(item.LineNumber);
            findings.Expect(!padded(item.Quantity, 15) && !padded(item.Code, 15) &&
                                !padded(item.Description, 55) && !padded(item.Price, 15) &&
                                !padded(item.Total, 15) && !padded(item.Subtotal, 15) &&
                                !padded(item.Tax, 15) && !padded(item.GrandTotal, 15) &&
                                !padded(item.EndMark, 5),
                            "an item column over its width or still padded");
            findings.Expect(!item.HasEndMark || item.EndMark == "END", "an end mark misread");
        }
        findings.Expect(
            invoice.EndedWithEnd == (!invoice.Items.empty() && invoice.Items.back().HasEndMark),
            "a record's end told otherwise than by its last item");
        for (const NumberedLine& line : invoice.LinesAfter) {
            nextLine(line.Number);
            findings.Expect(oneLine(line.Text) && !line.Text.starts_with('*'),
                            "a marker line passed over");
        }
    }
    std::vector<std::string> before;
    for (const NumberedLine& line : reader.LinesBeforeFirstMarker())
        before.push_back("before|" + std::string(line.Text));
    records.insert(records.begin(), before.begin(), before.end());
    file.Close();
    std::string watched;
    findings.Expect(detail::RecordsWatched(host, watched) == records,
                    "the records read with a watcher of the bytes differ");
    const std::string_view input = AsText(bytes);
    const std::size_t ctrlZ = input.find('\x1a');
    const std::size_t due =
        ctrlZ == std::string_view::npos ? input.size() : std::min(input.size(), ctrlZ + 2);
    findings.Expect(input.starts_with(watched) && watched.size() >= due,
                    "the watcher not given the bytes read, once and in order");
    return findings.Text();
}

}  // namespace tw::fuzz
