#pragma once
// "修改当前操作员口令": the logged-in operator changes the own password after
// giving the old one. It acts on the session operator's row, found by its ID.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::admin {

inline const QString kWrongOldPasswordText = QStringLiteral("对不起，旧口令不正确，请重新输入！");
inline const QString kPasswordMismatchText = QStringLiteral("对不起，新口令和确认口令不完全一致！");
inline const QString kOwnPasswordChangedQuestion = QStringLiteral("当前操作员口令修改完毕！是否退出？");
inline const QString kOperatorGoneText = QStringLiteral("对不起，当前操作员已经不存在，口令没有修改！");

class FrmCZYMM : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmCZYMM(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QLineEdit> TB1;  // 0 old, 1 new, 2 confirmation
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 保存

private:
    void save();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::admin
