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

// How a single-line edit takes one character of a text, whatever the text comes from (typed,
// pasted, dropped, set by the program). A line end ends what is taken in every edit. An edit
// whose dialog checks the characters itself (OwnCharacterCheck) takes every other character,
// to be refused there; any other edit also ends at every other control character (codes 0 to
// 31 and 127), so that none is ever written into a file, and takes a tab as a blank, so that a
// row pasted from a spreadsheet keeps its words apart.
enum class EditCharacter { Taken, Blank, Ends };
inline EditCharacter TakeEditCharacter(char32_t code, bool ownCharacterCheck) {
    if (code == U'\r' || code == U'\n')
        return EditCharacter::Ends;
    if (ownCharacterCheck || (code >= 0x20 && code != 0x7F))
        return EditCharacter::Taken;
    return code == U'\t' ? EditCharacter::Blank : EditCharacter::Ends;
}

// What a single-line edit holds of an 8-bit text, by TakeEditCharacter.
inline std::string EditLine(std::string_view text, bool ownCharacterCheck) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        switch (TakeEditCharacter(static_cast<unsigned char>(c), ownCharacterCheck)) {
            case EditCharacter::Taken:
                line += c;
                break;
            case EditCharacter::Blank:
                line += ' ';
                break;
            case EditCharacter::Ends:
                return line;
        }
    }
    return line;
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
