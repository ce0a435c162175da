/*
 * Prints supplier lists by copying rows from the account set into the print table DY_GYS and
 * handing a template with its formulas to the shared list printing. previewSupplierPrint joins the
 * two halves: supplierPrintRequest describes the report and fillSupplierPrint supplies its rows.
 * Both depend on the same list kind, which picks the columns as well as the template, so a new
 * kind has to be handled in both.
 */
#include "masterdata/suppliers/supplier_print.h"

#include "common/text.h"
#include "db/dialect.h"
#include "platform/dialogs.h"
#include "platform/report/print_tables.h"
#include "prints/list_print.h"
#include "prints/voucher_print.h"

#include <vector>

namespace vurn::masterdata {

namespace pr = platform::report;

int fillSupplierPrint(const db::Connection& common, const db::Connection& accountSet, SupplierPrintList list,
                      const SupplierPrintCondition& condition) {
    // Supplied and produced lists share one statement and differ only in the GS condition added
    // below. Either statement yields nine columns, in the order the matching INSERT expects.
    const bool materials = list != SupplierPrintList::Suppliers;
    // Materials whose catalogue row is gone still print, with empty names.
    QString sql = materials ? QStringLiteral("SELECT S.BH, S.MC, S.JC, O.WZBM, M.WZMC, M.WZGG, M.JZDW, O.DJ, O.SL "
                                             "FROM GYS S INNER JOIN GYS_WZ O ON O.BH = S.BH "
                                             "LEFT JOIN (SELECT WZBM, MAX(WZMC) AS WZMC, MAX(WZGG) AS WZGG, "
                                             "MAX(JZDW) AS JZDW FROM WZLB GROUP BY WZBM) M ON M.WZBM = O.WZBM")
                            : QStringLiteral("SELECT S.BH, S.MC, S.JC, S.DZ, S.DH, S.LXR, S.MO, S.EMAIL, S.UIL FROM GYS S");
    // Conditions and bound values grow together so that placeholders and values line up. At most
    // one value is bound, because the code and name branches exclude each other; the later
    // conditions are fixed text.
    QStringList where;
    std::vector<db::Value> values;
    // A box holding only blanks adds no condition; one that holds more keeps
    // its blanks, and its pattern characters match themselves.
    if (!common::trimBlanks(condition.code).isEmpty()) {
        where << db::dialect::likeClause(accountSet.engine(), QStringLiteral("S.BH"));
        values.emplace_back(db::dialect::startsWithPattern(condition.code));
    } else if (!common::trimBlanks(condition.name).isEmpty()) {
        where << db::dialect::likeClause(accountSet.engine(), QStringLiteral("S.MC"));
        values.emplace_back(db::dialect::containsPattern(condition.name));
    }
    if (condition.qualified == QualifiedFilter::Qualified) where << QStringLiteral("S.HG <> 0");
    if (condition.qualified == QualifiedFilter::NotQualified) where << QStringLiteral("S.HG = 0");
    // A NULL mark counts as supplied. It has to be named, since NULL satisfies neither = 0 nor <>
    // 0 in SQL.
    if (list == SupplierPrintList::Supplied) where << QStringLiteral("(O.GS = 0 OR O.GS IS NULL)");
    if (list == SupplierPrintList::Produced) where << QStringLiteral("O.GS <> 0");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The ID settles the order of rows that share the same codes, so repeated prints come out
    // alike.
    sql += materials ? QStringLiteral(" ORDER BY S.BH ASC, O.WZBM ASC, O.ID ASC") : QStringLiteral(" ORDER BY S.BH ASC, S.ID ASC");

    // The read stays open on the account set while the inserts below run on the common connection.
    db::Statement s(accountSet, sql, db::Statement::Mode::Streaming);
    s.exec(values);
    const QString table = QStringLiteral("DY_GYS");
    // Cuts a text to the width of the print column it is bound for, so the name passed must be the
    // DY_GYS column, not the source column: M.WZMC goes through as GMC. Price and quantity are
    // passed on as money values without it.
    auto fit = [&](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(table, QLatin1String(column), text));
    };
    // Prepared once and run for each row. Its column order must follow the SELECT above, as the
    // values are taken by position.
    db::Statement insert(common, materials
                                     ? QStringLiteral("INSERT INTO DY_GYS(BH,MC,JC,GWZBM,GMC,GGG,GDW,GDJ,GSL) "
                                                      "VALUES(?,?,?,?,?,?,?,?,?)")
                                     : QStringLiteral("INSERT INTO DY_GYS(BH,MC,JC,DZ,DH,LXR,MO,EMAIL,UIL) "
                                                      "VALUES(?,?,?,?,?,?,?,?,?)"));
    int written = 0;
    while (s.next()) {
        if (materials)
            insert.exec({fit("BH", s.text(0)), fit("MC", s.text(1)), fit("JC", s.text(2)), fit("GWZBM", s.text(3)),
                         fit("GMC", s.text(4)), fit("GGG", s.text(5)), fit("GDW", s.text(6)), s.money(7), s.money(8)});
        else
            insert.exec({fit("BH", s.text(0)), fit("MC", s.text(1)), fit("JC", s.text(2)), fit("DZ", s.text(3)),
                         fit("DH", s.text(4)), fit("LXR", s.text(5)), fit("MO", s.text(6)), fit("EMAIL", s.text(7)),
                         fit("UIL", s.text(8))});
        ++written;
    }
    return written;
}

// Both material lists use the same template, so the MC formula is what tells them apart on paper.
// For the plain supplier list it is an empty text.
pr::ReportRequest supplierPrintRequest(const db::Connection& accountSet, SupplierPrintList list,
                                       QualifiedFilter qualified) {
    pr::ReportRequest r;
    r.templateName = list == SupplierPrintList::Suppliers ? QStringLiteral("dy_gys.rpt") : QStringLiteral("dy_gyswz.rpt");
    r.formulas.insert(QStringLiteral("DWMC"), prints::CompanyName(accountSet));
    r.formulas.insert(QStringLiteral("SJD"), qualified == QualifiedFilter::Qualified      ? QStringLiteral("合格供方")
                                             : qualified == QualifiedFilter::NotQualified ? QStringLiteral("不合格供方")
                                                                                          : QStringLiteral("全部供方"));
    r.formulas.insert(QStringLiteral("MC"), list == SupplierPrintList::Supplied   ? QStringLiteral("供方供应物资情况表")
                                            : list == SupplierPrintList::Produced ? QStringLiteral("供方生产物资情况表")
                                                                                  : QString());
    return r;
}

// Both callbacks hold references to this function's parameters, so they must run before it
// returns. The row count from fillSupplierPrint is not used here.
bool previewSupplierPrint(QWidget* parent, db::Databases& dbs, SupplierPrintList list,
                          const SupplierPrintCondition& condition, pr::Destination destination, const QString& pdfPath) {
    return prints::deliverListPrint(
        parent, dbs,
        [&](const db::Connection& accountSet) { return supplierPrintRequest(accountSet, list, condition.qualified); },
        QStringLiteral("DY_GYS"), destination, pdfPath,
        [&](const db::Connection& common) { fillSupplierPrint(common, dbs.AccountSetDatabase, list, condition); });
}

}  // namespace vurn::masterdata
