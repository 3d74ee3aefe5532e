/*
 * Turns account standings and journal records into CSV rows appended to the caller's string. Cells
 * are written left to right, with a bare comma for a skipped one, so each row has to fill the
 * columns of AgingColumns or PaymentsColumns in their order, and a change to those lists needs the
 * same change in the rows built here. The first cell of a row is flagged, since no comma goes
 * before it.
 */
#include "books/ReceivablesCsv.h"

#include <string_view>

#include "books/CsvFields.h"
#include "model/Amount.h"
#include "model/CalendarDate.h"

namespace tw {

namespace {

void Text(std::string& out, std::string_view text, bool first = false) {
    AppendCsvField(out, text, CsvKind::Text, first);
}

void Money(std::string& out, Amount amount) {
    AppendCsvField(out, FormatAmount(amount), CsvKind::Amount);
}

void Date(std::string& out, const std::optional<CalendarDate>& date) {
    Text(out, date ? IsoDateText(*date) : std::string());
}

// The cells every row of a record begins with: number, kind, date, account.
void RecordCells(std::string& out, const JournalRecord& record, std::string_view kind) {
    AppendCsvField(out, std::to_string(record.Number), CsvKind::Amount, true);
    Text(out, kind);
    Date(out, record.Date);
    Text(out, record.Account);
}

}  // namespace

void AppendAgingRows(std::string& out, const std::vector<AccountStanding>& accounts,
                     const AccountIndex& companies) {
    for (const AccountStanding& account : accounts) {
        // An account the index does not know still gets its rows, with a blank company.
        const std::string_view company = companies.Find(account.Account).value_or("");
        for (const InvoiceStanding& invoice : account.OpenInvoices) {
            Text(out, account.Account, true);
            Text(out, company);
            Text(out, invoice.Invoice);
            Text(out, invoice.InvoiceDateText);
            Date(out, invoice.Due);
            // Without a due date there is nothing to count from, so the days stay blank.
            AppendCsvField(out, invoice.Due ? std::to_string(invoice.DaysPastDue) : "",
                           CsvKind::Amount);
            Money(out, invoice.Total);
            Money(out, invoice.Paid);
            Money(out, invoice.Open);
            Text(out, BucketWord(invoice.Where));
            out += CsvLineEnd;
        }
        if (account.Credit != Amount()) {
            Text(out, account.Account, true);
            Text(out, company);
            // Six blanks, invoice to paid, put the credit under open; negated, a credit of 25.00
            // lowers that column's sum by 25.00.
            out += ",,,,,,";
            Money(out, -account.Credit);
            Text(out, BucketWord(Bucket::Credit));
            out += CsvLineEnd;
        }
    }
}

void AppendPaymentRows(std::string& out, const JournalRecord& record) {
    RecordCells(out, record, KindWord(record.Kind));
    Money(out, record.Total);
    Text(out, record.Method);
    Text(out, record.Reference);
    AppendCsvField(out, record.Kind == JournalKind::Void ? std::to_string(record.Voids) : "",
                   CsvKind::Amount);
    Text(out, record.Invoice);
    Date(out, record.Kind == JournalKind::Posting ? record.DueDate : std::nullopt);
    // Leaves paid, the last column, blank: the amounts paid stand in the allocation rows below.
    out += ',';
    out += CsvLineEnd;
    for (const Allocation& allocation : record.Allocations) {
        RecordCells(out, record, "allocation");
        // Four blanks, amount to voids; with the invoice, a blank due_date and paid, the row has 4
        // + 4 + 1 + 1 + 1 = 11 cells.
        out += ",,,,";
        Text(out, allocation.Invoice);
        out += ',';
        Money(out, allocation.Paid);
        out += CsvLineEnd;
    }
    for (const OpeningInvoice& invoice : record.Opening) {
        // RecordCells does not fit here: the date is blank and the account is the listed
        // invoice's, not the record's.
        AppendCsvField(out, std::to_string(record.Number), CsvKind::Amount, true);
        Text(out, invoice.Settled ? "opening-settled" : "opening-open");
        out += ',';
        Text(out, invoice.Account);
        out += ",,,,";
        Text(out, invoice.Invoice);
        Text(out, invoice.InvoiceDateText);
        Money(out, invoice.Total);
        out += CsvLineEnd;
    }
}

}  // namespace tw
