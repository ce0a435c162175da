#pragma once
// The plan against actual dialog "计划与实际入库比较分析 [12个月]": a
// material category (picked; none means every catalogue row), a year and
// the table or the curves. "&S 生 成" computes behind the timed progress
// window and shows FrmJHSJBTBT.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vurn::charts {

class FrmJHSJBT : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmJHSJBT(Session& session, db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    bool generate();

    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QLineEdit> TB1;  // 0 category code (hidden), 1 its name
    QPushButton* IB1 = nullptr;
    platform::ControlArray<QComboBox> CB1;  // 0 year
    platform::ControlArray<QRadioButton> Option1;  // 0 table, 1 curves
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 生成

private:
    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::charts
