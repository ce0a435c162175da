// Every shipped skin draws the texts of the controls the program shows so
// that they read against what is behind them: the print preview with its
// toolbar (opened over a skinned window, whose skin it wears), and a window
// of the other controls the skins dress. The contrast is measured on the
// drawn pixels: each control is drawn with its text and without it, and the
// pixels the text changed are compared with the same pixels without it.
// With VURN_SKIN_SHOTS set to a folder, each preview is also written there as
// a PNG to look at.
#include "platform/report/report_preview.h"
#include "platform/skins.h"
#include "platform/text_boxes.h"
#include "platform/working_window.h"
#include "support/installation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using platform::report::ReportPreview;

namespace {

// What a reader needs: the least contrast of a text on its background, for
// a control that takes input and for one that is switched off.
constexpr double kLeastContrast = 4.5;
constexpr double kLeastDisabledContrast = 3.0;

// The contrast of the control's text on what is drawn behind it: the
// highest contrast between a pixel the text drew and the same pixel drawn
// without the text (a glyph's core is the text colour itself, its edges are
// blends with the background). `blank` takes the text away, `restore` puts
// it back; the control keeps its size between the two pictures. 1 when the
// text drew nothing.
double drawnTextContrast(QWidget* window, QWidget* control, const std::function<void()>& blank,
                         const std::function<void()>& restore) {
    const QSize minimum = control->minimumSize(), maximum = control->maximumSize();
    control->setFixedSize(control->size());
    QApplication::processEvents();
    const QRect area(control->mapTo(window, QPoint()), control->size());
    const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    blank();
    QApplication::processEvents();
    const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    restore();
    control->setMinimumSize(minimum);
    control->setMaximumSize(maximum);
    QApplication::processEvents();
    double best = 1.0;
    for (int y = 0; y < with.height() && y < without.height(); ++y)
        for (int x = 0; x < with.width() && x < without.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, platform::contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
    return best;
}

double buttonTextContrast(QWidget* window, QAbstractButton* b) {
    const QString text = b->text();
    return drawnTextContrast(window, b, [b] { b->setText(QString()); }, [b, text] { b->setText(text); });
}

double labelTextContrast(QWidget* window, QLabel* l) {
    const QString text = l->text();
    return drawnTextContrast(window, l, [l] { l->setText(QString()); }, [l, text] { l->setText(text); });
}

double comboTextContrast(QWidget* window, QComboBox* c) {
    const int i = c->currentIndex();
    const QString text = c->itemText(i);
    return drawnTextContrast(window, c, [c, i] { c->setItemText(i, QString()); },
                             [c, i, text] { c->setItemText(i, text); });
}

double lineEditTextContrast(QWidget* window, QLineEdit* e) {
    const QString text = e->text();
    return drawnTextContrast(window, e, [e] { e->setText(QString()); }, [e, text] { e->setText(text); });
}

// A report of three pages, so the preview's forward buttons take input and
// its backward ones are switched off on the first page.
platform::report::Document threePages() {
    platform::report::Document doc;
    doc.title = QStringLiteral("物资库存报表");
    doc.pageSize = QSizeF(210, 297);
    for (int p = 0; p < 3; ++p) {
        platform::report::Page page;
        platform::report::PageItem title;
        title.kind = platform::report::PageItem::Kind::Text;
        title.role = platform::report::Role::Title;
        title.rect = QRectF(20, 15, 170, 10);
        title.text = doc.title;
        page.items.push_back(title);
        doc.pages.push_back(page);
    }
    return doc;
}

class SkinTextContrastTest : public ::testing::TestWithParam<QString> {
protected:
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
};

TEST_P(SkinTextContrastTest, ThePreviewsToolbarReads) {
    platform::WorkingWindow owner;
    ASSERT_EQ(owner.applySkin(GetParam()), GetParam());
    owner.resize(400, 300);
    owner.show();
    ReportPreview preview(threePages(), &owner);
    preview.show();
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("VURN_SKIN_SHOTS"); !dir.isEmpty())
        preview.grab().save(QDir(dir).filePath(QStringLiteral("preview-%1.png").arg(GetParam())));

    auto* bar = preview.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(preview.firstAction()->isEnabled());
    ASSERT_TRUE(preview.lastAction()->isEnabled());
    int buttons = 0;
    for (QAction* a : {preview.printAction(), preview.pdfAction(), preview.firstAction(), preview.previousAction(),
                       preview.nextAction(), preview.lastAction(), preview.closeAction()}) {
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(b, nullptr) << a->text().toStdString();
        ASSERT_TRUE(b->isVisible()) << a->text().toStdString();
        ++buttons;
        const double least = a->isEnabled() ? kLeastContrast : kLeastDisabledContrast;
        EXPECT_GE(buttonTextContrast(&preview, b), least) << a->text().toStdString();
    }
    EXPECT_EQ(buttons, 7);
    auto* counter = bar->findChild<QLabel*>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), QStringLiteral("第 1 页 共 3 页"));
    EXPECT_GE(labelTextContrast(&preview, counter), kLeastContrast) << "page counter";
    auto* zoom = bar->findChild<QComboBox*>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_GE(comboTextContrast(&preview, zoom), kLeastContrast) << "zoom";
}

