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
    QLabel* Label1 = nullptr;  // the heading
    platform::ControlArray<QLabel> Label2;
    platform::ControlArray<QCheckBox> Check1;
    platform::ControlArray<QRadioButton> Option1;
    QDateEdit* DTP1 = nullptr;
    QLineEdit* Text1 = nullptr;  // hidden: the stored number
    QLabel* Label3 = nullptr;    // "记账本位币"
    QLabel* Label4 = nullptr;    // the book currency

signals:
    // The management list shows the current period again: after a save, a
    // refused duplicate, a No to the confirmation, a save in the browse state
    // and a delete.
    void listReloadRequested();

protected:
    VoucherEntryWindow(Session& session, db::Databases& databases, const VoucherKindDescription& kind,
                       QWidget* parent = nullptr);

    // A head box TB1(box) and the head column its text is saved into; a code
    // box names the master table whose name (MC) shows in TB1(nameBox).
    struct HeadBox {
        int box = 0;
        QString column;
        QString nameTable = {};
        int nameBox = -1;
    };
    // How a stored head's texts show: as stored, all without their blanks,
    // or without their blanks but for the codes of named boxes.
    enum class HeadText { AsStored, Trimmed, TrimmedButCodes };
    // Where the master names of the head's codes are read.
    enum class NamesFrom { AccountSet, Common };
    // The kind's head boxes in the order they show; the date is DTP1's "RQ".
    // Given before setRoles, whose box limits read the head columns.
    void setHeadBoxes(std::vector<HeadBox> boxes, HeadText shown = HeadText::AsStored,
                      NamesFrom names = NamesFrom::AccountSet);

    // The boxes a kind's window names for the shared work.
    struct Roles {
        QLineEdit* number = nullptr;
        QLineEdit* total = nullptr;
        QLineEdit* paid = nullptr;     // none: the kind has no payment
        QLineEdit* unpaid = nullptr;
        QLineEdit* maker = nullptr;    // takes the operator's name on add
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
    // The roles most kinds give their boxes: number TB1(0), total TB1(5),
    // received TB1(14), unpaid TB1(15), maker TB1(3), posted Check1(0), state Label2(5), and
    // TB1(1) to TB1(15) as head boxes emptied on add.
    Roles standardRoles();

    // The heading Label1 above the head.
    QLabel* addHeading(const QString& text, int left, int width = 3300);
    // Head controls placed in twips: a label Label2(index) (its top 30 below
    // the row's), a box TB1(index), and a "…" button ImageButton1(index)
    // beside a box, which calls pickerClicked(index) or its own action.
    QLabel* addLabel(int index, const QString& caption, int left, int top, int width = 1400);
    QLabel* addLabel(int index, const char* caption, int left, int top, int width = 1400) {
        return addLabel(index, QString::fromUtf8(caption), left, top, width);
    }
    QLineEdit* addBox(int index, int left, int top, int width);
    QPushButton* addPickerButton(int index, QLineEdit* beside);
    QPushButton* addDots(int index, QLineEdit* beside, std::function<void()> onClick);
    // The date picker DTP1 ("YYYY-MM-DD" with a calendar), and the kind
    // options Option1(0), (1)... side by side, each of the width, whose
    // choice calls kindChosen.
    QDateEdit* addDatePicker(int left, int top, int width = 1500);
    void addKindOptions(const std::vector<const char*>& captions, int left, int top, int width);
    // A "…" button of the head was clicked; a kind option was chosen.
    virtual void pickerClicked(int index) { (void)index; }
    virtual void kindChosen(int index) { (void)index; }
    // The print head from the boxes most kinds share: manual number TB1(1),
    // the date, maker TB1(3), auditor TB1(4), total TB1(5), the kind text,
    // partner name TB1(6) and warehouse name TB1(8).
    prints::VoucherPrintHead shownPrintHead() const;
    // A picker's choice into a code box and a name box; nothing when none.
    template <typename Picked>
    void writePicked(const std::optional<Picked>& p, int codeBox, int nameBox) {
        if (!p) return;
        TB1(codeBox)->setText(p->code);
        TB1(nameBox)->setText(p->name);
    }
    // The index of a kind text among the kind's choices; 0 for another text.
    int subKindIndex(const QString& text) const;
    // The amount typed into a box: the number it begins with, 0 when blank.
    static Money typedAmount(const QLineEdit* box);
    // The roles of a head whose number is TB1(0), total TB1(5), maker TB1(3),
    // posted mark Check1(0) and state Label2(5), with TB1(1) to TB1(lastBox) emptied on
    // add and, with `more` and the date, enabled outside the browse state.
    Roles headRoles(int lastBox, const std::vector<QWidget*>& more);
    // The book currency's caption Label3 and its box Label4, side by side
    // from `left` at the row `top` (in twips).
    void addCurrency(int left, int top);

    // The kind text the voucher has now (empty for a kind without choices).
    virtual QString kindText() const { return QString(); }
    // Puts the kind's choice back to its default (add).
    virtual void resetKind() {}
    // Enables the kind choices as the state asks.
    virtual void enableKinds(bool on) { (void)on; }
    // Head columns from the boxes (the kind column included). By default the
    // head boxes' texts and the date.
    virtual Fields headFields() const;
    // The boxes from a stored head. By default the date and the head boxes,
    // each code's master name beside it.
    virtual void showHead(const Fields& head);
    // The checks and questions of the kind's save before the confirmation,
    // in their order; false ends the save (the kind has shown why).
    virtual bool checkBeforeSave() = 0;
    // The material picker's mode for this kind's lines.
    virtual masterdata::MaterialRequest materialRequest() const = 0;
    // The warehouse whose average stock price the picker writes (stock-out).
    virtual QString pickerWarehouse() const { return QString(); }
    // The lines as the kind stores them (stock-out: a line issuing a
    // warehouse's whole stock takes its whole amount). The grid shows the
    // figures it changes as soon as a line changes, and a save stores them.
    virtual void completeLines(std::vector<Fields>& lines) const { (void)lines; }
    // The head as it prints. By default the boxes the kinds with a partner
    // and a warehouse share: TB1(1) manual number, DTP1, TB1(3) maker, TB1(4)
    // auditor, TB1(5) total, TB1(6) partner, TB1(8) warehouse, TB1(9) and
    // TB1(10) the two further numbers, and the kind text.
    virtual prints::VoucherPrintHead printHead() const;
    // Whether the Add button may start a new voucher; a kind that refuses
    // shows why. Opening the window is never refused.
    virtual bool addAllowed() { return true; }
    // The Print button: the shared voucher print of the kind.
    virtual void print();
    // The picker's mode for the "…" button in that grid column (a two-sided
    // line picks each side in its own mode); by default the kind's one mode.
    virtual masterdata::MaterialRequest materialRequestAt(int col) const {
        (void)col;
        return materialRequest();
    }

    // The trimmed name of a code in a master table of a fixed name; empty
    // when the table has none or cannot be read.
    static QString masterName(const db::Connection& c, const QString& table, const QString& code);

    // Sets the number box to the next number of the kind's letter (the
    // proposal: the save takes the next one under the lock).
    void proposeNumber();
    // The kind's refusals and questions through the dialog seam.
    bool refuse(bool failed, const QString& message);
    // The trimmed name (MC) of a master row of the account set by its code;
    // empty when the row is gone. The table is one of the program's names.
    QString masterName(const QString& table, const QString& code) const;
    // The buttons in a row, in twips, `step` apart in the order given (by
    // default add, edit, save, delete, print, quit); delete line, when the
    // order leaves it out, at the left.
    void placeButtons(int left, int top, const std::vector<int>& order = {Add, Edit, Save, Delete, Print, Quit},
                      int step = 1300);
    // The end of loading: the skin, the book currency into Label4 and a new
    // voucher.
    void finishLoading();
    // A box holding nothing but blanks.
    static bool isBlank(const QLineEdit* box);
    // A stored head's date, into the date box (kept when the head has none).
    void showDate(const Fields& head);

    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& session_;
    db::Databases& dbs_;

private:
    void buttonClicked(int index);
    void quit();
    void deleteVoucher();
    void editVoucher();
    void save();
    void deleteLine();
    void setState(EntryState s);
    void capPayment();
    void limitHeadBoxes();
    bool refuseFiguresBeyondRange();
    void pickMaterials(int col);
    void showLines(const StoredVoucher& v);
    // Writes the figures completeLines changes into the grid.
    void completeShownLines();
    std::vector<Fields> gridLines() const;

    const VoucherKindDescription& kind_;
    std::vector<HeadBox> headBoxes_;
    HeadText headText_ = HeadText::AsStored;
    NamesFrom namesFrom_ = NamesFrom::AccountSet;
    EntryState state_ = EntryState::Add;
    Roles roles_;
    VoucherTotal total_;
    bool totalBeyondRange_ = false;
    bool numberTyped_ = false;
    bool settingNumber_ = false;
    bool showingStored_ = false;
    bool totalShown_ = false;
};

}  // namespace vurn::vouchers
