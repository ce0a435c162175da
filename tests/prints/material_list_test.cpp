// The printed material list: which catalogue rows it takes, how names are
// indented, the A4 template over several pages, and the PDF of it.

#include "platform/report/report_output.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "prints/material_list_print.h"
#include "support/scripted_dialogs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::prints;
using platform::report::Destination;
using platform::report::Document;
using platform::report::Role;

namespace {

// Catalogue rows go into the account set database, the code under test copies the chosen ones into
// DY_WZLB in the common database, and the tests check either that table or the document made from
// it. fill() exercises the copying alone, while PreviewMaterialList() goes all the way to a
// preview or PDF. Scripted dialogs stand in for the user, so messages and modal windows can be
// checked as well.
class MaterialListTest : public test::PrintFixture {
protected:
    void SetUp() override {
        test::PrintFixture::SetUp();
        // The preview test looks for this name in the head of the page.
        addCompany(QStringLiteral("某建设公司"));
    }

    // A catalogue row of the account set: categories carry price and factor 0.
    void row(const QString& code, const std::optional<QString>& name, int level, bool item = false,
             const char* price = "0", const char* factor = "0") {
        // Spec, units, brand and origin are the same in each row, so tests tell rows apart by
        // code, name, level, price and factor. A name of nullopt is stored as NULL.
        test::SetBuilder(dbs_.AccountSetDatabase)
            .material({.code = code, .name = name, .spec = QStringLiteral("规格"), .unit = QStringLiteral("包"),
                       .measureUnit = QStringLiteral("吨"), .brand = QStringLiteral("海螺"), .origin = QStringLiteral("安徽"),
                       .factor = Money::of(factor), .leaf = item, .level = level,
                       .more = {{QStringLiteral("DJ"), Money::of(price)}}});
    }

    // Eight rows chosen for their awkward spots: a name holding both wildcards "%" and "_", one
    // with Latin letters for the case test, a NULL name, and levels that do not follow from the
    // code length, such as level 8 for the six digits of 020101.
    void catalogue() {
        row(QStringLiteral("01"), QStringLiteral("建筑材料"), 1);
        row(QStringLiteral("0101"), QStringLiteral("水泥"), 2);
        row(QStringLiteral("010101"), QStringLiteral("普通硅酸盐水泥"), 3, true, "320.5", "0.05");
        row(QStringLiteral("0102"), QStringLiteral("钢材 100%_纯"), 2);
        row(QStringLiteral("01020101"), QStringLiteral("螺纹钢"), 4, true, "4100", "1");
        row(QStringLiteral("02"), QStringLiteral("五金 hardware"), 1);
        row(QStringLiteral("0201"), std::nullopt, 2);
        row(QStringLiteral("020101"), QStringLiteral("水泥钉"), 8, true, "12", "1");
    }

    // The rows DY_WZLB holds, as "code|name".
    QStringList printed() {
        QStringList out;
        db::Statement s(dbs_.CommonDatabase, QStringLiteral("SELECT WZBM, WZMC FROM DY_WZLB"));
        s.exec();
        while (s.next()) out << s.text(0) + u'|' + s.text(1);
        // The SELECT asks for no order, so the rows are sorted here; whatever is compared with
        // them must be sorted the same way.
        out.sort();
        return out;
    }

    // Clears the table, copies the rows matching the two conditions and reads them back. The
    // DELETE makes each case independent of the one before.
    QStringList fill(const char* code, const char* name) {
        dbs_.CommonDatabase.exec(QStringLiteral("DELETE FROM DY_WZLB"));
        FillMaterialListPrint(dbs_.CommonDatabase, dbs_.AccountSetDatabase,
                              {QString::fromUtf8(code), QString::fromUtf8(name)});
        return printed();
    }

