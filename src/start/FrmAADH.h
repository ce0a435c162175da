#pragma once
// The navigator panel: a picture menu inside the main window. A shortcut bar
// on its left switches between five pages of picture shortcuts; a picture
// runs the command of its main-menu item, guarded by the Enabled flag of the
// top menu that holds the item.

#include "platform/control_array.h"

#include <QFrame>
#include <QString>
#include <QToolButton>

#include <vector>

class QGroupBox;

namespace vurn::platform {
class ShortcutBar;
}

namespace vurn::start {

class CommandRunner;

class FrmAADH : public QFrame {
    Q_OBJECT
public:
    // Loads the panel inside `parent` (the main window's client area);
    // its pictures run their commands through `commands` (the main window).
    FrmAADH(CommandRunner& commands, QWidget* parent);

    // One picture shortcut: its number, its page, its place and size in
    // twips, its label and the menu item whose command it repeats (empty for
    // the pictures without a command).
    struct Shortcut {
        int index;
        int page;  // 0 基本信息, 1 业务流程, 2 查询统计, 3 统计报表, 4 系统辅助
        int left;
        int top;
        const char* label;
        const char* item;
        const char* picture;  // file under PICS/
    };
    static const std::vector<Shortcut>& shortcuts();
    static const Shortcut* shortcut(int index);
    // The five tool captions, in page order.
    static const QStringList& pageCaptions();

    platform::ShortcutBar* ActiveBar = nullptr;
    QFrame* Frame1 = nullptr;
    QGroupBox* JB = nullptr;
    QGroupBox* LC = nullptr;
    QGroupBox* CX = nullptr;
    QGroupBox* BB = nullptr;
    QGroupBox* HH = nullptr;
    platform::ControlArray<QToolButton> P3;

    // The shortcut bar's tool click: shows the page of a tool caption; any
    // other caption changes nothing.
    void toolClicked(const QString& caption);
    // A picture's click: its guard, then its item's command.
    void pictureClicked(int index);
    // The page shown, and its caption.
    QGroupBox* visiblePage() const;
    QString visiblePageCaption() const;
    // Greys the pictures whose window is not registered.
    void refreshCommandStates();

private:
    QGroupBox* page(int i) const;
    void buildPages();

    CommandRunner& commands_;
};

}  // namespace vurn::start
