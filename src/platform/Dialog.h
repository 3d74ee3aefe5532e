// A dialog object: it names its template and answers initialisation, commands and the close
// question; it reaches its controls only through `Controls`. Not responsible for widgets.
#pragma once

#include <string>
#include <string_view>

#include "platform/DialogTemplate.h"

namespace tw {

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;

enum class Notify { Clicked, SelectionChanged };

// A control's check state, as a three-state button reports it.
enum class CheckState { Unchecked = 0, Checked = 1, Indeterminate = 2 };

// What a single-line edit holds of a text: the part before its first line end. No line end
// ever enters a field this way, whatever the text was pasted or set from.
inline std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// The controls of one open dialog, by id. Texts are 8-bit Latin-1; an edit's text is one line.
class Controls {
public:
    virtual ~Controls() = default;
    virtual void SetCaption(std::string_view text) = 0;
    // At most `maxChars` characters of the control's text.
    virtual std::string GetText(int id, int maxChars) = 0;
    virtual void SetText(int id, std::string_view text) = 0;
    virtual void LimitText(int id, int maxChars) = 0;
    virtual void SelectAllAndFocus(int id) = 0;
    virtual CheckState GetCheck(int id) = 0;
    virtual void ListClear(int id) = 0;
    virtual void ListAppend(int id, std::string_view text) = 0;
    virtual int ListSelectedIndex(int id) = 0;  // -1 without a selection
    virtual std::string ListTextAt(int id, int index) = 0;
    virtual void ListDeleteAt(int id, int index) = 0;
    virtual int ListCount(int id) = 0;
    // Closes the dialog; RunModal then returns `result`.
    virtual void EndDialog(int result) = 0;
};

// Every backend runs a modal dialog by the one set of rules in DialogRules:
//  - OnInit once the controls exist.
//  - OK (button 1, or Enter where no other button has the focus): OnCommand(1); unless that
//    handles it or ends the dialog, CanClose, and on true the dialog ends with 1.
//  - Cancel (button 2, Escape, the close box): OnCommand(2); if not handled, it ends with 2.
//  - Other buttons and the user's list-box selection changes: OnCommand(id, ...); nothing by
//    default. Nothing reaches the dialog once it has ended.
class Dialog {
public:
    virtual ~Dialog() = default;
    virtual const DialogTemplate& Template() const = 0;
    virtual void OnInit(Controls&) {}
    // True when the dialog handled the command itself.
    virtual bool OnCommand(int /*id*/, Notify /*notify*/, Controls&) { return false; }
    virtual bool CanClose(Controls&) { return true; }
};

// A modeless dialog that the backend shows; destroying the object destroys the window.
class ModelessDialog {
public:
    virtual ~ModelessDialog() = default;
};

}  // namespace tw
