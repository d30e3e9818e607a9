// A cluster: one soil volume (in plane models one soil polygon) of the mesh,
// the soil elements that share one soil material. It holds its elements (not
// owned), its material, taken by number from the material list it was made on
// (classic or framework materials, by the toggle USE_LEGACY_MATERIALS), the
// soil facts of that material, its colour, its connectivity, its phreatic-line
// definition of plane models and its volume results. TClusterList is the data
// model's list of clusters, numbered from 1 in list order.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "model/Nodes.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "platform/os/Guid.h"

namespace qvx {

class TGenInfo;
class TQvxMaterial_Virtual;
class TQvxMaterialList_Virtual;
class TQvxMaterialX_Virtual;
class TQvxMaterialXList_Virtual;

#define QVX_CLUSTER_STATE(X) X(csWater) X(csSoil) X(csBoth) X(csNone)
QVX_ENUM(TClusterState, std::uint8_t, QVX_CLUSTER_STATE)

#define QVX_PHREATIC_SURFACE_DEFINITION_TYPE(X) \
  X(psGeneralPhreaticLevel) X(psInterpolatedPhreaticLevel) X(psDryCluster) X(psUserDefinedPhreaticLevel)
QVX_ENUM(TPhreaticSurfaceDefinitionType, std::uint8_t, QVX_PHREATIC_SURFACE_DEFINITION_TYPE)

class TCluster {
public:
  // A cluster on the framework materials (with the general information, whose
  // storage units the material facts are read in) or on the classic ones.
  TCluster(std::int32_t ANumber, TQvxMaterialXList_Virtual* AMaterialXList, TGenInfo* AGenInfo);
  TCluster(std::int32_t ANumber, TQvxMaterialList_Virtual* AMaterialList);
  // A cluster without material list: its materials are set directly.
  explicit TCluster(std::int32_t ANumber) : TCluster(ANumber, static_cast<TQvxMaterialList_Virtual*>(nullptr)) {}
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
  // Nothing when the number is the stored one. Otherwise stores it (a negative
  // one hides the cluster), forgets the colour and, on a material list, takes
  // the |AValue|-th soil material of the list (none when out of range) and
  // refills the material facts.
  void SetSoilMatNo(std::int32_t AValue);

  TQvxMaterial_Virtual* Material() const { return FMaterial; }
  TQvxMaterialX_Virtual* MaterialX() const { return FMaterialX; }
  // Set a material directly (a cluster without material list); the colour is recomputed.
  void SetMaterial(TQvxMaterial_Virtual* AValue);
  void SetMaterialX(TQvxMaterialX_Virtual* AValue);
  TQvxMaterialList_Virtual* MaterialList() const { return FMaterialList; }
  TQvxMaterialXList_Virtual* MaterialXList() const { return FMaterialXList; }
  // The classic material with the toggle USE_LEGACY_MATERIALS on, else the
  // framework material, is assigned.
  bool HasMaterial() const;
  // The framework material's colour, else the classic one's, else NoClusterSoilColor.
  std::int32_t SoilMatColor() const;
  const TMaterialProperties& MaterialProperties() const { return FMaterialProperies; }

  bool DoDraw() const { return FDoDraw; }
  void SetDoDraw(bool AValue) { FDoDraw = AValue; }
  // False without soil, else the activity of the first element that is not
  // filtered (false when there is none).
  bool IsActive() const;

  TClusterState State() const { return FState; }
  void SetState(TClusterState AValue) { FState = AValue; }
  std::int32_t NPts() const { return FNPts; }
  void SetNPts(std::int32_t AValue) { FNPts = AValue; }
  std::int32_t Nel() const { return FNel; }
  void SetNel(std::int32_t AValue) { FNel = AValue; }
  std::int32_t NCon() const { return FNCon; }
  void SetNCon(std::int32_t AValue) { FNCon = AValue; }
  void AddConnectivity(std::int32_t AConnec) { FConnec.push_back(AConnec); }
  const std::vector<std::int32_t>& GetConnectivity() const { return FConnec; }

  // Volume results: the registered source of results without contour type
  // answers when there is one, else the stored values. A value the results
  // do not hold is none (NaN), never 0.
  double Volume() const;
  void SetVolume(double AValue) { FVolume = AValue; }
  double PhaseVolumeChange() const;
  void SetPhaseVolumeChange(double AValue) { FPhaseVolumeChange = AValue; }
  double TotalVolumeChange() const;
  void SetTotalVolumeChange(double AValue) { FTotalVolumeChange = AValue; }
  double Deconfinement() const;
  void SetDeconfinement(double AValue) { FDeconfinement = AValue; }

