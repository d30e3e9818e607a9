// A stub model on which the provider chains are asked which results a project
// of the legacy route can show: one soil element (a 10-node tetrahedron with
// edges of length 2 along the axes in 3D, a 15-node triangle with legs of
// length 4 in 2D) in one cluster, its stress points, the stub materials (the
// classic or the framework ones, by USE_LEGACY_MATERIALS, made by the material
// subsystem's stub maker), and result data whose every buffer is sized for the
// element and holds zeros. Stub structures of every structure type are made on
// demand, tied to the element's nodes.
//
// It owns everything it makes except the structures CreateStructure hands out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "model/Nodes.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "objects/QvxBaseClasses.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCalcInfo;
class TCluster;
class TGenInfo;
class TQvxMaterialList_Virtual;
class TQvxMaterialXList_Virtual;
class TReached;
class TResultData;

class TStubResultData {
public:
  using TCreateStructureFunction = std::function<std::unique_ptr<TStructure>()>;

  // AStateParamInfoGetter may be empty.
  TStubResultData(bool AIs3D, TCallType ACallType, bool AIsMPM, TGetStateParamInfoFunction AStateParamInfoGetter);
  TStubResultData(const TStubResultData&) = delete;
  TStubResultData& operator=(const TStubResultData&) = delete;
  ~TStubResultData();

  TResultData* ResultData() const { return FResultData.get(); }
  TSoilElem* StubSoilElement() const { return FStubSoilElement; }
  // The tenth node of the stub element.
  TNode StubSoilNode() const;
  // The element's first stress point.
  TStressPoint* StubStressPoint() const;
  bool Is3D() const { return FIs3D; }

  // A new stub structure of the type: its nodes the first nodes of the stub
  // element (its soil-side nodes the same in reverse order) where its kind has
  // nodes, stress points for interfaces and geogrids, force records, material
  // number 1. Null for a type without a stub. The caller owns it.
  std::unique_ptr<TStructure> CreateStructure(TStructureType AStructureType) const;

private:
  void createSoilElement(TGetStateParamInfoFunction AStateParamInfoGetter);
  void createMaterials();
  void createResultData(TCallType ACallType, bool AIsMPM);
  void registerStructureCreateFunctions();
  // Nodes of the structure from the element's first nodes, soil-side nodes in reverse order.
  void connect(TStructure& AStructure) const;

  // In the order the parts must outlive each other: nodes and stress points
  // before the element and the structures that refer to them.
  std::unordered_map<TStructureType, TCreateStructureFunction> FStructureCreateFunctions;
  TNodeList FSoilElementNodes;
  TStressPointList FStressPoints;
  TSoilElemList FSoilElements{true};
  TSoilElem* FStubSoilElement = nullptr;
  std::unique_ptr<TRigidBodyResult> FStubRigidBodyResult;
  std::unique_ptr<TRigidBodyConfiguration> FStubRigidBodyConfig;
  QvxPtr<TGenInfo> FGenInfo;
  QvxPtr<TReached> FReached;
  QvxPtr<TCalcInfo> FCalcInfo;
  TStructureList FStructureList;
  TSoilStructureLink FSoilStructureLink;
  std::unique_ptr<TQvxMaterialList_Virtual> FMaterialList;
  std::unique_ptr<TQvxMaterialXList_Virtual> FMaterialXList;
  std::unique_ptr<TCluster> FCluster;
  std::unique_ptr<TResultData> FResultData;
  bool FIs3D = false;
};

}  // namespace qvx
