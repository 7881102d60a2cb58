#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// orvaks-db load: many clerks on a shared register at once, as a tool for
// administrators and as the test of working side by side. N clerk
// processes enter and correct cheques through the core's own routines
// while one office process creates specifications and exports, all on a
// firm made for the run; then the register is checked against the clerks'
// own logs. The processes are this program again (load-clerk,
// load-office).
namespace Opterecenje {

using Lozinka = std::function<std::optional<QString>(const QString&)>;

inline constexpr int najviseSluzbenika = 32;
inline constexpr int najviseSekundi = 600;

// orvaks-db load SERVER --clerks N --seconds S [--keep]: 0 when the check
// holds ("Provera: u redu"), 1 when something was lost or doubled.
int pokreni(const QStringList& args, const Lozinka& lozinka);
// The worker processes; a password, when the parent had to ask for one,
// comes on standard input.
int sluzbenik(const QStringList& args);
int kancelarija(const QStringList& args);

}  // namespace Opterecenje
