/*
 * Finds the style sheet of a skin in the skins folder and works out colours that can be read on
 * each other. A requested name becomes a path in resolveSkinFile() and text in readSkinFile(), and
 * a failure on the way ends as an empty string. The colour functions all rest on contrastRatio().
 */
#include "platform/skins.h"

#include "base/program_folder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace vurn::platform {
namespace {

QDir skinFolder() { return QDir(programPath(QStringLiteral("skins"))); }

// The existing file of that name in skins/, whatever its case; empty if none.
QString findSkin(const QString& name) {
    if (!isBareFileName(name)) return QString();
    const QDir dir = skinFolder();
    // The exact name wins; the folder is searched without regard to case only when that is
    // missing.
    if (QFile::exists(dir.filePath(name))) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return QString();
}

}  // namespace

QString defaultSkin() { return QStringLiteral("green.vzk"); }

bool isBareFileName(const QString& name) {
    if (name.trimmed().isEmpty()) return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
    // Refuses two dots anywhere, so "a..b.vzk" is no skin name either.
    if (name.contains(QLatin1String(".."))) return false;
    return true;
}

QString resolveSkinFile(const QString& name) {
    QString path = findSkin(name.trimmed());
    if (path.isEmpty()) path = findSkin(defaultSkin());
    return path;
}

QString skinStyleSheet(const QString& name) { return readSkinFile(resolveSkinFile(name)); }

QString readSkinFile(const QString& path) {
    if (path.isEmpty()) return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList availableSkins() {
    QStringList names = skinFolder().entryList({QStringLiteral("*.vzk")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names;
}

namespace {

double relativeLuminance(const QColor& c) {
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableShade(const QColor& colour, const QColor& background, double least) {
    if (contrastRatio(colour, background) >= kReadableContrast) return colour;
    const bool lighter = textColourOn(background) == QColor(Qt::white);
    // The hue and saturation stay; the lightness moves a step at a time, to
    // white or black at the end, which always read.
    float h = 0, s = 0, l = 0;
    colour.toHsl().getHslF(&h, &s, &l);
    constexpr int kSteps = 100;
    for (int i = 1; i <= kSteps; ++i) {
        // From a lightness of 0.4, step 50 gives 0.7 when lightening and 0.2 when darkening; step
        // 100 ends at 1 or 0.
        const float shade = lighter ? l + (1.0f - l) * float(i) / kSteps : l - l * float(i) / kSteps;
        const QColor c = QColor::fromHslF(h, s, std::clamp(shade, 0.0f, 1.0f)).toRgb();
        if (contrastRatio(c, background) >= least) return c;
    }
    // Reached when even white or black falls short, as with a `least` above 21.
    return textColourOn(background);
}

QColor textColourOn(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    // A tie goes to black. The better of the two reaches at least about 4.58 on any opaque
    // background, which is above kReadableContrast.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

}  // namespace vurn::platform
