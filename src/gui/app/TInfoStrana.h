#pragma once

#include <QWidget>

class QLabel;
struct InfoPrograma;

// The "Info" tab: what the program is and who made it.
class TInfoStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TInfoStrana(QWidget* parent = nullptr);

    void prikazi(const InfoPrograma& info);
    // The folder of the register, settings and backups in use.
    void prikaziFolder(const QString& folder);

    QLabel* Company = nullptr;
    QLabel* Company1 = nullptr;
    QLabel* Company2 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* ProductVersion = nullptr;
    QLabel* LegalCopyright = nullptr;
    QLabel* FolderPodataka = nullptr;
};
