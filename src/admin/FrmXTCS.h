#pragma once
// "公司基本信息": the company data of the current account set, the one GSZL
// row. Only the name matters elsewhere: every print heads with it.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::admin {

inline const QString kCompanySavedText = QStringLiteral("公司基本信息保存完毕！");

class FrmXTCS : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmXTCS(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // 0 MC, 1 JC, 2 FR, 3 DH, 4 DZ, 5 ZH, 6 SH, 7 EMAIL, 8 UIL
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 保存

private:
    void load();
    void save();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::admin
