// The material search on both engines, driven through its boxes: each box
// and the disabled flag choose items, an empty box keeps rows whose column is
// NULL, a quote is only a character, % and _ stay wildcards, and the found
// items replace the catalogue list.

#include "catalogue_fixture.h"

#include "masterdata/catalogue/FrmLBCX.h"

using namespace vurn;
using namespace vurn::masterdata;

namespace catalogue_search_test {

using test::click;

class CatalogueSearchTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        test::CatalogueTest::SetUp();
        category("01", "01", "钢材", "root", 1);
        material("0101", "圆钢", "φ12", "吨", "唐山", "首钢");
        material("01023", "O'Neil钢", "", "千克", "天津", "天钢");
        material("0105", "旧料", "φ8", "吨", "唐山", "首钢", 1);
        both({.code = "0106", .name = "1005型", .disabled = false});  // every other text NULL
        material("0107", "C\\料", "", "件", "", "");
        material("0108", "下划线", "", "件", "", "");
        material("20101", "100%纯铜", "", "千克", "", "");
    }
    void material(const char* code, const char* name, const char* spec, const char* unit, const char* origin,
                  const char* brand, int sf = 0) {
        both({.code = code, .name = name, .spec = spec, .unit = unit, .measureUnit = unit, .brand = brand,
              .origin = origin, .disabled = sf != 0, .more = {{"HG", 1}, {"ZD", 0}}});
    }
};

TEST_P(CatalogueSearchTest, FindsByEachBoxAndKeepsRowsWithNullColumnsForEmptyBoxes) {
    struct Case {
        std::vector<std::pair<int, const char*>> boxes;
        bool disabled;
        QStringList codes;
    };
    const QStringList active{"0101", "01023", "0106", "0107", "0108", "20101"};
    const Case cases[] = {
        {{}, false, active},
        {{{0, "   "}, {1, " "}}, false, active},  // blanks only count as empty
        {{}, true, {"0105"}},
        {{{0, "010"}}, false, {"0101", "01023", "0106", "0107", "0108"}},  // from the start: not 20101
        {{{0, " 01"}}, false, {}},                 // a leading blank stays in the pattern
        {{{1, "O'Neil"}}, false, {"01023"}},       // a quote is a character
        {{{1, "'"}}, false, {"01023"}},
        {{{1, "100%"}}, false, {"0106", "20101"}},  // % stands for any text
        {{{1, "下_线"}}, false, {"0108"}},          // _ for one character
        {{{1, "\\料"}}, false, {"0107"}},           // a backslash is a character
        {{{2, "φ"}}, false, {"0101"}},
        {{{3, "千克"}}, false, {"01023", "20101"}},
        {{{4, "件"}}, false, {"0107", "0108"}},
        {{{5, "唐山"}}, false, {"0101"}},
        {{{6, "钢"}}, false, {"0101", "01023"}},
        {{{0, "01"}, {1, "钢"}}, false, {"0101", "01023"}},
        {{{2, "φ"}}, true, {"0105"}},
        {{{1, "铝"}}, false, {}},
    };
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    expectModal<FrmLBCX>([&](FrmLBCX& s) {
        EXPECT_EQ(s.windowTitle(), "明细物资查找");
        for (const Case& c : cases) {
            click(s.ImageButton1(1));  // clear
            for (const auto& [box, text] : c.boxes) s.TB1(box)->setText(QString::fromUtf8(text));
            if (c.disabled) QTest::keyClick(&s, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(s.Check1->isChecked(), c.disabled);
            click(s.ImageButton1(2));
            EXPECT_EQ(test::lines(listedCodes(w)), test::lines(c.codes))
                << (c.boxes.empty() ? "" : c.boxes.front().second) << (c.disabled ? " disabled" : "");
        }
        // A NUL typed into a box is dropped as the store drops it, on both engines.
        click(s.ImageButton1(1));
        s.TB1(1)->setText(QStringLiteral("圆") + QChar(0) + QStringLiteral("钢"));
        click(s.ImageButton1(2));
        EXPECT_EQ(listedCodes(w), QStringList{"0101"});
        // The found rows carry the list's marks and keys.
        click(s.ImageButton1(1));
        QTest::keyClick(&s, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&s, Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(w.LV1->lineCount(), 1);
        EXPECT_EQ(w.LV1->line(1).texts.mid(0, 9),
                  (QStringList{"@", "√", "", "0105", "旧料", "φ8", "吨", "唐山", "首钢"}));
        EXPECT_EQ(w.LV1->text(1, ItemIdColumn), field(common(), "ID", "0105"));
        // Clearing the conditions leaves the list as it is.
        click(s.ImageButton1(1));
        EXPECT_FALSE(s.Check1->isChecked());
        EXPECT_EQ(w.LV1->lineCount(), 1);
        QTest::keyClick(&s, Qt::Key_Q, Qt::ControlModifier);
    });
    click(w.ImageButton1(2));
    EXPECT_EQ(dialogs.modalShown(), QStringList{"vurn::masterdata::FrmLBCX"});
    // Closing keeps the last result; the tree's selection stays.
    EXPECT_EQ(listedCodes(w), QStringList{"0105"});
    EXPECT_EQ(w.TV1->selectedKey(), "J01");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueSearchTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace catalogue_search_test
