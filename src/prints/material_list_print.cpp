/*
 * Copies the chosen rows of WZLB from the account set into DY_WZLB on the common connection, one
 * insert per row, and has them delivered as a report. PreviewMaterialList passes the request
 * builder and the filling step to deliverListPrint, which empties the table first.
 * FillMaterialListPrint called on its own adds to whatever rows are already there.
 */
#include "prints/material_list_print.h"

#include "common/line_arithmetic.h"
#include "common/text.h"
#include "db/dialect.h"
#include "platform/dialogs.h"
#include "platform/report/print_tables.h"
#include "prints/list_print.h"
#include "prints/voucher_print.h"

#include <vector>

namespace vurn::prints {

namespace pr = platform::report;

QString IndentedMaterialName(const QString& name, int level) {
    switch (level) {
    case 1: return name;
    case 2: return QStringLiteral(" ") + name;
    case 3: return QStringLiteral("  ") + name;
    default: return QStringLiteral("   ") + name;
    }
}

int FillMaterialListPrint(const db::Connection& common, const db::Connection& accountSet,
                          const MaterialListCondition& condition) {
    // The reading loop takes columns by position, 0 for WZBM to 9 for JB, so a change of this list
    // must be carried through there. JB only sets the indent and is not stored in the print table.
    QString sql = QStringLiteral("SELECT WZBM, WZMC, WZGG, DW, JZDW, PP, CD, DJ, XS, JB FROM WZLB");
    std::vector<db::Value> values;
    // The patterns keep the text as typed (inner and outer blanks included);
    // only an all-blank box counts as empty and then adds no condition.
    if (!common::trimBlanks(condition.code).isEmpty()) {
        // The clause is built for the account set's engine because the SELECT runs there, not on
        // the common connection.
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(accountSet.engine(), QStringLiteral("WZBM"));
        values.emplace_back(db::dialect::startsWithPattern(condition.code));
    } else if (!common::trimBlanks(condition.name).isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(accountSet.engine(), QStringLiteral("WZMC"));
        values.emplace_back(db::dialect::containsPattern(condition.name));
    }
    sql += QStringLiteral(" ORDER BY WZBM");

    // This statement stays open on the account set while the insert below runs on the common
    // connection.
    db::Statement s(accountSet, sql, db::Statement::Mode::Streaming);
    s.exec(values);
    db::Statement insert(common, QStringLiteral("INSERT INTO DY_WZLB(WZBM,WZMC,WZGG,DW,JZDW,PP,CD,DJ,XS) VALUES(?,?,?,?,?,?,?,?,?)"));
    // Looks up the room for a text by its column name in DY_WZLB, so the name given must match the
    // column at the same place in the INSERT.
    auto fit = [](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(QStringLiteral("DY_WZLB"), QLatin1String(column), text));
    };
    int written = 0;
    while (s.next()) {
        // The name is indented before it is fitted, so the blanks count toward the room in WZMC: a
        // level 3 name has two characters less for itself.
        insert.exec({fit("WZBM", s.text(0)), fit("WZMC", IndentedMaterialName(s.text(1), int(s.integer(9)))),
                     fit("WZGG", s.text(2)), fit("DW", s.text(3)), fit("JZDW", s.text(4)), fit("PP", s.text(5)),
                     fit("CD", s.text(6)), s.money(7), s.money(8)});
        ++written;
    }
    return written;
}

pr::ReportRequest MaterialListReportRequest(const db::Connection& accountSet) {
    pr::ReportRequest r;
    r.templateName = QStringLiteral("dy_wzlb.rpt");
    r.formulas.insert(QStringLiteral("DWMC"), CompanyName(accountSet));
    return r;
}

bool PreviewMaterialList(QWidget* parent, db::Databases& databases, const MaterialListCondition& condition,
                         pr::Destination destination, const QString& pdfPath) {
    return deliverListPrint(parent, databases, MaterialListReportRequest, QStringLiteral("DY_WZLB"), destination,
                            pdfPath, [&](const db::Connection& common) {
                                // The row count is dropped, so a condition that matches nothing is
                                // not treated as a failure here.
                                FillMaterialListPrint(common, databases.AccountSetDatabase, condition);
                            });
}

}  // namespace vurn::prints
