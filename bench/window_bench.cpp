// Opening the windows of the program's menus offscreen, each as a ratio to a
// bare window opened the same way (empty, with the skin), on an account set
// (embedded; on the server VURNMAT_TEST_PG names when VURN_BENCH_SERVER=1)
// filled by the report data generator (VURN_BENCH_LINES voucher
// lines of every kind over two account years, default 1,000,000; the
// current period is the set's last month, half of its vouchers unposted)
// over a catalogue of 5,000 materials, every stock-in voucher copied as an
// arrival:
//   - every menu item that shows a window, through the main window's
//     command (log row, mode values, rights, window, fill),
//     the first opening of each window of the session (first_ms) included;
//   - each management list's entry window, new and browsing the stored
//     voucher of the list's first line (the opening balances' first is one
//     warehouse's 5,000 lines; `lines` counts the lines shown), and its
//     query dialog; opening balances are added in the set's start period,
//     the only one that takes them.
// A window "opens" when it is built, filled and rendered once (grab()); an
// entry whose command shows no window (for a list's entry, none of the kind
// it names: an entry window, for browsing one showing the voucher browsed,
// or a query dialog) fails instead of counting.
// First, the first posting of a session against the next two: in the
// stock-in list (an entry of its own, run first, that checks the vouchers
// it posted), then before the other entries in the posting manager (the
// dialogs answered by the benchmark), in the posting manager with the
// program's own message boxes answered as a user answers them (from Yes to
// the completion message standing), on a fresh server connection when VURNMAT_TEST_PG is
// set; and the first message box against the next ones.
// Last, on the embedded set, a login to the set lacking its older indexes,
// the main window usable once the login's builds have run, against the
// builds alone.
#include "accounts/commands.h"
#include "accountsets/commands.h"
#include "admin/commands.h"
#include "bench_set.h"
#include "charts/commands.h"
#include "db/databases.h"
#include "db/schema.h"
#include "ledger/FrmXZGL.h"
#include "ledger/posting.h"
#include "ledger/commands.h"
#include "ledger_generator.h"
#include "masterdata/commands.h"
#include "plans/commands.h"
#include "queries/commands.h"
#include "queries/payment_query_commands.h"
#include "queries/stock_commands.h"
#include "reports/dialogs/commands.h"
#include "reports/dialogs/payreport_commands.h"
#include "platform/commands.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/progress_window.h"
#include "platform/working_window.h"
#include "start/commands.h"
#include "start/login.h"
#include "start/MDIFrmMAIN.h"
#include "start/menu_commands.h"
#include "support/installation.h"
#include "support/test_support.h"
#include "vouchers/commands.h"
#include "vouchers/entry_window.h"
#include "vouchers/management_list.h"
#include "vouchers/query_dialog.h"

#include "common/password.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

using namespace vurn;

namespace {

constexpr int kLinesPerVoucher = 5;

double elapsedMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// A window shows by rendering itself once and closing; a question is
// answered Yes. A handler queued for the next modal window runs instead.
class BenchDialogs final : public platform::Dialogs {
public:
    BenchDialogs() { platform::setDialogs(this); }
    ~BenchDialogs() override { platform::setDialogs(nullptr); }

    std::deque<std::function<int(QDialog*)>> next;
    QStringList messages;

    // A window rendered: its class and object name; an entry window also
    // the stored voucher it shows and its lines.
    struct Shown {
        QString className;
        QString objectName;
        bool entry = false;
        bool query = false;
        QString storedNumber;
        int lines = 0;
    };
    std::vector<Shown> shown;