// The controls of the working windows that carry text, each on its own.
TEST_P(SkinTextContrastTest, TheWorkingWindowsControlsRead) {
    platform::WorkingWindow w;
    ASSERT_EQ(w.applySkin(GetParam()), GetParam());
    auto* layout = new QVBoxLayout(&w);
    auto* label = new QLabel(QStringLiteral("数据备份的路径："), &w);
    auto* group = new QGroupBox(QStringLiteral("基本系统参数"), &w);
    auto* inner = new QVBoxLayout(group);
    auto* box = new QLineEdit(QStringLiteral("L120261200001"), group);
    auto* combo = new QComboBox(group);
    combo->addItem(QStringLiteral("苹果绿"));
    inner->addWidget(box);
    inner->addWidget(combo);
    auto* bar = new QToolBar(&w);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* tool = bar->addAction(QStringLiteral("物资供应"));
    QAction* offTool = bar->addAction(QStringLiteral("领料凭单"));
    offTool->setEnabled(false);
    auto* button = new QPushButton(QStringLiteral("&S 保 存"), &w);
    auto* offButton = new QPushButton(QStringLiteral("&Q 退 出"), &w);
    offButton->setEnabled(false);
    for (QWidget* c : {static_cast<QWidget*>(label), static_cast<QWidget*>(group), static_cast<QWidget*>(bar),
                       static_cast<QWidget*>(button), static_cast<QWidget*>(offButton)})
        layout->addWidget(c);
    w.resize(320, 320);
    w.show();
    QApplication::processEvents();

    EXPECT_GE(labelTextContrast(&w, label), kLeastContrast) << "label";
    EXPECT_GE(lineEditTextContrast(&w, box), kLeastContrast) << "text box";
    EXPECT_GE(comboTextContrast(&w, combo), kLeastContrast) << "combo box";
    EXPECT_GE(buttonTextContrast(&w, qobject_cast<QToolButton*>(bar->widgetForAction(tool))), kLeastContrast)
        << "tool";
    EXPECT_GE(buttonTextContrast(&w, qobject_cast<QToolButton*>(bar->widgetForAction(offTool))),
              kLeastDisabledContrast)
        << "tool switched off";
    EXPECT_GE(buttonTextContrast(&w, button), kLeastContrast) << "button";
    EXPECT_GE(buttonTextContrast(&w, offButton), kLeastDisabledContrast) << "button switched off";
}

