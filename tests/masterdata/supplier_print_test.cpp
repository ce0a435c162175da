// Supplier printing: which rows each of the three lists takes, the formulas,
// the preview with the lists' columns and the PDF, on both engines.

#include "masterdata/suppliers/FrmGYSDY.h"
#include "masterdata/suppliers/supplier_print.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"
#include "supplier_fixture.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::masterdata;
using platform::report::Destination;
using platform::report::Document;
using platform::report::Role;

namespace supplier_print_test {

using test::u8;

// Tests supplier printing in three steps: the rows fillSupplierPrint puts into DY_GYS, the
// documents and the PDF from previewSupplierPrint, and the choices the window FrmGYSDY hands on.
// The tests share three suppliers stored by SetUp: G001 is qualified with two supplied materials
// and one produced, G0021 is not qualified and supplies one, H1 is qualified and has none.
// Expected rows follow from these, so changing the set-up changes nearly all of them. A preview is
// caught by calling capturePreview before it is opened.
class SupplierPrintTest : public test::SupplierTest {
protected:
    void SetUp() override {
        // Must come first: the account set is entered and the catalogue filled here, and the saves
        // below write to both databases.
        test::SupplierTest::SetUp();
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
        // The company name that the preview test looks for in the head of the page.
        test::insertRow(inst->dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QStringLiteral("GSZL"),
                        {{"MC", " 某建设公司 "}});
        saveSupplier(inst->dbs, sampleEntry(QStringLiteral("G001")), false);  // qualified
        SupplierEntry other = sampleEntry(QStringLiteral("G0021"));
        // Paired with the name of H1 below. Used as a raw pattern, "100%_" would match 百分之1000供方
        // too; taken literally it is found in this name alone.
        other.name = u8("百分之100%_供方");
        other.qualified = false;
        other.supplied = {{QStringLiteral("0103"), QStringLiteral("55"), QStringLiteral("1"), {}, {}}};
        other.produced.clear();
        saveSupplier(inst->dbs, other, false);
        SupplierEntry third = sampleEntry(QStringLiteral("H1"));
        third.name = u8("百分之1000供方");
        // H1 has no materials at all, so it appears in the supplier list and must be absent from
        // both material lists.
        third.supplied.clear();
        third.produced.clear();
        saveSupplier(inst->dbs, third, false);
    }
    void TearDown() override {
        // The template folder is a setting outside the fixture and would otherwise stay set for
        // later tests.
        platform::report::setTemplateFolder(QString());
        test::SupplierTest::TearDown();
    }

