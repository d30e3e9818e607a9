/*
 * Finds the value of a material-point quantity at a cut position by averaging the material points
 * around it. AddCoordinates files the positions in a tree, GetCoordinateHashFor turns a point into
 * its key, AddPositionEntryFor makes an entry for that key, and GetMPMContourTypeDataAtPosition
 * collects the neighbours and returns their mean. Neighbours are shared between entries, and
 * values are stored per material point and per entry. Radius, point limit and element filters
 * shape what is stored, so they have to be set before the first value is asked for. The stores
 * have no lock, so one object serves one thread at a time.
 */
#include "features/sections/MaterialPointTools.h"

#include <algorithm>
#include <cmath>

#include "core/BobJenkinsHash.h"
#include "core/VarRecUtils.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "runtime/Streams.h"

namespace qvx {

namespace material_point_tools {

// A position is the cached one within this distance, relative to the positions' extent below a metre (the
// distance itself for larger models): a model of a micrometre has positions closer than 1e-6 apart.
constexpr double PositionTolerance = 1e-6;

[[noreturn]] void PositionNotFound() { throw EMaterialPointTools("Position entry not found for specified hash"); }

}  // namespace material_point_tools

using namespace material_point_tools;

// --- contributing material points ---------------------------------------------------------------

bool TMaterialPointToolsWithCache::TContributingMaterialPoint::HasResultValueFor(TContourType AContourType,
                                                                                 double& AValue) const {
  // Leaves AValue untouched on a miss, so callers must go by the returned flag.
  const auto it = FResultValues.find(AContourType);
  if (it == FResultValues.end()) return false;
  AValue = it->second;
  return true;
}

double TMaterialPointToolsWithCache::TContributingMaterialPoint::CalculateResultValueFor(TDataModel& ADataModel,
                                                                                         TContourType AContourType) {
  const double value =
      ADataModel.GetSoilMaterialPointContourTypeData(AContourType, FMaterialPoint.FMaterialPoint, 0, 0.0);
  // NaN is handed back but not stored, so the next entry that uses this point asks the data model
  // again.
  if (!std::isnan(value)) FResultValues[AContourType] = value;
  return value;
}

// --- position entries ---------------------------------------------------------------------------

void TMaterialPointToolsWithCache::TPositionEntry::AddContributingMaterialPoint(
    TContributingMaterialPoint* AContributingMaterialPoint) {
  // The weight stays NaN until UpdateWeights has run over the whole list; a mean taken before that
  // would be NaN.
  FContributingMaterialPoints.push_back({AContributingMaterialPoint, NAN});
}

bool TMaterialPointToolsWithCache::TPositionEntry::HasResultValueFor(TContourType AContourType, double& AValue) const {
  const auto it = FResultValues.find(AContourType);
  if (it == FResultValues.end()) return false;
  AValue = it->second;
  return true;
}

double TMaterialPointToolsWithCache::TPositionEntry::CalculateResultValueFor(
    TDataModel& ADataModel, TContourType AContourType,
    const std::function<bool(std::int64_t AElement, TContourType)>& AHidden) {
  // Four points of weight 0.25 with the values 10, 20, 30 and 40 give the sum 25. If the element
  // of the last one hides the quantity, the sum is 15 over a weight of 0.75, so the mean is 20.
  double sum = 0.0, weights = 0.0;
  bool all = true;
  for (const auto& contribution : FContributingMaterialPoints) {
    if (AHidden && AHidden(contribution.Point->MaterialPoint().FElement, AContourType)) {
      all = false;
      continue;
    }
    double value = 0.0;
    if (!contribution.Point->HasResultValueFor(AContourType, value))
      value = contribution.Point->CalculateResultValueFor(ADataModel, AContourType);
    sum += value * contribution.Weight;
    weights += contribution.Weight;
  }
  // Of the points shown alone, their own mean; with none, no value.
  const double result = all ? sum : weights > 0.0 ? sum / weights : NAN;
  // A NaN is stored here too, unlike in the point's own store, so a position whose points all hide
  // the quantity is worked out once.
  FResultValues[AContourType] = result;
  return result;
}

void TMaterialPointToolsWithCache::TPositionEntry::UpdateWeights(const TWeightFunction& AWeightFunction) {
  // Two passes, since the total is known only after each weight has been asked for. The function
  // must give a total above zero, because the weights are divided by it.
  double total = 0.0;
  for (auto& contribution : FContributingMaterialPoints) {
    contribution.Weight = AWeightFunction(FX, FY, FZ, *contribution.Point);
    total += contribution.Weight;
  }
  for (auto& contribution : FContributingMaterialPoints) contribution.Weight /= total;
}

// --- the tools ----------------------------------------------------------------------------------

TMaterialPointToolsWithCache::TMaterialPointToolsWithCache(TDataModel& ADataModel) : FDataModel(ADataModel) {}

void TMaterialPointToolsWithCache::AddCoordinates(const std::vector<double>& ACoordinateComponents) {
  if (!FCachedCoordinateHashes)
    // A position's key is its leaf's number: unique for the life of the tools,
    // where a 32-bit hash of the leaf could give two positions one key.
    FCachedCoordinateHashes = std::make_unique<TKDimensionalTree<std::int32_t>>(
        3, [](const TKDimensionalTree<std::int32_t>::TTreeLeaf& ALeaf, std::int32_t) { return ALeaf.LeafNumber(); });
  FCachedCoordinateHashes->AddRange(ACoordinateComponents);
  // Adding 2 on the left keeps the unsigned test right for an empty list, where size minus 2 would
  // wrap round. An incomplete last triple stays out of the box.
  for (std::size_t i = 0; i + 2 < ACoordinateComponents.size(); i += 3)
    for (std::size_t d = 0; d < 3; ++d) {
      const double value = ACoordinateComponents[i + d];
      if (!std::isfinite(value)) continue;
      FLow[d] = FHasPositions ? std::min(FLow[d], value) : value;
      FHigh[d] = FHasPositions ? std::max(FHigh[d], value) : value;
      // Raised only at z, so that x, y and z of the first position all replace the zero start
      // values; otherwise the box would reach to the origin.
      if (d == 2) FHasPositions = true;
    }
}

std::int32_t TMaterialPointToolsWithCache::GetCoordinateHashFor(double AX, double AY, double AZ) const {
  std::vector<std::int32_t> keys;
  const double extent = std::hypot(FHigh[0] - FLow[0], FHigh[1] - FLow[1], FHigh[2] - FLow[2]);
  // A box 0.01 across gives a tolerance of 1e-8; one of 50, or a single position with extent 0,
  // gives 1e-6. Positions added later can widen the box and with it the tolerance.
  const double tolerance = PositionTolerance * (extent > 0.0 && extent < 1.0 ? extent : 1.0);
  if (!FCachedCoordinateHashes || !FCachedCoordinateHashes->FindNearest({AX, AY, AZ}, tolerance, keys))
    PositionNotFound();
  return keys.front();
}

std::int32_t TMaterialPointToolsWithCache::GetHashFor(const std::vector<TVarRec>& AHashableParams) {
  if (AHashableParams.empty()) return 0;
  TMemoryStream stream;
  for (const TVarRec& value : AHashableParams) AppendVarRecValueToStream(value, stream);
  return static_cast<std::int32_t>(HashLittle(stream.Memory(), static_cast<std::size_t>(stream.Size()), 0));
}

bool TMaterialPointToolsWithCache::HasPositionEntryFor(std::int32_t APositionHash) const {
  return FPositionEntries.contains(APositionHash);
}

void TMaterialPointToolsWithCache::AddPositionEntryFor(std::int32_t APositionHash, double AX, double AY, double AZ) {
  if (FPositionEntries.contains(APositionHash)) return;
  FPositionEntries.emplace(APositionHash, std::make_unique<TPositionEntry>(AX, AY, AZ));
}

bool TMaterialPointToolsWithCache::QueryPositionEntryFor(std::int32_t APositionHash, double& AX, double& AY,
                                                         double& AZ) const {
  const auto it = FPositionEntries.find(APositionHash);
  if (it == FPositionEntries.end()) {
    AX = AY = AZ = NAN;
    return false;
  }
  AX = it->second->X();
  AY = it->second->Y();
  AZ = it->second->Z();
  return true;
}

double TMaterialPointToolsWithCache::GetMPMContourTypeDataAtPosition(std::int32_t APositionHash,
                                                                     TContourType AContourType) {
  const auto it = FPositionEntries.find(APositionHash);
  if (it == FPositionEntries.end()) PositionNotFound();
  TPositionEntry& entry = *it->second;
  double value = 0.0;
  if (entry.HasResultValueFor(AContourType, value)) return value;
  // The points are collected for the first quantity asked for and then kept for later ones,
  // whatever the radius or limit is set to afterwards.
  if (!entry.HasContributingMaterialPoints()) {
    // With elements left out, the nearest of the others: every point in the sphere, those of skipped elements
    // dropped, the nearest kept.
    std::vector<TMaterialPointWithCoordinateRec> points =
        TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
            FDataModel.TessikMesh(), FDataModel.ResultData() ? FDataModel.ResultData()->TessikResults() : nullptr,
            FDataModel.StepNr(), entry.X(), entry.Y(), entry.Z(), FRadius, FSkipped ? 0 : FMaxPointsToEvaluate);
    if (FSkipped) {
      std::erase_if(points, [&](const TMaterialPointWithCoordinateRec& APoint) { return FSkipped(APoint.FElement); });
      // The limit must come after the dropping: if the nearest ten all lay in skipped elements, a
      // limited query would leave nothing although usable points lie further out in the sphere.
      if (FMaxPointsToEvaluate > 0 && points.size() > static_cast<std::size_t>(FMaxPointsToEvaluate))
        points.resize(static_cast<std::size_t>(FMaxPointsToEvaluate));
    }
    if (points.empty()) return NAN;
    for (const TMaterialPointWithCoordinateRec& point : points) {
      // One object per material point, however many positions it is near, so a value found for one
      // position serves the others. The entry's plain pointer stays valid when the map grows,
      // since the map holds the object through a unique_ptr.
      auto& contributing = FContributingMaterialPoints[point.FMaterialPoint.FID];
      if (!contributing) contributing = std::make_unique<TContributingMaterialPoint>(point);
      entry.AddContributingMaterialPoint(contributing.get());
    }
    entry.UpdateWeights([](double, double, double, const TContributingMaterialPoint&) { return 1.0; });
  }
  return entry.CalculateResultValueFor(FDataModel, AContourType, FHidden);
}

}  // namespace qvx
