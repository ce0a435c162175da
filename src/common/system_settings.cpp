/*
 * Reads, writes and interprets the SYSINI settings row. Reading names the text columns that held
 * NULL beside the values, inserting turns null texts into empty ones, and replacing runs a delete
 * and that same insert in one transaction. Colour texts are parsed to one number with red in the
 * lowest byte, from which settingColour makes a QColor; settingColourText goes the other way. The
 * skin lookups search one fixed table in both directions.
 */
#include "common/system_settings.h"

#include "base/program_folder.h"

#include <QDir>

namespace vurn::common {

using db::Connection;
using db::Flag;
using db::Statement;

QString DefaultBackupPath() {
    // filePath gives no closing separator, so one is added after the conversion to native form.
    return QDir::toNativeSeparators(QDir(ProgramFolder()).filePath(QStringLiteral("BACKUP"))) + QDir::separator();
}

// Not the same as a default-constructed SystemSettings, which has autoResolution false and empty
// texts.
SystemSettings DefaultSystemSettings() {
    SystemSettings s;
    s.customBackupPath = false;
    s.backupPath = DefaultBackupPath();
    s.showZeroRows = false;
    s.gridColor1 = kDefaultGridColor1;
    s.gridColor2 = kDefaultGridColor2;
    s.gridColor3 = kDefaultGridColor3;
    s.autoStart = false;
    s.autoResolution = true;
    s.customColors = false;
    s.skinFile = kDefaultSkinFile;
    return s;
}

std::optional<StoredSettings> ReadSystemSettings(const Connection& systemFile, SettingsRow which) {
    // The two queries differ only in sort direction, and only the first row is fetched; with a
    // single row in the table both give the same one.
    Statement st(systemFile, which == SettingsRow::First
                                 ? QStringLiteral("SELECT MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG FROM SYSINI ORDER BY ID")
                                 : QStringLiteral("SELECT MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG FROM SYSINI ORDER BY ID DESC"));
    st.exec();
    if (!st.next()) return std::nullopt;
    StoredSettings out;
    // Text columns go through here because the value alone no longer tells NULL from an empty
    // text; the column's name in nullTexts does.
    auto text = [&](const char* column) {
        const QString name = QString::fromLatin1(column);
        if (st.isNull(name)) out.nullTexts << name;
        return st.text(name);
    };
    SystemSettings& v = out.values;
    // A flag is set only when it reads true; NULL reads unset.
    v.customBackupPath = st.flag("MR");
    v.backupPath = text("SPATH");
    v.showZeroRows = st.flag("BB");
    v.gridColor1 = text("C1");
    v.gridColor2 = text("C2");
    v.gridColor3 = text("C3");
    v.autoStart = st.flag("KJ");
    v.autoResolution = st.flag("FB");
    v.customColors = st.flag("CBIT");
    v.skinFile = text("FG");
    return out;
}

void InsertSystemSettings(const Connection& systemFile, const SystemSettings& s) {
    // An empty text is stored as one, never as NULL (which the login refuses).
    auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    systemFile.exec(
        QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Flag{s.customBackupPath}, text(s.backupPath), Flag{s.showZeroRows}, text(s.gridColor1), text(s.gridColor2),
         text(s.gridColor3), Flag{s.autoStart}, Flag{s.autoResolution}, Flag{s.customColors}, text(s.skinFile)});
}

void ReplaceSystemSettings(Connection& systemFile, const SystemSettings& s) {
    db::Transaction tx(systemFile);
    systemFile.exec(QStringLiteral("DELETE FROM SYSINI"));
    InsertSystemSettings(systemFile, s);
    tx.commit();
}

std::optional<quint32> settingColourValue(const QString& text) {
    // Only ASCII digits are taken; QChar::isDigit would also accept those of other scripts.
    auto hexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    auto decimalDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Blanks before the number are passed over, as a number typed by hand
    // may have them.
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
    QString digits;
    int base = 10;
    if (QStringView(text).mid(start).startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        // Hexadecimal digits up to the first other character, so "&HFAD1AF&",
        // "&H00FAD1AF&" and "&H00FAD1AF" all read the same.
        qsizetype end = start + 2;
        while (end < text.size() && hexDigit(text[end])) ++end;
        // For "&HFAD1AF&" start is 0 and end stops at 8, so six digits are taken from index 2.
        digits = text.mid(start + 2, end - start - 2);
        base = 16;
    } else {
        // Any other text is a decimal number: its leading digits, up to the
        // first other character ("16437679 ", "255&").
        qsizetype end = start;
        while (end < text.size() && decimalDigit(text[end])) ++end;
        digits = text.mid(start, end - start);
    }
    // A bare "&H", an empty text and "-1" all end here, since a sign is no digit.
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    // A number too big for 64 bits clears ok. Leading zeros do not matter: 00FAD1AF in base 16
    // gives 16437679, the same as that decimal text.
    const qulonglong value = digits.toULongLong(&ok, base);
    // A value beyond 24 bits is no colour (a system colour index).
    if (!ok || (value >> 24) != 0) return std::nullopt;
    return quint32(value);
}

std::optional<QColor> settingColour(const QString& text) {
    const std::optional<quint32> v = settingColourValue(text);
    if (!v) return std::nullopt;
    // The lowest byte is red: 0xFAD1AF gives red 175, green 209 and blue 250.
    return QColor(int(*v & 0xFF), int((*v >> 8) & 0xFF), int((*v >> 16) & 0xFF));
}

QString settingColourText(const QColor& colour) {
    // The inverse of settingColour: 175 + 209 * 256 + 250 * 65536 = 16437679. Alpha is dropped.
    const quint32 v = quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
    return QString::number(v);
}

const std::vector<SkinChoice>& skinChoices() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SkinChoice> skins = {
        {QStringLiteral("浪漫"), QStringLiteral("B-Studio.vzk")},
        {QStringLiteral("黯然"), QStringLiteral("chizh.vzk")},
        {QStringLiteral("星系"), QStringLiteral("galaxy.vzk")},
        {QStringLiteral("苹果绿"), QStringLiteral("green.vzk")},
        {QStringLiteral("故国"), QStringLiteral("Media.vzk")},
        {QStringLiteral("金属"), QStringLiteral("metallic.vzk")},
        {QStringLiteral("纸张"), QStringLiteral("Paper.vzk")},
        {QStringLiteral("黑客帝国"), QStringLiteral("TopSecret.vzk")},
        {QStringLiteral("网络世界"), QStringLiteral("Web-II.vzk")},
        {QStringLiteral("水晶"), QStringLiteral("winaqua.vzk")},
        {QStringLiteral("玻璃"), QStringLiteral("Zhelezo.vzk")},
    };
    return skins;
}

QString skinFileOfName(const QString& name) {
    for (const SkinChoice& s : skinChoices())
        if (s.name == name) return s.file;
    return QString();
}

// "green.vzk" gives 苹果绿, while "Green.vzk" gives an empty text.
QString skinNameOfFile(const QString& file) {
    for (const SkinChoice& s : skinChoices())
        if (s.file == file) return s.name;
    return QString();
}

}  // namespace vurn::common
