/*
 * Derives from a file name alone the step it names, and finds on disk the project file it goes
 * with. The step routines look only at the extension; the project lookup probes candidate names,
 * stops at the first hit and lets the project directory turn it into the final name.
 */
#include "project/ProjectStatusChecker_Virtual.h"

#include <limits>

#include "core/FileHelpers.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/ProjectDirClass.h"

namespace qvx {

namespace project_status_checker_virtual {

bool IsProjectFileExtension(const std::string& AExtension) {
  return GetProjectDirClass().DetermineProjectTypeFromFileExtension(AExtension) != ptUndefined;
}

}  // namespace project_status_checker_virtual

using namespace project_status_checker_virtual;

std::string TProjectStatusChecker_Virtual::GetStepExtension(const std::string& AFileName) {
  const std::string ext = ExtractFileExtPart(AFileName);
  const auto bar = ext.find('|');
  // The extension ".abc|12" yields "12", without a dot.
  return bar == std::string::npos ? ext : ext.substr(bar + 1);
}

std::int32_t TProjectStatusChecker_Virtual::GetStepNumberFromFileName(const std::string& AFileName) {
  const std::string ext = GetStepExtension(AFileName);
  // Tested first, so that digits in a project-file extension never count as a step.
  if (IsProjectFileExtension(ext)) return -1;
  std::string digits;
  for (const char c : ext) {
    // Any other character discards the digits so far, so only a run at the very end counts:
    // ".r1s23" gives 23, ".12a" gives -1.
    if (c >= '0' && c <= '9') digits += c;
    else digits.clear();
  }
  if (digits.empty()) return -1;
  std::int64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the run is;
    // 2147483648 already gives -1.
    if (value > std::numeric_limits<std::int32_t>::max()) return -1;
  }
  return static_cast<std::int32_t>(value);
}

TOptional<std::string> TProjectStatusChecker_Virtual::FindProjectFileName(const std::string& AFileName) {
  std::string baseExt = ExtractFileExtPart(AFileName);
  if (const auto bar = baseExt.find('|'); bar != std::string::npos) baseExt.resize(bar);
  const std::string fullPath = WinGetFullPathName(AFileName);
  if (fullPath.empty()) return TEmpty{};

  std::string candidate;
  // A project extension in the name itself takes precedence over the enumeration order of the
  // loops below.
  if (IsProjectFileExtension(baseExt)) candidate = ExistingFileIgnoringCase(ChangeFileExtPart(fullPath, baseExt));
  for (std::size_t t = 0; candidate.empty() && t < EnumCount<TProjectType>(); ++t)
    for (const bool mpm : {false, true}) {
      candidate = ExistingFileIgnoringCase(
          ChangeFileExtPart(fullPath, GetProjectFileExtension(static_cast<TProjectType>(t), mpm)));
      if (!candidate.empty()) break;
    }
  // A project file kept inside its data folder.
  const std::string folder = ExtractFolderPart(fullPath);
  for (std::size_t t = 0; candidate.empty() && t < EnumCount<TProjectType>(); ++t)
    for (const bool mpm : {false, true}) {
      candidate = ExistingFileIgnoringCase(folder + "data" +
                                           std::string(GetProjectFileExtension(static_cast<TProjectType>(t), mpm)));
      if (!candidate.empty()) break;
    }
  if (candidate.empty()) return TEmpty{};
  const auto projectDir = GetProjectDirClass().Create(candidate, "", omNormal);
  return projectDir->GetProject();
}

}  // namespace qvx
