/*
 * Prints the invoice report, setting the posted invoices of each account under its customer.
 * PrintReport gives RunPrintJob a body that wraps the printer as ReportPages. ReportLayout takes
 * its pages from that wrapper, asking for another when a block or row no longer fits.
 */
#include "output/Report.h"

#include "datafiles/CustomerFile.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/TextDataFile.h"
#include "output/PrintFrame.h"
#include "output/ReportInvoices.h"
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

}  // namespace

void DrawReportPage(Host& host, ReportPages& pages) {
    // Each file is read once, whatever the number of customers: the database first, kept by
    // account, then the customers one by one from the customer file.
    const ReportInvoices invoices(host);
    TextDataFile customerFile(host);
    customerFile.OpenForReading(CustomerFileName);

    ReportLayout layout(pages);
    CustomerRecord customer;
    bool more = true;
    while (more) {
        // The flag is tested only after the block is laid out, so the read that returns false
        // still gives a block.
        more = ReadNextCustomer(customerFile, customer);
        layout.StartBlock(customer, invoices.HasRows(customer.AccountNumber));
        invoices.ForEachRow(customer.AccountNumber,
                            [&layout](const ReportRow& row) { layout.Row(row); });
        layout.EndBlock();
    }
    customerFile.Close();
    // The layout opened its first page when constructed; this ends the last one before the
    // document is ended.
    layout.Finish();
}

// Runs once per copy, so each copy reads both files again.
void DrawReportPages(Host& host, Printer& printer) {
    PrinterPages pages(printer);
    DrawReportPage(host, pages);
}

void PrintReport(Host& host) {
    RunPrintJob(host, "Invoice report",
                [&host](Printer& printer) { DrawReportPages(host, printer); });
}

}  // namespace tw