    platform::Answer message(QWidget*, const QString& text, platform::Icon, platform::Buttons buttons,
                             const QString&) override {
        messages << text;
        return buttons == platform::Buttons::YesNo || buttons == platform::Buttons::YesNoCancel ? platform::Answer::Yes
                                                                                              : platform::Answer::Ok;
    }
    int showModal(QDialog* d) override {
        if (!next.empty()) {
            auto h = std::move(next.front());
            next.pop_front();
            return h(d);
        }
        Shown w;
        w.className = QString::fromLatin1(d->metaObject()->className());
        w.objectName = d->objectName();
        if (auto* e = qobject_cast<vouchers::VoucherEntryWindow*>(d)) {
            w.entry = true;
            w.storedNumber = e->storedNumber();
            w.lines = e->MFG1->rows() - 1;
        }
        w.query = qobject_cast<vouchers::QueryDialog*>(d) != nullptr;
        shown.push_back(std::move(w));
        render(d);
        return QDialog::Rejected;
    }
    static void render(QDialog* d) {
        d->show();
        benchmark::DoNotOptimize(d->grab());
        d->hide();
    }
    QColor chooseColor(QWidget*, const QColor&) override { return {}; }
    QString chooseExistingFolder(QWidget*, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// A program folder with the shipped files, the common database (the system
// file, or a server database), account set 1 holding the report data generator's set (its
// period the set's last month) and operator 张三 with every right; the same
// catalogue in the common database (the login copies it).
class Installation {
public:
    explicit Installation(db::Engine e) : inst_(e, QStringLiteral("1")) {
        for (const char* folder : {"skins", "PICS", "reports", "help"})
            copyTree(QStringLiteral(VURN_SOURCE_DIR "/") + QLatin1String(folder),
                     QDir(inst_.home()).filePath(QLatin1String(folder)));
        program.session = inst_.session;
        // The skin the system file names by default: every window applies it.
        program.session.SkinFile = QStringLiteral("green.vzk");
        const QString failure = inst_.server() ? db::OpenCommonSql(program.session, program.dbs)
                                               : db::OpenCommonJet(program.session, program.dbs);
        if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
        db::Connection& common = program.dbs.CommonDatabase;
        {
            QElapsedTimer timer;
            timer.start();
            db::Connection set = inst_.openSet();
            bench::ReportSetSize size;
            size.voucherLines = bench::benchLines();
            generated = bench::generateReportSet(set, size);
            // Every stock-in voucher arrived first: the arrival list has
            // vouchers to browse, as many as the stock-in.
            set.exec(QStringLiteral("INSERT INTO DHDT(BH, RQ, CBH, GBH, ZD, DJE, SHBIT) "
                                    "SELECT BH, RQ, CBH, GBH, ZD, DJE, XZ FROM RKDT"));
            set.exec(QStringLiteral("INSERT INTO DHDM(BH, WZBM, SL, DJ, JE) SELECT BH, WZBM, SL, DJ, JE FROM RKDM"));
            db::refreshAccountSetStatistics(set);
            set.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QString::number(generated.currentYear)});
            set.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QString::number(generated.currentMonth)});
            set.exec(QStringLiteral("INSERT INTO KZTZY(KZN, KZY) VALUES(?, ?)"),
                     {QString::number(generated.startYear), QString::number(generated.startMonth)});
            std::printf("account set (%s): %lld voucher lines written in %.1f s, current period %d/%d\n",
                        inst_.server() ? "PostgreSQL" : "SQLite", static_cast<long long>(generated.voucherLines),
                        double(timer.elapsed()) / 1000, generated.currentYear, generated.currentMonth);
        }
        common.exec(QStringLiteral("INSERT INTO ZT(BH, MC, MON, XS, KC) VALUES(?, ?, ?, ?, ?)"),
                    {1, QStringLiteral("测试账套"), QStringLiteral("人民币"), Money::fromInt(1), db::Flag{true}});
        common.exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                                   "VALUES(?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1)"),
                    {QStringLiteral("1"), QStringLiteral("张三"), HashPassword(QStringLiteral("Geheim-1"))});
        catalogue = bench::fillCatalogue(common, bench::ReportSetSize::nestedCatalogue());
    }

    // Logs in as the program does and shows the main window.
    void login() {
        const start::LoginResult r =
            start::CompleteLogin(program.session, program.dbs, QStringLiteral("张三"), QStringLiteral("1 测试账套"));
        if (!r.ok) throw std::runtime_error(r.message.toStdString());
        window = std::make_unique<start::MDIFrmMAIN>(program);
        window->applyMenuStates(start::MenuStatesAfterLogin(r.rights, r.started, window->menuStates()));
        window->refreshStatusBar();
        window->show();
    }

    // The program folder and its databases (the server's dropped with it).
    test::Installation inst_;
    Program program;
    bench::Catalogue catalogue;
    bench::ReportSet generated;
    std::unique_ptr<start::MDIFrmMAIN> window;
};

