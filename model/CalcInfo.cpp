/*
 * Holds the out-of-line parts of TReached and TCalcInfo: their property tables, start values,
 * copying, and the few accessors that do more than read or write a field. Each class describes its
 * properties once in ClassTypeInfo, and CreateIntrinsicPropertyDeclarations turns that table into
 * intrinsic property declarations appended to the inherited ones. Construction runs ResetData, so
 * a new object starts from known values before a loader fills it. Clone creates an object in the
 * same manager and assigns the values to it. TCalcInfo refers to a TReached without owning it, but
 * owns its iteration records.
 */
#include "model/CalcInfo.h"

#include <cstring>
#include <limits>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "model/IPConfigurationModifier.h"

namespace qvx {

using enum TQuantityType_DataModel;

namespace calc_info_detail {

// The texts stand in the order of the TSolverType enumerators, so position 1 is the text of
// stPardiso. A solver added to the enumeration needs its text at the same position here.
const std::vector<std::string>& SolverTypeTexts() {
  static const std::vector<std::string> texts{"Classic (single core iterative)", "Pardiso (multicore direct)",
                                              "Kelvo (multicore iterative)"};
  return texts;
}
// Registration passes only this list, without enumerator names, so a text is tied to its mode by
// position alone. Keep the order in step with TCalculationMode.
const std::vector<std::string>& CalculationModeTexts() {
  static const std::vector<std::string> texts{"Classic", "Advanced", "Flow"};
  return texts;
}

// Shared by the reader and the writer of iteration values, so both accept exactly 0 to 14. The
// negative test matters because the index is multiplied by an unsigned size afterwards, and -1
// would turn into a huge byte offset.
void CheckIterInfoIndex(int AIndex) {
  if (AIndex < 0 || AIndex >= IterInfoValueCount) throw EArgumentOutOfRangeException("Argument out of range");
}

}  // namespace calc_info_detail

// The record is raw bytes, so value AIndex starts at byte AIndex * 8: index 3, the iteration
// number, occupies bytes 24 to 31, and index 14 occupies bytes 112 to 119.
double GetIterInfoValue(const TIterInfo& AInfo, int AIndex) {
  calc_info_detail::CheckIterInfoIndex(AIndex);
  double value = 0.0;
  // Copying the bytes avoids reading them through a double pointer, which would need suitable
  // alignment and break the aliasing rules.
  std::memcpy(&value, AInfo.Data.data() + AIndex * sizeof(double), sizeof(double));
  return value;
}

// Writes the eight bytes that GetIterInfoValue reads for the same index and leaves the other
// values of the record as they are. The index is checked before any byte is touched, so a bad
// index changes nothing.
void SetIterInfoValue(TIterInfo& AInfo, int AIndex, double AValue) {
  calc_info_detail::CheckIterInfoIndex(AIndex);
  std::memcpy(AInfo.Data.data() + AIndex * sizeof(double), &AValue, sizeof(double));
}

// ---------------------------------------------------------------------------
// TReached

const TClassTypeInfo& TReached::ClassTypeInfo() {
  // Needed only while the static table below is built, on the first call; later calls return the
  // finished table.
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  using R = TReached;
  // The class property name and the intrinsic name may differ: PPMax is published as "Pmax" and
  // SumMTime as "Time". Legacy mappings and lookups by intrinsic name have to use the second one.
  // ParentStep carries no intrinsic attribute, as it is a link to another object and not a reached
  // value.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TReached>("TReached")
          .Property("MSf", &R::MSf, &R::SetMSf, IntrinsicAttribute("Msf", "M_sf#", ro))
          .Property("MStage", &R::MStage, &R::SetMStage, IntrinsicAttribute("Mstage", "M_stage#", ro))
          .Property("PPMax", &R::PPMax, &R::SetPPMax,
                    IntrinsicUnitAttribute("Pmax", qtdmStress, "Maximum excess pore pressure", ro))
          .Property("SumMTime", &R::SumMTime, &R::SetSumMTime,
                    IntrinsicUnitAttribute("Time", qtdmTime, "Reached total time", ro))
          .Property("SumMDynTime", &R::SumMDynTime, &R::SetSumMDynTime,
                    IntrinsicUnitAttribute("DynamicTime", qtdmDynamicTime, "Reached total dynamic time", ro))
          .Property("SumMWeight", &R::SumMWeight, &R::SetSumMWeight,
                    IntrinsicAttribute("SumMweight", "\u03A3M_weight#", ro))
          .Property("SumMArea", &R::SumMArea, &R::SetSumMArea, IntrinsicAttribute("SumMarea", "\u03A3M_Area#", ro))
          .Property("SumMSf", &R::SumMSf, &R::SetSumMSf, IntrinsicAttribute("SumMsf", "\u01A9M_sf#", ro))
          .Property("SumMStage", &R::SumMStage, &R::SetSumMStage, IntrinsicAttribute("SumMstage", "\u03A3M_stage#", ro))
          .Property("MArea", &R::MArea, &R::SetMArea, IntrinsicUnitAttribute("MArea", qtdmArea, "M_Area#", ro))
          .Property("ForceX", &R::ForceX, &R::SetForceX,
                    IntrinsicUnitAttribute("ForceX", qtdmPointForce, "ForceX - Reached total force X", ro))
          .Property("ForceY", &R::ForceY, &R::SetForceY,
                    IntrinsicUnitAttribute("ForceY", qtdmPointForce, "ForceY - Reached total force Y", ro))
          .Property("ForceZ", &R::ForceZ, &R::SetForceZ,
                    IntrinsicUnitAttribute("ForceZ", qtdmPointForce, "ForceZ - Reached total force Z", ro))
          .Property("PseudoStaticAccelerationX", &R::PseudoStaticAccelerationX, &R::SetPseudoStaticAccelerationX,
                    IntrinsicUnitAttribute("PseudoStaticAccelerationX", qtdmAccelerationInG,
                                           "Pseudo-static acceleration x", ro))
          .Property("PseudoStaticAccelerationY", &R::PseudoStaticAccelerationY, &R::SetPseudoStaticAccelerationY,
                    IntrinsicUnitAttribute("PseudoStaticAccelerationY", qtdmAccelerationInG,
                                           "Pseudo-static acceleration y", ro))
          .Property("PseudoStaticAccelerationZ", &R::PseudoStaticAccelerationZ, &R::SetPseudoStaticAccelerationZ,
                    IntrinsicUnitAttribute("PseudoStaticAccelerationZ", qtdmAccelerationInG,
                                           "Pseudo-static acceleration z", ro))
          .Property("ExtraPol", &R::ExtraPol, &R::SetExtraPol,
                    IntrinsicAttribute("Extrapolation", "Extrapolation factor", ro))
          .Property("RelStiff", &R::RelStiff, &R::SetRelStiff,
                    IntrinsicAttribute("RelativeStiffness", "Relative stiffness", ro))
          .Property("GlobalError", &R::GlobalError, &R::SetGlobalError,
                    IntrinsicAttribute("GlobalError", "Global error", ro))
          .Property("ParentStep", &R::ParentStep, &R::SetParentStep);
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TReached::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The inherited list comes first, so the declarations of this class are added behind those of
  // the base class. The same list object is extended and returned.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TReached>(list);
  return list;
}

// Each mapping gives the current intrinsic name first and the older name second, so "PStop" leads
// to "Pmax". The first name has to match the one in ClassTypeInfo; renaming a property there means
// changing it here as well.
void TReached::RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
  AddLegacyIPNameMapping(Self, "Time", "ReachedTime");
  AddLegacyIPNameMapping(Self, "ForceX", "ReachedForceX");
  AddLegacyIPNameMapping(Self, "ForceY", "ReachedForceY");
  AddLegacyIPNameMapping(Self, "ForceZ", "ReachedForceZ");
  AddLegacyIPNameMapping(Self, "Pmax", "PStop");
}

