#include "masterdata/catalogue/FrmGGXZ.h"

#include "common/text.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QEvent>
#include <QFont>

namespace vurn::masterdata {

const QString& FrmGGXZ::symbols() {
    static const QString s = QStringLiteral(
        "φ∠⊥∥∫⊙⌒αβγδε"
        "ζηθικλμνξοπρ"
        "στυχψωⅠⅡⅢⅣⅤⅥ"
        "ⅦⅧⅨⅩⅪⅫ≈≡≠≤≥φ"
        "≯∷±∮∝∞∧∨∑∏∩∪"
        "∈∵∴＄￡￥‰％℃¤￠§"
        "№☆★◎◇□△▲※＃＆＠");
    return s;
}

FrmGGXZ::FrmGGXZ(const Session& session, QLineEdit* sizeModel, QWidget* parent)
    : platform::WorkingWindow(parent), sizeModel_(sizeModel) {
    setWindowTitle(QStringLiteral("常用规格符号列表"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4530, 2835);
    keys().setEnabled(false);

    SpecialFrame1 = new QGroupBox(QStringLiteral("对一些常用的规格型号进行列表，使用时双击。"), this);
    platform::placeTwips(SpecialFrame1, 120, 60, 4290, 2655);
    const QString& all = symbols();
    for (int i = 0; i < all.size(); ++i) {
        auto* box = TB1.add(i, new QLineEdit(all.mid(i, 1), SpecialFrame1));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        // A symbol shows whole in its small square: the box spends its room
        // on the glyph, not on a skin's padding, nor on the room beside the
        // text a box keeps for a cursor it never shows here.
        box->setStyleSheet(QStringLiteral("padding: 0px;"));
        box->setTextMargins(-2, 0, -2, 0);
        // At this size the thin strokes of some symbols (◎, ◇) cover no pixel
        // whole and show faint, whatever the skin's colour; bold they read.
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        platform::placeTwips(box, 180 + (i % 12) * 335, 300 + (i / 12) * 330, 270, 270);
        box->installEventFilter(this);
    }
    applySkin(session.SkinFile);
}

bool FrmGGXZ::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const int i = TB1.indexOf(watched);
        if (i >= 0) {
            pick(i);
            return true;
        }
    }
    return platform::WorkingWindow::eventFilter(watched, event);
}

void FrmGGXZ::pick(int index) {
    if (sizeModel_)
        sizeModel_->setText(platform::boxText(TB1(index)) + common::trimBlanks(sizeModel_->text()));
    accept();
}

}  // namespace vurn::masterdata
