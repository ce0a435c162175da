#pragma once
// "日志查询/打印": the conditions of the operation log (operator, action, a
// span of date and time). Its query fills the operation-log window's list;
// its print copies the matching rows and prints them with dy_log.rpt.

#include "base/session.h"
#include "common/operation_log.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/report/report_output.h"
#include "platform/working_window.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::admin {

class FrmCZYLOG;

class FrmCZYLOGCD : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmCZYLOGCD(Session& session, db::Databases& databases, FrmCZYLOG& logWindow, QWidget* parent = nullptr);

    // The conditions as the boxes and pickers hold them.
    OperationLogFilter filter() const;
    // The print to another destination (the button previews).
    bool print(platform::report::Destination destination, const QString& pdfPath = QString());

    QGroupBox* Frame1 = nullptr;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QLineEdit> TB1;         // 0 operator, 1 action
    platform::ControlArray<QDateTimeEdit> DTP1;    // 0 from, 1 to
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 打印, 3 查询

private:
    void reset();

    Session& session_;
    db::Databases& dbs_;
    FrmCZYLOG& log_;
};

}  // namespace vurn::admin
