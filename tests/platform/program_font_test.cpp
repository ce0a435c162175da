// The program's font draws every character a materials catalogue writes with
// ink: in a text box of every shipped skin, on a printed page and in a PDF.
// Micro Hei maps Ⅴ, Ⅹ, ℃ and ℉ to glyphs without contours; drawn with it
// alone they came out blank everywhere.
#include "platform/geometry.h"
#include "platform/program_font.h"
#include "platform/report/report_render.h"
#include "platform/working_window.h"
#include "support/glyph_ink.h"
#include "support/layout_check.h"
#include "support/installation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vurn;

namespace {

const QString kMicroHei = QStringLiteral("WenQuanYi Micro Hei");
const QString kDejaVuSans = QStringLiteral("DejaVu Sans");

// Characters Micro Hei maps to glyphs without contours, and two it draws.
const QString kEmptyInMicroHei = QStringLiteral("ⅤⅩ℃℉ǎǐǒǔǘǚǜˊˋ‾∼");
const QString kInkedInMicroHei = QStringLiteral("物Ⅳ");

// The copy's file in `folder`, the only font file there.
QString keptFile(const QString& folder) {
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ttf")}, QDir::Files);
    return files.size() == 1 ? QDir(folder).filePath(files.front()) : QString();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What of `characters` the font file maps and what it leaves out.
QString mappedBy(const QString& fontFile, const QString& characters) {
    const QRawFont raw(fontFile, 12);
    QString mapped;
    for (char32_t c : characters.toUcs4())
        if (raw.supportsCharacter(c)) mapped += QString::fromUcs4(&c, 1);
    return mapped;
}

// The file with its `head` table's revision changed and its checksum mended:
// a sound copy of another version of the same font.
QByteArray ofAnotherRevision(QByteArray file) {
    const int tables = qFromBigEndian<quint16>(file.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        char* entry = file.data() + 12 + i * 16;
        if (QByteArray(entry, 4) != "head") continue;
        const quint32 offset = qFromBigEndian<quint32>(entry + 8), length = qFromBigEndian<quint32>(entry + 12);
        char* head = file.data() + offset;
        qToBigEndian<quint32>(qFromBigEndian<quint32>(head + 4) + 0x10000, head + 4);
        quint32 sum = 0;
        for (quint32 at = 0; at < length; at += 4) {
            char word[4] = {};
            std::copy_n(head + at, std::min<quint32>(4, length - at), word);
            sum += qFromBigEndian<quint32>(word);
        }
        qToBigEndian<quint32>(sum, entry + 4);
    }
    return file;
}

// Prepares the program's fonts from `folder` and unregisters the copy again,
// so that one test's copy never stands in for another's.
struct Prepared {
    Prepared(const QString& microHei, const QString& fallback, const QString& folder)
        : font(platform::prepareProgramFont(microHei, fallback, folder)) {}
    ~Prepared() {
        if (font.fontId >= 0) QFontDatabase::removeApplicationFont(font.fontId);
    }
    const platform::PreparedFont font;
};

TEST(ProgramFont, IsMicroHeiWithAFallbackThatHasInk) {
    const QStringList& families = platform::programFamilies();
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0], QString::fromUtf16(platform::kProgramFamily));
    EXPECT_EQ(families[1], QStringLiteral("DejaVu Sans"));
    // Both fonts are installed: the windows and prints draw with them, not
    // with whatever the machine falls back to.
    EXPECT_EQ(QFontInfo(platform::programFont()).family(), families[0]);
    QFont second(families[1]);
    second.setStyleStrategy(QFont::NoFontMerging);
    EXPECT_EQ(QFontInfo(second).family(), families[1]);
    // The copy keeps Micro Hei's measures, for which the windows were laid out.
    QFont microHei(QStringLiteral("WenQuanYi Micro Hei"), 9);
    microHei.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics copy(platform::programFont()), installed(microHei);
    EXPECT_EQ(copy.height(), installed.height());
    EXPECT_EQ(copy.horizontalAdvance(QStringLiteral("物资编码 WZ-0012 Ⅳ")),
              installed.horizontalAdvance(QStringLiteral("物资编码 WZ-0012 Ⅳ")));
}