    // What DY_GYS holds after a fill, as "BH|GWZBM|GMC|GDJ", sorted.
    QStringList fill(SupplierPrintList list, const SupplierPrintCondition& c) {
        const db::Connection& common = inst->dbs.CommonDatabase;
        // One test fills the table many times; emptying it keeps the rows of an earlier case out
        // of the result.
        common.exec(QStringLiteral("DELETE FROM DY_GYS"));
        fillSupplierPrint(common, inst->dbs.AccountSetDatabase, list, c);
        db::Statement s(common, QStringLiteral("SELECT BH, GWZBM, GMC, GDJ FROM DY_GYS"));
        s.exec();
        QStringList out;
        while (s.next()) {
            QString row = s.text(0);
            // The supplier list is compared by code alone. The material lists add the material's
            // code, name and price, the price with three decimals, so 320.5 reads 320.500.
            if (list != SupplierPrintList::Suppliers) row += u'|' + s.text(1) + u'|' + s.text(2) + u'|' + formatPrice(s.money(3));
            out << row;
        }
        // The query has no ORDER BY, so the rows are sorted here and the expected lists below are
        // written in that order.
        out.sort();
        return out;
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(SupplierPrintTest, EachListTakesItsRows) {
    // Removed from the account set's copy, from which the print takes material names. G001 still
    // supplies 0102, which gives the expected row with an empty name.
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0102")});
    using L = SupplierPrintList;
    using Q = QualifiedFilter;
    struct Case {
        L list;
        // Filled by position with code, name and qualified filter. With code G001 and name 百分之 the
        // answer is G001, although that supplier's name doesn't contain the text: a given code
        // switches the name off.
        SupplierPrintCondition condition;
        QStringList expected;
    } cases[] = {
        {L::Suppliers, {}, {"G001", "G0021", "H1"}},
        {L::Suppliers, {QStringLiteral("   "), QStringLiteral("  "), Q::All}, {"G001", "G0021", "H1"}},
        {L::Suppliers, {QStringLiteral("G00"), {}, Q::All}, {"G001", "G0021"}},
        {L::Suppliers, {QStringLiteral("g00"), {}, Q::All}, {"G001", "G0021"}},  // codes match in any case
        {L::Suppliers, {QStringLiteral("G001"), u8("百分之"), Q::All}, {"G001"}},  // the code decides alone
        {L::Suppliers, {{}, u8("100%_"), Q::All}, {"G0021"}},                     // pattern characters match themselves
        {L::Suppliers, {{}, {}, Q::Qualified}, {"G001", "H1"}},
        {L::Suppliers, {{}, {}, Q::NotQualified}, {"G0021"}},
        // A material whose catalogue row is gone still prints, without a name.
        {L::Supplied, {}, {u8("G001|0101|水泥|320.500"), u8("G001|0102||0.000"), u8("G0021|0103|石子|55.000")}},
        {L::Supplied, {{}, {}, Q::NotQualified}, {u8("G0021|0103|石子|55.000")}},
        {L::Produced, {}, {u8("G001|0201|螺纹钢|4100.000")}},
        {L::Produced, {QStringLiteral("G002"), {}, Q::All}, {}},
    };
    int n = 0;
    for (const Case& c : cases) EXPECT_EQ(fill(c.list, c.condition), c.expected) << "case " << n++;
}

TEST_P(SupplierPrintTest, PreviewShowsTheListsColumnsAndWritesAPdf) {
    Document shown;
    // Has to precede the preview, whose document then ends up in shown.
    test::capturePreview(dialogs, shown);
    ASSERT_TRUE(previewSupplierPrint(nullptr, inst->dbs, SupplierPrintList::Suppliers, {}));
    // Stops the test before pages[0] is read from an empty document.
    ASSERT_GE(shown.pageCount(), 1);
    EXPECT_EQ(shown.orientation, platform::report::Orientation::Landscape);
    const auto& page = shown.pages[0];
    // The whole list is compared, so a missing, extra or reordered column fails.
    EXPECT_EQ(page.texts(Role::Heading), (QStringList{u8("供应商编号"), u8("供应商名称"), u8("简称"), u8("地址"),
                                                      u8("联系电话"), u8("联系人"), u8("移动电话"), u8("邮件地址"),
                                                      u8("单位网址")}));
    EXPECT_NE(page.findText(Role::Head, u8("某建设公司")), nullptr);
    // The head spells out the filter: 全部供方 for an empty condition, 合格供方 for the qualified one
    // further down.
    EXPECT_NE(page.findText(Role::Head, u8("全部供方")), nullptr);
    EXPECT_EQ(page.cell(0, QStringLiteral("BH")), QStringLiteral("G001"));
    EXPECT_EQ(page.cell(0, QStringLiteral("EMAIL")), QStringLiteral("sales@huadong.example.com"));

    // Set up again for the second preview, which replaces the document in shown.
    test::capturePreview(dialogs, shown);
    // G001 is the one supplier with a produced material and it is qualified, so row 0 is its 0201
    // at 4100.000.
    ASSERT_TRUE(previewSupplierPrint(nullptr, inst->dbs, SupplierPrintList::Produced, {{}, {}, QualifiedFilter::Qualified}));
    EXPECT_EQ(shown.title, u8("供方生产物资情况表"));
    EXPECT_EQ(shown.pages[0].texts(Role::Heading),
              (QStringList{u8("物资编码"), u8("物资名称"), u8("规格型号"), u8("记账单位"), u8("价格"), u8("最少数量")}));
    EXPECT_NE(shown.pages[0].findText(Role::GroupHeader, u8("G001")), nullptr);
    EXPECT_NE(shown.pages[0].findText(Role::Head, u8("合格供方")), nullptr);
    EXPECT_EQ(shown.pages[0].cell(0, QStringLiteral("GDJ")), QStringLiteral("4100.000"));

    // Deletes its folder when it goes out of scope. The file below is declared later and therefore
    // closed before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("gyswz.pdf"));
    ASSERT_TRUE(previewSupplierPrint(nullptr, inst->dbs, SupplierPrintList::Supplied, {}, Destination::Pdf, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF begins with these five characters; the size check then rules out a file that is little
    // more than a header.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);
}

TEST_P(SupplierPrintTest, ThePrintWindowPassesItsChoices) {
    FrmGYSDY w(inst->session, inst->dbs);
    w.show();
    EXPECT_TRUE(w.Option1(0)->isChecked());
    EXPECT_TRUE(w.Option2(0)->isChecked());
    // Code G00 fits G001 and G0021, Option2(2) leaves the supplier that is not qualified, and
    // Option1(1) picks the supplied materials. What remains is the single row 0103 of G0021, hence
    // the empty cell in row 1.
    w.TB1(0)->setText(QStringLiteral("G00"));
    w.Option1(1)->setChecked(true);
    w.Option2(2)->setChecked(true);
    Document shown;
    test::capturePreview(dialogs, shown);
    QTest::mouseClick(w.ImageButton1(2), Qt::LeftButton);
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_EQ(shown.title, u8("供方供应物资情况表"));
    EXPECT_EQ(shown.pages[0].cell(0, QStringLiteral("GWZBM")), QStringLiteral("0103"));
    EXPECT_TRUE(shown.pages[0].cell(1, QStringLiteral("GWZBM")).isEmpty());
    EXPECT_TRUE(w.isVisible());  // stays open for another print

    // This button puts the window back to its opening state: empty code, first option in both
    // groups.
    QTest::mouseClick(w.ImageButton1(1), Qt::LeftButton);
    EXPECT_EQ(w.TB1(0)->text(), QString());
    EXPECT_TRUE(w.Option1(0)->isChecked());
    EXPECT_TRUE(w.Option2(0)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Engines, SupplierPrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace supplier_print_test
