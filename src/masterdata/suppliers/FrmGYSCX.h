#pragma once
// The supplier search: up to seven boxes narrow the management window's
// supplier list. The dialog stays open for further searches and empties its
// boxes after each one.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class FrmGYS;

class FrmGYSCX : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmGYSCX(Session& session, db::Databases& databases, FrmGYS* owner);

    // 0 code, 1 name, 2 short name, 3 contact, 4 telephone, 5 mobile, 6 region.
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 2 search

    void search();

private:
    db::Databases& dbs_;
    FrmGYS* owner_;
};

}  // namespace vurn::masterdata
