// A master write of many codes, on both engines: a category branch of 2,000,
// 20,000 and 50,000 materials (in a catalogue that holds 10,000 more in
// another branch) disabled from the catalogue window (`disable_ms`) and
// restored from the disabled-records window with every row of the branch
// checked (`restore_ms`), each the whole write: the common database, then
// the set's copy. `copy_ms` is the copy alone, from the common database's
// commit to the write's end: the time the set's copy lock is held, which
// other workstations' logins and master writes wait out. The floor
// (`floor_ms`, `x_of_floor`) is one statement per database, as a hand-written
// write of the same rows would be: an UPDATE of the branch's code range in the
// common database in one transaction, then the same UPDATE of the copy in
// another. The honest floor (`honest_floor_ms`, `honest_x_of_floor`) adds
// what the program does and that floor leaves out: a copy of every column of
// the changed rows, hand-written (see honestFloorWrite). After every run, the
// program's and the floors', the branch's
// rows must be disabled (restored) in both databases and every other row
// left as it was, or the benchmark stops with an error. Every run is
// preceded, untimed, by a VACUUM of both tables on PostgreSQL, so no run
// pays for the dead rows of the one before; on PostgreSQL each size runs
// twice, with the server's default and as its `/serial` twin with
// `max_parallel_workers_per_gather = 0` on every connection.
// Beside them: a one-code write before and after many large ones
// (OneCodeAfterLargeWrites) and single saves of each master kind
// (SingleSave). PostgreSQL comes from VURNMAT_TEST_PG; without it only
// SQLite runs.
#include "bench_engines.h"
#include "bench_smoke.h"
#include "bench_timing.h"
#include "common/master_copy.h"
#include "db/connection.h"
#include "db/attached_file.h"
#include "db/native_handle.h"
#include "db/row_inserter.h"
#include "db/streamed_read.h"
#include "db/schema.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_store.h"
#include "masterdata/suppliers/supplier_store.h"
#include "support/installation.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vurn;
using namespace vurn::db;

namespace {

// The branch disabled and restored, and the code range of its rows.
const QString kBranch = QStringLiteral("01");
const QString kBranchEnd = QStringLiteral("02");
const int kOtherMaterials = bench::sized(10000, 1000);
constexpr int kPerCategory = 100;  // materials of a lowest category
constexpr int kPerMiddle = 50;     // lowest categories of a middle one

QString code(int n, int digits) { return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')); }

// A three-level branch under the top category `top` holding `materials`
// materials, written by the bulk writer. Gives the rows it wrote.
int fillBranch(RowInserter& out, const QString& top, int materials) {
    int rows = 0;
    const auto category = [&](const QString& full, const QString& local, const QString& parentKey, int level) {
        out.add({full, local, QStringLiteral("类别%1").arg(full), QString(), QString(), QString(), QString(), parentKey,
                 full, qint64(0), qint64(0), qint64(1), qint64(1), Money(), QString(), Money(), qint64(level),
                 Money(), Money()});
        ++rows;
    };
    category(top, top, QStringLiteral("root"), 1);
    const int lowest = (materials + kPerCategory - 1) / kPerCategory;
    for (int c = 0; c < lowest; ++c) {
        const QString middle = top + code(c / kPerMiddle + 1, 2);
        if (c % kPerMiddle == 0) category(middle, middle.right(2), QStringLiteral("J") + top, 2);
        const QString leaf = middle + code(c % kPerMiddle + 1, 2);
        category(leaf, leaf.right(2), QStringLiteral("J") + middle, 3);
        for (int m = 0; m < kPerCategory && c * kPerCategory + m < materials; ++m) {
            const QString item = leaf + code(m + 1, 4);
            out.add({item, item.right(4), QStringLiteral("螺纹钢%1").arg(item),
                     m % 5 ? QStringLiteral("Φ%1").arg(m % 40) : QString(), QStringLiteral("吨"),
                     QStringLiteral("鞍山"), m % 3 ? QString() : QStringLiteral("鞍钢"), QStringLiteral("J") + leaf,
                     item, qint64(1), qint64(0), qint64(m % 2), qint64(0), Money::of("3500.25"),
                     QStringLiteral("吨"), Money::of("1"), qint64(4), m % 4 ? RowValue{} : RowValue{Money::of("100")},
                     Money()});
            ++rows;
        }
    }
    return rows;
}

struct Catalogue {
    int branchRows = 0;
    int rows = 0;
};

Catalogue fillCatalogue(Connection& common, int materials) {
    Transaction tx(common);
    RowInserter out(common, *findTable(DatabaseKind::Common, QStringLiteral("WZLB")),
                    {"WZBM", "BH", "WZMC", "WZGG", "JZDW", "CD", "PP", "SJL", "FLM", "MJ", "SF", "HG", "ZD", "DJ", "DW",
                     "XS", "JB", "MAXSL", "MINSL"});
    Catalogue c;
    c.branchRows = fillBranch(out, kBranch, materials);
    c.rows = c.branchRows + fillBranch(out, kBranchEnd, kOtherMaterials);
    out.flush();
    tx.commit();
    return c;
}

qint64 count(const Connection& c, const QString& sql) { return c.scalar(sql).toLongLong(); }

// The common row's ID of a master record, as its list line carries it.
qint64 commonId(const Databases& dbs, const char* table, const char* codeColumn, const QString& code) {
    return dbs.CommonDatabase
        .scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(codeColumn)),
                {code})
        .toLongLong();
}

