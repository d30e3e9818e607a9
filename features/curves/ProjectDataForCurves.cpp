/*
 * Supplies curves with step records, multipliers and point values, from the project database when
 * it is enabled and open, otherwise from the kernel's files. Loading from the database makes one
 * record per step, in phase and step order, and marks which result types each point has; the
 * values follow on demand, one quantity over all steps at a time. A step the database refuses is
 * noted and told to the user after the read instead of ending it. Multipliers are matched to
 * records by position, so the walks over phases and steps must keep one common order.
 */
#include "features/curves/ProjectDataForCurves.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "features/curves/CurvePointRecords.h"
#include "features/curves/CurvesDataMiner.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/CXXLoader.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/PhaseData.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/manager/NDMStepCalculationInfo.h"
#include "project/manager/PhaseLoaderFromLog.h"
#include "project/manager/PhaseParameterReader.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderDispencer.h"
#include "project/manager/ProjectManager.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "projectdb/SQLiteApi_Abstract.h"
#include "results/ContourTypeAliasRegistry.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

using namespace TProjectDB;

namespace project_data_for_curves {

// Where one multiplier is found: its index in a record's ProjectData, the meshless result variable
// that holds it and the position among that variable's values. A negative position counts from the
// end, -1 being the last value.
struct TMultiplierSource {
  std::uint8_t Index;
  TResultVariable Variable;
  std::int32_t Component;
};

// Several indexes may share a variable: 5, 6 and 7 take the values 0, 1 and 2 of the same reaction
// force. ReadMultiplier searches these rows by index, so their order is free, but an index may
// stand here only once to have an effect.
constexpr TMultiplierSource MultiplierSources[] = {
    {2, rvTime, 0},
    {3, rvDynamicTime, 0},
    {5, rvTotalDisplacementReactionForce, 0},
    {6, rvTotalDisplacementReactionForce, 1},
    {7, rvTotalDisplacementReactionForce, 2},
    {11, rvTotalWeightMultiplier, 0},
    {15, rvRelativePortionActiveArea, 0},
    {16, rvSumMStage, 0},
    {17, rvSumMSF, 0},
    {19, rvMaxExcessPorePressure, 0},
    {25, rvCSP, 0},
    {26, rvGlobalResidualError, -1},
};

// Repeats the indexes of the table above and has to be kept in step with it. An index listed here
// without a row there makes ReadMultiplier throw as soon as a phase's first step is read; a row
// without an entry here is left out of ReadStepMultipliers and MultiplierIndexes.
constexpr std::uint8_t MultiplierIndexList[] = {2, 3, 5, 6, 7, 11, 15, 16, 17, 19, 25, 26};

// Stands for "no value" in this code. It compares unequal even to itself, so it has to be tested
// with std::isnan or std::isfinite.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The phases of the project in database order; none without a project.
std::vector<TFMOPhase*> PhasesOf(TProjectDBFacade_Abstract& AFacade) {
  std::vector<TFMOPhase*> phases;
  TFMOProject* project = AFacade.GetProject();
  if (!project) return phases;
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(project)) phases.push_back(phase);
  return phases;
}

// Keeps the order in which the facade gives the steps. Callers rely on it twice: they take back()
// as the phase's last step, and they match steps to records by position.
std::vector<TFMOStep*> StepsOf(TProjectDBFacade_Abstract& AFacade, TFMOPhase* APhase) {
  std::vector<TFMOStep*> steps;
  for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(APhase)) steps.push_back(step);
  return steps;
}

// The stored curve points of the origin that address the point.
std::vector<TNDMCurvePoint*> MatchingPoints(TDataModel& ADataModel, const TNDMCurvePointList& ARecords,
                                            const TNodeStressPoint& APoint) {
  return FindNDMCurvePointsFor(ADataModel, ARecords, APoint);
}

TNDMCurvePointList ReadRecords(TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                               TCurvePointCalcOrigin AOrigin) {
  TNDMCurvePointList records;
  TNDMCurvePointReader(AFacade, AOrigin)
      .ReadCurvePoints(ADataModel.Is3D(), records, TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints);
  return records;
}

