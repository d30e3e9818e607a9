// TCompatibilityChecker: whether this program may open a project, by edition
// and by the project's file and unit-system versions; on a refusal the text the
// user is shown says why. The project manager asks it right after reading the
// project; a request of the input program is checked against the current
// version only.
//
// A refusal's text is a list of lines, each followed by CR LF: "Compatibility
// error.", an empty line, the reason, an empty line and the line naming the
// knowledge-base key of the case (VPI, OLD_PROJECT; CODE=CPS, TOGGLE, LEGACY,
// UNSUPPORTED, OTHER_PRODUCT, OLD_PROJECT; CODE=n, NEW_PROJECT; CODE=n). A
// project whose unit system is too old gets the way to convert it instead of a
// key. The hidden toggles VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS and
// ..._ALWAYS_FAIL force the answer (PASS wins).
#pragma once

#include <cstdint>
#include <string>

#include "loaders/resultfiles/VersionCompatibility.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TIOCommunicationData;
class TProjectDir;

class TCompatibilityChecker {
public:
  TCompatibilityChecker() = delete;

  // The edition of the running program: the program's setting
  // (GetExecutableProductTypeSetting), not its file name, so that one
  // executable opens both editions unless the start says otherwise.
  static VersionCompatibility::TProductType DetermineExecutableProductType();

  // Whether the project of the directory may be opened; AErrorMessage is empty
  // on true and says why on false. Reads the project-information file; never raises.
  static bool Check(const TProjectDir& AProjectDir, std::string& AErrorMessage);
  // The version rule for a request of the input program (only the current
  // version passes); the message is discarded.
  static bool Check(const TIOCommunicationData& AIOCommunicationData);

  // The edition of a project type, and of the project type an input program names.
  static VersionCompatibility::TProductType ProductTypeOfProjectType(TProjectType AProjectType);
  static VersionCompatibility::TProductType ProductTypeOfInputProduct(std::int32_t AInputProductType);
};

}  // namespace qvx
