#pragma once
// The stocktake row editor: one stocktake row read by its ID, whose kind,
// quantity, amount, date and remark can be changed while it is unposted.

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "vouchers/stocktake/stocktake_rows.h"

namespace vurn::vouchers {

class FrmPYKE : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmPYKE(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Shows the stored row of this ID; an unknown ID leaves the fields empty.
    void showRow(qint64 id);

    void edit();
    void save();

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ControlArray<QLineEdit> TB1;         // 0 code, 1 name, 2 warehouse, 3 quantity, 4 amount, 5 remark
    platform::ControlArray<QRadioButton> Option1;  // 0 盘盈, 1 盘亏
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 1 edit, 2 save
    QDateEdit* DTP1 = nullptr;
    QLineEdit* Text1 = nullptr;   // the row's ID
    QCheckBox* Check1 = nullptr;  // posted

signals:
    // A save went through: the list refills itself.
    void saved();

private:
    void load();
    void enableFields(bool on);
    // Whether a row is shown and stored unposted now; otherwise false after
    // the message for it (gone, or posted).
    bool unpostedNow();

    Session& session_;
    db::Databases& dbs_;
    std::optional<stocktake::StoredRow> row_;
};

}  // namespace vurn::vouchers
