#pragma once
// The stock movement pie dialog "出入库物资所占比重饼图分析": the direction
// (stock-in or stock-out) with its partner, material code and material name
// boxes, and the date limit. "&S 生 成" computes the five pies by material
// behind the timed progress window and shows FrmCRKBTRKJG or FrmCRKBTLLJG.

#include "base/session.h"
#include "charts/pie_charts.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "prints/period_frame.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vurn::charts {

class FrmCRKBT : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmCRKBT(Session& session, db::Databases& databases, QWidget* parent = nullptr,
             const QDate& today = QDate::currentDate());

    void load();
    // "&C 取 消": empties the boxes of the visible direction.
    void cancel();
    void chooseDirection(int option);
    bool generate();
    MaterialPieConditions conditions() const;

    QGroupBox* SpecialFrame1 = nullptr;
    QGroupBox* RK = nullptr;
    QGroupBox* LL = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Picture1 = nullptr;  // the small picture above the buttons
    platform::ControlArray<QRadioButton> Option2;  // 0 stock-in, 1 stock-out
    platform::ControlArray<QRadioButton> Option1;  // date limit
    platform::ControlArray<QLineEdit> TB1;         // 0-2 stock-in, 3-5 stock-out
    platform::ControlArray<QLabel> Label2;
    platform::ControlArray<QPushButton> IB1;  // 0 supplier, 1 unit picker
    platform::ControlArray<QComboBox> CB1;
    platform::ControlArray<QDateEdit> DTP1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 生成

private:
    void focusBox(int inIndex);

    Session& session_;
    db::Databases& dbs_;
    QDate today_;
    std::unique_ptr<prints::PeriodFrame> period_;
};

}  // namespace vurn::charts
