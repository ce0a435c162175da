/*
 * Finds characters that come out blank on the screen or on paper. blankInBox shows them one at a
 * time in a line edit and compares each picture with the empty box; blankOnPaper lays them in a
 * grid on a report page and counts dark pixels per cell, once painted directly and once through a
 * PDF. The results are lists of fault texts, empty when nothing was found wrong, and
 * catalogueCharacters supplies a set of characters to try. The PDF half needs the pdftoppm program
 * and reports its absence as a fault.
 */
#include "support/glyph_ink.h"

#include "platform/report/page_model.h"
#include "platform/report/report_render.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace vurn::test {
namespace {

// Gives the character with its code, for example ℃ (U+2103), so that a glyph the reader's own font
// lacks can still be identified.
QString named(char32_t c) {
    return QStringLiteral("%1 (U+%2)").arg(QString::fromUcs4(&c, 1), QString::number(uint(c), 16).toUpper());
}

// Pending events are handled first, so the picture shows the text just set. Grabbing the control's
// area from the window includes what the window paints behind it, and the common format makes
// pixels comparable.
QImage shot(QWidget* window, QWidget* control) {
    QApplication::processEvents();
    return window->grab(QRect(control->mapTo(window, QPoint()), control->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels the text changed. How far they stand from their box is the skin
// checks' matter; here a glyph counts as drawn when it changed pixels at all
// (a sixteenth of the full scale, above any blending noise).
int changedPixels(const QImage& with, const QImage& without) {
    int n = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            // The channel that changed most decides: a shift of 20 in blue alone counts, a shift
            // of 10 in all three does not.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            n += d >= 16 ? 1 : 0;
        }
    return n;
}

// Dark pixels inside a rectangle of millimetres on a page image.
int inkIn(const QImage& page, const QRectF& mm, double pixelsPerMm) {
    // Clipping to the page keeps the pixel reads in range. At 8 pixels per mm, a cell from 12 to
    // 21 mm covers pixels 96 to 167; right() and bottom() name the last pixel, hence the <= in the
    // loops. A cell off the page gives 0.
    const QRect r = QRectF(mm.topLeft() * pixelsPerMm, mm.bottomRight() * pixelsPerMm).toRect() & page.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
    return n;
}

}  // namespace

QString catalogueCharacters() {
    QString s;
    // Both ends are included, so Ⅰ to Ⅻ adds twelve characters.
    auto range = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c) s += QString::fromUcs4(&c, 1);
    };
    range(U'Ⅰ', U'Ⅻ');
    range(U'ⅰ', U'ⅻ');
    s += QStringLiteral("℃℉㎡㎥㎜㎝㎏Φφδ±×÷≤≥‰°");
    range(U'①', U'⑩');
    range(U'！', U'～');  // the full-width forms of ASCII
    range(U'￠', U'￦');  // and of the currency and other signs
    return s;
}

// The caller's text is put back at the end, but the box changes its text for each character, so
// handlers connected to it will run, and the focus is not given back.
QStringList blankInBox(QWidget* window, QLineEdit* box, const QString& characters) {
    const QString kept = box->text();
    QStringList faults;
    // A focused box's cursor moves with the text: it is no glyph's ink.
    box->clearFocus();
    box->clear();
    const QImage without = shot(window, box);
    const QFontMetrics fm(box->font());
    // Going by code points keeps a character made of two UTF-16 units in one piece.
    for (char32_t c : characters.toUcs4()) {
        box->setText(QString::fromUcs4(&c, 1));
        const int ink = changedPixels(shot(window, box), without);
        // The font is asked before the ink, because a missing character may still be drawn as a
        // replacement sign and would pass the pixel count.
        if (!fm.inFontUcs4(c))
            faults << named(c) + QStringLiteral(": no font has it");
        else if (ink < 2)
            faults << named(c) + QStringLiteral(": %1 pixels of ink").arg(ink);
    }
    box->setText(kept);
    QApplication::processEvents();
    return faults;
}

// box->text() returns a string of its own, so clearing the box does not empty the list being
// checked.
QStringList blankInBox(QWidget* window, QLineEdit* box) { return blankInBox(window, box, box->text()); }

QStringList blankOnPaper(const QString& characters) {
    using namespace platform::report;
    Document doc;
    doc.title = QStringLiteral("glyphs");
    doc.pageSize = QSizeF(210, 297);
    Page page;
    const QList<uint> all = characters.toUcs4();
    constexpr int kPerRow = 18;
    for (int i = 0; i < all.size(); ++i) {
        PageItem t;
        t.kind = PageItem::Kind::Text;
        t.role = Role::Cell;
        // Cells are 9 mm wide in steps of 10 mm, leaving a gap so that neighbours do not share
        // ink. Character 18 starts the second row at x 12, y 22; the last column ends at 191 mm of
        // the 210. The height holds 28 full rows, so 504 characters.
        t.rect = QRectF(12 + (i % kPerRow) * 10, 12 + (i / kPerRow) * 10, 9, 9);
        const char32_t c = all[i];
        t.text = QString::fromUcs4(&c, 1);
        t.fontSize = 14;
        t.align = Align::Center;
        page.items.push_back(t);
    }
    // The document gets a copy; page stays usable, and look takes the cell rectangles from it.
    doc.pages.push_back(page);

    QStringList faults;
    // Takes the scale as a parameter because the two images have different resolutions. Fewer than
    // 3 dark pixels count as blank.
    auto look = [&](const QImage& img, double k, const QString& where) {
        for (int i = 0; i < all.size(); ++i)
            if (const int ink = inkIn(img, page.items[size_t(i)].rect, k); ink < 3)
                faults << QStringLiteral("%1 %2: %3 pixels of ink").arg(where, named(all[i])).arg(ink);
    };

    const double k = 8;  // pixels per mm
    QImage printed(int(210 * k), int(297 * k), QImage::Format_RGB32);
    // A new QImage has undefined contents, and leftover dark pixels would count as ink.
    printed.fill(Qt::white);
    {
        // The block ends the painter before the image is examined.
        QPainter p(&printed);
        paintPage(p, doc.pages[0], k);
    }
    look(printed, k, QStringLiteral("printed"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("glyphs.pdf"));
    QString error;
    // This and the later early returns add to the faults already found in the direct painting, so
    // those are not lost.
    if (!writePdf(doc, pdf, &error)) return faults << QStringLiteral("PDF not written: ") + error;
    QProcess raster;
    // With -singlefile the page number is left out of the name, and -gray selects the PGM format,
    // so the output is page.pgm.
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                              QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    // waitForFinished also returns false when the program could not be started or runs longer than
    // a minute.
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return faults << QStringLiteral("pdftoppm (poppler-utils) could not draw the PDF: ") +
                             QString::fromLocal8Bit(raster.readAllStandardError());
    const QImage fromPdf(dir.filePath(QStringLiteral("page.pgm")));
    if (fromPdf.isNull()) return faults << QStringLiteral("no page image from the PDF");
    // The scale comes from the image's real width, which avoids rounding trouble: 210 mm at 150
    // dots per inch are about 1240 pixels, so about 5.9 per mm.
    look(fromPdf.convertToFormat(QImage::Format_RGB32), fromPdf.width() / 210.0, QStringLiteral("PDF"));
    return faults;
}

}  // namespace vurn::test
