#include "reports/report_dialog.h"

#include "platform/busy_cursor.h"
#include "platform/ctrl_keys.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/guarded_application.h"
#include "platform/text_fit.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

namespace vurn::reports {

namespace pr = platform::report;
using platform::placeTwips;

namespace report_dialog_layout {

// Twips of the frame's rows and columns.
constexpr int kMargin = 90;
constexpr int kFirstRow = 300;
constexpr int kRowPitch = 390;
constexpr int kBoxHeight = 285;
constexpr int kLabelLeft = 150;
constexpr int kLabelWidth = 1380;
constexpr int kBoxWidth = 2700;
constexpr int kFrameWidth = kLabelLeft + kLabelWidth + kBoxWidth + kLabelLeft;
constexpr int kPeriodLeft = 120;
constexpr int kPeriodPitch = 360;
constexpr int kOptionWidth = 1300;
constexpr int kYearWidth = 960;
constexpr int kMonthWidth = 780;
constexpr int kUnitWidth = 240;
constexpr int kDateWidth = 1500;
constexpr int kButtonGap = 105;
constexpr int kButtonWidth = 1155;
constexpr int kButtonHeight = 465;
constexpr int kButtonPitch = kButtonHeight + 120;

}  // namespace report_dialog_layout

namespace rdl = report_dialog_layout;

ReportDialog::ReportDialog(Session& session, db::Databases& databases, const ReportDialogSetup& setup,
                           QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), setup_(setup), today_(today) {
    setWindowTitle(setup_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    SpecialFrame1 = new QGroupBox(setup_.conditionsCaption, this);
    if (setup_.periodOptions) {
        buildPeriodFrame();
    } else {
        PBar1 = new QProgressBar(SpecialFrame1);
        PBar1->setTextVisible(false);
    }
    const QString captions[3] = {QStringLiteral("&Q 退 出"), QStringLiteral("&C 取 消"), QStringLiteral("&P 预 览")};
    const int indexes[3] = {setup_.quitButton, setup_.cancelButton, setup_.previewButton};
    for (int i = 0; i < 3; ++i) {
        if (indexes[i] < 0) continue;
        auto* b = ImageButton1.add(indexes[i], new QPushButton(captions[i], this));
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        if (computing_) return;
        if (i == setup_.quitButton) reject();
        else if (i == setup_.cancelButton) load();
        else if (i == setup_.previewButton) preview();
    });
}

ReportDialog::~ReportDialog() = default;

void ReportDialog::buildPeriodFrame() {
    // One row per option, the year and month beside their option, the dates
    // under theirs, the bar at the bottom; the frame's top follows the rows
    // of the condition frame, so layOut places it.
    prints::PeriodFrameLayout l;
    int row = 270;
    if (setup_.allVouchersOption) {
        l.options[0] = {rdl::kLabelLeft, row, rdl::kOptionWidth + 200, 255};
        row += rdl::kPeriodPitch;
    }
    l.options[1] = {rdl::kLabelLeft, row, rdl::kOptionWidth, 255};
    int left = rdl::kLabelLeft + rdl::kOptionWidth + 30;
    l.year = {left, row - 15, rdl::kYearWidth, rdl::kBoxHeight};
    l.yearUnit = {left + rdl::kYearWidth, row, rdl::kUnitWidth, 255};
    left += rdl::kYearWidth + rdl::kUnitWidth;
    l.month = {left, row - 15, rdl::kMonthWidth, rdl::kBoxHeight};
    l.monthUnit = {left + rdl::kMonthWidth, row, rdl::kUnitWidth, 255};
    row += rdl::kPeriodPitch;
    l.options[2] = {rdl::kLabelLeft, row, rdl::kOptionWidth + 200, 255};
    row += rdl::kPeriodPitch;
    const int dateLeft = rdl::kLabelLeft + 240;
    l.from = {dateLeft, row, rdl::kDateWidth, rdl::kBoxHeight};
    l.between = {dateLeft + rdl::kDateWidth, row + 15, rdl::kUnitWidth, 255};
    l.to = {dateLeft + rdl::kDateWidth + rdl::kUnitWidth, row, rdl::kDateWidth, rdl::kBoxHeight};
    l.unitAlignment = l.betweenAlignment = Qt::AlignCenter;
    row += rdl::kPeriodPitch + 30;
    barRow_ = row;
    periodHeight_ = row + 180 + 150;
    l.frame = {rdl::kPeriodLeft, 0, frameWidth() - 2 * rdl::kPeriodLeft, periodHeight_};
    period_ = std::make_unique<prints::PeriodFrame>(SpecialFrame1, l, prints::PeriodFrameIndexes{}, Option1, CB1, DTP1,
                                            setup_.allVouchersOption ? setup_.allVouchersText : QString());
    Frame2 = period_->frame();
    PBar1 = new QProgressBar(Frame2);
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->setTextVisible(false);
}

QLineEdit* ReportDialog::addBox(int index, const QString& label) {
    auto* box = TB1.add(index, new QLineEdit(SpecialFrame1));
    Label1.add(index, addField(label, box));
    return box;
}

QLabel* ReportDialog::addField(const QString& label, QWidget* box) {
    auto* l = new QLabel(label, SpecialFrame1);
    box->setParent(SpecialFrame1);
    l->setBuddy(box);
    if (const QChar key = platform::CtrlKeys::mnemonic(label); !key.isNull()) keys().bindFocus(key, box);
    rows_.push_back({l, box, nullptr, rdl::kRowPitch});
    laidOut_ = false;
    return l;
}

QLineEdit* ReportDialog::addHiddenBox(int index) {
    auto* box = TB1.add(index, new QLineEdit(SpecialFrame1));
    box->hide();
    return box;
}

QComboBox* ReportDialog::addCombo(int index, const QString& label, const QStringList& items) {
    auto* box = CB1.add(index, new QComboBox(SpecialFrame1));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    addField(label, box);
    return box;
}

QPushButton* ReportDialog::addPicker(QLineEdit* beside, std::function<void()> pick) {
    auto* dots = IB1.add(IB1.count(), new QPushButton(QStringLiteral("…"), SpecialFrame1));
    dots->setAutoDefault(false);
    connect(dots, &QPushButton::clicked, this, [this, pick = std::move(pick)] {
        if (!computing_ && pick) pick();
    });
    for (Row& r : rows_)
        if (r.box == beside) r.picker = dots;
    laidOut_ = false;
    return dots;
}

void ReportDialog::addRow(QWidget* widget, int heightTwips) {
    widget->setParent(SpecialFrame1);
    rows_.push_back({nullptr, widget, nullptr, heightTwips});
    laidOut_ = false;
}

QPushButton* ReportDialog::addButton(int index, const QString& caption, std::function<void()> action) {
    auto* b = ImageButton1.add(index, new QPushButton(caption, this));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (!computing_ && action) action();
    });
    laidOut_ = false;
    return b;
}

