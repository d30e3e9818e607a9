#include "model/datamodel/Cluster.h"

#include <cstdlib>

#include "core/HiddenSettings.h"
#include "model/datamodel/Materials.h"

namespace qvx {

void TCluster::AnticipateSoilElementCount(std::int32_t AElementCount) {
  if (FSoilElementList.Count() < AElementCount) FSoilElementList.SetCount(AElementCount);
}

std::int32_t TCluster::SoilMatNo() const { return HasMaterial() ? std::abs(FSoilMatNo) : 0; }

void TCluster::SetSoilMatNo(std::int32_t AValue) {
  if (AValue == FSoilMatNo) return;
  FSoilMatNo = AValue;
  FSoilMatColor = -1;
  if (AValue < 0) FDoDraw = false;
}

void TCluster::SetMaterial(TQvxMaterial* AValue) {
  FMaterial = AValue;
  FSoilMatColor = -1;
}

void TCluster::SetMaterialX(TQvxMaterialX* AValue) {
  FMaterialX = AValue;
  FSoilMatColor = -1;
}

bool TCluster::HasMaterial() const {
  return GetHiddenSetting("USE_LEGACY_MATERIALS") ? FMaterial != nullptr : FMaterialX != nullptr;
}

std::int32_t TCluster::SoilMatColor() const {
  std::int32_t color = FSoilMatColor.load(std::memory_order_relaxed);
  if (color == -1) {
    if (FMaterialX) color = FMaterialX->GetColor();
    else if (FMaterial) color = FMaterial->GetColor();
    else color = NoClusterSoilColor;
    FSoilMatColor.store(color, std::memory_order_relaxed);
  }
  return color;
}

}  // namespace qvx
