// The start-up check of the report catalogue: a defect of the catalogue is a
// programming error, so the check stops the start with an exception that names
// the offending entry; a consistent catalogue passes silently.
#pragma once

#include <string>

#include "features/reports/ReportInfoManager.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EConsistency, Exception);

// Raises EConsistency at the first defect: a repeated ID ("Duplicate key found:
// %d"), a repeated shortcut other than none ("Duplicate shortcut found: %s in %d"),
// an item with a geometry or view flag both enabled and disabled
// ("CheckConsistencyOfReportInfoManager: %d has conflicting geometry flags." /
// "... view flags."), a category that is neither an item's category nor one of
// its ancestors ("CheckConsistencyOfReportInfoManager: Category "%s" is not used.").
void CheckConsistencyOfReportInfoManager(const TReportInfoManager& AManager);
// The check of the program's catalogue (nothing without one).
void CheckConsistencyOfReportInfoManager();

// A shortcut as menus show it: "Shift+", "Ctrl+" and "Alt+" as held, then the
// key ("Ctrl+0", "F5", "Alt+Del"); empty for none.
std::string ShortCutToText(TShortCut AShortCut);

}  // namespace qvx
