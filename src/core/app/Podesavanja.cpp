/*
 * Clamps the option values into their ranges and moves the whole settings structure to and from
 * the [Program] and [Opcije] sections of the ini file. procitaj starts from a default-constructed
 * Podesavanja, so every key that is missing or unreadable keeps its field's default. It then
 * repairs DaniUpozorenja and clamps every range before returning. upisi writes the same keys back,
 * plus ActivePage and the script name, and never writes Server.
 */
#include "core/app/Podesavanja.h"

#include "core/app/IniFile.h"
#include "core/common/Natpis.h"

#include <algorithm>
#include <cmath>

namespace {
// Section names shared by reading and writing, so both use the same spelling.
const QString program = QStringLiteral("Program");
const QString opcije = QStringLiteral("Opcije");
}  // namespace

QString VrednostiOpcija::podrazumevanaSvrha() {
    return QString::fromUtf8(
        "NAPLAT\xD0\x90 \xC4\x8C"
        "EKOVA GRA\xC4\x90"
        "ANA");
}

void VrednostiOpcija::ogranici() {
    // The range bounds are doubles and are cast to int for the whole-number fields; for example,
    // BrKopija=500 becomes 99.
    const auto whole = [](int& v, Opseg o) {
        v = std::clamp(v, static_cast<int>(o.min), static_cast<int>(o.max));
    };
    const auto decimal = [](double& v, Opseg o) {
        // A NaN or infinite value from the file takes the range's minimum, so a non-finite
        // CekLimitMax becomes 0; std::clamp alone would pass a NaN through unchanged.
        v = std::isfinite(v) ? std::clamp(v, o.min, o.max) : o.min;
    };
    whole(BrKopija, opsegKopija);
    decimal(CekLimitMax, opsegLimita);
    decimal(CekLimitMin, opsegLimita);
    decimal(DesnaMarigina, opsegPozicije);
    decimal(LevaMarigina, opsegPozicije);
    whole(MaxBkpBaza, opsegBrojaKopijaBaze);
    whole(DaniUpozorenja, opsegDanaUpozorenja);
}

Podesavanja Podesavanja::procitaj(const IniFile& ini, const QString& decimalSeparator) {
    // d holds only the defaults and supplies every fallback below.
    const Podesavanja d;
    Podesavanja p;
    auto integer = [&ini](const QString& s, const char* key, int fallback) {
        return ini.readInteger(s, QLatin1String(key), fallback);
    };
    auto flag = [&ini](const QString& s, const char* key, bool fallback) {
        return ini.readBool(s, QLatin1String(key), fallback);
    };
    // Every decimal key lives in [Opcije], and the caller's separator is passed to each read.
    auto decimal = [&ini, &decimalSeparator](const char* key, double fallback) {
        return ini.readDecimal(opcije, QLatin1String(key), fallback, decimalSeparator);
    };
    auto id = [&ini](const char* key, qint64 fallback) {
        return ini.readId(program, QLatin1String(key), fallback);
    };
    p.IdFirmeDef = id("IdFirmeDef", d.IdFirmeDef);
    p.DashboardFirmaId = id("DashboardFirmaId", d.DashboardFirmaId);
    p.IdJediniceDef = id("IdJediniceDef", d.IdJediniceDef);
    p.idBankaPMDef = id("idBankaPMDef", d.idBankaPMDef);
    p.Height = integer(program, "Height", d.Height);
    p.Width = integer(program, "Width", d.Width);
    p.BrKopija = integer(program, "BrKopija", d.BrKopija);
    p.AutoFil = flag(program, "AutoFil", d.AutoFil);
    p.WS = flag(program, "WS", d.WS);
    // Surrounding spaces are removed, so a value of only spaces reads as empty.
    p.Server = ini.readText(program, QStringLiteral("Server"), d.Server).trimmed();

    p.CekLimitMax = decimal("CekLimitMax", d.CekLimitMax);
    p.CekLimitMin = decimal("CekLimitMin", d.CekLimitMin);
    p.Printer = integer(opcije, "Printer", d.Printer);
    p.PrinterVir = integer(opcije, "PrinterVir", d.PrinterVir);
    // A number of no kind (edited by hand) takes the default: orders are
    // printed somewhere rather than nowhere.
    switch (integer(opcije, "PrinterVirTip", -1)) {
        case 0:
            p.PrinterVirTip = VrstaStampaca::Matricni;
            break;
        case 1:
            p.PrinterVirTip = VrstaStampaca::Laserski;
            break;
        // Also reached by a missing key, because its fallback -1 is no kind.
        default:
            p.PrinterVirTip = d.PrinterVirTip;
    }
    p.PrinterNaziv = ini.readText(opcije, QStringLiteral("PrinterNaziv"), d.PrinterNaziv);
    p.PrinterVirNaziv = ini.readText(opcije, QStringLiteral("PrinterVirNaziv"), d.PrinterVirNaziv);
    p.BrSpecUPozivu = flag(opcije, "BrSpecUPozivu", d.BrSpecUPozivu);
    p.OznakaUPozivu = flag(opcije, "OznakaUPozivu", d.OznakaUPozivu);
    p.KorekcijaDRealizacije = flag(opcije, "KorekcijaDRealizacije", d.KorekcijaDRealizacije);
    p.ProveraBanke = flag(opcije, "ProveraBanke", d.ProveraBanke);
    p.SvrhaPl = ini.readText(opcije, QStringLiteral("SvrhaPl"), d.SvrhaPl);
    p.GrupisanjeSpec = flag(opcije, "GrupisanjeSpec", d.GrupisanjeSpec);
    p.DesnaMarigina = decimal("DesnaMarigina", d.DesnaMarigina);
    p.LevaMarigina = decimal("LevaMarigina", d.LevaMarigina);
    p.Papir = integer(opcije, "Papir", d.Papir);
    p.MaxBkpBaza = integer(opcije, "MaxBkpBaza", d.MaxBkpBaza);
    p.DaniUpozorenja = integer(opcije, "DaniUpozorenja", d.DaniUpozorenja);
    // Zero or a negative number becomes the default 7 rather than the lower bound 1 that ogranici
    // would give; Opcije::postavi repeats the same step.
    if (p.DaniUpozorenja < 1) {
        p.DaniUpozorenja = 7;
    }
    p.CirilicaInterfejsa = cirilica(ini);
    // Clamping comes last, so it covers values from the file as well as the defaults.
    p.ogranici();
    return p;
}

