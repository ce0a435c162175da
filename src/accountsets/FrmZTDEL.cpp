/*
 * Builds the deletion window for one account set and carries the deletion out. The entry passed in
 * is kept in a read-only box, and the set's code is cut from that box when the delete button is
 * pressed. The request is checked first, then confirmed by a question, then carried out; a refusal
 * at either stage shows its message and leaves the window open for another try.
 */
#include "accountsets/FrmZTDEL.h"

#include "accountsets/account_sets.h"
#include "accountsets/deletion.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::accountsets {

using platform::placeTwips;

FrmZTDEL::FrmZTDEL(const Session& session, db::Databases& databases, const QString& entry, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("删除账套-----注：新建的账套不得进行删除。"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5400, 2400);

    const char* const captions[] = {"账套名称：", "账套口令(A)：", "确认口令(B)："};
    for (int i = 0; i < 3; ++i) {
        const int top = 300 + i * 420;
        Label1.add(i, new QLabel(QString::fromUtf8(captions[i]), this));
        placeTwips(Label1(i), 240, top + 30, 1455, 255);
        auto* e = Text1.add(i, new QLineEdit(this));
        placeTwips(e, 1695, top, i == 0 ? 3465 : 2055, 285);
        if (i > 0) platform::makePasswordBox(e);
    }
    Text1(0)->setReadOnly(true);
    Text1(0)->setText(entry);

    auto* remove = ImageButton1.add(1, new QPushButton(QStringLiteral("&D 删 除"), this));
    placeTwips(remove, 2745, 1755, 1155, 465);
    auto* quit = ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(quit, 4005, 1755, 1155, 465);
    // Qt makes push buttons in a dialog auto-default, so Enter in a password box could otherwise
    // press one of these two.
    for (auto* b : {remove, quit}) b->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) deleteSet();
        else if (i == 0) reject();
    });

    // Ctrl+Y deletes, not the D of the caption; A and B move to the passwords.
    keys().bind(u'Y', remove);
    keys().block(u'D');
    keys().bindFocus(u'A', Text1(1));
    keys().bindFocus(u'B', Text1(2));

    applySkin(session_.SkinFile);
}

void FrmZTDEL::deleteSet() {
    // An entry such as "12 ABC" yields the code "12".
    const QString code = CodeOfEntry(platform::boxText(Text1(0)));
    const QString password = Text1(1)->text();
    const QString confirmation = Text1(2)->text();
    const DeletionResult check = CheckAccountSetDeletion(session_, dbs_, code, password, confirmation);
    if (check.outcome != DeletionOutcome::Ready) {
        platform::information(this, check.message);
        return;
    }
    if (!platform::askYesNo(this, QString::fromUtf8(kDeleteQuestionText))) return;
    // The passwords go in again and the outcome is tested anew, because a Ready check does not
    // guarantee that the deletion succeeds.
    const DeletionResult r = DeleteAccountSet(session_, dbs_, code, password, confirmation);
    if (r.outcome != DeletionOutcome::Deleted) {
        platform::information(this, r.message);
        return;
    }
    // Set before accept(), so deleted() is already true when the modal call returns to the caller.
    deleted_ = true;
    accept();
}

}  // namespace vurn::accountsets
