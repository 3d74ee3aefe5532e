/*
 * Rebuilds a posted invoice as a PDF copy from what the shop's files hold. Reprint finds the
 * posting and its customer, has ReprintPages lay the stored lines out over pages, adds the terms
 * that FindPostedTerms recovers from the journal, and draws page by page to the host's printer. A
 * missing customer, logo or terms entry leaves the copy plainer but does not stop it; an
 * unreadable database, an unknown invoice or a PDF failure does.
 */
#include "books/Reprint.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>

#include "books/CommandLine.h"
#include "books/ModeShop.h"
#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "logo/Logo.h"
#include "model/Amount.h"
#include "page/InvoicePage.h"
#include "receivables/JournalFile.h"
#include "receivables/PaymentTerms.h"

namespace tw {

namespace {

// The header every page of the copy carries.
void FillHeader(CurrentInvoice& page, const PostedInvoice& record, const CustomerRecord* customer) {
    // The reset comes first so that it cannot clear the fields set after it. A null `customer` is
    // passed on to BillToAsInvoiced together with the account number, which is then all there is
    // to show.
    ResetForNewInvoice(page);
    page.Customer = BillToAsInvoiced(customer, record.AccountNumber);
    page.InvoiceDateText = record.InvoiceDate;
    page.OrderDateText = record.OrderDate;
    page.PurchaseOrderText = record.PurchaseOrder;
    page.InvoiceNumberText = record.InvoiceNumber;
    page.HeaderPresent = true;
    page.ItemsPresent = true;
    page.LogoVisible = true;
    StartNewItemList(page);
}

}  // namespace

std::vector<ReprintPage> ReprintPages(const PostedInvoice& record, const CustomerRecord* customer) {
    const std::size_t lines = record.Items.size();
    // Rounds up: 42 lines give (42 + 20) / 21 = 2 pages, 43 give 63 / 21 = 3. No lines would give
    // 0, so the maximum keeps one page for the header and totals.
    const std::size_t pageCount =
        std::max<std::size_t>(1, (lines + ItemRowsPerPage - 1) / ItemRowsPerPage);
    std::vector<ReprintPage> pages(pageCount);
    Amount taxes;
    // The record keeps tax per line and no sum of it, while the subtotal and grand total are read
    // from its first line. The sum runs over all lines, since the last page alone holds only some
    // of them.
    for (const PostedItemLine& item : record.Items) taxes += ParseAmount(item.Tax);
    for (std::size_t p = 0; p < pageCount; ++p) {
        CurrentInvoice& page = pages[p].Invoice;
        FillHeader(page, record, customer);
        // For 43 lines the third page has p = 2, so it runs from 42 to min(43, 63) = 43 and holds
        // one line.
        const std::size_t from = p * ItemRowsPerPage;
        const std::size_t to = std::min(lines, from + ItemRowsPerPage);
        for (std::size_t i = from; i < to; ++i) {
            const PostedItemLine& item = record.Items[i];
            page.Items.Append(LineItem{std::string(item.Quantity), std::string(item.Code),
                                       std::string(item.Description), std::string(item.Price),
                                       std::string(item.Tax), std::string(item.Total),
                                       std::string(item.EndMark)});
        }
        // The totals stand once, under the last lines, as the record stores them.
        if (p + 1 < pageCount)
            pages[p].Totals = PageTotals();
        else if (lines > 0)
            pages[p].Totals = {std::string(record.Items.front().Subtotal), FormatAmount(taxes),
                               std::string(record.Items.front().GrandTotal)};
        else
            pages[p].Totals = TotalsOf(page);
    }
    return pages;
}

PostedTerms FindPostedTerms(Host& host, const std::string& invoiceNumber) {
    const JournalRead read = ReadJournal(host);
    // Voids are gathered in a pass of their own, because a void can stand later in the journal
    // than the posting whose number it names.
    std::set<std::int64_t> voided;
    for (const JournalRecord& record : read.Records) {
        if (record.Kind == JournalKind::Void)
            voided.insert(record.Voids);
    }
    for (const JournalRecord& record : read.Records) {
        // The first posting that has this invoice number, a due date and no void decides. When
        // none qualifies, both texts come back empty and the page carries no terms.
        if (record.Kind != JournalKind::Posting || record.Invoice != invoiceNumber ||
            !record.DueDate || voided.count(record.Number) > 0)
            continue;
        // The days the due date was reckoned with: from the invoice date, or the posting date
        // when that does not read.
        const CalendarDate from = ReadInvoiceDate(record.InvoiceDateText).value_or(record.Date);
        return {TermsText(DaysFrom(from, *record.DueDate)), InvoiceDateText(*record.DueDate)};
    }
    return {};
}

int Reprint(ModeHost& host, const std::string& invoiceNumber, const std::string& file,
            std::ostream& err) {
    if (file == "-") {
        err << "tallywick: --reprint writes a PDF file; name one instead of -\n";
        return ExitFailed;
    }
    if (!CanReadShopFile(CustomerFileName, err) || !CanReadShopFile(InvoiceDatabaseFileName, err))
        return ExitFailed;

    // All postings are counted but the first is the one kept, so a number posted twice still gives
    // a copy, with a line on `err` saying which.
    std::optional<PostedInvoice> found;
    int postings = 0;
    ReadPostedInvoices(host, [&](const PostedInvoice& invoice) {
        if (invoice.InvoiceNumber != invoiceNumber)
            return;
        if (++postings == 1)
            found = invoice;
    });
    if (!found) {
        err << "tallywick: invoice " << invoiceNumber << " was never posted\n";
        return ExitFailed;
    }
    if (postings > 1)
        err << "tallywick: invoice " << invoiceNumber << " was posted " << postings
            << " times; this is the copy of the first\n";

    // The lookup always has a record to refer to, even when nothing was found; `onFile` decides
    // below whether ReprintPages gets its address or null.
    const CustomerLookup lookup = FindCustomer(host, found->AccountNumber);
    const bool onFile = lookup.Found;
    const CustomerRecord& customer = lookup.Record;
    if (!onFile)
        err << "tallywick: account " << found->AccountNumber << " of invoice " << invoiceNumber
            << " is no longer on file; the bill-to shows the account number alone\n";

    // A logo that is missing or unreadable is skipped, and the page is drawn with the `logo` as
    // constructed.
    Logo logo;
    if (ShopFileReadProblem(LogoFileName).Ok())
        LoadLogo(LogoFileName, logo);

    std::unique_ptr<Printer> pdf =
        host.PdfFile(file, PdfFileKind::Copy, "Invoice " + found->InvoiceNumber);
    if (!pdf) {
        err << "tallywick: cannot write " << file << ": no PDF writer\n";
        return ExitFailed;
    }
    // A document that could not be started draws to no effect, and its end gives that failure
    // again.
    static_cast<void>(pdf->StartDocument());
    const PostedTerms terms = FindPostedTerms(host, found->InvoiceNumber);
    for (ReprintPage& page : ReprintPages(*found, onFile ? &customer : nullptr)) {
        // ReprintPages works from the posted record alone, which is why the journal's terms are
        // set on each page here, before it is drawn.
        page.Invoice.TermsText = terms.Terms;
        page.Invoice.DueDateText = terms.DueDate;
        pdf->StartPage();
        DrawInvoicePage(pdf->PageSurface(), page.Invoice, page.Totals, logo, found->InvoiceNumber,
                        PageMark::Copy);
        pdf->EndPage();
    }
    // The one place where a failure of the PDF is looked at, so it must be reached after the last
    // page; success may not be reported before it.
    if (const std::optional<Failure> failed = pdf->EndDocument()) {
        err << "tallywick: " << failed->Text << "\n";
        return ExitFailed;
    }
    return ExitDone;
}

}  // namespace tw
