#include "platform/chinese_texts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace vurn::platform {
namespace {

struct Entry {
    const char* context;
    const char* source;
    const char* text;
};

// Qt's own texts that its Chinese translation lacks, by context as Qt
// passes them to the translators. Qt's translation speaks for the rest.
const Entry kTexts[] = {
    {"QMessageBox", "OK", "确定"},

    // The type column of the file and folder dialogs.
    {"QAbstractFileIconProvider", "File", "文件"},
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
    {"QAbstractFileIconProvider", "Unknown", "未知"},
    {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
    {"QFileDialog", "Computer", "计算机"},

    // The print dialog.
    {"QPrintSettingsOutput", "Duplex Printing", "双面打印"},
    {"QPrintSettingsOutput", "None", "无"},
    {"QPrintSettingsOutput", "Long side", "长边"},
    {"QPrintSettingsOutput", "Short side", "短边"},
};

QByteArray keyOf(const char* context, const char* source) {
    return QByteArray(context) + '\x04' + QByteArray(source);
}

const QHash<QByteArray, QString>& table() {
    static const QHash<QByteArray, QString> t = [] {
        QHash<QByteArray, QString> h;
        for (const Entry& e : kTexts) h.insert(keyOf(e.context, e.source), QString::fromUtf8(e.text));
        return h;
    }();
    return t;
}

class ChineseTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char*, int) const override {
        return context && source ? chineseQtText(context, source) : QString();
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

QString chineseQtText(const char* context, const char* source) { return table().value(keyOf(context, source)); }

void installChineseTexts() {
    // The names of months and days (the date boxes' calendars) come from the
    // locale, whatever the machine's own is.
    static const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    if (QLocale() != chinese) QLocale::setDefault(chinese);
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (installed && installed->parent() == app)) return;
    // The translator installed last is asked first: Qt's own translation,
    // then the table for what it lacks.
    installed = new ChineseTexts(app);
    QCoreApplication::installTranslator(installed);
    auto* qtOwn = new QTranslator(app);
    if (qtOwn->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtOwn);
    else
        delete qtOwn;
}

}  // namespace vurn::platform
