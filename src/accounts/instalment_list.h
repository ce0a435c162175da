#pragma once
// The instalments of one side: payments to suppliers or receipts from
// units, those of the current account month when it opens. Opening an
// instalment works out the partner's outstanding balance for the entry form.

#include "accounts/account_side.h"
#include "base/session.h"
#include "common/list_kind.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QPushButton>

namespace vurn::accounts {

class InstalmentList : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Quit = 0, Query, Delete, Open, Add, Refresh };

    const AccountSide& side() const { return side_; }

    // The current month's instalments; a failure is shown.
    bool reload();
    // The query's rows in place of the list's; a failure is shown.
    bool showRows(const common::BoundQuery& query);

    void deleteSelected();
    void openSelected();
    void add();

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;

protected:
    InstalmentList(PartnerSide side, Session& session, db::Databases& databases, QWidget* parent);

private:
    void command(int button);

    const AccountSide& side_;
    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::accounts