Installation* gInstall = nullptr;
BenchDialogs* gDialogs = nullptr;
double gBareMs = 0;

// Times one opening and reports it with its ratio to the bare window.
// The mean, its ratio to the bare window, and the first opening of the
// session alone (cold).
void report(benchmark::State& state, const std::vector<double>& ms) {
    double total = 0;
    for (double m : ms) total += m;
    const double mean = ms.empty() ? 0 : total / double(ms.size());
    state.counters["ms"] = mean;
    state.counters["x_bare"] = gBareMs > 0 ? mean / gBareMs : 0;
    state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
}

void timed(benchmark::State& state, const std::function<void()>& open) {
    std::vector<double> all;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        open();
        all.push_back(elapsedMs(t));
        state.SetIterationTime(all.back() / 1000.0);
    }
    report(state, all);
}

double openBare() {
    QElapsedTimer t;
    t.start();
    platform::WorkingWindow w;
    w.setFixedSize(600, 400);
    w.applySkin(gInstall->program.session.SkinFile);
    platform::showModal(&w);
    return elapsedMs(t);
}

void afterFirstPosting();

void BM_BareWindow(benchmark::State& state) {
    afterFirstPosting();
    timed(state, [] { openBare(); });
}

// A login to the embedded set lacking every index an older set may lack, as
// the login window completes it: CompleteLogin (`login_ms`), then the main
// window's loggedIn until the window is usable (`window_ms`), which builds
// the file's indexes behind its progress window. Inside it: from the
// progress window's showing to the builds' start (`wait_ms`: its timer's
// first tick), the builds (`builds_ms`, to the work's end) and from their
// end to the window usable (`after_builds_ms`); `beyond_builds_ms` is all the
// window takes beyond the builds (mean and max). Against the same builds
// alone, on the same set in the same runs (`builds_alone_ms`). Each run
// drops the indexes first; a run whose window left one unbuilt fails.
void dropOlderIndexes(const db::Connection& c) {
    for (const db::IndexDef& i : db::accountSetIndexes())
        if (!i.unique) c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.name));
}

// The first timer event a progress window's timer receives: its work begins.
class FirstTick final : public QObject {
public:
    explicit FirstTick(const QElapsedTimer& clock) : clock_(clock) {}
    double atMs = -1;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer && atMs < 0) atMs = elapsedMs(clock_);
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

void BM_LoginLackingIndexes(benchmark::State& state) {
    Program& program = gInstall->program;
    std::map<std::string, std::vector<double>> ms;
    for (auto _ : state) {
        {
            db::Connection c = db::Connection::openSqlite(db::AccountSetFilePath(program.session.CurSetCode));
            dropOlderIndexes(c);
            QElapsedTimer t;
            t.start();
            db::ensureAccountSetIndexes(c);
            db::refreshAccountSetStatistics(c);
            ms["builds_alone_ms"].push_back(elapsedMs(t));
            if (db::lacksAccountSetIndexes(c)) {
                state.SkipWithError("the builds alone left an index unbuilt");
                return;
            }
            dropOlderIndexes(c);
        }
        QElapsedTimer t;
        t.start();
        const start::LoginResult r =
            start::CompleteLogin(program.session, program.dbs, QStringLiteral("张三"), QStringLiteral("1 测试账套"));
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        ms["login_ms"].push_back(elapsedMs(t));
        int progressWindows = 0;
        double shownMs = -1, workEndMs = -1;
        FirstTick tick(t);
        gDialogs->next.push_back([&](QDialog* d) {
            ++progressWindows;
            auto* w = qobject_cast<platform::ProgressWindow*>(d);
            if (!w) return int(QDialog::Rejected);
            for (QTimer* timer : w->findChildren<QTimer*>()) timer->installEventFilter(&tick);
            QObject::connect(w, &platform::ProgressWindow::workFinished, w, [&] { workEndMs = elapsedMs(t); });
            shownMs = elapsedMs(t);
            return w->exec();
        });
        t.restart();
        gInstall->window->loggedIn(r.rights, r.started);
        const double usableMs = elapsedMs(t);
        gDialogs->next.clear();
        if (progressWindows != 1 || tick.atMs < 0 || workEndMs < 0 || !gInstall->window->isEnabled() ||
            db::lacksAccountSetIndexes(program.dbs.AccountSetDatabase)) {
            state.SkipWithError("the main window was not usable with every index built");
            return;
        }
        state.SetIterationTime((ms["login_ms"].back() + usableMs) / 1000.0);
        ms["window_ms"].push_back(usableMs);
        ms["wait_ms"].push_back(tick.atMs - shownMs);
        ms["builds_ms"].push_back(workEndMs - tick.atMs);
        ms["after_builds_ms"].push_back(usableMs - workEndMs);
        ms["beyond_builds_ms"].push_back(usableMs - (workEndMs - tick.atMs));
    }
    for (const auto& [name, v] : ms)
        state.counters[name] = std::accumulate(v.begin(), v.end(), 0.0) / double(std::max<size_t>(v.size(), 1));
    const std::vector<double>& beyond = ms["beyond_builds_ms"];
    state.counters["beyond_builds_max_ms"] = beyond.empty() ? 0 : *std::max_element(beyond.begin(), beyond.end());
}

