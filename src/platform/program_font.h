#pragma once
// The font families every window and print draws with.
//
// WenQuanYi Micro Hei maps a few characters a materials catalogue writes
// (Ⅴ, Ⅹ, ℃, ℉) to glyphs without a single contour. A font that maps a
// character is the one Qt draws it with, so those characters came out blank
// instead of being taken from a font that has them. The program therefore
// draws with a copy of Micro Hei made in memory whose character map leaves
// out every printable character it would draw empty, followed by DejaVu
// Sans, which draws them (and the few other signs Micro Hei lacks, such as
// ⅺ and ⅻ). Micro Hei keeps drawing everything it has ink for, with its own
// measures, for which the windows were laid out.
//
// The copy is made once and kept in the user's cache folder; a later start
// checks the kept file against the installed Micro Hei and registers it as
// it is, and makes it again when the file is damaged, not the program's, or
// made from another version of Micro Hei. Only a regular file in a folder
// the user owns and no one else may write is taken: anything else at its
// place (a pipe, a link) is replaced by a new copy, and in a folder others
// may write the copy is made in memory and nothing there is read or written.
//
// A machine without one of the two fonts still starts: without Micro Hei the
// windows draw with DejaVu Sans and the system's fonts for what it lacks
// (measures differ from those the windows were laid out for); without DejaVu
// Sans the few characters the copy leaves out come from whatever installed
// font has them; without both, everything is drawn with the system's font.

#include <QStringList>

namespace vurn::platform {

// The family the copy of Micro Hei is known by.
inline constexpr char16_t kProgramFamily[] = u"WenQuanYi Micro Hei Inked";

// The families to set on a font, in order: the copy of Micro Hei (Micro Hei
// itself when it cannot be read), then DejaVu Sans; a font that is not
// installed is left out. The first call prepares the copy; it needs the
// application object.
const QStringList& programFamilies();

// How the families were prepared.
struct PreparedFont {
    QStringList families;
    enum class Copy {
        None,          // no copy: Micro Hei is missing or cannot be read
        FromCache,     // the copy kept by an earlier start
        Made,          // made now and kept for the next start
        MadeInMemory,  // made now; the cache folder cannot keep it
    } copy = Copy::None;
    int fontId = -1;  // the copy's application font, -1 without one
};

// Prepares the families of `microHei` and `fallback` as programFamilies()
// does, keeping the copy in `cacheFolder` (empty: nowhere). The copy is
// registered as an application font for the rest of the run.
PreparedFont prepareProgramFont(const QString& microHei, const QString& fallback, const QString& cacheFolder);

// Where the three programs keep the copy: a folder of the user's cache
// (XDG_CACHE_HOME, else ~/.cache); empty where there is none.
QString programFontCacheFolder();

}  // namespace vurn::platform
