// The one date frame "日期限定" every report, query and chart dialog builds:
// each option enables only its own boxes under the indexes a dialog gives,
// a frame without the first option falls back to the account period, and a
// load sets every box even when the account years cannot be read.

#include "db/connection.h"
#include "prints/period_frame.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace vurn::prints {
namespace {

struct Arrays {
    platform::ControlArray<QRadioButton> Option1;
    platform::ControlArray<QComboBox> CB1;
    platform::ControlArray<QDateEdit> DTP1;
};

// The detail frame of the payment query: its options, boxes and dates
// stand at indexes of their own among the window's other controls.
const prints::PeriodFrameIndexes kScattered{7, 6, 5, 3, 4, 2, 3};

TEST(PeriodFrameTest, EachOptionEnablesOnlyItsOwnBoxesUnderTheDialogsIndexes) {
    QWidget parent;
    Arrays a;
    prints::PeriodFrame frame(&parent, prints::queryPeriodLayout(120, 2280), kScattered, a.Option1, a.CB1, a.DTP1);
    EXPECT_EQ(a.Option1.indexes(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(a.Option1(7)->text(), QStringLiteral("全部凭单"));
    EXPECT_EQ(a.CB1.indexes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(a.DTP1.indexes(), (std::vector<int>{2, 3}));
    struct Case {
        prints::DateMode mode;
        int option;
    } const cases[] = {{prints::DateMode::BusinessDates, 5}, {prints::DateMode::AccountPeriod, 6}, {prints::DateMode::All, 7}};
    // Clicked as a user does, and chosen as a dialog's load does.
    for (const bool click : {true, false}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(click).arg(int(k.mode)).toStdString());
            if (click) {
                a.Option1(k.option)->click();
            } else {
                frame.choose(k.mode);
            }
            EXPECT_TRUE(a.Option1(k.option)->isChecked());
            EXPECT_EQ(frame.chosen(), k.mode);
            EXPECT_EQ(frame.period().mode, k.mode);
            const bool byPeriod = k.mode == prints::DateMode::AccountPeriod, byDates = k.mode == prints::DateMode::BusinessDates;
            EXPECT_EQ(a.CB1(3)->isEnabled(), byPeriod);
            EXPECT_EQ(a.CB1(4)->isEnabled(), byPeriod);
            EXPECT_EQ(a.DTP1(2)->isEnabled(), byDates);
            EXPECT_EQ(a.DTP1(3)->isEnabled(), byDates);
        }
    }
}

TEST(PeriodFrameTest, AFrameWithoutTheFirstOptionTakesNoPeriodAsTheAccountPeriod) {
    QWidget parent;
    Arrays a;
    prints::PeriodFrame frame(&parent, prints::queryPeriodLayout(0, 0), {}, a.Option1, a.CB1, a.DTP1, QString());
    EXPECT_EQ(a.Option1.indexes(), (std::vector<int>{1, 2}));
    frame.choose(prints::DateMode::BusinessDates);
    frame.choose(prints::DateMode::All);
    EXPECT_TRUE(a.Option1(1)->isChecked());
    EXPECT_EQ(frame.chosen(), prints::DateMode::AccountPeriod);
    EXPECT_TRUE(a.CB1(1)->isEnabled());
    EXPECT_FALSE(a.DTP1(0)->isEnabled());
}

TEST(PeriodFrameTest, ALoadSetsEveryBoxEvenWhenTheAccountYearsCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool yearsReadable : {true, false}) {
        SCOPED_TRACE(yearsReadable ? "years read" : "no YY table");
        db::Connection c = db::Connection::openSqlite(dir.filePath(yearsReadable ? "a.vzd" : "b.vzd"), true);
        if (yearsReadable) {
            c.exec(QStringLiteral("CREATE TABLE YY (YY TEXT)"));
            for (const char* y : {"2005", "2004"}) c.exec(QStringLiteral("INSERT INTO YY (YY) VALUES (?)"), {QString::fromLatin1(y)});
        }
        QWidget parent;
        Arrays a;
        prints::PeriodFrame frame(&parent, prints::queryPeriodLayout(0, 0), {}, a.Option1, a.CB1, a.DTP1);
        const QDate today(2006, 3, 20);
        auto load = [&] { frame.load(c, QStringLiteral("7"), today, prints::DateMode::BusinessDates); };
        if (yearsReadable) {
            EXPECT_NO_THROW(load());
        } else {
            EXPECT_THROW(load(), db::DbError);
        }
        EXPECT_EQ(frame.chosen(), prints::DateMode::BusinessDates);
        EXPECT_TRUE(a.DTP1(0)->isEnabled());
        // The calendar year, listed or not, and the session's month.
        EXPECT_EQ(a.CB1(1)->currentText(), QStringLiteral("2006"));
        EXPECT_EQ(a.CB1(1)->count(), yearsReadable ? 2 : 0);
        EXPECT_EQ(a.CB1(1)->findText(QStringLiteral("2004")), yearsReadable ? 0 : -1);
        EXPECT_EQ(a.CB1(2)->count(), 12);
        EXPECT_EQ(a.CB1(2)->currentText(), QStringLiteral("7"));
        EXPECT_EQ(a.DTP1(0)->date(), QDate(2006, 2, 18));
        EXPECT_EQ(a.DTP1(1)->date(), today);
    }
}

}  // namespace
}  // namespace vurn::prints
