// The deformation state of a phase: how the mechanical calculation of the phase
// runs (its loading state, iteration and arc-length control, which state
// variables are reset, cavitation, suction, undrained and updated-mesh options,
// the total weight multiplier), and the rules that keep these consistent. The
// phase's "DeformCalcType" chooses one of the kinds below; each kind changes the
// declared properties, the initial and forced values, the loading kinds it
// allows, the visibility rules and whether the phase has a time interval.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "model/QvxLoadingStates.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerationTyped.h"

namespace qvx {

#define QVX_ARC_LENGTH_CTRL_TYPE(X) X(alcOff) X(alcOn) X(alcAuto)
QVX_ENUM(TArcLengthCtrlType, std::uint8_t, QVX_ARC_LENGTH_CTRL_TYPE)
#undef QVX_ARC_LENGTH_CTRL_TYPE
using enum TArcLengthCtrlType;

#define QVX_TIME_STEP_DETERM_TYPE(X) X(tsdtAuto) X(tsdtManual) X(tsdtSemiAuto)
QVX_ENUM(TTimeStepDetermType, std::uint8_t, QVX_TIME_STEP_DETERM_TYPE)
#undef QVX_TIME_STEP_DETERM_TYPE
using enum TTimeStepDetermType;

#define QVX_MPM_CALC_TYPE(X) X(mpmctDDMP) X(mpmctMPM)
QVX_ENUM(TMPMCalcType, std::uint8_t, QVX_MPM_CALC_TYPE)
#undef QVX_MPM_CALC_TYPE
using enum TMPMCalcType;

// Numbers of sub steps (marks them for editors).
class TIPSubSteps : public TIPInteger {
  QVX_METACLASS(TIPSubSteps, TIPInteger)
};

// Time steps (marks them for editors).
class TIPTimeStep : public TIPDoubleWithUnit {
  QVX_METACLASS(TIPTimeStep, TIPDoubleWithUnit)
};

class TQvxBasePhase;

class TPSDeformation : public TPSGeneral {
  QVX_METACLASS(TPSDeformation, TPSGeneral)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Deform"; }
  // After the general state's: "LoadingType", ("MPMCalcType" in material-point
  // mode), the updated-mesh, suction, cavitation, arc-length, unloading, subspace,
  // line-search, undrained, reset, iteration options and "SumMweight".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // The phase the state belongs to (none for a state without a phase parent).
  TQvxBasePhase* ParentPhase() const;
  TIPUFStateEnum* LoadingTypeIP() const;
  // The first attached loading state (any kind), or none.
  TPSLoading* GetLoadingState();
  TPSLoading* LoadingState() { return GetLoadingState(); }
  // The untranslated string of "LoadingType".
  std::string GetLoadingStateEnumString() const;
  TUFStateClass GetLoadingType() const;
  // The framework swaps the loading state.
  void SetLoadingType(TUFStateClass AClass);
  // The loading type is staged construction.
  bool IsLoadingStagedConstruction() const;
  // Exception "MPM property should not be queried for non-MPM projects!" outside material-point mode.
  TMPMCalcType GetMPMCalcType() const;
  void SetMPMCalcType(TMPMCalcType AValue);
  TArcLengthCtrlType ArcLengthControl() const;
  void SetArcLengthControl(TArcLengthCtrlType AValue);

