// The operation-log window, its query-and-print dialog and the log's print.
#include "admin/FrmCZYLOG.h"
#include "admin/FrmCZYLOGCD.h"
#include "admin/operation_log_print.h"
#include "db/schema.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using admin::FrmCZYLOG;
using admin::FrmCZYLOGCD;
using platform::Answer;
namespace pr = platform::report;

namespace {

// Checks the operation log from its stored rows to the list on screen and the printed page. The
// fixture writes four DLOGO rows, and the query dialog is built with a reference to the log window
// and puts its results into that window's list. For a print, ReadOperationLog takes the matching
// rows from the account set, FillOperationLogPrint writes them through a common-database
// connection, and prepareReport builds the pages from that same connection, so the fill must come
// first. Times are built for November 2026: at(20, 9, 0, 1) is the 20th at 09:00:01.
QDateTime at(int d, int h, int m = 0, int s = 0) { return QDateTime(QDate(2026, 11, d), QTime(h, m, s)); }

class LogTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        test::AccountSetTest::SetUp();
        // The template folder is set through a free function and outlives the fixture object, so
        // TearDown sets it back to an empty string.
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        // The rows go in out of time order, so a list in insertion order would fail the tests. Two
        // of them lie one second apart to prove that seconds count, and the last holds an
        // underscore and a percent sign for the query cases.
        log(at(20, 9, 0, 1), "张三", "物资入库凭单填写");
        log(at(20, 9, 0, 0), "李四", "数据备份");
        log(at(21, 23, 59, 59), "张三", "操作日志");
        log(at(19, 8, 0), "zhang_x", "100%完成");
        inst->session.CurSetName = QStringLiteral("测试账套");
    }
    void log(const QDateTime& t, const QString& op, const QString& action) {
        inst->dbs.AccountSetDatabase.exec(QStringLiteral("INSERT INTO DLOGO(RQ, CZY, MC) VALUES(?, ?, ?)"), {t, op, action});
    }
    void TearDown() override {
        platform::report::setTemplateFolder(QString());
        test::AccountSetTest::TearDown();
    }
    static QStringList column(const FrmCZYLOG& w, int c) {
        QStringList out;
        // List lines count from 1 while columns count from 0.
        for (int line = 1; line <= w.LV1->lineCount(); ++line) out << w.LV1->text(line, c);
        return out;
    }
    test::ScriptedDialogs dialogs;
};

TEST_P(LogTest, TheListShowsTimesNewestFirst) {
    FrmCZYLOG w(inst->session, inst->dbs);
    EXPECT_EQ(column(w, 0), (QStringList{"2026-11-21 23:59:59", "2026-11-20 09:00:01", "2026-11-20 09:00:00",
                                         "2026-11-19 08:00:00"}));
    EXPECT_EQ(column(w, 1), (QStringList{"张三", "张三", "李四", "zhang_x"}));
    EXPECT_EQ(column(w, 2), (QStringList{"操作日志", "物资入库凭单填写", "数据备份", "100%完成"}));
    EXPECT_EQ(w.LV1->heading(0), "        日期和时间");
}

TEST_P(LogTest, ClearingAsksFirstAndReloadsEitherWay) {
    FrmCZYLOG w(inst->session, inst->dbs);
    w.show();
    // The row is written behind the open window, whose list still has four lines. Five lines after
    // the answer No therefore prove a reload.
    log(at(22, 10), "王五", "新的一行");
    dialogs.answer(Answer::No);
    // If this key asked the question, it would use up the queued No, and the texts compared at the
    // end would hold one question too many.
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);  // nothing
    test::click(w.ImageButton1(2));
    EXPECT_EQ(w.LV1->lineCount(), 5);  // reloaded, the new row with it
    dialogs.answer(Answer::Yes);
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.LV1->lineCount(), 0);
    // An empty list alone could come from the display, so the table is counted too.
    EXPECT_EQ(inst->dbs.AccountSetDatabase.scalar("SELECT COUNT(*) FROM DLOGO").toInt(), 0);
    EXPECT_EQ(dialogs.texts(), (QStringList{admin::kClearLogQuestion, admin::kClearLogQuestion}));
}

