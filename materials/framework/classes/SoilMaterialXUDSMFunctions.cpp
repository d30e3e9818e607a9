/*
 * Gives a user-defined soil the parameters that its DLL model declares, as pairs of properties: a
 * stored one in the internal collection tree, and a derived one in the user tree that reads and
 * writes the stored one of the same name. The model's parameter list comes from UserDLLs and
 * passes through EnumerateUserParametersDeclarations, on which the creating methods build.
 * Property declarations are made once per library, model and name and kept in two process-wide
 * caches. CreateUserParameters makes both halves of a pair, while
 * CreateUserPersistentParametersInUserFeature and PopulateUserDerivedParameters make one half
 * each.
 */
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"

#include <cfloat>
#include <memory>
#include <unordered_map>
#include <utility>

#include "materials/classic/UserDLLs.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/IPUserDefinedParameter.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/VarRec.h"

namespace qvx {

namespace soil_material_x_udsm {

// Library and model; equal without regard to ASCII case.
struct TDLLIdentification {
  std::string DLLName;
  std::string ModelName;
};

// Serves the map as hash and as equality, so both must fold ASCII case alike, or one library
// written in two ways could get two entries. The hash joins the names without a separator: "ab"
// with "c" and "a" with "bc" share a hash, but the field-by-field equality still tells them apart.
struct TDLLIdentificationComparer {
  bool operator()(const TDLLIdentification& A, const TDLLIdentification& B) const {
    return SameTextAscii(A.DLLName, B.DLLName) && SameTextAscii(A.ModelName, B.ModelName);
  }
  std::size_t operator()(const TDLLIdentification& A) const {
    return std::hash<std::string>()(AsciiLowerCase(A.DLLName + A.ModelName));
  }
};

using TDeclarationCache = std::unordered_map<TDLLIdentification, std::unique_ptr<TQvxIntrinsicPropertyDeclarationList>,
                                             TDLLIdentificationComparer, TDLLIdentificationComparer>;

// Keys are in the form UnitTextToQuantityType produces: upper case, without spaces, carets or the
// other dropped signs. A new key with a ^ or a small letter would not be found.
const std::unordered_map<std::string, TQuantityType>& unitTable() {
  static const std::unordered_map<std::string, TQuantityType> table = {
      {"F/L2", qtPressure},
      {"FL2/L", qtBendingStiffnessPerLength},
      {"L", qtLength},
      {"/L", qtPerLength},
      {"1/L", qtPerLength},
      {"F/L", qtLinload},
      {"FL/L", qtBendingMomentPerLength},
      {"F", qtForce},
      {"L/T", qtSpeed},
      {"F/L3", qtVolumetricWeight},
      {"F/L2/L", qtPressurePerLength},
      {"F/L/L", qtLinloadPerLength},
      {"L2/F", qtPerPressure},
      {"L2", qtArea},
      {"L4", qtLength4},
      {"L2/T", qtKinematicViscosity},
      {"DEG", qtAngle},
      {"T", qtTime},
      {"/T", qtPerTime},
      {"1/T", qtPerTime},
      {"%", qtPercentage},
      {"TEMP", qtTemperature},
      {"/TEMP", qtPerTemperature},
      {"1/TEMP", qtPerTemperature},
      {"TEMPINKELVIN", qtTemperatureAlwaysKelvin},
      {"F/L2/TEMP", qtPressurePerTemperature},
  };
  return table;
}

// Filled through persistentDeclaration alone, which is what makes the downcast there valid; the
// derived cache holds another declaration type and must stay separate.
TDeclarationCache& persistentCache() {
  static TDeclarationCache cache;
  return cache;
}

TDeclarationCache& derivedCache() {
  static TDeclarationCache cache;
  return cache;
}

// The entry of (library, model), made empty on first use.
TQvxIntrinsicPropertyDeclarationList* entryOf(TDeclarationCache& ACache, const std::string& ADLLName,
                                              const std::string& AModelName) {
  // The list sits behind a unique_ptr, so the returned pointer survives a rehash when further
  // models enter the map. The spelling of the first request stays as the key.
  auto& entry = ACache[TDLLIdentification{ADLLName, AModelName}];
  if (!entry) entry = std::make_unique<TQvxIntrinsicPropertyDeclarationList>();
  return entry.get();
}

TIPUserDefinedParameterDeclaration* persistentDeclaration(const std::string& ADLLName, const std::string& AModelName,
                                                          const std::string& AName, const std::string& AUnitText,
                                                          const std::string& ACaption) {
  TQvxIntrinsicPropertyDeclarationList* list = entryOf(persistentCache(), ADLLName, AModelName);
  // The first request for a name fixes its unit and caption; later calls get that declaration
  // back, and their AUnitText and ACaption go unused. The limits span the whole finite range of
  // double.
  if (!list->HasDeclarationFor(AName))
    list->Add(std::make_unique<TIPUserDefinedParameterDeclaration>(
        AName, TQvxIntrinsicPropertyConfig{}, -DBL_MAX, DBL_MAX,
        TMXSoilUDSMFunctions::UnitTextToQuantityType(AUnitText), ACaption, -1));
  return static_cast<TIPUserDefinedParameterDeclaration*>(list->GetDeclarationFor(AName));
}

// Takes configuration, limits and quantity from the stored declaration so that both halves agree,
// which is why the stored one must exist first. The value itself goes through the two callbacks to
// the stored property.
TIPUserDefinedParameter_DerivedExternalDeclaration* derivedDeclaration(
    const std::string& ADLLName, const std::string& AModelName, const std::string& AName, const std::string& ACaption,
    const TIPUserDefinedParameterDeclaration& AStored) {
  TQvxIntrinsicPropertyDeclarationList* list = entryOf(derivedCache(), ADLLName, AModelName);
  if (!list->HasDeclarationFor(AName)) {
    // The callbacks live on in the cached declaration after this call returns, so they capture a
    // copy; AName is a reference and may be gone by then.
    const std::string name = AName;
    list->Add(std::make_unique<TIPUserDefinedParameter_DerivedExternalDeclaration>(
        AName, AStored.Configuration(), AStored.Min(), AStored.Max(), AStored.QuantityType(),
        [name](TIPDouble* AProperty) { return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, name); },
        [name](TIPDouble* AProperty, double AValue) {
          TMaterialXTools::SetInternalPropertyValueFrom(AProperty, name, AValue);
        },
        ACaption, -1));
  }
  return static_cast<TIPUserDefinedParameter_DerivedExternalDeclaration*>(list->GetDeclarationFor(AName));
}

// Adds a property of ADeclaration to every collection of exactly AClass in the
// tree of ARoot (the collection, then its user features, depth first); the
// last one made, or null when there is no such collection.
TQvxIntrinsicProperty* placeInTree(TMXPropertyCollection* ARoot, const TMXPropertyCollectionClass* AClass,
                                   TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  if (!ARoot) return nullptr;
  TQvxIntrinsicProperty* last = nullptr;
  TMaterialXTools::EnumeratePropertyCollections(ARoot, [&](TMXPropertyCollection* ACollection) {
    // Class objects are compared by address, so a collection of a subclass does not match and gets
    // no property.
    if (&ACollection->ClassType() == AClass) {
      QvxPtr<TQvxIntrinsicProperty> property = ADeclaration->CreateInstanceOfProperty(ACollection);
      // The raw pointer is taken before the move, because the collection takes the property over
      // and the local pointer must not be used afterwards.
      last = property.get();
      ACollection->AddIntrinsicProperty(std::move(property));
    }
    return false;
  });
  return last;
}

const TMXPropertyCollectionClass* persistentParametersClass() {
  return &TMXPropertyCollection_Soil_Persistent_UserDefinedParameters::StaticClassType();
}

const TMXPropertyCollectionClass* derivedParametersClass() {
  return &TMXPropertyCollection_Soil_Derived_UserDefinedParameters::StaticClassType();
}

void checkIndex(int AIndex) {
  if (AIndex < TMXSoilUDSMFunctions::kMinParameterIndex || AIndex > TMXSoilUDSMFunctions::kMaxParameterIndex)
    throw EMXSoilUDSMFunctionsException(
        Format("The UDSM parameter index %s is not within the supported range [%s %s]!",
               {std::to_string(AIndex), std::to_string(TMXSoilUDSMFunctions::kMinParameterIndex),
                std::to_string(TMXSoilUDSMFunctions::kMaxParameterIndex)}));
}

// The material's service for assignments between user-defined soils.
class TUDSMParametersService : public IUDSMParametersService {
public:
  void EnumerateUserParametersDeclarations(const std::string& ADLLName, const std::string& AModelName,
                                           const std::function<void(const std::string& AName)>& AEnumProc) override {
    TMXSoilUDSMFunctions::EnumerateUserParametersDeclarations(
        ADLLName, AModelName,
        [&](const std::string& AName, const std::string&, const std::string&) { AEnumProc(AName); });
  }
  void CreateUserParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName, const std::string& AModelName,
                            TQvxObject* AValuesContainer) override {
    TMXSoilUDSMFunctions::CreateUserParameters(AObjectInHierarchy, ADLLName, AModelName, AValuesContainer);
  }
};

}  // namespace soil_material_x_udsm

