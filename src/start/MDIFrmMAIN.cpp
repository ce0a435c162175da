#include "start/MDIFrmMAIN.h"

#include "common/account_period.h"
#include "common/operation_log.h"
#include "db/connection.h"
#include "platform/commands.h"
#include "platform/dialogs.h"
#include "platform/guarded_application.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/help_window.h"
#include "platform/links.h"
#include "platform/pictures.h"
#include "platform/progress_window.h"
#include "platform/status_bar.h"
#include "start/FrmAADH.h"
#include "start/FrmZT.h"
#include "start/login.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolBar>

#include <exception>

namespace vurn::start {
namespace {

const QString kSystemMenu = QStringLiteral("XTGL");
const QString kStartSetItem = QStringLiteral("BZT");
const QString kAddSetCaption = QStringLiteral("&A 新增账套");
const QString kDeleteSetCaption = QStringLiteral("&D 删除账套");

// The client area: the workspace colour with the program's name drawn
// faintly in its lower right corner as the background picture.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont f = font();
        f.setPixelSize(36);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0xBE, 0xBE, 0xBE));
        p.drawText(rect().adjusted(0, 0, -24, -16), Qt::AlignRight | Qt::AlignBottom, platform::programTitle());
    }
};

// Pictures of the thirteen command buttons, by index.
QString buttonPicture(int index) {
    switch (index) {
    case 1: return QStringLiteral("CONTEXT.GIF");
    case 3: return QStringLiteral("KC.GIF");
    case 5: return QStringLiteral("BWB.GIF");
    case 7: return QStringLiteral("D_DH.GIF");
    case 9: return QStringLiteral("LL.GIF");
    case 11: return QStringLiteral("D_KC.GIF");
    case 13: return QStringLiteral("MC.GIF");
    case 15: return QStringLiteral("EDIT.GIF");
    case 17: return QStringLiteral("D_help.GIF");
    case 19: return QStringLiteral("BEIF.GIF");
    case 21: return QStringLiteral("EMAIL.GIF");
    case 23: return QStringLiteral("LINK.GIF");
    case 25: return QStringLiteral("CANCEL.GIF");
    default: return QString();
    }
}

const ToolbarButton* findButton(int index) {
    for (const ToolbarButton& b : ToolbarButtons())
        if (b.index == index) return &b;
    return nullptr;
}

// The registry name of what an item's command opens; empty when it needs
// nothing registered (help, the mail link, logout, quit, the log-only items).
QString registeredName(const MenuEntry& e) {
    switch (e.command) {
    case CommandKind::ShowWindow:
    case CommandKind::MonthEnd: return e.window;
    // The backup shows no window: the account-set windows register the whole
    // command (question, log row, backup) under the item's name.
    case CommandKind::Backup: return e.name;
    default: return QString();
    }
}

}  // namespace

MDIFrmMAIN::MDIFrmMAIN(Program& program, QWidget* parent) : MainFrame(parent), program_(program) {
    program_.mainWindow = this;
    program_.session.RelogPending = 0;

    setWindowTitle(platform::programTitle());
    setWindowIcon(platform::loadPictureIcon(QStringLiteral("D_KC.GIF")));
    setWindowState(Qt::WindowMaximized);

    clientArea_ = new ClientArea(this);
    setCentralWidget(clientArea_);

    buildMenus();
    buildToolbar();

    SBar1 = new platform::StatusBar(this);
    setStatusBar(SBar1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &MDIFrmMAIN::tick);
    Timer1->start();
    tick();

    updateEnabledStates();
}

MDIFrmMAIN::~MDIFrmMAIN() {
    if (program_.mainWindow == this) program_.mainWindow = nullptr;
}

