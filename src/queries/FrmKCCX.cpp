/*
 * Runs the stock status query from one dialog. The constructor builds the boxes, the period frame
 * and the buttons and ends in load(), which the cancel button also uses to reset everything.
 * preview() turns the boxes into a filter and a period, has the progress window compute rows into
 * the result window, and shows that window only if the computation succeeded. The result window is
 * kept between queries, so its grid must be laid out afresh before each run.
 */
#include "queries/FrmKCCX.h"

#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_fit.h"
#include "queries/FRMKCCXGC.h"
#include "queries/FrmKCCXJG.h"
#include "platform/text_boxes.h"

namespace vurn::queries {

using platform::placeTwips;

namespace {

QLabel* label(const QString& text, QWidget* parent, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top, width, 255);
    return l;
}

}  // namespace

FrmKCCX::FrmKCCX(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), today_(today) {
    setWindowTitle(QStringLiteral("库存情况查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5625, 3000);

    SpecialFrame1 = new QGroupBox(QStringLiteral("根据情况选择查询库存条件"), this);
    placeTwips(SpecialFrame1, 90, 60, 4185, 2880);
    const int boxLeft = 1500, boxWidth = 1500, noteLeft = 3060;
    // The hidden box holds the warehouse code, which is what the filter uses; the visible name in
    // box 1 never reaches the query.
    TB1.add(0, new QLineEdit(SpecialFrame1))->hide();
    const char* const labels[] = {"仓库名称(&A)：", "物资编码(&B)：", "物资名称(&D)："};
    for (int i = 1; i <= 3; ++i) {
        // The tops come to 270, 630 and 990. The two notes further down use 630 + 30 and 990 + 30,
        // so they line up with the labels of boxes 2 and 3 and must move with them.
        const int top = 270 + (i - 1) * 360;
        auto* box = TB1.add(i, new QLineEdit(SpecialFrame1));
        auto* l = label(QString::fromUtf8(labels[i - 1]), SpecialFrame1, 120, top + 30, 1380);
        l->setBuddy(box);
        keys().bindFocus(platform::CtrlKeys::mnemonic(l->text()), box);
        // The warehouse box gives up 285 of its 1500 for the picker button, which starts at 1500 +
        // 1500 - 285 = 2715, exactly where the box ends.
        placeTwips(box, boxLeft, top, i == 1 ? boxWidth - 285 : boxWidth, 285);
    }
    // Name and code change together through the picker. A typed name would leave the old code in
    // box 0, and the query would follow that code.
    TB1(1)->setReadOnly(true);
    IB1 = new QPushButton(QStringLiteral("…"), SpecialFrame1);
    IB1->setAutoDefault(false);
    placeTwips(IB1, boxLeft + boxWidth - 285, 270, 285, 285);
    connect(IB1, &QPushButton::clicked, this, [this] { pickWarehouse(); });
    label(QStringLiteral("[前包含]"), SpecialFrame1, noteLeft, 630 + 30, 1080);
    label(QStringLiteral("[前后包含]"), SpecialFrame1, noteLeft, 990 + 30, 1080);

    // The first option asks for the stock as it stands now.
    prints::PeriodFrameLayout l;
    l.frame = {120, 1350, 3945, 1470};
    // The options stand at 240, 540 and 840, and the notes placed at 240 and 840 belong to the
    // first and third.
    for (int i = 0; i < 3; ++i) l.options[size_t(i)] = {150, 240 + i * 300, 1260, 255};
    l.year = {1440, 525, 960, 285};
    l.yearUnit = {2400, 540, 240, 255};
    l.month = {2670, 525, 780, 285};
    l.monthUnit = {3450, 540, 240, 255};
    l.from = {240, 1110, 1500, 285};
    l.between = {1740, 1125, 240, 255};
    l.to = {1980, 1110, 1500, 285};
    l.unitAlignment = l.betweenAlignment = Qt::AlignCenter;
    // The period frame puts its own controls into Option1, CB1 and DTP1, so load() and preview()
    // may read those only after this step.
    period_ = std::make_unique<prints::PeriodFrame>(SpecialFrame1, l, prints::PeriodFrameIndexes{}, Option1, CB1,
                                                     DTP1, QStringLiteral("当前库存"));
    Frame2 = period_->frame();
    label(QStringLiteral("[所有下账凭单]"), Frame2, 1425, 240, 2490);
    label(QStringLiteral("[限时库存包括没有下账的凭单]"), Frame2, 1425, 840, 2490);

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&P 预 览"};
    // The index here is the one the click handler and the key bindings use; on screen the order is
    // reversed, with preview on top.
    for (int i = 0; i < 3; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
    }
    placeTwips(ImageButton1(2), 4380, 180, 1155, 465);
    placeTwips(ImageButton1(1), 4380, 765, 1155, 465);
    placeTwips(ImageButton1(0), 4380, 2445, 1155, 465);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
        else if (i == 1) load();
        else preview();
    });
    // The query runs on Ctrl+F; the preview caption's P does nothing.
    keys().setCaptionKeys(false);
    keys().bind(u'Q', ImageButton1(0));
    keys().bind(u'C', ImageButton1(1));
    keys().bind(u'F', ImageButton1(2));
    load();
}

