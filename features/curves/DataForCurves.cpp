/*
 * Turns a project's step records and point results into the points of a plotted curve. The step
 * container is the shared state: it is created and loaded on the first read, and the presence
 * flags, the told steps and the point values live and die with it. Phases are held apart from it
 * and must be loaded before DoAfterStepDataLoaded, which uses them to link each record to the one
 * it continues from. Generate follows those links to give every point its previous point and to
 * insert an extra point where a phase restarts a quantity, then brings the curve's phase records
 * up to date.
 */
#include "features/curves/DataForCurves.h"

#include <cmath>
#include <limits>

#include "core/MessageBoxes.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

namespace {

constexpr std::uint8_t kProjectDataStep = 1;
constexpr std::uint8_t kProjectDataDynamicTime = 3;
constexpr std::uint8_t kProjectDataMStage = 16;
// An absolute bound, whatever the unit: magnitudes up to 1e-10 count as zero when presence is
// determined, and restartsMStage takes values up to it as no restart.
constexpr double kZero = 1e-10;

bool IsReactionForce(std::size_t AIndex) { return AIndex >= 5 && AIndex <= 7; }

// The phase of exactly that number (the list's own look-up takes a negative number as 0).
const TPhaseData* PhaseOfNumber(const TPhaseDataList& APhases, std::int32_t APhaseNr) {
  for (const TPhaseData* phase : APhases)
    if (phase->PhaseNr() == APhaseNr) return phase;
  return nullptr;
}

}  // namespace

TStateParametersForAllPhases::~TStateParametersForAllPhases() = default;

// A linear search by IsEqualTo, so a different object describing the same point is found. The
// result points into FPoints; adding a new point may move the entries, so it must not be kept
// across Add.
const TStateParametersForAllPhases::TNames* TStateParametersForAllPhases::Find(const TNodeStressPoint& APoint) const {
  for (const auto& [point, names] : FPoints)
    if (point->IsEqualTo(APoint)) return &names;
  return nullptr;
}

void TStateParametersForAllPhases::Add(const TNodeStressPoint& APoint, const TStateParameterRec& AParameter) {
  TNames* names = nullptr;
  for (auto& [point, entry] : FPoints)
    if (point->IsEqualTo(APoint)) names = &entry;
  // The list keeps its own clone, so the caller's point need not outlive the call. On a repeated
  // name try_emplace leaves the first parameter in place.
  if (!names) names = &FPoints.emplace_back(APoint.Clone(), TNames{}).second;
  names->try_emplace(AParameter.Name, AParameter);
}

// The indices are those of TStepData::ProjectData and must agree with the constants above and with
// IsReactionForce: 3 is the dynamic time, and 5 to 7 are the reaction forces, converted as point
// forces. An index not listed gives qtdmUndefined.
TQuantityType_DataModel ProjectDataQuantityType(std::size_t AProjectDataType) {
  using Q = TQuantityType_DataModel;
  switch (AProjectDataType) {
    case 0:
    case 1:
    case 11:
    case 15:
    case 16:
    case 17:
    case 25:
    case 26: return Q::qtdmNone;
    case 2: return Q::qtdmTime;
    case 3: return Q::qtdmDynamicTime;
    case 5:
    case 6:
    case 7: return Q::qtdmPointForce;
    case 19: return Q::qtdmStress;
    default: return Q::qtdmUndefined;
  }
}

// The point list is given the addresses of the model's own nodes, stress points and structures, so
// the model must outlive this object. Nothing is loaded here, because a virtual call from this
// constructor would not reach the subclass's loaders.
template <class TBase>
TDataForCurvesOf<TBase>::TDataForCurvesOf(TDataModel& ADataModel)
    : FDataModel(ADataModel),
      FNodeStressPoints(std::make_unique<TNodeStressPointList>(&ADataModel.Nodes(), &ADataModel.StressPoints(),
                                                               &ADataModel.StructureList())) {}

// Defined here because the header only declares TNodeStressPointList, and deleting it through the
// unique_ptr needs the full type.
template <class TBase>
TDataForCurvesOf<TBase>::~TDataForCurvesOf() = default;

template <class TBase>
void TDataForCurvesOf<TBase>::LoadStepData() {}

