/*
 * Runs the account dialog and then writes the entered record to the customer file, as a
 * replacement or a new entry depending on a lookup by account number.
 */
#include "dialogs/NewCustomer.h"

#include "datafiles/CustomerFile.h"
#include "dialogs/AccountDialog.h"
#include "dialogs/ReplaceQuestion.h"

namespace tw {

void RunNewCustomer(Host& host) {
    AccountDialog dialog(host);
    if (host.RunModal(Owner::MainWindow(), dialog) != IdOk)
        return;
    const CustomerRecord& entered = dialog.Entered();
    CustomerRecord existing;  // only whether it exists matters
    if (FindCustomer(host, entered.AccountNumber, existing)) {
        // The dialog has already closed, so a No here drops everything typed.
        if (!AskReplaceExisting(host, Owner::MainWindow(), entered.AccountNumber))
            return;
        ReplaceCustomer(host, entered);
        return;
    }
    AppendCustomer(host, entered);
}

}  // namespace tw
