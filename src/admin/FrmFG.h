#pragma once
// The skin chooser: the eleven skins as tools of a shortcut bar, a live
// preview of one sample dialog in the skin clicked, and the choice handed
// back as the skin's Chinese name. It always opens on "浪漫" and stores
// nothing; the settings window that opened it takes the name on "确认".

#include "platform/control_array.h"
#include "platform/shortcut_bar.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::admin {

class FrmFG : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Which program's tool pictures the bar shows: the main program gives
    // each skin a picture of its own, Vurnset alternates two.
    enum class Pictures { MainProgram, SettingsTool };

    // skinFile: the skin the chooser wears itself.
    FrmFG(const QString& skinFile, Pictures pictures, QWidget* parent = nullptr);

    // The Chinese name of the skin shown at present.
    QString choice() const { return Text1->text(); }
    // Shows a skin's preview as a click on its tool does; false for a name
    // not on the bar.
    bool clickSkin(const QString& name);

    QLabel* Label1 = nullptr;
    platform::ShortcutBar* ActiveBar = nullptr;
    platform::ControlArray<QWidget> P1;  // one preview per skin, by its id
    QLineEdit* Text1 = nullptr;          // hidden: the name shown
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 确认

private:
    void showSkin(int id);
};

}  // namespace vurn::admin
