/*
 * Runs the account dialog and touches the customer file only after it has closed with OK, so
 * answering No to the replacement discards everything that was typed.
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
    if (FindCustomer(host, entered.AccountNumber).Found) {
        if (!AskReplaceExisting(host, Owner::MainWindow(), entered.AccountNumber))
            return;
        ReplaceCustomer(host, entered);
        return;
    }
    AppendCustomer(host, entered);
}

}  // namespace tw
