// Conversions between the program's 8-bit Latin-1 texts and Qt strings. Only the Qt backend
// needs them; characters beyond Latin-1 never leave Qt (they become '?').
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tw::qt {

inline QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A message text: "\r" (or "\r\n") is a line break.
inline QString MessageText(std::string_view text) {
    QString result = FromLatin1(text);
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

}  // namespace tw::qt