// The value of one candidate at one step: the first query of the contour
// type's variables that answers with a value. An answer without values counts
// as none.
double CandidateValue(TProjectDBFacade_Abstract& AFacade, const TNDMCurvePoint& ACandidate, TDataModel& ADataModel,
                      const TNodeStressPoint& APoint, TContourType AContourType, TFMOStep* AStep) {
  // The variables are looked up under the alias that belongs to the data model's call type, which
  // may differ from the contour type asked for.
  const TContourType alias = TContourTypeAliasRegistry::GetAliasFor(AContourType, ADataModel.CallType());
  // The mapping keeps soil under fsSoil.
  const TStructureType structure =
      APoint.StructureType() == TStructureType::fsNone ? TStructureType::fsSoil : APoint.StructureType();
  const TMappedVariableArray variables = TSQLiteDataProvider_VariableMappingRegistry::GetMappedVariablesFor(
      alias, structure, ADataModel.Is3D(), TOptional<std::int32_t>(1));
  for (const TMappedVariable& variable : variables) {
    TMappedVariableQuery query;
    query.MappedVariable = variable;
    query.MeshEntity = ACandidate.MeshEntity();
    query.StructureType = structure;
    // Whatever is not a node is asked for in the stress point layout, including points that are
    // neither.
    query.DataLayout = APoint.IsNode() ? dlNodal : dlStressPoint;
    query.RequestedSize = 1;
    query.GlobalResultIndex = 0;
    query.LocalResultIndex = -1;
    const TOptional<std::vector<double>> answer =
        TFacadeResultValuesSupplier::GetResultDataForCurves(AFacade, query, AStep);
    if (answer.HasValue() && !answer.GetValue().empty()) return answer.GetValue().front();
  }
  return NaN;
}

// The effective stress tensor's components, as the database's effective stresses give them (in 2D without yz and zx).
constexpr TContourType TensorComponents[] = {TContourType::ctSigxxE, TContourType::ctSigyyE, TContourType::ctSigzzE,
                                             TContourType::ctSigxy,  TContourType::ctSigyz,  TContourType::ctSigzx};

// The stress quantities the result providers derive from the effective stress tensor alone; the database stores
// none of them, so that a curve derives them from its point's tensor in the same way.
constexpr TContourType DerivedFromTensor[] = {TContourType::ctSigmaEffective1,  TContourType::ctSigmaEffective2,
                                              TContourType::ctSigmaEffective3,  TContourType::ctMeanEffStress,
                                              TContourType::ctDeviatoricStress, TContourType::ctSigmaESum2,
                                              TContourType::ctSigmaTMin2};

// Tells LoadPointValuesFromDatabase to compute the quantity from the tensor instead of querying
// it.
bool IsDerivedFromStressTensor(TContourType AContourType) {
  return std::ranges::find(DerivedFromTensor, AContourType) != std::end(DerivedFromTensor);
}

// Expects a type that IsDerivedFromStressTensor accepts. The default branch serves ctSigmaTMin2,
// so a type added to DerivedFromTensor needs a case of its own here, or it would silently get that
// quantity's value.
double DerivedFromStressTensor(TContourType AContourType, const TStressRec& AStress) {
  using enum TContourType;
  switch (AContourType) {
    case ctSigmaEffective1: return AStress.Sigma1();
    case ctSigmaEffective2: return AStress.Sigma2();
    case ctSigmaEffective3: return AStress.Sigma3();
    case ctMeanEffStress: return AStress.GetMeanEffectiveStress();
    case ctDeviatoricStress: return AStress.GetDeviatoricStress();
    case ctSigmaESum2: return AStress.GetSigmaESum2();
    default: return AStress.GetSigmaTMin2();  // ctSigmaTMin2
  }
}

// The tensor components a point needs for the derived quantities: all six in 3D, the in-plane four in 2D.
std::size_t RequiredTensorComponents(const TDataModel& ADataModel) { return ADataModel.Is3D() ? 6 : 4; }

// A step's value read with ARead; when the database refuses it (damage it finds as it reads), none (NaN), and the
// step goes to AUnreadable with what the user is told of it.
template <class F>
double StepValue(TFMOStep* AStep, TUnreadableSteps& AUnreadable, F&& ARead) {
  // Just the two database exceptions become a missing value; any other exception leaves the
  // function and ends the whole read.
  try {
    return ARead();
  } catch (const ESQLiteApi& E) {
    AUnreadable.emplace(AStep->GlobalNumber(), DatabaseStepProblem(AStep->GlobalNumber(), E));
  } catch (const EProjectDBFacade& E) {
    AUnreadable.emplace(AStep->GlobalNumber(), DatabaseStepProblem(AStep->GlobalNumber(), E));
  }
  return NaN;
}

// Works from the stored variables towards the contour types, the reverse of the lookup in
// CandidateValue: one variable that maps to the type is enough, and the search stops there.
bool ReadsContourType(const TProjectDBFacade_Abstract::TVariables& AVariables, TContourType AContourType) {
  for (const TResultVariable variable : AVariables)
    for (const TContourType type : TSQLiteDataProvider_VariableMappingRegistry::GetMappedContourTypesFor(variable))
      if (type == AContourType) return true;
  return false;
}

}  // namespace project_data_for_curves

using namespace project_data_for_curves;

std::span<const std::uint8_t> MultiplierIndexes() { return MultiplierIndexList; }

