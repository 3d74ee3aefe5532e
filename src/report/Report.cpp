#include "report/Report.h"

#include <optional>
#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "printing/PrintJob.h"
#include "report/ReportInvoices.h"
#include "report/ReportLayout.h"

namespace tw {

namespace {

// In place of the company name of an account whose invoices no customer's block listed.
constexpr std::string_view NotOnFile = "(not on file)";

// One block of the report: a customer's, or an account's that no customer's block listed.
struct ReportBlock {
    std::string AccountNumber;
    std::string CompanyName;
    const ReportAccount* Posted = nullptr;  // nullptr: no posted invoice
};

// The customers' blocks in the customer file's order, then, in the order of their first
// posting, one block for each account whose invoices none of them listed.
std::vector<ReportBlock> ReportBlocks(Host& host, const ReportInvoices& invoices) {
    std::vector<ReportBlock> blocks;
    std::vector<bool> listed(invoices.Accounts().size(), false);
    DataFileReader customerFile(host);
    customerFile.OpenForReading(CustomerFileName);
    CustomerRecord customer;
    bool more = true;
    while (more) {
        more = ReadNextCustomer(customerFile, customer);
        ReportBlock& block = blocks.emplace_back();
        block.AccountNumber = customer.AccountNumber;
        block.CompanyName = customer.CompanyName;
        if (const std::optional<std::size_t> found = invoices.Find(customer.AccountNumber)) {
            block.Posted = &invoices.Accounts()[*found];
            listed[*found] = true;
        }
    }
    customerFile.Close();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!listed[i]) {
            const ReportAccount& account = invoices.Accounts()[i];
            blocks.push_back({account.AccountNumber, std::string(NotOnFile), &account});
        }
    }
    return blocks;
}

// Lays every block out on `pages`, numbered "of pageCount", or with 0 only to count them:
// then no row text is drawn. Gives the number of pages.
int LayOut(const ReportInvoices& invoices, const std::vector<ReportBlock>& blocks,
           ReportPages& pages, int pageCount) {
    ReportLayout layout(pages, pageCount);
    for (const ReportBlock& block : blocks) {
        const bool hasRows = block.Posted != nullptr && block.Posted->RowCount > 0;
        layout.StartBlock(block.AccountNumber, block.CompanyName, hasRows);
        if (hasRows) {
            InvoiceSums sums;
            for (const std::size_t i : block.Posted->Invoices) {
                const ReportInvoice& invoice = invoices.Invoices()[i];
                sums += invoice.Sums;
                if (invoice.RowCount == 0)
                    continue;
                if (pageCount == 0)
                    layout.PlaceRows(invoice.RowCount);
                for (std::size_t row = 0; pageCount > 0 && row < invoice.RowCount; ++row)
                    layout.Row(invoice, invoices.Row(invoice.FirstRow + row));
                layout.InvoiceTotal(invoice);
            }
            layout.BlockTotal(sums);
        }
        layout.EndBlock();
    }
    // Over the invoices, not the blocks: two customers of one account number list the same.
    layout.ReportTotal(invoices.AllSums(), invoices.Invoices().size());
    layout.Finish();
    return layout.PagesStarted();
}

}  // namespace

void DrawReport(Host& host, ReportPages& pages) {
    // Each file is read once, whatever the number of customers: the database first, kept by
    // account, then the customer file.
    const ReportInvoices invoices(host);
    const std::vector<ReportBlock> blocks = ReportBlocks(host, invoices);
    DrawCountingPages(pages, [&](ReportPages& drawn, int pageCount) {
        return LayOut(invoices, blocks, drawn, pageCount);
    });
}

void DrawReportOnPrinter(Host& host, Printer& printer) {
    PrinterPages pages(printer);
    DrawReport(host, pages);
}

void PrintReport(Host& host) {
    RunPrintJob(host, "Invoice report",
                [&host](Printer& printer) { DrawReportOnPrinter(host, printer); });
}

}  // namespace tw
