// The print tables hold every text a voucher print puts in them, and the
// form prints them whole: a remark of 200 characters, a total of 60, names
// as wide as their master columns. A text too long for its cell is broken
// into lines and its row grows; nothing is cut.

#include "platform/report/report_render.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "prints/voucher_print.h"
#include "support/scripted_dialogs.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;

namespace {

QString unbroken(QString s) { return s.remove(u'\n'); }

class LongTextsPrintTest : public test::PrintFixture {
protected:
    test::ScriptedDialogs dialogs_;
};

TEST_P(LongTextsPrintTest, ALongRemarkTotalAndNamesPrintWhole) {
    addCompany(QStringLiteral("某建设公司"));
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    const QString remark = QString(150, u'备') + QString(50, u'r');
    const QString total = QStringLiteral("负   ") + QString(38, u'壹') + QStringLiteral("      -12345678.90");
    ASSERT_EQ(remark.size(), 200);
    ASSERT_EQ(total.size(), 60);
    const QString supplier = QString(100, u'供');
    const QString warehouse = QString(100, u'库');
    const QString number = QStringLiteral("C1200603001");
    builder().voucher(db::DocumentKind::StockIn, test::Head{.number = number},
                      {test::materialLine(QStringLiteral("0101"), Money::of("10"), Money::of("50"),
                                          {{QStringLiteral("BEI"), remark}})});

    VoucherPrintRequest r;
    r.kind = VoucherKind::StockIn;
    r.head.number = number;
    r.head.date = QDate(2006, 3, 15);
    r.head.totalText = total;
    r.head.kindText = QStringLiteral("采购入库");
    r.head.partyName = supplier;
    r.head.warehouseName = warehouse;
    Document doc;
    test::capturePreview(dialogs_, doc);
    ASSERT_EQ(PrintVoucher(nullptr, session_, dbs_, r), PrintOutcome::Delivered);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();

    // The tables hold them whole, in both engines.
    const db::Connection& common = dbs_.CommonDatabase;
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT BEI FROM DY_DJM")).toString(), remark);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT DJE FROM DY_DJT")).toString(), total);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT GLMC FROM DY_DJT")).toString(), supplier);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT CMC FROM DY_DJT")).toString(), warehouse);

    // And so does the form: the remark's row grows to hold it.
    ASSERT_GE(doc.pageCount(), 1);
    const auto& p = doc.pages[0];
    EXPECT_EQ(unbroken(p.cell(0, QStringLiteral("BEI"))), remark);
    EXPECT_TRUE(p.cell(0, QStringLiteral("BEI")).contains(u'\n'));
    QStringList footer;
    for (const QString& t : p.texts(Role::Footer)) footer << unbroken(t);
    EXPECT_TRUE(footer.contains(QStringLiteral("金额合计（大写）：") + total)) << footer.join(u'|').toStdString();
    QStringList head;
    for (const QString& t : p.texts(Role::Head)) head << unbroken(t);
    EXPECT_TRUE(head.contains(QStringLiteral("供应商：") + supplier)) << head.join(u'|').toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("仓库：") + warehouse)) << head.join(u'|').toStdString();
    // A short text keeps its one line and its row its height.
    EXPECT_EQ(p.cell(0, QStringLiteral("WZMC")), QStringLiteral("水泥"));

    if (const QString dir = qEnvironmentVariable("VURN_SKIN_SHOTS"); !dir.isEmpty()) {
        QImage page(QSize(int(doc.pageSize.width() * 4), int(doc.pageSize.height() * 4)), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        platform::report::paintPage(painter, p, 4);
        painter.end();
        page.save(dir + QStringLiteral("/long-texts-") + QString::fromStdString(test::engineName(GetParam())) +
                  QStringLiteral(".png"));
    }
}

// A scrap voucher prints its remark where the others print a name.
TEST_P(LongTextsPrintTest, AScrapRemarkFillsTheNameColumnWhole) {
    addMaterial(QStringLiteral("0101"), QStringLiteral("水泥"), QStringLiteral("1"));
    const QString remark = QString(200, u'废');
    builder().voucher(db::DocumentKind::Scrap, test::Head{.number = QStringLiteral("P1")});
    db::Transaction tx(dbs_.CommonDatabase);
    VoucherPrintRequest r;
    r.kind = VoucherKind::Scrap;
    r.head.number = QStringLiteral("P1");
    r.head.partyName = remark;
    FillVoucherPrintTables(dbs_.CommonDatabase, dbs_.AccountSetDatabase, session_, r);
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT GLMC FROM DY_DJT")).toString(), remark);
}

INSTANTIATE_TEST_SUITE_P(Engines, LongTextsPrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
