#pragma once
// One line of a list as plain values: the texts by column position (0 is the
// line's text), its small picture and the keys its window needs. Procedures
// build lines without any widget; a ListView shows them.

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace vurn::platform {

// Item data roles a line carries beside its texts, so no handler parses
// display text to find a record or its keys.
enum ListRole : int {
    IdRole = Qt::UserRole + 1,  // the record's ID (qint64)
    NumberRole,                 // voucher, plan or instalment number, or a code, as stored
    PostedRole,                 // posted / audited flag (bool)
    YearRole,                   // account year (int)
    MonthRole,                  // account month (int)
    PartnerRole,                // supplier or unit code, as stored
    WarehouseRole,              // warehouse code (a transfer's out-warehouse), as stored
    SecondWarehouseRole,        // a transfer's in-warehouse code, as stored
};

struct ListLine {
    QStringList texts;  // by column; missing columns read as empty
    int icon = 0;       // small picture, from 1; 0 none
    qint64 id = 0;      // 0: none
    QHash<int, QVariant> data;

    QString text(int column) const { return texts.value(column); }
};

}  // namespace vurn::platform