  std::int32_t MaxIterations() const { return GetInteger("MaxIterations"); }
  std::int32_t DesiredMinIterations() const { return GetInteger("DesiredMinIterations"); }
  std::int32_t DesiredMaxIterations() const { return GetInteger("DesiredMaxIterations"); }
  bool ResetDisplacements() const { return GetBoolean("ResetDisplacementsToZero"); }
  void SetResetDisplacements(bool AValue) { SetBoolean("ResetDisplacementsToZero", AValue); }
  bool IgnoreSuction() const { return GetBoolean("IgnoreSuction"); }
  void SetIgnoreSuction(bool AValue) { SetBoolean("IgnoreSuction", AValue); }
  double SumMWeight() const { return GetDouble("SumMweight"); }
  void SetSumMWeight(double AValue) { SetDouble("SumMweight", AValue); }
  std::int32_t MaxUnloadingSteps() const { return GetInteger("MaxUnloadingSteps"); }
  double MaxLoadFractionPerStep() const { return GetDouble("MaxLoadFractionPerStep"); }
  bool UseSubspaceAccelerator() const { return GetBoolean("UseSubspaceAccelerator"); }
  std::int32_t SubspaceSize() const { return GetInteger("SubspaceSize"); }
  bool UseLineSearch() const { return GetBoolean("UseLineSearch"); }
  bool UseGradualErrorReduction() const { return GetBoolean("UseGradualError"); }
  bool IgnoreUndrainedBehaviour() const { return GetBoolean("IgnoreUndrainedBehaviour"); }
  bool IgnoreUndrainedActivatedClusters() const { return GetBoolean("ForceFullyDrainedOnActivation"); }
  bool ResetSmallStrain() const { return GetBoolean("ResetSmallStrain"); }
  bool ResetStateVariables() const { return GetBoolean("ResetStateVariables"); }
  bool ResetTime() const { return GetBoolean("ResetTime"); }
  bool CavitationCutOff() const { return GetBoolean("UseCavitationCutOff"); }
  double CavitationStress() const { return GetDouble("CavitationStress"); }
  bool UseUpdatedWaterPressures() const { return GetBoolean("UseUpdatedWaterPressures"); }
  void SetUseUpdatedWaterPressures(bool AValue) { SetBoolean("UseUpdatedWaterPressures", AValue); }
  bool UseUpdatedMesh() const { return GetBoolean("UseUpdatedMesh"); }
  void SetUseUpdatedMesh(bool AValue) { SetBoolean("UseUpdatedMesh", AValue); }

  // Whether the phase has its own staged settings; true here.
  virtual bool GetHasOwnStageSettings() const { return true; }
  bool HasOwnStageSettings() const { return GetHasOwnStageSettings(); }
  // True while the loading type is staged construction.
  bool AllowTime() const override;

  // After the general state's handling: a change of "SumMweight" (not during
  // undo or redo) is copied to the deformation states of the safety phases that
  // start from the state's phase.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  // Updated mesh off turns updated water pressures off; the subspace accelerator
  // on sets the over-relaxation to 1.0 (not during undo or redo). A new loading
  // type tells the phase that its calculation type changed; resetting
  // displacements is copied to resetting small strain.
  void StatePropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  void ForceIPValues() override;
  // The read-only and published rules of the options (see the source).
  void ApplyStateVisibilities() override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;