void TReached::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  // Raises the sums of weight, area and strength reduction from their field initialisers of 0 to
  // 1. The forces and accelerations are still NaN after this.
  ResetData();
}

void TReached::ResetData() {
  FMSf = 0.0;
  FMStage = 0.0;
  FPPmax = 0.0;
  FSumMTime = 0.0;
  FSumMDynTime = 0.0;
  FSumMStage = 0.0;
  FMArea = 0.0;
  FExtraPol = 0.0;
  FRelStiff = 0.0;
  FGlobalError = 0.0;
  // These three sums start at 1, whereas SumMStage above starts at 0 like the single-step
  // multipliers.
  FSumMWeight = 1.0;
  FSumMArea = 1.0;
  FSumMSf = 1.0;
}

// A field added to the class has to be added to this list too, or it would keep an old number that
// looks like a value read from the source. Since NaN compares unequal even to itself, callers must
// test for it with an is-NaN check and not with ==. The parent step is not changed.
void TReached::SetAllNone() {
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  for (double* value :
       {&FMSf, &FMStage, &FPPmax, &FSumMTime, &FSumMDynTime, &FSumMWeight, &FSumMArea, &FSumMSf, &FSumMStage, &FMArea,
        &FForceX, &FForceY, &FForceZ, &FPseudoStaticAccelerationX, &FPseudoStaticAccelerationY,
        &FPseudoStaticAccelerationZ, &FExtraPol, &FRelStiff, &FGlobalError})
    *value = none;
}

