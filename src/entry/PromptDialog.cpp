#include "entry/PromptDialog.h"

#include <utility>

#include "platform/Dialog.h"
#include "resources/ControlIds.h"
#include "resources/PromptTemplates.h"

namespace tw {

namespace {

// Lives only while one prompt is open; the caller's text is touched only once the user has
// confirmed, so a Cancel (or a dialog that never opened) leaves it as it was.
class PromptDialog : public Dialog {
public:
    PromptDialog(std::string_view caption, std::string_view prompt, const std::string& text,
                 int capacity)
        : caption_(caption), prompt_(prompt), initialText_(text), capacity_(capacity) {}

    const DialogTemplate& Template() const override { return PromptTemplate(); }

    void OnInit(Controls& controls) override {
        controls.SetCaption(caption_);
        controls.SetText(PromptTextId, prompt_);
        controls.SetText(PromptEditId, initialText_);
        controls.LimitText(PromptEditId, MaxChars());
        controls.SelectAllAndFocus(PromptEditId);
    }

    bool CanClose(Controls& controls) override {
        confirmedText_ = controls.GetText(PromptEditId, MaxChars());
        return true;
    }

    std::string TakeConfirmedText() { return std::move(confirmedText_); }

private:
    int MaxChars() const { return capacity_ > 0 ? capacity_ - 1 : 0; }

    std::string_view caption_;
    std::string_view prompt_;
    const std::string& initialText_;
    int capacity_;
    std::string confirmedText_;
};

}  // namespace

int RunPrompt(Host& host, std::string_view caption, std::string_view prompt, std::string& text,
              int capacity) {
    PromptDialog dialog(caption, prompt, text, capacity);
    if (host.RunModal(Owner::MainWindow(), dialog) != IdOk)
        return IdCancel;
    text = dialog.TakeConfirmedText();
    return IdOk;
}

}  // namespace tw
