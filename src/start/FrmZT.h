#pragma once
// The login window: an operator, the operator's password and an account set
// to enter; also the way to the account-set wizard and to the deletion of a
// set. Shown not modal over the disabled main window; every showing is a
// fresh window whose load reads the settings again.

#include "platform/control_array.h"
#include "platform/program.h"
#include "platform/working_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::start {

class FrmZT : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Loading happens here: every showing is a fresh window. The load reads
    // the run-time settings and the mode again, reopens the common database,
    // makes the operator SYSTEM when missing and fills both lists. After a
    // logout (RelogPending) "&A 新增账套" and "&D 删除账套" are disabled.
    explicit FrmZT(Program& program, QWidget* parent = nullptr);

    // 0 operators, 1 account sets ("code name").
    platform::ControlArray<QComboBox> Combo1;
    QLineEdit* Text1 = nullptr;  // the operator password
    platform::ControlArray<QLabel> Label1;
    // 0 quit, 1 confirm, 2 new account set, 3 delete account set.
    platform::ControlArray<QPushButton> ImageButton1;

    // The chosen account-set entry ("code name"), as the deletion window takes it.
    QString accountSetEntry() const;
    // Fills the account-set list again from ZT and chooses its first entry;
    // the account-set windows call it after adding or deleting a set.
    void refillAccountSets();

    // The login for the chosen operator and set: the password, then the set.
    void CZYQX();

    // What the load found wrong (empty when it filled everything).
    const QString& loadFailure() const { return loadFailure_; }
    const QString& skinName() const { return skin_; }

protected:
    // The window has no close box: Escape and the window manager's close do
    // what "&Q 退 出" does.
    void reject() override;

private:
    void buttonClicked(int index);
    void quit();
    void confirm();
    void openWizard();
    void deleteSet();
    void unload();

    Program& program_;
    QString loadFailure_;
    QString skin_;
};

// Shows a freshly loaded login window, not modal, over the disabled main
// window (start-up, first run in embedded mode, logout).
FrmZT* ShowLoginWindow(Program& program);

}  // namespace vurn::start