// Each condition of the query dialog, its result in the log window's list.
TEST_P(LogTest, TheQueryFillsTheLogWindow) {
    struct Case {
        const char* name;
        QString op, action;
        QDateTime from, to;
        QStringList times;
    };
    // The cases run against the same four rows. With 09:00:00 to 09:00:01 on the 20th both bounds
    // are themselves matches, so two rows stay. 张三 alone has two rows, and adding 日志 leaves only
    // the one of the 21st.
    const Case cases[] = {
        {"only the span", "", "", at(1, 0), at(30, 0), {"2026-11-21 23:59:59", "2026-11-20 09:00:01", "2026-11-20 09:00:00", "2026-11-19 08:00:00"}},
        {"blanks are no condition", "   ", " ", at(1, 0), at(30, 0), {"2026-11-21 23:59:59", "2026-11-20 09:00:01", "2026-11-20 09:00:00", "2026-11-19 08:00:00"}},
        {"an operator, any letter case", "ZHANG", "", at(1, 0), at(30, 0), {"2026-11-19 08:00:00"}},
        {"wildcards are plain characters", "g_", "%", at(1, 0), at(30, 0), {"2026-11-19 08:00:00"}},
        {"an action", "", "备份", at(1, 0), at(30, 0), {"2026-11-20 09:00:00"}},
        {"both bounds count, to the second", "", "", at(20, 9, 0, 0), at(20, 9, 0, 1), {"2026-11-20 09:00:01", "2026-11-20 09:00:00"}},
        {"a lower bound above the upper finds nothing", "", "", at(30, 0), at(1, 0), {}},
        {"operator and action together", "张三", "日志", at(1, 0), at(30, 0), {"2026-11-21 23:59:59"}},
    };
    FrmCZYLOG w(inst->session, inst->dbs);
    // The dialog keeps working on w's list, so w is declared first and destroyed last.
    FrmCZYLOGCD d(inst->session, inst->dbs, w);
    d.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.TB1(0)->setText(c.op);
        d.TB1(1)->setText(c.action);
        d.DTP1(0)->setDateTime(c.from);
        d.DTP1(1)->setDateTime(c.to);
        QTest::keyClick(&d, Qt::Key_F, Qt::ControlModifier);
        // Each query has to replace the lines of the one before it; the case with crossed bounds
        // must leave the list empty.
        EXPECT_EQ(column(w, 0), c.times);
    }
    // The reset sets the conditions back and leaves the list.
    const int lines = w.LV1->lineCount();
    test::click(d.ImageButton1(1));
    EXPECT_EQ(d.TB1(0)->text(), "");
    // The clock runs on between the reset and this check, so the start may lie up to two seconds
    // behind the moment thirty days ago.
    EXPECT_LE(d.DTP1(0)->dateTime().secsTo(QDateTime::currentDateTime().addDays(-30)), 2);
    EXPECT_LE(d.DTP1(1)->dateTime().secsTo(QDateTime::currentDateTime()), 2);
    // The last case left one line. A reset that also ran a query with empty conditions could
    // change that count.
    EXPECT_EQ(w.LV1->lineCount(), lines);
    // Ctrl+A and Ctrl+B move the focus.
    QApplication::setActiveWindow(&d);
    QTest::keyClick(&d, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.TB1(1));
    QTest::keyClick(&d, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.TB1(0));
    EXPECT_TRUE(dialogs.messages().empty());
}

// The print's document: the rows that match, newest first, with their times.
TEST_P(LogTest, ThePrintShowsTheMatchingRows) {
    // The empty action sets no condition, so the operator alone picks two of the four rows.
    OperationLogFilter f{QStringLiteral("张三"), QString(), at(1, 0), at(30, 0)};
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("INSERT INTO GSZL(MC) VALUES(?)"), {"  华北建筑公司  "});
    db::Connection& common = inst->dbs.CommonDatabase;
    // The transaction is open before the fill and stays open until the report has read the rows on
    // the same connection.
    db::Transaction tx(common);
    admin::FillOperationLogPrint(common, ReadOperationLog(inst->dbs.AccountSetDatabase, f));
    const pr::PreparedReport p = pr::prepareReport(
        common, admin::OperationLogPrintRequest(inst->session, admin::CompanyName(inst->dbs.AccountSetDatabase), f));
    // The assertions stop the test here, because pages[0] below needs a ready document with a
    // page.
    ASSERT_EQ(p.status, pr::PreparedReport::Status::Ready) << p.error.toStdString();
    ASSERT_EQ(p.document.pageCount(), 1);
    const pr::Page& page = p.document.pages[0];
    EXPECT_EQ(page.cell(0, "RQ"), "2026-11-21 23:59:59");
    EXPECT_EQ(page.cell(1, "RQ"), "2026-11-20 09:00:01");
    EXPECT_EQ(page.cell(1, "MC"), "物资入库凭单填写");
    EXPECT_EQ(page.dataRows().size(), 2u);
    const QString head = page.texts(pr::Role::Head).join(u'|');
    // The bar is the joint between two head texts. Finding it directly after the name shows that
    // the blanks stored behind the name were trimmed.
    EXPECT_TRUE(head.contains("华北建筑公司|")) << head.toStdString();
    EXPECT_TRUE(head.contains("测试账套")) << head.toStdString();
    // The filter's bounds are moments at midnight, but the head shows them as days only.
    EXPECT_TRUE(head.contains("2026-11-01 至 2026-11-30")) << head.toStdString();
}

