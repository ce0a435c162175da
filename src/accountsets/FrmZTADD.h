#pragma once
// The account-set wizard: the new set's name and password, book currency,
// material-code levels and stock rule on four pages switched by a shortcut
// bar. "完成" checks the pages and creates the set: in the embedded mode
// itself, on the server through the creation window FrmZTCJG.

#include "accountsets/up_down.h"
#include "accountsets/wizard.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/shortcut_bar.h"
#include "platform/working_window.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vurn::accountsets {

class FrmZTADD : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Loading happens here; `today` names the proposed set and its password.
    FrmZTADD(Session& session, db::Databases& databases, QWidget* parent = nullptr,
             const QDate& today = QDate::currentDate());

    platform::ShortcutBar* ActiveBar = nullptr;
    // The pages: name and password, book currency, code levels, stock rule.
    QGroupBox* MC = nullptr;
    QGroupBox* BWB = nullptr;
    QGroupBox* BM = nullptr;
    QGroupBox* KC = nullptr;

    platform::ControlArray<QLineEdit> TB1;  // 0 code, 1 name, 2 password, 3 factor, 4..11 level lengths
    QComboBox* CB1 = nullptr;               // book currency
    platform::ControlArray<UpDown> UD1;     // 0..7 beside TB1(4)..TB1(11)
    platform::ControlArray<QRadioButton> Option1;  // 0 negative stock allowed, 1 not allowed
    QPlainTextEdit* Text1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 完成, 1 退出

    // The page showing (the frame visible to the window).
    WizardPage currentPage() const;
    void showPage(WizardPage page);

    // The wizard's fields as the creation takes them.
    AccountSetParams params() const;

    // True once "完成" has created the set.
    bool created() const { return created_; }

private:
    void buildNameAndPasswordPage();
    void buildCurrencyPage();
    void buildCodeLevelsPage();
    void buildStockRulePage();
    void load(const QDate& today);
    void toolClicked(const platform::ShortcutTool& tool);
    void currencyChanged(const QString& text);
    void levelClicked(int index);
    void applyFixedLevels();
    void complete();
    void refuse(const WizardCheck& check);
    void createHere(const AccountSetParams& p);
    void createOnServer(const AccountSetParams& p);

    Session& session_;
    db::Databases& dbs_;
    bool created_ = false;
};

}  // namespace vurn::accountsets
