#include "accountsets/creation.h"

#include "accountsets/account_sets.h"
#include "accountsets/server_database.h"
#include "base/program_folder.h"
#include "common/password.h"
#include "db/dialect.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <exception>
#include <memory>

namespace vurn::accountsets {
namespace {

// Thrown inside the registration when the code was taken meanwhile.
struct CodeTaken {};

bool codeInUse(const db::Connection& common, const QString& code) {
    return common.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT WHERE BH=?"), {code.toInt()}).toLongLong() > 0;
}

// The ZT row and, for the first set, the ZTWZ row: one transaction, under a
// lock, so two workstations never register the same code.
void registerSet(db::Connection& common, const AccountSetParams& p, const QString& passwordHash) {
    db::Transaction tx(common);
    db::dialect::lockTableForWrite(common, QStringLiteral("ZT"));
    if (codeInUse(common, p.code)) throw CodeTaken{};
    LevelLengths levels = p.levels;
    if (auto fixed = FixedLevelLengths(common)) {
        levels = *fixed;
    } else {
        common.exec(QStringLiteral("INSERT INTO ZTWZ(BM1,BM2,BM3,BM4,BM5,BM6,BM7,BM8) VALUES(?,?,?,?,?,?,?,?)"),
                    {levels[0], levels[1], levels[2], levels[3], levels[4], levels[5], levels[6], levels[7]});
    }
    const Money factor = ParseExchangeFactor(p.exchangeFactor).value_or(Money::fromInt(1));
    common.exec(QStringLiteral("INSERT INTO ZT(BH,MC,PASS,MON,XS,BM1,BM2,BM3,BM4,BM5,BM6,BM7,BM8,KC) "
                               "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {p.code.toInt(), p.name, passwordHash, p.currency, factor, levels[0], levels[1], levels[2], levels[3],
                 levels[4], levels[5], levels[6], levels[7], db::Flag{p.allowNegativeStock}});
    tx.commit();
}

// A short random suffix for a database under construction, so two
// workstations (or a run cut short and the next one) never share one.
QString buildingSuffix() {
    return QStringLiteral("_new_%1").arg(QRandomGenerator::system()->generate(), 8, 16, QChar(u'0'));
}

// One way of making the set's database: on the server or as a file. It is
// built under a temporary name and put in place under the set's own name only
// when complete, so a run cut short never leaves a half-built database where
// a set's database belongs.
class SetDatabase {
public:
    virtual ~SetDatabase() = default;
    // Makes the empty database under its temporary name; throws when it cannot.
    virtual void make() = 0;
    virtual db::Connection connect() = 0;
    // Renames the complete database to the set's name (no connection may be
    // open on it); throws AlreadyThere when that name is taken meanwhile.
    virtual void putInPlace() = 0;
    // Removes what make() made, under whichever name it has; never throws.
    virtual void remove() noexcept = 0;

    struct AlreadyThere {};
};

class ServerSetDatabase : public SetDatabase {
public:
    ServerSetDatabase(const Session& s, db::Connection& common, const QString& code)
        : s_(s), common_(common), code_(code), logicalName_(db::AccountSetDatabaseName(code)),
          name_(serverDatabaseName(logicalName_)), building_(serverDatabaseName(logicalName_ + buildingSuffix())) {}

    void make() override { common_.exec(QStringLiteral("CREATE DATABASE ") + building_); }
    db::Connection connect() override {
        db::PgParams p = db::serverParams(s_, logicalName_);
        p.database = building_;
        return db::Connection::openPostgres(p);
    }
    void putInPlace() override {
        if (SetDatabaseExists(common_, code_)) throw AlreadyThere{};
        // The server refuses the rename when the name exists: two workstations never both succeed.
        common_.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building_, name_));
        inPlace_ = true;
    }
    void remove() noexcept override {
        try {
            dropServerDatabase(common_, inPlace_ ? name_ : building_);
        } catch (...) {
        }
    }

private:
    const Session& s_;
    db::Connection& common_;
    QString code_;
    QString logicalName_;
    QString name_;
    QString building_;
    bool inPlace_ = false;
};

class FileSetDatabase : public SetDatabase {
public:
    explicit FileSetDatabase(const QString& code)
        : path_(db::AccountSetFilePath(code)), building_(path_ + buildingSuffix()) {}

