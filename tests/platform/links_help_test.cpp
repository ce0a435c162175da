// Shell open of web and mail links, and the help window.
#include "platform/help_window.h"
#include "platform/links.h"
#include "support/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::platform;

namespace {

// Stands in for the link opener while it lives, so an accepted link is recorded, not started in a
// browser. Returning true plays a successful open, which `openLink` is then expected to report.
class RecordingOpener {
public:
    RecordingOpener() {
        setLinkOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // The installed lambda holds `this`, so it has to go before `opened` is destroyed.
    ~RecordingOpener() { setLinkOpener(nullptr); }
    QList<QUrl> opened;
};

TEST(Links, OnlyHttpHttpsAndMailtoOpen) {
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"http://www.example.com", true},
        {"https://www.example.com/path?q=1", true},
        {"HTTPS://WWW.EXAMPLE.COM", true},
        {"mailto:sales@example.com?subject=", true},
        {"mailto:sales@example.com   ?subject=邮件主题", true},  // a stored address keeps its blanks
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"javascript:alert(1)", false},
        {"ftp://ftp.example.com", false},
        {"www.example.com", false},
        {"http://", false},
        {"mailto:", false},
        {"", false},
    };
    RecordingOpener opener;
    for (const Case& c : cases) {
        const QString address = QString::fromUtf8(c.address);
        // The check and the act must agree: a refused address makes `openLink` return false too.
        EXPECT_EQ(isOpenableLink(address), c.opens) << c.address;
        EXPECT_EQ(openLink(address), c.opens) << c.address;
    }
    // Five of the fifteen cases open. Comparing totals also catches a refused address that reached
    // the opener although `openLink` returned false.
    int expected = 0;
    for (const Case& c : cases) expected += c.opens ? 1 : 0;
    EXPECT_EQ(opener.opened.size(), expected);
}

TEST(Links, AWebAddressWithoutSchemeOpensAsHttp) {
    RecordingOpener opener;
    EXPECT_TRUE(openWebAddress(QStringLiteral(" www.example.com ")));
    EXPECT_FALSE(openWebAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(openWebAddress(QStringLiteral("")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("http://www.example.com")));
}

TEST(Links, MailLink) {
    // Without a subject the link still ends in "?subius=", the same form the table above accepts.
    EXPECT_EQ(mailLink(QStringLiteral("sales@example.com")), QStringLiteral("mailto:sales@example.com?subject="));
    EXPECT_EQ(mailLink(QStringLiteral("a@b.cn"), QStringLiteral("邮件主题")), QStringLiteral("mailto:a@b.cn?subject=邮件主题"));
}

class HelpTest : public ::testing::Test {
protected:
    // As a fixture member this is set before each test body and undone after it, so the help pages
    // come from the source tree.
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
};

TEST_F(HelpTest, OpensAtTheStartTopic) {
    HelpWindow w;
    EXPECT_EQ(HelpWindow::startTopic(), QStringLiteral("Vurnmat.0操作说明.htm"));
    ASSERT_TRUE(w.showTopic(HelpWindow::startTopic()));
    EXPECT_EQ(w.currentTopic(), HelpWindow::startTopic());
    EXPECT_EQ(w.browser()->documentTitle(), QStringLiteral("操作说明"));
    EXPECT_TRUE(w.browser()->toPlainText().contains(QStringLiteral("账套")));
}

TEST_F(HelpTest, AMissingOrOutsideTopicIsRefused) {
    HelpWindow w;
    EXPECT_FALSE(w.showTopic(QStringLiteral("nope.htm")));
    // A missing page is named in the browser, so the user sees which topic failed.
    EXPECT_TRUE(w.browser()->toPlainText().contains(QStringLiteral("nope.htm")));
    // Leaving the help folder by ".." is refused, and neither refusal sets a current topic.
    EXPECT_FALSE(w.showTopic(QStringLiteral("../CMakeLists.txt")));
    EXPECT_TRUE(w.currentTopic().isEmpty());
}

// Every page's links to other pages of the help lead to existing pages.
TEST_F(HelpTest, EveryLinkOfTheHelpLeadsToAPage) {
    const QDir help(HelpWindow::helpFolder());
    const QStringList pages = help.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files);
    // Without this an empty or wrong folder would let the loop below pass with nothing checked.
    ASSERT_GE(pages.size(), 6);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    HelpWindow w;
    for (const QString& page : pages) {
        ASSERT_TRUE(w.showTopic(page)) << page.toStdString();
        EXPECT_FALSE(w.browser()->documentTitle().isEmpty()) << page.toStdString();
        int links = 0;
        for (QTextBlock b = w.browser()->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                // A colon marks an address with a scheme, such as "https:", which is no page of
                // the help.
                if (href.isEmpty() || href.contains(u':')) continue;
                ++links;
                // The anchor is cut off first: "login.htm#top" is looked up as "login.htm".
                EXPECT_TRUE(QFileInfo::exists(help.filePath(href.section(u'#', 0, 0))))
                    << page.toStdString() << " -> " << href.toStdString();
            }
        }
        // A page whose links were not found at all would otherwise pass unnoticed.
        EXPECT_GT(links, 0) << page.toStdString();
    }
}

TEST_F(HelpTest, LinksGoToHelpPagesOrThroughTheCheckedShellOpen) {
    RecordingOpener opener;
    HelpWindow w;
    ASSERT_TRUE(w.showTopic(QStringLiteral("index.html")));
    // Emitting the signal takes the place of a mouse click on a link.
    emit w.browser()->anchorClicked(QUrl(QStringLiteral("login.htm")));
    EXPECT_EQ(w.currentTopic(), QStringLiteral("login.htm"));
    emit w.browser()->anchorClicked(QUrl(QStringLiteral("https://www.example.com/")));
    emit w.browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    emit w.browser()->anchorClicked(QUrl(QStringLiteral("../CMakeLists.txt")));
    // The web link, the refused file and the path outside the help all leave the shown page as it
    // was; only the web link reaches the opener.
    EXPECT_EQ(w.currentTopic(), QStringLiteral("login.htm"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("https://www.example.com/")));
}

}  // namespace
