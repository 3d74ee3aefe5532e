#include "app/CsvFields.h"

namespace tw {

namespace {

bool StartsFormula(std::string_view text) {
    return !text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' ||
                             text.front() == '@');
}

bool NeedsQuotes(std::string_view text) {
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendUtf8(std::string& out, std::string_view latin1) {
    for (char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

}  // namespace

bool IsPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits)
        return false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction)
            return false;
    }
    return i == text.size();
}

void AppendCsvField(std::string& row, std::string_view latin1, CsvKind kind, bool first) {
    if (!first)
        row += ',';
    const bool guarded =
        StartsFormula(latin1) && (kind == CsvKind::Text || !IsPlainDecimal(latin1));
    if (!guarded && !NeedsQuotes(latin1)) {
        AppendUtf8(row, latin1);
        return;
    }
    std::string field;
    if (guarded)
        field += '\'';
    AppendUtf8(field, latin1);
    if (!NeedsQuotes(field)) {
        row += field;
        return;
    }
    row += '"';
    for (char c : field) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}

}  // namespace tw