// An index without a row in MultiplierSources is a programming error and throws, while a variable
// that has no such value at this step gives NaN.
double ReadMultiplier(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep, std::int32_t AProjectDataType) {
  for (const TMultiplierSource& source : MultiplierSources) {
    if (source.Index != AProjectDataType) continue;
    const std::vector<double> values =
        TNDMStepCalculationInfo::GetMeshlessResultValues(AFacade, AStep, source.Variable);
    const auto n = static_cast<std::int32_t>(values.size());
    // Positions from -n to n - 1 pass. With n = 3, position -1 becomes (-1 + 3) % 3 = 2, the last
    // value, position 1 becomes 4 % 3 = 1, and position 3 gives NaN. Without values the function
    // returns here, before the division by n.
    if (n == 0 || source.Component < -n || source.Component >= n) return NaN;
    return values[static_cast<std::size_t>((source.Component + n) % n)];
  }
  throw Exception(Format("Unsupported multiplier: %d", {AProjectDataType}));
}

// Writes the values one by one, so if a read throws midway the earlier ones are already in the
// record; the caller has to deal with such a half-filled record.
void ReadStepMultipliers(TStepData& ARecord, TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep) {
  for (const std::uint8_t index : MultiplierIndexList)
    ARecord.ProjectData[index] = ReadMultiplier(AFacade, AStep, index);
}

std::vector<TStepData> LoadStepDataFromNDMDatabase(TCurvesData& ACurvesData, TDataModel& ADataModel,
                                                   TProjectDBFacade_Abstract& AFacade,
                                                   const TNodeStressPointList& APoints, TCurvePointCalcOrigin AOrigin) {
  std::vector<TStepData> records;
  // Lives until the function returns, so curve points, phases, variables and multipliers are all
  // read under one transaction.
  const TProjectDBReadTransaction transaction(AFacade);
  const TNDMCurvePointList stored = ReadRecords(AFacade, ADataModel, AOrigin);
  if (!AFacade.GetProject()) return records;
  const std::vector<TFMOPhase*> phases = PhasesOf(AFacade);
  // The result types each point has: those read from a variable stored at the
  // last step of a phase on one of the point's entities.
  for (TFMOPhase* phase : phases) {
    // Each phase adds to what the points have: a type found at the last step of a single phase is
    // marked for the point as a whole, not for that phase. A phase without steps adds nothing, and
    // back() below needs at least one.
    const std::vector<TFMOStep*> steps = StepsOf(AFacade, phase);
    if (steps.empty()) continue;
    const TDBId last = FMOIdOf(steps.back());
    for (std::int32_t i = 0; i < APoints.Count(); ++i) {
      const TNodeStressPoint& point = *APoints.GetNodeStresspoint(i);
      // Several stored points can match and bring the same variable; the set maps each variable
      // only once.
      std::set<TResultVariable> variables;
      for (const TNDMCurvePoint* match : MatchingPoints(ADataModel, stored, point))
        if (match->MeshEntity())
          for (const TResultVariable variable :
               AFacade.GetAvailableVariablesOnMeshEntity(FMOIdOf(match->MeshEntity()), last))
            variables.insert(variable);
      for (const TResultVariable variable : variables)
        for (const TContourType type : TSQLiteDataProvider_VariableMappingRegistry::GetMappedContourTypesFor(variable))
          ACurvesData.SetResultDataPresent(point, type, 0);
      // The quantities derived from the effective stress tensor, where the point has the tensor.
      const std::size_t required = RequiredTensorComponents(ADataModel);
      // Asks for the marks just set, so it has to follow the loop above. The yz and zx components
      // stand last in TensorComponents, so taking the first four is enough to leave them out in
      // 2D. Since marks add up over the phases, the components may come from different ones.
      if (std::all_of(TensorComponents, TensorComponents + required,
                      [&](TContourType AType) { return ACurvesData.GetResultDataPresent(point, AType, 0); }))
        for (const TContourType type : DerivedFromTensor) ACurvesData.SetResultDataPresent(point, type, 0);
    }
  }
  for (TFMOPhase* phase : phases) {
    const TPhaseParameterReader reader(&AFacade, phase);
    bool reset = false;
    // The reset flag is a parameter of the phase's deformation data and is looked up under that
    // data's id. A phase without such data keeps false.
    if (const TOptional<TParentParameterKey> deformation = reader.GetParentParameter(ppDeformationCalculationData);
        deformation.HasValue())
      reset = TPhaseParameterReader::ReadBooleanParameter(
          TPhaseParameterKey{ppResetDisplacementToZero, crInput, deformation.GetValue().Id}, reader);
    // The mere presence of dynamic calculation data makes the phase dynamic; no value in it is
    // read.
    const bool dynamic = reader.GetParentParameter(ppDynamicCalculationData).HasValue();
    bool first = true;
    for (TFMOStep* step : StepsOf(AFacade, phase)) {
      TStepData record = TStepData::Initialized();
      record.PhaseNumber = phase->Number();
      record.PrevStepNr = -1;
      record.GlobalStepNr = step->GlobalNumber();
      record.ProjectData[ProjectDataStep] = step->GlobalNumber();
      record.Is3D = ADataModel.Is3D();
      record.ValidData = true;
      // Multipliers are read here for the first step of each phase only. The other records keep
      // their initial values until EnsureValuesFromDatabase reads one multiplier for all steps.
      if (first) {
        TUnreadableSteps unreadable;
        // StepValue is used for its handling of refused reads. The lambda's NaN merely satisfies
        // the return type and is dropped; the results are the filled record and the entry in
        // unreadable.
        StepValue(step, unreadable, [&] {
          ReadStepMultipliers(record, AFacade, step);
          return NaN;
        });
        // The refusal may have come after some multipliers were written, so the whole array is
        // emptied. The step number lives in the same array and has to be put back afterwards.
        if (!unreadable.empty()) {
          record.ProjectData.fill(NaN);
          record.ProjectData[ProjectDataStep] = step->GlobalNumber();
          record.Problem = unreadable.begin()->second;
        }
      }
      first = false;
      record.IsResetDisplacementsToZero = reset;
      record.IsDynamic = dynamic;
      // A record is added even when its step could not be read: leaving it out would shift all
      // later records against the database's steps, and multipliers read later would land on the
      // wrong step.
      records.push_back(record);
    }
  }
  return records;
}

