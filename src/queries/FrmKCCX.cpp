#include "queries/FrmKCCX.h"

#include "common/account_period.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_fit.h"
#include "queries/FRMKCCXGC.h"
#include "queries/FrmKCCXJG.h"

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
    setFixedTwipsSize(5985, 3570);

    SpecialFrame1 = new QGroupBox(QStringLiteral("根据情况选择查询库存条件"), this);
    placeTwips(SpecialFrame1, 90, 60, 4530, 3420);
    const int boxLeft = 1500, boxWidth = 1680, noteLeft = 3240;
    TB1.add(0, new QLineEdit(SpecialFrame1))->hide();
    const char* const labels[] = {"仓库名称(&A)：", "物资编码(&B)：", "物资名称(&D)："};
    for (int i = 1; i <= 3; ++i) {
        const int top = 300 + (i - 1) * 390;
        auto* box = TB1.add(i, new QLineEdit(SpecialFrame1));
        auto* l = label(QString::fromUtf8(labels[i - 1]), SpecialFrame1, 120, top + 30, 1380);
        l->setBuddy(box);
        keys().bindFocus(platform::CtrlKeys::mnemonic(l->text()), box);
        placeTwips(box, boxLeft, top, i == 1 ? boxWidth - 285 : boxWidth, 285);
    }
    TB1(1)->setReadOnly(true);
    IB1 = new QPushButton(QStringLiteral("…"), SpecialFrame1);
    IB1->setAutoDefault(false);
    placeTwips(IB1, boxLeft + boxWidth - 285, 300, 285, 285);
    connect(IB1, &QPushButton::clicked, this, [this] { pickWarehouse(); });
    label(QStringLiteral("[前包含]"), SpecialFrame1, noteLeft, 690 + 30, 1200);
    label(QStringLiteral("[前后包含]"), SpecialFrame1, noteLeft, 1080 + 30, 1200);

    Frame2 = new QGroupBox(QStringLiteral("日期限定"), SpecialFrame1);
    placeTwips(Frame2, 120, 1440, 4290, 1860);
    const char* const options[] = {"当前库存", "按账套年月", "按业务日期"};
    for (int i = 0; i < 3; ++i) {
        auto* o = Option1.add(i, new QRadioButton(QString::fromUtf8(options[i]), Frame2));
        placeTwips(o, 150, 300 + i * 360, 1350, 255);
    }
    Option1.onClicked([this](int i) { chooseOption(i); });
    label(QStringLiteral("[所有下账凭单]"), Frame2, 1530, 300, 2000);
    for (int i : {1, 2}) {
        auto* c = CB1.add(i, new QComboBox(Frame2));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    placeTwips(CB1(1), 1530, 645, 960, 285);
    label(QStringLiteral("年"), Frame2, 2520, 660, 240)->setAlignment(Qt::AlignCenter);
    placeTwips(CB1(2), 2790, 645, 780, 285);
    label(QStringLiteral("月"), Frame2, 3600, 660, 240)->setAlignment(Qt::AlignCenter);
    label(QStringLiteral("[限时库存包括没有下账的凭单]"), Frame2, 1530, 1020, 2700);
    for (int i : {0, 1}) {
        auto* d = DTP1.add(i, new QDateEdit(Frame2));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    }
    placeTwips(DTP1(0), 390, 1380, 1650, 285);
    label(QStringLiteral("至"), Frame2, 2070, 1395, 240)->setAlignment(Qt::AlignCenter);
    placeTwips(DTP1(1), 2340, 1380, 1650, 285);

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&P 预 览"};
    for (int i = 0; i < 3; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
    }
    placeTwips(ImageButton1(2), 4725, 180, 1155, 465);
    placeTwips(ImageButton1(1), 4725, 765, 1155, 465);
    placeTwips(ImageButton1(0), 4725, 3015, 1155, 465);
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

FrmKCCX::~FrmKCCX() = default;

void FrmKCCX::load() {
    applySkin(session_.SkinFile);
    CB1(2)->clear();
    for (int m = 1; m <= 12; ++m) CB1(2)->addItem(QString::number(m));
    CB1(2)->setCurrentIndex(0);
    CB1(1)->clear();
    try {
        CB1(1)->addItems(common::accountYears(dbs_.AccountSetDatabase));
    } catch (const db::DbError& e) {
        showError(e.userText());
    }
    // The calendar year, listed or not; the account month.
    CB1(1)->setEditText(QString::number(today_.year()));
    CB1(2)->setEditText(session_.CurMonth);
    for (int i : TB1.indexes()) TB1(i)->clear();
    chooseOption(0);
    DTP1(1)->setDate(today_);
    DTP1(0)->setDate(today_.addDays(-30));
}

void FrmKCCX::chooseOption(int index) {
    Option1(index)->setChecked(true);
    CB1(1)->setEnabled(index == 1);
    CB1(2)->setEnabled(index == 1);
    DTP1(0)->setEnabled(index == 2);
    DTP1(1)->setEnabled(index == 2);
}

void FrmKCCX::pickWarehouse() {
    const auto picked = masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::StockQuery);
    if (!picked) return;
    TB1(0)->setText(picked->code);
    TB1(1)->setText(picked->name);
}

bool FrmKCCX::preview() {
    const StockStatusFilter filter{TB1(0)->text(), TB1(2)->text(), TB1(3)->text()};
    int option = -1;
    for (int i = 0; i < 3 && option < 0; ++i)
        if (Option1(i)->isChecked()) option = i;
    StockPeriod period;
    period.mode = option == 2 ? StockPeriod::Mode::BusinessDates : StockPeriod::Mode::AccountPeriod;
    period.yearText = CB1(1)->currentText();
    period.monthText = CB1(2)->currentText();
    period.from = DTP1(0)->date();
    period.to = DTP1(1)->date();
    if (option == 1) {
        if (const auto refusal = refuseStockPeriod(period)) {
            platform::information(this, *refusal);
            return false;
        }
    }

    if (!result_) result_ = std::make_unique<FrmKCCXJG>(session_, this);
    InitStockStatusGrid(*result_);
    FRMKCCXGC progress(session_, dbs_, this);
    const bool ok = progress.compute([&](platform::ProgressWindow&) {
        if (option == 0) progress.KCDQ(filter, *result_);
        else if (option > 0) progress.KCSJD(period, filter, *result_);
    });
    if (!ok) return false;  // closed, its reason shown
    platform::showModal(result_.get());
    return true;
}

}  // namespace vurn::queries
