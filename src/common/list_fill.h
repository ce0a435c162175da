#pragma once
// The list fillers: every management, plan, payment and master-data list of
// the program on one contract. The caller passes a bound query; the filler
// reads its rows (one look-up per fill for the names a list needs beside
// them), maps each row to a line with the list's columns in their fixed
// positions, and appends the lines to the window's ListView. Windows read the
// lines back by position and by the keys each line carries.
//
// A failure never leaves a quietly short list: the rows are read in full
// before any line is added, and the failure comes back to the window.

#include "common/list_kind.h"
#include "db/connection.h"
#include "db/databases.h"
#include "platform/list_line.h"

#include <QString>

#include <vector>

namespace vurn::platform {
class ListView;
}

namespace vurn::common {

// One column of a list: its heading (blanks included), width in twips
// (0: hidden), alignment and header picture (0: none).
struct ListColumnLayout {
    QString heading;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    int headerPicture = 0;
};
std::vector<ListColumnLayout> listColumns(ListKind kind);

// Lays out an empty list's columns.
void layOutList(platform::ListView& list, ListKind kind);

// Names a list shows beside its rows, read once per fill: code as stored ->
// trimmed name; of rows with the same code the last one read wins.
struct ListLookups {
    QHash<QString, QString> paymentKinds;       // FKLB of the account set
    QHash<QString, QString> partners;           // GYS or LLDW of the account set (instalments)
    QHash<QString, QString> commonWarehouses;   // CK of the common database (transfers)
};
ListLookups loadListLookups(ListKind kind, const db::Databases& dbs);

// The connection a list's statement runs on.
const db::Connection& listConnection(ListKind kind, const db::Databases& dbs);

// Maps the current row of a list's statement to its line. Throws db::DbError
// when the statement lacks a column the list shows.
platform::ListLine mapListRow(ListKind kind, const db::Statement& row, const ListLookups& names);

// Reads every row of the query into lines, in the order returned. Throws
// db::DbError.
std::vector<platform::ListLine> readListLines(ListKind kind, const db::Databases& dbs, const BoundQuery& query);

struct FillResult {
    bool ok = true;
    QString error;  // the failure's text for the window to show
    int lines = 0;  // lines added
    explicit operator bool() const { return ok; }
};

// Appends the query's lines to the list. The unit and payment-kind lists
// empty themselves first, once their rows are read; the others append to
// what the caller left. On failure no line is added or removed.
FillResult fillList(platform::ListView& list, ListKind kind, const db::Databases& dbs, const BoundQuery& query);

}  // namespace vurn::common
