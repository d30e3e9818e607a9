/*
 * Derives the product edition from names alone, either the text of an executable's path or the
 * viewer executables found in a folder. When both editions match, the order of the tests decides,
 * and it differs between the two ways.
 */
#include "loaders/resultfiles/CompatibilityTools.h"

#include "platform/os/ProcessInfo.h"
#include "project/CaseInsensitiveFiles.h"

namespace qvx {

namespace compatibility_tools {

bool FolderHolds(const std::string& AFolder, std::string_view AFileName) {
  // Without this an empty folder would turn into "/" and the root directory would be searched.
  if (AFolder.empty()) return false;
  const std::string folder = AFolder.back() == '/' ? AFolder : AFolder + "/";
  return FileExistsIgnoringCase(folder + std::string(AFileName));
}

}  // namespace compatibility_tools

VersionCompatibility::TProductType TCompatibilityTools::DetermineProductTypeFromExecutable(
    const std::string& AExecutablePath) {
  // Directory names count too: "/apps/2D/View3D" gives pt2DX.
  if (AExecutablePath.find("2D") != std::string::npos) return pt2DX;
  if (AExecutablePath.find("3D") != std::string::npos) return pt3D;
  return ptUnsupported;
}

VersionCompatibility::TProductType TCompatibilityTools::DetermineProductTypeFromDirectory(
    const std::string& ADirectory) {
  // A folder holding both viewers counts as pt3D.
  if (compatibility_tools::FolderHolds(ADirectory, GetViewer3DExecutableName())) return pt3D;
  if (compatibility_tools::FolderHolds(ADirectory, Viewer2DExecutableName)) return pt2DX;
  return ptUnsupported;
}

VersionCompatibility::TProductType TCompatibilityTools::DetermineProductTypeFromDirectory() {
  return DetermineProductTypeFromDirectory(GetExecutableFolder());
}

}  // namespace qvx