TEST_P(LogTest, TheDialogPrintsAPdf) {
    FrmCZYLOG w(inst->session, inst->dbs);
    FrmCZYLOGCD d(inst->session, inst->dbs, w);
    d.DTP1(0)->setDateTime(at(1, 0));
    d.DTP1(1)->setDateTime(at(30, 0));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("log.pdf");
    // The target path is passed in, and the dialog is never shown. On a failure the recorded
    // messages are printed as the reason.
    ASSERT_TRUE(d.print(pr::Destination::Pdf, pdf)) << dialogs.texts().join(u'\n').toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters, so a few bytes are enough to tell that a
    // document was written.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_TRUE(dialogs.messages().empty());
    // The list keeps what it showed.
    EXPECT_EQ(w.LV1->lineCount(), 4);
}

// Two workstations printing at once each print their own rows.
TEST_P(LogTest, TwoConnectionsPrintingAtOnceKeepTheirRows) {
    auto open = [&] {
        db::Connection c = inst->server() ? db::Connection::openPostgres(db::serverParams(inst->session, db::CommonDatabaseName()))
                                          : db::Connection::openSqlite(db::SystemFilePath());
        // The print writes into tables made for each connection, so a connection opened by hand
        // needs them before its first fill.
        db::createPerConnectionTables(c);
        return c;
    };
    db::Connection a = open();
    db::Connection b = open();
    const std::vector<OperationLogRow> rowsA{{at(1, 8), "甲", "甲的操作"}};
    // One row against two, with different texts, so rows that slip from one print into the other
    // change a count or a cell.
    const std::vector<OperationLogRow> rowsB{{at(2, 8), "乙", "乙的操作一"}, {at(2, 9), "乙", "乙的操作二"}};
    const OperationLogFilter f{QString(), QString(), at(1, 0), at(30, 0)};
    // Both fill, then both read, inside their own transactions.
    db::Transaction txA(a);
    admin::FillOperationLogPrint(a, rowsA);
    // B's transaction starts at a different point on each engine and must outlive the branch that
    // starts it, so a pointer holds it.
    std::unique_ptr<db::Transaction> txB;
    // On the server B fills its rows while A's transaction is still open and A has not read yet,
    // which is the overlap under test.
    if (inst->server()) {
        txB = std::make_unique<db::Transaction>(b);
        admin::FillOperationLogPrint(b, rowsB);
    }
    const pr::PreparedReport pa = pr::prepareReport(a, admin::OperationLogPrintRequest(inst->session, "", f));
    // A has to finish here: on SQLite, B can only begin writing after this commit.
    txA.commit();
    if (!inst->server()) {
        // SQLite takes one writer at a time: the second print follows.
        txB = std::make_unique<db::Transaction>(b);
        admin::FillOperationLogPrint(b, rowsB);
    }
    const pr::PreparedReport pb = pr::prepareReport(b, admin::OperationLogPrintRequest(inst->session, "", f));
    txB->commit();
    ASSERT_EQ(pa.document.pageCount(), 1);
    ASSERT_EQ(pb.document.pageCount(), 1);
    EXPECT_EQ(pa.document.pages[0].dataRows().size(), 1u);
    EXPECT_EQ(pa.document.pages[0].cell(0, "MC"), "甲的操作");
    EXPECT_EQ(pb.document.pages[0].dataRows().size(), 2u);
    // Newest first applies within B's print as well: the row of 09:00 comes before the one of
    // 08:00.
    EXPECT_EQ(pb.document.pages[0].cell(0, "MC"), "乙的操作二");
}

INSTANTIATE_TEST_SUITE_P(Engines, LogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