// What a disabling (on) or a restoring left, against what it should have,
// in one database: empty when the branch's rows, and they alone, hold the flag.
QString flagFault(const Connection& c, const char* which, const Catalogue& cat, bool on) {
    const qint64 rows = count(c, QStringLiteral("SELECT COUNT(*) FROM WZLB"));
    const qint64 flagged = count(c, QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE SF <> 0"));
    const qint64 inBranch =
        count(c, QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE SF <> 0 AND WZBM >= '01' AND WZBM < '02'"));
    const qint64 want = on ? cat.branchRows : 0;
    if (rows == cat.rows && flagged == want && inBranch == want) return QString();
    return QStringLiteral("%1: %2 rows, %3 disabled, %4 of them in the branch; wanted %5 rows, %6 disabled")
        .arg(QLatin1String(which))
        .arg(rows)
        .arg(flagged)
        .arg(inBranch)
        .arg(cat.rows)
        .arg(want);
}

QString fault(const Databases& dbs, const Catalogue& cat, bool on) {
    QString f = flagFault(dbs.CommonDatabase, "common database", cat, on);
    if (f.isEmpty()) f = flagFault(dbs.AccountSetDatabase, "account set", cat, on);
    return f;
}

void vacuum(const Databases& dbs) {
    if (!dbs.CommonDatabase.isPostgres()) return;
    dbs.CommonDatabase.exec(QStringLiteral("VACUUM WZLB"));
    dbs.AccountSetDatabase.exec(QStringLiteral("VACUUM WZLB"));
}

// The floor: one UPDATE of the branch's range in each database.
void floorWrite(Databases& dbs, bool on) {
    for (Connection* c : {&dbs.CommonDatabase, &dbs.AccountSetDatabase}) {
        Transaction tx(*c);
        c->exec(QStringLiteral("UPDATE WZLB SET SF = ? WHERE WZBM >= ? AND WZBM < ?"),
                {Flag{on}, kBranch, kBranchEnd});
        tx.commit();
    }
}

// The honest floor: the same UPDATE of the common database, then a copy of
// every column of the branch's rows as a hand-written statement would make
// it (a NULL text copied as the empty text, as the program copies it). On
// SQLite one UPDATE of the set's rows from the common file attached to the
// set's connection; on PostgreSQL the rows read by one SELECT and written by
// one UPDATE from arrays bound a column each.
const QString kFloorCommon = QStringLiteral("vurn_floor_common");

struct CopiedColumns {
    QStringList names;
    std::vector<bool> text;
};

CopiedColumns copiedColumns() {
    CopiedColumns c;
    for (const ColumnDef& col : findTable(DatabaseKind::AccountSet, QStringLiteral("WZLB"))->columns) {
        if (col.type == ColumnType::Identity) continue;
        c.names << col.name;
        c.text.push_back(col.type == ColumnType::Text);
    }
    return c;
}

// An element of a PostgreSQL array's text: a text quoted, a number as it is.
void addElement(QByteArray& array, const StreamedRead::Field& f, bool text) {
    if (array.size() > 1) array += ',';
    if (!text) {
        array += f.null ? QByteArray("NULL") : QByteArray::number(f.number);
        return;
    }
    array += '"';
    for (qsizetype i = 0; i < (f.null ? 0 : f.size); ++i) {
        if (f.text[i] == '"' || f.text[i] == '\\') array += '\\';
        array += f.text[i];
    }
    array += '"';
}

void honestFloorWrite(Databases& dbs, bool on) {
    {
        Transaction tx(dbs.CommonDatabase);
        dbs.CommonDatabase.exec(QStringLiteral("UPDATE WZLB SET SF = ? WHERE WZBM >= ? AND WZBM < ?"),
                                {Flag{on}, kBranch, kBranchEnd});
        tx.commit();
    }
    static const CopiedColumns c = copiedColumns();
    Connection& set = dbs.AccountSetDatabase;
    QStringList assignments;
    for (qsizetype i = 0; i < c.names.size(); ++i)
        if (c.names[i] != u"WZBM") assignments << QStringLiteral("%1 = S.%1").arg(c.names[i]);
    if (!set.isPostgres()) {
        QStringList values;
        for (qsizetype i = 0; i < c.names.size(); ++i)
            values << (c.text[size_t(i)] ? QStringLiteral("COALESCE(%1, '') AS %1") : QStringLiteral("%1")).arg(c.names[i]);
        Transaction tx(set);
        set.exec(QStringLiteral("UPDATE WZLB SET %1 FROM (SELECT %2 FROM %3.WZLB WHERE WZBM >= ? AND WZBM < ?) AS S "
                                "WHERE WZLB.WZBM = S.WZBM")
                     .arg(assignments.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), kFloorCommon),
                 {kBranch, kBranchEnd});
        tx.commit();
        return;
    }
    std::vector<QByteArray> arrays(size_t(c.names.size()), QByteArray("{"));
    {
        std::vector<StreamedRead::Column> read;
        for (qsizetype i = 0; i < c.names.size(); ++i)
            read.push_back({c.names[i], c.text[size_t(i)] ? StreamedRead::As::Text : StreamedRead::As::Figure});
        StreamedRead rows(dbs.CommonDatabase,
                          QStringLiteral("SELECT %1 FROM WZLB WHERE WZBM >= ? AND WZBM < ?").arg(c.names.join(u',')),
                          read);
        rows.exec({kBranch, kBranchEnd});
        while (rows.next())
            for (size_t i = 0; i < arrays.size(); ++i) addElement(arrays[i], rows.field(int(i)), c.text[i]);
    }
    std::vector<Value> values;
    QStringList unnested;
    for (size_t i = 0; i < arrays.size(); ++i) {
        values.push_back(QString::fromUtf8(arrays[i] + '}'));
        unnested << (c.text[i] ? QStringLiteral("CAST(? AS TEXT[])") : QStringLiteral("CAST(? AS BIGINT[])"));
    }
    // Bound through the client library, as an expert's program would bind them.
    Transaction tx(set);
    PostgresBatch update(set);
    update.add(QStringLiteral("UPDATE WZLB SET %1 FROM unnest(%2) AS S(%3) WHERE WZLB.WZBM = S.WZBM")
                   .arg(assignments.join(QStringLiteral(", ")), unnested.join(QStringLiteral(", ")), c.names.join(u',')),
               values);
    update.run();
    tx.commit();
}

// The program's write, timed whole and from its copy's start.
struct Timed {
    double ms = 0;
    double copyMs = 0;
};
Timed programWrite(Databases& dbs, bool on) {
    QElapsedTimer copy;
    masterdata::beforeNextCopy([&] { copy.start(); });
    Timed t;
    if (on) {
        t.ms = bench::timeMs([&] { masterdata::disableCategoryBranch(dbs, kBranch); });
    } else {
        // Every row of the window's list checked, as it lists them.
        std::vector<masterdata::DisabledRecord> records;
        Statement s(dbs.CommonDatabase, QStringLiteral("SELECT ID, WZBM FROM WZLB WHERE SF <> 0 ORDER BY WZBM"));
        s.exec();
        while (s.next()) records.push_back({s.integer(0), s.text(1)});
        std::vector<size_t> missed;
        t.ms = bench::timeMs([&] {
            masterdata::restoreDisabled(dbs, masterdata::DisabledKind::Material, records, &missed);
        });
        if (!missed.empty()) throw DbError(QStringLiteral("the restore missed records"));
    }
    t.copyMs = copy.isValid() ? double(copy.nsecsElapsed()) / 1e6 : 0;
    return t;
}

void BM_Branch(benchmark::State& state, Engine e, int materials, bool serial) {
    auto inst = std::make_unique<test::Installation>(e, QStringLiteral("1"));
    inst->enter(QStringLiteral("1"));
    Databases& dbs = inst->dbs;
    if (serial)
        for (const Connection* c : {&dbs.CommonDatabase, &dbs.AccountSetDatabase})
            c->exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    const Catalogue cat = fillCatalogue(dbs.CommonDatabase, materials);
    {
        Transaction tx(dbs.AccountSetDatabase);
        common::copyMasterTables(dbs.CommonDatabase, dbs.AccountSetDatabase);
        tx.commit();
    }
    // The indexes the main window builds after a login.
    ensureAccountSetIndexes(dbs.AccountSetDatabase);
    if (e == Engine::Postgres) {
        dbs.CommonDatabase.exec(QStringLiteral("VACUUM ANALYZE WZLB"));
        dbs.AccountSetDatabase.exec(QStringLiteral("VACUUM ANALYZE WZLB"));
    } else {
        refreshCommonStatistics(dbs.CommonDatabase);
        refreshAccountSetStatistics(dbs.AccountSetDatabase);
    }

    if (e == Engine::Sqlite) attachForReading(dbs.AccountSetDatabase, kFloorCommon, dbs.CommonDatabase);
    bench::FloorRatio disable, restore;
    bench::FloorRatio disableHonest, restoreHonest;
    bench::FloorRatio disableCopy, restoreCopy;
    QString why;
    try {
        // One round untimed: neither side pays alone for a fresh session.
        for (bool on : {true, false}) {
            programWrite(dbs, on);
            floorWrite(dbs, on);
            honestFloorWrite(dbs, on);
        }
        for (auto _ : state) {
            double total = 0;
            for (bool on : {true, false}) {
                vacuum(dbs);
                const Timed ours = programWrite(dbs, on);
                if ((why = fault(dbs, cat, on)), !why.isEmpty()) break;
                vacuum(dbs);
                const double floor = bench::timeMs([&] { floorWrite(dbs, on); });
                if ((why = fault(dbs, cat, on)), !why.isEmpty()) break;
                vacuum(dbs);
                const double honest = bench::timeMs([&] { honestFloorWrite(dbs, on); });
                if ((why = fault(dbs, cat, on)), !why.isEmpty()) break;
                (on ? disable : restore).add(ours.ms, floor);
                (on ? disableHonest : restoreHonest).add(ours.ms, honest);
                (on ? disableCopy : restoreCopy).add(ours.copyMs, floor);
                total += ours.ms;
            }
            if (!why.isEmpty()) break;
            state.SetIterationTime(total / 1000.0);
        }
    } catch (const DbError& e) {
        why = e.reason();
    }
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    disable.report(state, "disable_");
    restore.report(state, "restore_");
    disableHonest.report(state, "disable_honest_");
    restoreHonest.report(state, "restore_honest_");
    state.counters["disable_copy_ms"] = disableCopy.oursMs();
    state.counters["restore_copy_ms"] = restoreCopy.oursMs();
    state.counters["materials"] = materials;
}

// A one-code write on a workstation that has made many large ones: on
// PostgreSQL the copy stages the common rows in a table of the set's
// connection, which a DELETE would leave ever larger, so that each later
// copy read every page the earlier ones left. A material's flag set and
// cleared (`one_code_copy_ms`, the copy alone) before and after 24 writes of
// a branch of 20,000 materials; flat when the two agree (`after_x_of_before`).
double oneCodeCopyMs(Databases& dbs, qint64 id, const QString& item, int writes) {
    double total = 0;
    for (int i = 0; i < writes; ++i) {
        QElapsedTimer copy;
        masterdata::beforeNextCopy([&] { copy.start(); });
        masterdata::setItemFlag(dbs, masterdata::ItemFlag::Important, id, item, i % 2 == 0);
        total += double(copy.nsecsElapsed()) / 1e6;
    }
    const qint64 flagged = dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT ZD FROM WZLB WHERE WZBM = ?"), {item})
                               .toLongLong();
    if (flagged != (writes % 2 ? 1 : 0)) throw DbError(QStringLiteral("the one-code write did not reach the copy"));
    return total / writes;
}

void BM_OneCodeAfterLargeWrites(benchmark::State& state, Engine e) {
    const int kLargeWrites = bench::sized(24, 2), kOneCodeWrites = bench::sized(50, 2);
    auto inst = std::make_unique<test::Installation>(e, QStringLiteral("1"));
    inst->enter(QStringLiteral("1"));
    Databases& dbs = inst->dbs;
    const Catalogue cat = fillCatalogue(dbs.CommonDatabase, bench::sized(20000, 2000));
    {
        Transaction tx(dbs.AccountSetDatabase);
        common::copyMasterTables(dbs.CommonDatabase, dbs.AccountSetDatabase);
        tx.commit();
    }
    ensureAccountSetIndexes(dbs.AccountSetDatabase);
    const QString item = kBranchEnd + QStringLiteral("01010001");
    const qint64 id =
        dbs.CommonDatabase.scalar(QStringLiteral("SELECT ID FROM WZLB WHERE WZBM = ?"), {item}).toLongLong();
    double before = 0, after = 0;
    QString why;
    try {
        for (auto _ : state) {
            before = oneCodeCopyMs(dbs, id, item, kOneCodeWrites);
            for (int i = 0; i < kLargeWrites; ++i) {
                programWrite(dbs, i % 2 == 0);
                if ((why = fault(dbs, cat, i % 2 == 0)), !why.isEmpty()) break;
            }
            if (!why.isEmpty()) break;
            after = oneCodeCopyMs(dbs, id, item, kOneCodeWrites);
            state.SetIterationTime(after / 1000.0);
        }
    } catch (const DbError& e) {
        why = e.reason();
    }
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    state.counters["one_code_copy_ms_before"] = before;
    state.counters["one_code_copy_ms"] = after;
    state.counters["after_x_of_before"] = before > 0 ? after / before : 0;
}

// Single saves of each master kind, as its window saves a record with a new
// name: the whole write, the common database and then the copy, in a
// catalogue of 20,000 materials. `save_ms` is a save's mean; after the runs
// the copy must hold the last name saved, or the benchmark stops.
// A window opened on one record: it holds what it read, and saves a new
// name over it as often as it is asked.
using Saver = std::function<void(const QString& name)>;

struct KindSave {
    const char* kind;
    const char* table;  // where the copy's name is read, by code
    const char* codeColumn;
    const char* nameColumn;
    const char* code;
    std::function<Saver(Databases&)> open;
};

const std::vector<KindSave>& kindSaves() {
    using namespace masterdata;
    static const std::vector<KindSave> kinds = {
        {"material", "WZLB", "WZBM", "WZMC", "0101010001",
         [](Databases& dbs) -> Saver {
             std::optional<CatalogueItem> item =
                 readCatalogueItem(dbs.CommonDatabase, commonId(dbs, "WZLB", "WZBM", QStringLiteral("0101010001")));
             if (!item) throw DbError(QStringLiteral("no material to save"));
             return [&dbs, it = *item](const QString& name) mutable {
                 it.name = name;
                 updateItem(dbs, it);
             };
         }},
        {"category", "WZLB", "WZBM", "WZMC", "010101",
         [](Databases& dbs) -> Saver {
             const qint64 id = commonId(dbs, "WZLB", "WZBM", QStringLiteral("010101"));
             return [&dbs, id](const QString& name) { renameCategory(dbs, id, name); };
         }},
        {"supplier", "GYS", "BH", "MC", "01",
         [](Databases& dbs) -> Saver {
             SupplierEntry e;
             e.code = QStringLiteral("01");
             e.capital = QStringLiteral("500");
             e.storedId = commonId(dbs, "GYS", "BH", e.code);
             // Each save replaces the row the last one wrote, as the entry window does.
             return [&dbs, e](const QString& name) mutable {
                 e.name = name;
                 e.supplied = {{QStringLiteral("0101010001"), QStringLiteral("3.5"), QStringLiteral("1"), {}, name}};
                 saveSupplier(dbs, e, true, &e.storedId);
             };
         }},
        {"unit", "LLDW", "BH", "MC", "01",
         [](Databases& dbs) -> Saver {
             return [&dbs](const QString& name) {
                 changeUnit(dbs, {QStringLiteral("01"), QStringLiteral("01"), name, QStringLiteral("一队"),
                                  QStringLiteral("李四"), QStringLiteral("010-1"), QStringLiteral("东街"),
                                  QStringLiteral("北京")});
             };
         }},
        {"warehouse", "CK", "BH", "MC", "01",
         [](Databases& dbs) -> Saver {
             return [&dbs](const QString& name) {
                 changeWarehouse(dbs, {QStringLiteral("01"), name, QStringLiteral("张三"), QStringLiteral("备注")});
             };
         }},
        {"payment kind", "FKLB", "BH", "MC", "01",
         [](Databases& dbs) -> Saver {
             return [&dbs](const QString& name) {
                 changePaymentKind(dbs, {QStringLiteral("01"), name, QStringLiteral("备注")});
             };
         }},
    };
    return kinds;
}

void BM_SingleSave(benchmark::State& state, Engine e, size_t kind) {
    const int kSaves = bench::sized(100, 5);
    const KindSave& k = kindSaves()[kind];
    auto inst = std::make_unique<test::Installation>(e, QStringLiteral("1"));
    inst->enter(QStringLiteral("1"));
    Databases& dbs = inst->dbs;
    QString why;
    QString last;
    try {
        fillCatalogue(dbs.CommonDatabase, bench::sized(10000, 1000));
        masterdata::addWarehouse(dbs, {QStringLiteral("01"), QStringLiteral("一号库"), QString(), QString()});
        masterdata::addPaymentKind(dbs, {QStringLiteral("01"), QStringLiteral("现金"), QString()});
        masterdata::addUnit(dbs, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("一号单位"), {}, {}, {}, {}, {}},
                            {QStringLiteral("root"), 1});
        masterdata::SupplierEntry supplier;
        supplier.code = QStringLiteral("01");
        supplier.name = QStringLiteral("鞍钢");
        supplier.capital = QStringLiteral("500");
        masterdata::saveSupplier(dbs, supplier, false);
        {
            Transaction tx(dbs.AccountSetDatabase);
            common::copyMasterTables(dbs.CommonDatabase, dbs.AccountSetDatabase);
            tx.commit();
        }
        ensureAccountSetIndexes(dbs.AccountSetDatabase);
        refreshCommonStatistics(dbs.CommonDatabase);
        refreshAccountSetStatistics(dbs.AccountSetDatabase);
        const Saver save = k.open(dbs);
        // A few untimed: neither the first statement's preparing nor a cold cache counts.
        for (int i = 0; i < 5; ++i) save(QStringLiteral("名称%1").arg(i));
        int round = 0;
        double all = 0;
        for (auto _ : state) {
            double total = 0;
            for (int i = 0; i < kSaves; ++i) {
                last = QStringLiteral("名称%1").arg(++round);
                total += bench::timeMs([&] { save(last); });
            }
            state.SetIterationTime(total / 1000.0);
            all += total;
        }
        state.counters["save_ms"] = round ? all / round : 0;
        const QString copied =
            dbs.AccountSetDatabase
                .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(QLatin1String(k.nameColumn), QLatin1String(k.table), QLatin1String(k.codeColumn)),
                        {QString::fromLatin1(k.code)})
                .toString();
        if (copied != last) why = QStringLiteral("the copy holds %1, not the name saved last").arg(copied);
    } catch (const DbError& e) {
        why = e.reason();
    }
    if (!why.isEmpty()) state.SkipWithError(why.toStdString().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (Engine e : bench::benchEngines())
        for (bool serial : e == Engine::Postgres ? std::vector<bool>{false, true} : std::vector<bool>{false})
            for (int materials : bench::sizes({2000, 20000, 50000}))
                benchmark::RegisterBenchmark(("Branch/" + test::engineName(e) + "/" + std::to_string(materials) +
                                              (serial ? "/serial" : ""))
                                                 .c_str(),
                                             BM_Branch, e, materials, serial)
                    ->Iterations(bench::runs(3))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
    for (Engine e : bench::benchEngines()) {
        benchmark::RegisterBenchmark(("OneCodeAfterLargeWrites/" + test::engineName(e)).c_str(),
                                     BM_OneCodeAfterLargeWrites, e)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (size_t k = 0; k < kindSaves().size(); ++k)
            benchmark::RegisterBenchmark(
                ("SingleSave/" + test::engineName(e) + "/" + std::string(kindSaves()[k].kind)).c_str(),
                BM_SingleSave, e, k)
                ->Iterations(bench::runs(5))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
