// How a step of a loaded project was calculated (TCalcInfo) and what it reached
// (TReached). Both publish their values as read-only intrinsic properties
// declared from their class properties; the values with a unit carry their
// quantity kind, so they convert with the project's units. The loaders create
// and fill them; nothing here reads files.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/Lists.h"
#include "model/IntrinsicFromPropertyWithUnit.h"
#include "objects/QvxObservableObject.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/TypeInfoRegisters.h"

namespace qvx {

// The solver a calculation used.
#define QVX_SOLVER_TYPE(X) X(stClassic) X(stPardiso) X(stKelvo)
QVX_ENUM(TSolverType, std::uint8_t, QVX_SOLVER_TYPE)
#undef QVX_SOLVER_TYPE

// The fifteen values of one iteration record (TIterInfo::Data holds them as
// 64-bit floats in this order). Indexes 4, 11 and 12 are carried along unread.
enum TIterInfoValue : int {
  iivGlobalError = 0,
  iivPlasticPoints = 1,
  iivInaccuratePlasticPoints = 2,
  iivIterationNumber = 3,
  iivApexPoints = 5,
  iivInaccurateApexPoints = 6,
  iivPlasticInterfacePoints = 7,
  iivInaccuratePlasticInterfacePoints = 8,
  iivTensionPoints = 9,
  iivInaccurateTensionPoints = 10,
  iivCapPoints = 13,
  iivHardeningPoints = 14,
};
inline constexpr int IterInfoValueCount = 15;

// Value AIndex (0 to 14) of the record; EArgumentOutOfRangeException for another index.
double GetIterInfoValue(const TIterInfo& AInfo, int AIndex);
void SetIterInfoValue(TIterInfo& AInfo, int AIndex, double AValue);

using TIterInfoList = TObjectList<TIterInfo>;

// ---------------------------------------------------------------------------

class TReached : public TQvxObservableObject {
  QVX_METACLASS(TReached, TQvxObservableObject)

public:
  static const TClassTypeInfo& ClassTypeInfo();
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self);

  // The multipliers, times, pore pressure and error to their start values (the
  // sums of weight, area and strength reduction 1, the others 0). The forces and
  // the pseudo-static accelerations keep their values.
  void ResetData();
  // Every value to none (NaN): a source that holds only some of them sets those
  // afterwards, and the rest read as not held, never as 0 or a start value.
  void SetAllNone();
  // A new object in the same object manager with the same values.
  QvxPtr<TReached> Clone();

  // The calculation-step object that asked for these values (not owned).
  TObject* ParentStep() const { return FParentStep; }
  void SetParentStep(TObject* AValue) { FParentStep = AValue; }