// Keeps, in their given order, the candidates whose mesh entity has a variable for the contour
// type at the phase's last step. Candidates without a mesh entity drop out, and a phase without
// steps gives an empty list. The caller tries the result in this order, so the order decides whose
// value is taken.
std::vector<TNDMCurvePoint*> FindBestPoints(TProjectDBFacade_Abstract& AFacade, TFMOPhase* APhase,
                                            const std::vector<TNDMCurvePoint*>& ACandidates,
                                            TContourType AContourType) {
  std::vector<TNDMCurvePoint*> best;
  const std::vector<TFMOStep*> steps = StepsOf(AFacade, APhase);
  if (steps.empty()) return best;
  const TDBId last = FMOIdOf(steps.back());
  for (TNDMCurvePoint* candidate : ACandidates)
    if (candidate->MeshEntity() &&
        ReadsContourType(AFacade.GetAvailableVariablesOnMeshEntity(FMOIdOf(candidate->MeshEntity()), last),
                         AContourType))
      best.push_back(candidate);
  return best;
}

void LoadPointValuesFromDatabase(TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel, TCurvesData& ACurvesData,
                                 const TNodeStressPoint& APoint, TContourType AContourType,
                                 TCurvePointCalcOrigin AOrigin, TUnreadableSteps& AUnreadable) {
  if (IsDerivedFromStressTensor(AContourType)) {
    // From the point's tensor at every step, read first.
    const std::size_t required = RequiredTensorComponents(ADataModel);
    // The function calls itself once per component and goes no deeper, because no tensor component
    // is itself a derived quantity. The calls leave their values in ACurvesData, from where the
    // loop below takes them.
    for (std::size_t c = 0; c < required; ++c)
      LoadPointValuesFromDatabase(AFacade, ADataModel, ACurvesData, APoint, TensorComponents[c], AOrigin, AUnreadable);
    for (TFMOPhase* phase : PhasesOf(AFacade))
      for (TFMOStep* step : StepsOf(AFacade, phase)) {
        const std::int32_t number = step->GlobalNumber();
        // Starting from zero matters in 2D, where only the first four places are filled: yz and zx
        // then enter the tensor as zero.
        double components[6] = {0, 0, 0, 0, 0, 0};
        for (std::size_t c = 0; c < required; ++c)
          components[c] = ACurvesData.GetResultData(APoint, number, TensorComponents[c], 0);
        const TStressRec stress{components[0], components[1], components[2],
                                components[3], components[4], components[5]};
        double value = NaN;
        // One missing component is enough to leave the step without a value: in 2D, components of
        // -100, -200, -120 and NaN give NaN, not a quantity computed from three of them. Only the
        // required places are tested.
        if (std::all_of(components, components + required, [](double A) { return std::isfinite(A); }))
          value = DerivedFromStressTensor(AContourType, stress);
        ACurvesData.SetResultData(APoint, number, AContourType, 0, value);
      }
    return;
  }
  const TNDMCurvePointList stored = ReadRecords(AFacade, ADataModel, AOrigin);
  const std::vector<TNDMCurvePoint*> candidates = MatchingPoints(ADataModel, stored, APoint);
  for (TFMOPhase* phase : PhasesOf(AFacade)) {
    const std::vector<TNDMCurvePoint*> best = FindBestPoints(AFacade, phase, candidates, AContourType);
    // A phase in which no candidate has the quantity is left as it is: nothing is stored for its
    // steps, not even NaN.
    if (best.empty()) continue;
    for (TFMOStep* step : StepsOf(AFacade, phase)) {
      const std::int32_t number = step->GlobalNumber();
      double value = NaN;
      // A step whose value is refused has none: another candidate's would be shown as the step's.
      for (const TNDMCurvePoint* candidate : best) {
        value = StepValue(step, AUnreadable,
                          [&] { return CandidateValue(AFacade, *candidate, ADataModel, APoint, AContourType, step); });
        // A plain NaN lets the next candidate try; a number or a refused step ends the search.
        if (!std::isnan(value) || AUnreadable.contains(number)) break;
      }
      // The collection is shared by all reads of one request, so the step may have been refused
      // earlier. If step 12 was refused for the first tensor component, its other components
      // become NaN as well, even where their own read succeeds.
      if (AUnreadable.contains(number)) value = NaN;
      ACurvesData.SetResultData(APoint, number, AContourType, 0, value);
    }
  }
}

