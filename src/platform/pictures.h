#pragma once
// Tool pictures: the files under PICS/ in the program folder, found by name
// without regard to case (the windows spell "CANCEL.GIF" and "cancel.GIF").
// A missing or unreadable file gives a null picture; nothing fails.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vurn::platform {

// The path of a picture under PICS/ ("FIND.GIF", or "\PICS\FIND.GIF" as the
// windows write it); empty when there is no such file.
QString picturePath(const QString& name);

// The picture, or a null pixmap. Bitmaps (.BMP) have no transparency of
// their own: their magenta background (#FF00FF) becomes transparent.
QPixmap loadPicture(const QString& name);
QIcon loadPictureIcon(const QString& name);

}  // namespace vurn::platform
