#include "reports/report_dialog.h"

#include "platform/busy_cursor.h"
#include "platform/ctrl_keys.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/guarded_application.h"
#include "platform/text_fit.h"
#include "platform/text_boxes.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

namespace vurn::reports {

namespace pr = platform::report;
using platform::placeTwips;

namespace report_dialog_layout {

// Twips of the frame's columns and of the buttons.
constexpr int kMargin = 90;
constexpr int kLabelLeft = 150;
constexpr int kLabelWidth = 1380;
constexpr int kBoxWidth = 2700;
constexpr int kFrameWidth = kLabelLeft + kLabelWidth + kBoxWidth + kLabelLeft;
constexpr int kPeriodLeft = 120;
constexpr int kOptionWidth = 1300;
constexpr int kYearWidth = 960;
constexpr int kMonthWidth = 780;
constexpr int kUnitWidth = 240;
constexpr int kDateWidth = 1500;
constexpr int kButtonGap = 105;
constexpr int kButtonWidth = 1155;
constexpr int kButtonHeight = 465;
constexpr int kNoteGap = 45;

// Twips of the rows: the spacing the report dialogs share, and the closer
// one of a dialog designed to a height.
struct Spacing {
    int firstRow;     // the first row's top in the condition frame
    int rowPitch;     // of a labelled box
    int boxHeight;    // of a box, and the width of its "…"
    int labelDrop;    // a label's top below its box's
    int rowGap;       // below a row of its own control
    int periodFirst;  // the first option's top in the date frame
    int periodPitch;  // from option to option
    int periodBox;    // the year, month and date boxes' height
    int datesPitch;   // from the last option to the dates
    int barPitch;     // from the dates to the bar
    int barGap;       // above the bar of a dialog without the date frame
    int barHeight;
    int barBelow;     // below the bar
    int frameBelow;   // below the date frame
    int buttonsTop;   // the least room above the buttons
    int buttonGap;    // between two buttons
    int buttonsBelow; // the least room below them
};
constexpr Spacing kShared{300, 390, 285, 30, 90, 270, 360, 285, 360, 390, 30, 180, 150, 120, 60, 120, 120};
constexpr Spacing kClose{270, 300, 270, 15, 30, 240, 300, 300, 270, 330, 30, 135, 60, 60, 0, 105, 0};

}  // namespace report_dialog_layout

namespace rdl = report_dialog_layout;

namespace {

const rdl::Spacing& spacingOf(const ReportDialogSetup& setup) { return setup.height > 0 ? rdl::kClose : rdl::kShared; }

}  // namespace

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
    const rdl::Spacing& sp = spacingOf(setup_);
    prints::PeriodFrameLayout l;
    int row = sp.periodFirst;
    if (setup_.allVouchersOption) {
        l.options[0] = {rdl::kLabelLeft, row, rdl::kOptionWidth + 200, 255};
        row += sp.periodPitch;
    }
    l.options[1] = {rdl::kLabelLeft, row, rdl::kOptionWidth, 255};
    int left = rdl::kLabelLeft + rdl::kOptionWidth + 30;
    l.year = {left, row - 15, rdl::kYearWidth, sp.periodBox};
    l.yearUnit = {left + rdl::kYearWidth, row, rdl::kUnitWidth, 255};
    left += rdl::kYearWidth + rdl::kUnitWidth;
    l.month = {left, row - 15, rdl::kMonthWidth, sp.periodBox};
    l.monthUnit = {left + rdl::kMonthWidth, row, rdl::kUnitWidth, 255};
    row += sp.periodPitch;
    l.options[2] = {rdl::kLabelLeft, row, rdl::kOptionWidth + 200, 255};
    row += sp.datesPitch;
    const int dateLeft = rdl::kLabelLeft + 240;
    l.from = {dateLeft, row, rdl::kDateWidth, sp.periodBox};
    l.between = {dateLeft + rdl::kDateWidth, row + 15, rdl::kUnitWidth, 255};
    l.to = {dateLeft + rdl::kDateWidth + rdl::kUnitWidth, row, rdl::kDateWidth, sp.periodBox};
    l.unitAlignment = l.betweenAlignment = Qt::AlignCenter;
    row += sp.barPitch;
    barRow_ = row;
    periodHeight_ = row + sp.barHeight + sp.barBelow;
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
    rows_.push_back({l, box, nullptr, nullptr, spacingOf(setup_).rowPitch});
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

QLabel* ReportDialog::addNote(QLineEdit* beside, const QString& text) {
    auto* note = new QLabel(text, SpecialFrame1);
    for (Row& r : rows_)
        if (r.box == beside) r.note = note;
    laidOut_ = false;
    return note;
}

void ReportDialog::addRow(QWidget* widget, int heightTwips) {
    widget->setParent(SpecialFrame1);
    rows_.push_back({nullptr, widget, nullptr, nullptr, heightTwips});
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
    const rdl::Spacing& sp = spacingOf(setup_);
    // A dialog designed to a height spreads the room its rows leave among
    // its labelled rows, never wider apart than the rows of the others.
    spread_ = 0;
    const int designed = setup_.height - 2 * rdl::kMargin;
    const int labelled = int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.label; }));
    if (designedHeight() && labelled > 0) {
        const int room = (designed - conditionsHeight()) / labelled / 15 * 15;
        spread_ = std::clamp(room, 0, rdl::kShared.rowPitch - sp.rowPitch);
    }

    // The labels' column: the shared one, or in a designed window as wide as
    // its widest label, so the boxes keep what room the design leaves.
    int labelWidth = rdl::kLabelWidth;
    if (designedHeight()) {
        int widest = 0;
        for (const Row& r : rows_) {
            if (!r.label) continue;
            r.label->ensurePolished();
            widest = std::max(widest, platform::textAdvance(r.label->fontMetrics(),
                                                            platform::withoutMnemonic(r.label->text())));
        }
        labelWidth = std::min(labelWidth, (widest + 6) * 15);
    }

    int top = sp.firstRow;
    for (const Row& r : rows_) {
        if (r.label) {
            placeTwips(r.label, rdl::kLabelLeft, top + sp.labelDrop, labelWidth, 255);
            int noteWidth = 0;
            if (r.note) {
                r.note->ensurePolished();
                noteWidth = (platform::textAdvance(r.note->fontMetrics(), r.note->text()) + 2) * 15 + rdl::kNoteGap;
            }
            const int width =
                frameWidth() - 2 * rdl::kLabelLeft - labelWidth - (r.picker ? sp.boxHeight : 0) - noteWidth;
            const int boxLeft = rdl::kLabelLeft + labelWidth;
            placeTwips(r.box, boxLeft, top, width, sp.boxHeight);
            if (r.picker) placeTwips(r.picker, boxLeft + width, top, sp.boxHeight, sp.boxHeight);
            if (r.note)
                placeTwips(r.note, boxLeft + width + rdl::kNoteGap, top + sp.labelDrop, noteWidth - rdl::kNoteGap, 255);
        } else {
            placeTwips(r.box, rdl::kLabelLeft, top, frameWidth() - 2 * rdl::kLabelLeft, rowHeight(r) - sp.rowGap);
        }
        top += rowHeight(r);
    }
    if (Frame2) {
        placeTwips(PBar1, rdl::kLabelLeft, barRow_, frameWidth() - 2 * rdl::kPeriodLeft - 2 * rdl::kLabelLeft,
                   sp.barHeight);
        placeTwips(Frame2, rdl::kPeriodLeft, top, frameWidth() - 2 * rdl::kPeriodLeft, periodHeight_);
    } else {
        placeTwips(PBar1, rdl::kLabelLeft, top + sp.barGap, frameWidth() - 2 * rdl::kLabelLeft, sp.barHeight);
    }

    // The buttons stand at the right, level with the frame's lower part:
    // preview, cancel, quit from the top.
    std::vector<int> order = setup_.buttonOrder;
    if (order.empty()) order = {setup_.previewButton, setup_.cancelButton, setup_.quitButton};
    for (int i : ImageButton1.indexes())
        if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    order.erase(std::remove_if(order.begin(), order.end(), [this](int i) { return !ImageButton1.contains(i); }),
                order.end());
    const int buttons = int(order.size());
    const int stack = buttons * rdl::kButtonHeight + std::max(buttons - 1, 0) * sp.buttonGap;

    // The frame as tall as its rows, and in a designed window as the window.
    int frameHeight = conditionsHeight();
    if (designedHeight()) frameHeight = std::max({frameHeight, designed, stack});
    const int frameLeft = rdl::kMargin + (sidePanel_ ? sideWidth_ + rdl::kButtonGap : 0);
    placeTwips(SpecialFrame1, frameLeft, rdl::kMargin, frameWidth(), frameHeight);
    if (sidePanel_) placeTwips(sidePanel_, rdl::kMargin, rdl::kMargin, sideWidth_, frameHeight);

    const int buttonLeft = frameLeft + frameWidth() + rdl::kButtonGap;
    const int buttonsTop = rdl::kMargin + std::max(sp.buttonsTop, frameHeight - stack);
    for (int i = 0; i < buttons; ++i)
        placeTwips(ImageButton1(order[size_t(i)]), buttonLeft, buttonsTop + i * (rdl::kButtonHeight + sp.buttonGap),
                   rdl::kButtonWidth, rdl::kButtonHeight);
    const int height = std::max(frameHeight, buttonsTop - rdl::kMargin + stack + sp.buttonsBelow);
    setFixedTwipsSize(buttonLeft + rdl::kButtonWidth + rdl::kMargin, rdl::kMargin + height + rdl::kMargin);
    for (int i : IB1.indexes()) platform::settleDotsButton(IB1(i));
    laidOut_ = true;
}