  double MSf() const { return FMSf; }
  void SetMSf(double AValue) { FMSf = AValue; }
  double MStage() const { return FMStage; }
  void SetMStage(double AValue) { FMStage = AValue; }
  double PPMax() const { return FPPmax; }
  void SetPPMax(double AValue) { FPPmax = AValue; }
  double SumMTime() const { return FSumMTime; }
  void SetSumMTime(double AValue) { FSumMTime = AValue; }
  double SumMDynTime() const { return FSumMDynTime; }
  void SetSumMDynTime(double AValue) { FSumMDynTime = AValue; }
  double SumMWeight() const { return FSumMWeight; }
  void SetSumMWeight(double AValue) { FSumMWeight = AValue; }
  double SumMArea() const { return FSumMArea; }
  void SetSumMArea(double AValue) { FSumMArea = AValue; }
  double SumMSf() const { return FSumMSf; }
  void SetSumMSf(double AValue) { FSumMSf = AValue; }
  double SumMStage() const { return FSumMStage; }
  void SetSumMStage(double AValue) { FSumMStage = AValue; }
  double MArea() const { return FMArea; }
  void SetMArea(double AValue) { FMArea = AValue; }
  double ForceX() const { return FForceX; }
  void SetForceX(double AValue) { FForceX = AValue; }
  double ForceY() const { return FForceY; }
  void SetForceY(double AValue) { FForceY = AValue; }
  double ForceZ() const { return FForceZ; }
  void SetForceZ(double AValue) { FForceZ = AValue; }
  double PseudoStaticAccelerationX() const { return FPseudoStaticAccelerationX; }
  void SetPseudoStaticAccelerationX(double AValue) { FPseudoStaticAccelerationX = AValue; }
  double PseudoStaticAccelerationY() const { return FPseudoStaticAccelerationY; }
  void SetPseudoStaticAccelerationY(double AValue) { FPseudoStaticAccelerationY = AValue; }
  double PseudoStaticAccelerationZ() const { return FPseudoStaticAccelerationZ; }
  void SetPseudoStaticAccelerationZ(double AValue) { FPseudoStaticAccelerationZ = AValue; }
  double ExtraPol() const { return FExtraPol; }
  void SetExtraPol(double AValue) { FExtraPol = AValue; }
  double RelStiff() const { return FRelStiff; }
  void SetRelStiff(double AValue) { FRelStiff = AValue; }
  double GlobalError() const { return FGlobalError; }
  void SetGlobalError(double AValue) { FGlobalError = AValue; }

protected:
  // Copies the nineteen values (not the parent step).
  void DoAssign(TQvxObject* ASource) override;
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;

private:
  TObject* FParentStep = nullptr;
  double FMSf = 0.0;
  double FMStage = 0.0;
  double FPPmax = 0.0;
  double FSumMTime = 0.0;
  double FSumMDynTime = 0.0;
  double FSumMWeight = 0.0;
  double FSumMArea = 0.0;
  double FSumMSf = 0.0;
  double FSumMStage = 0.0;
  double FMArea = 0.0;
  // No start value: none (NaN) until a step that holds them is read.
  double FForceX = std::numeric_limits<double>::quiet_NaN();
  double FForceY = std::numeric_limits<double>::quiet_NaN();
  double FForceZ = std::numeric_limits<double>::quiet_NaN();
  double FPseudoStaticAccelerationX = std::numeric_limits<double>::quiet_NaN();
  double FPseudoStaticAccelerationY = std::numeric_limits<double>::quiet_NaN();
  double FPseudoStaticAccelerationZ = std::numeric_limits<double>::quiet_NaN();
  double FExtraPol = 0.0;
  double FRelStiff = 0.0;
  double FGlobalError = 0.0;
};

// ---------------------------------------------------------------------------

