// The texts of the chart results read whole in every skin: the names beside
// a pie that hold symbols (Φ, ㎡, Ⅱ) and wrap onto more lines, in the
// program's font and where the font in use has Latin letters and symbols but
// no Chinese characters (they come from a fallback font, their lines taller
// than the others); and the plan against actual caption of a long category
// name, which goes on under the frame's title.
#include "base/session.h"
#include "charts/FrmJHSJBTBT.h"
#include "charts/pie_result_window.h"
#include "platform/geometry.h"
#include "support/installation.h"
#include "support/layout_check.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace vurn;
using test::u8;

// Named, not anonymous: the folder's files build as one.
namespace chart_texts_layout {

using test::skinFiles;

// An installed family with Latin letters and no Chinese characters, as the
// program's font resolves to where its own family is missing (the usual
// default of a Linux desktop first).
QString latinOnlyFamily() {
    const QStringList families = QStringList{QStringLiteral("DejaVu Sans")} + QFontDatabase::families(QFontDatabase::Latin);
    for (const QString& family : families) {
        const QRawFont raw = QRawFont::fromFont(QFont(family, 9));
        if (raw.familyName() == family && raw.supportsCharacter(u'A') && raw.supportsCharacter(u'2') &&
            !raw.supportsCharacter(QChar(0x94a2)))  // 钢
            return family;
    }
    return {};
}

// The application's font for one case, the one before restored after it.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont& font) : before_(QApplication::font()) { QApplication::setFont(font); }
    ~ApplicationFont() { QApplication::setFont(before_); }

private:
    QFont before_;
};

// The program folder at the sources, where the skins lie.
class ChartTextsLayout : public ::testing::Test {
protected:
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    test::ScriptedDialogs dialogs;
    Session session;
};

// Shows the window and lists what cannot be read in it. With
// VURN_LAYOUT_SHOTS set to a folder, the window is kept there as a PNG to
// look at, under the name given.
QStringList shownFaults(QWidget& w, const QString& name) {
    w.show();
    QCoreApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("VURN_LAYOUT_SHOTS"); !dir.isEmpty())
        w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return test::layoutFaults(&w);
}

// Five pies of the same names, each slice a large amount.
charts::PieSet piesOf(const QStringList& names) {
    charts::PieSet set;
    set.title = u8("全部物资 全部凭单 饼图分析");
    for (platform::ChartData& pie : set.pies) {
        pie.setRowCount(1);
        pie.setColumnCount(int(names.size()));
        for (int c = 0; c < int(names.size()); ++c) {
            pie.setColumnLabel(c, names[c]);
            pie.setValue(0, c, Money::of("12345678.90") + Money::fromInt(c));
        }
    }
    return set;
}

// Names of materials and suppliers as the catalogue holds them: a size with
// "Φ", an area in "㎡", a grade in "Ⅱ", each long enough to take two or three
// lines beside the pie, a line of Chinese above a line of letters, figures
// and symbols alone.
const QStringList kSymbolNames{
    u8("01010002  热轧带肋钢筋HRB400E Φ22"),
    u8("01010003  热轧带肋钢筋 HRB400E Φ25×12000mm"),
    u8("02030001  中空钢化玻璃 6+12A+6 Low-E 2.5㎡"),
    u8("03010005  Ⅱ级钢筋混凝土排水管 DN300×2000 GB/T11836"),
    u8("04020011  预应力混凝土用钢绞线 1×7-Φ15.20-1860-GB/T5224-2014 Ⅱ级松弛"),
    u8("首钢"),
};

// The check reads a row of two lines as the list draws it: where the first
// line, of Chinese characters from the fallback font, is taller than the
// second, the row needs twice the first line's height (the list cuts the
// first line with "…" where it finds no room for one more as tall); at that
// height it passes.
TEST(ChartTextsLayoutCheck, FindsARowCutWhereItsFirstLineIsTheTaller) {
    const QString latin = latinOnlyFamily();
    ASSERT_FALSE(latin.isEmpty()) << "no font without Chinese characters installed";
    QWidget w;
    w.resize(300, 200);
    auto* legend = new QTreeWidget(&w);
    legend->setFont(QFont(latin, 9));
    legend->setGeometry(10, 10, 280, 180);
    legend->setHeaderHidden(true);
    legend->setRootIsDecorated(false);
    legend->setUniformRowHeights(false);
    auto* row = new QTreeWidgetItem(legend, {u8("01010002  热轧带肋钢筋\nHRB400E Φ22")});
    legend->setColumnWidth(0, 260);
    const QFontMetrics fm(legend->font());
    // Each line in the font's own height: what the check took as enough.
    row->setData(0, Qt::SizeHintRole, QSize(260, 2 * fm.height() + 1));
    w.show();
    legend->doItemsLayout();
    const QString faults = test::layoutFaults(&w).join(u'\n');
    EXPECT_TRUE(faults.contains(u8("\"01010002  热轧带肋钢筋 HRB400E Φ22\" needs"))) << faults.toStdString();

    QTextLayout first(u8("01010002  热轧带肋钢筋"), legend->font());
    first.beginLayout();
    QTextLine line = first.createLine();
    line.setLineWidth(1000);
    const int tallest = int(std::ceil(line.height()));
    first.endLayout();
    ASSERT_GT(tallest, fm.height());
    row->setData(0, Qt::SizeHintRole, QSize(260, 2 * tallest));
    legend->doItemsLayout();
    EXPECT_EQ(test::layoutFaults(&w).join(u'\n').toStdString(), "");
}

