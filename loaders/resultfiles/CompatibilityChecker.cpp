/*
 * Decides whether a project may be opened and composes the refusal text shown to the user. The two
 * Check overloads take product type and versions from different sources, a project directory or a
 * request of the input program, and pass them to CheckVersion. There the rules run in a fixed
 * order and the first one that fails determines the message. Refuse builds the text and returns
 * false, so a failing rule ends in a single return statement.
 */
#include "loaders/resultfiles/CompatibilityChecker.h"

#include <optional>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/IOCommunicationData.h"
#include "project/MemIniFile.h"
#include "project/VistarProjectInformation.h"
#include "loaders/resultfiles/ProjectDir.h"

namespace qvx {

namespace compatibility_checker {

using VersionCompatibility::TProductType;

constexpr const char* ProgramName = "Vistar";
constexpr const char* AlwaysPassToggle = "VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS";
constexpr const char* AlwaysFailToggle = "VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_FAIL";
// The input program's product types (project types) of the two editions.
constexpr std::int32_t Input3DProductType = 7;
constexpr std::int32_t Input2DXProductType = 13;

std::string NotSupportedLine() {
  return Format(TranslateText("This project is not supported by this version of %s."), {ProgramName});
}

// The first %s takes the name of the project's product, the second the running program's name.
std::string OlderVersionLine(TProductType AProductType) {
  return Format(
      TranslateText(
          "This project has been created using an older version of %s and is not supported by this version of %s."),
      {std::string(GetProductInfo(AProductType).Name), ProgramName});
}

// Composes the refusal text: the heading, the reason's lines and, with a key, the key line.
bool Refuse(std::string& AErrorMessage, const std::vector<std::string>& AReason,
            const std::optional<std::string>& AKey) {
  // The empty string is the blank line between heading and reason; further blank lines inside a
  // reason come from the caller as "" entries.
  std::vector<std::string> lines{TranslateText("Compatibility error."), ""};
  lines.insert(lines.end(), AReason.begin(), AReason.end());
  if (AKey) {
    lines.emplace_back();
    lines.push_back(Format(TranslateText("For more information, please check the Quelto knowledge base article about "
                                         "Vistar project compatibility (%s)."),
                           {*AKey}));
  }
  AErrorMessage.clear();
  for (const std::string& line : lines) AErrorMessage += line + "\r\n";
  return false;
}

// The order of the tests decides which reason is reported when several apply: toggles, product
// support, edition, file version, unit system. ptUnsupported is passed to GetProductInfo too, so
// that lookup must have an answer for it.
bool CheckVersion(TProductType AProductType, std::int32_t AVersion, std::int32_t AUnitSystemVersion,
                  bool AInputProgramLink, std::string& AErrorMessage) {
  AErrorMessage.clear();
  // Repeated here because the overload for input-program requests does not test the toggle itself.
  if (GetHiddenSetting(AlwaysPassToggle)) return true;
  if (GetHiddenSetting(AlwaysFailToggle)) return Refuse(AErrorMessage, {NotSupportedLine()}, "TOGGLE");
  const TProductInfo& product = GetProductInfo(AProductType);
  if (!product.Supported) {
    // A known product can be named in the text; ptUnsupported only says that the type was not
    // recognized, so its line names no product.
    if (AProductType != ptUnsupported) return Refuse(AErrorMessage, {OlderVersionLine(AProductType)}, "LEGACY");
    return Refuse(AErrorMessage, {NotSupportedLine()}, "UNSUPPORTED");
  }
  const TProductType executable = TCompatibilityChecker::DetermineExecutableProductType();
  // ptUnsupported as the program's own edition means no restriction: projects of either edition go
  // on to the version tests.
  if (executable != ptUnsupported && executable != AProductType)
    return Refuse(AErrorMessage,
                  {Format(TranslateText("This project has been created using %s and is not supported by this version "
                                        "of %s."),
                          {std::string(product.Name), ProgramName})},
                  "OTHER_PRODUCT");
  // If OldestVersion were 3 and CurrentVersion 5, a project of version 4 would pass while a
  // request of version 4 would be refused as OLD_PROJECT; version 6 is refused for both.
  const std::int32_t lowerBound = AInputProgramLink ? product.CurrentVersion : product.OldestVersion;
  if (AVersion < lowerBound)
    return Refuse(AErrorMessage, {OlderVersionLine(AProductType)}, Format("OLD_PROJECT; CODE=%d", {AVersion}));
  if (AVersion > product.CurrentVersion)
    return Refuse(AErrorMessage,
                  {Format(TranslateText("This project has been created using a newer version of %s and is not "
                                        "supported by this version of %s."),
                          {std::string(product.Name), ProgramName})},
                  Format("NEW_PROJECT; CODE=%d", {AVersion}));
  // Reached only with a file version in range, so the advice to convert is given just for projects
  // whose unit system alone is too old. There is no upper limit.
  if (AUnitSystemVersion >= product.OldestUnitSystemVersion) return true;
  return Refuse(AErrorMessage,
                {OlderVersionLine(AProductType), "",
                 Format(TranslateText("This project can be converted to a compatible version through the "
                                      "accompanying %s executable."),
                        {std::string(product.Name) + " Input"})},
                std::nullopt);
}

}  // namespace compatibility_checker

using namespace compatibility_checker;

VersionCompatibility::TProductType TCompatibilityChecker::DetermineExecutableProductType() {
  return GetExecutableProductTypeSetting();
}

// Old and current complete 3D types share pt3D, so the version tests must tell them apart. A new
// project type yields ptUnsupported until it gets a case here.
VersionCompatibility::TProductType TCompatibilityChecker::ProductTypeOfProjectType(TProjectType AProjectType) {
  switch (AProjectType) {
    case ptQuelto2DX: return pt2DX;
    case ptQuelto2DVanilla:
    case ptQuelto2DKinetra:
    case ptQuelto2D2010OrNewer: return pt2D;
    case ptQuelto3DComplete:
    case ptQuelto3DCompleteOld: return pt3D;
    default: return ptUnsupported;
  }
}

// 7 gives pt3D, 13 gives pt2DX and 8, for example, ptUnsupported; no number leads to pt2D.
VersionCompatibility::TProductType TCompatibilityChecker::ProductTypeOfInputProduct(std::int32_t AInputProductType) {
  if (AInputProductType == Input3DProductType) return pt3D;
  if (AInputProductType == Input2DXProductType) return pt2DX;
  return ptUnsupported;
}

bool TCompatibilityChecker::Check(const TProjectDir& AProjectDir, std::string& AErrorMessage) {
  AErrorMessage.clear();
  // Must precede the file reads: the test in CheckVersion comes too late for a project whose
  // information file is missing. The ALWAYS_FAIL toggle is tested only there, so such a project is
  // refused with VPI even when that toggle is set.
  if (GetHiddenSetting(AlwaysPassToggle)) return true;
  const std::string vpi = AProjectDir.VPI();
  TVistarProjectInformation information;
  bool loaded = false;
  try {
    loaded = FileExistsIgnoringCase(vpi) && information.Load(vpi);
    // Bytes without the "Project" section are no project information (not an old project of version 0).
    if (loaded) {
      TMemIniFile ini;
      ini.LoadFromFile(ExistingFileIgnoringCase(vpi));
      loaded = ini.SectionExists("Project");
    }
  } catch (const Exception&) {
    // Needed although the flag starts as false: Load may have succeeded before the second read
    // raised.
    loaded = false;
  }
  if (!loaded)
    return Refuse(AErrorMessage, {NotSupportedLine(), "", Format(TranslateText("%s could not be loaded."), {vpi})},
                  "VPI");
  const TProductType product = ProductTypeOfProjectType(AProjectDir.ProjectType());
  // Either file alone marks the project as old, whatever version its information file states.
  if (FileExistsIgnoringCase(AProjectDir.HIS()) || FileExistsIgnoringCase(AProjectDir.SIS()))
    return Refuse(AErrorMessage, {OlderVersionLine(product)}, "OLD_PROJECT; CODE=CPS");
  return CheckVersion(product, information.ProjectInformation().Version(),
                      information.ProjectInformation().UnitSystemVersion(), false, AErrorMessage);
}

bool TCompatibilityChecker::Check(const TIOCommunicationData& AIOCommunicationData) {
  std::string discarded;
  return CheckVersion(ProductTypeOfInputProduct(AIOCommunicationData.InputProductType),
                      AIOCommunicationData.InputCompatibilityVersion,
                      AIOCommunicationData.InputCompatibilityUnitSystemVersion, true, discarded);
}

}  // namespace qvx
