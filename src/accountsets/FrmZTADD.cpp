/*
 * Builds a four-page window that collects the parameters of a new account set, checks them and has
 * the set created. The constructor builds the controls, then load fills them from the common
 * database. The shortcut bar switches pages through toolClicked and showPage. 完成 runs complete:
 * params reads the fields, ValidateWizard judges them, and then either refuse leads back to the
 * page concerned or createHere or createOnServer makes the set. Level lengths are held both in UD1
 * and in text boxes; params reads the boxes, so code that sets one must set the other.
 */
#include "accountsets/FrmZTADD.h"

#include "accountsets/FrmZTCJG.h"
#include "accountsets/creation.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/shortcut_build.h"
#include "platform/text_boxes.h"

#include <array>

namespace vurn::accountsets {
namespace {

using platform::placeTwips;

// The captions are also the keys of the tools: toolClicked compares against them and showPage
// marks the bar by them, so the bar has to be built from these same constants.
const QString kToolNameAndPassword = QStringLiteral("名称和口令");
const QString kToolCurrency = QStringLiteral("记账本位币");
const QString kToolCodeLevels = QStringLiteral("编码级别");
const QString kToolStockRule = QStringLiteral("库存规则");

// Design texts of the level boxes and values of their up-down controls.
constexpr std::array<int, kLevelCount> kDesignLevels{2, 3, 3, 3, 3, 3, 3, 3};

const char* const kLevelCaptions[kLevelCount] = {"一级编码：", "二级编码：", "三级编码：", "四级编码：",
                                                  "五级编码：", "六级编码：", "七级编码：", "八级编码："};

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height = 255) {
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top, width, height);
    return l;
}

QLabel* helpLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    QLabel* l = label(parent, text, left, top, width, height);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// All four pages get the same rectangle and lie on top of each other, so showPage must leave just
// one of them visible.
QGroupBox* page(QWidget* parent, const QString& name) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    placeTwips(frame, 1875, 60, 5715, 4305);
    return frame;
}

}  // namespace

FrmZTADD::FrmZTADD(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("设置账套基本参数"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(7710, 5085);

    ActiveBar = new platform::ShortcutBar(this);
    placeTwips(ActiveBar, 120, 120, 1635, 4245);

    MC = page(this, QStringLiteral("MC"));
    BWB = page(this, QStringLiteral("BWB"));
    BM = page(this, QStringLiteral("BM"));
    KC = page(this, QStringLiteral("KC"));
    buildNameAndPasswordPage();
    buildCurrencyPage();
    buildCodeLevelsPage();
    buildStockRulePage();

    auto* finish = ImageButton1.add(0, new QPushButton(QStringLiteral("&F 完 成"), this));
    placeTwips(finish, 5040, 4500, 1155, 465);
    auto* quit = ImageButton1.add(1, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(quit, 6315, 4500, 1155, 465);
    // Auto-default buttons in a dialog react to Enter pressed in a field; switching that off keeps
    // a stray Enter from starting the creation.
    for (auto* b : {finish, quit}) b->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) complete();
        else if (i == 1) reject();
    });

    // Ctrl + F and Q come from the buttons' captions; the letters of the
    // fields act only while their page shows (a hidden or disabled field
    // cannot take the focus, so the key then does nothing).
    keys().bindFocus(u'M', TB1(1));
    // O, P and R are second letters for the name, password and factor fields; the labels show only
    // M, K and X.
    keys().bindFocus(u'O', TB1(1));
    keys().bindFocus(u'K', TB1(2));
    keys().bindFocus(u'P', TB1(2));
    keys().bindFocus(u'J', CB1);
    keys().bindFocus(u'X', TB1(3));
    keys().bindFocus(u'R', TB1(3));

    // Comes last because load writes into controls of every page.
    load(today);
}