// Each key is written under the section procitaj reads it from. The enum goes out as its stored
// number 0 or 1, which procitaj's switch maps back.
void Podesavanja::upisi(IniFile& ini, const QString& decimalSeparator) const {
    auto integer = [&ini](const QString& s, const char* key, qint64 v) {
        ini.writeInteger(s, QLatin1String(key), v);
    };
    auto flag = [&ini](const QString& s, const char* key, bool v) {
        ini.writeBool(s, QLatin1String(key), v);
    };
    auto decimal = [&ini, &decimalSeparator](const char* key, double v) {
        ini.writeDecimal(opcije, QLatin1String(key), v, decimalSeparator);
    };
    // ActivePage is only written here, and procitaj leaves it at its default.
    integer(program, "ActivePage", ActivePage);
    integer(program, "IdFirmeDef", IdFirmeDef);
    integer(program, "DashboardFirmaId", DashboardFirmaId);
    integer(program, "IdJediniceDef", IdJediniceDef);
    integer(program, "idBankaPMDef", idBankaPMDef);
    integer(program, "Width", Width);
    integer(program, "Height", Height);
    integer(program, "BrKopija", BrKopija);
    flag(program, "AutoFil", AutoFil);
    flag(program, "WS", WS);

    decimal("CekLimitMax", CekLimitMax);
    decimal("CekLimitMin", CekLimitMin);
    integer(opcije, "Printer", Printer);
    integer(opcije, "PrinterVir", PrinterVir);
    integer(opcije, "PrinterVirTip", static_cast<int>(PrinterVirTip));
    ini.writeText(opcije, QStringLiteral("PrinterNaziv"), PrinterNaziv);
    ini.writeText(opcije, QStringLiteral("PrinterVirNaziv"), PrinterVirNaziv);
    integer(opcije, "Papir", Papir);
    flag(opcije, "BrSpecUPozivu", BrSpecUPozivu);
    flag(opcije, "OznakaUPozivu", OznakaUPozivu);
    flag(opcije, "KorekcijaDRealizacije", KorekcijaDRealizacije);
    flag(opcije, "ProveraBanke", ProveraBanke);
    ini.writeText(opcije, QStringLiteral("SvrhaPl"), SvrhaPl);
    flag(opcije, "GrupisanjeSpec", GrupisanjeSpec);
    decimal("DesnaMarigina", DesnaMarigina);
    decimal("LevaMarigina", LevaMarigina);
    integer(opcije, "MaxBkpBaza", MaxBkpBaza);
    integer(opcije, "DaniUpozorenja", DaniUpozorenja);
    // The script is stored as a word that cirilica reads back at the next start.
    ini.writeText(opcije, QStringLiteral("PismoInterfejsa"),
                  CirilicaInterfejsa ? QStringLiteral("cirilica") : QStringLiteral("latinica"));
}

bool Podesavanja::cirilica(const IniFile& ini) {
    // Anything but "cirilica" (any case, with or without its ć, as typed by
    // hand) keeps Latin.
    const QString value = ini.readText(opcije, QStringLiteral("PismoInterfejsa"), {}).trimmed();
    // The value is trimmed first, so " CIRILICA " selects Cyrillic; an absent key reads as empty
    // and keeps Latin.
    return value.compare(QLatin1String("cirilica"), Qt::CaseInsensitive) == 0 ||
           value.compare(QStringLiteral(PODATAK("ćirilica")), Qt::CaseInsensitive) == 0;
}
