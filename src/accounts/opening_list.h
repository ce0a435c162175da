#pragma once
// The opening payables or receivables of the account set, one side per
// window: the rows with partner, audit mark, date, amount and maker; add and
// browse through the entry form, delete rows not audited (one per command),
// audit and cancel the audit of the selected rows, narrow the list through
// the query dialog.

#include "accounts/account_side.h"
#include "base/session.h"
#include "common/list_kind.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace vurn::accounts {

class OpeningList : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Quit = 0, Print, Query, Delete, Browse, Add, Refresh, Audit, CancelAudit };

    const AccountSide& side() const { return side_; }

    // Clears the list and loads every row; a failure is shown.
    bool reload();
    // Puts the query's rows in place of the list's; a failure is shown.
    bool showRows(const common::BoundQuery& query);

    void deleteSelected();
    // Audit and cancel audit of the selected rows, after their questions.
    void auditSelected();
    void cancelAuditSelected();
    void browse();
    void add();

    QGroupBox* Frame1 = nullptr;
    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLabel> Image1;  // the legend's pictures
    platform::ControlArray<QLabel> Label1;  // and their texts

protected:
    OpeningList(PartnerSide side, Session& session, db::Databases& databases, QWidget* parent);

private:
    void command(int button);
    void openReport();
    void setAudit(bool audited);
    void showFailure(const QString& reason);

    const AccountSide& side_;
    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::accounts
