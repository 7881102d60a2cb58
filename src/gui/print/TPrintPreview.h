#pragma once

#include <QDialog>

#include "core/report/PreparedReport.h"
#include "gui/print/ReportPrinter.h"

class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class ReportView;

// "Pregled štampe": the prepared pages at a zoom, the pages and copies to
// print, and the print and PDF buttons. Closes with OK only when the page
// text names pages to print and the chosen printer is there to print them;
// the PDF holds the pages the page text names.
class TPrintPreview final : public QDialog {
    Q_OBJECT
public:
    // stampac: the printer chosen in the options (empty when none) for
    // this kind of print.
    TPrintPreview(const PreparedReport& report, Prompts& prompts, const QString& stampac,
                  QWidget* parent = nullptr,
                  ReportPrinter::Namena namena = ReportPrinter::Namena::Izvestaji);

    // The pages the page text names (numbers from 1); throws when it names
    // none.
    std::vector<int> izabraneStrane() const;
    const PreparedReport& report() const { return report_; }

    void TrackBar1Change(int value);
    void bipClick();
    void SacuvajPdfClick();

    QLabel* Label1 = nullptr;
    QLineEdit* PageNumber = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* Copies = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* SacuvajPDF = nullptr;
    QPushButton* bip = nullptr;
    ReportView* frPreview1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pages the page text names; false (told, the focus on the text)
    // when it names none.
    bool procitajStrane(std::vector<int>& pages);

    const PreparedReport& report_;
    Prompts& prompts_;
    QString stampac_;
    ReportPrinter::Namena namena_;
};