    void make() override {
        if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
            throw db::DbError::sentence(QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(QFileInfo(path_).absolutePath())));
        db::Connection::openSqlite(building_, true);
    }
    db::Connection connect() override { return db::Connection::openSqlite(building_); }
    void putInPlace() override {
        // QFile::rename never replaces an existing file.
        if (QFile::rename(building_, path_)) {
            inPlace_ = true;
            return;
        }
        if (QFileInfo::exists(path_)) throw AlreadyThere{};
        throw db::DbError::sentence(QStringLiteral("无法建立文件 %1").arg(QDir::toNativeSeparators(path_)));
    }
    void remove() noexcept override {
        const QString path = inPlace_ ? path_ : building_;
        QFile::remove(path);
        for (const char* sidecar : {"-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(sidecar));
    }

private:
    QString path_;
    QString building_;
    bool inPlace_ = false;
};

}  // namespace

QString CodeInUseText(const QString& code) {
    return QStringLiteral("对不起，账套编号 [%1] 已经被其他账套使用，请重新打开向导！").arg(code);
}

QString DatabaseExistsText(const QString& code) {
    return QStringLiteral("对不起，编号为 [%1] 的账套数据库已经存在，不得覆盖，请与系统管理员联系！").arg(code);
}

QString CreationSuccessText(const QString& code) {
    return QStringLiteral("建库成功！文件保存在 ") +
           QDir::toNativeSeparators(programPath(QStringLiteral("DATA/") + code)) + QStringLiteral(" 里面。");
}

CreationResult CreateAccountSet(const Session& s, db::Databases& d, const AccountSetParams& p,
                                const CreationProgress& progress) {
    auto advance = [&](int position) {
        if (progress) progress(position, kCreationSteps);
    };
    auto failed = [](const QString& why) {
        return CreationResult{CreationOutcome::Failed, failureText(QString::fromUtf8(kCreationFailedText), why)};
    };
    db::Connection& common = d.CommonDatabase;

    QString passwordHash;
    try {
        const WizardCheck check = ValidateWizard(common, p);
        if (!check.ok) return {CreationOutcome::Invalid, check.message};
        if (!IsValidSetCode(p.code)) return failed(QStringLiteral("账套编号 [%1] 不正确").arg(p.code));
        if (codeInUse(common, p.code)) return {CreationOutcome::CodeInUse, CodeInUseText(p.code)};
        // Hashed before anything is made, so a failure here leaves nothing behind.
        passwordHash = HashPassword(p.password);
    } catch (const db::DbError& e) {
        return failed(e.reason());
    } catch (const std::exception& e) {
        return failed(QString::fromLocal8Bit(e.what()));
    }

    std::unique_ptr<SetDatabase> target;
    try {
        if (SetDatabaseExists(common, p.code)) return {CreationOutcome::DatabaseExists, DatabaseExistsText(p.code)};
        if (s.isServerMode()) target = std::make_unique<ServerSetDatabase>(s, common, p.code);
        else target = std::make_unique<FileSetDatabase>(p.code);
        target->make();
    } catch (const db::DbError& e) {
        return failed(e.reason());
    }
    advance(1);

    // From here on the database is ours: any failure removes it again. A run
    // cut short leaves either a database under a temporary name, or a
    // complete one that is not registered and whose code is never proposed.
    try {
        {
            db::Connection c = target->connect();
            int position = 1;
            db::createAccountSetSchema(c, [&] { advance(++position); });
            db::refreshAccountSetStatistics(c);
        }
        target->putInPlace();
        registerSet(common, p, passwordHash);
    } catch (const SetDatabase::AlreadyThere&) {
        target->remove();
        return {CreationOutcome::DatabaseExists, DatabaseExistsText(p.code)};
    } catch (const CodeTaken&) {
        target->remove();
        return {CreationOutcome::CodeInUse, CodeInUseText(p.code)};
    } catch (const db::DbError& e) {
        target->remove();
        return failed(e.reason());
    } catch (const std::exception& e) {
        target->remove();
        return failed(QString::fromLocal8Bit(e.what()));
    }

    if (s.isServerMode()) return {CreationOutcome::Created, QString()};
    return {CreationOutcome::Created, CreationSuccessText(p.code)};
}

}  // namespace vurn::accountsets
