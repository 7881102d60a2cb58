#pragma once

#include <QString>

class IniFile;

// The options and remembered values kept in "Opcije.ini", with their defaults.
struct Podesavanja {
    // Section "Program"
    int ActivePage = 0;
    int IdFirmeDef = -1;
    int DashboardFirmaId = -1;
    int IdJediniceDef = 1;
    int idBankaPMDef = 0;
    int Height = 600;
    int Width = 840;
    int BrKopija = 2;
    bool AutoFil = true;
    bool WS = false;
    // Section "Opcije"
    double CekLimitMax = 5000;
    double CekLimitMin = 500;
    int Printer = 0;
    int PrinterVir = 0;
    int PrinterVirTip = 1;
    int Papir = 0;
    bool BrSpecUPozivu = true;
    bool OznakaUPozivu = false;
    bool KorekcijaDRealizacije = true;
    bool ProveraBanke = false;
    QString SvrhaPl = podrazumevanaSvrha();
    bool GrupisanjeSpec = true;
    double DesnaMarigina = 0;
    double LevaMarigina = 0;
    int MaxBkpBaza = 20;
    int DaniUpozorenja = 7;

    // "NAPLATА ČEKOVA GRAĐANA" as printed on payment orders for years: its
    // seventh letter is the Cyrillic А (U+0410). Kept byte for byte.
    static QString podrazumevanaSvrha();

    // Missing, empty or unreadable values give the defaults. ActivePage is
    // written only.
    static Podesavanja procitaj(const IniFile& ini, const QString& decimalSeparator);
    void upisi(IniFile& ini, const QString& decimalSeparator) const;
};
