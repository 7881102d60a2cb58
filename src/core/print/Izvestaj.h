#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "core/report/ReportDataset.h"

class Connection;

// A printed report as a command asks for it: which template, what the
// preview is called, where its rows come from and what the program writes
// into the template's named objects. The window shows every report the same
// way (wait cursor, template, texts, preview, print), so a new report is a
// template and one of these.
struct Izvestaj {
    // Reports go to the report printer on the paper chosen in the Options;
    // payment orders to the order printer on the template's own paper.
    enum class Stampac { Izvestaja, Virmana };

    QString sablon;  // the template file beside the program
    QString naslov;  // the preview's and the print job's title
    std::function<ReportData(Connection&)> podaci;
    std::vector<std::pair<QString, QString>> tekstovi;  // object name, text
    std::vector<std::pair<QString, bool>> vidljivost;   // object name, shown
    Stampac stampac = Stampac::Izvestaja;
};
