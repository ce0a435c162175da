/*
 * Shows a laid-out document one page at a time on a scrollable sheet and offers paging, zoom,
 * printing and PDF export. The dialog owns the document, while the page widget only borrows a
 * pointer to the current page. Paging goes through showPage and scaling through setZoom; both
 * clamp their value and end in updateState, which refreshes the sheet, the counter and the buttons
 * together. Printing and export work from the whole document, independent of the page and zoom on
 * screen.
 */
#include "platform/report/report_preview.h"

#include "platform/chinese_texts.h"
#include "platform/dialogs.h"
#include "platform/report/report_output.h"
#include "platform/report/report_render.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vurn::platform::report {

// One page on grey, drawn from the page model at the preview's zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    // Keeps the pointer without copying, so the page must outlive its display; null shows a blank
    // sheet. The fixed size makes the scroll area offer scroll bars when the sheet outgrows it.
    void setPage(const Page* page, QSizeF sizeMm, double zoom) {
        page_ = page;
        sizeMm_ = sizeMm;
        zoom_ = zoom;
        const QSize px = pagePixels();
        setFixedSize(px + QSize(2 * kMargin, 2 * kMargin));
        update();
    }

    // An inch is 25.4 mm: at 96 dpi and zoom 1.0 this gives about 3.78, so a 210 mm wide page
    // takes 793 pixels.
    double pixelsPerMm() const { return zoom_ * logicalDpiX() / 25.4; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QRect paper(QPoint(kMargin, kMargin), pagePixels());
        // The shadow goes first, so the white sheet covers all of it but a 3-pixel edge at the
        // right and bottom.
        p.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.fillRect(paper, Qt::white);
        if (!page_) return;
        // Moves the origin to the sheet's corner, so page positions count from the paper and not
        // from the grey border.
        p.translate(paper.topLeft());
        paintPage(p, *page_, pixelsPerMm());
    }

private:
    static constexpr int kMargin = 16;
    QSize pagePixels() const {
        const double k = pixelsPerMm();
        return QSize(int(sizeMm_.width() * k), int(sizeMm_.height() * k));
    }

    const Page* page_ = nullptr;
    QSizeF sizeMm_;
    double zoom_ = 1.0;
};

