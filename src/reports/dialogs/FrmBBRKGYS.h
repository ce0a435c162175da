#pragma once
// The stock-in statistics by supplier: one member of the statistics dialog. No
// Q_OBJECT: it adds no slots and keeps the shared class's meta-object.

#include "reports/dialogs/statistics_dialog.h"

namespace vurn::reports {

class FrmBBRKGYS : public StatisticsReportDialog {
public:
    FrmBBRKGYS(Session& session, db::Databases& databases, QWidget* parent = nullptr,
               const QDate& today = QDate::currentDate())
        : StatisticsReportDialog(session, databases, StatisticsMember::StockInBySupplier, parent, today) {}
};

}  // namespace vurn::reports
