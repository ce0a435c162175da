#pragma once
// The entry window every voucher kind shares: the add, edit and browse
// states, the line grid with its floating editor and material picker, the
// total box recomputed from the lines, the amount paid capped at the total,
// the seven buttons (quit, print, delete, edit, save, add, delete line) and
// their Ctrl keys, saving and deleting through the voucher store and
// printing through the voucher print. A kind's window adds its head boxes,
// the checks of its save and the mapping between its boxes and its head row.

#include "base/session.h"
#include "common/entry_grid.h"
#include "db/databases.h"
#include "masterdata/pickers/pickers.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "vouchers/voucher_store.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>

namespace vurn::vouchers {

enum class EntryState { Add, Edit, Browse };

// The state label's caption: "[增加状态]", "[修改状态]", "[浏览状态]".
QString stateCaption(EntryState s);

class VoucherEntryWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Button indices of ImageButton1 that every kind has.
    enum Button { Quit = 0, Print = 1, Delete = 2, Edit = 3, Save = 4, Add = 5, DeleteLine = 6 };

    EntryState state() const { return state_; }
    const VoucherKindDescription& kind() const { return kind_; }
    // The number the voucher on screen is stored under; empty while it is not stored.
    QString storedNumber() const { return Text1->text(); }

    // Fills the window with the stored voucher in the browse state. False,
    // and the window unchanged, when no voucher is stored under the number.
    bool openStored(const QString& number);

    // Back to an empty voucher in the add state.
    void addNew();

    // Recomputes the total box (and the unpaid amount) from the lines.
    void recomputeTotal();

    // The total last recomputed.
    Money total() const { return total_.amount; }

    common::EntryGrid* MFG1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label2;
    platform::ControlArray<QCheckBox> Check1;
    platform::ControlArray<QRadioButton> Option1;
    QDateEdit* DTP1 = nullptr;
    QLineEdit* Text1 = nullptr;  // hidden: the stored number

signals:
    // The management list shows the current period again: after a save, a
    // refused duplicate, a No to the confirmation, a save in the browse state
    // and a delete.
    void listReloadRequested();

protected:
    VoucherEntryWindow(Session& session, db::Databases& databases, const VoucherKindDescription& kind,
                       QWidget* parent = nullptr);

    // The boxes a kind's window names for the shared work.
    struct Roles {
        QLineEdit* number = nullptr;
        QLineEdit* total = nullptr;
        QLineEdit* paid = nullptr;     // none: the kind has no payment
        QLineEdit* unpaid = nullptr;
        QCheckBox* posted = nullptr;
        QLabel* state = nullptr;
        // Enabled in the add and edit states, disabled in the browse state
        // (the number box is handled apart).
        std::vector<QWidget*> headControls;
        // Empty on add.
        std::vector<QLineEdit*> clearedOnAdd;
    };
    // Called once the kind's window has created its controls.
    void setRoles(Roles r);

    // The kind text the voucher has now (empty for a kind without choices).
    virtual QString kindText() const { return QString(); }
    // Puts the kind's choice back to its default (add).
    virtual void resetKind() {}
    // Enables the kind choices as the state asks.
    virtual void enableKinds(bool on) { (void)on; }
    // Head columns from the boxes (the kind column included).
    virtual Fields headFields() const = 0;
    // The boxes from a stored head.
    virtual void showHead(const Fields& head) = 0;
    // The checks and questions of the kind's save before the confirmation,
    // in their order; false ends the save (the kind has shown why).
    virtual bool checkBeforeSave() = 0;
    // The material picker's mode for this kind's lines.
    virtual masterdata::MaterialRequest materialRequest() const = 0;
    // The head as it prints.
    virtual reports::VoucherPrintHead printHead() const = 0;

    // Building a kind's form: the label Label2(index), the box TB1(index) and
    // the "…" button ImageButton1(index) right beside a box, placed in twips.
    QLabel* addLabel(int index, const char* caption, int left, int top, int width = 1400);
    QLineEdit* addBox(int index, int left, int top, int width);
    QPushButton* addPickerButton(int index, QLineEdit* beside, std::function<void()> clicked);
    // The trimmed name of a code in a master table of a fixed name; empty
    // when the table has none or cannot be read.
    static QString masterName(const db::Connection& c, const QString& table, const QString& code);
    // The head as it prints from the boxes the supplier vouchers share: TB1(1)
    // manual number, 3 maker, 4 auditor, 5 total, 6 partner name, 8 warehouse
    // name, 9 contract, 10 invoice, and the date.
    reports::VoucherPrintHead boxesPrintHead() const;

    // Sets the number box to the next number of the kind's letter (the
    // proposal: the save takes the next one under the lock).
    void proposeNumber();
    // The kind's refusals and questions through the dialog seam.
    bool refuse(bool failed, const QString& message);

    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& session_;
    db::Databases& dbs_;

private:
    void buttonClicked(int index);
    void quit();
    void print();
    void deleteVoucher();
    void editVoucher();
    void save();
    void deleteLine();
    void setState(EntryState s);
    void capPayment();
    void pickMaterials();
    void showLines(const std::vector<Fields>& lines);
    std::vector<Fields> gridLines() const;

    const VoucherKindDescription& kind_;
    EntryState state_ = EntryState::Add;
    Roles roles_;
    VoucherTotal total_;
    bool numberTyped_ = false;
    bool settingNumber_ = false;
};

}  // namespace vurn::vouchers
