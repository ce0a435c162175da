#include "platform/program_font.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vurn::platform {
namespace {

const QString kMicroHei = QStringLiteral("WenQuanYi Micro Hei");
const QString kDejaVuSans = QStringLiteral("DejaVu Sans");

// Raised when the copy is made differently, so that no copy an earlier
// program kept is taken for one of this program's.
constexpr int kCopyFormat = 1;

// The tables of a TrueType font that drawing, shaping and PDF embedding read.
constexpr const char* kTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea", "hmtx",
                                   "loca", "maxp", "name", "post", "prep", "GDEF", "GPOS", "GSUB", "vhea",
                                   "vmtx", "kern", "hdmx", "VDMX", "LTSH", "EBDT", "EBLC", "EBSC"};

// Big-endian reads that fail (nullopt) past the end of the table.
struct Reader {
    const QByteArray& data;
    template <class T>
    std::optional<T> at(qsizetype offset) const {
        if (offset < 0 || offset + qsizetype(sizeof(T)) > data.size()) return std::nullopt;
        return qFromBigEndian<T>(data.constData() + offset);
    }
};

template <class T>
void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToBigEndian<T>(value, bytes);
    out.append(bytes, qsizetype(sizeof(T)));
}

using CharMap = std::vector<std::pair<quint32, quint32>>;  // character, glyph; by character

// The Unicode mapping of a `cmap` table: its full-range subtable (format
// 12) when it has one, else its basic-plane one (format 4).
std::optional<CharMap> unicodeMap(const QByteArray& cmap) {
    const Reader r{cmap};
    const auto count = r.at<quint16>(2);
    if (!count) return std::nullopt;
    std::optional<quint32> full, basic;
    for (int i = 0; i < *count; ++i) {
        const auto platform = r.at<quint16>(4 + i * 8), encoding = r.at<quint16>(6 + i * 8);
        const auto offset = r.at<quint32>(8 + i * 8);
        if (!platform || !encoding || !offset) return std::nullopt;
        const auto format = r.at<quint16>(*offset);
        const bool unicode = *platform == 0 || (*platform == 3 && (*encoding == 1 || *encoding == 10));
        if (!unicode || !format) continue;
        if (*format == 12 && !full) full = *offset;
        if (*format == 4 && !basic) basic = *offset;
    }
    CharMap map;
    if (full) {
        const auto groups = r.at<quint32>(*full + 12);
        if (!groups) return std::nullopt;
        for (quint32 g = 0; g < *groups; ++g) {
            const qsizetype at = *full + 16 + qsizetype(g) * 12;
            const auto first = r.at<quint32>(at), last = r.at<quint32>(at + 4), glyph = r.at<quint32>(at + 8);
            if (!first || !last || !glyph || *last < *first || *last > 0x10FFFF) return std::nullopt;
            for (quint32 c = *first; c <= *last; ++c) map.emplace_back(c, *glyph + (c - *first));
        }
    } else if (basic) {
        const qsizetype base = *basic;
        const auto segX2 = r.at<quint16>(base + 6);
        if (!segX2) return std::nullopt;
        const qsizetype ends = base + 14, starts = ends + *segX2 + 2, deltas = starts + *segX2,
                        ranges = deltas + *segX2;
        for (qsizetype s = 0; s < *segX2; s += 2) {
            const auto end = r.at<quint16>(ends + s), start = r.at<quint16>(starts + s);
            const auto delta = r.at<quint16>(deltas + s), range = r.at<quint16>(ranges + s);
            if (!end || !start || !delta || !range) return std::nullopt;
            for (quint32 c = *start; c <= *end && c != 0xFFFF; ++c) {
                quint32 glyph = 0;
                if (*range == 0) {
                    glyph = (c + *delta) & 0xFFFF;
                } else {
                    const auto g = r.at<quint16>(ranges + s + *range + qsizetype(c - *start) * 2);
                    if (!g) return std::nullopt;
                    glyph = *g ? (*g + *delta) & 0xFFFF : 0;
                }
                if (glyph) map.emplace_back(c, glyph);
            }
        }
    } else {
        return std::nullopt;
    }
    std::sort(map.begin(), map.end());
    return map;
}

