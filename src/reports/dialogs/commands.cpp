#include "reports/dialogs/commands.h"

#include "reports/dialogs/FrmBBCLHY.h"
#include "reports/dialogs/FrmBBCRKLJ.h"
#include "reports/dialogs/FrmBBJXCLL.h"
#include "reports/dialogs/FrmBBJXCMX.h"
#include "reports/dialogs/statistics_dialog.h"

namespace vurn::reports {

void RegisterReportCommands(CommandRegistry& r) {
    // The two inventory items store the report's mode and title; the dialog
    // is told them, it never reads them itself.
    r.add(QStringLiteral("FrmBBJXCMX"), [](Program& p, const Opening& o) {
        const bool summary = ModeValue(QStringLiteral("InventoryReportMode")) == QStringLiteral("1");
        QString title = ModeValue(QStringLiteral("InventoryReportTitle"));
        if (title.isEmpty()) title = summary ? FrmBBJXCMX::summaryTitle() : FrmBBJXCMX::detailTitle();
        FrmBBJXCMX w(p.session, p.dbs, summary ? InventoryReportMode::Summary : InventoryReportMode::Detail, title,
                     o.parent);
        o.showModal(&w);
    });
    addModalWindow<FrmBBJXCLL>(r, QStringLiteral("FrmBBJXCLL"));
    addModalWindow<FrmBBCLHY>(r, QStringLiteral("FrmBBCLHY"));
    // The caption the opener sets chooses stock-in or stock-out.
    addModalWindow<FrmBBCRKLJ>(r, QStringLiteral("FrmBBCRKLJ"));
    // The statistics dialogs: the opener's caption is the summary or detail title.
    const std::pair<const char*, StatisticsMember> statistics[] = {
        {"FrmBBRKGYS", StatisticsMember::StockInBySupplier},
        {"FrmBBRKWZ", StatisticsMember::StockInByMaterial},
        {"FrmBBLLLLDW", StatisticsMember::StockOutByUnit},
        {"FrmBBLLLLDWWZ", StatisticsMember::StockOutByMaterial},
    };
    for (const auto& [name, member] : statistics)
        r.add(QString::fromLatin1(name), [member = member](Program& p, const Opening& o) {
            StatisticsReportDialog w(p.session, p.dbs, member, o.parent);
            o.showModal(&w);
        });
}

}  // namespace vurn::reports
