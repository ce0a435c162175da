/*
 * Runs the count sheet of one warehouse, from picking it to storing the count. The picker fills
 * the grid and hands over the stock rows, which stay in book_ as the stored figures behind the
 * grid's data rows. countLines pairs the two, and both the running total and the save read the
 * sheet through it. The hidden code box tells whether a warehouse is loaded, so counting and
 * saving refuse while it is blank. The save asks its questions first and then repeats the storing
 * step until it succeeds, is refused or the user declines.
 */
#include "vouchers/stocktake/FrmPYK.h"

#include <QEvent>

#include "common/text.h"
#include "db/document_kinds.h"
#include "common/line_arithmetic.h"
#include "common/period_notice.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "db/column_width.h"
#include "platform/text_boxes.h"
#include "vouchers/voucher_kind.h"

namespace vurn::vouchers {

using platform::placeTwips;

namespace count_sheet {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kNoWarehouse = "对不起，请选择需要进行库存盘点的仓库！";
// Grid columns that countLines reads. They have to agree with the column order of the Stocktake
// grid layout.
constexpr int kCountedQuantity = 10;
constexpr int kCountedAmount = 11;
constexpr int kRemark = 12;
const QChar kCr(u'\r');

// A counted cell: the stored figure while the cell shows its preset text.
Money counted(const QString& cell, const std::optional<Money>& stored, QString (*format)(Money)) {
    // The preset is made with the formatter passed in, so an untouched cell compares equal and
    // keeps digits its text may not show. With no stored figure the preset is empty, and an empty
    // cell counts as zero.
    const QString preset = stored ? format(*stored) : QString();
    if (cell == preset) return stored.value_or(Money());
    // A text that gives no figure counts as zero here. The save stops at lines out of range before
    // it reads the cells.
    return common::cellFigure(cell).value_or(Money());
}

}  // namespace count_sheet

FrmPYK::FrmPYK(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setObjectName(QStringLiteral("FrmPYK"));
    setWindowTitle(count_sheet::u("仓库库存进行盘点"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(10500, 7080);

    Label1 = new QLabel(count_sheet::u(" 物 资 库 存 情 况 盘 点"), this);
    placeTwips(Label1, 3600, 120, 3600, 420);
    auto label = [this](int i, const char* caption, int left, int top, int width = 2000) {
        auto* l = Label2.add(i, new QLabel(count_sheet::u(caption), this));
        placeTwips(l, left, top + 30, width, 255);
        return l;
    };
    auto box = [this](int i, int left, int top, int width) {
        auto* e = TB1.add(i, new QLineEdit(this));
        placeTwips(e, left, top, width, 285);
        return e;
    };
    // The warehouse code, hidden from the user. pickWarehouse fills it, and the blank checks
    // elsewhere depend on it.
    box(1, 0, 0, 0)->hide();
    label(0, "选择盘点仓库名称(&M)：", 270, 660)->setBuddy(box(2, 2300, 660, 2400));
    // The name comes from the picker alone, so it cannot drift away from the hidden code.
    TB1(2)->setReadOnly(true);
    IB2 = new QPushButton(QStringLiteral("…"), this);
    IB2->setObjectName(QStringLiteral("IB2"));
    // Keeps Enter in a text box from pressing this button.
    IB2->setAutoDefault(false);
    placeTwips(IB2, 4700, 660, 285, 285);
    connect(IB2, &QPushButton::clicked, this, &FrmPYK::pickWarehouse);
    DTP1 = new QDateEdit(this);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    placeTwips(DTP1, 8000, 660, 1500, 285);
    label(1, "盘点日期(&R)：", 6600, 660, 1400)->setBuddy(DTP1);

    MFG1 = new common::EntryGrid(common::GridKind::Stocktake, this);
    MFG1->setObjectName(QStringLiteral("MFG1"));
    placeTwips(MFG1, 270, 1080, 9960, 4300);
    MFG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Counting begins with "&D 盘 点": until then the editor stays closed.
    connect(MFG1, &platform::FlexGrid::enterCell, this, [this] {
        if (!counting_) MFG1->hideEditor();
    });
    connect(MFG1, &common::EntryGrid::linesChanged, this, &FrmPYK::recomputeTotal);
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter would
    // miss plain movement over the grid.
    MFG1->viewport()->setMouseTracking(true);
    MFG1->viewport()->installEventFilter(this);

    label(2, "人民币（大写）：", 270, 5520, 1400)->setBuddy(box(5, 1700, 5520, 8500));
    TB1(5)->setReadOnly(true);
    label(3, "制单人(&Z)：", 270, 5880, 1400)->setBuddy(box(3, 1700, 5880, 1500));
    label(4, "审核人(&H)：", 3500, 5880, 1200)->setBuddy(box(4, 4700, 5880, 1500));
    label(5, "记账本位币", 7000, 5880, 1000);
    Label4 = new QLabel(this);
    placeTwips(Label4, 8000, 5880, 1500, 255);

    const char* captions[5] = {"&Q 退 出", "&P 打 印", "&D 盘 点", "&S 保 存", "&A 增 加"};
    // Captions follow the Button values, while this array gives the order from left to right: Add
    // stands at 3400, Count at 4700, and Quit last at 3400 + 4 * 1300 = 8600.
    const int order[5] = {Add, Count, Save, Print, Quit};
    for (int i = 0; i < 5; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(count_sheet::u(captions[i]), this));
        b->setAutoDefault(false);
        // Lets eventFilter refresh the total when a button takes the focus, for example on tabbing
        // to Save.
        b->installEventFilter(this);
    }
    for (int k = 0; k < 5; ++k) placeTwips(ImageButton1(order[k]), 3400 + k * 1300, 6420, 1155, 465);
    ImageButton1.onClicked([this](int i) { command(i); });

    // The maker, the auditor and the remark cells take their PYK columns' widths.
    const auto pyk = [](const char* column) {
        return db::textColumnWidth(db::DatabaseKind::AccountSet, db::headTableOf(db::DocumentKind::Stocktake), QLatin1String(column));
    };
    TB1(3)->setMaxLength(pyk("ZD"));
    TB1(4)->setMaxLength(pyk("SH"));
    // The remark column is found by its column name in the layout, so its limit does not rest on a
    // fixed position.
    const common::GridLayout& layout = MFG1->layout();
    for (int c = 0; c < layout.cols(); ++c)
        if (layout.columns[size_t(c)].lineColumn == QLatin1String("BEI")) MFG1->setCellLimit(c, pyk("BEI"));

    const std::pair<char16_t, QWidget*> focusKeys[] = {{u'M', TB1(2)}, {u'Z', TB1(3)}, {u'H', TB1(4)}, {u'R', DTP1}};
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // Runs last, because it fills the boxes, the grid and the currency label created above.
    openEmpty();
}

void FrmPYK::command(int index) {
    switch (index) {
        case Quit: reject(); break;
        case Count: startCounting(); break;
        case Save: save(); break;
        case Add: openEmpty(); break;
        default: break;  // printing is done from the query dialog
    }
}

void FrmPYK::openEmpty() {
    applySkin(session_.SkinFile);
    // This also empties the hidden code and the maker, so the operator's name has to be set after
    // it.
    for (int i : TB1.indexes()) TB1(i)->clear();
    DTP1->setDate(QDate::currentDate());
    TB1(3)->setText(session_.OperatorName);
    Label4->setText(QStringLiteral("[") + session_.BaseCurrency + QStringLiteral("]"));
    // Dropped together with the grid's rows; otherwise countLines would pair old stock rows with a
    // blank sheet.
    book_.clear();
    MFG1->layOut(2);
    const common::GridColours colours = common::gridColours(session_);
    if (colours.colour[0])
        for (int c = 2; c < MFG1->cols(); ++c) MFG1->setCellBackground(1, c, *colours.colour[0]);
    MFG1->hideEditor();
    TB1(5)->clear();
}

void FrmPYK::pickWarehouse() {
    const auto picked = masterdata::pickStocktakeWarehouse(this, session_, dbs_, *MFG1);
    // Without a choice, the warehouse boxes and book_ keep their contents.
    if (!picked) return;
    // The code has to be set before takeRows. For a warehouse without stock rows, recomputeTotal
    // returns early while the code is blank and would leave the earlier total standing.
    TB1(1)->setText(picked->warehouse.code);
    TB1(2)->setText(picked->warehouse.name);
    takeRows(picked->rows);
}

void FrmPYK::takeRows(std::vector<common::StocktakeRow> rows) {
    book_ = std::move(rows);
    // The total is worked out after book_ is replaced, since countLines takes both the line count
    // and the untouched figures from it.
    recomputeTotal();
}

void FrmPYK::startCounting() {
    if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        platform::information(this, count_sheet::u(count_sheet::kNoWarehouse));
        return;
    }
    counting_ = true;
    // Switches from whole rows to single cells, so that one figure can be chosen for typing.
    MFG1->setSelectionBehavior(QAbstractItemView::SelectItems);
    platform::information(this, count_sheet::u("您可以对库存盘点数量和金额进行修改！"));
}

std::vector<stocktake::CountLine> FrmPYK::countLines() const {
    std::vector<stocktake::CountLine> lines;
    // Row 0 of the grid holds the headings, so stock row i stands in grid row i + 1. With 3 stock
    // rows and 4 grid rows this gives min(3, 3) = 3 lines. The smaller number keeps the loop
    // inside both when they differ.
    const int rows = std::min(int(book_.size()), MFG1->rows() - 1);
    for (int i = 0; i < rows; ++i) {
        const common::StocktakeRow& b = book_[size_t(i)];
        const int row = i + 1;
        // A stored figure that is absent becomes zero on the book side, just as its untouched cell
        // does on the counted side.
        lines.push_back(
            {b.code, b.quantity.value_or(Money()), b.amount.value_or(Money()),
             count_sheet::counted(platform::cellText(MFG1, row, count_sheet::kCountedQuantity), b.quantity,
                                  formatQuantity),
             count_sheet::counted(platform::cellText(MFG1, row, count_sheet::kCountedAmount), b.amount, formatAmount),
             platform::cellText(MFG1, row, count_sheet::kRemark)});
    }
    return lines;
}

void FrmPYK::recomputeTotal() {
    if (book_.empty()) {
        // No stock rows: the box shows the total only when a sheet is loaded.
        if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) return;
    }
    Money sum;
    try {
        // The total adds the counted amounts, not the book amounts, so it follows what is typed.
        for (const stocktake::CountLine& l : countLines()) sum += l.countedAmount;
    } catch (const MoneyOverflow&) {
        // Beyond the money range the box shows no figure rather than an old one.
        TB1(5)->clear();
        return;
    }
    const VoucherTotal t = VoucherTotalText(sum, session_.ExchangeFactor);
    TB1(5)->setText(t.text);
    // The colour is set with each new text, so a negative total does not leave its colour on a
    // later positive one.
    platform::setTotalColour(TB1(5), t.negative);
}