void MDIFrmMAIN::buildMenus() {
    for (const MenuEntry& e : MenuTable()) {
        QMenu* parent = menus_.value(e.parent, nullptr);
        switch (e.kind) {
        case MenuEntryKind::TopMenu: {
            QMenu* m = menuBar()->addMenu(e.caption);
            m->setObjectName(e.name);
            m->menuAction()->setObjectName(e.name);
            menus_.insert(e.name, m);
            connect(m, &QMenu::aboutToShow, this, &MDIFrmMAIN::updateEnabledStates);
            break;
        }
        case MenuEntryKind::SubMenu: {
            QMenu* m = parent->addMenu(e.caption);
            m->setObjectName(e.name);
            m->menuAction()->setObjectName(e.name);
            menus_.insert(e.name, m);
            break;
        }
        case MenuEntryKind::Separator: {
            QAction* s = parent->addSeparator();
            s->setVisible(e.visible);
            break;
        }
        case MenuEntryKind::Item: {
            QAction* a = parent->addAction(e.caption);
            a->setObjectName(e.name);
            a->setVisible(e.visible);
            a->setEnabled(e.enabledAtDesign);
            const QString name = e.name;
            connect(a, &QAction::triggered, this, [this, name] { runCommand(name, CommandSource::Menu); });
            items_.insert(e.name, a);
            break;
        }
        }
    }
}

void MDIFrmMAIN::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(platform::twips(360), platform::twips(360)));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    for (int index = 1; index <= 25; ++index) {
        const ToolbarButton* b = findButton(index);
        if (!b) {
            buttons_.insert(index, Toolbar1->addSeparator());
            continue;
        }
        QAction* a = Toolbar1->addAction(platform::loadPictureIcon(buttonPicture(index)), b->toolTip);
        a->setToolTip(b->toolTip);
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        if (index == 1) {
            // Two-state, pressed at design: the start-up opens the navigator.
            a->setCheckable(true);
            a->setChecked(true);
            connect(a, &QAction::triggered, this, [this](bool pressed) { navigatorButtonClicked(pressed); });
        } else {
            connect(a, &QAction::triggered, this, [this, index] { toolbarClicked(index); });
        }
        buttons_.insert(index, a);
    }
}

void MDIFrmMAIN::refreshStatusBar() { SBar1->refresh(program_.session); }

void MDIFrmMAIN::showStartedSet() {
    applyMenuStates(MenuStatesAfterLogin(program_.session.OperatorRights, true, menuStates()));
    refreshStatusBar();
}

void MDIFrmMAIN::tick() {
    program_.session.ClockText = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The whole bar follows the session, so a login or a new period shows
    // within half a second whoever changed it.
    refreshStatusBar();
}

// ---- menu states ------------------------------------------------------------

void MDIFrmMAIN::applyMenuStates(const MenuStates& states) {
    states_ = states;
    updateEnabledStates();
}

MenuStates MDIFrmMAIN::menuStates() const { return states_; }

void MDIFrmMAIN::loggedIn(const Rights& rights, bool started) {
    setEnabled(true);
    applyMenuStates(MenuStatesAfterLogin(rights, started, menuStates()));
    refreshStatusBar();
    // A file's builds run here, before the window is used; the modal
    // progress window keeps the user out meanwhile and says why he waits.
    // They start as soon as it shows: unlike a query's, this window adds no
    // wait of its own.
    indexBuilds_.start(program_.session, program_.dbs.AccountSetDatabase, [this](const std::function<void()>& build) {
        platform::ProgressWindow w(this, 0);
        w.run([&](platform::ProgressWindow& p) {
            // Drawn with its text before the builds hold the thread.
            p.setValue(0);
            build();
            return true;
        });
    });
}

void MDIFrmMAIN::refreshCommandStates() { updateEnabledStates(); }

void MDIFrmMAIN::updateEnabledStates() {
    for (const MenuEntry& e : MenuTable()) {
        switch (e.kind) {
        case MenuEntryKind::TopMenu:
        case MenuEntryKind::SubMenu:
            menus_.value(e.name)->menuAction()->setEnabled(states_.enabled(e.name));
            break;
        case MenuEntryKind::Item:
            items_.value(e.name)->setEnabled(e.enabledAtDesign && states_.enabled(e.name) && commandAvailable(e.name));
            break;
        case MenuEntryKind::Separator: break;
        }
    }
    if (navigator_) navigator_->refreshCommandStates();
}

QAction* MDIFrmMAIN::menuItem(const QString& name) const {
    if (QAction* a = items_.value(name, nullptr)) return a;
    QMenu* m = menus_.value(name, nullptr);
    return m ? m->menuAction() : nullptr;
}

