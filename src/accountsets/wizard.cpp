/*
 * Supplies the account-set wizard with its starting values and checks what the user entered.
 * LoadWizardDefaults collects the proposed code, the currencies in use and any fixed level
 * lengths; ValidateWizard later tests the filled fields against the same common database. Both ask
 * FixedLevelLengths, so the lengths shown at the start and those checked at the end follow the
 * same rule. Nothing is written here.
 */
#include "accountsets/wizard.h"

#include "accountsets/account_sets.h"

namespace vurn::accountsets {

QString NextAccountSetCode(const db::Connection& common) {
    db::Statement s(common, QStringLiteral("SELECT MAX(BH) FROM ZT"));
    s.exec();
    // With 5 as the highest code the search starts at 6; if a database for 6 is already there, 7
    // is proposed. Gaps below the highest code are not filled.
    qint64 next = (s.next() ? s.integer(0) : 0) + 1;
    // A database nobody registered (a creation or deletion cut short) keeps its code.
    while (SetDatabaseExists(common, QString::number(next))) ++next;
    return QString::number(next);
}

std::optional<LevelLengths> FixedLevelLengths(const db::Connection& common) {
    db::Statement s(common, QStringLiteral("SELECT BM1, BM2, BM3, BM4, BM5, BM6, BM7, BM8 FROM ZTWZ"));
    s.exec();
    if (!s.next()) return std::nullopt;
    LevelLengths l{};
    for (int i = 0; i < kLevelCount; ++i) l[i] = int(s.integer(i));
    return l;
}

WizardDefaults LoadWizardDefaults(const db::Connection& common, const QDate& today) {
    WizardDefaults w;
    w.code = NextAccountSetCode(common);
    w.name = QString::fromUtf8(kNewSetNamePrefix) + today.toString(QStringLiteral("yyyy-MM-dd"));
    w.password = QString::number(today.year());
    const QString rmb = QString::fromUtf8(kDefaultCurrency);
    // The default currency goes in first and the contains test below skips it when ZT names it
    // too, so it is listed once and stays on top.
    w.currencies << rmb;
    db::Statement s(common, QStringLiteral("SELECT MON FROM ZT GROUP BY MON ORDER BY MON"));
    s.exec();
    while (s.next()) {
        const QString mon = s.text(0);
        if (!mon.isEmpty() && !w.currencies.contains(mon)) w.currencies << mon;
    }
    w.exchangeFactor = QString::fromUtf8(kDefaultExchangeFactor);
    if (auto fixed = FixedLevelLengths(common)) {
        w.levels = *fixed;
        w.levelsFixed = true;
    }
    return w;
}

std::optional<Money> ParseExchangeFactor(const QString& text) { return Money::parse(text.trimmed()); }

WizardCheck ValidateWizard(const db::Connection& common, const AccountSetParams& p) {
    auto refuse = [](const char* text, WizardPage page, WizardField focus) {
        return WizardCheck{false, QString::fromUtf8(text), page, focus};
    };
    // The name as typed: a name of blanks passes here and is refused as empty next.
    const qint64 sameName =
        common.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT WHERE MC=?"), {p.name}).toLongLong();
    if (sameName != 0) return refuse(kDuplicateNameText, WizardPage::NameAndPassword, WizardField::Name);
    if (p.name.trimmed().isEmpty()) return refuse(kEmptyNameText, WizardPage::NameAndPassword, WizardField::Name);
    if (p.currency.trimmed().isEmpty()) return refuse(kEmptyCurrencyText, WizardPage::Currency, WizardField::Currency);
    // Tested before parsing, so that an empty box gets its own message and not the one for text
    // that is no number.
    if (p.exchangeFactor.trimmed().isEmpty())
        return refuse(kEmptyFactorText, WizardPage::Currency, WizardField::ExchangeFactor);
    const std::optional<Money> factor = ParseExchangeFactor(p.exchangeFactor);
    if (!factor) return refuse(kFactorNotNumberText, WizardPage::Currency, WizardField::ExchangeFactor);
    if (factor->isZero() || factor->isNegative())
        return refuse(kFactorNotPositiveText, WizardPage::Currency, WizardField::ExchangeFactor);
    // Once the first set has fixed the lengths, every later set takes them.
    const LevelLengths levels = FixedLevelLengths(common).value_or(p.levels);
    int sum = 0;
    bool inRange = true;
    for (int l : levels) {
        sum += l;
        inRange = inRange && l >= kLevelLengthMin && l <= kLevelLengthMax;
    }
    // The sum covers all eight levels: the default lengths give 2 + 7 × 3 = 23 and pass, while
    // eight levels of 4 give 32 and are refused. A single length outside the range gets the same
    // message.
    if (!inRange || sum > kMaxCodeDigits) return refuse(kCodeTooLongText, WizardPage::CodeLevels, WizardField::None);
    return {};
}

}  // namespace vurn::accountsets
