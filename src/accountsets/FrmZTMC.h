#pragma once
// Renaming the logged-in account set or changing its password, both guarded
// by the set's own password. The caller chooses the mode by the frame it
// shows: MC "修改账套名称" renames, MM "修改账套口令" changes the password.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <functional>

namespace vurn::accountsets {

class FrmZTMC : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Loading happens here; the window opens renaming until a caller sets
    // other frames (the menu commands name them "MC" and "MM").
    FrmZTMC(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // What a caller sets on the window before showing it (the menu items and
    // the navigator pictures): the frames made visible, those hidden (by name,
    // "MC" or "MM") and the caption; an empty caption keeps the window's.
    void setFrames(const QStringList& shown, const QStringList& hidden, const QString& caption = QString());

    // The mode follows the frame MC: shown renames, hidden changes the password.
    bool renaming() const { return !MC->isHidden(); }

    QGroupBox* MC = nullptr;
    QGroupBox* MM = nullptr;
    // 0 name, 1 the set's password (rename); 2 old, 3 new, 4 confirmation (password).
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QLabel> Label2;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 保存

    // Called after a rename, before its message: the caller shows the new name.
    std::function<void()> renamed;

private:
    void save();
    void saveName();
    void savePassword();
    void cancel();
    void focusField(int renameField, int passwordField);

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::accountsets