void TReached::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  const auto* source = dynamic_cast<const TReached*>(ASource);
  // A null source or one of another class ends here, with only the inherited part assigned and the
  // nineteen values unchanged.
  if (!source) return;
  // NaN is copied like any number, so a value that the source does not hold is also not held in
  // the copy.
  FMSf = source->FMSf;
  FMStage = source->FMStage;
  FPPmax = source->FPPmax;
  FSumMTime = source->FSumMTime;
  FSumMDynTime = source->FSumMDynTime;
  FSumMWeight = source->FSumMWeight;
  FSumMArea = source->FSumMArea;
  FSumMSf = source->FSumMSf;
  FSumMStage = source->FSumMStage;
  FMArea = source->FMArea;
  FForceX = source->FForceX;
  FForceY = source->FForceY;
  FForceZ = source->FForceZ;
  FPseudoStaticAccelerationX = source->FPseudoStaticAccelerationX;
  FPseudoStaticAccelerationY = source->FPseudoStaticAccelerationY;
  FPseudoStaticAccelerationZ = source->FPseudoStaticAccelerationZ;
  FExtraPol = source->FExtraPol;
  FRelStiff = source->FRelStiff;
  FGlobalError = source->FGlobalError;
}

// The new object first gets its start values and is then overwritten by the assignment. Its parent
// step stays null, because DoAssign does not copy that link; a caller that needs it must set it.
QvxPtr<TReached> TReached::Clone() {
  QvxPtr<TReached> result = Create(GetObjectManager());
  result->Assign(this);
  return result;
}

// ---------------------------------------------------------------------------
// TCalcInfo

