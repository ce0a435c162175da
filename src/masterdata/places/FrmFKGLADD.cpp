/*
 * Builds a small dialog with code, name and remark boxes and saves them as a payment kind.
 * PaymentKindEditMode selects the path: 0 checks the input, pads the code and inserts, while 1,
 * set by showKind(), changes the kind whose code stands in the disabled box. Both paths write
 * through writePlace() and call the saved callback, if one is set, before they decide whether the
 * dialog closes. The caller therefore has to set saved before it shows the dialog.
 */
#include "masterdata/places/FrmFKGLADD.h"

#include "common/text.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QGroupBox>

namespace vurn::masterdata {

using platform::placeTwips;

FrmFKGLADD::FrmFKGLADD(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("收付款形式处理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4860, 2055);

    auto* frame = new QGroupBox(QStringLiteral("收付款形式明细"), this);
    placeTwips(frame, 120, 60, 3300, 1875);
    const char* const labels[] = {"编    码(&N)：", "收付款形式(&M)：", "备    注(&B)："};
    // Rows are 420 twips apart: the labels sit at 330, 750 and 1170, each 30 below the top of its
    // box at 300, 720 and 1140.
    for (int i = 0; i < 3; ++i) {
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), frame));
        placeTwips(Label1(i), 120, 330 + i * 420, 1400, 255);
    }
    TB1.add(0, new QLineEdit(frame));
    TB1.add(1, new QLineEdit(frame));
    placeTwips(TB1(0), 1500, 300, 1680, 285);
    placeTwips(TB1(1), 1500, 720, 1680, 285);
    platform::limitToColumn(TB1(0), db::DatabaseKind::Common, QStringLiteral("FKLB"), QStringLiteral("BH"));
    platform::limitToColumn(TB1(1), db::DatabaseKind::Common, QStringLiteral("FKLB"), QStringLiteral("MC"));
    TB2 = new QPlainTextEdit(frame);
    platform::limitToColumn(TB2, db::DatabaseKind::Common, QStringLiteral("FKLB"), QStringLiteral("BEI"));
    TB2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(TB2, 1500, 1140, 1680, 615);
    Label1(0)->setBuddy(TB1(0));
    Label1(1)->setBuddy(TB1(1));
    Label1(2)->setBuddy(TB2);

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&S 保 存"};
    // Counts down so that the save button is created first, which puts it first among the buttons
    // in Qt's default tab order, and on top: (2 - i) * 570 gives y = 150 for button 2, 720 for
    // button 1 and 1290 for button 0.
    for (int i = 2; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 3570, 150 + (2 - i) * 570, 1155, 465);
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter in a line
        // edit could then press one.
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2: save(); break;
        case 1: cancel(); break;
        case 0: reject(); break;
        default: break;
        }
    });
    keys().bindFocus(u'N', TB1(0));
    keys().bindFocus(u'M', TB1(1));
    keys().bindFocus(u'B', TB2);

    applySkin(session_.SkinFile);
}

// The disabled code box matters beyond the display: saveChange() takes the key of the record from
// it, and cancel() tells the edit state from the add state by it.
void FrmFKGLADD::showKind(const QString& code, const QString& name, const QString& remark) {
    PaymentKindEditMode = 1;
    TB1(0)->setText(code);
    TB1(1)->setText(name);
    TB2->setPlainText(remark);
    TB1(0)->setEnabled(false);
}

void FrmFKGLADD::save() {
    if (PaymentKindEditMode == 0) saveAddition();
    else if (PaymentKindEditMode == 1) saveChange();
}

void FrmFKGLADD::saveAddition() {
    // Returns void, so "return refuse(...)" shows the text, puts the focus on the box at fault and
    // leaves saveAddition() in one step.
    auto refuse = [this](const QString& text, QLineEdit* box) {
        platform::information(this, text);
        box->setFocus();
    };
    // The blank tests come before the digit test, so an empty code gets its own message and not
    // the one about digits.
    if (common::trimBlanks(platform::boxText(TB1(0))).isEmpty()) return refuse(QStringLiteral("对不起，编码不得为空，请输入！"), TB1(0));
    if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) return refuse(QStringLiteral("对不起，付款形式不得为空！"), TB1(1));
    if (!isDigitCode(platform::boxText(TB1(0)))) return refuse(QStringLiteral("对不起，编码请输入数字！"), TB1(0));
    const QString code = paddedPaymentKindCode(platform::boxText(TB1(0)));
    // The padded code goes back into the box, so the user sees the same code that is checked and
    // stored.
    TB1(0)->setText(code);
    const QString duplicate = QStringLiteral("对不起，付款形式为 [") + code + QStringLiteral("] 的编码重复，请重新输入！");
    const QString name = platform::boxText(TB1(1));
    const std::optional<bool> taken = placeCodeTaken(this, dbs_.CommonDatabase, PlaceTable::PaymentKind, code);
    // No value means that the check gave no answer, which is different from a free code; nothing
    // is written and the boxes keep their text.
    if (!taken) return;
    if (*taken) return refuse(duplicate, TB1(0));
    // The duplicate text is passed along here too, because another workstation can take the code
    // between the check above and this write.
    const PlaceWrite w =
        writePlace(this, [&] { addPaymentKind(dbs_, {code, name, platform::boxText(TB2)}); }, {}, duplicate);
    // Runs before the Done test: a write can count as written without being Done, and the list
    // must then be refilled although the dialog stays open.
    if (written(w) && saved) saved();
    if (w != PlaceWrite::Done) return;
    if (platform::askYesNo(this, QStringLiteral("付款形式 [") + name + QStringLiteral("] 已经保存成功！您需要继续增加吗？"))) {
        TB1(0)->clear();
        TB1(1)->clear();
        TB2->clear();
        PaymentKindEditMode = 0;
        TB1(0)->setFocus();
        return;
    }
    accept();
}

// The code is the key of the change and comes from the box that showKind() disabled. The last text
// given to writePlace() covers a kind that no longer exists.
void FrmFKGLADD::saveChange() {
    const QString code = platform::boxText(TB1(0));
    if (!platform::askYesNo(this, QStringLiteral("您确认保存对编码为 [") + code + QStringLiteral("] 的修改吗？"))) return;
    const PlaceWrite w = writePlace(
        this, [&] { changePaymentKind(dbs_, {code, platform::boxText(TB1(1)), platform::boxText(TB2)}); },
        QStringLiteral("对不起，编码为 [") + code + QStringLiteral("] 的付款形式不存在，没有修改！"));
    if (written(w) && saved) saved();
    if (w != PlaceWrite::Done) return;
    platform::information(this, QStringLiteral("编码为 [") + code + QStringLiteral("] 的付款形式保存成功！"));
    accept();
}

// Clears only what the user may type. When adding, that is all three boxes; when editing, the code
// stays, since saveChange() needs it, and the focus goes to the name because the code box is
// disabled.
void FrmFKGLADD::cancel() {
    if (TB1(0)->isEnabled()) {
        TB1(0)->clear();
        TB1(1)->clear();
        TB2->clear();
        TB1(0)->setFocus();
    } else {
        TB1(1)->clear();
        TB2->clear();
        TB1(1)->setFocus();
    }
}

}  // namespace vurn::masterdata
