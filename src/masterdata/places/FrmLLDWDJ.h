#pragma once
// The top-unit editor: adds a top unit under the node the unit window
// names (and stays open for the next), or gives a top unit a new name.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace vurn::masterdata {

class FrmLLDWDJ : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLLDWDJ(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Rename mode for a top unit: its code locked, its name to change.
    void showTopUnit(const QString& code, const QString& name);

    int TreeEditMode = 0;  // 0 add, 1 rename
    // Adding: the parent's node key, the new unit's level, the parent's code.
    QString Text1;
    QString Text2;
    QString Text3;

    platform::ControlArray<QLineEdit> TB1;  // 0 code, 1 name
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 保存

    // Rebuilds the unit window's tree and list after each save.
    std::function<void()> LLDWTVREF;

private:
    void save();
    void saveAddition();
    void saveRename();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
