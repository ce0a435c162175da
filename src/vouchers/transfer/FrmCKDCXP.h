#pragma once
// The warehouse transfer query dialog: transfers of any account period by
// number, manual number, the from- and to-warehouse picked from the
// warehouse list (matched by code) and a date range.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmCKDCXP : public QueryDialog {
    Q_OBJECT
public:
    FrmCKDCXP(Session& session, db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();

protected:
    void pick(int n, QLineEdit* code, QLineEdit* name) override;

private:
    Session& pickSession_;
    db::Databases& pickDbs_;
};

}  // namespace vurn::vouchers
