/*
 * Builds the dialog that takes a server, a login and a password, tries them and stores them for
 * later starts. Clicks arrive by button index in buttonClicked, which hands them to
 * testConnection, save or quit. The save button carries the progress between these steps: it
 * starts disabled, and a successful test enables it. A failed test or a confirmed quit abandons
 * the set-up and then ends the program, while a save ends it only when the result is Saved.
 */
#include "start/FrmCONN.h"

#include "db/connection.h"
#include "db/databases.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/server_login_fields.h"
#include "platform/skins.h"
#include "platform/text_boxes.h"
#include "start/data_source.h"
#include "start/login.h"
#include "start/server_connection.h"

#include <QApplication>
#include <QStyle>

namespace vurn::start {

FrmCONN::FrmCONN(Program& program, QWidget* parent) : platform::WorkingWindow(parent), program_(program) {
    setWindowTitle(kServerDialogCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4455, 2475);

    // Must come before the lines below that reach into TB1, because this call fills the array they
    // index.
    platform::buildServerLoginFields(this, Label1, TB1, db::CommonDatabaseName());
    // The server and the login are kept in DBINI (the password is not).
    platform::limitToColumn(TB1(0), db::DatabaseKind::System, QStringLiteral("DBINI"), QStringLiteral("SERVER"));
    platform::limitToColumn(TB1(2), db::DatabaseKind::System, QStringLiteral("DBINI"), QStringLiteral("UID"));

    Picture1 = new QLabel(this);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    platform::placeTwips(Picture1, 3480, 240, 600, 600);

    platform::buildHelpFrame(this, Label2);

    // The array index, not the position, selects the action in buttonClicked. The buttons are
    // created from top to bottom, so Qt's default tab order runs save, test, quit.
    auto* saveButton = ImageButton1.add(2, new QPushButton(QStringLiteral("&S 保 存"), this));
    platform::placeTwips(saveButton, 3120, 990, 1155, 465);
    saveButton->setEnabled(false);
    auto* testButton = ImageButton1.add(1, new QPushButton(QStringLiteral("测试连接"), this));
    platform::placeTwips(testButton, 3120, 1470, 1155, 465);
    auto* quitButton = ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    platform::placeTwips(quitButton, 3120, 1950, 1155, 465);
    // In a QDialog, push buttons are auto-default, so Enter in a text box would otherwise press
    // one of them.
    for (QPushButton* b : {saveButton, testButton, quitButton}) b->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });
    TB1.onGotFocus([this](int i) { boxFocused(i); });

    // Ctrl+Q and Ctrl+S come from the captions (saving only once a test has
    // succeeded and enabled the button); the labels' letters focus their boxes.
    keys().bindFocus(u'I', TB1(0));
    keys().bindFocus(u'N', TB1(2));
    keys().bindFocus(u'P', TB1(3));

    // The settings are not read yet: always the default skin.
    skin_ = applySkin(platform::defaultSkin());
}

void FrmCONN::boxFocused(int index) {
    // An index without help text leaves the previous text standing.
    const QString help = platform::serverLoginHelpText(index);
    if (!help.isEmpty()) Label2->setText(help);
}

void FrmCONN::buttonClicked(int index) {
    switch (index) {
    case 0: quit(); break;
    case 1: testConnection(); break;
    case 2: save(); break;
    default: break;
    }
}

void FrmCONN::testConnection() {
    const QString server = platform::boxText(TB1(0)).trimmed();
    // Server and login lose surrounding blanks; the password is passed exactly as typed, since
    // blanks may belong to it.
    const QString login = platform::boxText(TB1(2)).trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ServerTestResult result = TestServerConnection(server, login, TB1(3)->text());
    // Override cursors stack, so this undoes the one set above, before a message box opens under a
    // wait cursor.
    QApplication::restoreOverrideCursor();
    if (result.ok) {
        platform::information(this, result.message);
        // Only printing needs the data source: a refusal does not stop the set-up.
        CreateSqlServerDsn(kDataSourceName, login, server);
        ImageButton1(2)->setEnabled(true);
        return;
    }
    platform::information(this, result.message);
    try {
        AbandonServerSetup();
    } catch (const db::DbError& e) {
        // A failed clean-up is only reported; the program still ends, with code 1.
        showError(e.userText());
    }
    if (program_.endProgram) program_.endProgram(1);
}

void FrmCONN::save() {
    QString error;
    ServerSaveResult result;
    try {
        result = SaveServerData(platform::boxText(TB1(0)), platform::boxText(TB1(2)), TB1(3)->text(), &error);
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    if (result == ServerSaveResult::PasswordFileFailed) {
        // Without the password no later start could connect: the dialog stays for another try.
        showError(error);
        return;
    }
    platform::information(this, messageOf(result));
    // Any other result shows its message and leaves the dialog open.
    if (result == ServerSaveResult::Saved && program_.endProgram) program_.endProgram(0);
}

void FrmCONN::quit() {
    if (!platform::askYesNo(this, kQuitQuestion)) return;
    try {
        AbandonServerSetup();
    } catch (const db::DbError& e) {
        showError(e.userText());
    }
    if (program_.endProgram) program_.endProgram(0);
}

// QDialog::reject is not called, so answering No keeps the dialog on screen.
void FrmCONN::reject() { quit(); }

// The dialog keeps a reference to the program, which must therefore outlive it.
FrmCONN* ShowServerWindow(Program& program) {
    return platform::showModeless(new FrmCONN(program));
}

}  // namespace vurn::start
