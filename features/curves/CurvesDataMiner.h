// The values of points chosen after the calculation, mined from the stored step
// results when a project is read from the kernel's result files: the project is
// opened a second time in a private project manager, step after step is
// loaded, and every requested result type at every requested point is read
// into the curve data, with the step's reached values as its project data.
//
// Two jobs: discovery (the first existing step of every phase, every result
// type) and one curve (one point, one result type, every existing step). A
// miner is made for a job and freed afterwards.
//
//   TCurvesDataMiner miner(manager.CompleteProjectFileName(), false);
//   miner.GetSingleCurve(data, point, TContourType::ctUtot);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "features/curves/DataForCurves.h"

namespace qvx {

class TDataModel;
struct TQvxPointRec;
class TNode;
class TResultFilter;
class TNodeStressPoint;
class TSoilElem;
class TSoilElemList;
struct TSoilElemGlobalID;
class TStressPoint;
class TStructure;
class TVistarProjectManager;

// A step of a phase; two are the same when both numbers are.
struct TMinedStep {
  std::int32_t PhaseNr = 0;
  std::int32_t StepNr = 0;
  friend bool operator==(const TMinedStep&, const TMinedStep&) = default;
};

// Reads the values of curve points from the loaded step of a data model into
// curve data. The points may come from another model of the same project:
// they are found again in this one by number (and structure).
class TMinedPointValues {
public:
  // Results the filter hides at an element are not read; stresses of
  // non-porous material are shown.
  TMinedPointValues(TDataModel& AModel, TDataForCurvesOf<TDataForCurves>& AData);
  ~TMinedPointValues();

  // Every type at every point for step number AStepNr. With AMissingTypesAllowed
  // a type the result providers cannot give is absent; else their errors pass
  // on. Values reported missing are not stored; points that cannot be found
  // get none. Exception "Unsupported NSPMP type encountered: %d" for a point
  // of another kind.
  void Read(std::int32_t AStepNr, std::span<const TNodeStressPoint* const> APoints,
            std::span<const TContourType> AResults, bool AMissingTypesAllowed);

  // The load contour types, whose value at a node may come from the loads there.
  static bool IsLoadContourType(TContourType AContourType);

private:
  void readPoint(std::int32_t AStepNr, const TNodeStressPoint& APoint, TContourType AContourType);
  void readStateParameters(std::int32_t AStepNr, const TNodeStressPoint& APoint, TSoilElem* AElement,
                           TStressPoint* AStressPoint);
  // The largest magnitude of the loads at the node, against what is stored.
  void readLoads(std::int32_t AStepNr, const TNodeStressPoint& APoint, TContourType AContourType, const TNode& ANode,
                 const TStructure* AOwnStructure);
  TNode soilNodeAt(const TQvxPointRec& APosition);
  void store(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType, std::int32_t AIndex,
             double AValue);

  TDataModel& FModel;
  TDataForCurvesOf<TDataForCurves>& FData;
  std::unique_ptr<TResultFilter> FResultFilter;
};

class TCurvesDataMiner {
public:
  // Opens the project privately and lists its existing steps; errors of the
  // private project manager pass on.
  TCurvesDataMiner(const std::string& AProjectFileName, bool AIsNDMEnabled);
  ~TCurvesDataMiner();
  TCurvesDataMiner(const TCurvesDataMiner&) = delete;
  TCurvesDataMiner& operator=(const TCurvesDataMiner&) = delete;

  // Every existing step of every phase, in phase order.
  const std::vector<TMinedStep>& Steps() const { return FStepList; }

  // The first existing step of every phase, every result type, the points.
  void DiscoverAvailableResults(TDataForCurvesOf<TDataForCurves>& ADataForCurves,
                                std::span<const TNodeStressPoint* const> APoints);
  // Every existing step, one point, one result type.
  void GetSingleCurve(TDataForCurvesOf<TDataForCurves>& ADataForCurves, const TNodeStressPoint& APoint,
                      TContourType AContourType);
  // The job as a background task ("Retrieving data for curves") while the
  // caller waits: one step record per existing step (those of the steps
  // visited filled anew), the values of the points at the steps, then the
  // records linked and the presence of project data decided. Nothing happens
  // when the project has no existing step.
  void GetData(TDataForCurvesOf<TDataForCurves>& ADataForCurves, std::span<const TMinedStep> ASteps,
               std::span<const TNodeStressPoint* const> APoints, std::span<const TContourType> AResults);

  // The soil element a node is read from: among the elements with cluster and
  // material that hold the node (filtered ones never), a porous one wins over
  // a non-porous one whichever comes first; null when none holds it.
  static TSoilElem* SoilElementOfNode(const TSoilElemList& AElements, std::int32_t ANodeID);
  // The soil elements that hold the points and the structure nodes among them
  // become the model's elements and nodes for curves (every element and
  // cluster unfiltered first); a job then filters the others, which step
  // reloads pass over.
  static void UseSoilOfPoints(TDataModel& AModel, std::span<const TNodeStressPoint* const> APoints);
  // Whether a job reads the structures' step results: for a structure node or stress point, or for loads at a
  // node (which come from the load structures).
  static bool NeedsStructures(std::span<const TNodeStressPoint* const> APoints, std::span<const TContourType> AResults);
  // The private project's data model (null before it loaded).
  const TDataModel* DataModel() const;

private:
  void mine(TDataForCurvesOf<TDataForCurves>& AData, std::span<const TMinedStep> ASteps,
            std::span<const TNodeStressPoint* const> APoints, std::span<const TContourType> AResults,
            bool AMissingTypesAllowed);

  bool FIsNDMEnabled = false;
  std::unique_ptr<TVistarProjectManager> FPM;
  std::vector<TMinedStep> FStepList;
  // The soil elements of the last job (none before the first: every element was loaded).
  std::optional<std::vector<TSoilElemGlobalID>> FLoadedSoil;
  // Whether the step loaded now holds the structures' results (the project opened with them).
  bool FLoadedStructures = true;
};

}  // namespace qvx