const TClassTypeInfo& TCalcInfo::ClassTypeInfo() {
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  // Used for values that are declared but not published: the multiplier factor, the 2D calculation
  // mode, the MaxNIter count and the design approach index.
  const TQvxIntrinsicPropertyConfig hidden{ipkReadOnly, ipkNotPublished};
  using C = TCalcInfo;
  // Built once, on the first call. IsDynamic, IsSafety, IsFullyCoupled and TestableCalculationType
  // are computed from other fields, so they have no setter and no intrinsic attribute. Reached has
  // a setter but no attribute either, since it links to an object. The calculation types, solver
  // and mode are passed as enumerations, while the load type goes through its identifier text.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TCalcInfo>("TCalcInfo")
          .Property("MTime", &C::MTime, &C::SetMTime,
                    IntrinsicUnitAttribute("TimeInterval", qtdmTime, "Time interval", ro))
          .Property("MDynTime", &C::MDynTime, &C::SetMDynTime,
                    IntrinsicUnitAttribute("TimeIntervalSeconds", qtdmDynamicTime, "Dynamic time interval", ro))
          .Property("FacPre", &C::FacPre, &C::SetFacPre,
                    IntrinsicAttribute("MultiplierFactor", "Multiplier factor", hidden))
          .Property("UseTensionCutoff", &C::UseTensionCutoff, &C::SetUseTensionCutoff,
                    IntrinsicAttribute("UseTensionCutoff", "Use tension cut-off", ro))
          .Property("TensionCutoffValue", &C::TensionCutoffValue, &C::SetTensionCutoffValue,
                    IntrinsicAttribute("TensionCutOff", "Tension cut-off", ro))
          .Property("UseCavitationCutoff", &C::UseCavitationCutoff, &C::SetUseCavitationCutoff,
                    IntrinsicAttribute("UseCavitationCutOff", "Use cavitation cut-off", ro))
          .Property("CavitationCutoffValue", &C::CavitationCutoffValue, &C::SetCavitationCutoffValue,
                    IntrinsicAttribute("CavitationCutOff", "Cavitation cut-off", ro))
          .Property("IgnoreSuction", &C::IgnoreSuction, &C::SetIgnoreSuction,
                    IntrinsicAttribute("IgnoreSuction", "Ignore suction", ro))
          .Property("UseUpdatedWaterPressures", &C::UseUpdatedWaterPressures, &C::SetUseUpdatedWaterPressures,
                    IntrinsicAttribute("UseUpdatedWaterPressures", "Updated water pressure", ro))
          .Property("IgnoreUndrainedBehavior", &C::IgnoreUndrainedBehavior, &C::SetIgnoreUndrainedBehavior,
                    IntrinsicAttribute("IgnoreUndrainedBehaviour", "Ignore undr. behaviour (A,B)", ro))
          .Property("IgnoreUndrainedActivatedClusters", &C::IgnoreUndrainedActivatedClusters,
                    &C::SetIgnoreUndrainedActivatedClusters,
                    IntrinsicAttribute("ForceFullyDrainedOnActivation",
                                       "Force fully drained behaviour newly activated clusters", ro))
          .Property("Is3D", &C::Is3D, &C::SetIs3D, IntrinsicAttribute("Is3D", "Is 3D project", ro))
          .Property("Is64Bits", &C::Is64Bits, &C::SetIs64Bits,
                    IntrinsicAttribute("Is64Bit", "Uses 64 bits calculation", ro))
          .Property("CalcMode2D", &C::CalcMode2D, &C::SetCalcMode2D,
                    IntrinsicAttribute("CalculationMode2D", "Calculation mode 2D", hidden))
          .Property("CalculationType", &C::CalculationType, &C::SetCalculationType,
                    IntrinsicAttribute("DeformCalcType", "Calculation type", ro))
          .Property("LoadTypeName", &C::LoadTypeName, &C::SetLoadTypeName,
                    IntrinsicAttribute("LoadingType", "Load type name", ro))
          .Property("UpdatedMesh", &C::UpdatedMesh, &C::SetUpdatedMesh,
                    IntrinsicAttribute("UseUpdatedMesh", "Updated mesh", ro))
          .Property("KernelVersion", &C::KernelVersion, &C::SetKernelVersion,
                    IntrinsicAttribute("KernelVersion", "Kernel version", ro))
          .Property("MaxNIter", &C::MaxNIter, &C::SetMaxNIter,
                    IntrinsicAttribute("MaxNIter", "Max iteration count.", hidden))
          .Property("MaxStepCount", &C::MaxStepCount, &C::SetMaxStepCount,
                    IntrinsicAttribute("MaxStepCount", "Max step count", ro))
          .Property("SubStepCount", &C::SubStepCount, &C::SetSubStepCount,
                    IntrinsicAttribute("SubStepCount", "Sub-step count", ro))
          .Property("ArcLengthControl", &C::ArcLengthControl, &C::SetArcLengthControl,
                    IntrinsicAttribute("ArcLengthControl", "Arc-length control type", ro))
          .Property("MinIter", &C::MinIter, &C::SetMinIter,
                    IntrinsicAttribute("MinIterations", "Minimum number of iterations", ro))
          .Property("MaxIter", &C::MaxIter, &C::SetMaxIter,
                    IntrinsicAttribute("MaxIterations", "Max number of iterations", ro))
          .Property("TolError", &C::TolError, &C::SetTolError,
                    IntrinsicAttribute("ToleratedError", "Tolerated error", ro))
          .Property("RelaxationFactor", &C::RelaxationFactor, &C::SetRelaxationFactor,
                    IntrinsicAttribute("OverRelaxation", "Over-relaxation factor", ro))
          .Property("HasDesignApproachInfo", &C::HasDesignApproachInfo, &C::SetHasDesignApproachInfo,
                    IntrinsicAttribute("HasDesignApproach", "Has design approach information.", ro))
          .Property("DesignApproachIndex", &C::DesignApproachIndex, &C::SetDesignApproachIndex,
                    IntrinsicAttribute("DesignApproachIndex", "Design approach index.", hidden))
          .Property("DesignApproachName", &C::DesignApproachName, &C::SetDesignApproachName,
                    IntrinsicAttribute("DesignApproachID", "Design approach", ro))
          .Property("SolverType", &C::SolverType, &C::SetSolverType, IntrinsicAttribute("Solver", "Solver type", ro))
          .Property("MaximumCPUs", &C::MaximumCPUs, &C::SetMaximumCPUs,
                    IntrinsicAttribute("MaxCores", "Max cores to use", ro))
          .Property("Reached", &C::Reached, &C::SetReached)
          .Property("IsDynamic", &C::IsDynamic, nullptr)
          .Property("IsSafety", &C::IsSafety, nullptr)
          .Property("IsFullyCoupled", &C::IsFullyCoupled, nullptr)
          .Property("TestableCalculationType", &C::TestableCalculationType, nullptr);
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TCalcInfo::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TCalcInfo>(list);
  // Has to follow CreateDeclarations, because "KernelVersion" is not in the list before that call.
  HideVolatileIPDeclarations(list);
  return list;
}

