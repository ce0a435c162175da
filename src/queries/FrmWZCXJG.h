#pragma once
// The query result window "物资查询结果": the grid MFG1 with the rows a
// query put there, "&Q 退 出" and "结果打印". The window never queries:
// its caller lays the grid out (InitQueryResultGrid, or columns of its own),
// fills it from its row sources, may set the caption and hide the print
// button, and shows it modally. A result whose fill stopped on a failure
// says so in the caption and, with the reason, under the grid.
//
//     FrmWZCXJG w(session, dbs, parent);
//     InitQueryResultGrid(w);
//     w.appendRows(dbs.AccountSetDatabase, sources);
//     platform::showModal(&w);

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/report/report_output.h"
#include "platform/result_grid.h"
#include "platform/working_window.h"

#include <QPushButton>

#include <vector>

class QLabel;

namespace vurn::queries {

class FrmWZCXJG : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmWZCXJG(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The caption without the incomplete mark ("物资查询结果" by design;
    // the payment and receipt details set their own).
    void setCaption(const QString& caption);

    // Appends the rows of the sources in order (see ResultRows::append);
    // a failure keeps the rows read so far and marks the result incomplete.
    platform::ResultFill appendRows(const db::Connection& c, const std::vector<platform::ResultSource>& sources);

    // The print button's work, to another destination when asked.
    bool printResult(platform::report::Destination d = platform::report::Destination::Preview,
                     const QString& pdfPath = QString());

    // The text under the grid: the number of rows, or why the result is incomplete.
    QString statusText() const;

    platform::ResultGrid* MFG1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 结果打印

protected:
    void placeControls() override;

private:
    void refreshStatus();

    Session& session_;
    db::Databases& dbs_;
    QString caption_;
    QLabel* status_ = nullptr;
};

// Lays the grid out with the 25 columns of a material query and empties it.
void InitQueryResultGrid(FrmWZCXJG& window);

}  // namespace vurn::queries
