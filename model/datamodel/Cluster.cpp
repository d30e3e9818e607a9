/*
 * Keeps a cluster's soil material, colour, activity, volumes and centre point, and finds clusters
 * by GUID. Setting a material number looks the material up in one of two lists, chosen by
 * UseLegacyMaterials, and refills the properties. The colour is cached until the number or
 * material is set again. Volume figures come from the registered result provider when there is
 * one, otherwise from the stored fields.
 */
#include "model/datamodel/Cluster.h"

#include "core/HiddenSettings.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/ResultDataWithoutContourType.h"

namespace qvx {

namespace cluster_detail {

// At or below this sum CalculateCenterPoint does not divide; a cluster without elements sums to 0.
constexpr double MinDetSum = 1e-10;

}  // namespace cluster_detail

// --- TCluster -------------------------------------------------------------------------

TCluster::TCluster(std::int32_t ANumber, TQvxMaterialXList_Virtual* AMaterialXList, TGenInfo* AGenInfo)
    : FNo(ANumber), FMaterialXList(AMaterialXList), FGenInfo(AGenInfo) {}

TCluster::TCluster(std::int32_t ANumber, TQvxMaterialList_Virtual* AMaterialList)
    : FNo(ANumber), FMaterialList(AMaterialList) {}

void TCluster::AnticipateSoilElementCount(std::int32_t AElementCount) {
  // The list only grows, so a smaller count never cuts off elements.
  if (FSoilElementList.Count() >= AElementCount) return;
  FSoilElementList.SetCapacity(AElementCount);
  FSoilElementList.SetCount(AElementCount);
}

// Gives 0 while no material is found, even if a number has been set.
std::int32_t TCluster::SoilMatNo() const { return HasMaterial() ? MaterialNumberMagnitude(FSoilMatNo) : 0; }

void TCluster::SetSoilMatNo(std::int32_t AValue) {
  // Setting the same number again does not repeat the lookup.
  if (AValue == FSoilMatNo) return;
  FSoilMatNo = AValue;
  if (FMaterialList || FMaterialXList) lookUpMaterial();
  FSoilMatColor = -1;
  // A negative number switches drawing off; a later positive one does not switch it on again here.
  if (AValue < 0) FDoDraw = false;
}

void TCluster::lookUpMaterial() {
  const std::int32_t number = MaterialNumberMagnitude(FSoilMatNo);
  if (UseLegacyMaterials()) {
    FMaterial = GetSoilMaterialByNumber(FMaterialList, number);
    FillSoilMaterialProperties(FMaterial, FMaterialProperies);
  } else {
    FMaterialX = GetSoilMaterialXByNumber(FMaterialXList, number);
    FillSoilMaterialPropertiesX(FMaterialX, FGenInfo, FMaterialProperies);
  }
}

void TCluster::SetMaterial(TQvxMaterial_Virtual* AValue) {
  // Only the pointer and the cached colour change; the material number and FMaterialProperies stay
  // as they were.
  FMaterial = AValue;
  FSoilMatColor = -1;
}

void TCluster::SetMaterialX(TQvxMaterialX_Virtual* AValue) {
  FMaterialX = AValue;
  FSoilMatColor = -1;
}

bool TCluster::HasMaterial() const { return UseLegacyMaterials() ? FMaterial != nullptr : FMaterialX != nullptr; }

std::int32_t TCluster::SoilMatColor() const {
  std::int32_t color = FSoilMatColor.load(std::memory_order_relaxed);
  // -1 marks a colour not yet read. Threads may race to fill it, but each stores a complete value
  // that no other data depends on, so relaxed order is enough.
  if (color == -1) {
    if (FMaterialX) color = FMaterialX->GetColor();
    else if (FMaterial) color = FMaterial->GetColor();
    else color = NoClusterSoilColor;
    FSoilMatColor.store(color, std::memory_order_relaxed);
  }
  return color;
}

bool TCluster::IsActive() const {
  if (!FHasSoil) return false;
  // The first element that is neither null nor filtered answers for the whole cluster; if there is
  // none, it is inactive.
  for (const TSoilElem* element : FSoilElementList)
    if (element && !element->IsFiltered()) return element->IsActive();
  return false;
}

double TCluster::Volume() const {
  const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  return provider ? provider->GetClusterOriginalVolume(this) : FVolume;
}

double TCluster::PhaseVolumeChange() const {
  const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  return provider ? provider->GetClusterPhaseVolumeChange(this) : FPhaseVolumeChange;
}

double TCluster::TotalVolumeChange() const {
  const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  return provider ? provider->GetClusterTotalVolumeChange(this) : FTotalVolumeChange;
}

double TCluster::Deconfinement() const {
  const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  return provider ? provider->GetClusterDeconfinement(this) : FDeconfinement;
}

void TCluster::CalculateCenterPoint() {
  TQvxPointRec sum;
  double detSum = 0.0;
  for (const TSoilElem* element : FSoilElementList) {
    if (!element) continue;
    // Centres are weighted by determinant: weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
    sum = sum + element->Det() * element->GetCenterPoint();
    detSum += element->Det();
  }
  FCenterPoint = detSum > cluster_detail::MinDetSum ? (1.0 / detSum) * sum : TQvxPointRec{};
}

// --- TClusterList ---------------------------------------------------------------------

TCluster* TClusterList::GetClusterByNDM_GUID(const TGUID& AGUID) const {
  const std::int32_t id = GetClusterIDByNDM_GUID(AGUID);
  return id < 0 ? nullptr : GetClusterByID(id);
}

std::int32_t TClusterList::GetClusterIDByNDM_GUID(const TGUID& AGUID) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (Items(i)->NDM_GUID() == AGUID) return i + 1;
  return -1;
}

}  // namespace qvx