    test::ScriptedDialogs dialogs_;
};

// Levels 1, 2 and 3 get no, one and two leading blanks. Any other level tried, 0 and -1 included,
// gets three.
TEST(MaterialListIndentation, ByLevel) {
    const struct {
        int level;
        const char* expected;
    } cases[] = {{1, "水泥"}, {2, " 水泥"}, {3, "  水泥"}, {4, "   水泥"}, {8, "   水泥"}, {0, "   水泥"}, {-1, "   水泥"}};
    for (const auto& c : cases)
        EXPECT_EQ(IndentedMaterialName(QStringLiteral("水泥"), c.level), QString::fromUtf8(c.expected)) << c.level;
}

TEST_P(MaterialListTest, ConditionsChooseTheRows) {
    catalogue();
    // Names appear as printed, indented by level. The NULL name of 0201 becomes an empty text
    // behind the one blank of level 2.
    const QStringList all = {"01|建筑材料",          "0101| 水泥",     "010101|  普通硅酸盐水泥", "0102| 钢材 100%_纯",
                             "01020101|   螺纹钢", "02|五金 hardware", "0201| ",               "020101|   水泥钉"};
    struct Case {
        const char *code, *name;
        QStringList expected;
    };
    const Case cases[] = {
        {"", "", all},                         // no condition: every row, a NULL name included
        {"   ", " ", all},                     // blanks only count as empty
        {"\xe3\x80\x80", "", {}},             // a full-width blank is typed text, not a blank
        {"", "\t", {}},
        {"0101", "", {"0101| 水泥", "010101|  普通硅酸盐水泥"}},  // the category itself and its branch
        {"0101", "五金", {"0101| 水泥", "010101|  普通硅酸盐水泥"}},  // the code decides alone
        {"", "水泥", {"0101| 水泥", "010101|  普通硅酸盐水泥", "020101|   水泥钉"}},
        {"", "HARDWARE", {"02|五金 hardware"}},       // case does not matter
        {"", "0%_", {"0102| 钢材 100%_纯"}},           // wildcards are matched as typed
        {"", "%", {"0102| 钢材 100%_纯"}},
        {"0_", "", {}},
        {" 01", "", {}},                        // a filled box keeps its blanks
        {"", "金 h", {"02|五金 hardware"}},
        {"9", "", {}},
    };
    for (const Case& c : cases) {
        QStringList expected = c.expected;
        // The cases are written in code order, which is not text order: "010101|" sorts before
        // "0101|" because "1" comes before "|". Without this sort such a case would fail against
        // printed().
        expected.sort();
        EXPECT_EQ(fill(c.code, c.name), expected) << "code '" << c.code << "' name '" << c.name << "'";
    }
}

TEST_P(MaterialListTest, PreviewShowsTheListInCodeOrderEveryTimeAfresh) {
    catalogue();
    Document shown;
    // Arranged twice, once for each of the two previews below; both store their document in the
    // same variable.
    for (int i = 0; i < 2; ++i)
        test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(PreviewMaterialList(nullptr, dbs_, {QString(), QString()}));
    ASSERT_EQ(shown.pageCount(), 1);
    const auto& p = shown.pages[0];
    // Page sizes are in millimetres; 210 is the width of A4 upright.
    EXPECT_DOUBLE_EQ(shown.pageSize.width(), 210);
    EXPECT_EQ(p.texts(Role::Title), QStringList{QStringLiteral("物 资 信 息 一 览 表")});
    EXPECT_TRUE(p.texts(Role::Head).contains(QStringLiteral("单位名称：某建设公司")));
    EXPECT_EQ(p.dataRows().size(), 8u);
    QStringList codes;
    for (int r : p.dataRows()) codes << p.cell(r, QStringLiteral("WZBM"));
    // Codes are ordered as text, not as numbers, so each category comes directly before its
    // branch: 0102, then 01020101, then 02.
    EXPECT_EQ(codes, (QStringList{"01", "0101", "010101", "0102", "01020101", "02", "0201", "020101"}));
    // Row 2 is the third data row, 010101; its level 3 gives the two leading blanks.
    EXPECT_EQ(p.cell(2, QStringLiteral("WZMC")), QStringLiteral("  普通硅酸盐水泥"));
    // Price and factor print with three decimals: 320.5 becomes 320.500 and 0.05 becomes 0.050.
    EXPECT_EQ(p.cell(2, QStringLiteral("DJ")), QStringLiteral("320.500"));
    EXPECT_EQ(p.cell(2, QStringLiteral("XS")), QStringLiteral("0.050"));
    EXPECT_EQ(p.cell(0, QStringLiteral("DJ")), QString());  // categories have no price
    EXPECT_TRUE(p.texts(Role::Footer).contains(QStringLiteral("共 8 条")));

    // A second preview of a branch empties the table first.
    ASSERT_TRUE(PreviewMaterialList(nullptr, dbs_, {QStringLiteral("02"), QString()}));
    // The branch is 02, 0201 and 020101. Rows left from the first preview would make it 8 + 3 = 11
    // in the table.
    EXPECT_EQ(shown.pages[0].dataRows().size(), 3u);
    EXPECT_EQ(printed().size(), 3);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_P(MaterialListTest, ThreePagePdfWithoutAPrinter) {
    {
        // All 75 rows go in under one transaction, whose block closes before the preview reads
        // them.
        db::Transaction tx(dbs_.AccountSetDatabase);
        for (int i = 0; i < 75; ++i)
            row(QStringLiteral("%1").arg(1000 + i), QStringLiteral("材料名称第%1号 很长的名称也在一行里").arg(i), i % 3 + 1,
                true, "1.5", "1");
        tx.commit();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wzlb.pdf"));
    // Empty conditions take every row. With the PDF destination the result goes to the given path.
    ASSERT_TRUE(PreviewMaterialList(nullptr, dbs_, {}, Destination::Pdf, pdf));
    EXPECT_TRUE(dialogs_.messages().empty());
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    const auto info = test::readPdfInfo(pdf);
    // The skip leaves the test body, so the checks from here on run only where pdfinfo is
    // available.
    if (!info) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed; CI installs it";
    EXPECT_EQ(info->pages, 3);
    // 210 mm / 25.4 * 72 = 595.28 points, and 297 mm gives 841.89; one point of tolerance allows
    // for rounding in the file.
    EXPECT_NEAR(info->widthPt, 595.28, 1.0);  // A4 portrait
    EXPECT_NEAR(info->heightPt, 841.89, 1.0);

    // Paper without a printer: the message, and no preview.
    EXPECT_FALSE(PreviewMaterialList(nullptr, dbs_, {}, Destination::Printer));
    EXPECT_EQ(dialogs_.texts(), QStringList{platform::report::noPrinterText()});
    // The refusal comes before any preview window opens.
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
}

TEST_P(MaterialListTest, MissingTemplateShowsItsMessage) {
    catalogue();
    QTemporaryDir empty;
    // The rows are there, so the missing template is the one reason left for the preview to fail.
    platform::report::setTemplateFolder(empty.path());
    EXPECT_FALSE(PreviewMaterialList(nullptr, dbs_, {}));
    EXPECT_EQ(dialogs_.texts(), QStringList{QStringLiteral("对不起，打印模板不存在，请与软件提供人联系！")});
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
}

TEST_P(MaterialListTest, LongNamesPrintWhole) {
    // At level 3 the 200 characters gain two blanks, so the print table has to hold 202.
    row(QStringLiteral("01"), QString(200, QChar(u'长')), 3, true);
    QTemporaryDir dir;
    EXPECT_TRUE(PreviewMaterialList(nullptr, dbs_, {}, Destination::Pdf, dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
    // Compared with the stored row, since a shortened name would still produce a PDF without any
    // message.
    EXPECT_EQ(printed(), QStringList{QStringLiteral("01|  ") + QString(200, QChar(u'长'))});
}

// Runs each TEST_P once per database engine and puts the engine's name into the test name; the
// plain indentation test needs no database and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, MaterialListTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
