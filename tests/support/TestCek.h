/*
 * Collects one value per column of the cekovi table through chained setters, each returning the
 * builder, and writes them in a single insert with upisi. Every optional column is bound as NULL
 * when its member is empty, so a setter given std::nullopt clears a default. The id column is left
 * out of the statement entirely unless a positive id was set. Since upisi is const, the same
 * builder can be written more than once.
 */
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

#include "core/data/Connection.h"
#include "core/data/Query.h"

// A cheque written straight into a register for a test, every column at a
// plain value unless set: TestCek().firma(2).iznos(150).upisi(c); std::nullopt
// writes NULL. The one way tests put single cheques in place, so a column
// added to the table is added here once.
class TestCek {
public:
    TestCek& id(qint64 v) {
        id_ = v;
        return *this;
    }
    TestCek& firma(qint64 v) {
        firma_ = v;
        return *this;
    }
    TestCek& radnja(std::optional<qint64> v) {
        radnja_ = v;
        return *this;
    }
    TestCek& banka(std::optional<qint64> v) {
        banka_ = v;
        return *this;
    }
    TestCek& iznos(double v) {
        iznos_ = v;
        return *this;
    }
    TestCek& prijem(std::optional<QDate> v) {
        prijem_ = v;
        return *this;
    }
    TestCek& dospece(std::optional<QDate> v) {
        dospece_ = v;
        return *this;
    }
    TestCek& serBr(std::optional<QString> v) {
        serBr_ = std::move(v);
        return *this;
    }
    TestCek& racun(std::optional<QString> v) {
        racun_ = std::move(v);
        return *this;
    }
    // none: NULL
    TestCek& realizovano(std::optional<bool> v) {
        realizovano_ = v;
        return *this;
    }
    TestCek& realizacija(std::optional<QDate> v) {
        realizacija_ = v;
        return *this;
    }
    TestCek& spec(std::optional<qint64> v) {
        spec_ = v;
        return *this;
    }

    // Returns the cheque's id.
    qint64 upisi(Connection& c) const {
        Query q(c);
        // Without an id of its own the register numbers it, on either engine.
        q.setSql(QStringLiteral("insert into cekovi (%1id_firme, id_radnje, id_banke, iznos, "
                                "d_prijema, d_dospeca, ser_br, br_rn, realizovano, d_realizacije, "
                                "id_spec) values (%2:f, :r, :b, :i, :dp, :dd, :s, :rn, :z, :dr, "
                                ":sp)")
                     .arg(id_ > 0 ? QStringLiteral("id, ") : QString(),
                          id_ > 0 ? QStringLiteral(":id, ") : QString()));
        // Matches the %1 and %2 choice above: id(7) gives (id, id_firme, ...) values (:id, :f,
        // ...) and binds 7, while an id of 0 or below binds nothing since :id is not in the
        // statement.
        if (id_ > 0) {
            q.bindInt(QStringLiteral("id"), id_);
        }
        q.bindInt(QStringLiteral("f"), firma_);
        // Each optional column binds its value when present and NULL otherwise, e.g.
        // radnja(std::nullopt) stores NULL in id_radnje.
        radnja_ ? q.bindInt(QStringLiteral("r"), *radnja_) : q.bindNull(QStringLiteral("r"));
        banka_ ? q.bindInt(QStringLiteral("b"), *banka_) : q.bindNull(QStringLiteral("b"));
        q.bindDouble(QStringLiteral("i"), iznos_);
        prijem_ ? q.bindDate(QStringLiteral("dp"), *prijem_) : q.bindNull(QStringLiteral("dp"));
        dospece_ ? q.bindDate(QStringLiteral("dd"), *dospece_) : q.bindNull(QStringLiteral("dd"));
        serBr_ ? q.bindText(QStringLiteral("s"), *serBr_) : q.bindNull(QStringLiteral("s"));
        racun_ ? q.bindText(QStringLiteral("rn"), *racun_) : q.bindNull(QStringLiteral("rn"));
        realizovano_ ? q.bindFlag(QStringLiteral("z"), *realizovano_)
                     : q.bindNull(QStringLiteral("z"));
        realizacija_ ? q.bindDate(QStringLiteral("dr"), *realizacija_)
                     : q.bindNull(QStringLiteral("dr"));
        spec_ ? q.bindInt(QStringLiteral("sp"), *spec_) : q.bindNull(QStringLiteral("sp"));
        q.exec();
        // Read after exec on the same connection c, so it refers to this insert.
        return Query::lastInsertRowId(c);
    }

private:
    qint64 id_ = 0;  // 0: the register gives one
    qint64 firma_ = 1;
    std::optional<qint64> radnja_ = 1;
    std::optional<qint64> banka_ = 1;
    double iznos_ = 1000;
    // By default dospece_ falls one month after prijem_, so a cheque built without dates is due
    // later than it was received.
    std::optional<QDate> prijem_ = QDate(2026, 1, 1);
    std::optional<QDate> dospece_ = QDate(2026, 2, 1);
    std::optional<QString> serBr_ = QStringLiteral("S");
    std::optional<QString> racun_ = QStringLiteral("160-1");
    // False rather than NULL by default; realizovano(std::nullopt) is needed to store NULL.
    std::optional<bool> realizovano_ = false;
    // Empty by default, so d_realizacije and id_spec are NULL unless set.
    std::optional<QDate> realizacija_;
    std::optional<qint64> spec_;
};