bool FrmPYK::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == MFG1->viewport() && event->type() == QEvent::MouseMove) ||
        (event->type() == QEvent::FocusIn && qobject_cast<QPushButton*>(watched)))
        recomputeTotal();
    // The events are only observed. Passing them on keeps the grid and the buttons working as
    // usual.
    return platform::WorkingWindow::eventFilter(watched, event);
}

void FrmPYK::save() {
    // Closes an open cell editor before the cells are checked and read.
    MFG1->hideEditor();
    const QString code = platform::boxText(TB1(1));
    const QString name = platform::boxText(TB1(2));
    if (common::trimBlanks(code).isEmpty()) {
        platform::information(this, count_sheet::u(count_sheet::kNoWarehouse));
        emit listReloadRequested();
        return;
    }
    // Checked before the confirmation and before countLines, which would turn an out-of-range cell
    // into zero. The message names the first such line, and the sheet stays open for correction.
    if (const std::vector<int> beyond = MFG1->markLinesOutOfRange(); !beyond.empty()) {
        platform::information(this, common::outOfRangeLineText(beyond.front()));
        return;
    }
    if (!platform::askYesNo(
            this,
            count_sheet::u("如果盘点数量和金额同库存不符，系统会自动进行盘盈或盘亏处理，与库存完全一致的将不做处理。") +
                count_sheet::kCr + count_sheet::u("注意：如果数量和金额不是同时增减，系统以数量为准！") +
                count_sheet::kCr + count_sheet::kCr + count_sheet::u("您确认要将盘点结果进行保存吗？"))) {
        emit listReloadRequested();
        return;
    }
    stocktake::Count count;
    count.warehouseCode = code;
    count.year = session_.CurYear.toLongLong();
    count.month = session_.CurMonth.toLongLong();
    count.date = DTP1->date();
    count.maker = platform::boxText(TB1(3));
    count.auditor = platform::boxText(TB1(4));
    // Taken once, after the confirmation; a repeated attempt in the loop below stores these same
    // lines.
    count.lines = countLines();
    const QString period =
        QStringLiteral("[") + session_.CurYear + QStringLiteral(" - ") + session_.CurMonth + QStringLiteral("]");
    const QString postedText = count_sheet::u("对不起，") + period + count_sheet::u(" 名称为 [") + name +
                               count_sheet::u("] 的仓库盘点中存在已经下账的物资，当前月不允许再次进行库存盘点！");
    const QString overwriteText = count_sheet::u("对不起，名称为 [") + name + count_sheet::u("] 的仓库在 ") + period +
                                  count_sheet::u(" 已经进行了盘点但没有进行下账。") + count_sheet::kCr +
                                  count_sheet::u("您确认要将盘点结果覆盖吗？");
    try {
        // The questions come before the transaction; the save checks again inside it.
        const stocktake::EarlierCount earlier =
            stocktake::earlierCount(dbs_.AccountSetDatabase, code, count.year, count.month);
        // A posted count ends the save at once, while an unposted one may be replaced if the user
        // agrees.
        if (earlier.posted) {
            platform::information(this, postedText);
            return;
        }
        bool overwrite = false;
        if (earlier.rows > 0) {
            if (!platform::askYesNo(this, overwriteText)) {
                emit listReloadRequested();
                return;
            }
            overwrite = true;
        }
        // Suppose the check above found no rows, so overwrite is false, and another workstation
        // then stores a count. saveCount reports neither Posted nor Saved, the user is asked, and
        // on yes the second round runs with overwrite true.
        for (;;) {
            const stocktake::CountSaveResult r = stocktake::saveCount(dbs_.AccountSetDatabase, count, overwrite);
            // Looked at before the outcome: a reported period ends the save with its own notice,
            // and the window stays open.
            if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
            if (r.outcome == stocktake::CountSaveOutcome::Posted) {
                platform::information(this, postedText);
                return;
            }
            if (r.outcome == stocktake::CountSaveOutcome::Saved) break;
            // Another workstation counted the warehouse meanwhile: ask about its count.
            if (!platform::askYesNo(this, overwriteText)) {
                emit listReloadRequested();
                return;
            }
            overwrite = true;
        }
    } catch (const db::DbError& e) {
        // Covers the first check as well as the storing. The window stays open with the typed
        // figures, so the save can be tried again.
        platform::warning(this, e.userText());
        return;
    }
    platform::information(this, voucherKind(VoucherKind::Stocktake).messages.saved);
    accept();
    // Emitted after a successful save too, so the list shows the new rows.
    emit listReloadRequested();
}

}  // namespace vurn::vouchers