using namespace soil_material_x_udsm;

// Index 3 gives "User3". The text is also the key for cached declarations and for finding stored
// values, so a change of its form would cut the link to properties that carry the old names.
std::string TMXSoilUDSMFunctions::GetUserParameterName(int AIndex) {
  checkIndex(AIndex);
  return "User" + std::to_string(AIndex);
}

std::string TMXSoilUDSMFunctions::GetUserParameterCaption(int AIndex) {
  checkIndex(AIndex);
  return "User parameter " + std::to_string(AIndex);
}

void TMXSoilUDSMFunctions::EnumerateUserParametersNames(const TEnumNameProc& AEnumProc) {
  for (int i = kMinParameterIndex; i <= kMaxParameterIndex; ++i) AEnumProc(GetUserParameterName(i));
}

void TMXSoilUDSMFunctions::EnumerateUserParametersCaptions(const TEnumNameProc& AEnumProc) {
  for (int i = kMinParameterIndex; i <= kMaxParameterIndex; ++i) AEnumProc(GetUserParameterCaption(i));
}

void TMXSoilUDSMFunctions::EnumerateUserParametersDefinitions(const TEnumDefinitionProc& AEnumProc) {
  for (int i = kMinParameterIndex; i <= kMaxParameterIndex; ++i)
    AEnumProc(GetUserParameterName(i), GetUserParameterCaption(i));
}

