#include "platform/dialogs.h"

#include "platform/chinese_texts.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace vurn::platform {
namespace {

class RealDialogs final : public Dialogs {
public:
    // Each dialog makes sure Qt's own texts (the standard buttons, the file
    // and colour dialogs) are Chinese, even in a program that did not ask.
    Answer message(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& title) override {
        installChineseTexts();
        QMessageBox box(parent);
        box.setWindowTitle(title.isEmpty() ? programTitle() : title);
        box.setText(QString(text).replace(u'\r', u'\n'));
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
        case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Retry: return Answer::Retry;
        default: return Answer::Ok;
        }
    }
    int showModal(QDialog* dialog) override {
        installChineseTexts();
        return dialog->exec();
    }
    QColor chooseColor(QWidget* parent, const QColor& initial) override {
        installChineseTexts();
        return QColorDialog::getColor(initial, parent);
    }
    QString chooseExistingFolder(QWidget* parent, const QString& caption, const QString& start) override {
        installChineseTexts();
        return QFileDialog::getExistingDirectory(parent, caption, start);
    }
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override {
        installChineseTexts();
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    }
};

RealDialogs& realDialogs() {
    static RealDialogs d;
    return d;
}
Dialogs* current = nullptr;

}  // namespace

QString programTitle() { return QStringLiteral("Ketro软件—Kelvara6.5"); }

Dialogs& dialogs() { return current ? *current : realDialogs(); }
void setDialogs(Dialogs* d) { current = d; }

void information(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::Information, Buttons::Ok, title); }
void warning(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::Warning, Buttons::Ok, title); }
void critical(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::Critical, Buttons::Ok, title); }
void plain(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::None, Buttons::Ok, title); }
bool askYesNo(QWidget* p, const QString& t, const QString& title) {
    return dialogs().message(p, t, Icon::Question, Buttons::YesNo, title) == Answer::Yes;
}
int showModal(QDialog* d) { return dialogs().showModal(d); }

}  // namespace vurn::platform
