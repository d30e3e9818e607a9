#include "loaders/resultfiles/ZinLoader.h"

#include <string>
#include <vector>

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "runtime/Format.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/StructureBuilder.h"

namespace qvx {

namespace zin_loader {

constexpr std::int32_t kCounterCount = 7;
constexpr std::int32_t kGeneralIntegerCount = 4;
constexpr std::int32_t kGeneralFloatCount = 2;
// The plane models' analysis types as the general block numbers them.
constexpr std::int32_t kPlaneStrainCode = 3;
constexpr std::int32_t kAxisymmetricCode = 4;
// Side nodes of an element whose general block gives none.
constexpr std::int32_t kDefaultSideNodes = 3;
// The nodes of the 3D model's soil elements, ten-node tetrahedra.
constexpr std::int32_t kTetraNodes = TSoilElem3DTetra::NodeCountOfKind;
// COUNT3D's entry of the 2D cluster count.
constexpr std::int32_t kCount3DClusterIndex = 6;

}  // namespace zin_loader

void TZinLoader::DoLoad() {
  ReadGeneralData();
  ReadInterfaceThickness();
}

void TZinLoader::ReadGeneralData() {
  using namespace zin_loader;
  if (HasErrors()) return;
  auto* count3D = OptionalIntegerBlock("COUNT3D");
  auto* counter = RequiredIntegerBlock("COUNTER", "ZIN.COUNTERI");
  if (counter) CheckSize(*counter, kCounterCount, "ZIN.COUNTERI");
  auto* generalI = RequiredIntegerBlock("GENERAL", "ZIN.GENERALI");
  if (generalI) CheckSize(*generalI, kGeneralIntegerCount, "ZIN.GENERALI");
  auto* generalR = RequiredFloatBlock("GENERAL", "ZIN.GENERALR");
  if (generalR) CheckSize(*generalR, kGeneralFloatCount, "ZIN.GENERALR");
  // A COUNT3D too short to hold the 2D cluster count is damaged.
  if (count3D && count3D->GetCount() <= kCount3DClusterIndex) AddWrongSize("ZIN.COUNT3DI");
  auto* zcoor3D = OptionalFloatBlock("ZCOOR3D");
  auto* gravity = OptionalFloatBlock("GRAVITY");
  if (HasErrors()) return;
  // A 3D model's soil elements are ten-node tetrahedra: another count would read the mesh file's connectivity at
  // the wrong places (and refuse it, naming a mesh file that is whole).
  if (FDataModel->Is3D() && generalI->GetValue(0) != kTetraNodes) {
    AddError(Format(TranslateText("%s announces %d nodes per soil element, a 3D model's have %d"),
                    {std::string("ZIN.GENERALI"), generalI->GetValue(0), kTetraNodes}));
    return;
  }
  // Ten-node tetrahedra hold their own number of stress points: another count would read every stress-point
  // block of the step files at the wrong places (and refuse them, naming a step file that is whole).
  if (FDataModel->Is3D() && generalI->GetValue(3) != TSoilElem3DTetra::StressPointCountOfKind) {
    AddError(Format(
        TranslateText("%s announces %d stress points per element, its %d-node elements have %d"),
        {std::string("ZIN.GENERALI"), generalI->GetValue(3), kTetraNodes, TSoilElem3DTetra::StressPointCountOfKind}));
    return;
  }

  TGenInfo& info = *FDataModel->GenInfo();
  info.SetNumSeg(1);
  info.SetNrSoilElements(counter->GetValue(0));
  info.SetNrNodes(counter->GetValue(1));
  if (FDataModel->Is3D()) {
    info.SetNTot2D(counter->GetValue(3));
    info.SetNumIntEl(counter->GetValue(4));
  } else {
    info.SetNumIntEl(counter->GetValue(2));
    info.SetNTot2D(counter->GetValue(3));
  }
  info.SetNumClus2D(count3D ? count3D->GetValue(kCount3DClusterIndex) / info.NumSeg() : 0);
  info.SetNrNodesPerElement(generalI->GetValue(0));
  info.SetNrStressPointsPerElement(generalI->GetValue(3));
  info.SetNrSideNodes(generalI->GetValue(1));
  if (info.NrSideNodes() == 0) info.SetNrSideNodes(kDefaultSideNodes);
  TAnalysisType analysisType = TAnalysisType::atUndefined;
  if (!FDataModel->Is3D()) {
    const std::int32_t code = generalI->GetValue(1);
    if (code == kPlaneStrainCode) analysisType = TAnalysisType::atPlaneStrain;
    else if (code == kAxisymmetricCode) analysisType = TAnalysisType::atAxisymmetric;
  }
  info.SetAnalysisType(analysisType);
  info.SetWWater(generalR->GetDoubleValue(1));
  // (count - 1) div 2, truncating toward zero as the count's own division does.
  FDataModel->SetRedundantNumberOfSegments(zcoor3D ? (zcoor3D->GetCount() - 1) / 2 : 0);
  if (gravity && gravity->GetCount() == 1) info.SetGravity(gravity->GetDoubleValue(0));
}

void TZinLoader::ReadInterfaceThickness() {
  if (HasErrors()) return;
  auto* fsintfa = OptionalFloatBlock("FSINTFA");
  if (!fsintfa) return;
  FDataModel->StructureBuilder().SetInterfaceVThickness(fsintfa->ToArray());
}

}  // namespace qvx