void TCalcInfo::HideVolatileIPDeclarations(TQvxIntrinsicPropertyDeclarationList* ADeclarations) {
  // The setting is read each time declarations are created, so it affects the lists made after it
  // is switched on and not those already made.
  if (GetHiddenSetting("VISTAR_HIDE_VOLATILE_PROPERTIES"))
    TIPConfigurationModifier::UnpublishIPDeclaration("KernelVersion", ADeclarations);
}

// Same argument order as in TReached: current intrinsic name, then older name. Several of the
// older names equal the class property names, such as "Is64Bits" for the intrinsic "Is64Bit", so
// the two kinds of name are easy to swap by mistake.
void TCalcInfo::RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
  AddLegacyIPNameMapping(Self, "Is64Bit", "Is64Bits");
  AddLegacyIPNameMapping(Self, "DeformCalcType", "CalculationType");
  AddLegacyIPNameMapping(Self, "LoadingType", "LoadTypeName");
  AddLegacyIPNameMapping(Self, "HasDesignApproach", "HasDesignApproachInfo");
  AddLegacyIPNameMapping(Self, "DesignApproachID", "DesignApproach");
}

QvxPtr<TCalcInfo> TCalcInfo::CreateWithReached(TQvxObjectManager* AObjectManager, TReached* AReached) {
  QvxPtr<TCalcInfo> result = Create(AObjectManager);
  // The link is set after creation because ConstructCreate sets it to null. A null AReached is
  // accepted and leaves the object without reached values.
  result->SetReached(AReached);
  return result;
}

void TCalcInfo::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FReached = nullptr;
  FIterInfo.Clear();
  // Set here because ResetData does not touch the factor; a later ResetData therefore keeps
  // whatever factor was loaded.
  FFacPre = 1.0;
  ResetData();
}

// Releases the owned iteration records before the base class tears down. The reached object is
// left alone, as it belongs to someone else.
void TCalcInfo::_Destroy() {
  FIterInfo.Clear();
  inherited::_Destroy();
}