namespace {
// The combo box lists these in this order, and the constructor selects 1.0 by its index, 2; a
// changed list needs that index changed too.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

// The main window's place: the main window the parent belongs to, else the
// one the program shows, else the screen's working area.
QRect mainWindowGeometry(QWidget* parent) {
    // Climbs from window to window, so a preview opened from a dialog still finds the main window
    // behind it.
    for (QWidget* w = parent ? parent->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (qobject_cast<QMainWindow*>(w)) return w->geometry();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w->geometry();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
}  // namespace

ReportPreview::ReportPreview(Document doc, QWidget* parent) : QDialog(parent), doc_(std::move(doc)) {
    setWindowTitle(doc_.title.isEmpty() ? QStringLiteral("打印预览") : doc_.title + QStringLiteral(" - 打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // As large as the main window, so a page can be read even where the
    // window manager does not maximise a dialog.
    if (const QRect main = mainWindowGeometry(parent); main.isValid()) setGeometry(main);
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    print_ = bar->addAction(QStringLiteral("打印(&P)"), this, [this] { printToPaper(); });
    pdf_ = bar->addAction(QStringLiteral("导出PDF(&E)"), this, [this] { exportPdf(); });
    bar->addSeparator();
    first_ = bar->addAction(QStringLiteral("首页"), this, [this] { firstPage(); });
    previous_ = bar->addAction(QStringLiteral("上一页"), this, [this] { previousPage(); });
    counter_ = new QLabel(bar);
    counter_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(counter_);
    next_ = bar->addAction(QStringLiteral("下一页"), this, [this] { nextPage(); });
    last_ = bar->addAction(QStringLiteral("末页"), this, [this] { lastPage(); });
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    for (double z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    // Negative data marks the two fitting modes; real zooms are clamped to 0.25 and above, so
    // looking up a zoom cannot hit these entries.
    zoomBox_->addItem(QStringLiteral("页宽"), -1.0);
    zoomBox_->addItem(QStringLiteral("整页"), -2.0);
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    close_ = bar->addAction(QStringLiteral("关闭(&Q)"), this, [this] { reject(); });

    print_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    close_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    first_->setShortcut(QKeySequence(Qt::Key_Home));
    previous_->setShortcut(QKeySequence(Qt::Key_PageUp));
    next_->setShortcut(QKeySequence(Qt::Key_PageDown));
    last_->setShortcut(QKeySequence(Qt::Key_End));
    // A caption's underlined letter answers Alt + the letter, as a button's
    // would; a tool bar's action does not take it from its text.
    for (QAction* a : bar->actions()) {
        // "打印(&P)" gives Alt+P; captions without an ampersand, and separators, give an empty
        // sequence and are skipped.
        const QKeySequence underlined = QKeySequence::mnemonic(a->text());
        if (underlined.isEmpty()) continue;
        // Starts from the present list because setShortcuts replaces it, which keeps Ctrl+P beside
        // Alt+P. For the same reason this loop must follow the setShortcut calls above.
        QList<QKeySequence> keys = a->shortcuts();
        keys << underlined;
        a->setShortcuts(keys);
    }

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);

    // The activated signal comes only from the user's choice, so setZoom can move the box's
    // selection without being called back.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        const double z = zoomBox_->itemData(index).toDouble();
        if (z == -1.0) fitWidth();
        else if (z == -2.0) fitPage();
        else setZoom(z);
    });
    zoomBox_->setCurrentIndex(2);
    // Gives the sheet its first page and sets the counter and buttons, so everything updateState
    // touches must exist by now.
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int index) {
    // With no pages the upper bound is held at 0, so even lastPage, which then passes -1, ends at
    // index 0.
    page_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
    updateState();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(double factor) {
    zoom_ = std::clamp(factor, 0.25, 4.0);
    // A fitted zoom such as 1.21 has no entry, so the box keeps its present choice, for example
    // 页宽.
    const int i = zoomBox_->findData(zoom_);
    if (i >= 0) zoomBox_->setCurrentIndex(i);
    updateState();
}

void ReportPreview::fitWidth() {
    const double mmWide = doc_.pageSize.width();
    if (mmWide <= 0) return;
    // The 40 pixels cover the grey border on both sides, 32 in all, with 8 to spare; the floor of
    // 100 keeps the zoom positive in a tiny window. A viewport 1000 wide leaves 960, which for 210
    // mm at 96 dpi gives a zoom of about 1.21.
    const double avail = std::max(100, scroll_->viewport()->width() - 40);
    setZoom(avail / (mmWide * logicalDpiX() / 25.4));
}

void ReportPreview::fitPage() {
    // An empty size has a side of zero or less, which must not reach the divisions below.
    if (doc_.pageSize.isEmpty()) return;
    const double k = logicalDpiX() / 25.4;
    const double w = std::max(100, scroll_->viewport()->width() - 40) / (doc_.pageSize.width() * k);
    const double h = std::max(100, scroll_->viewport()->height() - 40) / (doc_.pageSize.height() * k);
    // The smaller ratio lets both sides fit: 210 x 297 mm in a 1000 x 700 viewport at 96 dpi gives
    // 1.21 and 0.59, so 0.59 is used.
    setZoom(std::min(w, h));
}

QString ReportPreview::pageCounterText() const {
    // Pages count from 0 inside and from 1 on screen; an empty document reads "第 0 页 共 0 页".
    return QStringLiteral("第 %1 页 共 %2 页").arg(pageCount() ? page_ + 1 : 0).arg(pageCount());
}

void ReportPreview::updateState() {
    // The pointer leads into doc_.pages, so that list must not change while the view holds it.
    view_->setPage(pageCount() ? &doc_.pages[size_t(page_)] : nullptr, doc_.pageSize, zoom_);
    counter_->setText(pageCounterText());
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    // Adding on the left keeps this false for an empty document as well, where page_ is 0.
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
}

bool ReportPreview::printToPaper() {
    if (!printerInstalled()) {
        information(this, noPrinterText());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    installChineseTexts();  // the dialog takes its texts when it is made
    QPrintDialog dialog(&printer, this);
    // The range needs an upper end of at least 1, even for an empty document.
    dialog.setMinMax(1, std::max(1, pageCount()));
    // Cancelling returns false without a message, as in the file dialog of exportPdf.
    if (showModal(&dialog) != QDialog::Accepted) return false;
    QString error;
    if (!printDocument(doc_, printer, &error)) {
        plain(this, error);
        return false;
    }
    return true;
}

// A path given by the caller is used as it stands; the file dialog and the added suffix belong to
// the empty path only.
bool ReportPreview::exportPdf(const QString& path) {
    QString file = path;
    if (file.isEmpty()) {
        const QString suggested = QDir::home().filePath(
            (doc_.name.isEmpty() ? QStringLiteral("打印预览") : doc_.name) + QStringLiteral(".pdf"));
        file = dialogs().chooseSaveFile(this, QStringLiteral("导出PDF"), suggested, QStringLiteral("PDF 文件 (*.pdf)"));
        if (file.isEmpty()) return false;
        // "a" becomes "a.pdf", while "a.PDF" stays as typed.
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    }
    QString error;
    if (!writePdf(doc_, file, &error)) {
        plain(this, error);
        return false;
    }
    return true;
}

}  // namespace vurn::platform::report