void FrmZTADD::buildNameAndPasswordPage() {
    label(MC, QStringLiteral("账套编号："), 240, 390, 1500);
    auto* code = TB1.add(0, new QLineEdit(MC));
    placeTwips(code, 1740, 360, 1935, 285);
    // The code is only displayed here; load fills it in and params reads it back from this box.
    code->setReadOnly(true);
    code->setEnabled(false);
    label(MC, QStringLiteral("[编号系统自动生成]"), 3780, 390, 1800);

    QLabel* nameLabel = label(MC, QStringLiteral("账套名称(&M)："), 240, 810, 1500);
    auto* name = TB1.add(1, new QLineEdit(MC));
    placeTwips(name, 1740, 780, 1935, 285);
    // Limits the input by the column that will hold the name, ZT.MC in the common database.
    platform::limitToColumn(name, db::DatabaseKind::Common, QStringLiteral("ZT"), QStringLiteral("MC"));
    nameLabel->setBuddy(name);
    label(MC, QStringLiteral("[不得为空]"), 3780, 810, 1800);

    QLabel* passwordLabel = label(MC, QStringLiteral("账套口令(&K)："), 240, 1230, 1500);
    auto* password = TB1.add(2, new QLineEdit(MC));
    placeTwips(password, 1740, 1200, 1935, 285);
    platform::makePasswordBox(password);
    passwordLabel->setBuddy(password);

    Text1 = new QPlainTextEdit(MC);
    placeTwips(Text1, 240, 1680, 5235, 2385);
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setPlainText(QStringLiteral("    账套编号系统自动生成，账套名称系统初始为“新建\n"
                                       "账套#”，账套口令系统默认为“当前的年份”，即2002\n"
                                       "或2003。\n"
                                       "    账套名称不得为空，并且不能重复；账套口令建议输\n"
                                       "入并牢记，只有知道账套口令的操作员方可删除账套的内\n"
                                       "容，输入口令是对账目的一种变向的保护。\n"));
}

void FrmZTADD::buildCurrencyPage() {
    QLabel* currencyLabel = label(BWB, QStringLiteral("记账本位币(&J)："), 240, 390, 1500);
    CB1 = new QComboBox(BWB);
    // The currency may be typed as well as picked; with NoInsert a typed one does not join the
    // list.
    CB1->setEditable(true);
    CB1->setInsertPolicy(QComboBox::NoInsert);
    platform::limitToColumn(CB1, db::DatabaseKind::Common, QStringLiteral("ZT"), QStringLiteral("MON"));
    placeTwips(CB1, 1740, 360, 1935, 300);
    currencyLabel->setBuddy(CB1);
    // Connected before TB1(3) exists, which is why currencyChanged first asks whether the factor
    // box is there.
    connect(CB1, &QComboBox::currentTextChanged, this, &FrmZTADD::currencyChanged);

    QLabel* factorLabel = label(BWB, QStringLiteral("兑换系数(&X)："), 240, 810, 1500);
    auto* factor = TB1.add(3, new QLineEdit(BWB));
    placeTwips(factor, 1740, 780, 1935, 285);
    factor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    factorLabel->setBuddy(factor);
    label(BWB, QStringLiteral("[人民币/外币]"), 3780, 810, 1800);

    helpLabel(BWB,
              QStringLiteral("    根据国家财务规定，任何以外币作为记账本位币的单位，在对外的报表中都要换算成为人民币。\n"
                             "    因此如果您使用的是非人民币的币种，请输入兑换系数。在生成报表的时候，如果使用外币，"
                             "将重新输入当时的兑换系数。"),
              240, 1320, 5235, 1935);
    label(BWB, QStringLiteral("计算公式：记账本位币*兑换系数=人民币数"), 240, 3480, 5235);
}

void FrmZTADD::buildCodeLevelsPage() {
    helpLabel(BM,
              QStringLiteral("    编码级别是对物资大类的区分，方便使用者根据自身的不同情况来进行物资分类，目的是对所有的"
                             "物资进行分类管理，编码一目了然，便于查找和管理。\n"
                             "    本系统支持8级分类，最大支持编码位数为30位，请根据自身情况进行设置。"),
              240, 300, 5235, 1695);
    // Two columns of four levels. For i = 5 the label stands at left 3000 and top 2160 + 1 * 450 =
    // 2610, its box is TB1(9) at left 4140, and the up-down control UD1(5) follows at left 4875.
    for (int i = 0; i < kLevelCount; ++i) {
        const int left = i < 4 ? 240 : 3000;
        const int top = 2160 + (i % 4) * 450;
        label(BM, QString::fromUtf8(kLevelCaptions[i]), left, top, 1140);
        auto* box = TB1.add(4 + i, new QLineEdit(QString::number(kDesignLevels[i]), BM));
        placeTwips(box, left + 1140, top - 30, 735, 285);
        box->setAlignment(Qt::AlignCenter);
        // Changed only through the up-down control beside it.
        box->setEnabled(false);
        auto* ud = UD1.add(i, new UpDown(BM));
        placeTwips(ud, left + 1875, top - 30, 255, 285);
        ud->setRange(kLevelLengthMin, kLevelLengthMax);
        ud->setSingleStep(1);
        ud->setValue(kDesignLevels[i]);
        // Only a click copies the value into the box this way; load and applyFixedLevels write the
        // box themselves.
        connect(ud, &UpDown::clicked, this, [this, i] { levelClicked(i); });
    }
}

