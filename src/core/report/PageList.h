#pragma once

#include <QString>
#include <vector>

// The pages to print, as the preview's page text names them: "1-3", "2",
// "1,3-5", "4-" (to the last page), "-2" (from the first). Spaces are
// ignored. A text that is not such a list, a page 0, a range that runs
// backwards or a list that names no existing page throws an Error with the
// reason; pages past the last are left out.
namespace PageList {

std::vector<int> parse(const QString& text, int pageCount);

}  // namespace PageList