class TCalcInfo : public TQvxObservableObject {
  QVX_METACLASS(TCalcInfo, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "InputSettings"; }
  static const TClassTypeInfo& ClassTypeInfo();
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self);
  // Unpublishes "KernelVersion" when the hidden setting
  // VISTAR_HIDE_VOLATILE_PROPERTIES is on (its text changes with every kernel
  // build, which would make otherwise equal listings differ).
  static void HideVolatileIPDeclarations(TQvxIntrinsicPropertyDeclarationList* ADeclarations);

  // A new object referring to AReached (not owned).
  static QvxPtr<TCalcInfo> CreateWithReached(TQvxObjectManager* AObjectManager, TReached* AReached);

  // The values of a calculation to their "unknown" state (see the definition);
  // the factor, step counts, ignore and use flags, dimension, design approach,
  // solver and core count keep their values.
  void ResetData();
  // A new object in the same object manager with the same values, sharing the
  // reached object and holding copies of the iteration records.
  QvxPtr<TCalcInfo> Clone();

  // The inherited lookup, then the same lookup on the reached object.
  TQvxObject* GetSubObjectByIdentifier(const std::string& AIdentifier) override;

  TReached* Reached() const { return FReached; }
  void SetReached(TReached* AValue) { FReached = AValue; }
  TIterInfoList& IterInfo() { return FIterInfo; }
  const TIterInfoList& IterInfo() const { return FIterInfo; }

  double MTime() const { return FMTime; }
  void SetMTime(double AValue) { FMTime = AValue; }
  double MDynTime() const { return FMDynTime; }
  void SetMDynTime(double AValue) { FMDynTime = AValue; }
  double FacPre() const { return FFacPre; }
  void SetFacPre(double AValue) { FFacPre = AValue; }
  const std::string& KernelVersion() const { return FKernelVersion; }
  void SetKernelVersion(const std::string& AValue) { FKernelVersion = AValue; }
  std::int32_t MaxStepCount() const { return FMaxStepCount; }
  void SetMaxStepCount(std::int32_t AValue) { FMaxStepCount = AValue; }
  std::int32_t SubStepCount() const { return FSubStepCount; }
  void SetSubStepCount(std::int32_t AValue) { FSubStepCount = AValue; }
  std::int32_t MaxNIter() const { return FMaxNIter; }
  void SetMaxNIter(std::int32_t AValue) { FMaxNIter = AValue; }
  std::int32_t ArcLengthControl() const { return FArcLengthControl; }
  void SetArcLengthControl(std::int32_t AValue) { FArcLengthControl = AValue; }
  std::int32_t MinIter() const { return FMinIter; }
  void SetMinIter(std::int32_t AValue) { FMinIter = AValue; }
  std::int32_t MaxIter() const { return FMaxIter; }
  void SetMaxIter(std::int32_t AValue) { FMaxIter = AValue; }
  double TolError() const { return FTolError; }
  void SetTolError(double AValue) { FTolError = AValue; }
  double RelaxationFactor() const { return FRelaxationFactor; }
  void SetRelaxationFactor(double AValue) { FRelaxationFactor = AValue; }
  bool Is64Bits() const { return FIs64Bits; }
  void SetIs64Bits(bool AValue) { FIs64Bits = AValue; }
  TCalculationMode CalcMode2D() const { return FCalcMode2D; }
  // Stores the mode; in a 2D project the classic mode also switches both
  // cut-offs on (with value 0) where they are off.
  void SetCalcMode2D(TCalculationMode AValue);
  bool UseTensionCutoff() const { return FUseTensionCutoff; }
  void SetUseTensionCutoff(bool AValue) { FUseTensionCutoff = AValue; }
  double TensionCutoffValue() const { return FTensionCutoffValue; }
  void SetTensionCutoffValue(double AValue) { FTensionCutoffValue = AValue; }
  bool UseCavitationCutoff() const { return FUseCavitationCutoff; }
  void SetUseCavitationCutoff(bool AValue) { FUseCavitationCutoff = AValue; }
  double CavitationCutoffValue() const { return FCavitationCutoffValue; }
  void SetCavitationCutoffValue(double AValue) { FCavitationCutoffValue = AValue; }
  bool IgnoreSuction() const { return FIgnoreSuction; }
  void SetIgnoreSuction(bool AValue) { FIgnoreSuction = AValue; }
  bool UseUpdatedWaterPressures() const { return FUseUpdatedWaterPressures; }
  void SetUseUpdatedWaterPressures(bool AValue) { FUseUpdatedWaterPressures = AValue; }
  bool IgnoreUndrainedBehavior() const { return FIgnoreUndrainedBehavior; }
  void SetIgnoreUndrainedBehavior(bool AValue) { FIgnoreUndrainedBehavior = AValue; }
  bool IgnoreUndrainedActivatedClusters() const { return FIgnoreUndrainedActivatedClusters; }
  void SetIgnoreUndrainedActivatedClusters(bool AValue) { FIgnoreUndrainedActivatedClusters = AValue; }
  TCalculationType CalculationType() const { return FCalculationType; }
  void SetCalculationType(TCalculationType AValue) { FCalculationType = AValue; }
  // The calculation-type code of the step's phase.
  TCalcTypeCode CalculationTypeFromPhase() const { return FCalculationTypeFromPhase; }
  void SetCalculationTypeFromPhase(TCalcTypeCode AValue) { FCalculationTypeFromPhase = AValue; }
  // Index into CalcTypeCodeIdentifiers.
  std::uint16_t LoadType() const { return FLoadType; }
  void SetLoadType(std::uint16_t AValue) { FLoadType = AValue; }
  // The identifier at index LoadType (empty where there is none). Writing looks
  // the text up exactly (case matters) and keeps LoadType when none matches.
  std::string LoadTypeName() const;
  void SetLoadTypeName(const std::string& AValue);
  bool UpdatedMesh() const { return FUpdatedMesh; }
  void SetUpdatedMesh(bool AValue) { FUpdatedMesh = AValue; }
  bool Is3D() const { return FIs3D; }
  void SetIs3D(bool AValue) { FIs3D = AValue; }
  bool HasDesignApproachInfo() const { return FHasDesignApproachInfo; }
  void SetHasDesignApproachInfo(bool AValue) { FHasDesignApproachInfo = AValue; }
  std::int32_t DesignApproachIndex() const { return FDesignApproachIndex; }
  void SetDesignApproachIndex(std::int32_t AValue) { FDesignApproachIndex = AValue; }
  const std::string& DesignApproachName() const { return FDesignApproachName; }
  void SetDesignApproachName(const std::string& AValue) { FDesignApproachName = AValue; }
  TSolverType SolverType() const { return FSolverType; }
  void SetSolverType(TSolverType AValue) { FSolverType = AValue; }
  std::int32_t MaximumCPUs() const { return FMaximumCPUs; }
  void SetMaximumCPUs(std::int32_t AValue) { FMaximumCPUs = AValue; }

  // Dynamic analysis or free vibration (codes 4 and 10).
  bool IsDynamic() const { return IsDynamicCalcTypeCode(FCalculationTypeFromPhase); }
  // Safety calculation (code 303).
  bool IsSafety() const { return FCalculationTypeFromPhase == 303; }
  // Fully coupled flow-deformation (code 15).
  bool IsFullyCoupled() const { return FCalculationTypeFromPhase == 15; }
  // The kind of calculation the result menus and tables test against.
  TTestableCalculationType TestableCalculationType() const;

