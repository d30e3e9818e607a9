// The curve data of an open project, loaded on its route. With the project
// database (ENABLE_NDM) everything comes from the database: the curve points
// the kernel or this program stored, the steps of every phase with the
// multipliers of each phase's first step, and the values of a point, read when
// a curve needs them. Otherwise the points come from the curve point files and
// the step records and values of the points chosen before the calculation from
// the kernel's curve files (per step, per phase or one file for all steps).
//
// TProjectDataForCurvesPreCalc is what the project manager makes through its
// factory (initializeCurves installs it); TDataForCurvesPostCalc holds the
// points chosen after the calculation, whose step records the curves manager
// fills.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/curves/CurvePointFiles.h"
#include "features/curves/DataForCurves.h"
#include "results/NDMCurvePoints.h"

namespace qvx {

class TFMOPhase;
class TFMOStep;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TProjectManager;

// Project-data index 1: the step number, always present.
inline constexpr std::uint8_t ProjectDataStep = 1;

// The step's multiplier of a project-data index: component c of the step's
// global result of the index's variable, counted from the end when negative
// (-1: the last); NaN when the step has no such component. Exception
// "Unsupported multiplier: %d" for an index without variable.
double ReadMultiplier(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep, std::int32_t AProjectDataType);
// Every multiplier of the table into the record.
void ReadStepMultipliers(TStepData& ARecord, TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep);
// The indexes of the multiplier table, in order.
std::span<const std::uint8_t> MultiplierIndexes();

// The steps whose values the database refused while a curve read them, by number, each with what the user is told
// of it (DatabaseStepProblem).
using TUnreadableSteps = std::map<std::int32_t, std::string>;

// Inside one transaction: the stored curve points of AOrigin; for every phase
// the result types present at the points (at the phase's last step); one record
// per step of every phase in database order, the multipliers read for the
// first step of each phase only (a step whose multipliers the database refuses
// keeps why, in its record's Problem).
std::vector<TStepData> LoadStepDataFromNDMDatabase(TCurvesData& ACurvesData, TDataModel& ADataModel,
                                                   TProjectDBFacade_Abstract& AFacade,
                                                   const TNodeStressPointList& APoints, TCurvePointCalcOrigin AOrigin);
// The candidates whose entity has, at the last step of the phase, a variable
// the contour type is read from; none for a phase without steps.
std::vector<TNDMCurvePoint*> FindBestPoints(TProjectDBFacade_Abstract& AFacade, TFMOPhase* APhase,
                                            const std::vector<TNDMCurvePoint*>& ACandidates, TContourType AContourType);
// The point's values of the contour type at every step of every phase that
// has a best candidate: per step the first candidate's value that is a number
// (NaN when none is). A step whose value the database refuses has none (NaN)
// and goes to AUnreadable. Runs in the caller's transaction.
void LoadPointValuesFromDatabase(TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel, TCurvesData& ACurvesData,
                                 const TNodeStressPoint& APoint, TContourType AContourType,
                                 TCurvePointCalcOrigin AOrigin, TUnreadableSteps& AUnreadable);
// Runs of records of one phase that a later run of the same phase supersedes
// become invalid; the last run of every phase stays.
void InvalidateSupersededRuns(std::span<TStepData> ASteps);

// The common part of both kinds over an open project: the phases come from the
// project's loader, and it answers whether a step ran on an updated mesh.
template <class TBase>
class TProjectDataForCurves : public TDataForCurvesOf<TBase> {
public:
  TProjectDataForCurves(TProjectManager& AProjectManager, TDataModel& ADataModel);

  TProjectManager& ProjectManager() const { return FProjectManager; }
  // True for every step of a material point project; else whether the last
  // step file of the step's phase says so (its "CALTYPE", else its header),
  // remembered per phase. False, and not remembered, without that file.
  bool IsUpdatedMesh(const TStepData& AStep);
  // The database route with a connected facade.
  bool FromDatabase() const;

protected:
  void LoadPhases(TPhaseDataList& APhases) override;
  void EnsureValuesFromDatabase(const TNodeStressPoint* APoint, std::uint8_t AProjectDataType,
                                TContourType AContourType, TCurvePointCalcOrigin AOrigin);
  void DiscoverAvailableResultsNDM(TCurvePointCalcOrigin AOrigin);
  // A reference read from a file or the database reported as added.
  TCurvePointReadProc Reporter() const;

  TOnCurvePointAdded FOnCurvePointAdded;
  TCurvePointReadProc FOnCurvePointRead;

private:
  TProjectManager& FProjectManager;
  std::unordered_map<std::int32_t, bool> FPhaseToUpdatedMeshCache;
};

class TProjectDataForCurvesPreCalc final : public TProjectDataForCurves<TDataForCurvesPreCalc> {
public:
  // Loads the phases and the curve points now; the step records on first use.
  // AOnCurvePointRead is told of every point read, with its origin, identification, name and identifier.
  TProjectDataForCurvesPreCalc(TProjectManager& AProjectManager, TDataModel& ADataModel,
                               TOnCurvePointAdded AOnCurvePointAdded = {}, TCurvePointReadProc AOnCurvePointRead = {});

  void EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t AStateParameter,
                           TContourType AContourType) override;
  // The points again: from the database, else the CPS file and (unless the
  // project selects its points) the kernel's curve files.
  void LoadCurvePoints();

protected:
  void LoadStepData() override;
  void EnsureProjectDataAvailable(std::uint8_t AProjectDataType) override;

private:
  // The kernel's curve files: per step, per phase or one for all steps. False when a step they could not read has
  // not been said (the single file says none).
  bool loadLegacyStepData();
  // False when a step file could not be read (the records so far stay).
  bool loadPerStepFiles(class TCXXLoader& ALoader);
};

class TDataForCurvesPostCalc final : public TProjectDataForCurves<TDataForCurves> {
public:
  TDataForCurvesPostCalc(TProjectManager& AProjectManager, TDataModel& ADataModel,
                         TOnCurvePointAdded AOnCurvePointAdded = {}, TCurvePointReadProc AOnCurvePointRead = {});

  void EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t AStateParameter,
                           TContourType AContourType) override;
  // The points again: from the database, else the NSL file.
  void LoadCurvePoints();
  // The step records of the points and the result types present at them
  // (the curves manager asks): from the database, else mined from the stored
  // step results at the first step of every phase.
  void DiscoverAvailableResults();

protected:
  void EnsureProjectDataAvailable(std::uint8_t AProjectDataType) override;

private:
  // The (point, contour type) pairs mined from the step results so far.
  struct TMinedKey {
    std::int32_t Kind = 0;
    std::int32_t ID = 0;
    TStructureType StructureType{};
    std::int32_t StructureID = 0;
    TContourType ContourType{};
    friend bool operator==(const TMinedKey&, const TMinedKey&) = default;
  };
  std::vector<TMinedKey> FMined;
};

extern template class TProjectDataForCurves<TDataForCurves>;
extern template class TProjectDataForCurves<TDataForCurvesPreCalc>;

}  // namespace qvx