// A menu item the started set turns off ("启用当前账套" is for a set not yet
// started) opens its window through the window's opener, as the command would.
void BM_MenuWindow(benchmark::State& state, QString item, QString window) {
    afterFirstPosting();
    timed(state, [&] {
        const size_t from = gDialogs->shown.size();
        start::CommandOutcome o = start::CommandOutcome::Unavailable;
        if (gInstall->window->menuStates().enabled(item))
            o = gInstall->window->runCommand(item, start::CommandSource::Menu);
        else if (Commands().open(window, gInstall->program, gInstall->window.get()))
            o = start::CommandOutcome::Done;
        if (o != start::CommandOutcome::Done) state.SkipWithError("not open now (the command refused or was unavailable)");
        // A command that ends before its window shows opened nothing (a
        // message box is no window here).
        else if (gDialogs->shown.size() == from) state.SkipWithError(("no " + window + " window was shown").toStdString().c_str());
    });
}

// The session's period moved to the set's start period while it lives, as
// in a set started this month (the opening balances are entered only then).
class StartPeriodScope {
public:
    explicit StartPeriodScope(bool on) : on_(on) {
        Session& s = gInstall->program.session;
        year_ = s.CurYear;
        month_ = s.CurMonth;
        if (!on_) return;
        s.CurYear = s.StartYear;
        s.CurMonth = s.StartMonth;
    }
    ~StartPeriodScope() {
        Session& s = gInstall->program.session;
        s.CurYear = year_;
        s.CurMonth = month_;
    }

private:
    bool on_;
    QString year_, month_;
};

// The list opened by its menu item, then the command of one of its buttons,
// timed alone: the window it opens is built, filled and rendered. The
// command must show its window: an entry window, which browsing fills with
// the stored voucher of the list's first line, or the query dialog; an entry
// that opens nothing fails. `startPeriod` runs it in the set's start period.
void BM_FromList(benchmark::State& state, QString item, int command, bool startPeriod) {
    afterFirstPosting();
    using L = vouchers::VoucherManagementList;
    const StartPeriodScope period(startPeriod);
    std::vector<double> all;
    int lines = 0;
    for (auto _ : state) {
        double ms = 0;
        QString failure = QStringLiteral("the list did not open");
        gDialogs->next.push_back([&](QDialog* d) {
            auto* list = qobject_cast<L*>(d);
            if (!list) return int(QDialog::Rejected);
            QString number;
            if (command == L::Browse) {
                if (list->LVL->lineCount() == 0) {
                    failure = QStringLiteral("the list holds no voucher to browse");
                    return int(QDialog::Rejected);
                }
                list->LVL->selectLine(1);
                number = list->LVL->text(1, 0);
            }
            const size_t from = gDialogs->shown.size();
            QElapsedTimer t;
            t.start();
            list->command(command);
            ms = elapsedMs(t);
            failure = QStringLiteral("no window was shown");
            for (size_t i = from; i < gDialogs->shown.size(); ++i) {
                const BenchDialogs::Shown& w = gDialogs->shown[i];
                // Stocktake rows open an editor or a count sheet of their own.
                if (command == L::Query ? w.query : !w.query) {
                    failure.clear();
                    lines = w.lines;
                    if (command == L::Browse && w.entry && w.storedNumber != number)
                        failure = QStringLiteral("the entry window shows [%1], not the voucher browsed [%2]")
                                      .arg(w.storedNumber, number);
                    break;
                }
            }
            return int(QDialog::Rejected);
        });
        gInstall->window->runCommand(item, start::CommandSource::Menu);
        gDialogs->next.clear();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            break;
        }
        all.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    report(state, all);
    state.counters["lines"] = lines;
}

