/*
 * Runs a dialog whose one list box serves two files. The two list buttons refill it and set mode_,
 * and a later selection is read under that mode to decide whether a customer or a product is
 * removed. Deleting all invoices is a separate path that ignores the list and also notes the
 * clearing in the receivables journal.
 */
#include "dialogs/DeleteDialog.h"

#include <string>
#include <vector>

#include "datafiles/CustomerFile.h"
#include "datafiles/InvoiceDatabase.h"
#include "datafiles/ProductFile.h"
#include "receivables/JournalFile.h"
#include "receivables/Ledger.h"
#include "resources/ControlIds.h"
#include "resources/DeleteTemplate.h"

namespace tw {

namespace {
// Once the shop keeps receivables, the journal says that the invoices it names are gone on
// purpose, so their posting records still count and raise no warning.
void RecordClearedDatabase(Host& host) {
    // Without a journal nothing is appended, so clearing the invoices does not start one for a
    // shop that keeps none.
    if (!JournalExists(host))
        return;
    JournalRecord cleared;
    // The ledger is built only to ask which number follows the records just read; the empty list
    // and default terms fill its other arguments.
    cleared.Number = Ledger(ReadJournal(host).Records, {}, PaymentTerms{}).NextNumber();
    cleared.Kind = JournalKind::Cleared;
    cleared.Date = host.Today();
    AppendJournalRecord(host, cleared);
}

// In file order: the list box keeps the order it is given.
void AppendAll(Controls& controls, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) controls.ListAppend(EntryListId, entry);
}
}  // namespace

const DialogTemplate& DeleteDialog::Template() const {
    return DeleteTemplate();
}

bool DeleteDialog::OnCommand(int id, Notify notify, Controls& controls) {
    switch (id) {
        case ListAccountsButtonId:
            if (notify == Notify::Clicked)
                ListAccounts(controls);
            return true;
        case ListCodesButtonId:
            if (notify == Notify::Clicked)
                ListCodes(controls);
            return true;
        case DeleteInvoicesButtonId:
            if (notify == Notify::Clicked)
                DeleteInvoices();
            return true;
        case EntryListId:
            if (notify == Notify::SelectionChanged)
                DeleteSelected(controls);
            return true;
        default:
            return false;
    }
}

void DeleteDialog::ListAccounts(Controls& controls) {
    controls.ListClear(EntryListId);
    // The mode changes together with the list's content: DeleteSelected trusts it to say which
    // file an entry's text is a key of.
    mode_ = ListMode::AccountNumbers;
    AppendAll(controls, ListAccountNumbers(host_));
}

void DeleteDialog::ListCodes(Controls& controls) {
    controls.ListClear(EntryListId);
    mode_ = ListMode::ProductCodes;
    AppendAll(controls, ListProductCodes(host_));
}

void DeleteDialog::DeleteInvoices() {
    if (host_.MessageBox(Owner::Dialog(),
                         "Caution: Answering yes will\rerase all invoices in the database !",
                         "Delete  All Invoices?", MessageIcon::Warning,
                         MessageButtons::YesNo) == MessageResult::Yes) {
        // The journal record is written only after the call that empties the database, so it never
        // announces a clearing still to come.
        ClearInvoiceDatabase(host_);
        RecordClearedDatabase(host_);
    }
}

void DeleteDialog::DeleteSelected(Controls& controls) {
    if (mode_ == ListMode::Nothing || asking_)
        return;
    const int index = controls.ListSelectedIndex(EntryListId);
    // A negative index means that no row is selected, so there is no entry to ask about.
    if (index < 0)
        return;
    // The text is copied before the row goes, because after ListDeleteAt the same index no longer
    // names this entry, and the file removal still needs the key.
    const std::string entry = controls.ListTextAt(EntryListId, index);
    const bool accounts = mode_ == ListMode::AccountNumbers;

    // The flag stays set through the question, the row's removal and the file's update, so a
    // selection change raised by any of them returns at the top of this method.
    asking_ = true;
    const MessageResult answer = host_.MessageBox(
        Owner::Dialog(), entry, accounts ? "Delete this customer?" : "Delete this code?",
        MessageIcon::Question, MessageButtons::YesNo);
    if (answer == MessageResult::Yes) {
        controls.ListDeleteAt(EntryListId, index);
        // The entry is the whole key, so the file loses exactly the records the list named.
        if (accounts)
            RemoveCustomer(host_, entry);
        else
            RemoveProduct(host_, entry);
    }
    asking_ = false;
}

void RunDelete(Host& host) {
    DeleteDialog dialog(host);
    host.RunModal(Owner::MainWindow(), dialog);
}

}  // namespace tw
