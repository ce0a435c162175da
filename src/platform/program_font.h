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

#include <QStringList>

namespace vurn::platform {

// The family the copy of Micro Hei is known by.
inline constexpr char16_t kProgramFamily[] = u"WenQuanYi Micro Hei Inked";

// The families to set on a font, in order: the copy of Micro Hei (Micro Hei
// itself when it cannot be read), then DejaVu Sans. The first call makes the
// copy; it needs the application object.
const QStringList& programFamilies();

}  // namespace vurn::platform
