#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <tuple>

#include "core/data/DatabaseError.h"
#include "core/data/DatotekaBaze.h"
#include "core/data/PostgresErrors.h"
#include "core/data/Query.h"
#include "core/data/SqliteErrors.h"
#include "support/TestDatabase.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(DatabaseError, CommonFailuresReadAsASerbianSentenceThenSqlitesText) {
    const std::pair<int, QString> cases[] = {
        {SQLITE_NOTADB,
         QStringLiteral("Datoteka nije baza podataka ovog programa ili je oštećena.")},
        {SQLITE_CORRUPT, QStringLiteral("Baza podataka je oštećena.")},
        {SQLITE_BUSY,
         QStringLiteral("Bazu podataka trenutno koristi drugi program (zaključana je).")},
        {SQLITE_LOCKED,
         QStringLiteral("Bazu podataka trenutno koristi drugi program (zaključana je).")},
        {SQLITE_READONLY_DBMOVED,
         QStringLiteral("Baza podataka je samo za čitanje; izmene nije moguće sačuvati.")},
        {SQLITE_FULL, QStringLiteral("Na disku nema dovoljno mesta za bazu podataka.")},
        {SQLITE_IOERR_WRITE, QStringLiteral("Greška pri čitanju ili upisu datoteke baze.")},
        {SQLITE_CANTOPEN, QStringLiteral("Datoteku baze nije moguće otvoriti.")},
        {SQLITE_PERM, QStringLiteral("Nema dozvole za pristup datoteci baze.")},
    };
    for (const auto& [code, sentence] : cases) {
        EXPECT_EQ(SqliteErrors::fromCode(code, QStringLiteral("raw")).text(),
                  sentence + QStringLiteral("\r\nraw"))
            << code;
    }
    // A rule of the program's own (a trigger, a constraint) is shown as it is.
    EXPECT_EQ(
        SqliteErrors::fromCode(SQLITE_CONSTRAINT_TRIGGER, QStringLiteral("upis zabranjen")).text(),
        QStringLiteral("upis zabranjen"));
}

// The same trouble is one kind whichever engine met it, with the engine's
// own code beside it; a connection state reads as a lost connection.
TEST(DatabaseError, TheSameTroubleIsOneKindOnEitherEngine) {
    using K = DatabaseError::Kind;
    const std::tuple<int, const char*, K> cases[] = {
        {SQLITE_BUSY, "40P01", K::Busy},
        {SQLITE_READONLY, "25006", K::ReadOnly},
        {SQLITE_FULL, "53100", K::Full},
        {SQLITE_CONSTRAINT_UNIQUE, "23505", K::Constraint},
        {SQLITE_INTERRUPT, "57014", K::Interrupted},
        {SQLITE_PERM, "42501", K::NoAccess},
    };
    for (const auto& [code, state, kind] : cases) {
        const DatabaseError file = SqliteErrors::fromCode(code, QStringLiteral("x"));
        const DatabaseError server =
            PostgresErrors::serverError(QStringLiteral("s"), state, QStringLiteral("x"), false);
        EXPECT_EQ(file.kind(), kind) << code;
        EXPECT_EQ(server.kind(), kind) << state;
        EXPECT_EQ(file.engineCode(), QString::number(code));
        EXPECT_EQ(server.engineCode(), QLatin1String(state));
    }
    EXPECT_TRUE(PostgresErrors::serverError(QStringLiteral("s"), "55P03", {}, false).held());
    EXPECT_TRUE(PostgresErrors::serverError(QStringLiteral("s"), "40001", {}, false).held());
    EXPECT_FALSE(PostgresErrors::serverError(QStringLiteral("s"), "23505", {}, false).held());
    const DatabaseError lost =
        PostgresErrors::serverError(QStringLiteral("s"), "08006", QStringLiteral("x"), false);
    EXPECT_EQ(lost.kind(), K::ConnectionLost);
    EXPECT_TRUE(lost.text().startsWith(QStringLiteral("Veza sa serverom baze „s“ je prekinuta")))
        << lost.text().toStdString();
}

