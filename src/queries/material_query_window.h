#pragma once
// What the two material query windows share: the kind box, the frame
// "日期限定" with its three choices, the year and month boxes and the two
// dates, the buttons "&F 查 询", "&C 取 消" and "&Q 退 出", and the run: a
// snapshot of the boxes handed to the window's dispatch, the rows shown in
// the result window FrmWZCXJG. Date mode 1 with a year or month that is not
// a whole number refuses before anything runs; a database failure ends the
// run with a message and the rows read so far are shown. One run at a
// time: the query button waits until the result window has closed.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "prints/period_frame.h"
#include "queries/material_query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <optional>

namespace vurn::queries {

class MaterialQueryWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QComboBox> CB1;     // 0 kind, 1 year, 2 month
    platform::ControlArray<QRadioButton> Option1;  // 0 全部凭单, 1 按账套年月, 2 按业务日期
    platform::ControlArray<QDateEdit> DTP1;    // 0 first, 1 last business date
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 查询
    platform::ControlArray<QLabel> Label1;     // the boxes' labels, by the box's TB1 index (the kind box: -1)

    // The query button: the snapshot, the run and the result window.
    void query();
    // The cancel button, also the load: every box and choice as at opening.
    void loadDefaults();
    // Whether a run is under way (its result window included).
    bool running() const { return running_; }

    // The boxes as they stand; nothing (and the message shown) when date
    // mode 1 has a year or month that is not a whole number.
    std::optional<QueryConditions> conditions();
    // The date mode the choices give.
    DateMode dateMode() const;

protected:
    MaterialQueryWindow(Session& session, db::Databases& databases, QWidget* parent);

    // The window's dispatch (RunQueryByName or RunConditionQuery).
    virtual platform::ResultFill dispatch(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                          const QueryConditions& conditions) = 0;

    // A labelled box in a frame: its label at `left`, the box beside it
    // reaching `right` (twips inside the frame). The kind box has index -1.
    QLineEdit* addBox(int index, QGroupBox* frame, const char* label, int left, int top, int right);
    QComboBox* addKindBox(QGroupBox* frame, const char* label, int left, int top, int right);
    // The frame "日期限定" inside `parent`, `width` twips wide; its height.
    int addDateFrame(QWidget* parent, int left, int top, int width);
    // The three buttons in a row ending at `right`.
    void addButtons(int right, int top);

    Session& session_;
    db::Databases& dbs_;

private:
    std::unique_ptr<prints::PeriodFrame> period_;
    bool running_ = false;
};

}  // namespace vurn::queries
