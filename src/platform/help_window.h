#pragma once
// The program's help: HTML pages under help/ in the program folder, shown in
// a help window that opens at a topic given by its file name.

#include <QDialog>
#include <QPointer>
#include <QUrl>

class QTextBrowser;

namespace vurn::platform {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The start topic the help command opens.
    static QString startTopic();  // "Vurnmat.0操作说明.htm"
    // The folder of the help pages.
    static QString helpFolder();

    // Shows a topic by file name; false (and a short note in the window) when
    // the page is not there.
    bool showTopic(const QString& fileName);
    // The file name of the page shown, empty when none.
    QString currentTopic() const;
    QTextBrowser* browser() const { return browser_; }

    // Opens the one help window of the program (not modal) at a topic and
    // brings it to the front; returns it.
    static HelpWindow* showHelp(QWidget* parent, const QString& topic = startTopic());

private:
    void linkClicked(const QUrl& url);

    QTextBrowser* browser_;
};

}  // namespace vurn::platform
