/*
 * Asks for the database mode, stores it and opens the window that comes next. Both buttons arrive
 * in one handler by index. Choosing confirms, writes through WriteFirstRun and moves on only if
 * that succeeds; quitting confirms and ends the program with nothing written.
 */
#include "start/FrmAADB.h"

#include "db/connection.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/skins.h"
#include "start/FrmCONN.h"
#include "start/FrmZT.h"
#include "start/first_run.h"

#include <QStyle>

namespace vurn::start {

FrmAADB::FrmAADB(Program& program, QWidget* parent) : platform::WorkingWindow(parent), program_(program) {
    setWindowTitle(kFirstRunCaption);
    // Fixed border, no control box: the window is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4680, 2685);

    Picture1 = new QLabel(this);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    platform::placeTwips(Picture1, 180, 180, 600, 600);

    SkinLabel1 = new QLabel(kFirstRunExplanation, this);
    SkinLabel1->setWordWrap(true);
    SkinLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::placeTwips(SkinLabel1, 900, 150, 3600, 900);

    auto* embedded = Option1.add(0, new QRadioButton(QStringLiteral("单机数据库（.vzd 单机）"), this));
    platform::placeTwips(embedded, 900, 1140, 3600, 300);
    auto* server = Option1.add(1, new QRadioButton(QStringLiteral("SQL数据库（网络/单机）"), this));
    platform::placeTwips(server, 900, 1500, 3600, 300);
    // One option is checked from the start and the two exclude each other, so choose needs to test
    // only option 0 and has no "nothing selected" case.
    embedded->setChecked(true);

    auto* chooseButton = ImageButton1.add(1, new QPushButton(QStringLiteral("&X 选 择"), this));
    platform::placeTwips(chooseButton, 2040, 2010, 1155, 465);
    auto* quitButton = ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    platform::placeTwips(quitButton, 3330, 2010, 1155, 465);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them unintended.
    for (QPushButton* b : {chooseButton, quitButton}) b->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    // The settings are not read yet: always the default skin.
    skin_ = applySkin(platform::defaultSkin());
}

void FrmAADB::buttonClicked(int index) {
    if (index == 1) choose();
    else if (index == 0) quit();
}

void FrmAADB::quit() {
    if (!platform::askYesNo(this, kFirstRunQuitQuestion)) return;
    // Nothing has been written: the next start shows this window again.
    if (program_.endProgram) program_.endProgram(0);
}

// The base class's reject is not called, so answering no to the question leaves the window open.
void FrmAADB::reject() { quit(); }

void FrmAADB::choose() {
    // Anything but a checked option 0 counts as server mode; the same value later picks the window
    // to open.
    const DatabaseMode mode = Option1(0)->isChecked() ? DatabaseMode::Embedded : DatabaseMode::Server;
    if (!platform::askYesNo(this, kFirstRunConfirmQuestion)) return;
    try {
        WriteFirstRun(program_.session, mode);
    } catch (const db::DbError& e) {
        // Nothing was written (one transaction); the window stays for another try.
        showError(e.userText());
        return;
    }
    if (mode == DatabaseMode::Embedded) ShowLoginWindow(program_);
    else ShowServerWindow(program_);
    // Closes through done because reject is overridden here and would ask the quit question after
    // a successful choice.
    done(QDialog::Accepted);
}

FrmAADB* ShowFirstRunWindow(Program& program) {
    return platform::showModeless(new FrmAADB(program));
}

}  // namespace vurn::start
