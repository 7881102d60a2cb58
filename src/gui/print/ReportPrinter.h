#pragma once

#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "core/report/PreparedReport.h"

// Prints prepared reports on the system's printers (CUPS on Linux).
namespace ReportPrinter {

bool isInstalled(const QString& printer);
// Which of the options' two printers a print uses: the way out names its
// group on the Options tab.
enum class Namena { Izvestaji, Virmani };
// Why reports cannot be printed on the chosen printer (none chosen, gone,
// none installed at all) with the way out; empty when it is installed.
[[nodiscard]] QString zastoNeStampa(const QString& printer, Namena namena = Namena::Izvestaji);
// A paper of a printer by the name its list gives, in mm; none when the
// printer has no such paper.
std::optional<QSizeF> paperSize(const QString& printer, const QString& paper);

// Prints the pages (numbers from 1), all of them `copies` times over, as one
// job. Throws an Error naming the printer when it is missing or refuses.
void print(const PreparedReport& report, const std::vector<int>& pages, int copies,
           const QString& printer);

}  // namespace ReportPrinter