// The first posting of a session against the next two: the stock-in list's
// post command on one unposted voucher each time (the question answered
// Yes, the voucher posted, the period's list reloaded around it). A voucher
// whose stored flag does not say posted afterwards fails the entry: a
// refusal is no posting.
void BM_FirstPosting(benchmark::State& state) {
    using L = vouchers::VoucherManagementList;
    std::vector<double> all;
    QString failure = QStringLiteral("the stock-in list did not open");
    gDialogs->messages.clear();
    gDialogs->next.push_back([&](QDialog* d) {
        auto* list = qobject_cast<L*>(d);
        if (!list) return int(QDialog::Rejected);
        failure.clear();
        // The unposted vouchers may come after the rows listed at once.
        list->finishHeads();
        platform::ListView& v = *list->LVL;
        for (auto _ : state) {
            int line = 1;
            while (line <= v.lineCount() && !v.text(line, L::kPostedColumn).trimmed().isEmpty()) ++line;
            if (line > v.lineCount()) {
                failure = QStringLiteral("the list holds no unposted voucher");
                break;
            }
            const qint64 id = v.recordId(line);
            const QString number = v.text(line, 0);
            // The stored flag, not the list's mark, says what happens.
            const auto stored = [id] {
                return gInstall->program.dbs.AccountSetDatabase
                    .scalar(QStringLiteral("SELECT XZ FROM RKDT WHERE ID = ?"), {id})
                    .toInt();
            };
            if (stored() != 0) {
                failure = QStringLiteral("voucher [%1] is posted already: its refusal would be timed").arg(number);
                break;
            }
            v.clearSelection();
            v.selectLine(line);
            QElapsedTimer t;
            t.start();
            list->command(L::Post);
            all.push_back(elapsedMs(t));
            state.SetIterationTime(all.back() / 1000.0);
            if (stored() != 1) {
                failure = QStringLiteral("voucher [%1] is not posted (messages: %2)")
                              .arg(number, gDialogs->messages.join(QStringLiteral(" | ")));
                break;
            }
        }
        return int(QDialog::Rejected);
    });
    gInstall->window->runCommand(QStringLiteral("WURKPD"), start::CommandSource::Menu);
    gDialogs->next.clear();
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    // No bare window is timed yet: the first posting against the next ones.
    state.counters["first_ms"] = all.empty() ? 0 : all.front();
    state.counters["next_ms"] = all.size() < 2 ? 0 : (std::accumulate(all.begin() + 1, all.end(), 0.0) / double(all.size() - 1));
    state.counters["posted"] = double(all.size());
    gDialogs->messages.clear();
}