template <class TBase>
void TDataForCurvesOf<TBase>::LoadPhases(TPhaseDataList& APhases) {
  (void)APhases;
}

template <class TBase>
void TDataForCurvesOf<TBase>::EnsureProjectDataAvailable(std::uint8_t AProjectDataType) {
  (void)AProjectDataType;
}

// Step records already loaded are not touched: the links that DoAfterStepDataLoaded derived from
// the former phases stay until that is run again or the records are flushed and reloaded.
template <class TBase>
void TDataForCurvesOf<TBase>::ReloadPhases() {
  FPhases.Clear();
  LoadPhases(FPhases);
}

template <class TBase>
TStepDataContainer& TDataForCurvesOf<TBase>::GetStepDataContainer() const {
  if (!FStepDataContainer) {
    // The container is stored before loading starts, so that calls to this method from within
    // LoadStepData get the new container instead of starting another load.
    FStepDataContainer = std::make_unique<TStepDataContainer>();
    // Loading fills the container of this object; it is logically part of the
    // first read, so a const reader may cause it.
    const_cast<TDataForCurvesOf*>(this)->LoadStepData();
  }
  return *FStepDataContainer;
}

template <class TBase>
void TDataForCurvesOf<TBase>::NoteUnreadableStep(std::int32_t AStepNr, const std::string& AProblem) {
  for (TStepData& record : GetStepDataContainer().Steps)
    if (record.GlobalStepNr == AStepNr && record.Problem.empty()) record.Problem = AProblem;
}

template <class TBase>
void TDataForCurvesOf<TBase>::TellUnreadableSteps(bool AAlreadyTold) {
  TStepDataContainer& container = GetStepDataContainer();
  std::string untold;
  for (const TStepData& record : container.Steps) {
    // The insert both asks and remembers: it reports false for a step number already told, so two
    // records of one step add one line. The empty test comes first, so a step without a problem is
    // not marked as told and can still be reported later. With AAlreadyTold the loop runs all the
    // same, to fill the set.
    if (record.Problem.empty() || !container.UnreadableStepsTold.insert(record.GlobalStepNr).second) continue;
    untold += (untold.empty() ? "" : "\r\n") + record.Problem;
  }
  if (!untold.empty() && !AAlreadyTold) ShowErrorMessage(untold, TranslateText("Error"));
}

template <class TBase>
std::int32_t TDataForCurvesOf<TBase>::GetNumSteps() const {
  return static_cast<std::int32_t>(GetStepDataContainer().Steps.size());
}

// A negative count empties the records. Resizing can move them, so spans from GetSteps taken
// earlier are no longer valid.
template <class TBase>
void TDataForCurvesOf<TBase>::SetNumSteps(std::int32_t ACount) {
  GetStepDataContainer().Steps.resize(static_cast<std::size_t>(std::max(0, ACount)));
}

template <class TBase>
std::span<TStepData> TDataForCurvesOf<TBase>::GetSteps() {
  return GetStepDataContainer().Steps;
}

template <class TBase>
std::int32_t TDataForCurvesOf<TBase>::CurvePointCount() const {
  return FNodeStressPoints->Count();
}

template <class TBase>
const TNodeStressPoint& TDataForCurvesOf<TBase>::CurvePoint(std::int32_t AIndex) const {
  return *FNodeStressPoints->GetNodeStresspoint(AIndex);
}

template <class TBase>
bool TDataForCurvesOf<TBase>::GetProjectDataPresent(std::uint8_t AProjectDataType) {
  if (AProjectDataType >= StepProjectDataCount) return false;
  bool present = false;
  // The first read may load all step records, which is why even this single flag is fetched in a
  // task. The lambda writes to a local by reference, which relies on the call returning only after
  // the task is done.
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Loading curves data"),
      [this, AProjectDataType, &present] { present = GetStepDataContainer().ProjectDataPresent[AProjectDataType]; },
      tppNormal);
  return present;
}

// An index out of range is ignored. DetermineProjectDataPresence overwrites every flag, so a value
// set by hand has to be set after it.
template <class TBase>
void TDataForCurvesOf<TBase>::SetProjectDataPresent(std::uint8_t AProjectDataType, bool AValue) {
  if (AProjectDataType < StepProjectDataCount) GetStepDataContainer().ProjectDataPresent[AProjectDataType] = AValue;
}

