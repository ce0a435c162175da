#pragma once
// The unit search: up to seven boxes narrow the unit window's list; the
// dialog stays open with its boxes for the next search.

#include "base/session.h"
#include "common/list_kind.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

// The search statement of the seven boxes (code, name, short name, address,
// region, telephone, contact): each filled box a pattern anywhere in its
// column, escaped; an all-blank box adds no condition.
common::BoundQuery unitSearchQuery(db::Engine engine, const QStringList& boxes);

class FrmLLDWCX : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLLDWCX(Session& session, db::Databases& databases, platform::ListView& unitList, QWidget* parent = nullptr);

    void search();

    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 查询

private:
    Session& session_;
    db::Databases& dbs_;
    platform::ListView& list_;
};

}  // namespace vurn::masterdata
