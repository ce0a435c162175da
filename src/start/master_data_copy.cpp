#include "start/master_data_copy.h"

#include "db/dialect.h"

#include <QStringList>

#include <vector>

namespace vurn::start {

using db::Connection;
using db::Statement;
using db::Value;

namespace {

enum class Kind { Text, Flag, Number };

struct Column {
    const char* name;
    Kind kind;
};

struct CopiedTable {
    const char* name;
    const char* order;
    std::vector<Column> columns;
};

constexpr Kind T = Kind::Text;
constexpr Kind F = Kind::Flag;
constexpr Kind N = Kind::Number;

// Every column but ID, in the order the copy writes them.
const std::vector<CopiedTable>& copiedTables() {
    static const std::vector<CopiedTable> tables = {
        {"WZLB", "WZBM, ID",  // by material code, so the copy numbers its rows in code order
         {{"WZBM", T}, {"WZMC", T}, {"WZGG", T}, {"JZDW", T}, {"CD", T},  {"PP", T},   {"SJL", T},
          {"FLM", T},  {"MJ", F},   {"SF", F},   {"HG", F},   {"ZD", F},  {"DJ", N},   {"DW", T},
          {"XS", N},   {"JB", N},   {"BH", T},   {"MAXSL", N}, {"MINSL", N}}},
        {"FKLB", "ID", {{"BH", T}, {"MC", T}, {"BEI", T}, {"SF", F}}},
        {"LLDW", "ID",
         {{"BH", T}, {"MC", T}, {"DZ", T}, {"DH", T}, {"LXR", T}, {"JC", T}, {"DQ", T}, {"SF", F}, {"SJL", T},
          {"FLM", T}, {"MJ", F}, {"JB", N}, {"TBH", T}}},
        {"CK", "ID", {{"BH", T}, {"MC", T}, {"BEI", T}, {"RY", T}, {"SF", F}}},
        {"GYS", "ID",
         {{"BH", T}, {"MC", T}, {"JC", T}, {"DQ", T}, {"ZJ", N}, {"DZ", T}, {"YB", T}, {"DH", T}, {"LXR", T},
          {"UIL", T}, {"EMAIL", T}, {"MO", T}, {"HG", F}, {"ZD", F}, {"XYDJ", N}, {"BEI", T}, {"SF", F}}},
    };
    return tables;
}

Value copiedValue(const Statement& st, int i, Kind kind) {
    switch (kind) {
    case Kind::Text:
        // The copy holds an empty text where the source holds none.
        if (const QString t = st.text(i); !t.isNull()) return Value(t);
        return Value(QStringLiteral(""));
    case Kind::Flag: return Value(db::Flag{st.flag(i)});
    case Kind::Number:
        // Money and integer columns alike hold integers: copied exactly.
        if (st.isNull(i)) return Value(db::Null{});
        return Value(st.integer(i));
    }
    return Value(db::Null{});
}

void readCurrency(Session& s, const Connection& common) {
    bool ok = false;
    const qint64 code = s.CurSetCode.trimmed().toLongLong(&ok);
    if (!ok) return;
    Statement st(common, QStringLiteral("SELECT MON, XS FROM ZT WHERE BH = ? ORDER BY BH"));
    st.exec({code});
    while (st.next()) {
        s.BaseCurrency = st.text("MON");
        s.ExchangeFactor = st.money("XS");
    }
}

void copyTable(const CopiedTable& t, const Connection& common, Connection& accountSet,
               const std::function<void()>& onRow) {
    QStringList names;
    for (const auto& c : t.columns) names << QString::fromLatin1(c.name);
    const QString table = QString::fromLatin1(t.name);
    const QString list = names.join(QStringLiteral(", "));
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, list, marks.join(QStringLiteral(", ")));

    accountSet.exec(QStringLiteral("DELETE FROM %1").arg(table));
    Statement source(common, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list, table, QString::fromLatin1(t.order)));
    source.exec();
    std::vector<Value> values;
    values.reserve(t.columns.size());
    while (source.next()) {
        if (onRow) onRow();
        values.clear();
        for (int i = 0; i < int(t.columns.size()); ++i) values.push_back(copiedValue(source, i, t.columns[i].kind));
        accountSet.exec(insert, values);
    }
}

}  // namespace

void CopyMasterData(Session& s, const Connection& common, Connection& accountSet, const std::function<void()>& onRow) {
    readCurrency(s, common);
    db::Transaction tx(accountSet);
    // Two logins copying at once would each delete only the rows they see and
    // both insert: every master row twice. They copy one after the other.
    db::dialect::lockName(accountSet, QStringLiteral("master data copy"));
    for (const auto& t : copiedTables()) copyTable(t, common, accountSet, onRow);
    tx.commit();
}

void CopyMasterDataToAccountSet(Session& s, db::Databases& d, const std::function<void()>& onRow) {
    CopyMasterData(s, d.CommonDatabase, d.AccountSetDatabase, onRow);
}

}  // namespace vurn::start