template <class TBase>
void TDataForCurvesOf<TBase>::DetermineProjectDataPresence() {
  TStepDataContainer& container = GetStepDataContainer();
  for (std::size_t index = 0; index < StepProjectDataCount; ++index) {
    bool allMissing = true;
    bool allZero = true;
    for (const TStepData& step : container.Steps) {
      const double value = step.ProjectData[index];
      // A NaN is a missing value. It also fails the comparison with kZero, so it never counts as
      // non-zero: NaN, 0, 0 makes quantity 2 absent but reaction force 5 present. Without any step
      // everything stays absent.
      if (!std::isnan(value)) allMissing = false;
      if (std::fabs(value) > kZero) allZero = false;
      if (!allMissing && !allZero) break;
    }
    // Reaction forces that are zero everywhere are still a result worth plotting.
    container.ProjectDataPresent[index] = !allMissing && (!allZero || IsReactionForce(index));
  }
}

// Record i continues from the record before it; the first record of a run of
// its phase continues from the last step of the phase it starts from. Records
// of phases the project does not know, or whose start phase it does not know,
// keep what was read.
template <class TBase>
void TDataForCurvesOf<TBase>::DoAfterStepDataLoaded() {
  std::vector<TStepData>& steps = GetStepDataContainer().Steps;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    TStepData& step = steps[i];
    const TPhaseData* phase = PhaseOfNumber(FPhases, step.PhaseNumber);
    if (!phase) continue;
    const std::int32_t startPhaseNr = phase->Parameters().StartPhaseNr;
    if (startPhaseNr < 0) continue;
    const TPhaseData* startPhase = PhaseOfNumber(FPhases, startPhaseNr);
    if (!startPhase) continue;
    const std::int32_t read = step.PrevStepNr;
    // PrevStepNr is an index into the records, not a step number. Only -1 is replaced; another
    // link that was read is kept within a run.
    if (read == -1) step.PrevStepNr = static_cast<std::int32_t>(i) - 1;
    if (steps[i - 1].PhaseNumber == step.PhaseNumber) continue;
    // At the first record of a run the link to the neighbour is taken back, since the neighbour
    // may belong to an unrelated phase. If record 5 opens a phase that starts from one whose last
    // step is in record 2, it gets 2, not 4. If no record holds that last step, the value read
    // remains, -1 included.
    step.PrevStepNr = read;
    for (std::size_t k = 0; k < steps.size(); ++k)
      if (steps[k].GlobalStepNr == startPhase->LastStepNr()) {
        step.PrevStepNr = static_cast<std::int32_t>(k);
        break;
      }
  }
}

// Gives the value in presentation units, or as stored when the model has no GenInfo. A point's
// result is looked up by global step number, while a project quantity comes from the record
// itself; an index beyond the project data gives NaN, a gap rather than a zero.
template <class TBase>
double TDataForCurvesOf<TBase>::originValue(const TPointOrigin& AOrigin, const TStepData& AStep) const {
  const TGenInfo* info = FDataModel.GenInfo();
  if (const TNodeStressPoint* point = AOrigin.NSP()) {
    const double value = GetStepDataContainer().CurvesData.GetResultData(*point, AStep.GlobalStepNr,
                                                                         AOrigin.ContourType(), AOrigin.StateParam());
    return info ? info->GetPresentationValueFor(value, info->PresentationSystemOfUnits(), AOrigin.ContourType(),
                                                AOrigin.StateParam())
                : value;
  }
  const std::size_t index = AOrigin.ProjectDataType();
  if (index >= StepProjectDataCount) return std::numeric_limits<double>::quiet_NaN();
  const double value = AStep.ProjectData[index];
  return info ? info->GetPresentationValueFor(value, info->PresentationSystemOfUnits(), ProjectDataQuantityType(index))
              : value;
}

