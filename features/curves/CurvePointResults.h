// The values of a set of curve points for one contour type over a set of steps,
// in presentation units (TCurvePoints::CreateCurveResults makes them): per point
// the pairs (step, value) in the order gathered, NaN where the curve data holds
// nothing. A set turns into named values objects of the object model (one per
// point) or into one number per point by an operation the caller supplies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCurvePoint;
class TQvxObjectManager;
class TQvxValues;

// Fills its result array (the first element is the reduced value) from the
// values; the integer is always 1 here.
using TOperation =
    std::function<void(std::vector<double>& AResult, const std::vector<double>& AValues, std::int32_t AArgument)>;

class TCurvePointResults {
public:
  // Values objects are made in AObjectManager (not owned).
  explicit TCurvePointResults(TQvxObjectManager* AObjectManager) : FObjectManager(AObjectManager) {}

  void AddStepResult(std::int32_t AStep, double AValue) { FStepResults.emplace_back(AStep, AValue); }
  const std::vector<std::pair<std::int32_t, double>>& StepResults() const { return FStepResults; }
  // A new values object of the manager's "Results" list with the values in
  // order; marks HasNaNResults when any is NaN (never cleared).
  TQvxValues* CreateQvxValues();
  // The first element the operation puts into its result; NaN when it puts none.
  double ReduceResult(const TOperation& AOperation) const;
  bool HasNaNResults() const { return FNaNResults; }

private:
  TQvxObjectManager* FObjectManager = nullptr;
  std::vector<std::pair<std::int32_t, double>> FStepResults;
  bool FNaNResults = false;
};

class TCurvePointSetResults {
public:
  explicit TCurvePointSetResults(TContourType AContourType) : FContourType(AContourType) {}

  // Takes ownership of the results; the point stays the caller's.
  void AddCurvePointResults(TCurvePoint* APoint, std::unique_ptr<TCurvePointResults> AResults);
  // ReduceResult of every point, in order.
  std::vector<double> CreateReducedResultsList(const TOperation& AOperation) const;
  // A values object per point, in order, named "<clean contour code>_<point
  // name>" made unique by the registry. The objects belong to the manager's
  // "Results" list.
  std::vector<TQvxValues*> CreateQvxValuesList();

  TContourType ContourType() const { return FContourType; }
  std::size_t Count() const { return FCurvePointSetResults.size(); }
  TCurvePoint* Point(std::size_t AIndex) const { return FCurvePointSetResults[AIndex].first; }
  TCurvePointResults& Results(std::size_t AIndex) const { return *FCurvePointSetResults[AIndex].second; }

private:
  TContourType FContourType;
  std::vector<std::pair<TCurvePoint*, std::unique_ptr<TCurvePointResults>>> FCurvePointSetResults;
};

}  // namespace qvx
