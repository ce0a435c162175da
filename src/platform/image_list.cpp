/*
 * Paints the small status and tree icons in code, so no image files are needed. markIcon() clears
 * a 16 by 16 pixmap, draws the shape for the given mark with one painter and wraps the result as
 * an icon. Each call paints afresh; nothing is cached.
 */
#include "platform/image_list.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace vurn::platform {

QIcon markIcon(Mark mark) {
    QPixmap pm(16, 16);
    // A new pixmap's content is undefined, so it must be cleared before the shapes leave parts of
    // it uncovered.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (mark) {
    case Mark::Done:  // a green tick in a disc
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3c, 0xa5, 0x4a));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
        break;
    case Mark::Pending:  // an amber disc with a dot
        p.setPen(QPen(QColor(0xb5, 0x6a, 0x00), 1));
        p.setBrush(QColor(0xff, 0xb3, 0x2e));
        // The outline is 1 wide and centred on the edge, so a disc from 1.5 to 14.5 covers 1 to
        // 15, the same as the discs drawn without a pen.
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    case Mark::Disabled:  // a grey disc with a bar
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 7, 8, 2));
        break;
    case Mark::Folder:
    case Mark::OpenFolder: {
        const QColor body = mark == Mark::Folder ? QColor(0xf2, 0xc1, 0x4e) : QColor(0xf7, 0xd6, 0x7a);
        p.setPen(QPen(QColor(0xa8, 0x7a, 0x12), 1));
        // The darker tab goes first, so that the body painted next covers its lower edge.
        p.setBrush(body.darker(110));
        p.drawRect(QRectF(1.5, 3.5, 6, 3));
        p.setBrush(body);
        if (mark == Mark::Folder) {
            p.drawRect(QRectF(1.5, 5.5, 13, 8));
        } else {
            p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(3.5, 6.5), QPointF(15, 6.5), QPointF(13, 13.5)}));
        }
        break;
    }
    case Mark::Item:  // a sheet with lines
        p.setPen(QPen(QColor(0x50, 0x70, 0x90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
        p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
        p.drawLine(QPointF(5.5, 11.5), QPointF(9, 11.5));
        break;
    case Mark::Star: {
        QPainterPath star;
        // Ten points, 36 degrees apart, alternate between radius 7 (tips) and 3 (notches). The
        // angle starts at -90 degrees, which is up because y grows downwards: point 0 is (8, 1.5),
        // point 1 about (9.8, 6.1).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 3.0 : 7.0;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            // The centre lies at 8.5 rather than 8 because the star reaches 7 up but only about
            // 5.7 down.
            const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1));
        p.setBrush(QColor(0xe7, 0x4c, 0x3c));
        p.drawPath(star);
        break;
    }
    }
    return QIcon(pm);
}

}  // namespace vurn::platform
