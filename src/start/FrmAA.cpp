/*
 * Shows a small splash while the program starts, then hands over to the first-run or login window.
 * The constructor is the whole load: it builds the splash, takes the instance lock, brings up the
 * main window and starts the timer. Each timeout runs tick, which asks StartupTick for an outcome
 * and then opens the next window, arms the timer again or ends the program. The splash keeps a
 * reference to the program object, which must outlive it.
 */
#include "start/FrmAA.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "start/FrmAADB.h"
#include "start/FrmZT.h"
#include "start/MDIFrmMAIN.h"
#include "start/startup.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace vurn::start {

FrmAA::FrmAA(Program& program, SingleInstanceLock& lock, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), program_(program) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(platform::programTitle());
    platform::fixTwipsSize(this, 4770, 1575);
    setCursor(Qt::WaitCursor);

    Picture1 = new QLabel(this);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    platform::placeTwips(Picture1, 300, 300, 600, 600);

    Label1 = new QLabel(platform::programTitle(), this);
    QFont captionFont = Label1->font();
    captionFont.setPointSize(captionFont.pointSize() + 6);
    captionFont.setBold(true);
    Label1->setFont(captionFont);
    Label1->setStyleSheet(QStringLiteral("color: #1f3a12; background: transparent;"));
    platform::placeTwips(Label1, 1080, 300, 3540, 600);

    auto* note = new QLabel(QStringLiteral("系统正在启动，请稍候……"), this);
    note->setStyleSheet(QStringLiteral("color: #3d5c2c; background: transparent;"));
    platform::placeTwips(note, 1080, 1050, 3540, 300);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickInterval);
    connect(Timer1, &QTimer::timeout, this, &FrmAA::tick);

    // A second copy goes before it shows anything of its own.
    if (!lock.acquire()) {
        platform::information(nullptr, kAlreadyRunningText);
        if (program_.endProgram) program_.endProgram(0);
        return;
    }

    // A main window that already exists is reused. The new object's pointer is not kept here, so
    // its constructor has to register it in program_.mainWindow, which the next line reads.
    if (!program_.mainWindow) new MDIFrmMAIN(program_);
    auto* main = static_cast<MDIFrmMAIN*>(program_.mainWindow);
    // The whole screen also where no window manager maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    main->openNavigator();
    // Blocks input to the main window while the startup is undecided; nothing in this class
    // enables it again.
    main->setEnabled(false);

    // The program formats every date itself, so no check of the system's date format is needed.

    if (const QScreen* screen = main->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    loaded_ = true;
    Timer1->start();
}

void FrmAA::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0xf7, 0xfc, 0xf3));
    g.setColorAt(1, QColor(0xb9, 0xde, 0xa4));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x7f, 0xb2, 0x6a));
    // A one-pixel outline extends one pixel past the rectangle's width and height, so without the
    // shrink the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrmAA::tick() {
    if (ticking_) return;
    ticking_ = true;
    // Stopped while the tick runs: its message box must not let another tick in.
    Timer1->stop();
    const StartupOutcome out = StartupTick(program_.session, program_.dbs);
    if (program_.mainWindow) program_.mainWindow->refreshStatusBar();  // the server panels
    switch (out.action) {
    case StartupAction::ShowFirstRun:
        ShowFirstRunWindow(program_);
        // ticking_ stays set here and on the login path, so a late tick before the splash is
        // deleted returns at once and opens no second window.
        unload();
        return;
    case StartupAction::ShowLogin:
        ShowLoginWindow(program_);
        unload();
        return;
    case StartupAction::Retry:
        platform::plain(this, out.message);
        ticking_ = false;
        // Armed only after the message is closed, so the next try comes a full interval later.
        Timer1->start();
        return;
    case StartupAction::EndProgram:
        if (out.informationIcon) platform::information(this, out.message);
        else platform::plain(this, out.message);
        ticking_ = false;
        // Exit code 1 for a failed start; a refused second copy ends with 0.
        if (program_.endProgram) program_.endProgram(1);
        return;
    }
}

void FrmAA::unload() {
    Timer1->stop();
    // WA_DeleteOnClose defers the deletion to the event loop, so tick can still return through
    // this object.
    close();
}

}  // namespace vurn::start