QMenu* MDIFrmMAIN::topMenu(const QString& name) const { return menus_.value(name, nullptr); }

bool MDIFrmMAIN::menuEnabled(const QString& name) const {
    QMenu* m = menus_.value(name, nullptr);
    return m && m->menuAction()->isEnabled();
}

// ---- rights -----------------------------------------------------------------

bool MDIFrmMAIN::commandAvailable(const QString& itemName) {
    const MenuEntry* e = findMenuEntry(itemName);
    if (!e || e->kind != MenuEntryKind::Item || e->command == CommandKind::None) return false;
    const QString name = registeredName(*e);
    return name.isEmpty() || Commands().has(name);
}

bool MDIFrmMAIN::accountSetStarted() const {
    return common::accountSetStarted(program_.session, program_.dbs.AccountSetDatabase);
}

bool MDIFrmMAIN::mayUseTopMenu(const QString& topMenu) const {
    const Rights& rights = program_.session.OperatorRights;
    if (topMenu == kSystemMenu) return rights.XTGL;
    if (!rightMenus().contains(topMenu)) return true;  // the help menu
    return allowsTopMenu(rights, topMenu) && accountSetStarted();
}

bool MDIFrmMAIN::mayUseItem(const QString& itemName) const {
    const MenuEntry* e = findMenuEntry(itemName);
    if (!e || !mayUseTopMenu(e->topMenu)) return false;
    // Under "系统管理(&X)" the start of the set is open only before it, the
    // other items only after it.
    if (e->topMenu == kSystemMenu) return (e->name == kStartSetItem) != accountSetStarted();
    return true;
}

// ---- commands ---------------------------------------------------------------

void MDIFrmMAIN::runCommand(const QString& itemName) { runCommand(itemName, CommandSource::Menu); }

CommandOutcome MDIFrmMAIN::runCommand(const QString& itemName, CommandSource source) {
    const MenuEntry* e = findMenuEntry(itemName);
    if (!e || !commandAvailable(itemName)) return CommandOutcome::Unavailable;
    // The session's rights decide, whatever a menu's state shows. The toolbar
    // and the navigator stand for the top menu, not for the item.
    if (const auto stop = refusal([&] {
            return source == CommandSource::Menu ? mayUseItem(e->name) : mayUseTopMenu(e->topMenu);
        }))
        return *stop;
    // The toolbar and the navigator reach the system items of a set not yet
    // started, which the menu keeps closed: the window is told the guard let
    // it through, so it does not refuse after the log row stands.
    return execute(*e, source != CommandSource::Menu);
}

std::optional<CommandOutcome> MDIFrmMAIN::refusal(const std::function<bool()>& mayUse) {
    try {
        if (mayUse()) return std::nullopt;
    } catch (const db::DbError& e) {
        // A set whose state cannot be read is no missing right: the user
        // reads what failed (a lost connection as such), never the rights text.
        platform::showError(this, e.userText());
        return CommandOutcome::Failed;
    }
    platform::information(this, kNoRightText);
    return CommandOutcome::Refused;
}

bool MDIFrmMAIN::writeLog(const QString& action) {
    try {
        WriteOperationLog(program_.session, program_.dbs, action);
        return true;
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
        return false;
    }
}

CommandOutcome MDIFrmMAIN::execute(const MenuEntry& e, bool byTopMenu) {
    switch (e.command) {
    case CommandKind::None: return CommandOutcome::Unavailable;
    case CommandKind::ShowWindow:
        if (!writeLog(e.logText)) return CommandOutcome::Failed;
        return showWindow(e, byTopMenu);
    case CommandKind::LogOnly: return writeLog(e.logText) ? CommandOutcome::Done : CommandOutcome::Failed;
    case CommandKind::MonthEnd:
        if (!platform::askYesNo(this, MonthEndQuestion(program_.session))) return CommandOutcome::Declined;
        if (!writeLog(e.logText)) return CommandOutcome::Failed;
        return showWindow(e, byTopMenu);
    case CommandKind::Backup:
        runRegistered(e.name, Opening{this, {}, {}});
        return CommandOutcome::Done;
    case CommandKind::Help:
        if (!writeLog(e.logText)) return CommandOutcome::Failed;
        platform::HelpWindow::showHelp(this, platform::HelpWindow::startTopic());
        return CommandOutcome::Done;
    case CommandKind::MailLink:
        if (!writeLog(e.logText)) return CommandOutcome::Failed;
        // The desktop's mail program reports its own failures.
        platform::openLink(platform::mailLink(contactMailAddress()));
        return CommandOutcome::Done;
    case CommandKind::Logout: logout(); return CommandOutcome::Done;
    case CommandKind::Quit: return quit();
    }
    return CommandOutcome::Unavailable;
}

