/*
 * Checks Pismo::uCirilicu, which turns Serbian Latin interface text into Cyrillic while leaving
 * some parts Latin. The cases show what stays Latin: markup and entities, %1 placeholders, paths,
 * links, file names and patterns, options, key names, units and words such as Wings, Excel or
 * DejaVu, even with a suffix like "-u". lj, nj and dž become one letter in every case (LJ, Lj,
 * lj), but in "injekcija" and "nadživeti" the pairs stay two letters. uCirilicuXml does the same
 * for escaped markup, and uLatinicu reverses the plain alphabet.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/common/Pismo.h"

namespace {

TEST(Pismo, LatinToCyrillicForTheInterface) {
    // The exceptions come from the same list in the source tree, so a change to that file can
    // change these cases.
    QFile list(QStringLiteral(ORVAKS_SOURCE_DIR "/src/gui/translations/izuzeci.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const Pismo::Izuzeci izuzeci = Pismo::Izuzeci::izTeksta(QString::fromUtf8(list.readAll()));
    const std::pair<const char*, const char*> cases[] = {
        {"Žitopromet", "Житопромет"},
        {"Ljubovija LJUBOVIJA ljubav", "Љубовија ЉУБОВИЈА љубав"},
        {"Njegoš, NJEGOŠ; džep DŽEP Džep", "Његош, ЊЕГОШ; џеп ЏЕП Џеп"},
        {"Đurđevak ćevap Čačak", "Ђурђевак ћевап Чачак"},
        {"&Otkaži", "&Откажи"},
        {"Izvoz u PDF, CSV i Excel (XLSX)", "Извоз у PDF, CSV и Excel (XLSX)"},
        {"Iznos: %1 RSD", "Износ: %1 RSD"},
        {"<b>Firma</b>&nbsp;i&amp;banka<br/>", "<b>Фирма</b>&nbsp;и&amp;банка<br/>"},
        {"Fajl baza.db i Opcije.ini, PDF dokument (*.pdf)",
         "Фајл baza.db и Opcije.ini, PDF документ (*.pdf)"},
        {"Wings, Windows, Qt", "Wings, Windows, Qt"},
        {"injekcija Injekcija nadživeti", "ињекција Ињекција надживети"},
        {"Kraj.\r\nDa li ste sigurni?", "Крај.\r\nДа ли сте сигурни?"},
        {"1.000,00 — 12%", "1.000,00 — 12%"},
        {"postgresql://host/baza", "postgresql://host/baza"},
        {"Firme/poslovne jedinice, /home/a/b, ../share/orvaks",
         "Фирме/пословне јединице, /home/a/b, ../share/orvaks"},
        {"<sve> <sve firme>", "<све> <све фирме>"},
        {"<a href=\"%1\" style=\"color: white;\">%1</a>",
         "<a href=\"%1\" style=\"color: white;\">%1</a>"},
        // Keys as the keyboard names them.
        {"INS-Novi ENTER-Korekcija DEL-Brisanje Ctr+S-Snimi Ctr+Z",
         "INS-Нови ENTER-Корекција DEL-Брисање Ctr+S-Сними Ctr+Z"},
        {"vrednost = [ 0.00 / 0.00 rsd ], 12 KB od 3 MB",
         "вредност = [ 0.00 / 0.00 rsd ], 12 KB од 3 MB"},
        {"Pokrenite sa --force.", "Покрените са --force."},
        {"Dashboard nije moguće učitati", "Dashboard није могуће учитати"},
        {"Font DejaVu Sans (paket fonts-dejavu-core)",
         "Фонт DejaVu Sans (пакет fonts-dejavu-core)"},
        {"u folderu backups.", "у фолдеру backups."},
        {"pravi „orvaks-db server-init“, a prenosi „orvaks-db copy“.",
         "прави „orvaks-db server-init“, а преноси „orvaks-db copy“."},
        {"PDF dokument (*.pdf);;Svi fajlovi (*)", "PDF документ (*.pdf);;Сви фајлови (*)"},
        {"adresa (Opcije.ini, Server=).", "адреса (Opcije.ini, Server=)."},
        {"Podaci su poslati u Wings-u i Excel-u.", "Подаци су послати у Wings-u и Excel-u."},
        {"kopirali podatke u Clipborad, nalepite", "копирали податке у Clipborad, налепите"},
    };
    for (const auto& [latin, cyrillic] : cases) {
        // A failing case is reported with its Latin text.
        EXPECT_EQ(Pismo::uCirilicu(QString::fromUtf8(latin), izuzeci), QString::fromUtf8(cyrillic))
            << latin;
    }
    // Qt's texts as their translation file writes them: markup escaped.
    EXPECT_EQ(Pismo::uCirilicuXml(QStringLiteral("&lt;b&gt;Naziv „%1“&lt;/b&gt;&lt;p&gt;Pokušajte "
                                                 "&amp;ponovo."),
                                  izuzeci),
              QStringLiteral("&lt;b&gt;Назив „%1“&lt;/b&gt;&lt;p&gt;Покушајте &amp;поново."));
    // Every Serbian Latin letter, and back.
    const QString azbuka = QStringLiteral("abcčćddžđefghijklljmnnjoprsštuvzž");
    // The alphabet in Latin order with its digraphs, converted without exceptions. Back in Latin,
    // Љ, Њ and Џ must give two letters again, so the round trip is exact.
    EXPECT_EQ(Pismo::uCirilicu(azbuka), QStringLiteral("абцчћдџђефгхијклљмнњопрсштувзж"));
    EXPECT_EQ(Pismo::uLatinicu(Pismo::uCirilicu(azbuka)), azbuka);
}

}  // namespace