template <class TBase>
bool TDataForCurvesOf<TBase>::restartsMStage(const TPointOrigin& AOrigin, const TStepData& AStep) const {
  // NaN counts as a restart: the test is "not at most zero".
  return AOrigin.ProjectDataType() == kProjectDataMStage &&
         (AStep.IsDynamic || !(AStep.ProjectData[kProjectDataMStage] <= kZero));
}

// The value of one coordinate at the extra point. A step-number axis shows the new step's number,
// and a quantity that does not restart keeps APrevious, so only the restarted ones jump.
// Velocities and accelerations restart at 0 in a dynamic step and have no value (NaN) in any
// other.
template <class TBase>
double TDataForCurvesOf<TBase>::resetValue(const TPointOrigin& AOrigin, const TStepData& AStep, double APrevious,
                                           std::int32_t AStepNr) const {
  const TContourType type = AOrigin.ContourType();
  if ((type == TContourType::ctUndefined || type == TContourType::ctNone) &&
      AOrigin.ProjectDataType() == kProjectDataStep)
    return AStepNr;
  const bool kinematic = InVelocityOrAccelerationGroup(type);
  const bool reset = restartsMStage(AOrigin, AStep) ||
                     (AStep.IsResetDisplacementsToZero && (InDisplacementGroup(type) || InStrainGroup(type))) ||
                     kinematic;
  if (!reset) return APrevious;
  if (kinematic && !AStep.IsDynamic) return std::numeric_limits<double>::quiet_NaN();
  return 0.0;
}

template <class TBase>
void TDataForCurvesOf<TBase>::Generate(TGraph& AGraph, TCurve& ACurve) {
  const TPointOrigin* origins[3] = {&ACurve.PointX(), &ACurve.PointY(), &ACurve.PointZ()};
  // This comes before the reference to the records is taken: an override that replaced the
  // container would leave an earlier reference dangling.
  for (const TPointOrigin* origin : origins)
    if (origin->NSP()) this->EnsureDataAvailable(*origin->NSP(), origin->StateParam(), origin->ContourType());
    else EnsureProjectDataAvailable(origin->ProjectDataType());

  const std::vector<TStepData>& steps = GetStepDataContainer().Steps;
  const auto count = static_cast<std::int32_t>(steps.size());
  // Maps a record's index to the index of its point. The two drift apart as invalid records are
  // skipped and extra points inserted; -1 marks a record without a point so far.
  std::vector<std::int32_t> map(steps.size(), -1);
  std::vector<TPointRec>& points = ACurve.Points;
  // A record yields at most two points, so the array never grows in the loop and the references to
  // its elements stay valid. The surplus is cut off at the end.
  points.assign(3 * steps.size(), TPointRec{});
  std::int32_t j = 0;
  for (std::int32_t k = 0; k < count; ++k) {
    const TStepData& step = steps[static_cast<std::size_t>(k)];
    if (!step.ValidData) continue;
    TPointRec& point = points[static_cast<std::size_t>(j)];
    for (int c = 0; c < 3; ++c) point.FCoordinates[static_cast<std::size_t>(c)] = originValue(*origins[c], step);
    point.FPhaseNr = step.PhaseNumber;
    point.FStepNr = step.GlobalStepNr;
    point.FUnreadable = !step.Problem.empty();
    const std::int32_t h = step.PrevStepNr;
    const bool hInRange = h >= 0 && h < count;
    // Greater than 0: a record that continues from the very first one is its own previous point.
    std::int32_t m = -1;
    if (h > 0 && hInRange && steps[static_cast<std::size_t>(h)].ValidData) m = map[static_cast<std::size_t>(h)];
    point.FPrevPoint = m >= 0 ? m : j;

    bool resetNeeded = false;
    if (hInRange) {
      const TStepData& previous = steps[static_cast<std::size_t>(h)];
      resetNeeded = previous.PhaseNumber != step.PhaseNumber && previous.ValidData &&
                    (step.IsResetDisplacementsToZero || restartsMStage(*origins[0], step) ||
                     restartsMStage(*origins[1], step) || restartsMStage(*origins[2], step));
    }
    // The extra point takes the slot at j and the step's real values move to j + 1. Say records 0
    // and 1 are points 0 and 1, and record 2 opens a phase that resets displacements: a
    // displacement of 0.25 at point 1 becomes 0 at point 2, and point 3 holds the step's own
    // value. Point 3 then continues from 2, and 2 from 1.
    if (resetNeeded) {
      TPointRec& next = points[static_cast<std::size_t>(j + 1)];
      // Copied before the loop below overwrites the coordinates of point, which still hold the
      // step's real values here.
      next = point;
      next.FPrevPoint = j;
      next.FPhaseNr = step.PhaseNumber;
      next.FStepNr = step.GlobalStepNr;
      const std::int32_t from = map[static_cast<std::size_t>(h)];
      for (int c = 0; c < 3; ++c) {
        const double previousValue = from >= 0 ? points[static_cast<std::size_t>(from)].FCoordinates[c]
                                               : std::numeric_limits<double>::quiet_NaN();
        point.FCoordinates[static_cast<std::size_t>(c)] = resetValue(*origins[c], step, previousValue, next.FStepNr);
      }
      ++j;
    }
    // After a reset j is already the real point, so later records continue from it and not from
    // the extra one.
    map[static_cast<std::size_t>(k)] = j;
    ++j;
  }
  points.resize(static_cast<std::size_t>(j));

  AGraph.SettingsStrings.XLabel = AGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  AGraph.SettingsStrings.YLabel = AGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  AGraph.GetGroups();
  AGraph.SettingsFlags.Orthonormal = AGraph.GroupX == AGraph.GroupY && (AGraph.GroupX == TCurveDataGroup::cdgStrain ||
                                                                        AGraph.GroupX == TCurveDataGroup::cdgStress);
  updateCurvePhases(AGraph, ACurve);
}