// After the stock-in list's first posting: the first posting in the posting
// manager and the first message box against the next ones.
void firstPosting() {
    std::vector<double> ms;
    // The posting manager: one stock-out voucher each time, the kind's list
    // of unposted vouchers reloaded, the completion message.
    gDialogs->next.push_back([&](QDialog* d) {
        auto* manager = qobject_cast<ledger::FrmXZGL*>(d);
        ledger::FrmXZGL::KindFrame* f = manager ? manager->frameOf(QStringLiteral("领料")) : nullptr;
        for (int i = 1; i <= 3 && f; ++i) {
            f->left->clearSelection();
            f->left->selectLine(1);
            QElapsedTimer t;
            t.start();
            manager->ImageButton1(f->actionButton)->click();
            ms.push_back(elapsedMs(t));
        }
        return int(QDialog::Rejected);
    });
    gInstall->window->runCommand(QStringLiteral("DJXZ"), start::CommandSource::Menu);
    std::printf("first posting in the posting manager (stock-out, 1 voucher):");
    for (double m : ms) std::printf(" %.1f ms", m);
    std::printf(" (%lld posted; messages: %s)\n",
                gInstall->program.dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM LLDT WHERE XZ = 1"))
                    .toLongLong(),
                qPrintable(gDialogs->messages.join(QStringLiteral(" | "))));
    gDialogs->messages.clear();

    // The same with the program's own message boxes, answered as a user
    // answers them: from the click on Yes to the completion message standing.
    platform::setDialogs(nullptr);
    {
        Program& p = gInstall->program;
        ledger::FrmXZGL manager(p.session, p.dbs, gInstall->window.get());
        manager.show();
        // Standing and painted before the first command, as the user sees it.
        for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 200;) {
            if (!settle.isValid()) settle.start();
            QApplication::processEvents();
        }
        ledger::FrmXZGL::KindFrame* f = manager.frameOf(QStringLiteral("领料"));
        QElapsedTimer clock;
        clock.start();
        qint64 yesAt = 0, shownAt = 0;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yesAt = clock.nsecsElapsed();
                yes->click();
            } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                shownAt = clock.nsecsElapsed();
                ok->click();
            }
        });
        watcher.start();
        std::printf("first posting with the real message boxes (posting manager, Yes to the message):");
        for (int i = 0; i < 3 && f; ++i) {
            f->left->clearSelection();
            f->left->selectLine(1);
            manager.ImageButton1(f->actionButton)->click();
            std::printf(" %.1f ms", double(shownAt - yesAt) / 1e6);
        }
        std::printf("\n");
    }
    platform::setDialogs(gDialogs);

    // The first information box of the session against the median of the
    // next ten, built and rendered.
    std::vector<double> boxes;
    for (int round = 0; round < 11; ++round) {
        QElapsedTimer t;
        t.start();
        QMessageBox box(QMessageBox::Information, platform::programTitle(), QStringLiteral("编号为 [C1] 的凭单保存成功！"),
                        QMessageBox::Ok, gInstall->window.get());
        box.show();
        benchmark::DoNotOptimize(box.grab());
        box.hide();
        boxes.push_back(elapsedMs(t));
    }
    std::sort(boxes.begin() + 1, boxes.end());
    std::printf("first information box: %.2f ms, next ones (median): %.2f ms\n", boxes[0], boxes[6]);
    std::fflush(stdout);
}

// On the server: the stock engine alone, on a fresh connection, three
// vouchers each by an engine of its own as the commands run them.
void firstPostingOnServer() {
    if (qEnvironmentVariableIsEmpty("VURNMAT_TEST_PG")) return;
    test::ScratchDatabase scratch(db::Engine::Postgres);
    std::vector<qint64> ids;
    {
        db::Connection c = scratch.connect();
        db::createAccountSetSchema(c);
        const bench::Catalogue cat = bench::fillCatalogue(c);
        std::mt19937 rng(3);
        ids = bench::writeVouchers(
            c, ledger::VoucherKind::StockIn,
            bench::planVouchers(cat, ledger::VoucherKind::StockIn, 10, kLinesPerVoucher, QStringLiteral("C"), rng));
    }
    db::Connection c = scratch.connect();
    std::printf("first posting on a fresh server connection (engine alone):");
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        ledger::StockEngine engine(c, ledger::NegativeStock::Allowed);
        const bool done = engine.post(ledger::VoucherKind::StockIn, ids[size_t(i)]).done();
        std::printf(" %.1f ms%s", elapsedMs(t), done ? "" : " (refused)");
    }
    std::printf("\n");
}

