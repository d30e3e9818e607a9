// The name rules that tell a product edition from an executable's name or from
// the viewer executables a folder holds.
#pragma once

#include <string>

#include "loaders/resultfiles/VersionCompatibility.h"

namespace qvx {

class TCompatibilityTools {
public:
  TCompatibilityTools() = delete;

  // pt2DX when the text contains "2D", else pt3D when it contains "3D", else
  // ptUnsupported (letter case matters).
  static VersionCompatibility::TProductType DetermineProductTypeFromExecutable(const std::string& AExecutablePath);
  // pt3D when the folder holds the 3D viewer's executable, else pt2DX when it
  // holds the 2D viewer's, else ptUnsupported (names found without regard to case).
  static VersionCompatibility::TProductType DetermineProductTypeFromDirectory(const std::string& ADirectory);
  // The same for the folder of the running executable.
  static VersionCompatibility::TProductType DetermineProductTypeFromDirectory();
};

}  // namespace qvx
