/*
 * Turns PostgreSQL failures into DatabaseError values carrying a sentence for the user, a Kind and
 * the server's own text as detail. connectionRefused sorts a failed connection attempt by phrases
 * in libpq's message and, for one case, by the address. serverError first maps the SQLSTATE to a
 * Kind through kindOf, then picks a dedicated sentence for a few states, a connection-lost
 * sentence when the link dropped, or else the shared sentence for the Kind. Both functions are
 * pure: they read only their arguments.
 */
#include "core/data/PostgresErrors.h"

#include <QRegularExpression>

#include "core/common/Natpis.h"

namespace PostgresErrors {

namespace {

// SQLSTATE classes in the terms both engines share, so the user reads the
// same sentence for the same trouble.
DatabaseError::Kind kindOf(const QByteArray& state) {
    using K = DatabaseError::Kind;
    // Whole classes ("08", "28", "23") are tested by prefix and single states by equality; a state
    // matching none, e.g. "42P01", gives Other, while "23505" gives Constraint.
    if (state.startsWith("08")) {
        return K::ConnectionLost;
    }
    if (state.startsWith("28") || state == "42501") {
        return K::NoAccess;
    }
    if (state == "25006") {
        return K::ReadOnly;
    }
    if (state == "40001") {
        return K::Serialization;
    }
    if (state == "40P01") {
        return K::Busy;
    }
    if (state == "55P03") {
        return K::LockTimeout;
    }
    if (state == "53100") {
        return K::Full;
    }
    if (state == "57014") {
        return K::Interrupted;
    }
    if (state.startsWith("23")) {
        return K::Constraint;
    }
    return K::Other;
}

}  // namespace

// The tests run in order and the first match wins, so a message that fits two branches gets the
// earlier sentence. Every outcome is NoAccess except the final one, which is CantOpen.
DatabaseError connectionRefused(const QString& server, const QString& address,
                                const QString& detail, bool needsPassword) {
    static const QRegularExpression noEncryption(QStringLiteral("no encryption"));
    static const QRegularExpression sslDisabled(QStringLiteral("\\bsslmode\\s*=\\s*'?disable"));
    // When needsPassword is true, any detail leads here unless it mentions "permission denied to
    // set". That one case falls through to the options branch, so a refused setting is not
    // reported as a bad password.
    if (detail.contains(QLatin1String("password authentication failed")) ||
        detail.contains(QLatin1String("no password supplied")) ||
        (needsPassword && !detail.contains(QLatin1String("permission denied to set")))) {
        return DatabaseError(ui("Server baze „%1“ ne prihvata prijavu (korisnik ili lozinka). "
                                "Lozinka se zadaje u datoteci .pgpass ili se upisuje pri "
                                "pokretanju.")
                                 .arg(server),
                             DatabaseError::Kind::NoAccess, detail);
    }
    if (detail.contains(QLatin1String("permission denied to set")) ||
        detail.contains(QLatin1String("unrecognized configuration parameter")) ||
        detail.contains(QLatin1String("invalid value for parameter")) ||
        detail.contains(QLatin1String("permission denied to set role"))) {
        return DatabaseError(ui("Server baze „%1“ ne prihvata podešavanje zadato u adresi "
                                "(options=...); izostavite ga iz adrese (Opcije.ini, Server=).")
                                 .arg(server),
                             DatabaseError::Kind::NoAccess, detail);
    }
    // Both conditions must hold. The pattern allows spaces around "=" and an opening quote, so an
    // address with "sslmode = 'disable'" matches.
    if (noEncryption.match(detail).hasMatch() && sslDisabled.match(address).hasMatch()) {
        return DatabaseError(ui("Server baze „%1“ prima samo šifrovane veze, a adresa ih "
                                "isključuje (sslmode=disable). Uklonite to iz adrese ili stavite "
                                "sslmode=verify-full (Opcije.ini, Server=).")
                                 .arg(server),
                             DatabaseError::Kind::NoAccess, detail);
    }
    if (detail.contains(QLatin1String("no pg_hba.conf entry"))) {
        return DatabaseError(ui("Server baze „%1“ ne prima vezu ovog korisnika sa ovog računara "
                                "(pg_hba.conf servera); javite administratoru servera.")
                                 .arg(server),
                             DatabaseError::Kind::NoAccess, detail);
    }
    // Anything unrecognised, including an unreachable host, ends here as CantOpen.
    return DatabaseError(ui("Server baze „%1“ nije dostupan. Proverite da li server radi i da li "
                            "je adresa ispravna (Opcije.ini, Server=).")
                             .arg(server),
                         DatabaseError::Kind::CantOpen, detail);
}

// The SQLSTATE is kept as text in each error. connectionLost comes from the caller and overrides
// the state only after the four dedicated states below are tested.
DatabaseError serverError(const QString& server, const QByteArray& sqlState, const QString& message,
                          bool connectionLost) {
    const DatabaseError::Kind kind = kindOf(sqlState);
    const QString code = QString::fromLatin1(sqlState);
    // These four states are tested before the connection-lost check. So, for example, 57014 with
    // connectionLost true still reports the interruption sentence with the Kind from kindOf.
    if (sqlState == "42501") {
        return DatabaseError(ui("Server baze „%1“ vam ne dozvoljava ovu radnju (nemate "
                                "ovlašćenje); ništa nije upisano.")
                                 .arg(server),
                             kind, message, code);
    }
    if (sqlState == "57014") {
        return DatabaseError(ui("Server baze „%1“ je prekinuo radnju jer je trajala duže od "
                                "dozvoljenog; ništa od nje nije upisano.")
                                 .arg(server),
                             kind, message, code);
    }
    if (sqlState == "55P03") {
        return DatabaseError(ui("Server baze „%1“ je odustao od čekanja: isti podaci su predugo "
                                "zauzeti radom drugog korisnika; ništa od ove radnje nije upisano. "
                                "Pokušajte ponovo.")
                                 .arg(server),
                             kind, message, code);
    }
    if (sqlState == "53100") {
        return DatabaseError(ui("Na disku servera baze „%1“ nema dovoljno mesta; ništa od ove "
                                "radnje nije upisano. Javite administratoru servera.")
                                 .arg(server),
                             kind, message, code);
    }
    // A connection the server or the network dropped: whatever state the
    // server gave (none, or an administrator's shutdown).
    if (connectionLost || kind == DatabaseError::Kind::ConnectionLost || sqlState == "57P01" ||
        sqlState == "25P03") {
        // 57P01 and 25P03 are mapped by kindOf to Other, yet here they are reported as
        // ConnectionLost, as are every "08" state and any failure the caller marks as lost.
        return DatabaseError(ui("Veza sa serverom baze „%1“ je prekinuta; ništa od ove radnje "
                                "nije upisano, a sledeća radnja ponovo otvara vezu.")
                                 .arg(server),
                             DatabaseError::Kind::ConnectionLost, message, code);
    }
    // The server's own words go under the program's sentence.
    const QString lead = DatabaseError::sentence(kind);
    // When DatabaseError::sentence has nothing for the Kind, a generic sentence naming the server
    // is used instead; the server's message still goes along as detail.
    return DatabaseError(
        lead.isEmpty() ? ui("Server baze „%1“ nije izvršio ovu radnju.").arg(server) : lead, kind,
        message, code);
}

}  // namespace PostgresErrors
