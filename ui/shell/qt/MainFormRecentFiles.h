// The main form's recent-files list over TMRUFileList: captions shortened in
// the menu font, a picked entry opened once its menu item's click has returned.
#pragma once

#include <memory>

#include "ui/views/qt/MainFormServices.h"

namespace qvx {

class TMRUFileList;

// The list the program hands the main form (TMainFormServices::CreateMRUFileList).
std::unique_ptr<IMainFormRecentFiles> CreateMainFormRecentFiles();

}  // namespace qvx