// The two buttons share the parent KC, so Qt lets only one be checked. load does not touch them:
// the choice made here is the one the user starts with.
void FrmZTADD::buildStockRulePage() {
    auto* allowed = Option1.add(0, new QRadioButton(QStringLiteral("允许库存出现负数"), KC));
    placeTwips(allowed, 600, 480, 3600, 285);
    auto* refused = Option1.add(1, new QRadioButton(QStringLiteral("不允许库存出现负数"), KC));
    placeTwips(refused, 600, 900, 3600, 285);
    allowed->setChecked(true);
    helpLabel(KC,
              QStringLiteral("    库存规则是针对个别的物资库存规定而指定的。公司或单位的物流是多样的，有时允许库存账务出现"
                             "负数（即红字），但有些行业就不允许，所以请使用者根据自身的情况进行选择，但一旦选择在本套账"
                             "就不得进行修改，所以建议选择“允许库存出现负数”。"),
              240, 1500, 5235, 2400);
}

// Prepares the bar and the first page before it reads the database. If the read fails, the message
// is shown and the window stays open with the design level lengths and no proposed code or name.
void FrmZTADD::load(const QDate& today) {
    applySkin(session_.SkinFile);
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("基本参数"),
                               {{0, kToolNameAndPassword, QStringLiteral("MC.GIF")},
                                {1, kToolCurrency, QStringLiteral("BWB.GIF")},
                                {2, kToolCodeLevels, QStringLiteral("BM.GIF")},
                                {2, kToolStockRule, QStringLiteral("KC.GIF")}});
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this, &FrmZTADD::toolClicked);
    showPage(WizardPage::NameAndPassword);

    WizardDefaults w;
    try {
        w = LoadWizardDefaults(dbs_.CommonDatabase, today);
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    TB1(0)->setText(w.code);
    TB1(1)->setText(w.name);
    TB1(2)->setText(w.password);
    CB1->clear();
    CB1->addItems(w.currencies);
    CB1->setCurrentIndex(0);
    // Called directly so that the factor box matches the first currency whether or not filling the
    // list raised the change signal.
    currencyChanged(platform::boxText(CB1));
    // These two lines must follow currencyChanged, which clears and enables the box for a currency
    // other than the default and would wipe out the loaded factor.
    TB1(3)->setEnabled(false);
    TB1(3)->setText(w.exchangeFactor);
    for (int i = 0; i < kLevelCount; ++i) {
        UD1(i)->setValue(w.levels[std::size_t(i)]);
        TB1(4 + i)->setText(QString::number(w.levels[std::size_t(i)]));
    }
    // The first set's lengths hold for every later set.
    BM->setEnabled(!w.levelsFixed);
}

// Asks isHidden and not isVisible, because a child of a window not yet shown is never visible,
// while its own hidden flag is already right. The first page is the answer when the other three
// are hidden.
WizardPage FrmZTADD::currentPage() const {
    if (!BWB->isHidden()) return WizardPage::Currency;
    if (!BM->isHidden()) return WizardPage::CodeLevels;
    if (!KC->isHidden()) return WizardPage::StockRule;
    return WizardPage::NameAndPassword;
}

void FrmZTADD::showPage(WizardPage p) {
    MC->setVisible(p == WizardPage::NameAndPassword);
    BWB->setVisible(p == WizardPage::Currency);
    BM->setVisible(p == WizardPage::CodeLevels);
    KC->setVisible(p == WizardPage::StockRule);
    // The bar marks the page that shows, also when a refusal moves there.
    switch (p) {
    case WizardPage::NameAndPassword: ActiveBar->markTool(kToolNameAndPassword); break;
    case WizardPage::Currency: ActiveBar->markTool(kToolCurrency); break;
    case WizardPage::CodeLevels: ActiveBar->markTool(kToolCodeLevels); break;
    case WizardPage::StockRule: ActiveBar->markTool(kToolStockRule); break;
    }
}

void FrmZTADD::toolClicked(const platform::ShortcutTool& tool) {
    if (tool.caption == kToolNameAndPassword) {
        showPage(WizardPage::NameAndPassword);
    } else if (tool.caption == kToolCurrency) {
        showPage(WizardPage::Currency);
    } else if (tool.caption == kToolStockRule) {
        showPage(WizardPage::StockRule);
    } else if (tool.caption == kToolCodeLevels) {
        // This page alone goes back to the database on each visit; the others show what their
        // fields hold.
        showPage(WizardPage::CodeLevels);
        applyFixedLevels();
    }
}

