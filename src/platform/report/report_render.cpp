/*
 * Draws laid-out pages, measured in millimetres, through QPainter. A single painting routine
 * serves every target: the caller supplies a scale in device pixels per millimetre, and positions,
 * pen widths and font sizes are multiplied by it. The PDF and printer paths differ only in how
 * they set up the device, choose pages and report failure. Both put the origin at the paper's
 * corner, which the painting routine takes for granted.
 */
#include "platform/report/report_render.h"

#include "platform/program_font.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace vurn::platform::report {
namespace {

// Points to millimetres: at 600 dpi the scale is 600 / 25.4 = 23.62, so a 10 pt text becomes 10 *
// 0.353 * 23.62, about 83 pixels.
constexpr double kMmPerPt = 25.4 / 72.0;

QPageSize pageSizeOf(const Document& doc) {
    // Anything other than A3 is treated as A4.
    return QPageSize(doc.paper == Paper::A3 ? QPageSize::A3 : QPageSize::A4);
}

QPageLayout::Orientation orientationOf(const Document& doc) {
    return doc.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

Qt::Alignment qtAlign(Align a) {
    switch (a) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QRectF scaled(const QRectF& r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

// A text wider than its place is first set smaller (down to 70%), then cut
// with an ellipsis: a figure is never drawn over its neighbour.
void drawText(QPainter& p, const PageItem& item, double k) {
    if (item.text.isEmpty()) return;
    const QRectF r = scaled(item.rect, k);
    double px = item.fontSize * kMmPerPt * k;
    QFont f = reportFont(px, item.bold);
    p.setFont(f);
    QString s = item.text;
    const bool multiLine = s.contains(u'\n');
    // The widest line decides (a caption may have two).
    auto advance = [&](const QFont& font) {
        // Measured against the target device, since the same font can have other advances on a
        // screen than on paper.
        const QFontMetricsF fm(font, p.device());
        double widest = 0;
        for (const QString& l : s.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(l));
        return widest;
    };
    double w = advance(f);
    if (w > r.width() && w > 0) {
        // Glyph advances do not scale exactly with the size: step down until
        // the text fits or the size reaches its floor.
        const double floor = px * 0.7;
        // With px 83, a width of 200 and a text of 250, the first try is 83 * 200 / 250 = 66.4,
        // above the floor of 58.1. The max makes px land exactly on the floor in the end, which is
        // what stops the loop.
        px = std::max(floor, px * r.width() / w);
        for (;;) {
            f = reportFont(px, item.bold);
            w = advance(f);
            if (w <= r.width() || px <= floor) break;
            px = std::max(floor, px * 0.97);
        }
        p.setFont(f);
        if (w > r.width() && !multiLine) s = QFontMetricsF(f, p.device()).elidedText(s, Qt::ElideRight, r.width());
    }
    // TextSingleLine would turn line breaks into spaces, so it is left off for a text that has
    // them.
    p.drawText(r, int(qtAlign(item.align)) | (multiLine ? 0 : int(Qt::TextSingleLine)), s);
}

}  // namespace

QFont reportFont(double pixelSize, bool bold) {
    QFont f;
    f.setFamilies(programFamilies());
    f.setStyleHint(QFont::SansSerif);
    // Qt takes whole pixels above zero here. Because of the rounding, a small step in the fitting
    // loop may leave the font unchanged: 10 and 9.7 both give 10.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    return f;
}

void paintPage(QPainter& p, const Page& page, double k) {
    // Hints, brush and pen are changed below; save and restore give the caller's painter back as
    // it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            p.setPen(Qt::black);
            drawText(p, item, k);
            break;
        case PageItem::Kind::Line: {
            // Never thinner than one device pixel: 0.1 mm at 3.78 pixels per millimetre would be
            // 0.38 and is raised to 1.
            QPen pen(Qt::black, std::max(1.0, item.penWidth * k));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // The rectangle's two corners are the line's ends, so a horizontal line has a
            // rectangle of no height.
            p.drawLine(QLineF(item.rect.topLeft() * k, item.rect.bottomRight() * k));
            break;
        }
        case PageItem::Kind::Box: {
            QPen pen(Qt::black, std::max(1.0, item.penWidth * k));
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.drawRect(scaled(item.rect, k));
            break;
        }
        }
    }
    p.restore();
}

bool writePdf(const Document& doc, const QString& path, QString* error) {
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Vurnmat"));
    writer.setTitle(doc.title);
    // Page size and margins must be set before the painter begins, as that opens the first page.
    // Zero margins put the origin at the paper's corner.
    writer.setPageLayout(QPageLayout(pageSizeOf(doc), orientationOf(doc), QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error) *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(p, doc.pages[size_t(i)], k);
    }
    p.end();
    // Checked only after end(), which completes the file; begin() succeeding does not prove that
    // the content reached the disk.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error) *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    return true;
}

bool printDocument(const Document& doc, QPrinter& printer, QString* error) {
    // Full page moves the origin from the printable area to the paper's corner, where the page
    // model's coordinates start.
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(doc));
    printer.setPageOrientation(orientationOf(doc));
    printer.setDocName(doc.title);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("打印机 %1 无法打印").arg(printer.printerName());
        return false;
    }
    const double k = printer.resolution() / 25.4;
    // Printer pages count from 1, and 0 means no range was chosen. Pages 2 to 9 of a five-page
    // document give indexes 1 to 4.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), doc.pageCount()) - 1 : doc.pageCount() - 1;
    for (int i = from; i <= to; ++i) {
        // The painter has already opened the first sheet, so a new one is needed only between
        // pages.
        if (i > from) printer.newPage();
        paintPage(p, doc.pages[size_t(i)], k);
    }
    return p.end();
}

}  // namespace vurn::platform::report
