// Helpers shared by the maintenance-dialog tests: record files written as CR LF lines, and a
// small in-memory set of controls for driving a dialog's handlers without a backend.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialog.h"

namespace tw::test {

// The lines, each ended by CR LF.
inline std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        bytes += line;
        // An empty line still gets its ending, so {"A1", ""} gives "A1\r\n\r\n"; no lines at all
        // give an empty string.
        bytes += "\r\n";
    }
    return bytes;
}

// Controls whose state a test sets and reads directly.
class StubControls : public Controls {
public:
    void SetCaption(std::string_view text) override { Caption = std::string(text); }
    std::string GetText(int id, int maxChars) override {
        // An id never set reads as empty text, and the lookup itself adds that empty entry to
        // Texts.
        std::string text = Texts[id];
        // A negative maxChars means no limit. Only the copy is cut: "ABCDE" read with 3 gives
        // "ABC" while Texts keeps all five characters.
        if (maxChars >= 0 && static_cast<int>(text.size()) > maxChars)
            text.resize(maxChars);
        return text;
    }
    void SetText(int id, std::string_view text) override { Texts[id] = std::string(text); }
    // The limit is only recorded for the test to check; SetText and GetText do not apply it.
    void LimitText(int id, int maxChars) override { Limits[id] = maxChars; }
    void SelectAllAndFocus(int id) override { Focused.push_back(id); }
    CheckState GetCheck(int id) override {
        Asked.push_back(id);
        // Looks with count first, so asking about an unset box adds nothing to Checks.
        return Checks.count(id) ? Checks[id] : CheckState::Unchecked;
    }
    void ListClear(int id) override {
        Lists[id].clear();
        Selected = -1;
    }
    void ListAppend(int id, std::string_view text) override { Lists[id].emplace_back(text); }
    int ListSelectedIndex(int) override { return Selected; }
    std::string ListTextAt(int id, int index) override {
        // Catches the -1 of an empty selection too, which would otherwise index outside the
        // vector.
        if (index < 0 || index >= static_cast<int>(Lists[id].size())) {
            ADD_FAILURE() << "list " << id << " has no entry " << index;
            return {};
        }
        return Lists[id][index];
    }
    void ListDeleteAt(int id, int index) override {
        if (index < 0 || index >= static_cast<int>(Lists[id].size())) {
            ADD_FAILURE() << "list " << id << " has no entry " << index << " to delete";
            return;
        }
        Lists[id].erase(Lists[id].begin() + index);
        if (Selected == index)
            Selected = -1;
    }
    // Returns to the handler like any call, so a second ending shows up as a second entry.
    void EndDialog(int result) override { Ended.push_back(result); }

    std::string Caption;
    std::map<int, std::string> Texts;
    std::map<int, int> Limits;
    std::map<int, CheckState> Checks;
    std::map<int, std::vector<std::string>> Lists;
    // One selection shared by every list id, -1 for none; the test sets it, since no method here
    // selects an entry.
    int Selected = -1;
    std::vector<int> Focused;
    std::vector<int> Asked;
    std::vector<int> Ended;
};

}  // namespace tw::test
