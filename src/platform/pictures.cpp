/*
 * Turns a picture name into a path, the path into a pixmap and the pixmap into an icon, each step
 * passing an empty result on as its own.
 */
#include "platform/pictures.h"

#include "base/program_folder.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace vurn::platform {

QString picturePath(const QString& name) {
    // Accept the windows' spelling with a leading "\PICS\" or "PICS/".
    QString file = QString(name).replace(u'\\', u'/');
    while (file.startsWith(u'/')) file.remove(0, 1);
    if (file.startsWith(QLatin1String("PICS/"), Qt::CaseInsensitive)) file.remove(0, 5);
    // With the prefix gone, only a bare file name passes: "PICS/SUB/A.GIF" leaves "SUB/A.GIF" and
    // gives an empty path.
    if (file.isEmpty() || file.contains(u'/') || file.contains(QLatin1String(".."))) return QString();

    const QDir dir(programPath(QStringLiteral("PICS")));
    if (QFile::exists(dir.filePath(file))) return dir.filePath(file);
    // The folder is listed only when the exact spelling is missing; of names differing only in
    // case, the first listed wins.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(file, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return QString();
}

QPixmap loadPicture(const QString& name) {
    const QString path = picturePath(name);
    if (path.isEmpty()) return QPixmap();
    QImage image(path);
    if (image.isNull()) return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(image);
    // A bitmap with its own alpha channel keeps it; otherwise only exact magenta is masked, so
    // (254, 0, 255) stays opaque.
    if (QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0 && !image.hasAlphaChannel())
        pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
    return pixmap;
}

QIcon loadPictureIcon(const QString& name) {
    const QPixmap p = loadPicture(name);
    return p.isNull() ? QIcon() : QIcon(p);
}

}  // namespace vurn::platform
