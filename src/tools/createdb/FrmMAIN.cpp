/*
 * Collects a server name and login, runs the creation of the common database behind a progress
 * bar, and then ends the program. The constructor ties button and field indexes to buttonClicked
 * and fieldFocused; button 1 leads to runCreation, which hands the login to CreateCommonDatabase
 * and calls end() on success. The quit button and the close box ask first and then go through
 * end() as well, where ended_ records that the decision has been made.
 */
#include "tools/createdb/FrmMAIN.h"

#include "db/connection.h"
#include "db/databases.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/server_login_fields.h"
#include "platform/skins.h"
#include "tools/createdb/create_common_database.h"
#include "platform/text_boxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QVBoxLayout>

namespace vurn::createdb {

// Each row overwrites the one before, so the highest ID wins: with IDs 1, 2 and 3 the FG of row 3
// counts, and if that is blank the default skin is used even when row 1 named one.
QString ReadSkinFromSystemFile() {
    QString skin;
    try {
        if (QFileInfo::exists(db::SystemFilePath())) {
            db::Connection c = db::Connection::openSqlite(db::SystemFilePath());
            db::Statement q(c, QStringLiteral("SELECT FG FROM SYSINI ORDER BY ID ASC"));
            q.exec();
            while (q.next()) skin = q.text(0).trimmed();
        }
    } catch (const db::DbError&) {
        // Without a readable system file the tool still runs, in the default skin.
    }
    return skin.isEmpty() ? platform::defaultSkin() : skin;
}

FrmMAIN::FrmMAIN(QWidget* parent) : platform::WorkingWindow(parent) {
    setWindowTitle(QStringLiteral("Ketro软件—Kelvara6.0建库程序"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4455, 2475);

    platform::buildServerLoginFields(this, Label1, TB1, db::CommonDatabaseName());

    QVBoxLayout* layout = platform::buildHelpFrame(this, Label2);
    PBar1 = new QProgressBar(layout->parentWidget());
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->setTextVisible(false);
    PBar1->hide();
    layout->addWidget(PBar1);

    auto* start = ImageButton1.add(1, new QPushButton(QStringLiteral("&J 建 库"), this));
    platform::placeTwips(start, 3120, 1470, 1155, 465);
    auto* quit = ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    platform::placeTwips(quit, 3120, 1950, 1155, 465);
    for (auto* b : {start, quit}) b->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });
    TB1.onGotFocus([this](int i) { fieldFocused(i); });

    endProgram = [] { QCoreApplication::exit(0); };
    skin_ = ReadSkinFromSystemFile();
    applySkin(skin_);
}

void FrmMAIN::fieldFocused(int index) {
    const QString help = platform::serverLoginHelpText(index);
    if (!help.isEmpty()) Label2->setText(help);
}

void FrmMAIN::buttonClicked(int index) {
    if (index == 1) {
        runCreation();
    } else if (index == 0) {
        if (platform::askYesNo(this, QStringLiteral("您确认要退出建库程序吗？"))) end();
    }
}

void FrmMAIN::runCreation() {
    ServerLogin login{platform::boxText(TB1(0)), platform::boxText(TB1(2)), TB1(3)->text()};
    // One step per statement, so the bar stands full when the run is done.
    PBar1->setRange(0, CreationStatementCount());
    PBar1->setValue(0);
    bool shown = false;
    // The callback first runs after a statement has succeeded, so a run that cannot reach the
    // server never shows the bar.
    QString failure = CreateCommonDatabase(login, [&] {
        if (!shown) {
            PBar1->show();
            shown = true;
        }
        PBar1->setValue(std::min(PBar1->maximum(), PBar1->value() + 1));
        // Lets the bar repaint during the blocking run while clicks and keys are held back, so the
        // start button cannot begin a second run inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!failure.isEmpty()) {
        PBar1->hide();
        platform::plain(this, failure);
        return;
    }
    platform::information(this, QStringLiteral("系统主库已经建立完毕！请重新运行 [Ketro软件—Kelvara6.0]，谢谢！ "));
    end();
}

void FrmMAIN::end() {
    // Set before anything else, so that a close event arriving from here on is accepted without
    // asking the user again.
    ended_ = true;
    hide();
    if (endProgram) endProgram();
}

void FrmMAIN::closeEvent(QCloseEvent* e) {
    if (ended_) {
        e->accept();
        return;
    }
    if (platform::askYesNo(this, QStringLiteral("您确认要退出建库程序吗？"))) {
        e->accept();
        end();
    } else {
        e->ignore();
    }
}

}  // namespace vurn::createdb
