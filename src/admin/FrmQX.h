#pragma once
// The operators window "操作员权限管理": the operators of the whole system
// with their eight rights. Whoever reaches it may add operators; only the
// administrator (the session's operator record) changes and deletes them, and
// the built-in operator is neither changed nor deleted. A change and a delete
// act on the row last clicked, by its ID; the password box is never filled
// from a row, and a change writes a new password only when the box was edited.

#include "admin/operators.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace vurn::admin {

class FrmQX : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmQX(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QLineEdit> TB1;  // 0 number, 1 name, 2 password
    QLineEdit* Text1 = nullptr;             // hidden: the ID of the row clicked
    QGroupBox* Frame1 = nullptr;            // the rights
    platform::ControlArray<QCheckBox> Check1;  // JBXX FGFGL JHGL WZRK WOUT XXCX TJBB XTGL
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 删除, 2 修改, 3 保存, 4 新增

    // The list line of an operator by number; 0 when none.
    int lineOfNumber(const QString& number) const;
    // Clicks a line as the user does.
    void clickLine(int line);

private:
    enum class EditMode { Add, Change };
    void load();
    void lineClicked();
    void add();
    void change();
    void remove();
    void save();
    Rights rightsChecked() const;
    void checkRights(const Rights& r);
    void setBoxesEnabled(bool on);
    // The row clicked last, as stored now; nothing when none is loaded or it is gone.
    std::optional<OperatorRow> loadedRow() const;
    std::optional<OperatorRow> editableRow(const QString& chooseText, const QString& builtInText);

    Session& session_;
    db::Databases& dbs_;
    EditMode mode_ = EditMode::Add;
    std::optional<qint64> loadedId_;
    bool passwordEdited_ = false;
};

}  // namespace vurn::admin
