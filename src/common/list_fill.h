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
#include "common/list_queries.h"
#include "db/connection.h"
#include "db/databases.h"
#include "platform/list_line.h"
#include "platform/list_view.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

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

// Reads every row of the query into lines, in the order returned. A long
// list streams its rows; a page of a few hundred is read whole, in one round
// trip on a server. Throws db::DbError.
std::vector<platform::ListLine> readListLines(ListKind kind, const db::Databases& dbs, const BoundQuery& query,
                                              db::Statement::Mode mode = db::Statement::Mode::Streaming);

// A paged list's rows: shown at once when it (re)starts, then per turn of
// the event loop.
inline constexpr std::size_t kFirstListedRows = 100;
inline constexpr std::size_t kListedRowsPerTurn = 1000;

// The IDs a statement of head IDs alone selects, in its order, read whole
// (one round trip on a server). Throws db::DbError.
std::vector<qint64> readHeadIds(ListKind kind, const db::Databases& dbs, const BoundQuery& query);

// A page of heads read by their IDs (whole, one round trip on a server) and
// put in the order of `ids`, which is the list's. Throws db::DbError.
std::vector<platform::ListLine> readHeadPage(ListKind kind, const db::Databases& dbs, const BoundQuery& query,
                                             const std::vector<qint64>& ids);

// What a list read in pages has still to list after its first rows: while
// `idsWanted`, the IDs of those first rows (listed at once, in one statement
// of their own); then the IDs of the rest in list order and how many of them
// are listed.
struct PagedIds {
    bool idsWanted = false;
    QSet<qint64> listedFirst;
    std::vector<qint64> ids;
    std::size_t next = 0;
    bool pending() const { return idsWanted || next < ids.size(); }
    // Takes the IDs of every head in list order, leaving out those listed first.
    void takeIds(std::vector<qint64> all);
};

// Where the reader stands before an action reads a list anew: around the
// given lines, else the selected ones, else the current line where it is
// shown, else the top line shown.
platform::ListView::Place readersPlace(const platform::ListView& list, const QList<int>& lines = {});

// After an action read a paged list anew: the rows around the acted ones
// stand where they stood, read in now where they come after the first rows,
// and the first of them still listed (the acted one, or the one after it
// once it is gone, on the line the gone one stood on) is the current line,
// left unselected. A sorted list's
// order is known once every row is in, so it is read whole. `readIds` reads
// the IDs after the first rows into `rows`, `readPage` lists a page more;
// either says false on a failure, which ends the fill short.
void keepListPlace(platform::ListView& list, const platform::ListView::Place& place, const PagedIds& rows,
                   const std::function<bool()>& readIds, const std::function<bool()>& readPage);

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

// A list of heads read in pages, so a list of any length shows at once: the
// IDs of its heads in list order first, then the first rows at once and the
// rest a page per turn of the event loop while the window stands. A page
// reads its heads by ID and lists them in the order of the IDs, so the list
// ends as one statement would have listed it; a sorted list sorts each page
// in. While the fill is held (a command acting on the list's line numbers)
// or another modal window stands, no page is read.
class PagedListFill {
public:
    // The statement of the heads (page.idsOnly: their IDs alone, in list
    // order) or of some of them (page.ids: any order).
    using PageQuery = std::function<BoundQuery(const HeadPage& page)>;
    // Shows the failure of a page read on a later turn; the list stops short.
    using Failure = std::function<void(const QString& error)>;

    PagedListFill(platform::ListView& list, ListKind kind, const db::Databases& dbs, Failure onLaterFailure);
    ~PagedListFill();
    PagedListFill(const PagedListFill&) = delete;
    PagedListFill& operator=(const PagedListFill&) = delete;

    // Drops the rows still to come of an earlier fill, reads the IDs and
    // appends the first rows to the list; the rest follow on later turns.
    // A failure adds no line and comes back.
    FillResult start(PageQuery query);
    // Whether rows are still to come.
    bool pending() const { return rows_.pending(); }
    // Reads every row still to come at once; a failure ends the fill short.
    FillResult finish();
    // Drops the rows still to come.
    void stop();
    // After an action restarted the fill: the reader's place kept as
    // keepListPlace keeps it; a failure of the reads comes back.
    FillResult keepPlace(const platform::ListView::Place& place);

    // No page is read while a hold lives.
    class Hold {
    public:
        explicit Hold(PagedListFill& fill);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PagedListFill& fill_;
    };

private:
    FillResult readPage(std::size_t rows);
    void readIds();
    void turn();
    void schedule();

    platform::ListView& list_;
    ListKind kind_;
    const db::Databases& dbs_;
    Failure onLaterFailure_;
    PageQuery query_;
    PagedIds rows_;
    int holds_ = 0;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace vurn::common