  // Nodes of the cluster's own phreatic line (plane models).
  TNodeList& PhreaticLine() { return FPhreaticLine; }
  TPhreaticSurfaceDefinitionType PhreaticSurfaceType() const { return FPhreaticSurfaceType; }
  void SetPhreaticSurfaceType(TPhreaticSurfaceDefinitionType AValue) { FPhreaticSurfaceType = AValue; }
  bool IsDry() const { return FIsDry; }
  void SetIsDry(bool AValue) { FIsDry = AValue; }
  bool HasSoil() const { return FHasSoil; }
  void SetHasSoil(bool AValue) { FHasSoil = AValue; }
  bool IsFiltered() const { return FIsFiltered; }
  void SetIsFiltered(bool AValue) { FIsFiltered = AValue; }
  std::int32_t UDSMOffset() const { return FUDSMOffset; }
  void SetUDSMOffset(std::int32_t AValue) { FUDSMOffset = AValue; }
  std::int32_t StateParameterCount() const { return FStateParameterCount; }
  void SetStateParameterCount(std::int32_t AValue) { FStateParameterCount = AValue; }
  const TGUID& NDM_GUID() const { return FNDM_GUID; }
  void SetNDM_GUID(const TGUID& AValue) { FNDM_GUID = AValue; }
  TGenInfo* GenInfo() const { return FGenInfo; }

  // The centre of the elements weighted by their determinants; (0, 0, 0) when
  // the determinants add up to 1e-10 or less.
  const TQvxPointRec& CenterPoint() const { return FCenterPoint; }
  void CalculateCenterPoint();

private:
  void lookUpMaterial();

  std::int32_t FNo;
  std::int32_t FID = 0;
  TSoilElemList FSoilElementList{false};
  TClusterState FState = TClusterState::csBoth;
  std::int32_t FNPts = 0;
  std::vector<std::int32_t> FConnec;
  std::int32_t FNel = 0;
  std::int32_t FNCon = 0;
  double FVolume = std::numeric_limits<double>::quiet_NaN();
  double FTotalVolumeChange = std::numeric_limits<double>::quiet_NaN();
  double FPhaseVolumeChange = std::numeric_limits<double>::quiet_NaN();
  bool FDoDraw = true;
  TNodeList FPhreaticLine;
  TPhreaticSurfaceDefinitionType FPhreaticSurfaceType = TPhreaticSurfaceDefinitionType::psGeneralPhreaticLevel;
  TQvxMaterialList_Virtual* FMaterialList = nullptr;
  TQvxMaterial_Virtual* FMaterial = nullptr;
  TQvxMaterialXList_Virtual* FMaterialXList = nullptr;
  TQvxMaterialX_Virtual* FMaterialX = nullptr;
  std::int32_t FSoilMatNo = 0;
  bool FIsDry = false;
  bool FHasSoil = true;
  TQvxPointRec FCenterPoint;
  TMaterialProperties FMaterialProperies;
  std::int32_t FUDSMOffset = 0;
  std::int32_t FStateParameterCount = 0;
  mutable std::atomic<std::int32_t> FSoilMatColor{-1};  // -1: not computed yet (read from worker threads too)
  double FDeconfinement = std::numeric_limits<double>::quiet_NaN();
  bool FIsFiltered = false;
  TGUID FNDM_GUID{};
  TGenInfo* FGenInfo = nullptr;
};

// The clusters of a model, owned; cluster n at position n - 1.
class TClusterList : public TObjectList<TCluster> {
public:
  TClusterList() : TObjectList<TCluster>(true) {}
  // The cluster at 1-based position AClusterID; EArgumentOutOfRangeException outside the list.
  TCluster* GetClusterByID(std::int32_t AClusterID) const { return Items(AClusterID - 1); }
  // The first cluster with that identity (all 16 bytes), null when none.
  TCluster* GetClusterByNDM_GUID(const TGUID& AGUID) const;
  // Its 1-based position, -1 when none.
  std::int32_t GetClusterIDByNDM_GUID(const TGUID& AGUID) const;
};

}  // namespace qvx
