#pragma once
// Deleting an account set chosen in the login window: its database and its
// ZT row, guarded by the set's own password. The set logged in to in this
// session cannot be deleted.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::accountsets {

class FrmZTDEL : public platform::WorkingWindow {
    Q_OBJECT
public:
    // `entry` is the login list's entry of the set: its code, a blank, its name.
    FrmZTDEL(const Session& session, db::Databases& databases, const QString& entry, QWidget* parent = nullptr);

    // 0 the chosen entry (locked), 1 the set's password, 2 its confirmation.
    platform::ControlArray<QLineEdit> Text1;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 删除

    bool deleted() const { return deleted_; }

private:
    void deleteSet();

    const Session& session_;
    db::Databases& dbs_;
    bool deleted_ = false;
};

}  // namespace vurn::accountsets
