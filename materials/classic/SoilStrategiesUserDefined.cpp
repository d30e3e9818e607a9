// The user-defined soil-model strategy: a model of an outside library of the
// process-wide UserDLLs list, chosen by library and model name. The strategy
// offers both as choice lists, shows as many of its fifty user parameters as
// the model has, and derives the interface stiffness with a fixed Poisson's ratio.
#include <algorithm>

#include "core/Translate.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/SoilStrategySupport.h"
#include "materials/classic/UserDLLs.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace soil_strategies_user_defined {

// What the remembered names hold before the first update.
constexpr const char* kUDNoName = "EMPTY__";
constexpr double kUDDefaultPRef = 100.0;
// The Poisson's ratio of interfaces: E_oed,ref = 2 G_ref (1 - nu) / (1 - 2 nu), 11 G_ref.
constexpr double kUDInterfaceNu = 0.45;
// User parameter k is stored at this position plus k.
constexpr std::int32_t kUDUserIndexBase = 29;
constexpr double kUDInterfaceTolerance = 1e-5;

// Strips spaces only, not tabs or line ends. A text of nothing but spaces becomes empty, which
// Validate treats as no choice made.
std::string trimmed(const std::string& AText) {
  const auto first = AText.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return AText.substr(first, AText.find_last_not_of(' ') - first + 1);
}

}  // namespace soil_strategies_user_defined

using namespace soil_strategies_user_defined;
using namespace soil_strategy_support;

TQvxIntrinsicPropertyDeclarationList* TMatSoilUserDefinedStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddMaterialIntrinsicPropertyDeclaration(list, ppUserDLLName, &TIPUdsmList::StaticClassType(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppUserModel, &TIPTextFromList::StaticClassType(), advanced);
  return list;
}

void TMatSoilUserDefinedStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppEOedRef, kDerivedIndexInArray);
  AddParameter(ppPower, kDerivedIndexInArray);
  AddParameter(ppPref, kDerivedIndexInArray);
  // User parameters 1, 2 and 50 land at positions 30, 31 and 79. They share one kind, and k as the
  // identifier is what lets updateUserParameterVisibility find each of them.
  for (int k = 1; k <= kUserParameterCount; ++k)
    AddParameter(ppUser, kUDUserIndexBase + k, true, true, k, &TMatParameterUserDefined::StaticClassType());
}

// Null if the strategy has no such property or it is of another type; callers must check. DLLName
// and UserModelName turn that case into an empty text.
TIPTextFromList* TMatSoilUserDefinedStrategy::dllNameProperty() const {
  return dynamic_cast<TIPTextFromList*>(
      const_cast<TMatSoilUserDefinedStrategy*>(this)->OwnPropertyOfKind(ppUserDLLName));
}

TIPTextFromList* TMatSoilUserDefinedStrategy::userModelProperty() const {
  return dynamic_cast<TIPTextFromList*>(const_cast<TMatSoilUserDefinedStrategy*>(this)->OwnPropertyOfKind(ppUserModel));
}

std::string TMatSoilUserDefinedStrategy::DLLName() const {
  const TIPTextFromList* property = dllNameProperty();
  return property ? property->GetValue() : std::string();
}

std::string TMatSoilUserDefinedStrategy::UserModelName() const {
  const TIPTextFromList* property = userModelProperty();
  return property ? property->GetValue() : std::string();
}

std::string TMatSoilUserDefinedStrategy::FullyQualifiedUserModelName() const {
  return Format("%s - %s", {DLLName(), UserModelName()});
}

void TMatSoilUserDefinedStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  // A placeholder rather than an empty text, so that the first UpdateParameters sees a change even
  // when no library or model has been chosen.
  FOldSelectedDLLName = kUDNoName;
  FOldSelectedUserModel = kUDNoName;
  SetParValue(ppUDPRef, kUDDefaultPRef);
  if (TIPTextFromList* libraries = dllNameProperty()) {
    // Emptied first, so that initialising again does not list the libraries twice.
    libraries->Clear();
    const TUserDLLs& dlls = UserDLLs();
    for (std::int32_t i = 0; i < dlls.Count(); ++i) libraries->AddListItem(dlls.GetUserDLLName(i));
  }
}

double TMatSoilUserDefinedStrategy::DefaultK0ForModel() { return CalcJakyK0(0.0); }

void TMatSoilUserDefinedStrategy::refillModelList() {
  TIPTextFromList* models = userModelProperty();
  if (!models) return;
  models->Clear();
  const std::string library = DLLName();
  const TUserDLLs& dlls = UserDLLs();
  const std::string current = models->GetValue();
  bool found = false;
  for (std::int32_t i = 0; i < dlls.UserModelCount(library); ++i) {
    const std::string caption = dlls.UserModelCaption(library, i);
    models->AddListItem(caption);
    found = found || SameTextAscii(caption, current);
  }
  // A name that the chosen library does not offer gives way to the first entry of the list.
  if (!found) models->SetValue(models->GetListItem(0));
}

void TMatSoilUserDefinedStrategy::updateUserParameterVisibility(TMatPropKind T) {
  // No model description counts as no parameters, which hides all of them.
  const auto count = FUserModel ? static_cast<int>(FUserModel->Parameters.size()) : 0;
  const TMatSoil* soil = MatSoil();
  if (!soil) return;
  for (int k = 1; k <= kUserParameterCount; ++k) {
    TMatParameter* parameter = soil->GetParameterWithID(ppUser, k);
    if (!parameter) continue;
    // A model with three parameters shows numbers 1 to 3 and hides the rest.
    parameter->SetVisible(count >= k);
    // After a change of model the old numbers would be read as parameters with another meaning, so
    // they go back to 0, hidden ones included. On ppInitialize the values are kept.
    if (T != ppInitialize) parameter->Value()->SetPresentationValue(0.0);
  }
}

