#include "masterdata/pickers/keyword_search.h"

#include "common/text.h"
#include "db/dialect.h"

namespace vurn::masterdata {

QString withKeySeparator(const QString& box) {
    return box.endsWith(kKeySeparator) ? box : box + kKeySeparator;
}

std::optional<SearchKeys> splitSearchKeys(const QString& box) {
    if (common::trimBlanks(box).isEmpty()) return std::nullopt;
    const QString t = withKeySeparator(box);
    // Positions count from 1; 0 means "none", after which the next search
    // starts again at the first character.
    auto find = [&t](qsizetype from) -> qsizetype {
        const qsizetype i = from > t.size() ? -1 : t.indexOf(kKeySeparator, from - 1);
        return i < 0 ? 0 : i + 1;
    };
    std::array<qsizetype, 5> pos{};
    pos[0] = find(1);
    for (size_t i = 1; i < pos.size(); ++i) pos[i] = find(pos[i - 1] + 1);

    SearchKeys keys;
    keys[0] = t.left(pos[0] - 1);
    for (size_t i = 1; i < keys.size(); ++i) {
        // The text after the previous separator and before this one; none
        // when this search found nothing.
        if (pos[i] != 0) keys[i] = t.mid(pos[i - 1], pos[i] - pos[i - 1] - 1);
        if (keys[i].isEmpty()) keys[i] = keys[i - 1];
    }
    return keys;
}

QString keywordCondition(db::Engine e, const SearchColumns& columns, const SearchKeys& keys,
                         std::vector<db::Value>& values) {
    namespace d = db::dialect;
    QString sql = QStringLiteral("(") + d::likeClause(e, QString::fromLatin1(columns.code));
    values.emplace_back(d::startsWithPattern(keys[0]));
    for (size_t i = 0; i < columns.others.size(); ++i) {
        sql += QStringLiteral(" OR ") + d::likeClause(e, QString::fromLatin1(columns.others[i]));
        values.emplace_back(d::containsPattern(keys[i + 1]));
    }
    return sql + QStringLiteral(")");
}

}  // namespace vurn::masterdata
