#pragma once
// One opening amount at a time: a new entry, a stored one shown, changed or
// deleted. The state label says which, and the buttons act by it. Every
// save and delete refills the list that opened the form.

#include "accounts/account_side.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::accounts {

class OpeningList;

class OpeningEntryWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Button { Delete = 0, Change, Save, New, Quit };

    // The list's add: the boxes enabled, the add state.
    void startAdd();
    // The list's browse: a stored row shown, its boxes disabled.
    void showRow(qint64 id, const QString& code, const QString& name, const QString& date, const QString& amount,
                 const QString& maker, bool audited);

    void save();
    void remove();
    void change();
    void startNew();
    QString state() const { return Label1->text(); }

    QGroupBox* SpecialFrame1 = nullptr;
    // 0 partner name, 1 amount, 2 maker, 3 partner code (hidden)
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label2;  // the boxes' labels: 0 name, 1 date, 2 amount, 3 maker
    QPushButton* IB2 = nullptr;
    QDateEdit* DTP1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text1 = nullptr;  // the ID of the row shown (hidden)
    QLabel* Label1 = nullptr;    // the state
    QLabel* SkinLabel1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;

protected:
    OpeningEntryWindow(PartnerSide side, Session& session, db::Databases& databases, OpeningList* list);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveNew();
    void saveChange();
    // The amount box's text: a number, a number beyond the money range, or
    // no number at all (blank or other text).
    enum class AmountText { Number, BeyondRange, NoNumber };
    static AmountText amountTextOf(const QString& text);
    void reformatAmount();
    void enableBoxes(bool on);
    void refillList();
    void pickPartner();
    qint64 shownId() const;

    const AccountSide& side_;
    Session& session_;
    db::Databases& dbs_;
    OpeningList* list_;
};

}  // namespace vurn::accounts
