#pragma once
// Texts between the program (UTF-8 in std::string) and Qt (QString).

#include <QString>

#include <string>

namespace qvx {

inline QString ToQString(const std::string& AText) { return QString::fromStdString(AText); }
inline std::string FromQString(const QString& AText) { return AText.toStdString(); }

}  // namespace qvx
