#include "reports/report_dialog.h"

#include "platform/busy_cursor.h"
#include "platform/ctrl_keys.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/guarded_application.h"
#include "platform/text_fit.h"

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
constexpr int kYearWidth = 900;
constexpr int kMonthWidth = 660;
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
    buildPeriodFrame();
    const QString captions[3] = {QStringLiteral("&Q 退 出"), QStringLiteral("&C 取 消"), QStringLiteral("&P 预 览")};
    const int indexes[3] = {setup_.quitButton, setup_.cancelButton, setup_.previewButton};
    for (int i = 0; i < 3; ++i) {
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
    auto* l = Label1.add(index, new QLabel(label, SpecialFrame1));
    auto* box = TB1.add(index, new QLineEdit(SpecialFrame1));
    l->setBuddy(box);
    if (const QChar key = platform::CtrlKeys::mnemonic(label); !key.isNull()) keys().bindFocus(key, box);
    rows_.push_back({l, box, nullptr, rdl::kRowPitch});
    laidOut_ = false;
    return box;
}

QLineEdit* ReportDialog::addHiddenBox(int index) {
    auto* box = TB1.add(index, new QLineEdit(SpecialFrame1));
    box->hide();
    return box;
}

QComboBox* ReportDialog::addCombo(int index, const QString& label, const QStringList& items) {
    auto* l = new QLabel(label, SpecialFrame1);
    auto* box = CB1.add(index, new QComboBox(SpecialFrame1));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    l->setBuddy(box);
    if (const QChar key = platform::CtrlKeys::mnemonic(label); !key.isNull()) keys().bindFocus(key, box);
    rows_.push_back({l, box, nullptr, rdl::kRowPitch});
    laidOut_ = false;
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

    // The period frame: one row per option, the year and month beside their
    // option, the dates under theirs, the bar at the bottom.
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
    const int frameHeight = top + periodHeight + 120;
    placeTwips(SpecialFrame1, rdl::kMargin, rdl::kMargin, rdl::kFrameWidth, frameHeight);

    // The buttons stand at the right, level with the frame's lower part:
    // preview, cancel, quit from the top.
    const int buttonLeft = rdl::kMargin + rdl::kFrameWidth + rdl::kButtonGap;
    const int buttonsTop = std::max(rdl::kMargin + 60, rdl::kMargin + frameHeight - 3 * rdl::kButtonPitch + 120);
    const int order[3] = {setup_.previewButton, setup_.cancelButton, setup_.quitButton};
    for (int i = 0; i < 3; ++i)
        placeTwips(ImageButton1(order[i]), buttonLeft, buttonsTop + i * rdl::kButtonPitch, rdl::kButtonWidth,
                   rdl::kButtonHeight);
    setFixedTwipsSize(buttonLeft + rdl::kButtonWidth + rdl::kMargin, rdl::kMargin + frameHeight + rdl::kMargin);
    for (int i : IB1.indexes()) platform::settleDotsButton(IB1(i));
    laidOut_ = true;
}

void ReportDialog::showEvent(QShowEvent* event) {
    if (!laidOut_) layOut();
    platform::WorkingWindow::showEvent(event);
}

void ReportDialog::load() {
    applySkin(session_.SkinFile);
    CB1(2)->clear();
    for (int m = 1; m <= 12; ++m) CB1(2)->addItem(QString::number(m));
    CB1(2)->setCurrentIndex(0);
    CB1(1)->clear();
    try {
        db::Statement years(dbs_.AccountSetDatabase, QStringLiteral("SELECT YY FROM YY ORDER BY YY ASC"));
        years.exec();
        while (years.next()) CB1(1)->addItem(years.text(0));
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
    // The calendar year, which need not be a listed one; the account month.
    CB1(1)->setEditText(QString::number(today_.year()));
    CB1(2)->setEditText(session_.CurMonth);
    for (int i : TB1.indexes()) TB1(i)->clear();
    choosePeriod(setup_.defaultMode);
    DTP1(1)->setDate(today_);
    DTP1(0)->setDate(today_.addDays(-30));
    PBar1->setValue(0);
    if (loadSteps_) loadSteps_();
}

void ReportDialog::choosePeriod(DateMode mode) {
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
    for (int i : Option1.indexes())
        if (Option1(i)->isChecked()) return DateMode(i);
    return setup_.defaultMode;
}

ReportConditions ReportDialog::snapshot() const {
    ReportConditions c;
    c.period.mode = chosenPeriod();
    c.period.yearText = CB1(1)->currentText();
    c.period.monthText = CB1(2)->currentText();
    c.period.from = DTP1(0)->date();
    c.period.to = DTP1(1)->date();
    for (int i : TB1.indexes()) c.texts[i] = TB1(i)->text();
    for (int i : CB1.indexes())
        if (i != 1 && i != 2) c.combos[i] = CB1(i)->currentText();
    c.caption = windowTitle();
    return c;
}

void ReportDialog::showProgress(int value, int maximum) {
    PBar1->setMaximum(std::max(maximum, 1));
    PBar1->setValue(std::min(value, PBar1->maximum()));
    if (!isVisible()) return;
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
        setEnabled(false);
        platform::BusyCursor busy;
        try {
            prepared = FillReport(session_, dbs_, conditions, *run, [this](int v, int m) { showProgress(v, m); });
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