// Every name beside the pie shows whole, each of its lines, in every skin:
// in the program's font, and in a font whose Chinese characters come from
// a fallback, so a line of them is taller than a line without.
TEST_F(ChartTextsLayout, PieLegendsShowEveryLineOfANameHoldingSymbols) {
    const QString latin = latinOnlyFamily();
    ASSERT_FALSE(latin.isEmpty()) << "no font without Chinese characters installed";
    const QFont fonts[] = {platform::programFont(), QFont(latin, 9)};
    for (const QFont& font : fonts) {
        ApplicationFont applied(font);
        for (charts::PieWindow which :
             {charts::PieWindow::FrmFKBTJG, charts::PieWindow::FrmCRKBTRKJG, charts::PieWindow::FrmCRKBTLLJG}) {
            for (const QString& skin : skinFiles()) {
                session.SkinFile = skin;
                charts::PieResultWindow w(session, which);
                w.setPies(piesOf(kSymbolNames));
                SCOPED_TRACE(font.family().toStdString() + " " + w.objectName().toStdString() + " " +
                             skin.toStdString());
                const QStringList faults =
                    shownFaults(w, QStringLiteral("%1-%2-%3").arg(w.objectName(), font.family(), skin));
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
                // The names do wrap, so their rows are looked at line by line.
                const QTreeWidget* legend = w.MSCBT(0)->legend();
                int wrappedRows = 0;
                for (int i = 0; i < legend->topLevelItemCount(); ++i)
                    if (legend->topLevelItem(i)->text(1).contains(u'\n')) ++wrappedRows;
                EXPECT_GE(wrappedRows, 3);
            }
        }
    }
}

// The result caption of a category name too long for the frame's title goes
// on under it, the year and all; the grid or the chart lies under its last
// line and keeps the frame's bottom, in every skin.
TEST_F(ChartTextsLayout, PlanCaptionOfALongCategoryNameShowsWhole) {
    const QString longName = u8("预应力混凝土用低松弛钢绞线及其配套夹片式锚具（含锚垫板与螺旋筋配套锚具）");
    const QString longest = longName + u8("及张拉设备配套用工具锚、限位板、千斤顶支架和连接器等预应力配件（按工程项目分批进场验收）");
    ASSERT_GT(longName.size(), 32);
    struct Case {
        const char* name;
        QString category;
        bool curves;
        int lines;
    };
    const Case cases[] = {
        {"table", longName, false, 2},
        {"curves", longName, true, 2},
        {"table of the longest name", longest, false, 3},
        {"curves of the longest name", longest, true, 3},
        {"table of a short name", u8("钢材"), false, 1},
    };
    for (const Case& c : cases) {
        for (const QString& skin : skinFiles()) {
            SCOPED_TRACE(std::string(c.name) + " " + skin.toStdString());
            session.SkinFile = skin;
            charts::FrmJHSJBTBT w(session);
            const QString caption = c.curves ? charts::planActualCurveCaption(c.category, QStringLiteral("2026"))
                                             : charts::planActualTableCaption(c.category, QStringLiteral("2026"));
            if (c.curves) {
                platform::ChartData curves;
                curves.setColumnCount(2);
                curves.setRowCount(12);
                w.showCurves(curves, caption);
            } else {
                w.showTable({}, caption);
            }
            const QStringList faults =
                shownFaults(w, QStringLiteral("FrmJHSJBTBT-%1-%2").arg(QLatin1String(c.name), skin));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            QGroupBox* frame = c.curves ? w.QX : w.BG;
            QWidget* inside = c.curves ? static_cast<QWidget*>(w.MC1) : static_cast<QWidget*>(w.MFG1);
            auto* rest = frame->findChild<QLabel*>(QStringLiteral("FrameCaptionLine"));
            ASSERT_NE(rest, nullptr);
            EXPECT_EQ(rest->isVisible() ? int(rest->text().count(u'\n')) + 2 : 1, c.lines);
            // Nothing left out: the lines break at blanks, or between two
            // characters of a name too long for one line.
            const QString shown = frame->title() + (rest->isVisible() ? u'\n' + rest->text() : QString());
            EXPECT_TRUE(caption.startsWith(frame->title()));
            EXPECT_EQ(QString(shown).remove(u' ').remove(u'\n').toStdString(),
                      QString(caption).remove(u' ').toStdString());
            EXPECT_TRUE(QString(shown).replace(u'\n', u' ').endsWith(u8("] 于 [2026] 年"))) << shown.toStdString();
            if (c.lines > 1) {
                EXPECT_GT(inside->y(), rest->geometry().bottom());
            }
            EXPECT_EQ(inside->geometry().bottom(), platform::twipsRect(0, 240, 1, 5835).bottom());
        }
    }
}

}  // namespace chart_texts_layout