protected:
  // A new empty iteration list, factor 1, then ResetData.
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

private:
  TReached* FReached = nullptr;
  double FMTime = 0.0;
  double FMDynTime = 0.0;
  TIterInfoList FIterInfo;
  double FFacPre = 0.0;
  std::string FKernelVersion;
  std::int32_t FMaxStepCount = 0;
  std::int32_t FSubStepCount = 0;
  std::int32_t FMaxNIter = 0;
  std::int32_t FArcLengthControl = 0;
  std::int32_t FMinIter = 0;
  std::int32_t FMaxIter = 0;
  double FTolError = 0.0;
  double FRelaxationFactor = 0.0;
  bool FIs64Bits = false;
  TCalculationMode FCalcMode2D = TCalculationMode::cmClassic;
  bool FUseTensionCutoff = false;
  double FTensionCutoffValue = 0.0;
  bool FUseCavitationCutoff = false;
  double FCavitationCutoffValue = 0.0;
  bool FIgnoreSuction = false;
  bool FUseUpdatedWaterPressures = false;
  bool FIgnoreUndrainedBehavior = false;
  bool FIgnoreUndrainedActivatedClusters = false;
  TCalculationType FCalculationType = TCalculationType::calUndefined;
  TCalcTypeCode FCalculationTypeFromPhase = 0;
  std::uint16_t FLoadType = 0;
  bool FUpdatedMesh = false;
  bool FIs3D = false;
  bool FHasDesignApproachInfo = false;
  std::int32_t FDesignApproachIndex = 0;
  std::string FDesignApproachName;
  TSolverType FSolverType = TSolverType::stClassic;
  std::int32_t FMaximumCPUs = 0;
};

// Registers the value texts of the solver types and the calculation modes for
// the intrinsic properties.
void InitializeCalcInfo();

}  // namespace qvx
