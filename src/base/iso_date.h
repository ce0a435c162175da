#pragma once
// A date's "YYYY-MM-DD" text, as reports and both engines store and show it;
// empty for no date. Reports write it for every line, and read it back from
// every row, so both ways are done directly rather than through Qt's general
// formatting and parsing.

#include <QDate>
#include <QString>

#include <cstddef>

namespace vurn {

QString isoDateText(const QDate& d);

// The date of a stored text, read at once when it is "YYYY-MM-DD" alone or
// followed by a time ("YYYY-MM-DD hh:mm..." or "YYYY-MM-DDThh:mm...");
// anything else as Qt reads its first ten characters. `Char` is a byte of
// the engine's UTF-8 or a UTF-16 unit of a QString.
template <class Char>
QDate isoDateOf(const Char* text, std::size_t size) {
    auto digits = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < Char('0') || text[i] > Char('9')) return -1;
            v = v * 10 + int(text[i] - Char('0'));
        }
        return v;
    };
    if (size >= 10 && text[4] == Char('-') && text[7] == Char('-') &&
        (size == 10 || text[10] == Char(' ') || text[10] == Char('T'))) {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0) return QDate(y, m, d);
    }
    const std::size_t head = size < 10 ? size : 10;
    if constexpr (sizeof(Char) == 1)
        return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text), qsizetype(head)), Qt::ISODate);
    else
        return QDate::fromString(QString(reinterpret_cast<const QChar*>(text), qsizetype(head)), Qt::ISODate);
}

inline QDate isoDateOf(const QString& text) {
    return isoDateOf(reinterpret_cast<const char16_t*>(text.constData()), std::size_t(text.size()));
}

}  // namespace vurn