TEST(DatotekaBaze, TellsASoundFileFromADamagedOrLockedOne) {
    SKIP_ON_SERVER("a file's own states");
    TestDatabase db;
    EXPECT_EQ(DatotekaBaze::proveri(db.path()).vrsta, DatotekaBaze::Stanje::Vrsta::Ispravna);
    EXPECT_EQ(DatotekaBaze::nedostajeSema(db.path()), QString());

    // Another program holds the file exclusively.
    db.connection.execDirect(QStringLiteral("COMMIT; BEGIN EXCLUSIVE"));
    const DatotekaBaze::Stanje locked = DatotekaBaze::proveri(db.path());
    EXPECT_EQ(locked.vrsta, DatotekaBaze::Stanje::Vrsta::Zauzeta);
    EXPECT_TRUE(locked.opis.startsWith(QStringLiteral("Bazu podataka trenutno koristi")))
        << locked.opis.toStdString();
    db.connection.close();

    const QString text = db.folder.file(QStringLiteral("tekst.db"));
    writeFile(text, QByteArray("ovo nije baza, samo tekst\n").repeated(200));
    const DatotekaBaze::Stanje notDb = DatotekaBaze::proveri(text);
    EXPECT_EQ(notDb.vrsta, DatotekaBaze::Stanje::Vrsta::Neupotrebljiva);
    EXPECT_TRUE(notDb.opis.startsWith(QStringLiteral("Datoteka nije baza podataka")))
        << notDb.opis.toStdString();

    // A file whose schema lacks a column the program needs.
    {
        Connection c;
        c.setDatabaseName(db.path());
        c.execDirect(QStringLiteral("alter table cekovi rename column iznos to suma; COMMIT"));
    }
    EXPECT_EQ(DatotekaBaze::nedostajeSema(db.path()), QStringLiteral("kolona cekovi.iznos"));
    EXPECT_EQ(DatotekaBaze::proveri(db.path()).vrsta, DatotekaBaze::Stanje::Vrsta::Neupotrebljiva);

    // A 0-byte file is an empty database, not a register.
    const QString empty = db.folder.file(QStringLiteral("prazna.db"));
    writeFile(empty, {});
    const DatotekaBaze::Stanje nothing = DatotekaBaze::proveri(empty);
    EXPECT_EQ(nothing.vrsta, DatotekaBaze::Stanje::Vrsta::Neupotrebljiva);
    EXPECT_EQ(nothing.opis,
              QStringLiteral("Datoteka nije baza ovog programa: nedostaje tabela firme."));
}

// What the program does not make is not taken for a register: triggers,
// views, virtual tables, foreign columns in our tables.
TEST(DatotekaBaze, ForeignObjectsAreRefused) {
    SKIP_ON_SERVER("SQLite's triggers");
    const std::pair<const char*, const char*> cases[] = {
        {"create trigger t after insert on cekovi begin update cekovi set iznos=0 where "
         "id=new.id; end",
         "okidač (trigger) „t“"},
        {"create view pregled as select * from cekovi", "pogled (view) „pregled“"},
        {"alter table cekovi add column tudje text", "tabela cekovi ima kolonu tudje"},
        {"create table vraceni_cekovi (id integer primary key, id_ceka integer, d_vracanja "
         "real, razlog integer, napomena text, izmirenje integer, d_izmirenja real, skriveno "
         "text)",
         "tabela vraceni_cekovi ima kolonu skriveno"},
        {"create table serije (id integer primary key, broj integer, d_unosa real, skriveno "
         "text)",
         "tabela serije ima kolonu skriveno"},
        {"create table cekovi_serije (id_ceka integer primary key, id_serije integer, "
         "redni_broj integer, skriveno text)",
         "tabela cekovi_serije ima kolonu skriveno"},
        {"alter table firme rename to firme_stare; create view firme as select * from "
         "firme_stare",
         "pogled (view) „firme“"},
    };
    for (const auto& [sql, why] : cases) {
        TestDatabase db;
        db.connection.execDirect(QString::fromUtf8(sql));
        db.transaction.commitRetaining();
        db.connection.close();
        EXPECT_TRUE(DatotekaBaze::zastoNijeRegistar(db.path()).contains(QString::fromUtf8(why)))
            << sql << ": " << DatotekaBaze::zastoNijeRegistar(db.path()).toStdString();
        EXPECT_EQ(DatotekaBaze::proveri(db.path()).vrsta,
                  DatotekaBaze::Stanje::Vrsta::Neupotrebljiva);
    }
    TestDatabase sound;
    sound.connection.close();
    EXPECT_EQ(DatotekaBaze::zastoNijeRegistar(sound.path()), QString());
}

}  // namespace