void ReportDialog::setSidePanel(QWidget* panel, int widthTwips) {
    panel->setParent(this);
    sidePanel_ = panel;
    sideWidth_ = widthTwips;
    laidOut_ = false;
}

void ReportDialog::reject() {
    if (!computing_) platform::WorkingWindow::reject();
}

void ReportDialog::closeEvent(QCloseEvent* event) {
    if (computing_) {
        event->ignore();
        return;
    }
    platform::WorkingWindow::closeEvent(event);
}

void ReportDialog::layOut() {
    int top = rdl::kFirstRow;
    for (const Row& r : rows_) {
        if (r.label) {
            placeTwips(r.label, rdl::kLabelLeft, top + 30, rdl::kLabelWidth, 255);
            const int width = frameWidth() - 2 * rdl::kLabelLeft - rdl::kLabelWidth - (r.picker ? rdl::kBoxHeight : 0);
            placeTwips(r.box, rdl::kLabelLeft + rdl::kLabelWidth, top, width, rdl::kBoxHeight);
            if (r.picker)
                placeTwips(r.picker, rdl::kLabelLeft + rdl::kLabelWidth + width, top, rdl::kBoxHeight, rdl::kBoxHeight);
        } else {
            placeTwips(r.box, rdl::kLabelLeft, top, frameWidth() - 2 * rdl::kLabelLeft, rowHeight(r) - 90);
        }
        top += rowHeight(r);
    }

    int frameHeight = 0;
    if (Frame2) {
        frameHeight = top + layOutPeriodFrame(top) + 120;
    } else {
        placeTwips(PBar1, rdl::kLabelLeft, top + 30, frameWidth() - 2 * rdl::kLabelLeft, 180);
        frameHeight = top + 30 + 180 + 150;
    }
    const int frameLeft = rdl::kMargin + (sidePanel_ ? sideWidth_ + rdl::kButtonGap : 0);
    placeTwips(SpecialFrame1, frameLeft, rdl::kMargin, frameWidth(), frameHeight);
    if (sidePanel_) placeTwips(sidePanel_, rdl::kMargin, rdl::kMargin, sideWidth_, frameHeight);

    // The buttons stand at the right, level with the frame's lower part:
    // preview, cancel, quit from the top.
    std::vector<int> order = setup_.buttonOrder;
    if (order.empty()) order = {setup_.previewButton, setup_.cancelButton, setup_.quitButton};
    for (int i : ImageButton1.indexes())
        if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    order.erase(std::remove_if(order.begin(), order.end(), [this](int i) { return !ImageButton1.contains(i); }),
                order.end());
    const int buttons = int(order.size());
    const int buttonLeft = frameLeft + frameWidth() + rdl::kButtonGap;
    const int buttonsTop =
        std::max(rdl::kMargin + 60, rdl::kMargin + frameHeight - buttons * rdl::kButtonPitch + 120);
    for (int i = 0; i < buttons; ++i)
        placeTwips(ImageButton1(order[size_t(i)]), buttonLeft, buttonsTop + i * rdl::kButtonPitch, rdl::kButtonWidth,
                   rdl::kButtonHeight);
    frameHeight = std::max(frameHeight, buttonsTop - rdl::kMargin + buttons * rdl::kButtonPitch);
    setFixedTwipsSize(buttonLeft + rdl::kButtonWidth + rdl::kMargin, rdl::kMargin + frameHeight + rdl::kMargin);
    for (int i : IB1.indexes()) platform::settleDotsButton(IB1(i));
    laidOut_ = true;
}