template <class TBase>
void TDataForCurvesOf<TBase>::updateCurvePhases(TGraph& AGraph, TCurve& ACurve) const {
  const auto pointCount = static_cast<std::int32_t>(ACurve.Points.size());
  ACurve.SetNumSteps(pointCount);
  ACurve.SetNumActiveSteps(pointCount);
  std::vector<std::unique_ptr<TPhase>>& records = ACurve.Phases();
  const auto phaseCount = static_cast<std::size_t>(FPhases.Count());
  // Records beyond the project's phases refer to no phase: they go.
  if (records.size() > phaseCount) records.resize(phaseCount);
  while (records.size() < phaseCount) {
    auto record = std::make_unique<TPhase>();
    record->PhaseNr = -1;
    record->ParentPhaseNr = -1;
    records.push_back(std::move(record));
  }
  const std::vector<TStepData>& steps = GetStepDataContainer().Steps;
  for (std::size_t i = 0; i < phaseCount; ++i) {
    TPhase& record = *records[i];
    const TPhaseData& phase = *FPhases.Items(static_cast<std::int32_t>(i));
    const std::int32_t number = phase.PhaseNr();
    // An empty name marks a record just made, so this must precede the assignment of Name. A
    // record already named keeps its Enabled setting, except that a negative phase number always
    // disables it.
    if (record.Name.empty() || number < 0) record.Enabled = number >= 0;
    record.Name = phase.Description();
    record.PhaseNr = number;
    // One step that is not dynamic is enough to clear the flag; it is never set here.
    for (const TStepData& step : steps)
      if (step.PhaseNumber == number && !step.IsDynamic) {
        record.IsDyn = false;
        break;
      }
  }
  // Called before the flags are used: the handler may set IsDyn, on which the dynamic-time case
  // below depends.
  if (AGraph.OnUpdateCurvePhases) AGraph.OnUpdateCurvePhases(ACurve);
  if (ACurve.PointX().ProjectDataType() == kProjectDataDynamicTime) {
    // Against dynamic time only dynamic phases can be plotted, so this switches phases off but
    // never on. On other axes TimeStep is -1.
    for (const std::unique_ptr<TPhase>& record : records) record->Enabled = record->Enabled && record->IsDyn;
    ACurve.RecalcTimeStep();
  } else {
    ACurve.TimeStep = -1.0;
  }
}

// The member definitions are visible only here, so another base class needs its own line here, and
// an extern declaration in the header, or its users will not link.
template class TDataForCurvesOf<TDataForCurves>;
template class TDataForCurvesOf<TDataForCurvesPreCalc>;

}  // namespace qvx
