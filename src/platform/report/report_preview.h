#pragma once
// The preview window of every print: the pages of a laid-out report with
// page navigation, zoom, printing on paper and export to PDF. It is shown
// maximised through the dialog seam (platform::showModal).

#include "platform/report/page_model.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace vurn::platform::report {

class PageView;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Document doc, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const Document& document() const { return doc_; }
    int pageCount() const { return doc_.pageCount(); }
    int currentPage() const { return page_; }  // from 0
    double zoom() const { return zoom_; }       // 1.0 is the paper's real size

    // Navigation; out-of-range pages are clamped.
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void setZoom(double factor);  // 0.25 to 4
    void fitWidth();
    void fitPage();

    // Prints on paper after the print dialog; with no printer installed it
    // shows the no-printer message instead. True when printed.
    bool printToPaper();
    // Writes the pages into a PDF file; with an empty path the file is asked
    // for. True when written.
    bool exportPdf(const QString& path = QString());

    // The text "第 n 页 共 m 页" of the page counter.
    QString pageCounterText() const;

    QAction* firstAction() const { return first_; }
    QAction* previousAction() const { return previous_; }
    QAction* nextAction() const { return next_; }
    QAction* lastAction() const { return last_; }
    QAction* printAction() const { return print_; }
    QAction* pdfAction() const { return pdf_; }
    QAction* closeAction() const { return close_; }

private:
    void updateState();

    Document doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* counter_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* print_ = nullptr;
    QAction* pdf_ = nullptr;
    QAction* close_ = nullptr;
};

}  // namespace vurn::platform::report
