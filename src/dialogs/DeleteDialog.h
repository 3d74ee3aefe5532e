// The modal "DELETE" dialog: lists account numbers or product codes, deletes the entry the user
// selects (after asking), and empties the invoice database. Every deletion reaches the file at
// once; the dialog itself holds nothing but what its list shows.
#pragma once

#include "platform/Host.h"

namespace tw {

class DeleteDialog : public Dialog {
public:
    enum class ListMode { Nothing, AccountNumbers, ProductCodes };

    explicit DeleteDialog(Host& host) : host_(host) {}

    const DialogTemplate& Template() const override;
    bool OnCommand(int id, Notify notify, Controls& controls) override;

    ListMode Mode() const { return mode_; }

private:
    void ListAccounts(Controls& controls);
    void ListCodes(Controls& controls);
    void DeleteInvoices();
    void DeleteSelected(Controls& controls);

    Host& host_;
    ListMode mode_ = ListMode::Nothing;
    // A selection change that arrives while one is being answered (the list changing under
    // the question) is not the user's and asks nothing.
    bool asking_ = false;
};

// "&Delete": the dialog, modal over the main window.
void RunDelete(Host& host);

}  // namespace tw
