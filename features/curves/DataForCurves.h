// The curve data of one group of curve points of a project: its phases, one
// step record per calculation step with the project-wide quantities of that
// step, and the values of its points per step and result type. It turns a
// curve's three point origins into the curve's points, putting an extra point
// where a phase restarts a quantity. How the records and values are loaded is
// the subclasses' business (LoadStepData, EnsureDataAvailable).
//
// The common part is a class template over the interface it implements, so that
// the data of points chosen before the calculation can be the project
// manager's TDataForCurvesPreCalc and the data of points chosen afterwards a
// plain TDataForCurves, with one implementation of both.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "features/curves/CurvesData.h"
#include "loaders/resultfiles/CurveData.h"
#include "model/PhaseDataList.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/DataForCurvesPreCalc.h"

namespace qvx {

class TGenInfo;
class TNodeStressPointList;
class TPointOrigin;

// The quantity kind of a project-data index: the unit its values convert with.
TQuantityType_DataModel ProjectDataQuantityType(std::size_t AProjectDataType);

// A run of consecutive step records of one phase.
struct TPhaseID {
  std::int32_t Number = 0;
  std::int32_t FirstStep = 0;
  std::int32_t LastStep = 0;
};

// The step records of the curve data, with the presence of each project
// quantity and the result values of the points.
class TStepDataContainer {
public:
  std::array<bool, StepProjectDataCount> ProjectDataPresent{};
  TCurvesData CurvesData;
  std::vector<TStepData> Steps;
  // The steps whose values could not be read (their records' Problem) that the user has been told of, by number.
  std::set<std::int32_t> UnreadableStepsTold;
};

// The state parameters found at each soil stress point, by name, over all
// phases. Points are the same when TNodeStressPoint::IsEqualTo says so.
class TStateParametersForAllPhases {
public:
  using TNames = std::map<std::string, TStateParameterRec>;
  TStateParametersForAllPhases() = default;
  TStateParametersForAllPhases(const TStateParametersForAllPhases&) = delete;
  TStateParametersForAllPhases& operator=(const TStateParametersForAllPhases&) = delete;
  ~TStateParametersForAllPhases();

  // The point's names; null before the first is added.
  const TNames* Find(const TNodeStressPoint& APoint) const;
  // Adds the parameter under its name unless a parameter of that name is
  // there (the point's entry is made on first need).
  void Add(const TNodeStressPoint& APoint, const TStateParameterRec& AParameter);
  std::size_t PointCount() const { return FPoints.size(); }

private:
  std::vector<std::pair<std::unique_ptr<TNodeStressPoint>, TNames>> FPoints;
};

template <class TBase>
class TDataForCurvesOf : public TBase {
public:
  // ADataModel is not owned. The subclass's constructor loads the phases
  // (ReloadPhases) and its curve points; the step records load on first use.
  explicit TDataForCurvesOf(TDataModel& ADataModel);
  ~TDataForCurvesOf() override;

  // Loads the phases again.
  void ReloadPhases();
  // Discards the step records and values; the next use loads them again.
  void FlushStepData() { FStepDataContainer.reset(); }
  // The container, made and loaded (LoadStepData) on first use.
  TStepDataContainer& GetStepDataContainer() const;

  std::int32_t GetNumSteps() const override;
  void SetNumSteps(std::int32_t ACount) override;
  std::span<TStepData> GetSteps() override;
  TCurvesData_Abstract& GetCurvesData() override { return GetStepDataContainer().CurvesData; }
  TDataModel& DataModel() const override { return FDataModel; }
  std::int32_t CurvePointCount() const override;
  const TNodeStressPoint& CurvePoint(std::int32_t AIndex) const override;

  // Runs in a background task ("Loading curves data") while the caller waits.
  bool GetProjectDataPresent(std::uint8_t AProjectDataType) override;
  void SetProjectDataPresent(std::uint8_t AProjectDataType, bool AValue);
  // Each quantity present unless it is missing at every step, or zero (or
  // missing) at every step, reaction forces excepted.
  void DetermineProjectDataPresence();
  // Links every step record to the one it continues from (see the .cpp).
  void DoAfterStepDataLoaded();
  // A step whose values could not be read: the record of step AStepNr (its number) keeps AProblem, unless it keeps
  // a problem already, and stays a step of the curves, without values.
  void NoteUnreadableStep(std::int32_t AStepNr, const std::string& AProblem);
  // Tells the user, in one box, of the steps whose values could not be read that have not been told of: each step
  // with why (its record's Problem), each once while the records last, on every route alike. AAlreadyTold: they
  // have been said where they were read (the kernel's curve files say it themselves), and are only remembered.
  void TellUnreadableSteps(bool AAlreadyTold = false);
  // Fills the curve's points from its X, Y and Z origins over the valid steps,
  // sets the chart's axis labels and its orthonormality, and brings the
  // curve's phase records in line with the project's phases (records beyond
  // the project's phases are dropped; the chart's OnUpdateCurvePhases then
  // gives them the project's parents, dynamic flags and time steps).
  void Generate(TGraph& AGraph, TCurve& ACurve) override;

  TStateParametersForAllPhases& StateParametersForAllPhases() { return FStateParametersForAllPhases; }
  const TStateParametersForAllPhases& StateParametersForAllPhases() const { return FStateParametersForAllPhases; }
  TPhaseDataList& Phases() { return FPhases; }
  const TPhaseDataList& Phases() const { return FPhases; }
  TNodeStressPointList& NodeStressPoints() { return *FNodeStressPoints; }
  const TNodeStressPointList& NodeStressPoints() const { return *FNodeStressPoints; }

protected:
  // Fills the step records (and what goes with them) of a new container.
  // (The defaults are defined with the class's explicit instantiations: the
  // declarations of those instantiations keep other files from emitting them.)
  virtual void LoadStepData();
  // Fills the project's phases; none by default.
  virtual void LoadPhases(TPhaseDataList& APhases);
  // Makes a project quantity (a project-data index) available at every step
  // for an origin without point; nothing by default (the records hold it).
  virtual void EnsureProjectDataAvailable(std::uint8_t AProjectDataType);

private:
  double originValue(const TPointOrigin& AOrigin, const TStepData& AStep) const;
  bool restartsMStage(const TPointOrigin& AOrigin, const TStepData& AStep) const;
  double resetValue(const TPointOrigin& AOrigin, const TStepData& AStep, double APrevious, std::int32_t AStepNr) const;
  void updateCurvePhases(TGraph& AGraph, TCurve& ACurve) const;

  TDataModel& FDataModel;
  std::unique_ptr<TNodeStressPointList> FNodeStressPoints;
  TPhaseDataList FPhases;
  TStateParametersForAllPhases FStateParametersForAllPhases;
  mutable std::unique_ptr<TStepDataContainer> FStepDataContainer;
};

extern template class TDataForCurvesOf<TDataForCurves>;
extern template class TDataForCurvesOf<TDataForCurvesPreCalc>;

}  // namespace qvx