// Which glyphs have no outline, from `loca` (two offsets alike).
std::optional<std::vector<bool>> emptyGlyphs(const QByteArray& head, const QByteArray& maxp, const QByteArray& loca) {
    const auto longOffsets = Reader{head}.at<qint16>(50);
    const auto glyphs = Reader{maxp}.at<quint16>(4);
    if (!longOffsets || !glyphs) return std::nullopt;
    const Reader r{loca};
    std::vector<bool> empty(*glyphs, false);
    for (int g = 0; g < *glyphs; ++g) {
        std::optional<quint32> from, to;
        if (*longOffsets) {
            from = r.at<quint32>(g * 4), to = r.at<quint32>(g * 4 + 4);
        } else {
            const auto a = r.at<quint16>(g * 2), b = r.at<quint16>(g * 2 + 2);
            if (a && b) from = *a * 2u, to = *b * 2u;
        }
        if (!from || !to) return std::nullopt;
        empty[size_t(g)] = *from == *to;
    }
    return empty;
}

// A `cmap` table of one Windows full-range subtable (format 12).
QByteArray fullRangeCmap(const CharMap& map) {
    std::vector<std::pair<quint32, quint32>> groups;  // first character, last character; glyph of the first
    std::vector<quint32> firstGlyphs;
    for (const auto& [c, glyph] : map) {
        if (!groups.empty() && c == groups.back().second + 1 &&
            glyph == firstGlyphs.back() + (c - groups.back().first)) {
            groups.back().second = c;
        } else {
            groups.emplace_back(c, c);
            firstGlyphs.push_back(glyph);
        }
    }
    QByteArray out;
    put<quint16>(out, 0);   // version
    put<quint16>(out, 1);   // one subtable
    put<quint16>(out, 3);   // Windows
    put<quint16>(out, 10);  // Unicode, full range
    put<quint32>(out, 12);
    put<quint16>(out, 12);  // format
    put<quint16>(out, 0);
    put<quint32>(out, quint32(16 + groups.size() * 12));
    put<quint32>(out, 0);  // language
    put<quint32>(out, quint32(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i) {
        put<quint32>(out, groups[i].first);
        put<quint32>(out, groups[i].second);
        put<quint32>(out, firstGlyphs[i]);
    }
    return out;
}

// A `name` table that calls the font `family`, style Regular.
QByteArray nameTable(const QString& family) {
    const QString postScript = QString(family).remove(u' ');
    const std::pair<quint16, QString> names[] = {
        {1, family}, {2, QStringLiteral("Regular")}, {3, postScript}, {4, family}, {6, postScript}};
    QByteArray strings;
    QByteArray out;
    put<quint16>(out, 0);
    put<quint16>(out, quint16(std::size(names)));
    put<quint16>(out, quint16(6 + std::size(names) * 12));
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (QChar ch : text) put<quint16>(utf16, ch.unicode());
        put<quint16>(out, 3);       // Windows
        put<quint16>(out, 1);       // Unicode
        put<quint16>(out, 0x409);   // English
        put<quint16>(out, id);
        put<quint16>(out, quint16(utf16.size()));
        put<quint16>(out, quint16(strings.size()));
        strings += utf16;
    }
    return out + strings;
}

