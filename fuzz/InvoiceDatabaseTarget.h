// The invoice-database reader over an arbitrary "win_f6.pas": every line it gives stands in
// the file's order, once, never holds a line end, and every item column keeps to its width
// without the spaces that pad it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "datafiles/PostedInvoiceReader.h"
#include "platform/fake/FakeHost.h"

namespace tw::fuzz {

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
    while (reader.Next(invoice)) {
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
    file.Close();
    return findings.Text();
}

}  // namespace tw::fuzz
