// The invoice database "win_f6.pas": posting appends one record (marker line, four header
// lines, one 165-character item line per item); the report reads records by their structure.
// Not responsible for drawing the report nor for what a posted invoice adds up to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datafiles/TextDataFile.h"
#include "model/CurrentInvoice.h"
#include "platform/Host.h"

namespace tw {

// Posting: the marker line "*" + InvoiceNumberText, AccountNumber of Customer,
// InvoiceDateText, OrderDateText, PurchaseOrderText, then StoreItems.
void AppendInvoiceRecord(Host& host, const CurrentInvoice& invoice);

// Whether a line's total and tax, and the invoice's sub total and grand total (with its
// "$ "), each fit their 15-character column, so that the item line keeps its 165 characters.
bool AmountsFitItemLine(std::string_view total, std::string_view tax, std::string_view subtotalText,
                        std::string_view grandTotalText);

// One item line: nine right-justified columns (15, 15, 55, 15, 15, 15, 15, 15, 5) and CR LF.
void StoreItem(TextDataFile& file, const LineItem& item, std::string_view subtotalText,
               std::string_view grandTotalText);
void StoreItems(TextDataFile& file, const LineItemList& items, std::string_view subtotalText,
                std::string_view grandTotalText);

// Replaces "win_f6.pas" by an empty file, the old one kept in the backups.
void ClearInvoiceDatabase(Host& host);

// One item line as the report shows it, cleaned.
struct ReportItemLine {
    std::string Quantity;
    std::string Code;
    std::string Description;
    std::string Total;
    std::string Tax;
    bool EndMark = false;
    bool operator==(const ReportItemLine&) const = default;
};

// The same line's texts as views of the reader's own copy of the line, valid until the
// reader's next step; for a caller that copies them elsewhere anyway.
struct ReportItemText {
    std::string_view Quantity;
    std::string_view Code;
    std::string_view Description;
    std::string_view Total;
    std::string_view Tax;
    bool EndMark = false;
};

// One posted invoice as the report reads it: the invoice number (the whole text after the
// "*"), the account number (at most 255), the invoice date (at most 15) and its items.
struct PostedInvoice {
    std::string InvoiceNumber;
    std::string AccountNumber;
    std::string InvoiceDate;
    std::vector<ReportItemLine> Items;
    bool operator==(const PostedInvoice&) const = default;
};

// Reads a database open for reading record by record. After a marker line come exactly four
// header lines; the items end after the line with the end mark, before the next marker line,
// or at the end of the file.
class InvoiceDatabaseReader {
public:
    explicit InvoiceDatabaseReader(TextDataFile& file);
    // False when no further record follows.
    bool FindNextRecord(std::string& invoiceNumber, std::string& accountNumber);
    // The invoice date of the record just found; leaves the file at its first item line.
    std::string ReadInvoiceDate();
    // False when the record has no further item line.
    bool ReadItemLine(ReportItemLine& line);
    bool ReadItemLine(ReportItemText& line);

private:
    // Where the file stands within the structure of a record.
    enum class Place {
        BetweenRecords,  // looking for the next marker line
        AtInvoiceDate,   // marker and account number read
        InItems,         // the four header lines read
    };
    void PassOverRecordRest();

    TextDataFile& file_;
    std::string lineSpill_;  // a line that crosses the end of the file's read buffer
    Place place_ = Place::BetweenRecords;
};

// Every posted invoice of "win_f6.pas" in posting order, in one pass.
std::vector<PostedInvoice> ReadAllPostedInvoices(Host& host);

}  // namespace tw