// The sum of a table's big-endian 32-bit words, its last word padded with zeros.
quint32 checksum(QByteArrayView table) {
    quint32 sum = 0;
    const qsizetype whole = table.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4) sum += qFromBigEndian<quint32>(table.data() + i);
    if (whole < table.size()) {
        char last[4] = {};
        std::copy(table.begin() + whole, table.end(), last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

// One TrueType font file of the given tables.
QByteArray fontFile(std::vector<std::pair<QByteArray, QByteArray>> tables) {
    std::sort(tables.begin(), tables.end());
    const auto n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    qsizetype size = 12 + n * 16;
    for (const auto& table : tables) size += (table.second.size() + 3) / 4 * 4;
    QByteArray out;
    out.reserve(size);
    put<quint32>(out, 0x00010000);
    put<quint16>(out, n);
    put<quint16>(out, quint16(power * 16));
    put<quint16>(out, log2);
    put<quint16>(out, quint16(n * 16 - power * 16));
    quint32 offset = 12 + n * 16u;
    for (const auto& [tag, data] : tables) {
        out += tag;
        put<quint32>(out, checksum(data));
        put<quint32>(out, offset);
        put<quint32>(out, quint32(data.size()));
        offset += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        out.append((4 - data.size() % 4) % 4, '\0');
    }
    return out;
}

// The tables of a font file by tag, each checked against its checksum; none
// when the file is cut short, out of order or changed since it was written.
std::optional<std::map<QByteArray, QByteArrayView>> soundTables(QByteArrayView file) {
    const QByteArray bytes = QByteArray::fromRawData(file.data(), file.size());
    const Reader r{bytes};
    const auto version = r.at<quint32>(0);
    const auto n = r.at<quint16>(4);
    if (!version || *version != 0x00010000 || !n || *n == 0 || *n > std::size(kTables)) return std::nullopt;
    std::map<QByteArray, QByteArrayView> tables;
    QByteArray previous;
    for (int i = 0; i < *n; ++i) {
        const qsizetype entry = 12 + i * 16;
        const auto sum = r.at<quint32>(entry + 4), offset = r.at<quint32>(entry + 8), length = r.at<quint32>(entry + 12);
        if (!sum || !offset || !length || qsizetype(*offset) + qsizetype(*length) > file.size()) return std::nullopt;
        const QByteArray tag = bytes.mid(entry, 4);
        if (tag <= previous) return std::nullopt;
        previous = tag;
        const QByteArrayView data = file.sliced(*offset, *length);
        if (checksum(data) != *sum) return std::nullopt;
        tables.emplace(tag, data);
    }
    return tables;
}

// Whether `file` is the copy made from the installed font whose `head` and
// `maxp` tables are given: whole, as written, under the program's family.
bool isCopyOf(QByteArrayView file, const QByteArray& head, const QByteArray& maxp) {
    const auto tables = soundTables(file);
    if (!tables) return false;
    const auto table = [&](const char* tag) {
        const auto it = tables->find(QByteArray(tag));
        return it == tables->end() ? QByteArrayView() : it->second;
    };
    return table("head") == head && table("maxp") == maxp && !table("cmap").isEmpty() && !table("glyf").isEmpty() &&
           table("name") == nameTable(QString::fromUtf16(kProgramFamily));
}

// `raw` without its empty glyphs for printable characters, under
// kProgramFamily; empty when its tables cannot be read.
QByteArray inkedCopy(const QRawFont& raw) {
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    QByteArray head, maxp, loca, cmap;
    for (const char* tag : kTables) {
        const QByteArray data = raw.fontTable(tag);
        if (data.isEmpty()) continue;
        const QByteArray name(tag);
        if (name == "head") head = data;
        if (name == "maxp") maxp = data;
        if (name == "loca") loca = data;
        if (name == "cmap") cmap = data;
        tables.emplace_back(name, data);
    }
    const auto map = unicodeMap(cmap);
    const auto empty = emptyGlyphs(head, maxp, loca);
    if (!map || !empty) return {};
    CharMap inked;
    for (const auto& [c, glyph] : *map) {
        const bool blank = glyph >= empty->size() || (*empty)[glyph];
        if (blank && QChar::isPrint(char32_t(c)) && !QChar::isSpace(char32_t(c))) continue;
        inked.emplace_back(c, glyph);
    }
    for (auto& [tag, data] : tables) {
        if (tag == "cmap") data = fullRangeCmap(inked);
        if (tag == "name") data = nameTable(QString::fromUtf16(kProgramFamily));
    }
    return fontFile(std::move(tables));
}

// The installed font of `family` itself, never another one standing in.
QRawFont installed(const QString& family) {
    QFont request(family);
    request.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(request);
    return raw.isValid() && raw.familyName() == family ? raw : QRawFont();
}

// Whether `folder` is a folder the user owns and no one else may write: the
// files there are then this user's own and stay as they were checked until
// they are used.
bool ownFolder(const QString& folder) {
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes `folder` where it is missing, for the user alone; whether it is the
// user's own (see ownFolder) afterwards.
bool makeOwnFolder(const QString& folder) {
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) return false;
    ::mkdir(QFile::encodeName(folder).constData(), 0700);  // an existing folder is judged as it is
    return ownFolder(folder);
}

// Whether the file at `path` is the copy made from the installed font whose
// `head` and `maxp` tables are given. Only a regular file is opened: a pipe
// or a device there would hold the start up at its opening or its reading,
// and a link may lead to either.
bool isKeptCopy(const QString& path, const QByteArray& head, const QByteArray& maxp) {
    const QByteArray name = QFile::encodeName(path);
    struct stat seen {}, opened {};
    if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode)) return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    QFile kept;
    if (!kept.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // Still the file looked at, not one put in its place meanwhile.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino)
        return false;
    const uchar* mapped = kept.size() > 0 ? kept.map(0, kept.size()) : nullptr;
    const bool sound = mapped && isCopyOf(QByteArrayView(mapped, kept.size()), head, maxp);
    if (mapped) kept.unmap(const_cast<uchar*>(mapped));
    return sound;
}

// Registers the copy of `raw` kept in `folder`, made and kept there first
// unless the copy there is whole and made from this very font (an updated
// font has another `head`: its revision, dates and whole-file checksum).
// The font is registered by its file, so the program holds no copy of it
// in memory. Where the folder cannot keep it, or is not the user's own
// (another user could put there what the program would read, or take away
// what it wrote), the copy is made in memory and nothing there is read or
// written.
PreparedFont::Copy registerCopy(const QRawFont& raw, const QString& folder, int* id) {
    const QString inked = QString::fromUtf16(kProgramFamily);
    const auto registered = [&](int font) {
        *id = font >= 0 && QFontDatabase::applicationFontFamilies(font).contains(inked) ? font : -1;
        if (font >= 0 && *id < 0) QFontDatabase::removeApplicationFont(font);
        return *id >= 0;
    };
    const QString path = folder.isEmpty()
        ? QString()
        : QDir(folder).filePath(QString(raw.familyName()).remove(u' ') + QStringLiteral("-Inked-%1.ttf").arg(kCopyFormat));
    if (!path.isEmpty() && ownFolder(folder) && isKeptCopy(path, raw.fontTable("head"), raw.fontTable("maxp")) &&
        registered(QFontDatabase::addApplicationFont(path)))
        return PreparedFont::Copy::FromCache;
    const QByteArray file = inkedCopy(raw);
    if (file.isEmpty()) return PreparedFont::Copy::None;
    if (!path.isEmpty() && makeOwnFolder(folder)) {
        // Written whole under another name and renamed: a program starting
        // meanwhile finds the old copy or the new one, never half of one,
        // and whatever else stood at the path is replaced. It is not forced
        // to disk (that costs a busy machine's start a tenth of a second): a
        // copy a crash leaves incomplete fails the check at the next start
        // and is made again.
        QTemporaryFile part(path + QStringLiteral(".XXXXXX"));
        if (part.open() && part.write(file) == file.size() && part.flush() &&
            std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) == 0) {
            part.setAutoRemove(false);
            if (registered(QFontDatabase::addApplicationFont(path))) return PreparedFont::Copy::Made;
        }
    }
    return registered(QFontDatabase::addApplicationFontFromData(file)) ? PreparedFont::Copy::MadeInMemory
                                                                         : PreparedFont::Copy::None;
}

}  // namespace

PreparedFont prepareProgramFont(const QString& microHei, const QString& fallback, const QString& cacheFolder) {
    PreparedFont font;
    if (const QRawFont raw = installed(microHei); raw.isValid()) {
        font.copy = registerCopy(raw, cacheFolder, &font.fontId);
        font.families << (font.fontId >= 0 ? QString::fromUtf16(kProgramFamily) : microHei);
    }
    if (QFontDatabase::hasFamily(fallback)) font.families << fallback;
    return font;
}

QString programFontCacheFolder() {
    // No cache folder (no home folder to put it in): the copy is kept nowhere.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("Vurnmat"));
}

const QStringList& programFamilies() {
    static const QStringList families = prepareProgramFont(kMicroHei, kDejaVuSans, programFontCacheFolder()).families;
    return families;
}

}  // namespace vurn::platform