TEST(ProgramFont, DrawsEveryCatalogueCharacterInATextBoxOfEverySkin) {
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    ASSERT_EQ(test::skinFiles().size(), 11);
    for (const QString& skin : test::skinFiles()) {
        platform::WorkingWindow w;
        ASSERT_EQ(w.applySkin(skin), skin);
        auto* layout = new QVBoxLayout(&w);
        auto* box = new QLineEdit(&w);
        box->setFont(platform::programFont());
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(60, 26);
        layout->addWidget(box);
        w.show();
        QApplication::processEvents();
        const QStringList faults = test::blankInBox(&w, box, test::catalogueCharacters());
        EXPECT_TRUE(faults.isEmpty()) << skin.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(ProgramFont, PrintsAndWritesEveryCatalogueCharacterIntoAPdf) {
    const QStringList faults = test::blankOnPaper(test::catalogueCharacters());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
}

using Copy = platform::PreparedFont::Copy;

TEST(ProgramFontCache, TheFirstStartKeepsTheCopyAndLaterStartsRegisterItAsKept) {
    QTemporaryDir cache;
    const QString folder = cache.filePath(QStringLiteral("Vurnmat"));
    QString file;
    QDateTime written;
    {
        const Prepared first(kMicroHei, kDejaVuSans, folder);
        EXPECT_EQ(first.font.copy, Copy::Made);
        EXPECT_EQ(first.font.families, QStringList({QString::fromUtf16(platform::kProgramFamily), kDejaVuSans}));
        file = keptFile(folder);
        ASSERT_FALSE(file.isEmpty());
        written = QFileInfo(file).lastModified();
        EXPECT_EQ(mappedBy(file, kEmptyInMicroHei + kInkedInMicroHei), kInkedInMicroHei);
    }
    {
        const Prepared later(kMicroHei, kDejaVuSans, folder);
        EXPECT_EQ(later.font.copy, Copy::FromCache);
        EXPECT_EQ(later.font.families, QStringList({QString::fromUtf16(platform::kProgramFamily), kDejaVuSans}));
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(later.font.fontId),
                  QStringList(QString::fromUtf16(platform::kProgramFamily)));
        EXPECT_EQ(keptFile(folder), file);
        EXPECT_EQ(QFileInfo(file).lastModified(), written);
    }
}

TEST(ProgramFontCache, AKeptFileThatIsNotTheInstalledFontsSoundCopyIsMadeAgain) {
    QTemporaryDir cache, other;
    const QString folder = cache.filePath(QStringLiteral("Vurnmat"));
    QString file;
    QByteArray sound, foreign;
    {
        const Prepared first(kMicroHei, kDejaVuSans, folder);
        ASSERT_EQ(first.font.copy, Copy::Made);
        file = keptFile(folder);
        sound = bytesOf(file);
        ASSERT_GT(sound.size(), 1000000);
    }
    {
        // A sound copy too, under the same family, but of another font.
        const Prepared ofDejaVu(kDejaVuSans, QString(), other.path());
        ASSERT_EQ(ofDejaVu.font.copy, Copy::Made);
        foreign = bytesOf(keptFile(other.path()));
        ASSERT_FALSE(foreign.isEmpty());
    }
    const struct {
        const char* name;
        std::function<QByteArray()> kept;
    } cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"not a font", [] { return QByteArray("not a font at all"); }},
        {"cut short", [&] { return sound.left(sound.size() / 2); }},
        {"a byte changed", [&] {
             QByteArray b = sound;
             b[b.size() / 2] = char(b[b.size() / 2] ^ 0x5a);
             return b;
         }},
        {"another font's copy", [&] { return foreign; }},
        {"made from another version of Micro Hei", [&] { return ofAnotherRevision(sound); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(file, c.kept());
        {
            const Prepared again(kMicroHei, kDejaVuSans, folder);
            EXPECT_EQ(again.font.copy, Copy::Made);
            EXPECT_EQ(again.font.families.value(0), QString::fromUtf16(platform::kProgramFamily));
        }
        EXPECT_EQ(bytesOf(file), sound);
        const Prepared next(kMicroHei, kDejaVuSans, folder);
        EXPECT_EQ(next.font.copy, Copy::FromCache);
    }
}

// The copy was made in memory, under its family, without Micro Hei's empty
// glyphs.
void expectCopyMadeInMemory(const Prepared& font) {
    EXPECT_EQ(font.font.copy, Copy::MadeInMemory);
    EXPECT_EQ(font.font.families, QStringList({QString::fromUtf16(platform::kProgramFamily), kDejaVuSans}));
    QFont copy(QString::fromUtf16(platform::kProgramFamily));
    copy.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(copy);
    EXPECT_EQ(raw.familyName(), QString::fromUtf16(platform::kProgramFamily));
    for (char32_t c : kEmptyInMicroHei.toUcs4()) EXPECT_FALSE(raw.supportsCharacter(c)) << uint(c);
    for (char32_t c : kInkedInMicroHei.toUcs4()) EXPECT_TRUE(raw.supportsCharacter(c)) << uint(c);
}

TEST(ProgramFontCache, WhereNoFolderCanKeepTheCopyItIsMadeInMemory) {
    QTemporaryDir cache;
    write(cache.filePath(QStringLiteral("a file")), "x");
    const Prepared font(kMicroHei, kDejaVuSans, cache.filePath(QStringLiteral("a file/Vurnmat")));
    expectCopyMadeInMemory(font);
}

// Watches a pipe while the program's font is prepared. A start that opens a
// pipe to read waits for a writer for ever; the watch opens it for writing
// the moment anyone reads it, so that such a start ends (and fails the test)
// instead of hanging the run.
class PipeWatch {
public:
    explicit PipeWatch(const QString& pipe)
        : thread_([this, name = QFile::encodeName(pipe)] {
              while (!stop_) {
                  // Opening a pipe to write without waiting succeeds only
                  // while someone has it open to read. (A file the start
                  // put in the pipe's place is no pipe.)
                  if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                      struct stat st {};
                      if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) read_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~PipeWatch() { stopped(); }
    // Whether the pipe was opened to read while watched.
    bool stopped() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return read_;
    }

private:
    std::atomic<bool> stop_{false}, read_{false};
    std::thread thread_;
};

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The kept copy's path in a folder, and the copy's sound bytes.
struct SoundCopy {
    QString file;
    QByteArray bytes;
};
SoundCopy soundCopyIn(const QString& folder) {
    const Prepared first(kMicroHei, kDejaVuSans, folder);
    EXPECT_EQ(first.font.copy, Copy::Made);
    const QString file = keptFile(folder);
    return {file, bytesOf(file)};
}

// A pipe at the kept copy's place, or a link there to a pipe or to a copy
// elsewhere, is never opened: a pipe's open waits for a writer, and every
// start of the three programs hung on it. Each is replaced by a new copy.
TEST(ProgramFontCache, APipeOrALinkAtTheKeptPlaceIsReplacedUnopened) {
    QTemporaryDir cache, elsewhere;
    const QString folder = cache.filePath(QStringLiteral("Vurnmat"));
    const SoundCopy sound = soundCopyIn(folder);
    ASSERT_FALSE(sound.file.isEmpty());
    ASSERT_GT(sound.bytes.size(), 1000000);
    const QString pipe = elsewhere.filePath(QStringLiteral("pipe"));
    const QString copyElsewhere = elsewhere.filePath(QStringLiteral("copy.ttf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    write(copyElsewhere, sound.bytes);
    const auto linkTo = [&](const QString& target) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(sound.file).constData()) == 0;
    };
    const struct {
        const char* name;
        std::function<bool()> put;
        QString watched;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(sound.file).constData(), 0600) == 0; }, sound.file},
        {"a link to a pipe", [&] { return linkTo(pipe); }, pipe},
        {"a link to a sound copy", [&] { return linkTo(copyElsewhere); }, pipe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(sound.file));
        ASSERT_TRUE(c.put());
        {
            PipeWatch watch(c.watched);
            const Prepared again(kMicroHei, kDejaVuSans, folder);
            EXPECT_FALSE(watch.stopped()) << "the pipe was opened";
            EXPECT_EQ(again.font.copy, Copy::Made);
            EXPECT_EQ(again.font.families, QStringList({QString::fromUtf16(platform::kProgramFamily), kDejaVuSans}));
        }
        EXPECT_TRUE(isRegularFile(sound.file));
        EXPECT_EQ(bytesOf(sound.file), sound.bytes);
        EXPECT_EQ(bytesOf(copyElsewhere), sound.bytes);  // what a link led to is left as it was
        const Prepared next(kMicroHei, kDejaVuSans, folder);
        EXPECT_EQ(next.font.copy, Copy::FromCache);
    }
}

