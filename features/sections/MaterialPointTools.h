// Values of material-point-method results at cut positions: every position
// gets an integer key, collects the material points within a fixed radius
// (the nearest ten at most) and answers per quantity the weighted mean of
// their values (equal weights), caching what it computes.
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
    // The weighted sum of the points' values, in list order; stored under the type.
    double CalculateResultValueFor(TDataModel& ADataModel, TContourType AContourType);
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
};

}  // namespace qvx
