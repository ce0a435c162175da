#include "reports/report_dialog.h"

#include "common/account_period.h"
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
    Option1.onClicked([this](int i) { choosePeriod(DateMode(i)); });
}

ReportDialog::~ReportDialog() = default;

void ReportDialog::buildPeriodFrame() {
    Frame2 = new QGroupBox(QStringLiteral("日期限定"), SpecialFrame1);
    if (setup_.allVouchersOption) Option1.add(0, new QRadioButton(setup_.allVouchersText, Frame2));
    Option1.add(1, new QRadioButton(QStringLiteral("按账套年月"), Frame2));
    Option1.add(2, new QRadioButton(QStringLiteral("按业务日期"), Frame2));
    for (int i : {1, 2}) {
        auto* c = CB1.add(i, new QComboBox(Frame2));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int i : {0, 1}) {
        auto* d = DTP1.add(i, new QDateEdit(Frame2));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    }
    for (const char* text : {"年", "月", "至"}) {
        auto* l = new QLabel(QString::fromUtf8(text), Frame2);
        l->setAlignment(Qt::AlignCenter);
        periodLabels_.push_back(l);
    }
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
            const int width = rdl::kBoxWidth - (r.picker ? rdl::kBoxHeight : 0);
            placeTwips(r.box, rdl::kLabelLeft + rdl::kLabelWidth, top, width, rdl::kBoxHeight);
            if (r.picker)
                placeTwips(r.picker, rdl::kLabelLeft + rdl::kLabelWidth + width, top, rdl::kBoxHeight, rdl::kBoxHeight);
        } else {
            placeTwips(r.box, rdl::kLabelLeft, top, rdl::kFrameWidth - 2 * rdl::kLabelLeft, r.heightTwips - 90);
        }
        top += r.heightTwips;
    }

    int frameHeight = 0;
    if (Frame2) {
        frameHeight = top + layOutPeriodFrame(top) + 120;
    } else {
        placeTwips(PBar1, rdl::kLabelLeft, top + 30, rdl::kFrameWidth - 2 * rdl::kLabelLeft, 180);
        frameHeight = top + 30 + 180 + 150;
    }
    const int frameLeft = rdl::kMargin + (sidePanel_ ? sideWidth_ + rdl::kButtonGap : 0);
    placeTwips(SpecialFrame1, frameLeft, rdl::kMargin, rdl::kFrameWidth, frameHeight);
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
    const int buttonLeft = frameLeft + rdl::kFrameWidth + rdl::kButtonGap;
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

int ReportDialog::layOutPeriodFrame(int top) {
    // One row per option, the year and month beside their option, the dates
    // under theirs, the bar at the bottom.
    const int periodWidth = rdl::kFrameWidth - 2 * rdl::kPeriodLeft;
    int row = 270;
    auto option = [&](int i) {
        if (QRadioButton* o = Option1.find(i)) placeTwips(o, rdl::kLabelLeft, row, rdl::kOptionWidth + 200, 255);
    };
    if (Option1.contains(0)) {
        option(0);
        row += rdl::kPeriodPitch;
    }
    option(1);
    Option1(1)->resize(platform::twips(rdl::kOptionWidth), Option1(1)->height());
    int left = rdl::kLabelLeft + rdl::kOptionWidth + 30;
    placeTwips(CB1(1), left, row - 15, rdl::kYearWidth, rdl::kBoxHeight);
    placeTwips(periodLabels_[0], left + rdl::kYearWidth, row, rdl::kUnitWidth, 255);
    left += rdl::kYearWidth + rdl::kUnitWidth;
    placeTwips(CB1(2), left, row - 15, rdl::kMonthWidth, rdl::kBoxHeight);
    placeTwips(periodLabels_[1], left + rdl::kMonthWidth, row, rdl::kUnitWidth, 255);
    row += rdl::kPeriodPitch;
    option(2);
    row += rdl::kPeriodPitch;
    const int dateLeft = rdl::kLabelLeft + 240;
    placeTwips(DTP1(0), dateLeft, row, rdl::kDateWidth, rdl::kBoxHeight);
    placeTwips(periodLabels_[2], dateLeft + rdl::kDateWidth, row + 15, rdl::kUnitWidth, 255);
    placeTwips(DTP1(1), dateLeft + rdl::kDateWidth + rdl::kUnitWidth, row, rdl::kDateWidth, rdl::kBoxHeight);
    row += rdl::kPeriodPitch + 30;
    placeTwips(PBar1, rdl::kLabelLeft, row, periodWidth - 2 * rdl::kLabelLeft, 180);
    const int periodHeight = row + 180 + 150;
    placeTwips(Frame2, rdl::kPeriodLeft, top, periodWidth, periodHeight);
    return periodHeight;
}

void ReportDialog::placeControls() {
    if (!laidOut_) layOut();
}

void ReportDialog::fillYears(QComboBox* box) {
    box->clear();
    try {
        box->addItems(common::accountYears(dbs_.AccountSetDatabase));
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
    box->setEditText(QString::number(today_.year()));
}

void ReportDialog::load() {
    applySkin(session_.SkinFile);
    if (QComboBox* month = CB1.find(2)) {
        month->clear();
        for (int m = 1; m <= 12; ++m) month->addItem(QString::number(m));
        month->setCurrentIndex(0);
    }
    // The calendar year, which need not be a listed one; the account month.
    if (QComboBox* year = CB1.find(1)) fillYears(year);
    if (QComboBox* month = CB1.find(2)) month->setEditText(session_.CurMonth);
    for (int i : TB1.indexes()) TB1(i)->clear();
    choosePeriod(setup_.defaultMode);
    if (QDateEdit* last = DTP1.find(1)) last->setDate(today_);
    if (QDateEdit* first = DTP1.find(0)) first->setDate(today_.addDays(-30));
    PBar1->setValue(0);
    if (loadSteps_) loadSteps_();
}

void ReportDialog::choosePeriod(DateMode mode) {
    // Without the options the dialog's own period boxes stay as it set them.
    if (!setup_.periodOptions) return;
    if (mode == DateMode::All && !Option1.contains(0)) mode = DateMode::AccountPeriod;
    Option1(int(mode))->setChecked(true);
    const bool byPeriod = mode == DateMode::AccountPeriod;
    const bool byDates = mode == DateMode::BusinessDates;
    CB1(1)->setEnabled(byPeriod);
    CB1(2)->setEnabled(byPeriod);
    DTP1(0)->setEnabled(byDates);
    DTP1(1)->setEnabled(byDates);
}

DateMode ReportDialog::chosenPeriod() const {
    if (!setup_.periodOptions) return setup_.defaultMode;
    for (int i : Option1.indexes())
        if (Option1(i)->isChecked()) return DateMode(i);
    return Option1.contains(0) ? DateMode::All : DateMode::AccountPeriod;
}

ReportConditions ReportDialog::snapshot() const {
    ReportConditions c;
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
    const ReportConditions conditions = snapshot();
    if (const auto refusal = refusePeriod(conditions.period)) {
        platform::information(this, *refusal);
        return false;
    }
    std::optional<ReportRun> run;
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
            prepared = FillReport(session_, dbs_, *run, [this](int v, int m) { showProgress(v, m); });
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
