/*
 * Walks the user through an invoice entry with prompts and message boxes, keeping the progress in
 * the CurrentInvoice that is passed from step to step. The header comes first; then each line
 * needs its code, price and quantity, the check that its amounts fit, and the recording, whose
 * result tells the caller whether to loop. A step that returns false does not undo what it has
 * already written to the invoice.
 */
#include "entry/EntrySteps.h"

#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "entry/PromptDialog.h"

namespace tw::entry {

namespace {

// The customer's PO-box line as the invoice shows it; the file keeps it without the prefix.
constexpr std::string_view POBoxPrefix = "PO Box ";
constexpr std::size_t CustomerLineLimit = 255;

constexpr std::string_view InvoiceFullCaption = "Invoice Full";
constexpr std::string_view InvoiceFullText =
    "This invoice is full: it holds 21 lines, as many as its page has room for.\r\r"
    "Put further lines on a new invoice.";

}  // namespace

bool Ask(Host& host, std::string_view caption, std::string_view prompt, std::string& text,
         int capacity) {
    // Any result other than IdOk counts as a cancelled prompt, which the steps below treat as the
    // end of the entry.
    return RunPrompt(host, caption, prompt, text, capacity) == IdOk;
}

void RejectInput(Host& host, std::string_view text, std::string_view caption) {
    host.MessageBox(Owner::MainWindow(), text, caption, MessageIcon::Stop, MessageButtons::Ok);
}

bool AskNotEmpty(Host& host, std::string_view caption, std::string_view prompt, std::string& text,
                 int capacity, std::string_view whenEmpty) {
    if (!Ask(host, caption, prompt, text, capacity))
        return false;
    if (text.empty()) {
        RejectInput(host, whenEmpty);
        return false;
    }
    return true;
}

bool ContinueWithZero(Host& host, std::string_view text) {
    return host.MessageBox(Owner::MainWindow(), text, ErrorCaption, MessageIcon::Stop,
                           MessageButtons::YesNo) == MessageResult::Yes;
}

bool EnterInvoiceHeader(Host& host, CurrentInvoice& invoice,
                        std::string_view cannotFindAccountCaption) {
    // The reset comes before the first prompt, so cancelling at the account number does not bring
    // the previous invoice back.
    ResetForNewInvoice(invoice);
    host.InvalidateMainWindow();

    if (!Ask(host, "Account Number", "Enter Account No:", invoice.AccountText, ShortTextCapacity)) {
        return false;
    }
    CustomerLookup lookup = FindCustomer(host, invoice.AccountText);
    if (!lookup.Found) {
        RejectInput(host, "Cannot find Account", cannotFindAccountCaption);
        return false;
    }
    CustomerRecord& customer = lookup.Record;
    if (!customer.POBox.empty()) {
        // The prefix adds 7 characters, so the line can outgrow its limit: a stored text of 250
        // becomes 257 and is cut to 255. An empty PO box gets no prefix and stays empty. Only this
        // looked-up copy changes, not the file.
        customer.POBox = std::string(POBoxPrefix) + customer.POBox;
        if (customer.POBox.size() > CustomerLineLimit)
            customer.POBox.resize(CustomerLineLimit);
    }
    invoice.Customer = customer;

    CalendarDate today = host.Today();
    // Today's text must be set before it is copied: it is the order date offered in the prompt,
    // and further down it becomes the invoice date without a question.
    UpdateTodayText(invoice, today.Year, today.Month, today.Day);
    invoice.OrderDateText = invoice.TodayText;
    if (!Ask(host, "ORDER  DATE", "Enter Order Date:", invoice.OrderDateText, ShortTextCapacity)) {
        return false;
    }
    invoice.InvoiceDateText = invoice.TodayText;

    if (!Ask(host, "PURCHASE ORDER", "Enter Purchase Order:", invoice.PurchaseOrderText,
             ShortTextCapacity)) {
        return false;
    }
    // Reached only when the account was found and all three prompts were confirmed, so a header
    // abandoned halfway is not marked as present.
    invoice.HeaderPresent = true;
    StartNewItemList(invoice);
    return true;
}

bool EnterProductCode(Host& host, CurrentInvoice& invoice) {
    return AskNotEmpty(host, "CODE  NUMBER", "Enter Product Code Number:", invoice.CodeText,
                       ShortTextCapacity, "No Product Code");
}

bool TakePrice(Host& host, CurrentInvoice& invoice, std::string_view priceText) {
    // The price is stored before the question is asked, so after a No the invoice still holds the
    // zero.
    invoice.Price = ParseAmount(priceText);
    return invoice.Price != Amount() ||
           ContinueWithZero(host, "Product Price = 0\r\r    Continue?");
}

bool EnterQuantity(Host& host, CurrentInvoice& invoice) {
    if (!AskNotEmpty(host, "QUANITY", "Enter Quanity of Product:", invoice.QuantityText,
                     ShortTextCapacity, "No Product Quanity")) {
        return false;
    }
    // A text that is not empty can still give 0, such as "0" itself, and that is questioned rather
    // than rejected.
    invoice.Quantity = ParseQuantity(invoice.QuantityText);
    return invoice.Quantity != 0 || ContinueWithZero(host, "Product Quanity = 0\r\r    Continue?");
}

bool LineAmountsFit(Host& host, const CurrentInvoice& invoice) {
    // The totals are worked out as if the line were already recorded, while the invoice itself
    // stays unchanged, so a refused line leaves its running totals alone.
    const InvoiceAmounts next = NextLineAmounts(invoice);
    if (AmountsFitItemLine(LineTotalText(invoice), ItemTaxText(next), SubtotalText(next),
                           GrandTotalText(next))) {
        return true;
    }
    RejectInput(host, "Amount too large");
    return false;
}

bool RecordLineAskingForMore(Host& host, CurrentInvoice& invoice) {
    const std::size_t recorded = invoice.Items.Size();
    // The line being entered is not in Items yet, hence the + 1: with 20 lines recorded, 20 + 1
    // reaches 21 and this line is the last; with 19 the user is still asked.
    if (recorded + 1 >= MostInvoiceLines) {
        AppendCurrentLine(invoice, "END");
        host.MessageBox(Owner::MainWindow(), InvoiceFullText, InvoiceFullCaption,
                        MessageIcon::Information, MessageButtons::Ok);
        return false;
    }
    const bool another =
        host.MessageBox(Owner::MainWindow(), "Do another Product?", "More Products?",
                        MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
    // The answer has to be known before the line is appended, because the "END" mark is handed
    // over together with the line.
    AppendCurrentLine(invoice, another ? "" : "END");
    return another;
}

void EndEntry(Host& host, CurrentInvoice& invoice) {
    // Set before the repaint is requested, so that the repaint already finds the logo allowed.
    invoice.LogoVisible = true;
    host.InvalidateMainWindow();
}

}  // namespace tw::entry