int ReportDialog::frameWidth() const { return setup_.frameWidth > 0 ? setup_.frameWidth : rdl::kFrameWidth; }

// A row of its own control that gives no height is as tall as the control
// needs in the skin it shows in, with the rows' gap below it.
int ReportDialog::rowHeight(const Row& r) const {
    if (r.heightTwips > 0) return r.heightTwips;
    r.box->ensurePolished();
    const int pixels = std::max(r.box->sizeHint().height(), r.box->minimumSizeHint().height());
    return pixels * 15 + 90;
}

int ReportDialog::layOutPeriodFrame(int top) {
    const int periodWidth = frameWidth() - 2 * rdl::kPeriodLeft;
    placeTwips(PBar1, rdl::kLabelLeft, barRow_, periodWidth - 2 * rdl::kLabelLeft, 180);
    placeTwips(Frame2, rdl::kPeriodLeft, top, periodWidth, periodHeight_);
    return periodHeight_;
}

void ReportDialog::placeControls() {
    if (!laidOut_) layOut();
}

void ReportDialog::fillYears(QComboBox* box) {
    try {
        prints::loadPeriodBoxes(box, nullptr, nullptr, nullptr, dbs_.AccountSetDatabase, session_.CurMonth, today_);
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
}

void ReportDialog::load() {
    applySkin(session_.SkinFile);
    // The calendar year, which need not be a listed one; the account month.
    try {
        if (period_) period_->load(dbs_.AccountSetDatabase, session_.CurMonth, today_, setup_.defaultMode);
        else prints::loadPeriodBoxes(CB1.find(1), CB1.find(2), DTP1.find(0), DTP1.find(1), dbs_.AccountSetDatabase,
                             session_.CurMonth, today_);
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
    for (int i : TB1.indexes()) TB1(i)->clear();
    PBar1->setValue(0);
    if (loadSteps_) loadSteps_();
}

void ReportDialog::choosePeriod(prints::DateMode mode) {
    // Without the options the dialog's own period boxes stay as it set them.
    if (period_) period_->choose(mode);
}

prints::DateMode ReportDialog::chosenPeriod() const { return period_ ? period_->chosen() : setup_.defaultMode; }

prints::ReportConditions ReportDialog::snapshot() const {
    prints::ReportConditions c;
    c.period.mode = chosenPeriod();
    if (const QComboBox* year = CB1.find(1)) c.period.yearText = year->currentText();
    if (const QComboBox* month = CB1.find(2)) c.period.monthText = month->currentText();
    if (const QDateEdit* first = DTP1.find(0)) c.period.from = first->date();
    if (const QDateEdit* last = DTP1.find(1)) c.period.to = last->date();
    for (int i : TB1.indexes()) c.texts[i] = TB1(i)->text();
    for (int i : CB1.indexes())
        if (i != 1 && i != 2) c.combos[i] = CB1(i)->currentText();
    c.caption = windowTitle();
    return c;
}

void ReportDialog::showProgress(int value, int maximum) {
    PBar1->setMaximum(std::max(maximum, 1));
    PBar1->setValue(std::min(value, PBar1->maximum()));
    // A report of many rows repaints a few times a second, not once a row.
    if (!isVisible() || (painted_.isValid() && painted_.elapsed() < 40)) return;
    painted_.start();
    PBar1->repaint();
    // The bar repaints; the user's input waits until the preview ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ReportDialog::preview(pr::Destination destination, const QString& pdfPath) {
    if (computing_) return false;
    const prints::ReportConditions conditions = snapshot();
    if (const auto refusal = prints::refusePeriod(conditions.period)) {
        platform::information(this, *refusal);
        return false;
    }
    std::optional<prints::ReportRun> run;
    try {
        run = run_ ? run_(conditions) : std::nullopt;
    } catch (...) {
        platform::showError(this, platform::exceptionText(std::current_exception()));
        return false;
    }
    if (!run) return false;

    pr::PreparedReport prepared;
    bool failed = false;
    QString failure;
    {
        // Input is off while the table fills: no second preview, no cancel,
        // no picker can act on a half-written table.
        computing_ = true;
        painted_.invalidate();
        setEnabled(false);
        platform::BusyCursor busy;
        try {
            prepared = prints::FillReport(session_, dbs_, *run, [this](int v, int m) { showProgress(v, m); });
        } catch (...) {
            failed = true;
            failure = platform::exceptionText(std::current_exception());
        }
        setEnabled(true);
        computing_ = false;
    }
    if (failed) {
        platform::showError(this, failure);
        return false;
    }
    return pr::deliverReport(this, prepared, destination, pdfPath);
}

}  // namespace vurn::reports
