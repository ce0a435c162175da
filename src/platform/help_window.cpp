/*
 * Shows the help pages in a text browser with its own history buttons. Callers enter through
 * showHelp(), which keeps a single window and hands the topic to showTopic(). Clicks on links come
 * back to linkClicked(), which decides between the browser and the system's own program for the
 * address.
 */
#include "platform/help_window.h"

#include "base/program_folder.h"
#include "platform/links.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vurn::platform {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("系统帮助"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    resize(820, 620);

    browser_->setSearchPaths({helpFolder()});
    // Links are followed here: pages of the help inside the window, web and
    // mail links through the checked shell open.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);

    auto* back = new QPushButton(QStringLiteral("后退"), this);
    auto* forward = new QPushButton(QStringLiteral("前进"), this);
    auto* home = new QPushButton(QStringLiteral("目录"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    // Both start disabled because there is no history yet; the browser's availability signals
    // below switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // This opens index.html, a different page from startTopic().
    connect(home, &QPushButton::clicked, this, [this] { showTopic(QStringLiteral("index.html")); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
}

QString HelpWindow::startTopic() { return QStringLiteral("Vurnmat.0操作说明.htm"); }

QString HelpWindow::helpFolder() { return programPath(QStringLiteral("help")); }

// A name with two dots in a row is refused even if such a page exists. The name is escaped for the
// note because the browser reads the note as HTML.
bool HelpWindow::showTopic(const QString& fileName) {
    const QFileInfo page(QDir(helpFolder()), fileName);
    if (fileName.contains(QLatin1String("..")) || !page.isFile()) {
        browser_->setHtml(QStringLiteral("<p>找不到帮助主题：%1</p>").arg(fileName.toHtmlEscaped()));
        return false;
    }
    browser_->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    return true;
}

QString HelpWindow::currentTopic() const {
    const QUrl source = browser_->source();
    return source.isEmpty() ? QString() : QFileInfo(source.toLocalFile()).fileName();
}

// A relative link is resolved against the page now shown, so it works from subfolders too. Links
// with other schemes do nothing.
void HelpWindow::linkClicked(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        openLink(url.toString());
        return;
    }
    if (url.isRelative() || url.isLocalFile()) {
        const QUrl target = browser_->source().resolved(url);
        // Stay inside the help folder.
        const QString path = QFileInfo(target.toLocalFile()).absoluteFilePath();
        // The added slash makes the match end at a folder boundary: without it a sibling folder
        // "help2" would also pass as "help".
        if (path.startsWith(QDir(helpFolder()).absolutePath() + u'/')) browser_->setSource(target);
    }
}

HelpWindow* HelpWindow::showHelp(QWidget* parent, const QString& topic) {
    // The pointer becomes null when the window is deleted on closing, so the next call builds a
    // new one. While a window is open, the parent passed in is ignored and only the topic changes.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace vurn::platform