  // Helpers of the kinds.
  TIPEnumerationTyped<TTimeStepDetermType>* TimeStepDetermTypeIP() const;
  TTimeStepDetermType TimeStepDetermination() const;
  void SetTimeStepDetermination(TTimeStepDetermType AValue);
  // "TimeStepDetermType" := automatic, when a change happened while default
  // iteration parameters are used (not during undo or redo).
  void ForceAutomaticTimeStepsWhileDefaults();
  // Hides the attached loading state's "SumMstage".
  void HideLoadingStateSumMStage();
  // Published only when the declaration is too: a kind's hidden declaration stays hidden.
  void SetPublishedIfDeclared(const std::string& AName, bool AValue);
  void SetReadOnlyIfPresent(const std::string& AName, bool AValue);
  // The loading type's choices reduced to the given kinds.
  void EnableLoadingKindsExclusively(const std::vector<TUFStateClass>& AKinds);
};
using TPSDeformationClass = TUFStateClass;

// "<not assigned>": no forced values; only the dummy loading kind.
class TPSDDummy : public TPSDeformation {
  QVX_METACLASS(TPSDDummy, TPSDeformation)

public:
  void ForceIPValues() override {}
  bool AllowTime() const override { return false; }

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Flow only": every option of the mechanical calculation hidden but the
// subspace accelerator; only changes of that pair are passed on.
class TPSDNoDeformation : public TPSDeformation {
  QVX_METACLASS(TPSDNoDeformation, TPSDeformation)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  void ForceIPValues() override;
  bool AllowTime() const override { return false; }
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Plastic": the base behaviour.
class TPSDPlastic : public TPSDeformation {
  QVX_METACLASS(TPSDPlastic, TPSDeformation)
};

// "Gravity loading".
class TPSDGravityLoading : public TPSDPlastic {
  QVX_METACLASS(TPSDGravityLoading, TPSDPlastic)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  void ApplyStateVisibilities() override;
};

// "K0 procedure".
class TPSDK0 : public TPSDGravityLoading {
  QVX_METACLASS(TPSDK0, TPSDGravityLoading)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  bool AllowTime() const override { return false; }
};

// "Field stress": the weight multiplier starts at 0, hidden.
class TPSDFieldStress : public TPSDK0 {
  QVX_METACLASS(TPSDFieldStress, TPSDK0)

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Safety": loaded by multipliers; follows its parent phase's weight multiplier.
class TPSDSafety : public TPSDeformation {
  QVX_METACLASS(TPSDSafety, TPSDeformation)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  void ForceIPValues() override;
  bool GetHasOwnStageSettings() const override { return false; }
  void ApplyStateVisibilities() override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Consolidation".
class TPSDConsolidation : public TPSDeformation {
  QVX_METACLASS(TPSDConsolidation, TPSDeformation)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  TTimeStepDetermType TimeStepDetermination() const { return TPSDeformation::TimeStepDetermination(); }
  double FirstTimeStep() const { return GetDouble("FirstTimeStep"); }
  bool IsTimeStepsAuto() const { return TimeStepDetermination() == tsdtAuto; }
  // False while loaded to a minimum pore pressure or a degree of consolidation.
  bool GetHasOwnStageSettings() const override;
  void ForceIPValues() override;
  void StatePropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  void ApplyStateVisibilities() override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Fully coupled flow-deformation".
class TPSDCoupled : public TPSDConsolidation {
  QVX_METACLASS(TPSDCoupled, TPSDConsolidation)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double MinTimeStep() const { return GetDouble("MinTimeStep"); }
  double MaxTimeStep() const { return GetDouble("MaxTimeStep"); }
  void ForceIPValues() override;
  void ApplyStateVisibilities() override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Static" (material point).
class TPSDMPMStatic : public TPSDeformation {
  QVX_METACLASS(TPSDMPMStatic, TPSDeformation)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
};

// "Dynamic": Newmark integration, sub steps and the phase's time interval in seconds.
class TPSDDynamic : public TPSDeformation {
  QVX_METACLASS(TPSDDynamic, TPSDeformation)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double NewmarkAlpha() const { return GetDouble("NewmarkAlpha"); }
  double NewmarkBeta() const { return GetDouble("NewmarkBeta"); }
  std::int32_t NumberSubSteps() const { return GetInteger("SubSteps"); }
  TTimeStepDetermType TimeStepDetermination() const { return TPSDeformation::TimeStepDetermination(); }
  void SetTimeStepDetermination(TTimeStepDetermType AValue) { TPSDeformation::SetTimeStepDetermination(AValue); }
  double MassMatrix() const { return GetDouble("MassMatrix"); }
  // "TimeIntervalSeconds": the parent phase's time interval.
  double GetTimeInterval() const;
  std::int32_t GetSubSteps() const { return NumberSubSteps(); }
  bool IsSubStepsFullyAutomatic() const { return TimeStepDetermination() == tsdtAuto; }
  bool IsSubStepsManual() const { return TimeStepDetermination() == tsdtManual; }
  bool AllowTime() const override { return false; }
  void ForceIPValues() override;
  void StatePropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  void ApplyStateVisibilities() override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Dynamic with consolidation".
class TPSDDynamicWithConsolidation : public TPSDDynamic {
  QVX_METACLASS(TPSDDynamicWithConsolidation, TPSDDynamic)
};

// The choices of a phase's "DeformCalcType" in value order ("Plastic drained"
// has no class), and their texts.
const std::vector<TUFStateClass>& DeformationStateClasses();
const std::vector<std::string>& DeformationStateStrings();

}  // namespace qvx