// When a phase occurs in several separate runs of records, only its last run stays valid. Phase
// numbers 1, 1, 2, 1 form the runs 0 to 1, 2 to 2 and 3 to 3; phase 1 comes again at record 3, so
// records 0 and 1 are invalidated and records 2 and 3 are kept.
void InvalidateSupersededRuns(std::span<TStepData> ASteps) {
  std::vector<TPhaseID> runs;
  for (std::size_t i = 0; i < ASteps.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    // FirstStep and LastStep hold positions in ASteps here, not step numbers. A record with the
    // same phase number as the one before it extends the run; any other opens a new one.
    if (!runs.empty() && runs.back().Number == ASteps[i].PhaseNumber) runs.back().LastStep = index;
    else runs.push_back({ASteps[i].PhaseNumber, index, index});
  }
  for (std::size_t r = 0; r < runs.size(); ++r)
    for (std::size_t later = r + 1; later < runs.size(); ++later)
      if (runs[later].Number == runs[r].Number) {
        for (std::int32_t i = runs[r].FirstStep; i <= runs[r].LastStep; ++i)
          ASteps[static_cast<std::size_t>(i)].ValidData = false;
        break;
      }
}

// ---- the common part ------------------------------------------------------------------------------------------------

template <class TBase>
TProjectDataForCurves<TBase>::TProjectDataForCurves(TProjectManager& AProjectManager, TDataModel& ADataModel)
    : TDataForCurvesOf<TBase>(ADataModel), FProjectManager(AProjectManager) {
  // Runs before the bodies of the derived constructors, whose LoadCurvePoints hands Phases() to
  // the reading of the curve files. The callbacks are not set yet at this point.
  this->ReloadPhases();
}

template <class TBase>
bool TProjectDataForCurves<TBase>::FromDatabase() const {
  // Callers dereference DBFacade() without a further test once this is true, so both conditions
  // have to stay.
  return FProjectManager.IsNDMEnabled() && FProjectManager.DBFacade() != nullptr;
}

template <class TBase>
void TProjectDataForCurves<TBase>::LoadPhases(TPhaseDataList& APhases) {
  // The cache is keyed by phase number, and a number may mean another phase after loading. It is
  // emptied first so that the early returns below leave no old answers either.
  FPhaseToUpdatedMeshCache.clear();
  TProjectDir* directory = FProjectManager.ProjectDir();
  if (!directory) return;
  std::unique_ptr<TProjectLoader_Abstract> loader = TProjectLoaderDispencer::CreateProjectLoader(
      directory, FProjectManager.DBFacade(), FProjectManager.IsNDMEnabled());
  if (!loader) return;
  // Only a file-based loader in this mode takes its phases from the log. The replacement has to be
  // in place before LoadPhases is called.
  if (dynamic_cast<TProjectLoader_FileBased*>(loader.get()) && directory->OperationMode() == omSyncToTemp)
    loader->SetPhaseLoader(std::make_unique<TPhaseLoader_FromLog>(directory));
  loader->LoadPhases(APhases);
}

// Decides per phase, not per step: the file of the phase's last step answers for all its steps,
// and the answer is cached. The early false results for a missing directory, phase or file are not
// cached, so the question is asked anew next time.
template <class TBase>
bool TProjectDataForCurves<TBase>::IsUpdatedMesh(const TStepData& AStep) {
  if (this->DataModel().IsMPM()) return true;
  const std::int32_t phaseNr = this->Phases().DeterminePhaseNrOfStep(AStep.GlobalStepNr);
  if (const auto cached = FPhaseToUpdatedMeshCache.find(phaseNr); cached != FPhaseToUpdatedMeshCache.end())
    return cached->second;
  TProjectDir* directory = FProjectManager.ProjectDir();
  const TPhaseData* phase = this->Phases().GetPhaseData(phaseNr);
  if (!directory || !phase) return false;
  const std::string file = ExistingFileIgnoringCase(directory->GetXXX(phase->LastStepNr()));
  if (file.empty()) return false;
  TBinaryFile steps(file, cmNoCache, imIndexOnDemand);
  bool updated = false;
  // The block has precedence over the header text: if CALTYPE is there but holds a single value,
  // the mesh counts as not updated even when the header contains UPDA. The count is tested before
  // the value is read.
  if (auto* caltype = dynamic_cast<TIntegerBlock*>(steps.GetByName("CALTYPE", btInteger)))
    updated = caltype->Count() > 1 && caltype->GetValue(1) == 1;
  else updated = steps.Header().find("UPDA") != std::string::npos;
  FPhaseToUpdatedMeshCache[phaseNr] = updated;
  return updated;
}

