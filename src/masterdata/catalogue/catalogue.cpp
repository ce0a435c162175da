/*
 * Holds the catalogue's database work and the layout of its item list. Categories and items share
 * the table WZLB, told apart by MJ: zero for a category, nonzero for an item. List reads build a
 * BoundQuery and pass through readItemLines(), while changes run inside writeMaster(), whose
 * callback returns the codes of the rows it touched. The check functions return a refusal with its
 * message and box number, or nothing when the input may be saved; the insert and update functions
 * do not repeat these checks, so callers run them first.
 */
#include "masterdata/catalogue/catalogue.h"

#include "common/text.h"
#include "masterdata/codes.h"

#include "common/line_arithmetic.h"
#include "db/bound_list.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/lock_order.h"
#include "db/row_reader.h"
#include "masterdata/category_tree.h"
#include "masterdata/master_write.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/tree_view.h"

#include <QHash>
#include <QRegularExpression>

namespace vurn::masterdata {

using common::trimBlanks;

namespace {
constexpr common::MasterTable kCatalogueTable = common::MasterTable::Material;
}  // namespace

namespace catalogue_rules {

// itemLine() reads these columns by position, for instance 7 for SF, 8 for HG and 9 for ZD.
// Inserting a column in the middle would shift the marks and texts.
const QString kItemColumns = QStringLiteral("SELECT ID, WZBM, WZMC, WZGG, DW, CD, PP, SF, HG, ZD FROM WZLB");

platform::ListLine itemLine(const db::Statement& s) {
    platform::ListLine l;
    const QString code = trimBlanks(s.text(1));
    // The order of the texts has to match the columns added in layOutItemList(): three marks,
    // code, name, size, unit, origin, brand, ID.
    l.texts = {s.flag(7) ? QStringLiteral("@") : QString(),
               s.flag(8) ? QStringLiteral("√") : QString(),
               s.flag(9) ? QStringLiteral("*") : QString(),
               code,
               trimBlanks(s.text(2)),
               trimBlanks(s.text(3)),
               trimBlanks(s.text(4)),
               trimBlanks(s.text(5)),
               trimBlanks(s.text(6)),
               QString::number(s.integer(0))};
    l.icon = 1;
    l.id = s.integer(0);
    l.data.insert(platform::NumberRole, code);
    return l;
}

// A typed pattern whose % and _ stay wildcards: only the escape character
// itself is doubled, so a backslash matches a backslash.
QString wildcardPattern(const QString& text) {
    // NUL never reaches the store, and PostgreSQL refuses it in a pattern.
    QString out = db::withoutUnstoredCharacters(text);
    // A typed "A_1" passes unchanged and its underscore matches one character of any kind, while
    // "A\1" becomes "A\\1" and matches a real backslash.
    out.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return out;
}

}  // namespace catalogue_rules

void layOutItemList(platform::ListView& list) {
    using platform::Mark;
    list.setHeaderIcons(platform::ImageList{platform::markIcon(Mark::Disabled), platform::markIcon(Mark::Done),
                                            platform::markIcon(Mark::Star)});
    list.setSmallIcons(platform::ImageList{platform::markIcon(Mark::Item)});
    list.addColumn(QString(), 500, Qt::AlignLeft, 1);
    list.addColumn(QString(), 400, Qt::AlignHCenter, 2);
    list.addColumn(QString(), 400, Qt::AlignHCenter, 3);
    list.addColumn(QStringLiteral("  物资编码"), 1300, Qt::AlignLeft);
    list.addColumn(QStringLiteral("    物资名称"), 1600, Qt::AlignLeft);
    list.addColumn(QStringLiteral("  规格型号"), 1200, Qt::AlignLeft);
    list.addColumn(QStringLiteral("常用单位"), 1000, Qt::AlignHCenter);
    list.addColumn(QStringLiteral("产地"), 750, Qt::AlignHCenter);
    list.addColumn(QStringLiteral("品牌"), 750, Qt::AlignHCenter);
    // The width of zero keeps the ID out of sight while it still travels with the line as a text.
    list.addColumn(QStringLiteral("ID"), 0, Qt::AlignLeft);
}

// The query has to select kItemColumns in their order, because the rows are turned into lines by
// position. The lines are handed over after the last row, so an exception on the way gives the
// caller no partial list.
std::vector<platform::ListLine> readItemLines(const db::Connection& common, const common::BoundQuery& query) {
    std::vector<platform::ListLine> lines;
    db::Statement s(common, query.sql, db::Statement::Mode::Streaming);
    s.exec(query.values);
    while (s.next()) lines.push_back(catalogue_rules::itemLine(s));
    return lines;
}

std::vector<platform::ListLine> readCategoryItems(const db::Connection& common, const QString& categoryCode) {
    common::BoundQuery q;
    q.sql = catalogue_rules::kItemColumns + QStringLiteral(" WHERE MJ<>0");
    // Items are matched by code prefix, not by parent key: "01" also brings the items of "0102"
    // below it. An empty code sets no prefix and brings the items of the whole catalogue.
    if (!categoryCode.isEmpty()) {
        q.sql += QStringLiteral(" AND ") + db::dialect::likeClause(common.engine(), QStringLiteral("WZBM"));
        q.values.emplace_back(db::dialect::startsWithPattern(categoryCode));
    }
    q.sql += QStringLiteral(" ORDER BY WZBM ASC");
    return readItemLines(common, q);
}

// Reads from ZT how many digits a code has at the given level; level 3 reads BM3. No value comes
// back when the level is out of range, the set code is not a number, the row is not found or the
// column is NULL.
std::optional<int> levelCodeLength(const db::Connection& common, const QString& setCode, int level) {
    static const char* const columns[] = {"BM1", "BM2", "BM3", "BM4", "BM5", "BM6", "BM7", "BM8"};
    // Has to stand before the table is indexed with level - 1. The table has eight entries, so
    // kMaxCatalogueLevel must not grow beyond it.
    if (level < 1 || level > kMaxCatalogueLevel) return std::nullopt;
    bool ok = false;
    const int set = setCode.toInt(&ok);
    if (!ok) return std::nullopt;
    // A column name cannot be bound as a parameter, so it is put into the text, taken from the
    // fixed table above and not from input.
    db::Statement s(common, QStringLiteral("SELECT %1 FROM ZT WHERE BH=? ORDER BY ID ASC")
                                .arg(QLatin1String(columns[level - 1])));
    s.exec({set});
    if (!s.next() || s.isNull(0)) return std::nullopt;
    return int(s.integer(0));
}

std::optional<int> catalogueLevel(const db::Connection& common, const QString& code) {
    db::Statement s(common, QStringLiteral("SELECT JB FROM WZLB WHERE WZBM=? ORDER BY ID ASC"));
    s.exec({code});
    // If several rows carry the code, the one with the lowest ID answers.
    if (!s.next()) return std::nullopt;
    return int(s.integer(0));
}

// Compares the full stored code, so callers put the parent's code in front first. Categories and
// items both count, as they share the table.
bool catalogueCodeExists(const db::Connection& common, const QString& code) {
    return common.scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE WZBM=?"), {code}).toLongLong() != 0;
}

QString categoryExistsText() { return QStringLiteral("对不起，该编码已经存在，请重新输入！"); }

// Returns the first rule broken, with the number of the box that should get the cursor: 0 for the
// code, 1 for the name. The lookup in the database comes last, after the tests that need no query.
std::optional<CatalogueRefusal> checkNewCategory(const db::Connection& common, const QString& code,
                                                 const QString& name, const QString& parentCode,
                                                 const QString& lengthText) {
    const QString trimmedCode = trimBlanks(code);
    if (!isDigitCode(trimmedCode))
        return CatalogueRefusal{QStringLiteral("对不起，物资类别编码要求为数字！"), 0};
    if (looksNumeric(name)) return CatalogueRefusal{QStringLiteral("对不起，物资类别名称不可以为数字！"), 1};
    // The length applies to this level's part alone, without the parent's code: with "3" as the
    // length, "12" is refused and "012" passes.
    if (trimmedCode.size() != trimBlanks(lengthText).toInt())
        return CatalogueRefusal{QStringLiteral("对不起，请按照编码级别编写编码。本级编码位数为 [") + lengthText +
                                    QStringLiteral("] 。"),
                                0};
    if (trimBlanks(name).isEmpty()) return CatalogueRefusal{QStringLiteral("对不起，请输入类别名称！"), 1};
    // Uniqueness is tested on the joined code, so "02" may exist under "01" and under "03", as
    // "0102" and "0302".
    if (catalogueCodeExists(common, trimBlanks(parentCode) + trimmedCode)) return CatalogueRefusal{categoryExistsText(), 0};
    return std::nullopt;
}

std::optional<CatalogueRefusal> checkCategoryRename(const QString& name) {
    if (looksNumeric(name)) return CatalogueRefusal{QStringLiteral("对不起，物资类别名称不可以为数字！"), 1};
    if (trimBlanks(name).isEmpty()) return CatalogueRefusal{QStringLiteral("对不起，物资类别名称不得为空！"), 1};
    return std::nullopt;
}

// Adds a category row, with MJ false to set it apart from items and the item-only columns filled
// with neutral values. QString("") is an empty string, not a null one, which Qt tells apart. The
// values follow the column list one for one, so both have to be changed together.
void insertCategory(db::Databases& dbs, const NewCategory& cat) {
    const QString full = cat.fullCode();
    writeMaster(dbs, [&](const db::Connection& c) {
        c.exec(QStringLiteral("INSERT INTO WZLB(BH,WZBM,WZMC,WZGG,JZDW,CD,PP,SJL,FLM,MJ,SF,HG,ZD,DJ,DW,XS,JB,MAXSL,MINSL) "
                              "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {cat.code, full, cat.name, QString(""), QString(""), QString(""), QString(""), cat.parentKey, full,
                db::Flag{false}, db::Flag{false}, db::Flag{true}, db::Flag{true}, Money(), QString(""), Money(),
                cat.level, Money(), Money()});
        return MasterRows{kCatalogueTable, {full}};
    });
}

void renameCategory(db::Databases& dbs, qint64 id, const QString& name) {
    writeMaster(dbs, [&](const db::Connection& c) {
        // The caller knows the ID but not the code, so the statement itself returns the code of
        // the renamed row.
        return MasterRows{kCatalogueTable,
                          changedCodes(c, QStringLiteral("UPDATE WZLB SET WZMC=? WHERE ID=? RETURNING WZBM"), {name, id})};
    });
}

// Disables a category, the categories below it at any depth and the items hanging under them. The
// branch is first worked out in memory from one read of the categories, then a single UPDATE
// covers its rows.
void disableCategoryBranch(db::Databases& dbs, const QString& code) {
    // The categories under each parent key, as the tree hangs them.
    QHash<QString, QStringList> children;
    {
        // The inner block ends the life of this statement before the write begins.
        db::Statement s(dbs.CommonDatabase, QStringLiteral("SELECT WZBM, SJL FROM WZLB WHERE MJ=0"));
        s.exec();
        while (s.next()) children[s.text(1)].append(s.text(0));
    }
    QStringList branch{code};
    // The list grows while it is walked, because its size is read again on each round: "01"
    // appends "0101" and "0102", whose own children are appended when their turn comes. The
    // contains() test keeps a code from being added twice, so parent keys that form a circle
    // cannot make the loop endless.
    for (qsizetype i = 0; i < branch.size(); ++i)
        for (const QString& child : children.value(categoryKey(branch.at(i))))
            if (!branch.contains(child)) branch.append(child);

    // The categories and the items under them, in one statement: the rows
    // taken one after the other by ID, then disabled at once.
    const db::Engine engine = dbs.CommonDatabase.engine();
    QStringList keys;
    for (const QString& category : branch) keys << categoryKey(category);
    const db::BoundList codes(engine, branch), parents(engine, keys);
    // The order of the values has to follow the placeholders in the finished statement: the new
    // flag, then the category codes, then the parent keys.
    std::vector<db::Value> values{db::Flag{true}};
    values.insert(values.end(), codes.values().begin(), codes.values().end());
    values.insert(values.end(), parents.values().begin(), parents.values().end());
    writeMaster(dbs, [&](const db::Connection& c) {
        // Categories are chosen by their own code, items by the key of the category they hang
        // under. An item is therefore reached through its parent key even if its code does not
        // begin with the category's code.
        const QString rows = db::rowsInLockOrder(
            engine, QStringLiteral("WZLB"), QStringLiteral("WZBM %1 OR (MJ<>0 AND SJL %2)").arg(codes.in(), parents.in()));
        db::RowReader s(c, QStringLiteral("UPDATE WZLB SET SF=? WHERE ID IN (%1) RETURNING WZBM").arg(rows));
        s.exec(values);
        MasterRows changed{kCatalogueTable, {}};
        while (s.next()) changed.codes << s.text(0);
        return changed;
    });
}

void addMissingCategories(platform::TreeView& tree, const db::Connection& common) {
    addCategoryNodes(tree, common);
    tree.expandNode(CategoryRootKey);
}

// Texts come back untrimmed; the editor trims them when it fills its boxes. The ID alone is asked
// for, so a category's ID would be answered too, and a row that is gone gives no value.
std::optional<CatalogueItem> readCatalogueItem(const db::Connection& common, qint64 id) {
    db::Statement s(common, QStringLiteral("SELECT WZBM, BH, SJL, JB, WZMC, WZGG, DW, JZDW, CD, PP, XS, DJ, MAXSL, "
                                           "MINSL, HG, ZD FROM WZLB WHERE ID=?"));
    s.exec({id});
    if (!s.next()) return std::nullopt;
    CatalogueItem it;
    it.id = id;
    it.code = s.text(0);
    it.localCode = s.text(1);
    it.parentKey = s.text(2);
    it.level = int(s.integer(3));
    it.name = s.text(4);
    it.spec = s.text(5);
    it.unit = s.text(6);
    it.accountingUnit = s.text(7);
    it.origin = s.text(8);
    it.brand = s.text(9);
    it.factor = s.money(10);
    it.price = s.money(11);
    it.maxQuantity = s.money(12);
    it.minQuantity = s.money(13);
    it.qualified = s.flag(14);
    it.important = s.flag(15);
    return it;
}

// The rounding is a trial whose result is thrown away: a figure too large to be rounded to three
// places counts as no figure. The value returned is the unrounded one.
std::optional<Money> typedFigure(const QString& text) {
    const std::optional<Money> m = common::cellFigure(text);
    try {
        if (m) (void)m->rounded(3, Rounding::HalfAwayFromZero);
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
    return m;
}

void insertItem(db::Databases& dbs, const CatalogueItem& it) {
    // Price and factor are stored with three decimals, halves going away from zero: 1.2345 becomes
    // 1.235. typedFigure() has already tried the same rounding, so a figure that came through it
    // does not overflow here.
    const Money price = it.price.rounded(3, Rounding::HalfAwayFromZero);
    const Money factor = it.factor.rounded(3, Rounding::HalfAwayFromZero);
    writeMaster(dbs, [&](const db::Connection& c) {
        c.exec(QStringLiteral("INSERT INTO WZLB(WZBM,WZMC,WZGG,JZDW,CD,PP,SJL,FLM,MJ,SF,HG,ZD,DJ,DW,XS,JB,BH,MAXSL,MINSL) "
                              "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {it.code, it.name, it.spec, it.accountingUnit, it.origin, it.brand, it.parentKey, it.code,
                db::Flag{true}, db::Flag{false}, db::Flag{it.qualified}, db::Flag{it.important}, price, it.unit, factor,
                it.level, it.localCode, it.maxQuantity, it.minQuantity});
        return MasterRows{kCatalogueTable, {it.code}};
    });
}

// Finds the row by ID and leaves its codes, parent key, level and disabled flag as they are.
void updateItem(db::Databases& dbs, const CatalogueItem& it) {
    writeMaster(dbs, [&](const db::Connection& c) {
        return MasterRows{
            kCatalogueTable,
            changedCodes(c,
                         QStringLiteral("UPDATE WZLB SET WZMC=?,WZGG=?,JZDW=?,CD=?,PP=?,HG=?,ZD=?,DJ=?,DW=?,XS=?,MAXSL=?,"
                                        "MINSL=? WHERE ID=? RETURNING WZBM"),
                         {it.name, it.spec, it.accountingUnit, it.origin, it.brand, db::Flag{it.qualified},
                          db::Flag{it.important}, it.price, it.unit, it.factor, it.maxQuantity, it.minQuantity, it.id})};
    });
}

void setItemFlag(db::Databases& dbs, ItemFlag flag, qint64 commonId, const QString& code, bool on) {
    // SF stands for any flag other than the two tested below, so a new ItemFlag value would write
    // to SF until it gets a line of its own.
    QString column = QStringLiteral("SF");
    if (flag == ItemFlag::Qualified) column = QStringLiteral("HG");
    if (flag == ItemFlag::Important) column = QStringLiteral("ZD");
    setMasterFlag(dbs, kCatalogueTable, column, commonId, code, on);
}

// Joins the filled boxes with AND. Code "01" and name "管" give the patterns "01%" and "%管%": the
// code is matched from its start, the other fields anywhere.
common::BoundQuery materialSearchQuery(db::Engine engine, const MaterialSearch& search) {
    static const char* const columns[] = {"WZBM", "WZMC", "WZGG", "JZDW", "DW", "CD", "PP"};
    common::BoundQuery q;
    QStringList conditions;
    for (std::size_t i = 0; i < search.boxes.size(); ++i) {
        const QString& text = search.boxes[i];
        // An empty box asks for nothing: rows whose column is NULL stay.
        if (trimBlanks(text).isEmpty()) continue;
        // The condition and its value are added in the same round, which keeps the placeholders
        // and the values in step when boxes are skipped.
        conditions << db::dialect::likeClause(engine, QLatin1String(columns[i]));
        const QString pattern = catalogue_rules::wildcardPattern(text);
        q.values.emplace_back(i == 0 ? QString(pattern + u'%') : QString(u'%' + pattern + u'%'));
    }
    // A row whose SF is NULL counts as not disabled; a plain SF=0 would drop it, since a
    // comparison with NULL is not true in SQL.
    conditions << (search.disabled ? QStringLiteral("SF<>0") : QStringLiteral("(SF=0 OR SF IS NULL)"));
    conditions << QStringLiteral("MJ<>0");
    q.sql = catalogue_rules::kItemColumns + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY WZBM ASC");
    return q;
}

}  // namespace vurn::masterdata