// Empty names, or a model that UserDLLs does not find, lead to no calls and no error, so the
// methods built on this one then create nothing.
void TMXSoilUDSMFunctions::EnumerateUserParametersDeclarations(const std::string& ADLLName,
                                                               const std::string& AModelName,
                                                               const TEnumDeclarationProc& AEnumProc) {
  if (ADLLName.empty() || AModelName.empty()) return;
  PUserModel model = UserDLLs().UserModel(ADLLName, AModelName);
  if (!model) return;
  // A copy: the procedure may do anything, the list stays as it was read.
  const TUserParamArray parameters = model->Parameters;
  // The list counts from 0 and the names from 1, so entry 0 becomes User1. The QuantityType field
  // carries the unit text that UnitTextToQuantityType reads later. An entry past
  // kMaxParameterIndex throws in GetUserParameterName, after the earlier ones have been handed to
  // the procedure.
  for (std::size_t p = 0; p < parameters.size(); ++p)
    AEnumProc(GetUserParameterName(static_cast<int>(p) + 1), parameters[p].QuantityType, parameters[p].Name);
}

void TMXSoilUDSMFunctions::GetUserDLLNames(std::vector<std::string>& AList) {
  const TUserDLLs& libraries = UserDLLs();
  for (std::int32_t i = 0; i < libraries.Count(); ++i) AList.push_back(libraries.GetUserDLLName(i));
}

void TMXSoilUDSMFunctions::GetUserModelNames(std::vector<std::string>& AList) {
  const TUserDLLs& libraries = UserDLLs();
  for (std::int32_t i = 0; i < libraries.Count(); ++i) {
    const std::string& library = libraries.GetUserDLLName(i);
    for (std::int32_t m = 0; m < libraries.UserModelCount(library); ++m) {
      std::string caption = libraries.UserModelCaption(library, m);
      bool listed = false;
      // Entries the caller put in beforehand count too. The first spelling stays: after "Sand", a
      // later "SAND" is skipped.
      for (const std::string& entry : AList)
        if (SameTextAscii(entry, caption)) listed = true;
      if (!listed) AList.push_back(std::move(caption));
    }
  }
}

// Doubles are not filtered here, unlike in GetUserModelNames, so with an AList that starts empty,
// position m is model index m of the library.
void TMXSoilUDSMFunctions::GetUserModelNamesForDLL(std::vector<std::string>& AList, const std::string& ADLLName) {
  const TUserDLLs& libraries = UserDLLs();
  for (std::int32_t m = 0; m < libraries.UserModelCount(ADLLName); ++m)
    AList.push_back(libraries.UserModelCaption(ADLLName, m));
}

TQuantityType TMXSoilUDSMFunctions::UnitTextToQuantityType(const std::string& AUnitText) {
  std::string key;
  key.reserve(AUnitText.size());
  // "f/l^2" becomes "F/L2" and gives qtPressure; "F / L^2 / temp" becomes "F/L2/TEMP". Text that
  // is empty or not in the table gives qtDummy.
  for (char c : AUnitText)
    if (c != '_' && c != '@' && c != '#' && c != '^' && c != ' ') key.push_back(AsciiUpperChar(c));
  const auto found = unitTable().find(key);
  return found == unitTable().end() ? qtDummy : found->second;
}

