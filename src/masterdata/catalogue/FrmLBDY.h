#pragma once
// The material list print "物资信息打印 [A4]": a code prefix (typed or taken
// from the category picker) or a name fragment chooses the rows; the preview
// shows the list with each name indented by its level.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class FrmLBDY : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLBDY(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    platform::ControlArray<QLineEdit> TB1;  // 0 code prefix, 1 name fragment
    platform::ControlArray<QLabel> Label1;
    QPushButton* IB1 = nullptr;             // "…": the category picker
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 预览

    void pickCategory();
    void preview();

private:
    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
