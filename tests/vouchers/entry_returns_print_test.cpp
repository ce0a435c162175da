// Printing the two return kinds from their entry windows and their lists on
// both engines: each window's template and title, the head as the window
// shows it (the return to stock's building and block in HTH and FPH).

#include "vouchers/purchasereturn/FrmTHD.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKD.h"
#include "vouchers/returntostock/FrmTKDGL.h"

#include "platform/commands.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"

#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::report::Role;

namespace entry_returns_print_test {

using test::click;
using test::u8;

// The shipped voucher templates, each with its own file name printed under
// the company name, so a page tells which template laid it out.
class TaggedTemplates {
public:
    // Copies both templates into the temporary folder, adding one more text entry right after the
    // company entry, then points the report code at that folder. The name lands among the page's
    // subtitle texts, where the test looks for it.
    TaggedTemplates() {
        for (const char* name : {"dy_dj.rpt", "dy_djll.rpt"}) {
            QFile in(QStringLiteral(VURN_REPORTS_DIR "/") + QLatin1String(name));
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            QByteArray text = in.readAll();
            const QByteArray company = R"({"text": "{DWMC}", "size": 11})";
            // The replace below does nothing when the searched text is absent, so a template whose
            // company entry is spelled differently fails here instead of printing without its tag.
            EXPECT_TRUE(text.contains(company));
            text.replace(company, company + R"(, {"text": ")" + QByteArray(name) + R"(", "size": 8})");
            QFile out(dir_.filePath(QLatin1String(name)));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        platform::report::setTemplateFolder(dir_.path());
    }
    // The body runs before dir_ is destroyed, so the template folder no longer names the directory
    // when it is removed.
    ~TaggedTemplates() { platform::report::setTemplateFolder(QString()); }

private:
    QTemporaryDir dir_;
};

class ReturnPrintTest : public test_rows::VoucherWindowTest {
protected:
    // A fatal failure in the base SetUp only leaves that function, so it has to be checked here
    // before the rows are written. Supplier and unit share the code 01 under different names, so
    // the printed partner name tells which of the two tables it was looked up in.
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        material("0101001", "螺纹钢");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Unit, "01", "一号工地");
        partner(Master::Warehouse, "01", "一号库");
        StoreModeValue(QStringLiteral("PurchaseReturnListMode"), u8("退货双击"));
        StoreModeValue(QStringLiteral("ReturnToStockListMode"), u8("退库双击"));
    }

    // An unposted voucher V1 of January 2026 in warehouse 01, of one line.
    void store(db::DocumentKind kind, test::Head head) {
        // The caller supplies only the partner, the sub-kind and the further columns; the fields
        // set here overwrite whatever it passed for them.
        head.number = QStringLiteral("V1");
        head.date = QDate(2026, 1, 20);
        head.year = 2026;
        head.month = 1;
        head.warehouse = QStringLiteral("01");
        head.posted = false;
        // The line's figures agree with each other: quantity 2 at price 5 gives the amount 10.
        test::SetBuilder(inst->dbs.AccountSetDatabase)
            .voucher(kind, head,
                     {test::materialLine(QStringLiteral("0101001"), Money::of("2"), Money::of("10"),
                                         {{"DJ", Money::of("5")}})});
    }

    // Presses the print button and keeps the page the preview showed.
    platform::report::Page print(QAbstractButton* button) {
        // The handler fills this by reference while the click is still inside the modal preview,
        // so it is ready when click returns. It stays empty if no preview opened.
        platform::report::Document shown;
        dialogs.onModal([&shown](QDialog* d) {
            auto* p = qobject_cast<platform::report::ReportPreview*>(d);
            EXPECT_NE(p, nullptr);
            if (p) shown = p->document();
            return int(QDialog::Accepted);
        });
        click(button);
        EXPECT_EQ(shown.pageCount(), 1);
        // The page count check above does not stop the function, so an empty document must not be
        // indexed; an empty page goes back and the caller's checks fail instead.
        return shown.pageCount() > 0 ? shown.pages[0] : platform::report::Page{};
    }

