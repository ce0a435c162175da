/*
 * Sets up the stocktake query dialog and adds printing to it. The description gives the shared
 * dialog its search boxes, each tied to a database column, and the constructor rearranges the
 * buttons to make room for printing. Printing turns the boxes' current selection into the
 * stocktake list query, fills the print table from it and delivers the report.
 */
#include "vouchers/stocktake/FrmPYKCXP.h"

#include "platform/geometry.h"
#include "prints/list_print.h"
#include "prints/voucher_print.h"
#include "vouchers/stocktake/stocktake_rows.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmPYKCXP::description() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Being static, it can also be called while the base class is still under construction.
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Stocktake;
        q.caption = QStringLiteral("盘点信息查询/打印");
        q.frameCaption = QStringLiteral("查询或打印条件");
        q.widthTwips = 5400;
        q.heightTwips = 4380;
        // Columns written with M. need a list query that provides the material data under that
        // alias.
        q.fields = {
            containsField("物资编码(&A)：", db::documentKind(common::VoucherKind::Stocktake).head(QStringLiteral("WZBM"))),
            containsField("物资名称(&B)：", QStringLiteral("M.WZMC")),
            containsField("物资规格(&K)：", QStringLiteral("M.WZGG")),
            containsField("常用单位(&D)：", QStringLiteral("M.DW")),
            containsField("物资品牌(&E)：", QStringLiteral("M.PP")),
            containsField("物资产地(&L)：", QStringLiteral("M.CD")),
            containsField("仓库名称(&G)：", common::warehouseNameColumn()),
            kindField("盘点形式(&H)：", db::documentKind(common::VoucherKind::Stocktake).head(QStringLiteral("ZL"))),
            containsField("备注(&J)：", db::documentKind(common::VoucherKind::Stocktake).head(QStringLiteral("BEI"))),
        };
        // The remark box stands last, under the dates.
        q.fields.back().belowRange = true;
        q.rangeLabel = QStringLiteral("盘点日期(&I)：");
        q.rangeTo = QStringLiteral("至");
        // The same index the constructor uses to find the query button.
        q.queryButton = 3;
        q.printButton = true;
        return q;
    }();
    return d;
}

FrmPYKCXP::FrmPYKCXP(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today), session_(session), dbs_(databases) {
    setObjectName(QStringLiteral("FrmPYKCXP"));
    // The print button stands above the query button and prints.
    QPushButton* printButton = ImageButton1(2);
    printButton->show();
    // The place is remembered before the buttons move, because the print button takes it over
    // below.
    const QRect query = ImageButton1(3)->geometry();
    // The query button and the two others move down by one button height plus a gap of 135 twips.
    for (int i : {3, 1, 0}) {
        QPushButton* b = ImageButton1(i);
        b->move(b->x(), b->y() + query.height() + platform::twips(135));
    }
    printButton->setGeometry(query);
    // The lambda drops the checked flag of clicked, so print runs with its default destination.
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
}

bool FrmPYKCXP::print(platform::report::Destination destination, const QString& pdfPath) {
    // Read anew at each print, so the boxes count as they stand now, even if no query was run.
    const common::HeadSelection sel = selection();
    const common::BoundQuery query = common::voucherListQuery(common::VoucherKind::Stocktake, session_, sel);
    const auto request = [this](const db::Connection& accountSet) {
        platform::report::ReportRequest r;
        r.templateName = QStringLiteral("dy_pd.rpt");
        r.formulas.insert(QStringLiteral("DWMC"), prints::CompanyName(accountSet));
        r.formulas.insert(QStringLiteral("ZTMC"), session_.CurSetName);
        return r;
    };
    // Inside the last lambda, common is the connection parameter and hides the namespace of that
    // name. The lambda uses query by reference, which holds because the delivery finishes within
    // this call.
    return prints::deliverListPrint(
        this, dbs_, request, QStringLiteral("DY_PD"), destination, pdfPath, [&](const db::Connection& common) {
            stocktake::fillStocktakePrint(common, dbs_.AccountSetDatabase, session_.ExchangeFactor, query);
        });
}

}  // namespace vurn::vouchers
