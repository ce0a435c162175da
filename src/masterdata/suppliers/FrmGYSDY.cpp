/*
 * Collects the print conditions for suppliers and passes them on to previewSupplierPrint. The
 * constructor lays out the boxes, the two sets of radio buttons and the command buttons, then
 * calls reset() for the starting choices. The picker fills the two text boxes, and preview()
 * translates the radio buttons into enum values. No condition is kept outside the controls, so a
 * preview uses what they show at that moment.
 */
#include "masterdata/suppliers/FrmGYSDY.h"

#include "masterdata/pickers/pickers.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QButtonGroup>

namespace vurn::masterdata {

using platform::placeTwips;

FrmGYSDY::FrmGYSDY(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("供方信息打印"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4905, 2790);

    auto* frame = new QGroupBox(QStringLiteral("选择打印条件"), this);
    placeTwips(frame, 60, 30, 3360, 2700);
    auto box = [this, frame](int i, const char* label, int top) {
        auto* l = Label1.add(i, new QLabel(QString::fromUtf8(label), frame));
        placeTwips(l, 120, top + 30, 1260, 255);
        auto* e = TB1.add(i, new QLineEdit(frame));
        placeTwips(e, 1380, top, 1515, 285);
        l->setBuddy(e);
    };
    box(0, "包含编码(&A)：", 270);
    box(1, "包含名称(&B)：", 570);
    IB1 = new QToolButton(frame);
    IB1->setText(QStringLiteral("…"));
    IB1->setObjectName(QStringLiteral("IB1"));
    placeTwips(IB1, 2910, 570, 270, 270);
    connect(IB1, &QToolButton::clicked, this, &FrmGYSDY::pickSupplier);
    placeTwips(Label1.add(2, new QLabel(QStringLiteral("[编码前包含,名称前后包含]"), frame)), 405, 930, 2800, 255);

    auto* qualified = new QGroupBox(frame);
    placeTwips(qualified, 150, 1170, 3060, 405);
    // Each set of radio buttons has its own exclusive group, so choosing a filter leaves the
    // chosen list alone and the other way round.
    auto* qualifiedGroup = new QButtonGroup(this);
    const char* const qualifiedCaptions[] = {"全部", "合格", "不合格"};
    for (int i = 0; i < 3; ++i) {
        auto* o = Option2.add(i, new QRadioButton(QString::fromUtf8(qualifiedCaptions[i]), qualified));
        placeTwips(o, 120 + i * 960, 90, 900, 255);
        qualifiedGroup->addButton(o);
    }
    auto* listGroup = new QButtonGroup(this);
    const char* const listCaptions[] = {"供方信息打印 [A4]", "供方供应物资信息打印 [A4]", "供方生产物资信息打印 [A4]"};
    for (int i = 0; i < 3; ++i) {
        auto* o = Option1.add(i, new QRadioButton(QString::fromUtf8(listCaptions[i]), frame));
        placeTwips(o, 270, 1650 + i * 270, 3000, 255);
        listGroup->addButton(o);
    }

    // The index selects the action in the switch below, while the order of the entries and their
    // tops give the order on screen. Moving a button must not change its index.
    const struct {
        int index;
        const char* caption;
        int top;
    } buttons[] = {{2, "&P 预 览", 900}, {1, "&C 取 消", 1470}, {0, "&Q 退 出", 2040}};
    for (const auto& b : buttons) {
        auto* button = ImageButton1.add(b.index, new QPushButton(QString::fromUtf8(b.caption), this));
        placeTwips(button, 3600, b.top, 1155, 465);
        button->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: reject(); break;
        case 1: reset(); break;
        // Called without arguments, so the default destination, the on-screen preview, applies.
        case 2: preview(); break;
        default: break;
        }
    });
    keys().bindFocus(u'A', TB1(0));
    keys().bindFocus(u'B', TB1(1));

    applySkin(session_.SkinFile);
    // Comes last because it checks radio buttons and clears boxes that must already exist.
    reset();
}

// Serves both as the constructor's starting state and as the cancel button's action; the window
// stays open. The defaults are empty boxes, the plain supplier list and no qualified filter.
void FrmGYSDY::reset() {
    TB1(0)->clear();
    TB1(1)->clear();
    Option1(0)->setChecked(true);
    Option2(0)->setChecked(true);
}

void FrmGYSDY::pickSupplier() {
    // When the picker returns no supplier, both boxes keep what was typed.
    if (const auto s = masterdata::pickSupplier(this, session_, dbs_, SupplierRequest::SupplierPrint)) {
        TB1(0)->setText(s->code);
        // The name is there for the user to see: while the code box is not blank,
        // fillSupplierPrint filters by the code and ignores the name.
        TB1(1)->setText(s->name);
    }
}

bool FrmGYSDY::preview(platform::report::Destination destination, const QString& pdfPath) {
    // Index 0 is the fallback here and in the filter below, so it needs no test of its own.
    const SupplierPrintList list = Option1(1)->isChecked()   ? SupplierPrintList::Supplied
                                   : Option1(2)->isChecked() ? SupplierPrintList::Produced
                                                             : SupplierPrintList::Suppliers;
    const QualifiedFilter qualified = Option2(1)->isChecked()   ? QualifiedFilter::Qualified
                                      : Option2(2)->isChecked() ? QualifiedFilter::NotQualified
                                                                : QualifiedFilter::All;
    return previewSupplierPrint(this, dbs_, list, {platform::boxText(TB1(0)), platform::boxText(TB1(1)), qualified}, destination, pdfPath);
}

}  // namespace vurn::masterdata
