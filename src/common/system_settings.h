#pragma once
// The one store of the run-time settings: the single SYSINI row of the system
// file. The main program's login reads it, the first run writes its default
// row, and both settings windows (the main program's and Vurnset's) replace
// it. A replacement is one transaction, so a failed write keeps the old row.
//
// The grid colours are texts in one of two forms: "&H00BBGGRR&" (blue, green,
// red, as the defaults are written; leading zeros and the closing "&" may be
// left out) or the decimal digits of the same value (as a chosen colour is
// written). The skins are named by their Chinese names
// in the windows and stored by their file names.

#include "db/connection.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace vurn::common {

inline const QString kDefaultGridColor1 = QStringLiteral("&H00FAD1AF&");
inline const QString kDefaultGridColor2 = QStringLiteral("&H00FFF4E8&");
inline const QString kDefaultGridColor3 = QStringLiteral("&H00FFFFFF&");
inline const QString kDefaultSkinFile = QStringLiteral("green.vzk");

// The ten values of the row, as they are stored.
struct SystemSettings {
    bool customBackupPath = false;  // MR
    QString backupPath;             // SPATH, ending in the separator
    bool showZeroRows = false;      // BB
    QString gridColor1;             // C1
    QString gridColor2;             // C2
    QString gridColor3;             // C3
    bool autoStart = false;         // KJ
    bool autoResolution = false;    // FB
    bool customColors = false;      // CBIT
    QString skinFile;               // FG
    bool operator==(const SystemSettings&) const = default;
};

// The program folder's BACKUP folder, ending in the separator.
QString DefaultBackupPath();
// The row the first run writes and the settings windows restore.
SystemSettings DefaultSystemSettings();

// A row as read: its values (NULL texts read as empty) and the text columns
// that held NULL.
struct StoredSettings {
    SystemSettings values;
    QStringList nullTexts;
};

enum class SettingsRow {
    First,  // the lowest ID: what the login reads
    Last,   // the highest ID: what Vurnset reads
};
// The row, texts untrimmed; nothing when SYSINI holds no row. Throws
// db::DbError (no table, say).
std::optional<StoredSettings> ReadSystemSettings(const db::Connection& systemFile, SettingsRow which);

// Appends a row (the rows there stay); the caller's transaction holds it.
void InsertSystemSettings(const db::Connection& systemFile, const SystemSettings& s);
// Replaces every row by this one in one transaction. Throws db::DbError, and
// then the table is as it was.
void ReplaceSystemSettings(db::Connection& systemFile, const SystemSettings& s);

// A settings colour text as its value 0x00BBGGRR, blanks before it passed
// over: "&H" and hexadecimal digits ending at the first other character
// ("&H00FAD1AF&", "&HFAD1AF&", "&H00FAD1AF"); any other text is a decimal
// number, its leading digits ("16437679", "16437679 ", "255&"). Nothing for a
// text without digits there, or a value beyond 24 bits (a system colour
// index).
std::optional<quint32> settingColourValue(const QString& text);
std::optional<QColor> settingColour(const QString& text);
// The decimal text a chosen colour is stored as ("16437679").
QString settingColourText(const QColor& colour);

// The eleven skins: Chinese name and file name, in the chooser's order.
struct SkinChoice {
    QString name;
    QString file;
};
const std::vector<SkinChoice>& skinChoices();
// The file of a Chinese name; empty for a name not in the table.
QString skinFileOfName(const QString& name);
// The Chinese name of a file (compared exactly, case included); empty for a
// file not in the table.
QString skinNameOfFile(const QString& file);

}  // namespace vurn::common
