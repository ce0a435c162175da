#include "start/master_data_copy.h"

#include "db/dialect.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "db/streamed_read.h"

#include <QStringList>

#include <stdexcept>
#include <variant>
#include <vector>

namespace vurn::start {

using db::Connection;
using db::Statement;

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

// The value of a column as the copy writes it.
db::RowValue copiedValue(const db::StreamedRead::Field& f, Kind kind) {
    switch (kind) {
    case Kind::Text:
        // The copy holds an empty text where the source holds none.
        if (f.null) return QString(QLatin1String(""));
        return db::Utf8Text{f.text, f.size};
    case Kind::Flag: return qint64(!f.null && f.number != 0 ? 1 : 0);
    case Kind::Number:
        // Money and integer columns alike hold integers: copied exactly.
        if (f.null) return std::monostate{};
        return f.number;
    }
    return std::monostate{};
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

// The rows go through the database layer's bulk writer, in the source's
// order: the set's own IDs are given in that order, as one INSERT a row
// would give them, without a round trip a row.
void copyTable(const CopiedTable& t, const Connection& common, Connection& accountSet,
               const std::function<void()>& onRow) {
    QStringList names;
    std::vector<db::StreamedRead::Column> read;
    for (const auto& c : t.columns) {
        names << QString::fromLatin1(c.name);
        read.push_back({names.back(), c.kind == Kind::Text ? db::StreamedRead::As::Text : db::StreamedRead::As::Figure});
    }
    const QString table = QString::fromLatin1(t.name);
    const db::TableDef* def = db::findTable(db::DatabaseKind::AccountSet, table);
    if (!def) throw std::logic_error("a copied master table is missing from the catalogue");

    db::RowInserter out(accountSet, *def, names);
    out.emptyFirst();
    out.sendAsAdded();
    db::StreamedRead source(common,
                            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(names.join(QStringLiteral(", ")), table, QString::fromLatin1(t.order)),
                            std::move(read));
    source.exec({});
    std::vector<db::RowValue> values(t.columns.size());
    while (source.next()) {
        if (onRow) onRow();
        for (size_t i = 0; i < t.columns.size(); ++i) values[i] = copiedValue(source.field(int(i)), t.columns[i].kind);
        out.add(values);
    }
    out.flush();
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