// What follows the stock-in list's first posting, once, before the first
// window is timed: the posting manager's first posting, the first posting on
// a fresh server connection, and the bare window's figure, once warm.
void afterFirstPosting() {
    static bool done = false;
    if (done) return;
    done = true;
    firstPosting();
    firstPostingOnServer();
    for (int i = 0; i < 5; ++i) openBare();
    double bare = 0;
    for (int i = 0; i < 20; ++i) bare += openBare();
    gBareMs = bare / 20;
    std::printf("bare window: %.2f ms\n", gBareMs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setFont(platform::programFont());
    benchmark::Initialize(&argc, argv);

    // Every window and command, as the program registers them.
    start::RegisterStartCommands(Commands());
    accountsets::RegisterAccountSetCommands(Commands());
    masterdata::RegisterMasterDataCommands(Commands());
    ledger::RegisterLedgerCommands(Commands());
    vouchers::RegisterVoucherCommands(Commands());
    admin::RegisterAdminCommands(Commands());
    plans::RegisterPlanCommands(Commands());
    accounts::RegisterAccountsCommands(Commands());
    queries::RegisterQueryCommands(Commands());
    queries::RegisterPaymentQueryCommands(Commands());
    charts::RegisterChartCommands(Commands());
    queries::RegisterStockCommands(Commands());
    reports::RegisterReportCommands(Commands());
    reports::RegisterPaymentAndComparisonReportCommands(Commands());

    BenchDialogs dialogs;
    gDialogs = &dialogs;
    // VURN_BENCH_SERVER=1 puts the common database and the account set on
    // the server VURNMAT_TEST_PG names; otherwise they are embedded files.
    const bool server = qEnvironmentVariable("VURN_BENCH_SERVER") == QLatin1String("1");
    if (server && !test::havePostgres()) {
        std::fprintf(stderr, "VURN_BENCH_SERVER=1 needs VURNMAT_TEST_PG\n");
        return 1;
    }
    auto install = std::make_unique<Installation>(server ? db::Engine::Postgres : db::Engine::Sqlite);
    gInstall = install.get();
    QElapsedTimer t;
    t.start();
    install->login();
    std::printf("login and main window: %.1f ms\n", elapsedMs(t));
    // The session's first posting is the stock-in list's entry, registered
    // first; the rest of the session's first steps come before the entry
    // that runs next.
    benchmark::RegisterBenchmark("FirstPosting/FrmRKGL", BM_FirstPosting)
        ->UseManualTime()
        ->Iterations(bench::runs(3))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareWindow", BM_BareWindow)->UseManualTime()->Iterations(bench::runs(10))->Unit(benchmark::kMillisecond);
    const QStringList lists = {"FrmRKGL", "FrmLLGL", "FrmDHGL", "FrmTHDGL", "FrmTKDGL",
                               "FrmCKDGL", "FrmGTGL", "FrmPFGL", "FrmPYKGL", "FrmBEIFGL"};
    QStringList listsDone;
    for (const start::MenuEntry& e : start::MenuTable()) {
        if (e.command != start::CommandKind::ShowWindow) continue;
        if (!Commands().has(e.window)) continue;
        benchmark::RegisterBenchmark(("Window/" + e.name + "/" + e.window).toStdString().c_str(), BM_MenuWindow, e.name, e.window)
            ->UseManualTime()
            ->Iterations(bench::runs(5))
            ->Unit(benchmark::kMillisecond);
        if (!lists.contains(e.window) || listsDone.contains(e.window)) continue;
        listsDone << e.window;
        using L = vouchers::VoucherManagementList;
        const std::pair<const char*, int> fromList[] = {{"add", L::Add}, {"browse", L::Browse}, {"query", L::Query}};
        for (const auto& [what, cmd] : fromList)
            // Opening balances are added in the set's start period alone.
            benchmark::RegisterBenchmark(("FromList/" + e.window + "/" + QLatin1String(what)).toStdString().c_str(), BM_FromList,
                                         e.name, cmd, cmd == L::Add && e.window == QLatin1String("FrmBEIFGL"))
                ->UseManualTime()
                ->Iterations(bench::runs(5))
                ->Unit(benchmark::kMillisecond);
    }
    // Last: it drops the set's indexes and has the login build them again.
    if (!server)
        benchmark::RegisterBenchmark("Login/FileSetLackingIndexes", BM_LoginLackingIndexes)
            ->UseManualTime()
            ->Iterations(bench::runs(3))
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    install->window.reset();
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) left << w;
    for (const QPointer<QWidget>& w : left) delete w.data();
    return 0;
}
