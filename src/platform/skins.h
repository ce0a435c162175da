#pragma once
// Skins: Qt style sheets of our own in the folder skins/ under the program
// folder (*.vzk). A skin is named by a bare file name; anything else, or a
// file that is not there, falls back to the default skin, and without that
// the window keeps Qt's default style.

#include <QColor>
#include <QString>
#include <QStringList>

namespace vurn::platform {

// The skin every window falls back to, and the one the first-run windows use.
QString defaultSkin();  // "green.vzk"

// True for a plain file name: no folder part, no "..", not empty.
bool isBareFileName(const QString& name);

// The path of the skin file to apply for a requested name (matched without
// regard to case, so a name stored or typed as "paper.VZK" finds the shipped
// "Paper.vzk"), after the fallback to the default skin; empty when neither
// exists.
QString resolveSkinFile(const QString& name);

// The style sheet text to apply for a requested name; empty means Qt's
// default style.
QString skinStyleSheet(const QString& name);
// The text of a skin file; empty when it cannot be read.
QString readSkinFile(const QString& path);

// The skin files present in skins/, sorted by name.
QStringList availableSkins();

// The text colour, black or white, that reads best on a row colour of the
// settings. A coloured row sets its text with it, so the light text of a
// dark skin never lands on a light row.
QColor textColourOn(const QColor& background);

// How far apart two colours read, as the ratio of their relative luminance
// (1 for the same colour, 21 for black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast at which a text of the windows reads on its background.
inline constexpr double kReadableContrast = 4.5;

// The colour itself where it reads on the background (kReadableContrast);
// otherwise the nearest shade of it that reads at `least`, lighter on a dark
// background, darker on a light one.
QColor readableShade(const QColor& colour, const QColor& background, double least = kReadableContrast);

}  // namespace vurn::platform
