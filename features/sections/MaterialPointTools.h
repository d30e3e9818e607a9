// Values of material-point-method results at cut positions: every position
// gets an integer key, collects the material points within a fixed radius
// (the nearest ten at most) and answers per quantity the weighted mean of
// their values (equal weights), caching what it computes.
//
// As at the cut points of every other element, a hidden element's value never
// enters a shown point: the material points of the elements the cut leaves out
// (SetSkippedElements) are never collected, and those of an element that hides a
// quantity (SetHiddenResults) leave that quantity's mean; a position none of
// whose points shows the quantity has no value (NaN).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/sections/KDimensionalTree.h"
#include "features/sections/MaterialPointsTemporaryInterface.h"
#include "model/MaterialPoints.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

namespace qvx {

class TDataModel;

class TMaterialPointToolsWithCache : public TObject {
public:
  class TContributingMaterialPoint {
  public:
    explicit TContributingMaterialPoint(const TMaterialPointWithCoordinateRec& AMaterialPoint)
        : FMaterialPoint(AMaterialPoint) {}
    const TMaterialPointWithCoordinateRec& MaterialPoint() const { return FMaterialPoint; }
    bool HasResultValueFor(TContourType AContourType, double& AValue) const;
    // The data model's value (state parameter 0, default 0), cached unless NaN.
    double CalculateResultValueFor(TDataModel& ADataModel, TContourType AContourType);

  private:
    TMaterialPointWithCoordinateRec FMaterialPoint;
    std::unordered_map<TContourType, double> FResultValues;
  };

  class TPositionEntry {
  public:
    struct TContributingMaterialPointWithWeightRec {
      TContributingMaterialPoint* Point = nullptr;  // owned by the tools
      double Weight = NAN;
    };
    using TWeightFunction =
        std::function<double(double AX, double AY, double AZ, const TContributingMaterialPoint& APoint)>;

    TPositionEntry(double AX, double AY, double AZ) : FX(AX), FY(AY), FZ(AZ) {}
    double X() const { return FX; }
    double Y() const { return FY; }
    double Z() const { return FZ; }
    void AddContributingMaterialPoint(TContributingMaterialPoint* AContributingMaterialPoint);
    bool HasContributingMaterialPoints() const { return !FContributingMaterialPoints.empty(); }
    const std::vector<TContributingMaterialPointWithWeightRec>& ContributingMaterialPoints() const {
      return FContributingMaterialPoints;
    }
    bool HasResultValueFor(TContourType AContourType, double& AValue) const;
    // The weighted mean of the values of the points whose element does not hide the quantity (all of them
    // without AHidden), in list order: their weighted sum over their weights' sum (the weights summing to 1,
    // the sum itself with all points shown); NaN when none shows it. Stored under the type.
    double CalculateResultValueFor(TDataModel& ADataModel, TContourType AContourType,
                                   const std::function<bool(std::int64_t AElement, TContourType)>& AHidden = {});
    // Weights from the function, normalised to a sum of 1.
    void UpdateWeights(const TWeightFunction& AWeightFunction);

  private:
    double FX, FY, FZ;
    std::vector<TContributingMaterialPointWithWeightRec> FContributingMaterialPoints;
    std::unordered_map<TContourType, double> FResultValues;
  };

  explicit TMaterialPointToolsWithCache(TDataModel& ADataModel);
  TMaterialPointToolsWithCache(const TMaterialPointToolsWithCache&) = delete;
  TMaterialPointToolsWithCache& operator=(const TMaterialPointToolsWithCache&) = delete;
  std::string ClassName() const override { return "TMaterialPointToolsWithCache"; }

  double Radius() const { return FRadius; }
  void SetRadius(double AValue) { FRadius = AValue; }
  std::int32_t MaxPointsToEvaluate() const { return FMaxPointsToEvaluate; }
  void SetMaxPointsToEvaluate(std::int32_t AValue) { FMaxPointsToEvaluate = AValue; }

  // The positions, x, y and z one after the other; each distinct position
  // gets a key of its own (its number in the position tree).
  void AddCoordinates(const std::vector<double>& ACoordinateComponents);
  // The key of the stored position within 1e-6 of the point;
  // EMaterialPointTools "Position entry not found for specified hash" when none.
  std::int32_t GetCoordinateHashFor(double AX, double AY, double AZ) const;
  // lookup3 (hashlittle, initial value 0) of the values' bytes as
  // AppendVarRecValueToStream writes them; 0 for no values.
  static std::int32_t GetHashFor(const std::vector<TVarRec>& AHashableParams);

  bool HasPositionEntryFor(std::int32_t APositionHash) const;
  // Makes the entry unless the key has one (which keeps its coordinates).
  void AddPositionEntryFor(std::int32_t APositionHash, double AX, double AY, double AZ);
  // The entry's coordinates; false and NaN three times without an entry.
  bool QueryPositionEntryFor(std::int32_t APositionHash, double& AX, double& AY, double& AZ) const;
  // The mean of the quantity over the material points near the position:
  // NaN (not cached) when there is none; EMaterialPointTools "Position entry
  // not found for specified hash" for a key without entry.
  double GetMPMContourTypeDataAtPosition(std::int32_t APositionHash, TContourType AContourType);

  std::size_t ContributingMaterialPointCount() const { return FContributingMaterialPoints.size(); }

  // The elements (by their index in the new kernel's mesh) whose material points never contribute: those the
  // cut leaves out. Set before the first value is asked for.
  void SetSkippedElements(std::function<bool(std::int64_t AElement)> ASkipped) { FSkipped = std::move(ASkipped); }
  // Whether an element hides a quantity: its material points leave that quantity's mean.
  void SetHiddenResults(std::function<bool(std::int64_t AElement, TContourType AContourType)> AHidden) {
    FHidden = std::move(AHidden);
  }

private:
  TDataModel& FDataModel;
  double FRadius = 1.0;
  std::int32_t FMaxPointsToEvaluate = 10;
  std::unique_ptr<TKDimensionalTree<std::int32_t>> FCachedCoordinateHashes;
  // The box of the positions added: a position is found within a tolerance relative to it.
  double FLow[3] = {0, 0, 0}, FHigh[3] = {0, 0, 0};
  bool FHasPositions = false;
  std::unordered_map<std::uint64_t, std::unique_ptr<TContributingMaterialPoint>> FContributingMaterialPoints;
  std::unordered_map<std::int32_t, std::unique_ptr<TPositionEntry>> FPositionEntries;
  std::function<bool(std::int64_t)> FSkipped;
  std::function<bool(std::int64_t, TContourType)> FHidden;
};

}  // namespace qvx
