#pragma once

#include <QString>

#include <string_view>

// The term table holds UTF-16 views; Qt holds QStrings. Both are UTF-16, so these conversions
// copy at most once and never re-encode.

inline QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

// A view of the string's own code units: valid only while `text` lives unchanged.
inline std::u16string_view toView(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