void TCalcInfo::ResetData() {
  FIs64Bits = false;
  // Written straight to the field, without the cut-off switching of SetCalcMode2D. After a reset
  // the mode is classic with both cut-offs off, a combination that the setter does not leave
  // behind in a 2D project.
  FCalcMode2D = TCalculationMode::cmClassic;
  // The text is translated, so it depends on the language in use; comparing it with the English
  // word is not a reliable test for an unknown version.
  FKernelVersion = TranslateText("Unknown");
  // From here to the relaxation factor, -1 marks a setting as unknown, which keeps it apart from a
  // stored 0.
  FMaxNIter = -1;
  FArcLengthControl = -1;
  FMinIter = -1;
  FMaxIter = -1;
  FTolError = -1.0;
  FRelaxationFactor = -1.0;
  FUseTensionCutoff = false;
  FTensionCutoffValue = 0.0;
  FUseCavitationCutoff = false;
  FCavitationCutoffValue = 0.0;
  FCalculationType = TCalculationType::calUndefined;
  // Code 0 matches none of the special phase codes, so IsDynamic, IsSafety and IsFullyCoupled are
  // false after a reset, and a 2D object reports tct2DClassic.
  FCalculationTypeFromPhase = 0;
  FLoadType = 0;
  FUpdatedMesh = false;
  FMTime = 0.0;
  FMDynTime = 0.0;
  FIterInfo.Clear();
}

void TCalcInfo::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  const auto* source = dynamic_cast<const TCalcInfo*>(ASource);
  // The self-assignment test protects the iteration records: clearing the list below would
  // otherwise empty the source before it is copied.
  if (!source || source == this) return;
  // Copies the pointer only, so both objects refer to the same reached object and a change to it
  // shows in both. Its owner must keep it alive for as long as either is used.
  FReached = source->FReached;
  FMTime = source->FMTime;
  FMDynTime = source->FMDynTime;
  FIterInfo.Clear();
  // Each record is duplicated because each list owns its items; sharing them would free them
  // twice. An empty slot is copied as an empty slot, so record positions stay the same in both
  // lists.
  for (const TIterInfo* item : source->FIterInfo)
    FIterInfo.Add(item ? std::make_unique<TIterInfo>(*item) : std::unique_ptr<TIterInfo>());
  FFacPre = source->FFacPre;
  FKernelVersion = source->FKernelVersion;
  FMaxStepCount = source->FMaxStepCount;
  FSubStepCount = source->FSubStepCount;
  FMaxNIter = source->FMaxNIter;
  FArcLengthControl = source->FArcLengthControl;
  FMinIter = source->FMinIter;
  FMaxIter = source->FMaxIter;
  FTolError = source->FTolError;
  FRelaxationFactor = source->FRelaxationFactor;
  FIs64Bits = source->FIs64Bits;
  FCalcMode2D = source->FCalcMode2D;
  FUseTensionCutoff = source->FUseTensionCutoff;
  FTensionCutoffValue = source->FTensionCutoffValue;
  FUseCavitationCutoff = source->FUseCavitationCutoff;
  FCavitationCutoffValue = source->FCavitationCutoffValue;
  FIgnoreSuction = source->FIgnoreSuction;
  FUseUpdatedWaterPressures = source->FUseUpdatedWaterPressures;
  FIgnoreUndrainedBehavior = source->FIgnoreUndrainedBehavior;
  FIgnoreUndrainedActivatedClusters = source->FIgnoreUndrainedActivatedClusters;
  // The fields are copied directly and not through the setters, so the copy takes the source's
  // cut-offs and mode exactly as they are, without the adjustment made by SetCalcMode2D.
  FCalculationType = source->FCalculationType;
  FCalculationTypeFromPhase = source->FCalculationTypeFromPhase;
  FLoadType = source->FLoadType;
  FUpdatedMesh = source->FUpdatedMesh;
  FIs3D = source->FIs3D;
  FHasDesignApproachInfo = source->FHasDesignApproachInfo;
  FDesignApproachIndex = source->FDesignApproachIndex;
  FDesignApproachName = source->FDesignApproachName;
  FSolverType = source->FSolverType;
  FMaximumCPUs = source->FMaximumCPUs;
}

