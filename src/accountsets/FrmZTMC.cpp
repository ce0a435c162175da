/*
 * One window with two modes, renaming the logged-in set or changing its password, laid out as two
 * frames on the same spot. Which frame is shown is the only record of the mode: saving, cancelling
 * and the focus keys ask renaming() each time and then act on that mode's fields. The procedures
 * called on saving return an outcome and a message; the message is shown either way, and only
 * success closes the window. Callers pick the mode with setFrames() after construction, which
 * leaves the window in rename mode.
 */
#include "accountsets/FrmZTMC.h"

#include "accountsets/set_password.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::accountsets {
namespace {

using platform::placeTwips;

const QString kRenameCaption = QStringLiteral("修改账套名称");
const QString kPasswordCaption = QStringLiteral("修改账套口令");

}  // namespace

FrmZTMC::FrmZTMC(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(kRenameCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4920, 2520);

    // The two frames lie on the same spot; one of them shows.
    MC = new QGroupBox(kRenameCaption, this);
    placeTwips(MC, 120, 60, 4680, 1755);
    MM = new QGroupBox(kPasswordCaption, this);
    placeTwips(MM, 120, 60, 4680, 1755);
    // Callers name the frames they show and hide.
    MC->setObjectName(QStringLiteral("MC"));
    MM->setObjectName(QStringLiteral("MM"));

    // Adds one box to TB1 under index i and returns it, so the caller can make it a label's buddy
    // in the same statement. Both frames share this array, 0 and 1 in MC and 2 to 4 in MM; saving,
    // cancelling and the focus keys rely on these indexes.
    auto field = [this](int i, QWidget* frame, int left, int top, int width, bool secret) {
        auto* e = TB1.add(i, new QLineEdit(frame));
        placeTwips(e, left, top, width, 285);
        if (secret) platform::makePasswordBox(e);
        return e;
    };
    Label1.add(0, new QLabel(QStringLiteral("账套名称(&A)："), MC));
    placeTwips(Label1(0), 240, 330, 1560, 255);
    Label1(0)->setBuddy(field(0, MC, 240, 600, 4200, false));
    platform::limitToColumn(TB1(0), db::DatabaseKind::Common, QStringLiteral("ZT"), QStringLiteral("MC"));
    Label1.add(1, new QLabel(QStringLiteral("账套口令(&B)："), MC));
    placeTwips(Label1(1), 240, 1170, 1560, 255);
    Label1(1)->setBuddy(field(1, MC, 1800, 1140, 2640, true));

    const char* const passwordLabels[] = {"旧口令(&A)：", "新口令(&B)：", "确认口令(&D)："};
    // For i = 0, 1, 2 the labels stand at 390, 810 and 1230, and the boxes, 30 twips higher, take
    // the TB1 indexes 2, 3 and 4.
    for (int i = 0; i < 3; ++i) {
        const int top = 390 + i * 420;
        Label2.add(i, new QLabel(QString::fromUtf8(passwordLabels[i]), MM));
        placeTwips(Label2(i), 240, top, 1560, 255);
        Label2(i)->setBuddy(field(2 + i, MM, 1800, top - 30, 2640, true));
    }

    auto button = [this](int i, const QString& caption, int left) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, left, 1935, 1155, 465);
        b->setAutoDefault(false);
    };
    button(2, QStringLiteral("&S 保 存"), 1065);
    button(1, QStringLiteral("&C 取 消"), 2355);
    button(0, QStringLiteral("&Q 退 出"), 3645);
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2: save(); break;
        case 1: cancel(); break;
        case 0: reject(); break;
        default: break;
        }
    });

    // Ctrl + S, C and Q come from the captions; A, B and D move the focus by mode.
    keys().bind(u'A', [this] { focusField(0, 2); });
    keys().bind(u'B', [this] { focusField(1, 3); });
    // The rename frame has no third field, so -1 makes this key do nothing in that mode.
    keys().bind(u'D', [this] { focusField(-1, 4); });

    applySkin(session_.SkinFile);
    TB1(0)->setText(session_.CurSetName);
    TB1(1)->clear();

    // Marks the frames explicitly while the window itself is still unshown; renaming() reads that
    // mark through isHidden(), so it is already valid here.
    setFrames({QStringLiteral("MC")}, {QStringLiteral("MM")});
}

void FrmZTMC::setFrames(const QStringList& shown, const QStringList& hidden, const QString& caption) {
    auto frame = [this](const QString& name) -> QGroupBox* {
        if (name == QLatin1String("MC")) return MC;
        if (name == QLatin1String("MM")) return MM;
        return nullptr;
    };
    // Hiding comes first, so a frame named in both lists ends up shown. Names other than "MC" and
    // "MM" are ignored.
    for (const QString& name : hidden)
        if (QGroupBox* f = frame(name)) f->setVisible(false);
    for (const QString& name : shown)
        if (QGroupBox* f = frame(name)) f->setVisible(true);
    if (!caption.isEmpty()) setWindowTitle(caption);
}

void FrmZTMC::focusField(int renameField, int passwordField) {
    const int i = renaming() ? renameField : passwordField;
    if (i >= 0 && TB1(i)->isEnabled()) TB1(i)->setFocus(Qt::ShortcutFocusReason);
}

void FrmZTMC::save() {
    if (renaming()) saveName();
    else savePassword();
}

void FrmZTMC::saveName() {
    // The name as it will be stored; the password as typed, as every password box is read.
    const RenameResult r = RenameAccountSet(session_, dbs_, platform::boxText(TB1(0)), TB1(1)->text());
    // The session and the caller's display are dealt with before the message box opens, since that
    // box blocks until it is dismissed. The callback is optional, hence the test for an empty one.
    if (r.outcome == RenameOutcome::Renamed && renamed) renamed();
    platform::information(this, r.message);
    if (r.outcome == RenameOutcome::Renamed) accept();
}

void FrmZTMC::savePassword() {
    // Answering no leaves the three boxes as typed, and so does a failed change, since only
    // success closes the window.
    if (!platform::askYesNo(this, PasswordChangeQuestion(session_))) return;
    const PasswordChangeResult r =
        ChangeAccountSetPassword(session_, dbs_, TB1(2)->text(), TB1(3)->text(), TB1(4)->text());
    platform::information(this, r.message);
    if (r.outcome == PasswordChangeOutcome::Changed) accept();
}

// Resets the fields of the current mode without closing the window. The name returns to the one
// the session holds at this moment, not to the one it held at opening.
void FrmZTMC::cancel() {
    if (renaming()) {
        TB1(0)->setText(session_.CurSetName);
        TB1(1)->clear();
    } else {
        for (int i = 2; i <= 4; ++i) TB1(i)->clear();
    }
}

}  // namespace vurn::accountsets