// G_ref and the interface stiffness convert into each other, but one call runs one direction only:
// a G_ref of 1000 gives 11000, and 11000 gives 1000 back. The library is handled before the model,
// because refilling the model list can change the model name that is compared last.
void TMatSoilUserDefinedStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // 1. The interface stiffness.
  if (T == ppInitialize || T == ppGRef)
    SetParValue(ppEOedRef, 2 * ParValue(ppGRef) * (1 - kUDInterfaceNu) / (1 - 2 * kUDInterfaceNu));
  else if (T == ppEOedRef)
    SetParValue(ppGRef, 0.5 * ParValue(ppEOedRef) * (1 - 2 * kUDInterfaceNu) / (1 - kUDInterfaceNu));
  // 2.-3.
  TIPTextFromList* models = userModelProperty();
  // Without a library there are no models to choose from, so the model choice is locked and the
  // stored index becomes 0. A model that is not in the list also gives 0 rather than a negative
  // index.
  const bool noLibrary = DLLName().empty();
  if (models) models->SetReadOnly(noLibrary);
  if (T == ppUserModel)
    if (auto* index = dynamic_cast<TIPInteger*>(soil.GetIntrinsicPropertyByEnum(ppUserDefinedIndex)))
      index->SetValue(noLibrary || !models ? 0 : std::max(models->ValueAsIndex(), 0));
  // 4. The model list follows the library.
  if (const std::string library = DLLName(); library != FOldSelectedDLLName)
    TryFinally([&] { refillModelList(); }, [&] { FOldSelectedDLLName = library; });
  // 5.
  UpdateUndrainedBehaviour(soil, T);
  // 6. The model description follows the model.
  if (const std::string model = UserModelName(); model != FOldSelectedUserModel)
    TryFinally(
        [&] {
          // The description is looked up before the visibility update, which reads the parameter
          // count from it. The name is remembered even if this throws, so the same change is not
          // tried again on the next update.
          FUserModel = UserDLLs().UserModel(DLLName(), model);
          updateUserParameterVisibility(T);
        },
        [&] { FOldSelectedUserModel = model; });
}

void TMatSoilUserDefinedStrategy::AssignFromStrategy(TMatSoilStrategy* ASource) {
  inherited::AssignFromStrategy(ASource);
  auto* source = dynamic_cast<TMatSoilUserDefinedStrategy*>(ASource);
  if (!source) return;
  // The list has to be rebuilt from this strategy's own library name, since the inherited
  // assignment does not go through UpdateParameters here.
  refillModelList();
  FUserModel = source->FUserModel;
  // Passing ppInitialize keeps the user parameter values; any other kind would set them to 0.
  updateUserParameterVisibility(ppInitialize);
  // With the source's remembered names, the next update sees no change as long as the choices
  // match, and so does not reset the user parameters.
  FOldSelectedDLLName = source->FOldSelectedDLLName;
  FOldSelectedUserModel = source->FOldSelectedUserModel;
}

void TMatSoilUserDefinedStrategy::UpdateInterfaceStiffness() {
  inherited::UpdateInterfaceStiffness();
  if (!MatSoil()) return;
  auto* stiffness = dynamic_cast<TIPEnumeration*>(MatSoil()->GetIntrinsicPropertyByEnum(ppInterfaceStiffness));
  // A missing stiffness property counts as automatic, so the interface parameters are then shown.
  const bool automatic = !stiffness || stiffness->GetIntValue() == static_cast<std::int32_t>(isevAutomatic);
  for (TMatPropKind kind : {ppEOedRef, ppUDPower, ppUDPRef}) SetParVisible(kind, automatic);
}

bool TMatSoilUserDefinedStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  const auto report = [&](bool ACondition, const char* AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, TranslateText(AText), AValidateEventFunc, AKind, AContinueValidating,
                          result);
  };
  // 1.-2.
  ReportValidationIssue(strategyNotPositive(ParValue(ppEOedRef), kUDInterfaceTolerance), veError,
                        strategyLines("Interface stiffness is zero!", "Enter proper shear modulus."),
                        AValidateEventFunc, ppEOedRef, AContinueValidating, result);
  // Shares the interface checks of another model instead of repeating them; findings go into the
  // same result.
  TMatSoilModifiedCamClayStrategy::ValidateInterface(soil, AValidateEventFunc, AContinueValidating, result);
  // 3. The first of the choice findings.
  const TUserDLLs& dlls = UserDLLs();
  const std::string library = DLLName();
  const std::string model = UserModelName();
  bool libraryKnown = false;
  // The whole name must match exactly, as for the model below. An unknown library is looked up all
  // the same, but the chain further down reports the library first.
  for (std::int32_t i = 0; i < dlls.Count() && !libraryKnown; ++i) libraryKnown = dlls.GetUserDLLName(i) == library;
  bool modelKnown = false;
  for (std::int32_t i = 0; i < dlls.UserModelCount(library) && !modelKnown; ++i)
    modelKnown = dlls.UserModelCaption(library, i) == model;
  // The order runs from cause to consequence: a missing or unknown library hides the findings
  // about the model, so the user gets one message to act on at a time.
  if (trimmed(library).empty()) report(true, "User-defined model DLL file not selected", ppUserDLLName);
  else if (!libraryKnown) report(true, "User-defined model DLL file not found", ppUserDLLName);
  else if (trimmed(model).empty()) report(true, "User-defined Model in DLL not selected", ppUserModel);
  else if (!modelKnown) report(true, "Material model not found in User-defined DLL", ppUserModel);
  return result;
}

}  // namespace qvx
