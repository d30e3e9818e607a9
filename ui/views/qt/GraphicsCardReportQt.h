// The help menu's "Graphics card information" over Qt: the report of
// ui/views/GraphicsCardReport.h with the screens Qt knows, the stored render
// settings and the process's OpenGL capabilities, put on the clipboard.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace qvx {

// Gathers the report, puts it on the clipboard and answers it.
std::string CopyGraphicsCardReport();

// The menu command: copies the report, then tells the user (a message box
// unless AShowMessage is given).
void RunGraphicsCardInformation(QWidget* AOwner, const std::function<void(const std::string&)>& AShowMessage = {});

}  // namespace qvx
