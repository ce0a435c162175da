#pragma once
// The warehouse editor: adds a warehouse or changes the one the list wrote
// into its boxes. Every save writes the common database first, then the
// account set's copy, and tells the list to refill.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/places/place_store.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace vurn::masterdata {

class FrmCKADD : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmCKADD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Change mode for a warehouse of the list: its values in the boxes, all
    // four disabled until 修改.
    void showWarehouse(const QString& code, const QString& name, const QString& person, const QString& remark);

    int WarehouseEditMode = 0;  // 0 add, 1 change

    platform::ControlArray<QLineEdit> TB1;  // 0 code, 1 name, 2 person in charge
    QPlainTextEdit* TB2 = nullptr;          // remark
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 修改, 3 保存

    // Called after every completed save: the list refills.
    std::function<void()> saved;

private:
    void save();
    void change();
    void cancel();
    // The boxes as a warehouse of that code.
    WarehouseEntry entry(const QString& code) const;
    bool saveChange(const QString& code);
    bool saveAddition(const QString& code);

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
