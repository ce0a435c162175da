#pragma once
// The stock-out statistics by unit and material: one member of the statistics
// dialog. No Q_OBJECT: it adds no slots and keeps the shared class's meta-object.

#include "reports/dialogs/statistics_dialog.h"

namespace vurn::reports {

class FrmBBLLLLDWWZ : public StatisticsReportDialog {
public:
    FrmBBLLLLDWWZ(Session& session, db::Databases& databases, QWidget* parent = nullptr,
                  const QDate& today = QDate::currentDate())
        : StatisticsReportDialog(session, databases, StatisticsMember::StockOutByMaterial, parent, today) {}
};

}  // namespace vurn::reports
