#pragma once
// The operation-log window "操作日志": the account set's log, newest first,
// with refresh, clear and the query-and-print dialog, which writes into this
// window's list.

#include "base/session.h"
#include "common/operation_log.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QPushButton>

namespace vurn::admin {

inline const QString kClearLogQuestion = QStringLiteral("您确认要将操作日志的信息清空吗？");

class FrmCZYLOG : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmCZYLOG(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Empties the list and shows the rows that match, newest first; a
    // failure is shown and leaves the list empty.
    void fillList(const OperationLogFilter& filter = {});

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 打印, 2 清空, 3 查询, 4 刷新

private:
    void clear();
    void openQuery();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::admin