// Defined here because the header only declares FrmKCCXJG, and the unique_ptr that owns it needs
// the complete type to delete it.
FrmKCCX::~FrmKCCX() = default;

// A database error is shown but does not stop the method, so the boxes are cleared either way. The
// hidden code is cleared along with the name, so no unseen warehouse filter survives a cancel.
void FrmKCCX::load() {
    applySkin(session_.SkinFile);
    try {
        period_->load(dbs_.AccountSetDatabase, session_.CurMonth, today_);
    } catch (const db::DbError& e) {
        showError(e.userText());
    }
    for (int i : TB1.indexes()) TB1(i)->clear();
}

void FrmKCCX::pickWarehouse() {
    const auto picked = masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::StockQuery);
    // A picker closed without a choice leaves the earlier warehouse in place.
    if (!picked) return;
    TB1(0)->setText(picked->code);
    TB1(1)->setText(picked->name);
}

bool FrmKCCX::preview() {
    const StockStatusFilter filter{platform::boxText(TB1(0)), platform::boxText(TB1(2)), platform::boxText(TB1(3))};
    const prints::DateMode option = period_->chosen();
    StockPeriod period;
    // The "current stock" option also lands on AccountPeriod here. That has no effect, because
    // KCDQ takes no period.
    period.mode = option == prints::DateMode::BusinessDates ? StockPeriod::Mode::BusinessDates
                                                             : StockPeriod::Mode::AccountPeriod;
    period.yearText = platform::boxText(CB1(1));
    period.monthText = platform::boxText(CB1(2));
    period.from = DTP1(0)->date();
    period.to = DTP1(1)->date();
    // Year and month are typed text and count only for this option, so a bad year cannot block the
    // other two.
    if (option == prints::DateMode::AccountPeriod) {
        if (const auto refusal = refuseStockPeriod(period)) {
            platform::information(this, *refusal);
            return false;
        }
    }

    // Created on the first query and reused. The unique_ptr deletes it before the base class
    // destroys its child widgets, so having this dialog as parent causes no second delete.
    if (!result_) result_ = std::make_unique<FrmKCCXJG>(session_, this);
    InitStockStatusGrid(*result_);
    FRMKCCXGC progress(session_, dbs_, this);
    const bool ok = progress.compute([&](platform::ProgressWindow&) {
        if (option == prints::DateMode::All) progress.KCDQ(filter, *result_);
        else progress.KCSJD(period, filter, *result_);
    });
    if (!ok) return false;  // closed, its reason shown
    platform::showModal(result_.get());
    return true;
}

}  // namespace vurn::queries
