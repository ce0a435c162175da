/*
 * Carries requests for dialogs to the object in force. The helpers at the end call dialogs(),
 * which asks the busy guard first, throws DialogRefused if it objects, and otherwise returns the
 * installed object or the shared RealDialogs. RealDialogs installs the Chinese texts before it
 * runs a dialog. Its file and folder choices both go through chooseFile, where a proxy model
 * rewrites the date and size columns in the program's locale.
 */
#include "platform/dialogs.h"

#include "platform/chinese_texts.h"
#include "platform/message_box.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace vurn::platform {
namespace {

// The file dialogs write dates and sizes in the machine's own locale, which
// is English on most machines; the program's is Chinese.
class LocalFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        // Null when the source is some other model; the proxy then passes its data through
        // unchanged.
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            // In QFileSystemModel column 1 is the size and column 3 the date modified. A folder's
            // size cell falls through to the model's own text.
            if (index.column() == 3) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (index.column() == 1 && !files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own file dialog, so its texts are the program's Chinese ones
// whatever the desktop's dialogs speak.
QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                   bool folder) {
    QFileDialog d(parent, caption, start, filter);
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (folder) {
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
    } else {
        d.setAcceptMode(QFileDialog::AcceptSave);
    }
    // Must follow DontUseNativeDialog, because a proxy model has no effect on a native dialog. The
    // dialog owns the proxy.
    d.setProxyModel(new LocalFileColumns(&d));
    if (d.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty text, the same as cancelling, should the list be empty.
    return d.selectedFiles().value(0);
}

class RealDialogs final : public Dialogs {
public:
    // Each dialog makes sure Qt's own texts (the standard buttons, the file
    // and colour dialogs) are Chinese, even in a program that did not ask.
    Answer message(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& title) override {
        installChineseTexts();
        const std::unique_ptr<QDialog> box = messageBox(parent, text, icon, buttons, title);
        return answerOf(box->exec());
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
        return chooseFile(parent, caption, start, QString(), true);
    }
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override {
        installChineseTexts();
        return chooseFile(parent, caption, start, filter, false);
    }
};

RealDialogs& realDialogs() {
    static RealDialogs d;
    return d;
}
// Not owned; null selects the real dialogs.
Dialogs* current = nullptr;
std::function<bool()> busyNow;

}  // namespace

QString programTitle() { return QStringLiteral("Ketro软件—Kelvara6.5"); }

// The guard is asked here and not in the methods of the object returned, so call this anew for
// each dialog instead of keeping the reference. It comes before the choice of object, so installed
// dialogs are refused too.
Dialogs& dialogs() {
    if (dialogsRefused()) throw DialogRefused("a dialog was asked for while a write transaction is open");
    return current ? *current : realDialogs();
}

void refuseDialogsWhile(std::function<bool()> busy) { busyNow = std::move(busy); }
// The first test matters: calling an empty std::function throws. The guard is asked afresh each
// time, so its answer may change between calls.
bool dialogsRefused() { return busyNow && busyNow(); }
// The object must stay alive until another or nullptr replaces it, as dialogs() dereferences it.
void setDialogs(Dialogs* d) { current = d; }

void information(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::Information, Buttons::Ok, title); }
void warning(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::Warning, Buttons::Ok, title); }
void critical(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::Critical, Buttons::Ok, title); }
void plain(QWidget* p, const QString& t, const QString& title) { dialogs().message(p, t, Icon::None, Buttons::Ok, title); }
bool askYesNo(QWidget* p, const QString& t, const QString& title) {
    // Any answer other than Yes counts as no.
    return dialogs().message(p, t, Icon::Question, Buttons::YesNo, title) == Answer::Yes;
}
int showModal(QDialog* d) { return dialogs().showModal(d); }

}  // namespace vurn::platform
