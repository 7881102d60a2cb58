#pragma once

#include <QDialog>

class Connection;
class KalendarModel;
class Prompts;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class Transaction;

// The due-date calendar: the cheques due on a chosen day or in the coming 7
// or 30 days, always with every unrealised cheque due before that period,
// coloured by status and totalled. Built in code; it only reads.
class TKalendarForm final : public QDialog {
    Q_OBJECT
public:
    TKalendarForm(QWidget* owner, Prompts& prompts);

    // The database the window reads; none while it is being built.
    void postaviBazu(Connection* connection);

    void UcitajFirmeKalendara();
    qint64 IzabranaFirma() const;
    void OsveziKalendar();
    void DanasClick();

    KalendarModel* model() const { return model_; }

    QComboBox* cbFirma = nullptr;
    QComboBox* cbPrikaz = nullptr;
    QCheckBox* cbSamoNerealizovane = nullptr;
    QCalendarWidget* Mesec = nullptr;
    QPushButton* btnDanas = nullptr;
    QLabel* lblRezime = nullptr;
    QTableView* Grid = nullptr;
    QFrame* pnlRezime = nullptr;
    QLabel* lblUkupno = nullptr;
    QLabel* lblVrednost = nullptr;
    QLabel* lblNapomena = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void promenaDatuma();

    Prompts& prompts_;
    Connection* connection_ = nullptr;
    KalendarModel* model_ = nullptr;
};

// Creates the calendar over the database, fills it, shows it modally and
// releases it. Errors on the way reach the caller.
void PrikaziKalendar(QWidget* owner, Connection& connection, Transaction& transaction,
                     Prompts& prompts);
