#pragma once
// The one seam through which every message box, question, modal showing,
// colour choice and file choice passes. The program uses real Qt dialogs;
// tests install a scripted stand-in that records each text and answers from
// a queue, so no test ever blocks on a dialog.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QWidget;
class QDialog;

namespace vurn::platform {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// The program's own title, shown on message boxes that carry none.
QString programTitle();  // "Ketro软件—Kelvara6.5"

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box; title empty means the program's title.
    virtual Answer message(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& title) = 0;
    // Shows a dialog modally and returns its result code (QDialog::Accepted...).
    virtual int showModal(QDialog* dialog) = 0;
    // Invalid colour when cancelled.
    virtual QColor chooseColor(QWidget* parent, const QColor& initial) = 0;
    // Empty text when cancelled.
    virtual QString chooseExistingFolder(QWidget* parent, const QString& caption, const QString& start) = 0;
    virtual QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) = 0;
};

// The dialogs in force (the real ones unless a test installed others).
// Refuses with DialogRefused while the guard below says the program is busy.
Dialogs& dialogs();

// A dialog asked for at a time none may show: a window asked a question
// while a write transaction held rows that other workstations wait for.
class DialogRefused : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Installs what tells the seam that no dialog may show now (the program
// passes "a write transaction is open"); empty: dialogs always show.
void refuseDialogsWhile(std::function<bool()> busy);
// True when a dialog asked for now would be refused.
bool dialogsRefused();
// Installs other dialogs (nullptr restores the real ones); the caller keeps ownership.
void setDialogs(Dialogs* d);

// Shortcuts for the common cases.
void information(QWidget* parent, const QString& text, const QString& title = QString());
void warning(QWidget* parent, const QString& text, const QString& title = QString());
void critical(QWidget* parent, const QString& text, const QString& title = QString());
// A plain box with an OK button and no icon.
void plain(QWidget* parent, const QString& text, const QString& title = QString());
// Yes/No question; true for Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& title = QString());
int showModal(QDialog* dialog);

}  // namespace vurn::platform
