/*
 * Lets the logged-in operator replace the own password. The window only gathers the three texts
 * and shows the result: ChangeOwnPassword does the checking and storing against the common
 * database, and save() turns its answer into a message and a focus. A refusal or an error leaves
 * the window open with the typed texts in place.
 */
#include "admin/FrmCZYMM.h"

#include "admin/operators.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::admin {

using platform::placeTwips;

FrmCZYMM::FrmCZYMM(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("修改当前操作员口令"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5280, 1920);
    applySkin(session_.SkinFile);

    Frame1 = new QGroupBox(this);
    placeTwips(Frame1, 120, 60, 3720, 1740);
    const char* const labels[] = {"旧口令(&O)：", "新口令(&N)：", "确认口令(&R)："};
    // The index ties label, box and meaning together: save() passes boxes 0, 1 and 2 as old
    // password, new password and confirmation, so the labels must keep this order.
    for (int i = 0; i < 3; ++i) {
        const int top = 300 + i * 480;
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), Frame1));
        placeTwips(Label1(i), 180, top + 30, 1380, 255);
        auto* box = TB1.add(i, new QLineEdit(Frame1));
        placeTwips(box, 1620, top, 1920, 285);
        platform::makePasswordBox(box);
        Label1(i)->setBuddy(box);
    }

    auto button = [this](int i, const QString& caption, int top) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, 3990, top, 1155, 465);
        b->setAutoDefault(false);
    };
    button(1, QStringLiteral("&S 保 存"), 300);
    button(0, QStringLiteral("&Q 退 出"), 1080);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) save();
        else reject();
    });
    keys().bindFocus(u'O', TB1(0));
    keys().bindFocus(u'N', TB1(1));
    keys().bindFocus(u'R', TB1(2));
}

void FrmCZYMM::save() {
    OwnPasswordChange r = OwnPasswordChange::Gone;
    try {
        // The texts are passed just as typed, so blanks at either end reach the check as part of
        // the password.
        r = ChangeOwnPassword(dbs_.CommonDatabase, session_.OperatorId, TB1(0)->text(), TB1(1)->text(), TB1(2)->text());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    switch (r) {
    case OwnPasswordChange::WrongOld:
        platform::information(this, kWrongOldPasswordText);
        // The focus goes to the box to correct: the old password here, the confirmation after a
        // mismatch.
        TB1(0)->setFocus();
        return;
    case OwnPasswordChange::Mismatch:
        platform::information(this, kPasswordMismatchText);
        TB1(2)->setFocus();
        return;
    case OwnPasswordChange::Gone: platform::information(this, kOperatorGoneText); return;
    case OwnPasswordChange::Changed: break;
    }
    // Reached only after a successful change. The boxes are emptied before the question, so
    // answering "no" leaves a blank form for another change.
    for (int i = 0; i < 3; ++i) TB1(i)->clear();
    if (platform::askYesNo(this, kOwnPasswordChangedQuestion)) accept();
}

}  // namespace vurn::admin
