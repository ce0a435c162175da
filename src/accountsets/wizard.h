#pragma once
// The data of the account-set wizard: the proposed code, name and password,
// the currency list, the material-code level lengths fixed by the first set,
// and the checks of the fields before a set is created.

#include "base/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vurn::accountsets {

// Material codes have eight levels; the wizard's up-down controls run from
// kLevelLengthMin to kLevelLengthMax in steps of one.
inline constexpr int kLevelCount = 8;
inline constexpr int kLevelLengthMin = 0;
inline constexpr int kLevelLengthMax = 10;
inline constexpr int kMaxCodeDigits = 30;
using LevelLengths = std::array<int, kLevelCount>;
inline constexpr LevelLengths kDefaultLevelLengths{2, 3, 3, 3, 3, 3, 3, 3};

inline constexpr char kDefaultCurrency[] = "人民币";
inline constexpr char kDefaultExchangeFactor[] = "1.000";
inline constexpr char kNewSetNamePrefix[] = "新建账套";

// Refusals of "完成", in the order they are checked.
inline constexpr char kDuplicateNameText[] = "对不起，该账套已经存在，请重新输入账套名称！";
inline constexpr char kEmptyNameText[] = "对不起，账套名称不得为空，请输入账套名称！";
inline constexpr char kEmptyCurrencyText[] = "对不起，记账本位币不得为空，请输入或选择记账本位币！";
inline constexpr char kEmptyFactorText[] = "对不起，兑换系数不得为空，请输入兑换系数！";
inline constexpr char kFactorNotNumberText[] = "对不起，兑换系数要输入数字，请重新输入！";
// Every amount of the set is converted with the factor: zero or less would
// wipe out or turn over every printed amount.
inline constexpr char kFactorNotPositiveText[] = "对不起，兑换系数必须大于零，请重新输入！";
inline constexpr char kCodeTooLongText[] = "对不起，本系统的物资编码最大支持30位，请重新进行选择！";

// What the wizard's fields hold when the set is created.
struct AccountSetParams {
    QString code;            // from NextAccountSetCode
    QString name;            // as typed; stored untrimmed
    QString password;        // as typed; stored as a hash
    QString currency;        // book currency
    QString exchangeFactor;  // as typed ("1.000")
    LevelLengths levels = kDefaultLevelLengths;  // ignored once the first set has fixed them
    bool allowNegativeStock = true;
};

// The highest code in ZT plus one ("1" when there is none), passing over any
// code whose database or file is already there: a code in use is never
// proposed again, even after a set below it was deleted, and neither is the
// code of a leftover database.
QString NextAccountSetCode(const db::Connection& common);

// The level lengths fixed by the first account set (the ZTWZ row), if any.
std::optional<LevelLengths> FixedLevelLengths(const db::Connection& common);

// What the wizard shows when it opens.
struct WizardDefaults {
    QString code;
    QString name;              // "新建账套" + today as YYYY-MM-DD
    QString password;          // today's year
    QStringList currencies;    // "人民币" first, then each currency in use
    QString exchangeFactor;    // "1.000"
    LevelLengths levels = kDefaultLevelLengths;
    bool levelsFixed = false;  // a set exists: its lengths hold and the page is disabled
};
WizardDefaults LoadWizardDefaults(const db::Connection& common, const QDate& today);

// The exchange factor as a number, or nothing when the text is not one.
std::optional<Money> ParseExchangeFactor(const QString& text);

// The wizard's pages and the field a refusal puts the focus on.
enum class WizardPage { NameAndPassword, Currency, CodeLevels, StockRule };
enum class WizardField { None, Name, Currency, ExchangeFactor };

struct WizardCheck {
    bool ok = true;
    QString message;  // the refusal to show (information icon)
    WizardPage page = WizardPage::NameAndPassword;
    WizardField focus = WizardField::None;
};

// The checks of "完成" in their order; the first that fails is returned.
WizardCheck ValidateWizard(const db::Connection& common, const AccountSetParams& p);

}  // namespace vurn::accountsets