// The program makes its folder for the user alone. In a folder others may
// write (or that is another user's), a file at the kept place may be anyone's
// and a file written there may be changed before it is read: the copy is
// made in memory, and nothing there is read or written.
TEST(ProgramFontCache, AFolderOthersMayWriteIsNeitherReadNorWritten) {
    QTemporaryDir cache;
    const QString folder = cache.filePath(QStringLiteral("Vurnmat"));
    const SoundCopy sound = soundCopyIn(folder);
    ASSERT_FALSE(sound.file.isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray name = QFile::encodeName(folder);
    const struct {
        const char* name;
        mode_t mode;
        bool anotherUsers;
    } cases[] = {
        {"everyone writes", 0777, false},
        {"others write", 0757, false},
        {"the group writes", 0770, false},
        {"everyone writes, sticky", 01777, false},
        {"another user's", 0755, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(name.constData(), 0700), 0);
        write(sound.file, sound.bytes);
        if (c.anotherUsers && ::chown(name.constData(), 65534, 65534) != 0) continue;  // only root may give it away
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        const QDateTime written = QFileInfo(sound.file).lastModified();
        expectCopyMadeInMemory(Prepared(kMicroHei, kDejaVuSans, folder));
        EXPECT_EQ(QFileInfo(sound.file).lastModified(), written);
        EXPECT_EQ(bytesOf(sound.file), sound.bytes);
        // With nothing kept there, nothing is written there either.
        ASSERT_TRUE(QFile::remove(sound.file));
        {
            const Prepared font(kMicroHei, kDejaVuSans, folder);
            EXPECT_EQ(font.font.copy, Copy::MadeInMemory);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        if (c.anotherUsers) {
            ASSERT_EQ(::chown(name.constData(), ::geteuid(), ::getegid()), 0);
        }
    }
    // Once the folder is the user's own again, the copy is kept there.
    ASSERT_EQ(::chmod(name.constData(), 0700), 0);
    {
        const Prepared font(kMicroHei, kDejaVuSans, folder);
        EXPECT_EQ(font.font.copy, Copy::Made);
    }
    const Prepared font(kMicroHei, kDejaVuSans, folder);
    EXPECT_EQ(font.font.copy, Copy::FromCache);
}

// Without Micro Hei or DejaVu Sans the program starts with the fonts there
// are, and its text is still drawn.
TEST(ProgramFontMissing, TheFamiliesHoldTheInstalledFontsAndTextIsDrawn) {
    const QString missing = QStringLiteral("Vurn No Such Font");
    const QString inked = QString::fromUtf16(platform::kProgramFamily);
    const struct {
        QString microHei, fallback;
        QStringList families;
        Copy copy;
    } cases[] = {
        {missing, kDejaVuSans, {kDejaVuSans}, Copy::None},
        {kMicroHei, missing, {inked}, Copy::Made},
        {missing, missing, {}, Copy::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.microHei + QStringLiteral(" / ") + c.fallback).toStdString());
        QTemporaryDir cache;
        const Prepared prepared(c.microHei, c.fallback, cache.path());
        EXPECT_EQ(prepared.font.families, c.families);
        EXPECT_EQ(prepared.font.copy, c.copy);
        EXPECT_EQ(keptFile(cache.path()).isEmpty(), c.copy == Copy::None);
        QFont font;
        font.setFamilies(prepared.font.families);
        font.setPixelSize(24);
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("物资 Ⅴ℃"));
        }
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(ink, 50);
    }
}

}  // namespace