// The returned function holds its own copies of the two callbacks as they are now, so setting them
// later has no effect on it. For each point it calls added first, then read; either may be empty.
template <class TBase>
TCurvePointReadProc TProjectDataForCurves<TBase>::Reporter() const {
  TOnCurvePointAdded added = FOnCurvePointAdded;
  TCurvePointReadProc read = FOnCurvePointRead;
  return [added, read](TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
                       const std::string& AName, const std::string& AGUID) {
    if (added) added();
    if (read) read(APoint, AOrigin, AIdentification, AName, AGUID);
  };
}

// Serves two requests. With a point it reads the contour type at every step and ignores
// AProjectDataType; with a null point it reads that one multiplier for every step and ignores the
// contour type and the origin.
template <class TBase>
void TProjectDataForCurves<TBase>::EnsureValuesFromDatabase(const TNodeStressPoint* APoint,
                                                            std::uint8_t AProjectDataType, TContourType AContourType,
                                                            TCurvePointCalcOrigin AOrigin) {
  // Step numbers were already written into the records when they were loaded, so there is nothing
  // to read.
  if (!APoint && AProjectDataType == ProjectDataStep) return;
  // Index 0 has no row in MultiplierSources, and ReadMultiplier would throw for it.
  if (!APoint && AProjectDataType == 0) return;
  TProjectDBFacade_Abstract* facade = FProjectManager.DBFacade();
  if (!facade) return;
  TStepDataContainer& container = this->GetStepDataContainer();
  TUnreadableSteps unreadable;
  // The task works on references to this function's locals, and the lines after the call use what
  // it collected, so this relies on the call returning only when the task has finished.
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Retrieving data for curves"),
      [&] {
        const TProjectDBReadTransaction transaction(*facade);
        if (APoint) {
          LoadPointValuesFromDatabase(*facade, this->DataModel(), container.CurvesData, *APoint, AContourType, AOrigin,
                                      unreadable);
          return;
        }
        std::size_t i = 0;
        for (TFMOPhase* phase : PhasesOf(*facade))
          for (TFMOStep* step : StepsOf(*facade, phase)) {
            // The i-th step of this walk belongs to the i-th record, as
            // LoadStepDataFromNDMDatabase made them. Steps beyond the records are counted but not
            // read: with 3 records and 5 steps, the last two are passed over.
            if (i < container.Steps.size())
              container.Steps[i].ProjectData[AProjectDataType] =
                  StepValue(step, unreadable, [&] { return ReadMultiplier(*facade, step, AProjectDataType); });
            ++i;
          }
      },
      tppNormal);
  // Every refused step is noted before the user is told, so one call covers them all.
  for (const auto& [step, problem] : unreadable) this->NoteUnreadableStep(step, problem);
  this->TellUnreadableSteps();
}

template <class TBase>
void TProjectDataForCurves<TBase>::DiscoverAvailableResultsNDM(TCurvePointCalcOrigin AOrigin) {
  TProjectDBFacade_Abstract* facade = FProjectManager.DBFacade();
  if (!facade) return;
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Discovering results for curves"),
      [&] {
        TStepDataContainer& container = this->GetStepDataContainer();
        // Replaces the whole step list, so multipliers read later than the first load are gone and
        // have to be ensured again. The two calls below work on the new list and must come after
        // it.
        container.Steps = LoadStepDataFromNDMDatabase(container.CurvesData, this->DataModel(), *facade,
                                                      this->NodeStressPoints(), AOrigin);
        this->DoAfterStepDataLoaded();
        this->DetermineProjectDataPresence();
      },
      tppNormal);
  this->TellUnreadableSteps();
}

// The member functions are defined in this source file, so they exist only for the bases
// instantiated here; another base needs its own line.
template class TProjectDataForCurves<TDataForCurves>;
template class TProjectDataForCurves<TDataForCurvesPreCalc>;

// ---- points chosen before the calculation ---------------------------------------------------------------------------

TProjectDataForCurvesPreCalc::TProjectDataForCurvesPreCalc(TProjectManager& AProjectManager, TDataModel& ADataModel,
                                                           TOnCurvePointAdded AOnCurvePointAdded,
                                                           TCurvePointReadProc AOnCurvePointRead)
    : TProjectDataForCurves<TDataForCurvesPreCalc>(AProjectManager, ADataModel) {
  // The callbacks have to be set before LoadCurvePoints, because Reporter copies them when it is
  // called; set afterwards, they would miss the points read during construction.
  FOnCurvePointAdded = std::move(AOnCurvePointAdded);
  FOnCurvePointRead = std::move(AOnCurvePointRead);
  LoadCurvePoints();
}

