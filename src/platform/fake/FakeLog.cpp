/*
 * Turns the values that appear in the test host's log into short fixed words and escapes shown
 * text, so that a log entry stays on one line and a test can compare it as a plain string.
 */
#include "platform/fake/FakeLog.h"

namespace tw::fake {

// Quotes and backslashes are escaped too, so a quoted text in a log line has a clear end, and a
// typed backslash followed by r (logged with two backslashes) can't be mistaken for a carriage
// return. Other bytes, including those of UTF-8 characters, pass through unchanged.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string OwnerText(Owner owner) {
    switch (owner.Kind) {
        case OwnerKind::None:
            return "none";
        case OwnerKind::SystemModal:
            return "system-modal";
        case OwnerKind::MainWindow:
            return "window";
        case OwnerKind::Dialog:
            return "dialog";
        case OwnerKind::Edit:
            return "edit:" + std::to_string(owner.ControlId);
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "?";
}

std::string IconText(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return "stop";
        case MessageIcon::Question:
            return "question";
        case MessageIcon::Warning:
            return "warning";
        case MessageIcon::Information:
            return "information";
    }
    return "?";
}

std::string ResultText(MessageResult result) {
    switch (result) {
        case MessageResult::Ok:
            return "ok";
        case MessageResult::Yes:
            return "yes";
        case MessageResult::No:
            return "no";
    }
    return "?";
}

}  // namespace tw::fake
