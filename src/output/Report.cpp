#include "output/Report.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/TextDataFile.h"
#include "output/PrintFrame.h"
#include "output/ReportLayout.h"

namespace tw {

namespace {

class PrinterPages : public ReportPages {
public:
    explicit PrinterPages(Printer& printer) : printer_(printer) {}
    int PageHeight() const override { return printer_.PrintableHeight(); }
    Surface& StartPage() override {
        printer_.StartPage();
        return printer_.PageSurface();
    }
    void EndPage() override { printer_.EndPage(); }

private:
    Printer& printer_;
};

// The posted invoices of each account number, in posting order. Account numbers are keys
// compared exactly: same length, same characters, letter case counting.
using InvoicesByAccount = std::unordered_map<std::string_view, std::vector<const PostedInvoice*>>;

InvoicesByAccount GroupByAccount(const std::vector<PostedInvoice>& invoices) {
    InvoicesByAccount byAccount;
    byAccount.reserve(invoices.size());
    for (const PostedInvoice& invoice : invoices) {
        byAccount[invoice.AccountNumber].push_back(&invoice);
    }
    return byAccount;
}

bool AnyItems(const std::vector<const PostedInvoice*>* invoices) {
    if (!invoices)
        return false;
    for (const PostedInvoice* invoice : *invoices) {
        if (!invoice->Items.empty())
            return true;
    }
    return false;
}

}  // namespace

void DrawReportPage(Host& host, ReportPages& pages) {
    // Each file is read once, whatever the number of customers: the database first, grouped
    // by account, then the customers one by one from the customer file.
    const std::vector<PostedInvoice> invoices = ReadAllPostedInvoices(host);
    const InvoicesByAccount byAccount = GroupByAccount(invoices);

    TextDataFile customerFile(host);
    customerFile.OpenForReading(CustomerFileName);

    ReportLayout layout(pages);
    CustomerRecord customer;
    bool more = true;
    while (more) {
        more = ReadNextCustomer(customerFile, customer);
        auto found = byAccount.find(customer.AccountNumber);
        const std::vector<const PostedInvoice*>* ofCustomer =
            found == byAccount.end() ? nullptr : &found->second;
        layout.StartBlock(customer, AnyItems(ofCustomer));
        if (ofCustomer) {
            for (const PostedInvoice* invoice : *ofCustomer) {
                for (const ReportItemLine& line : invoice->Items) layout.Row(*invoice, line);
            }
        }
        layout.EndBlock();
    }
    customerFile.Close();
    layout.Finish();
}

void DrawReportPages(Host& host, Printer& printer) {
    PrinterPages pages(printer);
    DrawReportPage(host, pages);
}

void PrintReport(Host& host) {
    RunPrintJob(host, [&host](Printer& printer) { DrawReportPages(host, printer); });
}

}  // namespace tw
