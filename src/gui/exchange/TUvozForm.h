#pragma once

#include <QDialog>
#include <optional>

#include "core/exchange/TUvozRed.h"
#include "core/exchange/UvozCekova.h"

class QLabel;
class QPushButton;
class QTableView;
class UvozModel;
struct Okruzenje;

// The import preview: every row of the workbook with its status; "Uvezi"
// only when no row has an error. Built in code.
class TUvozForm final : public QDialog {
    Q_OBJECT
public:
    TUvozForm(QWidget* owner, Okruzenje& okruzenje);

    // Fills Redovi from the workbook; true when it holds a row. Throws when
    // the file cannot be read or lacks a required column.
    bool UcitajExcel(const QString& fileName);
    void PrikaziRedove();
    void SacuvajSablon();
    void UveziRedove();

    TUvozRedovi Redovi;

    QLabel* StatusLabel = nullptr;
    QTableView* Grid = nullptr;
    QPushButton* SablonButton = nullptr;
    QPushButton* UveziButton = nullptr;
    QPushButton* OtkaziButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rasporedi();
    void postaviSirine();

    Okruzenje& okruzenje_;
    UvozModel* model_ = nullptr;
};

// Asks for the workbook, reads it (the please-wait window shows how far, and
// "Prekini" stops the reading with nothing written) and shows the preview;
// where the inserted cheques fall (none: nothing was inserted). A file that
// cannot be read is told in a "Uvoz nije moguć" box.
std::optional<UvozCekova::Obuhvat> UveziIzExcela(QWidget* owner, Okruzenje& okruzenje);

// "Sačuvaj šablon": the empty import template through the save dialog.
void SacuvajSablonUvoza(Okruzenje& okruzenje);
