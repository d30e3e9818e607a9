#include "model/QvxLoadingStates.h"

#include "core/Translate.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

using H = TQvxIntrinsicPropertyDeclarationListHelper;

double TPSLoading::DoubleValue(const std::string& AName) const {
  const auto* property = const_cast<TPSLoading*>(this)->Property<TIPDouble>(AName);
  return property ? property->GetValue() : 0.0;
}

void TPSLoading::SetDoubleValue(const std::string& AName, double AValue) {
  if (auto* property = Property<TIPDouble>(AName)) property->SetValue(AValue);
}

TQvxIntrinsicPropertyDeclarationList* TLSStageConstruction::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("SumMstage", {}, 0.001, 1.0, TranslateText("\u03A3M_stage#"));
  return list;
}

void TLSStageConstruction::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetSumMStage(1.0);
}

TQvxIntrinsicPropertyDeclarationList* TLSMinPorePressure::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  H::AddDoubleWithUnit(list, "PStop", {}, 1e-9, 1e9, qtPressure, TranslateText("|P-stop|"));
  return list;
}

void TLSMinPorePressure::ForceIPValues() {
  inherited::ForceIPValues();
  SetPStop(DefaultPStop);
}

TQvxIntrinsicPropertyDeclarationList* TLSDegreeOfConsolid::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  H::AddDoubleWithUnit(list, "ConsolidDegree", {}, 1e-9, 100.0, qtPercentage, TranslateText("Degree of consolidation"));
  return list;
}

void TLSDegreeOfConsolid::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetDegreeOfConsolidation(90.0);
}

TQvxIntrinsicPropertyDeclarationList* TLSTotalMsf::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The symbol starts with U+01A9, as the kernel's own captions of this multiplier do.
  list->Add("SumMsf", {}, 1e-9, 1e9, TranslateText("\u01A9M_sf#"));
  return list;
}

void TLSTotalMsf::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetSumMSF(1.0);
}

TQvxIntrinsicPropertyDeclarationList* TLSIncrementalMsf::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Msf", {}, 1e-9, 1e9, TranslateText("M_sf#"));
  return list;
}

void TLSIncrementalMsf::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetMsf(0.1);
}

const std::vector<TUFStateClass>& LoadingStateClasses() {
  static const std::vector<TUFStateClass> classes{
      &TLSDummy::StaticClassType(),           &TLSStageConstruction::StaticClassType(),
      &TLSMinPorePressure::StaticClassType(), &TLSDegreeOfConsolid::StaticClassType(),
      &TLSTotalMsf::StaticClassType(),        &TLSIncrementalMsf::StaticClassType()};
  return classes;
}

const std::vector<std::string>& LoadingStateStrings() {
  static const std::vector<std::string> strings{
      "<not assigned>",          "Staged construction", "Minimum excess pore pressure",
      "Degree of consolidation", "Target SumMsf",       "Incremental multipliers"};
  return strings;
}

}  // namespace qvx
