#pragma once
// Starting the logged-in account set: the year and month it begins with.
// Everything dated before that month counts as opening balance.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace vurn::accountsets {

class FrmZTBG : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmZTBG(Session& session, db::Databases& databases, QWidget* parent = nullptr,
            const QDate& today = QDate::currentDate());

    QDateEdit* DTP1 = nullptr;
    QLabel* Label3 = nullptr;  // the chosen year and month
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 确认

    // Called once the set has started and its message was shown, before the
    // window closes: the caller opens the menus and shows the period.
    std::function<void()> started;

    bool hasStarted() const { return started_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPeriod();
    void confirm();

    Session& session_;
    db::Databases& dbs_;
    bool started_ = false;
};

}  // namespace vurn::accountsets
