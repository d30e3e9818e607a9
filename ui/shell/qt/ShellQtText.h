// Texts between the program (UTF-8 std::string) and Qt.
#pragma once

#include <QString>

#include <string>

namespace qvx {

inline QString QStr(const std::string& AText) { return QString::fromStdString(AText); }

}  // namespace qvx