// Reads the fixed lengths afresh, so lengths that became fixed after the window opened replace the
// ones chosen here and lock the page. If none are fixed, the user's lengths stay and the page is
// enabled. After a database error both lengths and page are left as they were.
void FrmZTADD::applyFixedLevels() {
    std::optional<LevelLengths> fixed;
    try {
        fixed = FixedLevelLengths(dbs_.CommonDatabase);
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    if (fixed) {
        for (int i = 0; i < kLevelCount; ++i) {
            UD1(i)->setValue((*fixed)[std::size_t(i)]);
            TB1(4 + i)->setText(QString::number((*fixed)[std::size_t(i)]));
        }
    }
    BM->setEnabled(!fixed);
}

// Runs for each change of the text, keystrokes included. The default currency forces its own
// factor and locks the box; any other text empties it, so a factor entered before the currency is
// edited has to be entered again.
void FrmZTADD::currencyChanged(const QString& text) {
    if (!TB1.contains(3)) return;  // while the page is being built
    QLineEdit* factor = TB1(3);
    if (text == QString::fromUtf8(kDefaultCurrency)) {
        factor->setEnabled(false);
        factor->setText(QString::fromUtf8(kDefaultExchangeFactor));
    } else {
        factor->setEnabled(true);
        factor->clear();
    }
}

// The boxes start at index 4 of TB1: a click on UD1(2) updates TB1(6).
void FrmZTADD::levelClicked(int index) { TB1(4 + index)->setText(QString::number(UD1(index)->value())); }

AccountSetParams FrmZTADD::params() const {
    AccountSetParams p;
    p.code = platform::boxText(TB1(0));
    p.name = platform::boxText(TB1(1));
    p.password = TB1(2)->text();
    p.currency = platform::boxText(CB1);
    p.exchangeFactor = platform::boxText(TB1(3));
    // Text that is not a number becomes 0 through toInt.
    for (int i = 0; i < kLevelCount; ++i) p.levels[std::size_t(i)] = platform::boxText(TB1(4 + i)).trimmed().toInt();
    p.allowNegativeStock = Option1(0)->isChecked();
    return p;
}

void FrmZTADD::complete() {
    // The fields are read once, so the values that were checked are exactly the ones used for the
    // creation.
    const AccountSetParams p = params();
    WizardCheck check;
    try {
        check = ValidateWizard(dbs_.CommonDatabase, p);
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    if (!check.ok) {
        refuse(check);
        return;
    }
    if (session_.isServerMode()) createOnServer(p);
    else createHere(p);
}

void FrmZTADD::refuse(const WizardCheck& check) {
    platform::information(this, check.message);
    // The page has to show before the focus is set, since a field on a hidden page cannot take it.
    showPage(check.page);
    switch (check.focus) {
    case WizardField::Name: TB1(1)->setFocus(); break;
    case WizardField::Currency: CB1->setFocus(); break;
    case WizardField::ExchangeFactor:
        // currencyChanged disables this box for the default currency, and a disabled box would
        // refuse the focus.
        TB1(3)->setEnabled(true);
        TB1(3)->setFocus();
        break;
    case WizardField::None: break;
    }
}

void FrmZTADD::createHere(const AccountSetParams& p) {
    // The lambda limits the life of the busy cursor to the creation itself, so it is gone before
    // the message box opens.
    const CreationResult r = [&] {
        platform::BusyCursor busy;
        return CreateAccountSet(session_, dbs_, p);
    }();
    if (!r.message.isEmpty()) platform::information(this, r.message);
    // Created and CodeInUse both close the wizard, the first as accepted and the second as
    // rejected. After another outcome it stays open with its fields intact, and 完成 can be pressed
    // again.
    if (r.outcome == CreationOutcome::Created) {
        created_ = true;
        accept();
    } else if (r.outcome == CreationOutcome::CodeInUse) {
        // The message asks for the wizard to be opened again with a fresh code.
        reject();
    }
}

// Leaves the creation to a modal window and reads the result from it afterwards. The wizard closes
// under the same two conditions as in createHere.
void FrmZTADD::createOnServer(const AccountSetParams& p) {
    FrmZTCJG creation(session_, dbs_, p, this);
    platform::showModal(&creation);
    if (creation.created()) {
        created_ = true;
        accept();
    } else if (creation.outcome() == CreationOutcome::CodeInUse) {
        reject();
    }
}

}  // namespace vurn::accountsets
