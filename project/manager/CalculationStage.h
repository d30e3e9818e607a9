// The phases and steps of a loaded project as objects of the command language,
// the plots and the curve windows: one phase stage (TCalculationPhase) per phase
// that has results or preview data, and one step stage (TCalculationStep) per
// step of a phase with results. A stage makes itself the project's current
// phase or step, tells which stage of its kind is current, gives its step
// numbers and hands out the calculation information and reached values of its
// step. Plots follow the project through them, or draw a picture at another
// step and come back (ExecuteInStage).
//
// The viewer's project manager makes and owns the stages: its "Phases" list
// owns the phase stages, its "Steps" list every step stage of every phase. A
// phase stage's own step list does not own its steps. Stages are used on the
// user-interface thread; nothing here locks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TCalcInfo;
class TCalculationPhase;
class TCalculationStage;
class TClassTypeInfo;
class TPhaseData;
class TProjectManager;
class TReached;

// What the rest of the system drives a stage through.
class IStepQueryable {
public:
  virtual ~IStepQueryable() = default;
  // Makes this stage the project's current one; the step change's answer.
  virtual TChangeStepErrorType ChangeStage() = 0;
  // The stage of the same kind that is current (null when none is).
  virtual TCalculationStage* GetCurrentStage() = 0;
  // The step numbers the stage covers.
  virtual std::vector<std::int32_t> GetStepIndices() = 0;
  virtual std::int32_t GetFirstStepNr() = 0;
  virtual std::int32_t GetLastStepNr() = 0;
};

// The base of both stage kinds. For older command texts the property name
// "Info" reaches "InputSettings".
class TCalculationStage : public TQvxObservableObject {
  QVX_METACLASS(TCalculationStage, TQvxObservableObject)

public:
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
    AddLegacyIPNameMapping(Self, "InputSettings", "Info");
  }

  TProjectManager* ProjectManager() const { return FProjectManager; }

protected:
  TProjectManager* FProjectManager = nullptr;
};

// One step of a phase with results: object type "Step", named "Step_<number>".
// Read-only properties "InputSettings" (its calculation information), "Reached"
// and "ID" (the step number).
class TCalculationStep : public TCalculationStage, public IStepQueryable {
  QVX_METACLASS(TCalculationStep, TCalculationStage)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Step"; }
  static const TClassTypeInfo& ClassTypeInfo();
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // A step stage of APhase (not owned) in AObjectManager, named after the step.
  static QvxPtr<TCalculationStep> Create(TQvxObjectManager* AObjectManager, TProjectManager* AProjectManager,
                                         TCalculationPhase* AParentPhase, std::int32_t AStepNr);

  std::int32_t StepNr() const { return FStepNr; }
  TCalculationPhase* ParentPhase() const { return FParentPhase; }
  // The step's calculation information and reached values, asked of the
  // project manager on the first request of either (through the project
  // database with ENABLE_NDM on, else through the step's files) and kept; null
  // when it made none, and always for step -1.
  TCalcInfo* GetInfo();
  TReached* GetReached();
  TCalcInfo* Info() { return GetInfo(); }
  TReached* Reached() { return GetReached(); }

  TChangeStepErrorType ChangeStage() override;
  // The first step stage of the project manager's "Steps" whose number is the current step.
  TCalculationStage* GetCurrentStage() override;
  std::vector<std::int32_t> GetStepIndices() override { return {FStepNr}; }
  std::int32_t GetFirstStepNr() override { return FStepNr; }
  std::int32_t GetLastStepNr() override { return FStepNr; }

protected:
  void _Destroy() override;

private:
  void CreateInfoAndReached();

  std::int32_t FStepNr = -1;
  QvxPtr<TCalcInfo> FCalcInfo;
  QvxPtr<TReached> FReached;
  TCalculationPhase* FParentPhase = nullptr;
  // The project manager was asked once; a step's values are made once and never refreshed.
  bool FInfoRequested = false;
};

// One phase with results or preview data: object type "Phase", named after the
// phase. Read-only properties "Steps" (its step stages), "Identification" (the
// phase's description), "InputSettings" and "Reached" (those of its last step)
// and "Number".
class TCalculationPhase : public TCalculationStage, public IStepQueryable {
  QVX_METACLASS(TCalculationPhase, TCalculationStage)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Phase"; }
  static const TClassTypeInfo& ClassTypeInfo();
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // A phase stage over APhaseData (not owned) with an empty step list; its
  // identifier is AOverrideUID unless that is the empty identifier.
  static QvxPtr<TCalculationPhase> Create(TQvxObjectManager* AObjectManager, TProjectManager* AProjectManager,
                                          TPhaseData* APhaseData, const TUniqueID& AOverrideUID);

  TPhaseData* PhaseData() const { return FPhaseData; }
  // The phase's step stages in step order (the list does not own them).
  TQvxObservableObjectList* GetSteps() const { return FStepList.get(); }
  TQvxObservableObjectList* Steps() const { return GetSteps(); }
  // Those of the last step stage; null without step stages.
  TCalcInfo* GetInfo();
  TReached* GetReached();
  std::int32_t GetPhaseNr() const;
  std::int32_t PhaseNr() const { return GetPhaseNr(); }
  // Appends the phase's step stages to ATargetList.
  void GetProperties(TQvxObjectList& ATargetList) const;

  TChangeStepErrorType ChangeStage() override;
  // The first phase stage of the project manager's "Phases" whose number is the current phase.
  TCalculationStage* GetCurrentStage() override;
  // Every number from the phase's first to its last step; empty when the last is below the first.
  std::vector<std::int32_t> GetStepIndices() override;
  std::int32_t GetFirstStepNr() override;
  std::int32_t GetLastStepNr() override;

protected:
  void _Destroy() override;

private:
  TCalculationStep* LastStep() const;

  TPhaseData* FPhaseData = nullptr;
  QvxPtr<TQvxObservableObjectList> FStepList;
};

// The list class of the project's "Phases"; it adds nothing to its base, so that
// the command language tells it apart from other lists.
class TPhaseListVistar : public TQvxObservableObjectList {
  QVX_METACLASS(TPhaseListVistar, TQvxObservableObjectList)
};

// The operations on any stage. Each raises Exception "Cannot call ChangeStage on
// object of type "%s"." (or "... GetCurrentStage ...") with the class name when
// the stage is no IStepQueryable.
TChangeStepErrorType ChangeStage(TCalculationStage* AStage);
TCalculationStage* GetCurrentStage(TCalculationStage* AStage);
// Runs AProc with the project at AStage and brings it back to the stage that
// was current, also when AProc raises (the exception then passes on after the
// return). On the current stage AProc just runs (true). False, without running
// AProc, when the change to AStage is refused or when no stage of the kind is
// current (there would be nothing to come back to); else whether the return
// succeeded.
bool ExecuteInStage(TCalculationStage* AStage, const std::function<void()>& AProc);

}  // namespace qvx
