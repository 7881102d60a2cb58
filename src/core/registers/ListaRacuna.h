#pragma once

#include <QString>
#include <QStringList>

// A firm's account numbers as stored in one text column: each entry followed
// by CR LF, the last one included; the empty text for none.
namespace ListaRacuna {

QString kodiraj(const QStringList& accounts);
// A CR LF pair, a lone CR or a lone LF each end an entry; a missing final
// break changes nothing. Entries are kept as they are, empty ones included.
QStringList dekodiraj(const QString& stored);

}  // namespace ListaRacuna
