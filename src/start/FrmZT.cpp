#include "start/FrmZT.h"

#include "db/connection.h"
#include "platform/commands.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"
#include "start/login.h"
#include "start/login_receiver.h"

namespace vurn::start {

FrmZT::FrmZT(Program& program, QWidget* parent) : platform::WorkingWindow(parent), program_(program) {
    setWindowTitle(kLoginCaption);
    // No close box and no minimise or maximise box: the window closes
    // through a login or its quit button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6150, 2460);

    auto label = [&](int i, const QString& text, int top) {
        auto* l = Label1.add(i, new QLabel(text, this));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::placeTwips(l, 240, top, 1320, 330);
        return l;
    };
    auto list = [&](int i, int top) {
        auto* c = Combo1.add(i, new QComboBox(this));
        c->setEditable(false);
        platform::placeTwips(c, 1620, top, 4290, 330);
        return c;
    };
    label(0, QStringLiteral("操作员(&C)："), 270)->setBuddy(list(0, 270));
    Text1 = new QLineEdit(this);
    platform::makePasswordBox(Text1);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    // No eight-character limit: the built-in password is a setting of any
    // length, and a stored password that cannot be typed locks its operator out.
    platform::placeTwips(Text1, 1620, 720, 4290, 330);
    label(1, QStringLiteral("操作口令(&P)："), 720)->setBuddy(Text1);
    label(2, QStringLiteral("选择账套(&X)："), 1170)->setBuddy(list(1, 1170));

    const QString captions[] = {QStringLiteral("&Q 退 出"), QStringLiteral("&Y 确 认"), QStringLiteral("&A 新增账套"),
                                QStringLiteral("&D 删除账套")};
    // Left to right: confirm, new set, delete set, quit.
    const int lefts[] = {4560, 240, 1680, 3120};
    for (int i = 0; i < 4; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(captions[i], this));
        b->setAutoDefault(false);
        platform::placeTwips(b, lefts[i], 1740, 1350, 465);
    }
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    // Ctrl+Q, Y, A and D come from the button captions (only while a button
    // is enabled); the labels' letters move the focus.
    keys().bindFocus(u'C', Combo1(0));
    keys().bindFocus(u'P', Text1);
    keys().bindFocus(u'X', Combo1(1));

    // The load: settings, mode and common database afresh, SYSTEM, both lists.
    const LoginWindowData data = PrepareLoginWindow(program_.session, program_.dbs);
    skin_ = applySkin(program_.session.SkinFile);
    Combo1(0)->addItems(data.operators);
    Combo1(1)->addItems(data.accountSets);
    loadFailure_ = data.failure;

    // After a logout the set list may not change under the running session.
    if (program_.session.RelogPending != 0) {
        ImageButton1(2)->setEnabled(false);
        ImageButton1(3)->setEnabled(false);
    }
}

QString FrmZT::accountSetEntry() const { return platform::boxText(Combo1(1)); }

void FrmZT::refillAccountSets() {
    QStringList entries;
    try {
        entries = ListAccountSets(program_.dbs.CommonDatabase);
    } catch (const db::DbError& e) {
        showError(e.userText());
    }
    Combo1(1)->clear();
    Combo1(1)->addItems(entries);
}

void FrmZT::buttonClicked(int index) {
    switch (index) {
    case 0: quit(); break;
    case 1: confirm(); break;
    case 2: openWizard(); break;
    case 3: deleteSet(); break;
    default: break;
    }
}

void FrmZT::quit() {
    if (program_.session.RelogPending == 0) {
        if (platform::askYesNo(this, kQuitQuestion) && program_.endProgram) program_.endProgram(0);
        return;
    }
    // After a logout: back to the interrupted session, which goes on unchanged.
    if (program_.mainWindow) program_.mainWindow->setEnabled(true);
    unload();
}

void FrmZT::reject() { quit(); }

void FrmZT::openWizard() {
    // The wizard belongs to the account-set windows; where they are not registered nothing opens.
    Commands().open(QStringLiteral("FrmZTADD"), program_, this);
    refillAccountSets();
}

void FrmZT::confirm() {
    if (accountSetEntry().trimmed().isEmpty()) {
        platform::information(this, kNoAccountSetText);
        openWizard();
        return;
    }
    CZYQX();
}

void FrmZT::CZYQX() {
    const QString operatorName = platform::boxText(Combo1(0));
    PasswordCheck check = PasswordCheck::Wrong;
    try {
        check = CheckOperatorPassword(program_.session, program_.dbs.CommonDatabase, operatorName, Text1->text());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    if (check == PasswordCheck::TooManyWrong) {
        platform::information(this, kIllegalUserText);
        if (program_.endProgram) program_.endProgram(1);
        return;
    }
    if (check == PasswordCheck::Wrong) {
        platform::information(this, kWrongPasswordText);
        Text1->setFocus();
        return;
    }

    // CompleteLogin changes the session only when the whole login succeeds,
    // so a failure here leaves an interrupted session as it was.
    const LoginResult result = CompleteLogin(program_.session, program_.dbs, operatorName, accountSetEntry());
    if (!result.ok) {
        platform::information(this, result.message);
        return;
    }
    if (auto* main = dynamic_cast<LoginReceiver*>(program_.mainWindow)) main->loggedIn(result.rights, result.started);
    unload();
}

void FrmZT::deleteSet() {
    qint64 sets = 0;
    try {
        sets = program_.dbs.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT")).toLongLong();
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    if (sets == 0) {
        platform::information(this, kNoSetToDeleteText);
        return;
    }
    if (accountSetEntry().trimmed().isEmpty()) {
        platform::information(this, kNoSetChosenText);
        return;
    }
    // The deletion window takes the entry chosen in the list.
    if (Commands().open(QStringLiteral("FrmZTDEL"), program_, Opening{this, {}, accountSetEntry()})) refillAccountSets();
}

void FrmZT::unload() { done(QDialog::Accepted); }

FrmZT* ShowLoginWindow(Program& program) {
    auto* w = platform::showModeless(new FrmZT(program));
    w->Text1->setFocus();
    // The load shows nothing itself; an unreadable system file or an
    // unreachable common database is said once the window stands.
    if (!w->loadFailure().isEmpty()) platform::plain(w, w->loadFailure());
    return w;
}

}  // namespace vurn::start
