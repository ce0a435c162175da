#include "platform/chinese_texts.h"

#include <QCoreApplication>
#include <QHash>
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

// Qt's source texts by context, as Qt passes them to the translators.
const Entry kTexts[] = {
    // Standard buttons of message boxes, questions and button boxes.
    {"QPlatformTheme", "OK", "确定"},
    {"QPlatformTheme", "Save", "保存"},
    {"QPlatformTheme", "Save All", "全部保存"},
    {"QPlatformTheme", "Open", "打开"},
    {"QPlatformTheme", "&Yes", "是"},
    {"QPlatformTheme", "Yes to &All", "全部是"},
    {"QPlatformTheme", "&No", "否"},
    {"QPlatformTheme", "N&o to All", "全部否"},
    {"QPlatformTheme", "Abort", "中止"},
    {"QPlatformTheme", "Retry", "重试"},
    {"QPlatformTheme", "Ignore", "忽略"},
    {"QPlatformTheme", "Close", "关闭"},
    {"QPlatformTheme", "Cancel", "取消"},
    {"QPlatformTheme", "Discard", "放弃"},
    {"QPlatformTheme", "Help", "帮助"},
    {"QPlatformTheme", "Apply", "应用"},
    {"QPlatformTheme", "Reset", "重置"},
    {"QPlatformTheme", "Restore Defaults", "恢复默认值"},
    {"QMessageBox", "Show Details...", "显示详细信息..."},
    {"QMessageBox", "Hide Details...", "隐藏详细信息..."},
    {"QMessageBox", "OK", "确定"},

    // The edit menus of text boxes and number boxes.
    {"QLineEdit", "&Undo", "撤销(&U)"},
    {"QLineEdit", "&Redo", "恢复(&R)"},
    {"QLineEdit", "Cu&t", "剪切(&T)"},
    {"QLineEdit", "&Copy", "复制(&C)"},
    {"QLineEdit", "&Paste", "粘贴(&P)"},
    {"QLineEdit", "Delete", "删除"},
    {"QLineEdit", "Select All", "全选"},
    {"QWidgetTextControl", "&Undo", "撤销(&U)"},
    {"QWidgetTextControl", "&Redo", "恢复(&R)"},
    {"QWidgetTextControl", "Cu&t", "剪切(&T)"},
    {"QWidgetTextControl", "&Copy", "复制(&C)"},
    {"QWidgetTextControl", "Copy &Link Location", "复制链接地址(&L)"},
    {"QWidgetTextControl", "&Paste", "粘贴(&P)"},
    {"QWidgetTextControl", "Delete", "删除"},
    {"QWidgetTextControl", "Select All", "全选"},
    {"QAbstractSpinBox", "&Select All", "全选(&S)"},
    {"QAbstractSpinBox", "&Step up", "增加(&S)"},
    {"QAbstractSpinBox", "Step &down", "减少(&D)"},

    // The colour dialog.
    {"QColorDialog", "Hu&e:", "色调(&E)："},
    {"QColorDialog", "&Sat:", "饱和度(&S)："},
    {"QColorDialog", "&Val:", "亮度(&V)："},
    {"QColorDialog", "&Red:", "红(&R)："},
    {"QColorDialog", "&Green:", "绿(&G)："},
    {"QColorDialog", "Bl&ue:", "蓝(&U)："},
    {"QColorDialog", "A&lpha channel:", "透明度(&L)："},
    {"QColorDialog", "&HTML:", "&HTML："},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "光标位于 %1, %2\n按 ESC 取消"},
    {"QColorDialog", "Select Color", "选择颜色"},
    {"QColorDialog", "&Pick Screen Color", "拾取屏幕颜色(&P)"},
    {"QColorDialog", "&Basic colors", "基本颜色(&B)"},
    {"QColorDialog", "&Custom colors", "自定义颜色(&C)"},
    {"QColorDialog", "&Add to Custom Colors", "添加到自定义颜色(&A)"},

    // The file and folder dialogs.
    {"QFileDialog", "Look in:", "查找范围："},
    {"QFileDialog", "File &name:", "文件名(&N)："},
    {"QFileDialog", "Files of type:", "文件类型："},
    {"QFileDialog", "Directory:", "文件夹："},
    {"QFileDialog", "&Open", "打开(&O)"},
    {"QFileDialog", "&Save", "保存(&S)"},
    {"QFileDialog", "&Choose", "选择(&C)"},
    {"QFileDialog", "Open", "打开"},
    {"QFileDialog", "Save As", "另存为"},
    {"QFileDialog", "Find Directory", "选择文件夹"},
    {"QFileDialog", "Back", "后退"},
    {"QFileDialog", "Forward", "前进"},
    {"QFileDialog", "Parent Directory", "上一级"},
    {"QFileDialog", "Go back", "后退"},
    {"QFileDialog", "Go forward", "前进"},
    {"QFileDialog", "Go to the parent directory", "转到上一级文件夹"},
    {"QFileDialog", "Create New Folder", "新建文件夹"},
    {"QFileDialog", "Create a New Folder", "新建文件夹"},
    {"QFileDialog", "List View", "列表"},
    {"QFileDialog", "Detail View", "详细信息"},
    {"QFileDialog", "Change to list view mode", "以列表显示"},
    {"QFileDialog", "Change to detail view mode", "显示详细信息"},
    {"QFileDialog", "New Folder", "新建文件夹"},
    {"QFileDialog", "&New Folder", "新建文件夹(&N)"},
    {"QFileDialog", "&Rename", "重命名(&R)"},
    {"QFileDialog", "&Delete", "删除(&D)"},
    {"QFileDialog", "Show &hidden files", "显示隐藏文件(&H)"},
    {"QFileDialog", "All Files (*)", "所有文件 (*)"},
    {"QFileDialog", "Directories", "文件夹"},
    {"QFileDialog", "Sidebar", "侧栏"},
    {"QFileDialog", "My Computer", "我的电脑"},
    {"QFileDialog", "Computer", "计算机"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 已经存在。\n要替换它吗？"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "您确认要删除“%1”吗？"},
    {"QFileSystemModel", "Name", "名称"},
    {"QFileSystemModel", "Size", "大小"},
    {"QFileSystemModel", "Type", "类型"},
    {"QFileSystemModel", "Date Modified", "修改日期"},
    {"QFileSystemModel", "My Computer", "我的电脑"},
    {"QFileSystemModel", "Computer", "计算机"},

    // The print dialog.
    {"QPrintDialog", "Print", "打印"},
    {"QPrintDialog", "&Print", "打印(&P)"},
    {"QPrintDialog", "&Options >>", "选项(&O) >>"},
    {"QPrintDialog", "&Options <<", "选项(&O) <<"},
    {"QPrintDialog", "Print to File (PDF)", "打印到文件 (PDF)"},
    {"QPrintDialog", "Local file", "本地文件"},
    {"QPrintDialog", "Write PDF file", "写入 PDF 文件"},
    {"QPrintDialog", "Print To File ...", "打印到文件..."},
    {"QPrintWidget", "Printer", "打印机"},
    {"QPrintWidget", "&Name:", "名称(&N)："},
    {"QPrintWidget", "P&roperties", "属性(&R)"},
    {"QPrintWidget", "Location:", "位置："},
    {"QPrintWidget", "Preview", "预览"},
    {"QPrintWidget", "Type:", "类型："},
    {"QPrintWidget", "Output &file:", "输出文件(&F)："},
    {"QPrintSettingsOutput", "Print range", "打印范围"},
    {"QPrintSettingsOutput", "Print all", "全部"},
    {"QPrintSettingsOutput", "Pages from", "页码从"},
    {"QPrintSettingsOutput", "to", "到"},
    {"QPrintSettingsOutput", "Current Page", "当前页"},
    {"QPrintSettingsOutput", "Selection", "选择部分"},
    {"QPrintSettingsOutput", "Output Settings", "输出设置"},
    {"QPrintSettingsOutput", "Copies:", "份数："},
    {"QPrintSettingsOutput", "Collate", "逐份打印"},
    {"QPrintSettingsOutput", "Reverse", "逆序"},
    {"QPrintSettingsOutput", "Copies", "份数"},
    {"QPrintSettingsOutput", "Color Mode", "颜色模式"},
    {"QPrintSettingsOutput", "Color", "彩色"},
    {"QPrintSettingsOutput", "Grayscale", "灰度"},
    {"QPrintSettingsOutput", "Duplex Printing", "双面打印"},
    {"QPrintSettingsOutput", "None", "无"},
    {"QPrintSettingsOutput", "Long side", "长边"},
    {"QPrintSettingsOutput", "Short side", "短边"},
    {"QPrintSettingsOutput", "Options", "选项"},

    // Progress windows of Qt's own.
    {"QProgressDialog", "Cancel", "取消"},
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
    installed = new ChineseTexts(app);
    QCoreApplication::installTranslator(installed);
}

}  // namespace vurn::platform