// Assignment replaces the start values given by Create. The clone can change its own settings and
// iteration records freely, but changes to the reached object are shared with the original.
QvxPtr<TCalcInfo> TCalcInfo::Clone() {
  QvxPtr<TCalcInfo> result = Create(GetObjectManager());
  result->Assign(this);
  return result;
}

TQvxObject* TCalcInfo::GetSubObjectByIdentifier(const std::string& AIdentifier) {
  // A match in this object wins over one in the reached object. The result is null when neither
  // has the identifier or when no reached object is set.
  if (TQvxObject* result = inherited::GetSubObjectByIdentifier(AIdentifier)) return result;
  return FReached ? FReached->GetSubObjectByIdentifier(AIdentifier) : nullptr;
}

std::string TCalcInfo::LoadTypeName() const { return std::string(CalcTypeCodeIdentifiers(FLoadType)); }

// Searches the identifiers from index 0 upwards and stores the position of the first match, so the
// name read back is the one written. An unknown name is ignored without an error; a caller that
// must know can compare LoadTypeName afterwards.
void TCalcInfo::SetLoadTypeName(const std::string& AValue) {
  for (std::size_t index = 0; index < CalcTypeCodeIdentifierCount; ++index) {
    if (CalcTypeCodeIdentifiers(index) == AValue) {
      FLoadType = static_cast<std::uint16_t>(index);
      return;
    }
  }
}

void TCalcInfo::SetCalcMode2D(TCalculationMode AValue) {
  FCalcMode2D = AValue;
  // Uses the dimension as it is at the time of the call, so Is3D has to be set before the mode.
  // Switching to another mode later does not turn the cut-offs off again.
  if (FIs3D || AValue != TCalculationMode::cmClassic) return;
  // A cut-off that is already on keeps its value: with tension on at 25 and cavitation off at 10,
  // the classic mode leaves tension at 25 and turns cavitation on with 0.
  if (!FUseTensionCutoff) {
    FUseTensionCutoff = true;
    FTensionCutoffValue = 0.0;
  }
  if (!FUseCavitationCutoff) {
    FUseCavitationCutoff = true;
    FCavitationCutoffValue = 0.0;
  }
}

// The order of the tests decides the result. A 3D project is tctOther whatever its phase code, and
// a 2D dynamic phase is tct2DDynamics whatever its mode: code 10 in advanced mode gives
// tct2DDynamics, not tct2DAdvanced.
TTestableCalculationType TCalcInfo::TestableCalculationType() const {
  using enum TTestableCalculationType;
  if (FIs3D) return tctOther;
  if (IsDynamic()) return tct2DDynamics;
  switch (FCalcMode2D) {
    // Codes 2 and 13 count only together with their own mode: code 2 in classic mode gives
    // tct2DClassicEPP, but code 13 in classic mode gives plain tct2DClassic.
    case TCalculationMode::cmClassic: return FCalculationTypeFromPhase == 2 ? tct2DClassicEPP : tct2DClassic;
    case TCalculationMode::cmAdvanced: return FCalculationTypeFromPhase == 13 ? tct2DAdvancedTPP : tct2DAdvanced;
    case TCalculationMode::cmFlow: return tct2DFlow;
  }
  // Reached only when the stored mode is none of the three enumerators, for instance a number cast
  // from data.
  return tctOther;
}

// ---------------------------------------------------------------------------

void InitializeCalcInfo() {
  // Both enumerations appear as properties of TCalcInfo, so their texts should be registered
  // before those properties are shown as text. The lists are function-local statics, built on
  // first use, so this call does not depend on the initialisation order of other globals here.
  TypeInfoRegisters::RegisterEnumeration<TSolverType>(calc_info_detail::SolverTypeTexts());
  TypeInfoRegisters::RegisterEnumeration<TCalculationMode>(calc_info_detail::CalculationModeTexts());
}

}  // namespace qvx