int ReportDialog::frameWidth() const {
    if (setup_.width <= 0) return rdl::kFrameWidth;
    return setup_.width - 2 * rdl::kMargin - rdl::kButtonGap - rdl::kButtonWidth -
           (sidePanel_ ? sideWidth_ + rdl::kButtonGap : 0);
}

// A row of its own control that gives no height is as tall as the control
// needs in the skin it shows in, with the rows' gap below it.
int ReportDialog::rowHeight(const Row& r) const {
    if (r.heightTwips > 0) return r.heightTwips + (r.label ? spread_ : 0);
    r.box->ensurePolished();
    const int pixels = std::max(r.box->sizeHint().height(), r.box->minimumSizeHint().height());
    return pixels * 15 + spacingOf(setup_).rowGap;
}

int ReportDialog::conditionsHeight() const {
    const rdl::Spacing& sp = spacingOf(setup_);
    int top = sp.firstRow;
    for (const Row& r : rows_) top += rowHeight(r);
    if (Frame2) return top + periodHeight_ + sp.frameBelow;
    return top + sp.barGap + sp.barHeight + sp.barBelow;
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
    if (const QComboBox* year = CB1.find(1)) c.period.yearText = platform::boxText(year);
    if (const QComboBox* month = CB1.find(2)) c.period.monthText = platform::boxText(month);
    if (const QDateEdit* first = DTP1.find(0)) c.period.from = first->date();
    if (const QDateEdit* last = DTP1.find(1)) c.period.to = last->date();
    for (int i : TB1.indexes()) c.texts[i] = platform::boxText(TB1(i));
    for (int i : CB1.indexes())
        if (i != 1 && i != 2) c.combos[i] = platform::boxText(CB1(i));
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