void TMXSoilUDSMFunctions::CreateUserParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName,
                                                const std::string& AModelName, TQvxObject* AValuesContainer) {
  EnumerateUserParametersDeclarations(
      ADLLName, AModelName, [&](const std::string& AName, const std::string& AUnitText, const std::string& ACaption) {
        TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObjectInHierarchy);
        // Ends this parameter's callback, not the enumeration; the names that follow are still
        // visited.
        if (!material) return;
        TIPUserDefinedParameterDeclaration* stored =
            persistentDeclaration(ADLLName, AModelName, AName, AUnitText, ACaption);
        // The stored half goes first: the derived declaration takes its limits from it, and the
        // derived property reads its value by name.
        TQvxIntrinsicProperty* placed =
            placeInTree(material->GetInternalMXPropertyCollection(), persistentParametersClass(), stored);
        // Values travel by name alone: User2 of AValuesContainer fills the new User2, even if the
        // two models mean different things by it. With no container, no namesake or a failed
        // SaveValue, the new property is left as created.
        if (placed && AValuesContainer)
          if (TQvxIntrinsicProperty* source = TMaterialXTools::GetInternalPropertyFrom(AValuesContainer, AName)) {
            TVarRec value;
            if (source->SaveValue(value)) placed->LoadValue(value);
          }
        placeInTree(material->GetUserMXPropertyCollection(), derivedParametersClass(),
                    derivedDeclaration(ADLLName, AModelName, AName, ACaption, *stored));
      });
}

// Fills the given feature directly, with no search in the tree, no check of its class and no
// derived half; PopulateUserDerivedParameters can add that half later.
void TMXSoilUDSMFunctions::CreateUserPersistentParametersInUserFeature(TMXPropertyCollection* ATargetUserFeature,
                                                                       const std::string& ADLLName,
                                                                       const std::string& AModelName) {
  if (!ATargetUserFeature) return;
  EnumerateUserParametersDeclarations(
      ADLLName, AModelName, [&](const std::string& AName, const std::string& AUnitText, const std::string& ACaption) {
        ATargetUserFeature->AddIntrinsicProperty(persistentDeclaration(ADLLName, AModelName, AName, AUnitText, ACaption)
                                                     ->CreateInstanceOfProperty(ATargetUserFeature));
      });
}

// Adds the derived half alone and leaves stored values untouched, for a material whose stored
// parameters are already in place.
void TMXSoilUDSMFunctions::PopulateUserDerivedParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName,
                                                         const std::string& AModelName) {
  EnumerateUserParametersDeclarations(
      ADLLName, AModelName, [&](const std::string& AName, const std::string& AUnitText, const std::string& ACaption) {
        TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObjectInHierarchy);
        if (!material) return;
        // The stored declaration is made here when no stored collection was read before.
        TIPUserDefinedParameterDeclaration* stored =
            persistentDeclaration(ADLLName, AModelName, AName, AUnitText, ACaption);
        placeInTree(material->GetUserMXPropertyCollection(), derivedParametersClass(),
                    derivedDeclaration(ADLLName, AModelName, AName, ACaption, *stored));
      });
}

void TMXSoilUDSMFunctions::ResetUserParameters(TQvxObject* AObjectInHierarchy) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObjectInHierarchy);
  if (!material) return;
  // Derived collections are handled before the stored ones, because derived properties read
  // through to stored values of the same name: the readers go before their source.
  for (const auto& entry : {std::pair{material->GetUserMXPropertyCollection(), derivedParametersClass()},
                            std::pair{material->GetInternalMXPropertyCollection(), persistentParametersClass()}}) {
    TMXPropertyCollection* root = entry.first;
    const TMXPropertyCollectionClass* collectionClass = entry.second;
    if (!root) continue;
    // Collections are gathered first and cleaned afterwards, so the tree is not altered while the
    // enumeration is still walking through it.
    std::vector<TMXPropertyCollection*> found;
    TMaterialXTools::EnumeratePropertyCollections(root, [&](TMXPropertyCollection* ACollection) {
      if (&ACollection->ClassType() == collectionClass) found.push_back(ACollection);
      return false;
    });
    for (TMXPropertyCollection* collection : found) TMaterialXFactoryFunctions::RemoveObsoleteIPsFrom(collection);
  }
}

// False sets an empty pointer and so withdraws the service; true installs a new object, which
// holds no state of its own.
void TMXSoilUDSMFunctions::InstallUDSMParametersService(bool AInstall) {
  TQvxSoilMaterialX::SetUDSMParametersService(AInstall ? std::make_shared<TUDSMParametersService>() : nullptr);
}

}  // namespace qvx
