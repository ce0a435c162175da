/*
 * Provides the shared frame of the material query windows: boxes, kind list, date frame, buttons
 * and the run itself. A derived constructor calls the add functions and then loadDefaults, which
 * needs the kind box and the date frame to exist. Pressing the query button takes a snapshot
 * through conditions, calls the derived dispatch to fill a result window, and shows that window
 * modally. running_ blocks a second query, a reset and the quit button until this is over.
 */
#include "queries/material_query_window.h"

#include "db/connection.h"
#include "platform/busy_cursor.h"
#include "platform/ctrl_keys.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "queries/FrmWZCXJG.h"
#include "platform/text_boxes.h"

namespace vurn::queries {

using platform::placeTwips;

namespace material_query_layout {

// Measures in twips, 15 to a pixel at 96 dpi. A row height of 285 leaves a gap of 30 in the 315
// step the windows use.
constexpr int kLabelWidth = 1380;
constexpr int kRowHeight = 285;
constexpr int kButtonWidth = 1155;
constexpr int kButtonHeight = 465;
constexpr int kButtonGap = 120;

}  // namespace material_query_layout

namespace mql = material_query_layout;

MaterialQueryWindow::MaterialQueryWindow(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
}

// The box fills what the label leaves up to right: with left 120 and right 3780 it starts at 1500
// and is 2280 wide. The index is the box's QueryBox number, which conditions relies on.
QLineEdit* MaterialQueryWindow::addBox(int index, QGroupBox* frame, const char* label, int left, int top, int right) {
    auto* l = Label1.add(index, new QLabel(QString::fromUtf8(label), frame));
    placeTwips(l, left, top + 15, mql::kLabelWidth, 255);
    QLineEdit* box = TB1.add(index, new QLineEdit(frame));
    placeTwips(box, left + mql::kLabelWidth, top, right - left - mql::kLabelWidth, mql::kRowHeight);
    l->setBuddy(box);
    if (const QChar key = platform::CtrlKeys::mnemonic(l->text()); !key.isNull()) keys().bindFocus(key, box);
    return box;
}

QComboBox* MaterialQueryWindow::addKindBox(QGroupBox* frame, const char* label, int left, int top, int right) {
    // Index -1 keeps this label clear of the text boxes' labels, which start at 0.
    auto* l = Label1.add(-1, new QLabel(QString::fromUtf8(label), frame));
    placeTwips(l, left, top + 15, mql::kLabelWidth, 255);
    QComboBox* box = CB1.add(0, new QComboBox(frame));
    box->setEditable(true);
    // The user may type a text of his own, but Enter must not add it to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(box, left + mql::kLabelWidth, top, right - left - mql::kLabelWidth, mql::kRowHeight);
    l->setBuddy(box);
    if (const QChar key = platform::CtrlKeys::mnemonic(l->text()); !key.isNull()) keys().bindFocus(key, box);
    return box;
}

int MaterialQueryWindow::addDateFrame(QWidget* parent, int left, int top, int width) {
    // The year and month beside their choice, the dates in the row under theirs.
    const int height = 1560;
    // Two equal dates share the width left by the margins and the 300 between them. A width of
    // 3855 gives 1657 each, and the second ends at 420 + 2 * 1657 = 3734.
    const int dateWidth = (width - 240 - 300) / 2;
    prints::PeriodFrameLayout l;
    l.frame = {left, top, width, height};
    const int rows[] = {240, 555, 870};
    for (int i = 0; i < 3; ++i) l.options[size_t(i)] = {120, rows[i], 1320, mql::kRowHeight};
    l.year = {1470, 555, 960, mql::kRowHeight};
    l.yearUnit = {2460, 570, 240, 255};
    l.month = {2730, 555, 720, mql::kRowHeight};
    l.monthUnit = {3480, 570, 240, 255};
    l.from = {120, 1185, dateWidth, mql::kRowHeight};
    l.between = {120 + dateWidth, 1200, 300, 255};
    l.to = {420 + dateWidth, 1185, dateWidth, mql::kRowHeight};
    l.betweenAlignment = Qt::AlignCenter;
    period_ = std::make_unique<prints::PeriodFrame>(parent, l, prints::PeriodFrameIndexes{}, Option1, CB1, DTP1);
    period_->frame()->setObjectName(QStringLiteral("DateFrame"));
    return height;
}

void MaterialQueryWindow::addButtons(int right, int top) {
    struct Button {
        int index;
        const char* caption;
    };
    const Button buttons[] = {{2, "&F 查 询"}, {1, "&C 取 消"}, {0, "&Q 退 出"}};
    // Counts back from the right edge: right 8040 gives 8040 - 3465 - 240 = 4335 for the first
    // button.
    int left = right - 3 * mql::kButtonWidth - 2 * mql::kButtonGap;
    for (const Button& b : buttons) {
        auto* button = ImageButton1.add(b.index, new QPushButton(QString::fromUtf8(b.caption), this));
        button->setAutoDefault(false);
        placeTwips(button, left, top, mql::kButtonWidth, mql::kButtonHeight);
        left += mql::kButtonWidth + mql::kButtonGap;
    }
    ImageButton1.onClicked([this](int i) {
        if (i == 2) query();
        else if (i == 1) loadDefaults();
        else if (i == 0 && !running_) reject();
    });
}

void MaterialQueryWindow::loadDefaults() {
    if (running_) return;
    applySkin(session_.SkinFile);
    // The cancel button comes through here again, so the old entries must go before the texts are
    // added.
    CB1(0)->clear();
    CB1(0)->addItems(queryKindTexts());
    CB1(0)->setCurrentIndex(0);
    try {
        period_->load(dbs_.AccountSetDatabase, session_.CurMonth, QDate::currentDate());
    } catch (const db::DbError&) {
        // Without the years the list stays empty; the year text still shows.
    }
    for (int i : TB1.indexes()) TB1(i)->clear();
}

DateMode MaterialQueryWindow::dateMode() const { return period_->chosen(); }

std::optional<QueryConditions> MaterialQueryWindow::conditions() {
    QueryConditions c;
    // The range test keeps an index outside the array from being written.
    for (int i : TB1.indexes())
        if (i >= 0 && i < QueryBoxCount) c.boxes[size_t(i)] = platform::boxText(TB1(i));
    c.dateMode = dateMode();
    // Year and month are checked in this mode alone, so a bad year text does not stop a query by
    // dates or without a date restriction.
    if (c.dateMode == DateMode::AccountPeriod) {
        const std::optional<AccountPeriod> p = accountPeriod(platform::boxText(CB1(1)), platform::boxText(CB1(2)));
        if (!p) {
            platform::information(this, periodNotANumberText());
            return std::nullopt;
        }
        c.year = p->year;
        c.month = p->month;
    }
    c.from = DTP1(0)->date();
    c.to = DTP1(1)->date();
    return c;
}

// Leaves without a result window when the conditions are refused, as conditions has already told
// the user.
void MaterialQueryWindow::query() {
    if (running_) return;
    const std::optional<QueryConditions> c = conditions();
    if (!c) return;
    // The query button waits until the run and its result window are over.
    struct Running {
        MaterialQueryWindow& w;
        explicit Running(MaterialQueryWindow& window) : w(window) {
            w.running_ = true;
            w.ImageButton1(2)->setEnabled(false);
        }
        // Runs on an exception too. The guard is declared before result and so is destroyed after
        // it, which enables the button once the result window is gone.
        ~Running() {
            w.ImageButton1(2)->setEnabled(true);
            w.running_ = false;
        }
    } running(*this);
    FrmWZCXJG result(session_, dbs_, this);
    InitQueryResultGrid(result);
    platform::ResultFill fill;
    {
        // The inner block ends the busy cursor before a message or the result window appears.
        platform::BusyCursor busy;
        fill = dispatch(dbs_.AccountSetDatabase, result.MFG1->rows(), platform::boxText(CB1(0)), *c);
    }
    // After a failure the message comes first, and the rows read so far are still shown.
    if (!fill.complete) platform::information(this, incompleteRunText(fill.rowsAdded, fill.reason));
    platform::showModal(&result);
}

}  // namespace vurn::queries
