// The status bar's twelve panels and the session they display.
#include "base/session.h"
#include "platform/status_bar.h"

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

using namespace vurn;
using platform::StatusBar;

namespace {

// The tests read a StatusBar back through its panel index, 1 to 12, or through the named panel
// constants. A new bar already carries its design texts, and refresh() lays the session's values
// over some of them while captions stay. The session built here feeds the refresh test alone; the
// others use a bare bar or put one into a QMainWindow to see how its width acts on the window.
Session serverSession() {
    Session s;
    s.DbKind = QStringLiteral("1");
    s.ServerName = QStringLiteral("db.example.cn:5433");
    s.ServerUser = QStringLiteral("kelvara");
    s.OperatorName = QStringLiteral("张三");
    s.CurSetCode = QStringLiteral("3");
    s.CurSetName = QStringLiteral("第三工程处");
    s.CurYear = QStringLiteral("2003");
    s.CurMonth = QStringLiteral("8");
    s.ClockText = QStringLiteral("2003-08-15 10:20:30");
    return s;
}

TEST(StatusBar, DesignTextsAndWidths) {
    StatusBar bar;
    EXPECT_EQ(bar.panelText(1), QStringLiteral("操作员"));
    EXPECT_EQ(bar.panelText(2), QString());
    EXPECT_EQ(bar.panelText(4), QStringLiteral("账套年月"));
    EXPECT_EQ(bar.panelText(6), QStringLiteral("当前时间"));
    EXPECT_EQ(bar.panelText(8), QStringLiteral("誓将建材管理进行到底！   [Ketro软件]"));
    EXPECT_EQ(bar.panelText(9), QStringLiteral("SER"));
    EXPECT_EQ(bar.panelText(10), QStringLiteral("UID"));
    EXPECT_EQ(bar.panelText(11), QStringLiteral("PASS"));
    EXPECT_EQ(bar.panelText(12), QStringLiteral("ZTBH"));
    EXPECT_EQ(StatusBar::designWidthTwips(1), 1764);
    EXPECT_EQ(StatusBar::designWidthTwips(8), 17639);
    EXPECT_EQ(StatusBar::designWidthTwips(12), 2540);
    // 3528 / 15 = 235.2, so the panel is 235 pixels wide.
    EXPECT_EQ(bar.panel(3)->width(), 235);  // 3528 twips
}

TEST(StatusBar, RefreshShowsTheSession) {
    StatusBar bar;
    bar.refresh(serverSession());
    EXPECT_EQ(bar.panelText(OperatorPanel), QStringLiteral("张三"));
    EXPECT_EQ(bar.panelText(SetNamePanel), QStringLiteral("第三工程处"));
    // Year and month are joined as the session holds them, "2003" and "8"; the month gets no
    // leading zero.
    EXPECT_EQ(bar.panelText(PeriodPanel), QStringLiteral("2003-8"));
    EXPECT_EQ(bar.panelText(ClockPanel), QStringLiteral("2003-08-15 10:20:30"));
    EXPECT_EQ(bar.panelText(ServerPanel), QStringLiteral("db.example.cn:5433"));
    EXPECT_EQ(bar.panelText(ServerUserPanel), QStringLiteral("kelvara"));
    EXPECT_EQ(bar.panelText(ServerPasswordPanel), QStringLiteral("PASS"));
    EXPECT_EQ(bar.panelText(SetCodePanel), QStringLiteral("3"));
    // The caption must survive a refresh: the name has a panel of its own beside it.
    EXPECT_EQ(bar.panelText(OperatorCaptionPanel), QStringLiteral("操作员"));
}

TEST(StatusBar, ThePasswordPanelNeverShowsASecret) {
    StatusBar bar;
    bar.setPanelText(ServerPasswordPanel, QStringLiteral("s3cret"));
    EXPECT_EQ(bar.panelText(ServerPasswordPanel), QStringLiteral("PASS"));
}

TEST(StatusBar, IndexesOutsideOneToTwelveAreIgnored) {
    StatusBar bar;
    // 0 and 13 lie just outside the range on either side. Writing there does nothing, reading
    // gives an empty text and panel() gives null.
    bar.setPanelText(0, QStringLiteral("x"));
    bar.setPanelText(13, QStringLiteral("x"));
    EXPECT_EQ(bar.panelText(0), QString());
    EXPECT_EQ(bar.panelText(13), QString());
    EXPECT_EQ(bar.panel(13), nullptr);
}

TEST(StatusBar, TheWidePanelsDoNotForceTheWindowWider) {
    // The panels together are over 2,000 pixels wide; the window must still
    // fit an ordinary screen.
    QMainWindow main;
    auto* bar = new StatusBar;
    // The window takes ownership of the bar, so the test never deletes it.
    main.setStatusBar(bar);
    main.resize(1024, 700);
    main.show();
    // Panel 8 alone is designed 17639 / 15, about 1,176 pixels wide. If the design widths counted
    // as minimum widths, showing the window would push it past 1024.
    EXPECT_LT(main.minimumSizeHint().width(), 1024);
    EXPECT_EQ(main.width(), 1024);
    EXPECT_EQ(bar->height(), 25);  // 375 twips
}

}  // namespace
