#include "queries/material_query_window.h"

#include "common/account_period.h"
#include "db/connection.h"
#include "platform/busy_cursor.h"
#include "platform/ctrl_keys.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "queries/FrmWZCXJG.h"

namespace vurn::queries {

using platform::placeTwips;

namespace material_query_layout {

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
    auto* l = Label1.add(-1, new QLabel(QString::fromUtf8(label), frame));
    placeTwips(l, left, top + 15, mql::kLabelWidth, 255);
    QComboBox* box = CB1.add(0, new QComboBox(frame));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(box, left + mql::kLabelWidth, top, right - left - mql::kLabelWidth, mql::kRowHeight);
    l->setBuddy(box);
    if (const QChar key = platform::CtrlKeys::mnemonic(l->text()); !key.isNull()) keys().bindFocus(key, box);
    return box;
}

int MaterialQueryWindow::addDateFrame(QWidget* parent, int left, int top, int width) {
    auto* frame = new QGroupBox(QStringLiteral("日期限定"), parent);
    frame->setObjectName(QStringLiteral("DateFrame"));
    const char* const options[] = {"全部凭单", "按账套年月", "按业务日期"};
    const int rows[] = {240, 555, 870};
    for (int i = 0; i < 3; ++i) {
        auto* o = Option1.add(i, new QRadioButton(QString::fromUtf8(options[i]), frame));
        placeTwips(o, 120, rows[i], 1320, mql::kRowHeight);
    }
    Option1.onClicked([this](int i) { chooseDateMode(i); });

    // The year and month beside their choice, the dates in the row under theirs.
    for (int i = 1; i <= 2; ++i) {
        QComboBox* c = CB1.add(i, new QComboBox(frame));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    placeTwips(CB1(1), 1470, 555, 960, mql::kRowHeight);
    auto* yearLabel = new QLabel(QStringLiteral("年"), frame);
    placeTwips(yearLabel, 2460, 570, 240, 255);
    placeTwips(CB1(2), 2730, 555, 720, mql::kRowHeight);
    auto* monthLabel = new QLabel(QStringLiteral("月"), frame);
    placeTwips(monthLabel, 3480, 570, 240, 255);

    const int dateWidth = (width - 240 - 300) / 2;
    for (int i = 0; i < 2; ++i) {
        auto* d = DTP1.add(i, new QDateEdit(frame));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    }
    placeTwips(DTP1(0), 120, 1185, dateWidth, mql::kRowHeight);
    auto* to = new QLabel(QStringLiteral("至"), frame);
    to->setAlignment(Qt::AlignCenter);
    placeTwips(to, 120 + dateWidth, 1200, 300, 255);
    placeTwips(DTP1(1), 420 + dateWidth, 1185, dateWidth, mql::kRowHeight);

    const int height = 1560;
    placeTwips(frame, left, top, width, height);
    return height;
}

void MaterialQueryWindow::addButtons(int right, int top) {
    struct Button {
        int index;
        const char* caption;
    };
    const Button buttons[] = {{2, "&F 查 询"}, {1, "&C 取 消"}, {0, "&Q 退 出"}};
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
    CB1(0)->clear();
    CB1(0)->addItems(queryKindTexts());
    CB1(0)->setCurrentIndex(0);
    CB1(2)->clear();
    for (int m = 1; m <= 12; ++m) CB1(2)->addItem(QString::number(m));
    CB1(2)->setCurrentIndex(0);
    CB1(1)->clear();
    try {
        CB1(1)->addItems(common::accountYears(dbs_.AccountSetDatabase));
    } catch (const db::DbError&) {
        // Without the years the list stays empty; the year text still shows.
    }
    const QDate today = QDate::currentDate();
    CB1(1)->setEditText(QString::number(today.year()));
    CB1(2)->setEditText(session_.CurMonth);
    for (int i : TB1.indexes()) TB1(i)->clear();
    Option1(0)->setChecked(true);
    chooseDateMode(0);
    DTP1(1)->setDate(today);
    DTP1(0)->setDate(today.addDays(-30));
}

void MaterialQueryWindow::chooseDateMode(int index) {
    for (int i = 1; i <= 2; ++i) CB1(i)->setEnabled(index == 1);
    for (int i = 0; i < 2; ++i) DTP1(i)->setEnabled(index == 2);
}

DateMode MaterialQueryWindow::dateMode() const {
    if (Option1(0)->isChecked()) return DateMode::All;
    if (Option1(1)->isChecked()) return DateMode::AccountPeriod;
    return DateMode::BusinessDates;
}

std::optional<QueryConditions> MaterialQueryWindow::conditions() {
    QueryConditions c;
    for (int i : TB1.indexes())
        if (i >= 0 && i < QueryBoxCount) c.boxes[size_t(i)] = TB1(i)->text();
    c.dateMode = dateMode();
    if (c.dateMode == DateMode::AccountPeriod) {
        const std::optional<AccountPeriod> p = accountPeriod(CB1(1)->currentText(), CB1(2)->currentText());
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
        ~Running() {
            w.ImageButton1(2)->setEnabled(true);
            w.running_ = false;
        }
    } running(*this);
    FrmWZCXJG result(session_, dbs_, this);
    InitQueryResultGrid(result);
    platform::ResultFill fill;
    {
        platform::BusyCursor busy;
        fill = dispatch(dbs_.AccountSetDatabase, result.MFG1->rows(), CB1(0)->currentText(), *c);
    }
    if (!fill.complete) platform::information(this, incompleteRunText(fill.rowsAdded, fill.reason));
    platform::showModal(&result);
}

}  // namespace vurn::queries
