/*
 * Reads, checks and writes suppliers across two databases, and builds the list's statements. An
 * entry is meant to pass checkSupplier before saveSupplier, since the save turns an unusable
 * figure into zero instead of reporting it. Checking and saving share the same helpers for
 * figures, region and material lines, so what was checked is what gets stored. The supplier's code
 * links the common row to its material rows in the account set, while the row's ID identifies it
 * for loading, editing and marking.
 */
#include "masterdata/suppliers/supplier_store.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "common/list_queries.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "masterdata/master_write.h"

namespace vurn::masterdata {
namespace {

using common::trimBlanks;


// The number at the start of a text, blanks anywhere skipped, an exponent
// read ("1.5e3" is 1500); a blank text or one that does not begin with a
// number is 0. Nothing beyond the money range.
std::optional<Money> numberOf(const QString& text) {
    // Removing the blanks first makes "1 200" read as 1200. An empty result means the figure is
    // out of range, which the checks turn into a message; a text without a number gives zero and
    // passes.
    QString digits = text;
    digits.remove(u' ');
    return common::leadingNumberWithExponent(digits);
}

// The stored region: none while the box shows its prompt.
QString storedRegion(const SupplierEntry& e) { return e.region == regionPrompt() ? QString() : e.region; }

// Ties a text column to its label in messages and to the entry member that holds it, so the length
// check and the loading walk one table.
struct TextField {
    const char* column;
    const char* label;
    QString SupplierEntry::*value;
};

// The region is absent because its prompt must be dropped first, and the capital and credit level
// because they are numbers. The order decides which over-long text is reported first.
const TextField kTextFields[] = {
    {"BH", "编号", &SupplierEntry::code},          {"MC", "名称", &SupplierEntry::name},
    {"JC", "简称", &SupplierEntry::shortName},     {"DZ", "地址", &SupplierEntry::address},
    {"YB", "邮编", &SupplierEntry::postcode},      {"DH", "电话", &SupplierEntry::phone},
    {"LXR", "联系人", &SupplierEntry::contact},    {"UIL", "单位网址", &SupplierEntry::web},
    {"EMAIL", "邮件地址", &SupplierEntry::email},  {"MO", "移动电话", &SupplierEntry::mobile},
    {"BEI", "备注说明", &SupplierEntry::remark},
};

QString tooLongText(const QString& what, int width) {
    return QStringLiteral("对不起，") + what + QStringLiteral("的内容超过了 ") + QString::number(width) +
           QStringLiteral(" 个字符，请修改后再保存！");
}

// The first over-long text of a text column, or empty.
QString lengthProblem(db::DatabaseKind kind, const char* table, const char* column, const QString& what,
                      const QString& text) {
    // A width of zero or less means there is no limit to check. With a width of 20, a text of 20
    // passes and one of 21 gives the message.
    const int width = db::textColumnWidth(kind, QLatin1String(table), QLatin1String(column));
    return width > 0 && text.size() > width ? tooLongText(what, width) : QString();
}

// A line as the store holds its texts (a bound text drops the characters no
// engine stores), so a code of only such characters is no code at all.
SupplierMaterialLine asStored(const SupplierMaterialLine& l) {
    // The checks, the inserts and storesMaterialLines go through this same conversion, so they
    // agree on which lines count.
    const auto stored = [](const QString& t) { return db::withoutUnstoredCharacters(t); };
    return {stored(l.code), stored(l.price), stored(l.quantity), stored(l.transport), stored(l.remark)};
}

// Only a line that names a material is stored (the line as stored).
bool namesMaterial(const SupplierMaterialLine& stored) { return !common::isBlank(stored.code); }

QString linesProblem(const std::vector<SupplierMaterialLine>& lines, const QString& grid) {
    const auto set = db::DatabaseKind::AccountSet;
    int r = 0;
    for (const SupplierMaterialLine& given : lines) {
        const SupplierMaterialLine l = asStored(given);
        ++r;
        // A line without a material is not stored, so a wrong price in it must not block the save.
        if (!namesMaterial(l)) continue;
        const QString where = QStringLiteral("[") + grid + QStringLiteral("] 第 ") + QString::number(r) +
                              QStringLiteral(" 行的");
        // The list is in reporting order: code, transport, remark. Price and quantity come after
        // the texts.
        for (const QString& p : {lengthProblem(set, "GYS_WZ", "WZBM", where + QStringLiteral("物资编码"), l.code),
                                 lengthProblem(set, "GYS_WZ", "YS", where + QStringLiteral("运输方式"), l.transport),
                                 lengthProblem(set, "GYS_WZ", "BEI", where + QStringLiteral("备注"), l.remark)})
            if (!p.isEmpty()) return p;
        if (!numberOf(l.price)) return common::figureOutOfRangeText(where + QStringLiteral("价格"));
        if (!numberOf(l.quantity)) return common::figureOutOfRangeText(where + QStringLiteral("最少数量"));
    }
    return {};
}

// The sixteen placeholders follow the order of supplierValues, and a change to one needs the same
// change in the other. SF is a fixed 0, which is why saving a disabled supplier makes it active
// again.
const QString kSupplierInsert = QStringLiteral(
    "INSERT INTO GYS(BH,MC,JC,DQ,ZJ,DZ,YB,DH,LXR,UIL,EMAIL,MO,HG,ZD,XYDJ,BEI,SF) "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)");

std::vector<db::Value> supplierValues(const SupplierEntry& e) {
    const Money capital = numberOf(e.capital).value_or(Money());
    // The credit level is stored as a whole number: dividing the scaled value by the scale drops
    // the fraction, so "2.9" is stored as 2.
    const qint64 credit = numberOf(e.creditLevel).value_or(Money()).raw() / Money::kScale;
    return {e.code,    e.name,    e.shortName,  storedRegion(e),         capital,
            e.address, e.postcode, e.phone,     e.contact,               e.web,
            e.email,   e.mobile,   db::Flag{e.qualified}, db::Flag{e.important}, credit,
            e.remark};
}

// Stores the lines of one grid under the supplier's code. The kind goes into GS, 0 for supplied
// and 1 for produced, matching the split in kindCondition. FK is written as an empty text.
void insertLines(const db::Connection& set, const QString& code, const std::vector<SupplierMaterialLine>& lines,
                 int kind) {
    db::Statement insert(set, QStringLiteral("INSERT INTO GYS_WZ(BH,WZBM,DJ,SL,FK,YS,BEI,GS) VALUES(?,?,?,?,'',?,?,?)"));
    for (const SupplierMaterialLine& given : lines) {
        const SupplierMaterialLine l = asStored(given);
        if (!namesMaterial(l)) continue;
        insert.exec({code, l.code, numberOf(l.price).value_or(Money()), numberOf(l.quantity).value_or(Money()),
                     l.transport, l.remark, kind});
    }
}

// The two conditions split the rows without overlap or gap: GS of 1 is produced, while 0 and NULL
// are supplied. Dropping the NULL test would leave such rows in neither kind.
QString kindCondition(bool produced) {
    return produced ? QStringLiteral("GS <> 0") : QStringLiteral("(GS = 0 OR GS IS NULL)");
}

}  // namespace

QString regionPrompt() { return QStringLiteral("请选择/录入"); }

QString supplierExistsText() { return QStringLiteral("对不起，该供应商编号已经存在，请重新输入！"); }

QString supplierMaterialsNotSavedText() {
    return QStringLiteral("该供应商的物资供应和物资生产只保存在账套中，本次没有保存，请再次保存！");
}

// Uses the same test as insertLines, so a grid holding only prices or remarks counts as having
// nothing to store.
bool storesMaterialLines(const SupplierEntry& e) {
    for (const auto* lines : {&e.supplied, &e.produced})
        for (const SupplierMaterialLine& l : *lines)
            if (namesMaterial(asStored(l))) return true;
    return false;
}

QStringList supplierRegions(const db::Connection& common) {
    QStringList out;
    // Grouping reduces the regions to one row each; no order is asked for.
    db::Statement s(common, QStringLiteral("SELECT DQ FROM GYS GROUP BY DQ"));
    s.exec();
    while (s.next()) out << s.text(0);
    return out;
}

QString checkSupplier(const db::Connection& common, const SupplierEntry& e, bool editing) {
    // An edit skips the test of the code, here and in the last query, because the code belongs to
    // the row being replaced and would be found as its own duplicate.
    if (!editing && common::isBlank(e.code)) return QStringLiteral("对不起，供应商编号不得为空，请输入！");
    if (common::isBlank(e.name)) return QStringLiteral("对不起，供应商名称不得为空，请输入！");
    const auto gys = db::DatabaseKind::Common;
    for (const TextField& f : kTextFields) {
        const QString p = lengthProblem(gys, "GYS", f.column, QString::fromUtf8(f.label), e.*f.value);
        if (!p.isEmpty()) return p;
    }
    // Measured after the prompt is removed, so an untouched region box cannot fail the check.
    if (const QString p = lengthProblem(gys, "GYS", "DQ", QStringLiteral("所在地区"), storedRegion(e)); !p.isEmpty())
        return p;
    if (!numberOf(e.capital)) return common::figureOutOfRangeText(QStringLiteral("注册资金"));
    if (const QString p = linesProblem(e.supplied, QStringLiteral("物资供应")); !p.isEmpty()) return p;
    if (const QString p = linesProblem(e.produced, QStringLiteral("物资生产")); !p.isEmpty()) return p;
    // The query comes last, so it runs only for an entry that has passed the other checks.
    if (!editing && common.scalar(QStringLiteral("SELECT COUNT(*) FROM GYS WHERE BH = ?"), {e.code}).toLongLong() != 0)
        return supplierExistsText();
    return {};
}

QString supplierSaveQuestion(const SupplierEntry& e) {
    return QStringLiteral("您确认要将编号为 [") + e.code + QStringLiteral("]，名称为 [") + e.name +
           QStringLiteral("] 的供应商信息进行保存吗？");
}

// Replaces rather than updates: an edit deletes the old common row and inserts a new one, so the
// row's ID changes. The first callback writes the common database and names the codes whose copies
// must follow; the second writes the material rows in the account set.
void saveSupplier(db::Databases& dbs, const SupplierEntry& e, bool editing, qint64* savedId) {
    const std::vector<db::Value> values = supplierValues(e);
    qint64 id = 0;
    try {
        writeMaster(
            dbs,
            [&](const db::Connection& c) {
                // The row the editor loaded, by its ID: a supplier another
                // workstation deleted is not brought back. Its copy follows
                // the code the row held.
                QStringList codes;
                // Deleting and reading the old code in one statement leaves no gap in which the
                // row could change between the two.
                if (editing)
                    codes = changedCodes(c, QStringLiteral("DELETE FROM GYS WHERE ID = ? RETURNING BH"), {e.storedId});
                id = c.insertReturningId(kSupplierInsert, values);
                // The new code must be among those copied, but only once. An edit that deleted
                // "G01" and stores "G01" gives one code; an addition starts from an empty list and
                // gives just its own.
                if (!codes.contains(e.code)) codes << e.code;
                return MasterRows{common::MasterTable::Supplier, codes};
            },
            // A supplier that another workstation deleted meanwhile takes no rows.
            [&](const db::Connection& set, const QStringList& held) {
                if (held.isEmpty()) return;
                // Deletes both kinds before inserting both grids, so the entry must carry the full
                // contents of each. A grid left empty by the caller loses its stored rows.
                set.exec(QStringLiteral("DELETE FROM GYS_WZ WHERE BH = ?"), {e.code});
                insertLines(set, e.code, e.supplied, 0);
                insertLines(set, e.code, e.produced, 1);
            });
    } catch (const CopyWriteError&) {
        // The common row already exists here although the copy failed. Passing its ID out before
        // rethrowing lets the caller's next save edit that row instead of adding the supplier
        // again. Other failures leave *savedId untouched.
        if (savedId) *savedId = id;
        throw;
    }
    if (savedId) *savedId = id;
}

std::vector<QStringList> supplierMaterialLines(const db::Connection& accountSet, const QString& code, bool produced) {
    const common::BoundQuery q = common::supplierOffersQuery(code, produced);
    db::Statement s(accountSet, q.sql);
    s.exec(q.values);
    std::vector<QStringList> lines;
    while (s.next()) {
        // The cell positions are the grid's columns. The first two stay empty, the code is cell 2,
        // and price, quantity, transport and remark are cells 8 to 11, which are the columns a
        // SupplierMaterialLine is read from.
        lines.push_back({QString(), QString(), s.text("WZBM"), s.text("WZMC"), s.text("WZGG"), s.text("DW"),
                         s.text("PP"), s.text("CD"), formatPrice(s.money("DJ")), formatQuantity(s.money("SL")),
                         s.text("YS"), s.text("BEI")});
    }
    return lines;
}

std::optional<LoadedSupplier> loadSupplier(const db::Databases& dbs, qint64 id) {
    // Read as the database holds it, not through Qt's driver: the code goes
    // back into the common row when the edit is saved.
    db::RowReader s(dbs.CommonDatabase, QStringLiteral("SELECT * FROM GYS WHERE ID = ?"));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    // Columns are found by name because SELECT * leaves their positions to the table.
    const auto column = [&s](const char* name) { return s.indexOf(QLatin1String(name)); };
    LoadedSupplier l;
    SupplierEntry& e = l.entry;
    e.storedId = id;
    e.code = s.text(column("BH"));
    // The code is left out of the trimming. It must stay exactly as stored, since it finds the
    // material rows below and is written back on saving.
    for (const TextField& f : kTextFields)
        if (f.value != &SupplierEntry::code) e.*f.value = trimBlanks(s.text(column(f.column)));
    e.region = trimBlanks(s.text(column("DQ")));
    e.capital = formatAmount(s.money(column("ZJ")));
    e.creditLevel = QString::number(s.integer(column("XYDJ")));
    e.qualified = s.flag(column("HG"));
    e.important = s.flag(column("ZD"));
    // The material rows come from the other database, and the code just read is the only link to
    // them.
    l.suppliedLines = supplierMaterialLines(dbs.AccountSetDatabase, e.code, false);
    l.producedLines = supplierMaterialLines(dbs.AccountSetDatabase, e.code, true);
    return l;
}

// Takes effect at once, without waiting for a save of the supplier. The kind condition keeps the
// rows of the other grid.
void clearSupplierMaterials(const db::Connection& accountSet, const QString& code, bool produced) {
    accountSet.exec(QStringLiteral("DELETE FROM GYS_WZ WHERE BH = ? AND ") + kindCondition(produced), {code});
}

// For the Disabled mark, on means that SF is set, so switching it on takes the supplier out of
// use.
void setSupplierMark(db::Databases& dbs, qint64 commonId, const QString& code, SupplierMark mark, bool on) {
    // The column comes from this fixed list, never from text.
    const QString column = mark == SupplierMark::Qualified   ? QStringLiteral("HG")
                           : mark == SupplierMark::Important ? QStringLiteral("ZD")
                                                             : QStringLiteral("SF");
    setMasterFlag(dbs, common::MasterTable::Supplier, column, commonId, code, on);
}

QString supplierAddress(const db::Connection& common, qint64 id, bool web) {
    const QVariant v = common.scalar(web ? QStringLiteral("SELECT UIL FROM GYS WHERE ID = ?")
                                         : QStringLiteral("SELECT EMAIL FROM GYS WHERE ID = ?"),
                                     {id});
    return v.isNull() ? QString() : v.toString();
}

// The conditions leave out categories (MJ of 0) and disabled items. If several active rows share
// the code, the one with the lowest ID is taken. The result carries the code as passed in, not as
// read from the row.
std::optional<common::CatalogueMaterial> lookUpActiveMaterial(const db::Connection& common, const QString& code) {
    db::Statement s(common, QStringLiteral("SELECT WZMC, WZGG, DW, PP, CD FROM WZLB "
                                           "WHERE WZBM = ? AND MJ <> 0 AND SF = 0 ORDER BY WZBM ASC, ID ASC"));
    s.exec({code});
    if (!s.next()) return std::nullopt;
    return common::CatalogueMaterial{code,
                                     trimBlanks(s.text(0)),
                                     trimBlanks(s.text(1)),
                                     trimBlanks(s.text(2)),
                                     trimBlanks(s.text(3)),
                                     trimBlanks(s.text(4))};
}

common::BoundQuery supplierSearchQuery(db::Engine engine, const SupplierSearch& s) {
    // Pairs each column with its box; a member added to SupplierSearch has no effect until it is
    // listed here.
    const std::pair<const char*, const QString*> boxes[] = {
        {"BH", &s.code},    {"MC", &s.name},   {"JC", &s.shortName}, {"LXR", &s.contact},
        {"DH", &s.phone},   {"MO", &s.mobile}, {"DQ", &s.region},
    };
    common::BoundQuery q{QStringLiteral("SELECT * FROM GYS"), {}};
    QStringList conditions;
    for (const auto& [column, text] : boxes) {
        // The blank test only decides whether the box counts. The pattern is built from the
        // untrimmed text, so blanks typed around a word are part of the search.
        if (common::isBlank(*text)) continue;
        conditions << db::dialect::likeClause(engine, QLatin1String(column));
        // Added in step with its condition, so the nth placeholder gets the nth value. A name and
        // a region filled in give two conditions joined by AND, with two values; no box filled
        // gives the full list.
        q.values.emplace_back(db::dialect::containsPattern(*text));
    }
    if (!conditions.isEmpty()) q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    q.sql += QStringLiteral(" ORDER BY BH ASC, ID ASC");
    return q;
}

// The same statement that supplierSearchQuery builds from empty boxes, so the list has the same
// columns and order either way.
common::BoundQuery allSuppliersQuery() { return {QStringLiteral("SELECT * FROM GYS ORDER BY BH ASC, ID ASC"), {}}; }

}  // namespace vurn::masterdata
