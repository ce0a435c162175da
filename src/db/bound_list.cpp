#include "db/bound_list.h"

#include "db/column_width.h"
#include "db/dialect.h"

#include <stdexcept>

namespace vurn::db {

namespace {

// A character none of the texts holds, to join them by.
QChar separatorFor(const QStringList& texts) {
    const auto unused = [&](QChar c) {
        for (const QString& t : texts)
            if (t.contains(c)) return false;
        return true;
    };
    // Control characters first, which no typed code holds, then the private
    // use area.
    for (char16_t c = 0x1F; c > 0; --c)
        if (unused(QChar(c))) return QChar(c);
    for (char16_t c = 0xE000; c < 0xF900; ++c)
        if (unused(QChar(c))) return QChar(c);
    throw DbError::fault(QStringLiteral("the texts of a list hold every separator"));
}

// A JSON array of the texts.
QString jsonArray(const QStringList& texts) {
    QString out(u'[');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) out += u',';
        out += u'"';
        for (QChar ch : texts[i]) {
            if (ch == u'"' || ch == u'\\') {
                out += u'\\';
                out += ch;
            } else if (ch.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += ch;
            }
        }
        out += u'"';
    }
    return out + u']';
}

}  // namespace

BoundList::BoundList(Engine e, const QStringList& texts)
    : engine_(e), numbers_(false), in_(dialect::inBoundList(e, false)) {
    // Held as a bound text is, so a key finds what it finds bound alone (and
    // no NUL reaches either engine's reading of the list).
    QStringList held;
    held.reserve(texts.size());
    for (const QString& text : texts) held << withoutUnstoredCharacters(text);
    if (e == Engine::Postgres) {
        const QChar separator = separatorFor(held);
        QString joined = held.join(separator);
        // An empty text splits into no key: a lone empty key goes twice.
        if (held.size() == 1 && joined.isEmpty()) joined = separator;
        values_ = {joined, QString(separator)};
        return;
    }
    values_ = {jsonArray(held)};
}

BoundList::BoundList(Engine e, const std::vector<qint64>& numbers)
    : engine_(e), numbers_(true), in_(dialect::inBoundList(e, true)) {
    QStringList digits;
    digits.reserve(qsizetype(numbers.size()));
    for (qint64 n : numbers) digits << QString::number(n);
    const QString joined = digits.join(u',');
    values_ = {e == Engine::Postgres ? joined : u'[' + joined + u']'};
}

QString BoundList::placedRows() const {
    if (engine_ == Engine::Postgres) throw std::logic_error("a list bound whole is read as rows on SQLite only");
    return QStringLiteral("(SELECT value AS K, key AS N FROM json_each(?))");
}

}  // namespace vurn::db
