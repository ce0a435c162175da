/*
 * Copies units from the account set into a print table of the common database and hands that table
 * to the shared list printing. PreviewUnitList supplies two callbacks to deliverListPrint: one
 * names the template and company, the other fills the table through FillUnitListPrint.
 */
#include "masterdata/places/unit_list_print.h"

#include "common/text.h"
#include "db/dialect.h"
#include "platform/dialogs.h"
#include "platform/report/print_tables.h"
#include "prints/list_print.h"
#include "prints/voucher_print.h"

#include <vector>

namespace vurn::masterdata {

namespace pr = platform::report;

int FillUnitListPrint(const db::Connection& common, const db::Connection& accountSet, const UnitListCondition& condition) {
    QString sql = QStringLiteral("SELECT BH, MC, JC, DZ, DH, LXR, DQ FROM LLDW");
    std::vector<db::Value> values;
    // The patterns keep the text as typed; only an all-blank box adds nothing.
    if (!common::trimBlanks(condition.code).isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(accountSet.engine(), QStringLiteral("BH"));
        values.emplace_back(db::dialect::startsWithPattern(condition.code));
    } else if (!common::trimBlanks(condition.name).isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::dialect::likeClause(accountSet.engine(), QStringLiteral("MC"));
        values.emplace_back(db::dialect::containsPattern(condition.name));
    }
    sql += QStringLiteral(" ORDER BY BH ASC");

    db::Statement s(accountSet, sql, db::Statement::Mode::Streaming);
    s.exec(values);
    db::Statement insert(common, QStringLiteral("INSERT INTO DY_GYS(BH,MC,JC,DZ,DH,LXR,MO) VALUES(?,?,?,?,?,?,?)"));
    // These are the target columns, used to fit each text to its print column. They pair by
    // position with the SELECT: index 0 is BH in both, but index 6 reads DQ and writes MO.
    // Changing one list means changing the SELECT, the INSERT and the loop count too.
    const char* const columns[] = {"BH", "MC", "JC", "DZ", "DH", "LXR", "MO"};
    int written = 0;
    while (s.next()) {
        std::vector<db::Value> row;
        for (int i = 0; i < 7; ++i)
            row.emplace_back(pr::fitPrintColumn(QStringLiteral("DY_GYS"), QLatin1String(columns[i]), s.text(i)));
        insert.exec(row);
        ++written;
    }
    return written;
}

bool PreviewUnitList(QWidget* parent, db::Databases& databases, const UnitListCondition& condition,
                     pr::Destination destination, const QString& pdfPath) {
    const auto request = [](const db::Connection& accountSet) {
        pr::ReportRequest r;
        r.templateName = QStringLiteral("dy_lldw.rpt");
        r.formulas.insert(QStringLiteral("DWMC"), prints::CompanyName(accountSet));
        return r;
    };
    return prints::deliverListPrint(parent, databases, request, QStringLiteral("DY_GYS"), destination, pdfPath,
                                     [&](const db::Connection& common) {
                                         FillUnitListPrint(common, databases.AccountSetDatabase, condition);
                                     });
}

}  // namespace vurn::masterdata