void TProjectDataForCurvesPreCalc::LoadCurvePoints() {
  TNodeStressPointList& list = NodeStressPoints();
  list.Clear();
  if (FromDatabase()) {
    ReadCurvePointsFromDatabase(list, *ProjectManager().DBFacade(), DataModel(), Reporter(),
                                TCurvePointCalcOrigin::cpcoPreCalc);
    return;
  }
  TProjectDir* directory = ProjectManager().ProjectDir();
  if (!directory) return;
  ReadCurvePointsFromCPS(list, directory->CPS(), DataModel(), Reporter());
  // Comes second and works on the list that the CPS file has already filled. It is left out while
  // mesh points are being selected.
  if (DataModel().CallType() != TCallType::cltMeshPointSelection)
    ReadCurvePointsFromCXX(Phases(), *directory, DataModel(), list, Reporter());
}

void TProjectDataForCurvesPreCalc::LoadStepData() {
  if (FromDatabase()) {
    // Already inside the container's first use: the task fills it in place.
    TStepDataContainer& container = GetStepDataContainer();
    container.Steps = LoadStepDataFromNDMDatabase(container.CurvesData, DataModel(), *ProjectManager().DBFacade(),
                                                  NodeStressPoints(), TCurvePointCalcOrigin::cpcoPreCalc);
    DoAfterStepDataLoaded();
    DetermineProjectDataPresence();
    TellUnreadableSteps();
    return;
  }
  // The per-phase and per-step curve files say a step they cannot read themselves; the single file does not.
  const bool told = loadLegacyStepData();
  DetermineProjectDataPresence();
  // The flag is false only when loading the single file failed. All other ways through
  // loadLegacyStepData give true, also the one without a project directory.
  TellUnreadableSteps(told);
}

bool TProjectDataForCurvesPreCalc::loadPerStepFiles(TCXXLoader& ALoader) {
  const TPhaseDataList& phases = Phases();
  std::int32_t total = 0;
  // Both ends of a phase's range count: steps 1 to 10 and 11 to 15 give 10 + 5 = 15 records. A
  // phase whose last step lies before its first adds 0 instead of reducing the total.
  for (const TPhaseData* phase : phases) total += std::max(0, phase->LastStepNr() - phase->FirstStepNr() + 1);
  SetNumSteps(total);
  std::span<TStepData> records = GetSteps();
  for (TStepData& record : records) record = TStepData::Initialized();
  if (phases.Count() == 0) return true;
  const TPhaseData& first = *phases.Items(0);
  const std::int32_t count = first.LastStepNr() - first.FirstStepNr() + 1;
  TProjectDir& directory = *ProjectManager().ProjectDir();
  for (std::int32_t j = 0; j < count && j < static_cast<std::int32_t>(records.size()); ++j) {
    // Files and global steps count from 1, records from 0: record 0 belongs to file 1 and has -1
    // as its previous step.
    const std::string file = ExistingFileIgnoringCase(directory.GetXXXCXX(first.PhaseNr(), j + 1));
    // The first missing file ends the loading and still counts as success; the records from there
    // on stay as initialised.
    if (file.empty()) return true;
    TStepData& record = records[static_cast<std::size_t>(j)];
    record.PrevStepNr = j - 1;
    record.GlobalStepNr = j + 1;
    record.PhaseNumber = j == 0 ? 0 : records[static_cast<std::size_t>(j - 1)].PhaseNumber;
    const bool firstOfPhase = j == 0 || record.PhaseNumber != records[static_cast<std::size_t>(j - 1)].PhaseNumber;
    // The reference in record points into the present storage and must not be used after this
    // call.
    if (!ALoader.LoadStep(file, record, *this, firstOfPhase)) return false;
    // The loader may have resized the records.
    records = GetSteps();
  }
  return true;
}

// Tries three kinds of curve files in turn: per-step files if the first phase has a file for step
// 0, then per-phase files if the one for phase 0 exists, and finally the single file. The first
// kind found is used alone, with no falling back when it cannot be read.
bool TProjectDataForCurvesPreCalc::loadLegacyStepData() {
  TProjectDir* directory = ProjectManager().ProjectDir();
  if (!directory) return true;
  TCXXLoader loader(&DataModel(), directory);
  const TPhaseDataList& phases = Phases();
  if (phases.Count() > 0 && !ExistingFileIgnoringCase(directory->GetXXXCXX(phases.Items(0)->PhaseNr(), 0)).empty()) {
    // A failed load leaves at once, so superseded runs are not marked then; true still tells the
    // caller that the failure has been reported.
    if (!loadPerStepFiles(loader)) return true;
  } else if (!ExistingFileIgnoringCase(directory->GetCNN(0)).empty()) {
    for (const TPhaseData* phase : phases) {
      if (ExistingFileIgnoringCase(directory->GetCNN(phase->PhaseNr())).empty()) continue;
      // The number of steps is asked for again on each turn, so a phase sees those that the phases
      // before it have added.
      if (!loader.LoadPhase(phase->PhaseNr(), GetNumSteps(), phase->FirstStepNr(), *this)) return true;
    }
    DoAfterStepDataLoaded();
  } else if (!loader.Load(*this)) {
    return false;
  }
  // Needs the complete list, since a run is superseded only by one that comes later.
  InvalidateSupersededRuns(GetSteps());
  return true;
}

