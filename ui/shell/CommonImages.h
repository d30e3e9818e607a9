// The shell's small shared pieces without widgets: which product picture the
// common images take, the folder of the manuals in the user's language, and
// the text that tells which copy of the project database a view uses.
#pragma once

#include <string>

#include "ui/shell/AppStartHandler.h"

namespace qvx {

// "2DX" for the 2D products (types 1 and 4), "3D" for the 3D products (2 and
// 5); raises Exception "Unexpected product type: %d" for any other.
std::string CommonImageName(TMainProductType AProductType);

// The executable's folder, "Manuals/", the language's folder name and "/". An
// empty ALanguageName takes the English name of the current language
// ("English" when it has none).
std::string GetManualsFolder(const std::string& ALanguageName);

// "PROJECT DIR, <time>" (AUseHome) or "TEMP DIR, <time>" with the last-write
// time of AHomeFile or ATempFile in local time, or "unknown time" when the
// file's time cannot be read.
std::string DescribeDatabaseLocation(const std::string& AHomeFile, const std::string& ATempFile, bool AUseHome);

}  // namespace qvx