    // Flattens every row of DY_DJT into one list, six texts a row. A row left over from an earlier
    // print would make twelve texts, so comparing with six also proves that one row is there.
    QStringList printedHead() {
        db::Statement s(inst->dbs.CommonDatabase, QStringLiteral("SELECT BH, ZL, GLMC, CMC, HTH, FPH FROM DY_DJT"));
        s.exec();
        QStringList out;
        while (s.next())
            for (int i = 0; i < 6; ++i) out << s.text(i);
        return out;
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(ReturnPrintTest, EachWindowPrintsOnItsTemplateWithItsTitle) {
    // Must stay alive through all the cases, since its destructor takes the tagged folder away
    // again.
    TaggedTemplates templates;
    store(db::DocumentKind::PurchaseReturn, {.partner = QStringLiteral("01"), .subKind = u8("暂估退货"),
                                             .more = {{"HTH", u8("HT-1")}, {"FPH", u8("FP-2")}}});
    store(db::DocumentKind::ReturnToStock, {.partner = QStringLiteral("01"), .subKind = u8("其它退库"),
                                            .more = {{"LH", u8("3号楼")}, {"DH", u8("2栋")}}});

    // The two purchase-return windows share title and head and differ only in the template, which
    // is why the page has to carry the template's name.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(Session&, db::Databases&)> open;  // shown, V1 selected or opened
        const char* title;
        const char* templateName;
        QStringList head;  // BH, ZL, GLMC, CMC, HTH, FPH
    };
    const Case cases[] = {
        {"purchase-return entry",
         [](Session& s, db::Databases& d) -> std::unique_ptr<QDialog> {
             auto w = std::make_unique<FrmTHD>(s, d);
             w->openStored(QStringLiteral("V1"));
             return w;
         },
         "物 资 退 货 凭 单", "dy_djll.rpt", {"V1", "暂估退货", "华北物资", "一号库", "HT-1", "FP-2"}},
        {"purchase-return list",
         [](Session& s, db::Databases& d) -> std::unique_ptr<QDialog> {
             auto w = std::make_unique<FrmTHDGL>(s, d);
             w->LVL->selectLine(1);
             return w;
         },
         "物 资 退 货 凭 单", "dy_dj.rpt", {"V1", "暂估退货", "华北物资", "一号库", "HT-1", "FP-2"}},
        // The entry window prints its boxes as they stand, saved or not.
        {"return-to-stock entry",
         [](Session& s, db::Databases& d) -> std::unique_ptr<QDialog> {
             auto w = std::make_unique<FrmTKD>(s, d);
             w->openStored(QStringLiteral("V1"));
             w->CB1(0)->setEditText(u8("9号楼"));
             return w;
         },
         "物 资 退 库 凭 单", "dy_djll.rpt", {"V1", "其它退库", "一号工地", "一号库", "9号楼", "2栋"}},
        {"return-to-stock list",
         [](Session& s, db::Databases& d) -> std::unique_ptr<QDialog> {
             // Expects the stored 3号楼: the 9号楼 of the entry case was only typed into the box and
             // never saved.
             auto w = std::make_unique<FrmTKDGL>(s, d);
             w->LVL->selectLine(1);
             return w;
         },
         "物 资 退 库 凭 单", "dy_djll.rpt", {"V1", "其它退库", "一号工地", "一号库", "3号楼", "2栋"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        auto w = c.open(inst->session, inst->dbs);
        // Needed before the search below, because a button in a window not yet shown does not
        // count as visible.
        w->show();
        QPushButton* printButton = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == u8("&P 打 印") && b->isVisible()) printButton = b;
        // Leaves the whole test, as the print below would press a null button.
        ASSERT_NE(printButton, nullptr);
        const platform::report::Page page = print(printButton);
        EXPECT_EQ(page.texts(Role::Title), QStringList{u8(c.title)});
        EXPECT_TRUE(page.texts(Role::Subtitle).contains(QLatin1String(c.templateName)))
            << page.texts(Role::Subtitle).join(u'|').toStdString();
        QStringList head;
        for (const QString& h : c.head) head << h;
        EXPECT_EQ(printedHead(), head);
        EXPECT_EQ(page.cell(0, QStringLiteral("WZBM")), QStringLiteral("0101001"));
        // The record was cleared at the start of the pass, so a message raised while opening or
        // printing this window fails its own case.
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReturnPrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_returns_print_test