CommandOutcome MDIFrmMAIN::showWindow(const MenuEntry& e, bool byTopMenu) {
    for (const auto& [name, text] : e.modeValues) StoreModeValue(name, text);
    Opening opening{this, WindowSetup{e.windowCaption, e.framesShown, e.framesHidden}, {}};
    opening.admittedBeforeStart = byTopMenu;
    runRegistered(e.window, opening);
    return CommandOutcome::Done;
}

void MDIFrmMAIN::runRegistered(const QString& name, const Opening& opening) {
    // A failure inside an opened window is that window's; one that escapes
    // it is shown rather than ending the program.
    try {
        Commands().open(name, program_, opening);
    } catch (const std::exception&) {
        platform::showError(this, platform::exceptionText(std::current_exception()));
    }
}

void MDIFrmMAIN::logout() {
    // The session goes on unchanged behind the login window: a failed log
    // row must not keep the operator from leaving.
    writeLog(QStringLiteral("系统注销"));
    program_.session.RelogPending = 1;
    setEnabled(false);
    if (FrmZT* login = ShowLoginWindow(program_)) {
        for (QAbstractButton* b : login->findChildren<QAbstractButton*>())
            if (b->text() == kAddSetCaption || b->text() == kDeleteSetCaption) b->setEnabled(false);
    }
}

CommandOutcome MDIFrmMAIN::quit() {
    if (!platform::askYesNo(this, kQuitQuestion)) return CommandOutcome::Declined;
    writeLog(QStringLiteral("退出系统"));
    // No further close event asks again.
    quitting_ = true;
    if (program_.endProgram) program_.endProgram(0);
    return CommandOutcome::Done;
}

QString MDIFrmMAIN::contactMailAddress() { return QStringLiteral("service@ketro.example.com"); }

void MDIFrmMAIN::closeEvent(QCloseEvent* event) {
    if (quitting_) {
        event->accept();
        return;
    }
    // Every attempt to close asks the quit question; the close itself is
    // cancelled, and Yes ends the program.
    event->ignore();
    quit();
}

// ---- toolbar ----------------------------------------------------------------

QAction* MDIFrmMAIN::toolbarButton(int index) const { return buttons_.value(index, nullptr); }

void MDIFrmMAIN::clickToolbarButton(int index) {
    QAction* a = toolbarButton(index);
    if (a && a->isEnabled() && !a->isSeparator()) a->trigger();
}

void MDIFrmMAIN::toolbarClicked(int index) {
    const ToolbarButton* b = findButton(index);
    if (!b || b->command.isEmpty()) return;
    if (!b->guard.isEmpty() && refusal([&] { return mayUseTopMenu(b->guard); })) return;
    runCommand(b->command, CommandSource::Toolbar);
}

void MDIFrmMAIN::navigatorButtonClicked(bool pressed) {
    // The button's new state decides, whatever became of the panel meanwhile.
    writeLog(pressed ? kNavigatorOpenLogText : kNavigatorCloseLogText);
    if (pressed) openNavigator();
    else closeNavigator();
}

// ---- navigator --------------------------------------------------------------

FrmAADH* MDIFrmMAIN::navigator() const { return navigator_.data(); }

void MDIFrmMAIN::openNavigator() {
    if (!navigator_) navigator_ = new FrmAADH(*this, clientArea_);
    navigator_->move(0, 0);
    navigator_->show();
    navigator_->raise();
}

void MDIFrmMAIN::closeNavigator() {
    if (!navigator_) return;
    FrmAADH* panel = navigator_.data();
    navigator_ = nullptr;
    panel->hide();
    panel->deleteLater();
}

}  // namespace vurn::start