// The total in capitals beside "人民币（大写）：" in its read-only box, in the
// colours the entry windows give it: zero or more, and below zero.
TEST_P(SkinTextContrastTest, TheTotalInCapitalsReads) {
    platform::WorkingWindow w;
    ASSERT_EQ(w.applySkin(GetParam()), GetParam());
    auto* layout = new QVBoxLayout(&w);
    auto* total = new QLineEdit(&w);
    total->setReadOnly(true);
    layout->addWidget(total);
    w.resize(420, 60);
    w.show();
    QApplication::processEvents();
    const struct {
        const char* text;
        bool negative;
    } cases[] = {
        {"壹佰贰拾叁元肆角伍分      123.45", false},
        {"负   壹佰贰拾叁元肆角伍分      -123.45", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        total->setText(QString::fromUtf8(c.text));
        platform::setTotalColour(total, c.negative);
        QApplication::processEvents();
        EXPECT_GE(lineEditTextContrast(&w, total), kLeastContrast);
        // A shade of the colour the total is known by, never another colour.
        const QColor ink = total->palette().color(QPalette::Text);
        EXPECT_EQ(ink.hslHue(), c.negative ? 0 : 240) << ink.name().toStdString();
    }
}

// A locked box (read-only: a name a picker wrote, a symbol of the palette in
// its small square) is read as any box is, and still looks locked: not as an
// editable box. A switched-off box (the head of a stored voucher) may look
// greyed, yet it is read too; so is one both locked and switched off.
TEST_P(SkinTextContrastTest, LockedBoxesReadAndSwitchedOffOnesStillDo) {
    platform::WorkingWindow w;
    ASSERT_EQ(w.applySkin(GetParam()), GetParam());
    auto* layout = new QVBoxLayout(&w);
    auto* editable = new QLineEdit(QStringLiteral("钢筋"), &w);
    auto* locked = new QLineEdit(QStringLiteral("华北第三建筑工程公司材料供应站"), &w);
    locked->setReadOnly(true);
    auto* symbol = new QLineEdit(QStringLiteral("±"), &w);
    symbol->setReadOnly(true);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setStyleSheet(QStringLiteral("padding: 0px;"));
    symbol->setFixedSize(18, 18);
    auto* off = new QLineEdit(QStringLiteral("RK202612000001"), &w);
    off->setEnabled(false);
    auto* lockedOff = new QLineEdit(QStringLiteral("0002"), &w);
    lockedOff->setReadOnly(true);
    lockedOff->setEnabled(false);
    for (QLineEdit* e : {editable, locked, symbol, off, lockedOff}) layout->addWidget(e);
    w.resize(320, 220);
    w.show();
    QApplication::processEvents();

    EXPECT_GE(lineEditTextContrast(&w, locked), kLeastContrast) << "locked box";
    EXPECT_GE(lineEditTextContrast(&w, symbol), kLeastContrast) << "symbol box";
    EXPECT_GE(lineEditTextContrast(&w, off), kLeastDisabledContrast) << "box switched off";
    EXPECT_GE(lineEditTextContrast(&w, lockedOff), kLeastDisabledContrast) << "locked box switched off";
    // Inside each box, away from its text and frame: the paper it is drawn
    // on, a shade apart from an editable box's.
    const auto paper = [&w](QLineEdit* e) {
        return QColor(w.grab(QRect(e->mapTo(&w, QPoint(e->width() - 6, e->height() / 2)), QSize(1, 1)))
                          .toImage()
                          .pixel(0, 0));
    };
    EXPECT_GE(platform::contrastRatio(paper(locked), paper(editable)), 1.1)
        << "a locked box looks as one that takes typing";
}

// The measure itself: dark text on a dark window fails it, light text passes.
TEST(DrawnTextContrast, TellsFaintTextFromClearText) {
    QWidget w;
    w.setStyleSheet(QStringLiteral("QWidget { background-color: #1a1d3a; }"));
    auto* faint = new QLabel(QStringLiteral("打印(&P)"), &w);
    faint->setStyleSheet(QStringLiteral("color: #202020;"));
    auto* clear = new QLabel(QStringLiteral("打印(&P)"), &w);
    clear->setStyleSheet(QStringLiteral("color: #e4e6ff;"));
    faint->setGeometry(10, 10, 100, 24);
    clear->setGeometry(10, 40, 100, 24);
    w.resize(140, 80);
    w.show();
    QApplication::processEvents();
    EXPECT_LT(labelTextContrast(&w, faint), 1.5);
    EXPECT_GT(labelTextContrast(&w, clear), 10.0);
    EXPECT_EQ(faint->text(), QStringLiteral("打印(&P)"));  // put back
}

QStringList shippedSkins() {
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    return platform::availableSkins();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkinTextContrastTest, ::testing::ValuesIn(shippedSkins()),
                         [](const ::testing::TestParamInfo<QString>& i) {
                             QString n = i.param;
                             n.remove(QStringLiteral(".vzk")).remove(u'-');
                             return n.toStdString();
                         });

TEST(ShippedSkinsForContrast, AllElevenAreLookedAt) { EXPECT_EQ(shippedSkins().size(), 11); }

}  // namespace
