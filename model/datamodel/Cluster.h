// A cluster: one soil volume (in plane models one soil polygon) of the mesh,
// the soil elements that share one soil material. This is the part the soil
// elements read and write: number and identifier, the element list, the
// material and its number, the colour and the drawing switch.
#pragma once

#include <atomic>
#include <cstdint>

#include "model/datamodel/SoilElements.h"

namespace qvx {

class TQvxMaterial;
class TQvxMaterialX;

class TCluster {
public:
  explicit TCluster(std::int32_t ANumber) : FNo(ANumber) {}
  TCluster(const TCluster&) = delete;
  TCluster& operator=(const TCluster&) = delete;

  // The number given at creation.
  std::int32_t No() const { return FNo; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t AValue) { FID = AValue; }

  // The cluster's elements; the list does not own them.
  TSoilElemList& SoilElemList() { return FSoilElementList; }
  const TSoilElemList& SoilElemList() const { return FSoilElementList; }
  // Raises the element list's count to AElementCount when it holds fewer
  // (new entries are empty, to be placed by index).
  void AnticipateSoilElementCount(std::int32_t AElementCount);

  // 0 without material, else the absolute value of the stored number.
  std::int32_t SoilMatNo() const;
  // Stores the number (a negative one hides the cluster) and forgets the colour.
  void SetSoilMatNo(std::int32_t AValue);

  TQvxMaterial* Material() const { return FMaterial; }
  void SetMaterial(TQvxMaterial* AValue);
  TQvxMaterialX* MaterialX() const { return FMaterialX; }
  void SetMaterialX(TQvxMaterialX* AValue);
  // The classic material with the toggle USE_LEGACY_MATERIALS on, else the
  // framework material, is assigned.
  bool HasMaterial() const;
  // The framework material's colour, else the classic one's, else NoClusterSoilColor.
  std::int32_t SoilMatColor() const;

  bool DoDraw() const { return FDoDraw; }
  void SetDoDraw(bool AValue) { FDoDraw = AValue; }

private:
  std::int32_t FNo;
  std::int32_t FID = 0;
  TSoilElemList FSoilElementList{false};
  TQvxMaterial* FMaterial = nullptr;
  TQvxMaterialX* FMaterialX = nullptr;
  std::int32_t FSoilMatNo = 0;
  mutable std::atomic<std::int32_t> FSoilMatColor{-1};  // -1: not computed yet (read from worker threads too)
  bool FDoDraw = true;
};

}  // namespace qvx
