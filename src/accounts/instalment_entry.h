#pragma once
// One instalment at a time against a partner's outstanding balance: a new
// one under a proposed "H" number, a stored one shown, edited or deleted.
// The state label says which, and Save and Cancel act by it. Every save and
// delete refills the list that opened the window with the current month.

#include "accounts/account_side.h"
#include "base/session.h"
#include "db/databases.h"
#include "masterdata/pickers/partner_balances.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::accounts {

class InstalmentList;

class InstalmentEntryWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Quit = 0, Cancel, Edit, Save, Delete, New };

    // The list's add.
    void startAdd();
    // The list's browse: a stored instalment with its partner's balance, the
    // paid and outstanding figures without this instalment.
    void showStored(const QString& number, const QString& code, const QString& name, const QString& date,
                    const QString& kindCode, const QString& kindName, const QString& amount,
                    const masterdata::PartnerBalance& balance);
    // Every box, the pickers and the date disabled; the browse state.
    void browseState();

    void save();
    void remove();
    void edit();
    void cancel();
    void startNew();
    QString state() const { return Label4->text(); }

    QGroupBox* SpecialFrame1 = nullptr;
    // 0 number, 1 partner code (hidden), 2 partner name, 3 total, 4 paid,
    // 5 payment-kind code (hidden), 6 payment-kind name, 7 this amount, 8 outstanding
    platform::ControlArray<QLineEdit> TB1;
    // 0 name, 1 date, 2 total, 3 paid, 4 amount, 5 number, 6 kind, 7 outstanding
    platform::ControlArray<QLabel> Label1;
    QLabel* Label2 = nullptr;  // "[单位：元]"
    QLabel* Label3 = nullptr;  // the zero hint
    QLabel* Label4 = nullptr;  // the state
    QPushButton* IB1 = nullptr;  // payment kind
    QPushButton* IB2 = nullptr;  // partner
    QDateEdit* DTP1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;

protected:
    InstalmentEntryWindow(PartnerSide side, Session& session, db::Databases& databases, InstalmentList* list);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void propose();
    void enableAll(bool on);
    void refillList();
    void pickPartner();
    void pickKind();

    const AccountSide& side_;
    Session& session_;
    db::Databases& dbs_;
    InstalmentList* list_;
    QString proposed_;  // the number proposed last
    QString stored_;    // the number of the stored instalment shown; empty for a new one
};

}  // namespace vurn::accounts
