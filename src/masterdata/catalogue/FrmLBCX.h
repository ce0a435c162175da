#pragma once
// The material search "明细物资查找": up to seven fields of an item and its
// disabled flag; the items found replace the catalogue window's list. The
// window stays open for the next search and writes nothing.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class FrmLB;

class FrmLBCX : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLBCX(Session& session, db::Databases& databases, FrmLB& catalogue, QWidget* parent = nullptr);

    // 0 code, 1 name, 2 size and model, 3 accounting unit, 4 common unit,
    // 5 origin, 6 brand
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    QCheckBox* Check1 = nullptr;  // disabled items
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 查找

    void search();
    void clearConditions();

private:
    db::Databases& dbs_;
    FrmLB& catalogue_;
};

}  // namespace vurn::masterdata