void TProjectDataForCurvesPreCalc::EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t,
                                                       TContourType AContourType) {
  // The kernel's files gave every value with the steps.
  if (FromDatabase()) EnsureValuesFromDatabase(&APoint, 0, AContourType, TCurvePointCalcOrigin::cpcoPreCalc);
}

// Does nothing without the database, as the multipliers then came with the steps from the files.
void TProjectDataForCurvesPreCalc::EnsureProjectDataAvailable(std::uint8_t AProjectDataType) {
  if (FromDatabase())
    EnsureValuesFromDatabase(nullptr, AProjectDataType, TContourType::ctNone, TCurvePointCalcOrigin::cpcoPreCalc);
}

// ---- points chosen after the calculation ----------------------------------------------------------------------------

TDataForCurvesPostCalc::TDataForCurvesPostCalc(TProjectManager& AProjectManager, TDataModel& ADataModel,
                                               TOnCurvePointAdded AOnCurvePointAdded,
                                               TCurvePointReadProc AOnCurvePointRead)
    : TProjectDataForCurves<TDataForCurves>(AProjectManager, ADataModel) {
  FOnCurvePointAdded = std::move(AOnCurvePointAdded);
  FOnCurvePointRead = std::move(AOnCurvePointRead);
  LoadCurvePoints();
}

void TDataForCurvesPostCalc::LoadCurvePoints() {
  TNodeStressPointList& list = NodeStressPoints();
  if (FromDatabase()) {
    ReadCurvePointsFromDatabase(list, *ProjectManager().DBFacade(), DataModel(), Reporter(),
                                TCurvePointCalcOrigin::cpcoPostCalc);
    return;
  }
  TProjectDir* directory = ProjectManager().ProjectDir();
  if (!directory) return;
  const TOnCurvePointAdded added = FOnCurvePointAdded;
  const TCurvePointReadProc read = FOnCurvePointRead;
  list.Load(directory->NSL(), [added, read](TNodeStressPoint* APoint, bool AAdded, const std::string& AIdentification,
                                            const std::string& AName, const std::string& AGUID) {
    if (added) added();
    // The first callback runs for every entry of the file, the second only for an entry that has a
    // point and is flagged as added.
    if (read && APoint && AAdded) read(*APoint, TCurvePointCalcOrigin::cpcoPostCalc, AIdentification, AName, AGUID);
  });
}

void TDataForCurvesPostCalc::DiscoverAvailableResults() {
  if (FromDatabase()) {
    DiscoverAvailableResultsNDM(TCurvePointCalcOrigin::cpcoPostCalc);
    return;
  }
  // The kernel's files: the stored step results read again in a private project.
  std::vector<const TNodeStressPoint*> points;
  // The miner gets pointers to this object's own points, so the point list must not change while
  // it works.
  for (std::int32_t i = 0; i < CurvePointCount(); ++i) points.push_back(&CurvePoint(i));
  if (points.empty()) return;
  TCurvesDataMiner miner(ProjectManager().CompleteProjectFileName(), false);
  miner.DiscoverAvailableResults(*this, points);
}

void TDataForCurvesPostCalc::EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t,
                                                 TContourType AContourType) {
  if (FromDatabase()) {
    EnsureValuesFromDatabase(&APoint, 0, AContourType, TCurvePointCalcOrigin::cpcoPostCalc);
    return;
  }
  // Each point's quantity is mined once over every step.
  const TMinedKey key{APoint.IsNode()          ? 0
                      : APoint.IsStressPoint() ? 1
                                               : 2,
                      APoint.ID(), APoint.StructureType(), APoint.StructureID(), AContourType};
  for (const TMinedKey& mined : FMined) {
    if (mined == key) return;
  }
  TCurvesDataMiner miner(ProjectManager().CompleteProjectFileName(), false);
  miner.GetSingleCurve(*this, APoint, AContourType);
  // Recorded only after the mining, so if it throws, the quantity stays unmarked and the next
  // request tries again. Requests served from the database do not use this list and read each
  // time.
  FMined.push_back(key);
}

void TDataForCurvesPostCalc::EnsureProjectDataAvailable(std::uint8_t AProjectDataType) {
  if (FromDatabase())
    EnsureValuesFromDatabase(nullptr, AProjectDataType, TContourType::ctNone, TCurvePointCalcOrigin::cpcoPostCalc);
}

}  // namespace qvx
