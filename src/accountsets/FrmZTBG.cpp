/*
 * Asks for the month in which an account set starts and starts it. The constructor builds the date
 * picker and keeps the period label in step with it through showPeriod. The confirm button runs
 * confirm, which asks first, calls StartAccountSet and closes the window unless the start failed.
 */
#include "accountsets/FrmZTBG.h"

#include "accountsets/start_set.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

#include <QEvent>
#include <QGroupBox>

namespace vurn::accountsets {

using platform::placeTwips;

FrmZTBG::FrmZTBG(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("选择账套开始的时间"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4680, 2280);

    auto* frame = new QGroupBox(this);
    placeTwips(frame, 120, 60, 4440, 1485);
    auto* pickLabel = new QLabel(QStringLiteral("选择账套启用的时间(&T)："), frame);
    placeTwips(pickLabel, 240, 390, 2175, 255);
    DTP1 = new QDateEdit(frame);
    placeTwips(DTP1, 2415, 360, 1815, 300);
    DTP1->setCalendarPopup(true);
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    pickLabel->setBuddy(DTP1);
    auto* periodLabel = new QLabel(QStringLiteral("账套年月为："), frame);
    placeTwips(periodLabel, 240, 900, 2175, 255);
    Label3 = new QLabel(frame);
    placeTwips(Label3, 2415, 900, 1815, 255);

    auto* confirmButton = ImageButton1.add(1, new QPushButton(QStringLiteral("&Y 确 认"), this));
    placeTwips(confirmButton, 2085, 1680, 1155, 465);
    auto* quit = ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(quit, 3405, 1680, 1155, 465);
    for (auto* b : {confirmButton, quit}) b->setAutoDefault(false);
    // The handler goes by array index, not by position: 1 confirms although that button stands on
    // the left, and 0 quits.
    ImageButton1.onClicked([this](int i) {
        if (i == 1) confirm();
        else if (i == 0) reject();
    });

    keys().bindFocus(u'T', DTP1);

    // The period shown follows the picker: each change, a click, leaving it.
    connect(DTP1, &QDateEdit::dateChanged, this, &FrmZTBG::showPeriod);
    DTP1->installEventFilter(this);

    applySkin(session_.SkinFile);
    DTP1->setDate(today);
    // setDate signals only a real change, and a new QDateEdit already stands at 2000-01-01; the
    // direct call fills the label for that date too.
    showPeriod();
}

// The event is only observed: it goes on to the base class, so the picker still handles its clicks
// and focus changes.
bool FrmZTBG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DTP1 && (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonRelease))
        showPeriod();
    return platform::WorkingWindow::eventFilter(watched, event);
}

// The day plays no part: 2003-05-01 and 2003-05-17 both give the label for year 2003, month 5.
void FrmZTBG::showPeriod() {
    const QDate d = DTP1->date();
    Label3->setText(StartPeriodLabel(d.year(), d.month()));
}

void FrmZTBG::confirm() {
    // The date is read once, so the question and the start use the same month.
    const QDate d = DTP1->date();
    const int year = d.year();
    const int month = d.month();
    if (!platform::askYesNo(this, StartQuestionText(year, month))) return;
    const StartResult r = StartAccountSet(session_, dbs_, year, month);
    platform::information(this, r.message);
    switch (r.outcome) {
    case StartOutcome::Started:
        started_ = true;
        // The callback is optional. It runs after started_ is set and before accept closes the
        // window.
        if (started) started();
        accept();
        break;
    case StartOutcome::AlreadyStarted:
        // Started meanwhile from another workstation: nothing is left to do here.
        reject();
        break;
    // The window stays open after a failure, so the user can pick another month or try again.
    case StartOutcome::Failed: break;
    }
}

}  // namespace vurn::accountsets
