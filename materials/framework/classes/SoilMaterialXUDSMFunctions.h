// The parameters of user-defined soil models. A soil whose model is
// user-defined names a library ("DllFileDirect") and a model in it
// ("ModelInDLLDirect"); only the library knows the model's parameters (number,
// names, units), as the scan of user libraries reports them (UserDLLs()). Each
// parameter becomes a stored double "User<i>" in the persistent collection
// "UserDefinedParameters" and a derived one of the same name in the derived
// collection of that name, which reads and writes the stored one.
//
// Declarations are made once per (library, model) and parameter and shared by
// every material of that library and model until the process ends (library and
// model names compare without regard to ASCII case). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/SystemOfUnits.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TMXPropertyCollection;
class TQvxObject;

QVX_DECLARE_EXCEPTION(EMXSoilUDSMFunctionsException, Exception);

class TMXSoilUDSMFunctions {
public:
  TMXSoilUDSMFunctions() = delete;

  static constexpr int kMinParameterIndex = 1;
  static constexpr int kMaxParameterIndex = 50;

  using TEnumNameProc = std::function<void(const std::string& AName)>;
  using TEnumDefinitionProc = std::function<void(const std::string& AName, const std::string& ACaption)>;
  using TEnumDeclarationProc =
      std::function<void(const std::string& AName, const std::string& AUnitText, const std::string& ACaption)>;

  // "User<AIndex>" and "User parameter <AIndex>"; EMXSoilUDSMFunctionsException
  // "The UDSM parameter index %s is not within the supported range [%s %s]!"
  // for an index outside 1 to 50.
  static std::string GetUserParameterName(int AIndex);
  static std::string GetUserParameterCaption(int AIndex);
  // The names, captions, or both, of the indexes 1 to 50 in order.
  static void EnumerateUserParametersNames(const TEnumNameProc& AEnumProc);
  static void EnumerateUserParametersCaptions(const TEnumNameProc& AEnumProc);
  static void EnumerateUserParametersDefinitions(const TEnumDefinitionProc& AEnumProc);
  // Per parameter of the model, in order: (User<i>, the library's unit text,
  // the library's parameter name). Nothing for a library or model the scan
  // does not know; the range error at a 51st parameter.
  static void EnumerateUserParametersDeclarations(const std::string& ADLLName, const std::string& AModelName,
                                                  const TEnumDeclarationProc& AEnumProc);

  // Appends the library names in scan order.
  static void GetUserDLLNames(std::vector<std::string>& AList);
  // Appends every model name of every library, each text once.
  static void GetUserModelNames(std::vector<std::string>& AList);
  // Appends the model names of one library, duplicates kept; nothing for an unknown library.
  static void GetUserModelNamesForDLL(std::vector<std::string>& AList, const std::string& ADLLName);

  // The unit text with "_", "@", "#", "^" and blanks removed, upper-cased and
  // looked up in the unit table; qtDummy for a text not in it.
  static TQuantityType UnitTextToQuantityType(const std::string& AUnitText);

  // Creates the persistent and the derived parameters of the model in the
  // material of AObjectInHierarchy; a value of the same persistent name in
  // AValuesContainer (may be null) is copied into the new stored parameter.
  static void CreateUserParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName,
                                   const std::string& AModelName, TQvxObject* AValuesContainer);
  // Only the stored parameters, directly in ATargetUserFeature (no values).
  static void CreateUserPersistentParametersInUserFeature(TMXPropertyCollection* ATargetUserFeature,
                                                          const std::string& ADLLName, const std::string& AModelName);
  // Only the derived parameters; the stored declarations are made first where
  // the cache lacks them.
  static void PopulateUserDerivedParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName,
                                            const std::string& AModelName);
  // Removes every user parameter from the material's user-defined parameter
  // collections (derived ones first), keeping what every collection has.
  static void ResetUserParameters(TQvxObject* AObjectInHierarchy);

  // Puts the material's service of user parameters in place (or takes it away).
  static void InstallUDSMParametersService(bool AInstall);
};

}  // namespace qvx
