/*
 * Turns the named blocks of the input file into the model's general information and into interface
 * and anchor data for the structure builder. DoLoad runs the steps in a fixed order, and each step
 * returns at once when an error is already recorded. The general step has to come first, because
 * it stores the interface element count that the thickness step checks its block against. Blocks
 * fetched as optional may be absent without an error, while a size that fails a check is reported
 * under the block's label.
 */
#include "loaders/INPLoader.h"

#include <algorithm>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureBuilder.h"

namespace qvx {

namespace inp_loader {

// The size check uses this count, but ReadGeneralData takes only positions 0 to 3.
constexpr std::int32_t kCounterCount = 7;
constexpr std::int32_t kGeneralIntegerCount = 4;
constexpr std::int32_t kGeneralFloatCount = 2;
constexpr std::int32_t kGenValuCount = 10;
constexpr std::int32_t kAdditioCount = 10;
// The analysis types as the input file numbers them.
constexpr std::int32_t kPlaneStrainCode = 3;
constexpr std::int32_t kAxisymmetricCode = 4;

// Nodes along one element side, corners included. A 6-node element falls to the default and gives
// 3.
std::int32_t SideNodesOf(std::int32_t ANodesPerElement) {
  switch (ANodesPerElement) {
    case 3: return 2;
    case 15: return 5;
    default: return 3;
  }
}

std::int32_t SideStressPointsOf(std::int32_t ANodesPerElement) {
  return ANodesPerElement == 3 || ANodesPerElement == 6 ? 4 : 8;
}

// ACount must lie between 0 and the block's count; a negative value would become a huge size in
// the cast.
std::vector<double> FloatValues(TFloatBlock& ABlock, std::int32_t ACount) {
  std::vector<double> values(static_cast<std::size_t>(ACount));
  for (std::int32_t i = 0; i < ACount; ++i) values[static_cast<std::size_t>(i)] = ABlock.GetDoubleValue(i);
  return values;
}

}  // namespace inp_loader

void TINPLoader::DoLoad() {
  ReadGeneralData();
  ReadAdditionalData();
  ReadInterfaceClusters();
  ReadInterfaceThickness();
  ReadFixedAnchors();
}

void TINPLoader::ReadGeneralData() {
  using namespace inp_loader;
  if (HasErrors()) return;
  auto* counter = RequiredIntegerBlock("COUNTER", "INP.COUNTERI");
  auto* generalI = RequiredIntegerBlock("GENERAL", "INP.GENERALI");
  auto* generalR = RequiredFloatBlock("GENERAL", "INP.GENERALR");
  auto* gravity = OptionalFloatBlock("GRAVITY");
  auto* accel = OptionalFloatBlock("ACCEL__");
  // All three checks are made, so that every problem of the step is reported.
  if (counter) CheckSize(*counter, kCounterCount, "INP.COUNTERI");
  if (generalI) CheckSize(*generalI, kGeneralIntegerCount, "INP.GENERALI");
  if (generalR) CheckSize(*generalR, kGeneralFloatCount, "INP.GENERALR");
  // The three required blocks are used below without a null test, so a missing one must have
  // recorded an error by now.
  if (HasErrors()) return;

  TGenInfo& info = *FDataModel->GenInfo();
  info.SetNumSeg(1);
  info.SetNrSoilElements(counter->GetValue(0));
  info.SetNrNodes(counter->GetValue(1));
  info.SetNumIntEl(counter->GetValue(2));
  info.SetNTot2D(counter->GetValue(3));
  const std::int32_t nodesPerElement = generalI->GetValue(0);
  info.SetNrNodesPerElement(nodesPerElement);
  info.SetNrStressPointsPerElement(generalI->GetValue(3));
  info.SetNrMaterialPointsPerElement(-1);
  TAnalysisType analysisType = TAnalysisType::atUndefined;
  // A 3D model, or a code other than 3 and 4, keeps atUndefined.
  if (!FDataModel->Is3D()) {
    const std::int32_t code = generalI->GetValue(1);
    if (code == kPlaneStrainCode) analysisType = TAnalysisType::atPlaneStrain;
    else if (code == kAxisymmetricCode) analysisType = TAnalysisType::atAxisymmetric;
  }
  info.SetAnalysisType(analysisType);
  info.SetGravityAngle(generalR->GetDoubleValue(0));
  info.SetWWater(generalR->GetDoubleValue(1));
  // Without the block the value already in the general information stays; the same holds for the
  // accelerations.
  if (gravity) info.SetGravity(gravity->GetDoubleValue(0));
  if (accel) {
    info.SetAccelerationX(accel->GetDoubleValue(0));
    info.SetAccelerationY(accel->GetDoubleValue(1));
  }
  // Both side counts follow from the node count alone: 15 nodes give 5 side nodes and 8 side
  // stress points, 6 nodes give 3 and 4.
  info.SetNrSideNodes(SideNodesOf(nodesPerElement));
  info.SetNrSideStressPoints(SideStressPointsOf(nodesPerElement));
}

void TINPLoader::ReadAdditionalData() {
  using namespace inp_loader;
  if (HasErrors()) return;
  // Its values are not used, but a block of the wrong size marks a damaged file.
  if (auto* genValu = OptionalFloatBlock("GENVALU")) CheckSize(*genValu, kGenValuCount, "INP.GENVALUR");
  if (HasErrors()) return;
  auto* additio = OptionalFloatBlock("ADDITIO");
  // An absent block ends the step quietly; only a wrong size is an error.
  if (!additio || !CheckSize(*additio, kAdditioCount, "INP.ADDITIOR")) return;
  FDataModel->GenInfo()->SetDeclination(additio->GetDoubleValue(0));
}

void TINPLoader::ReadInterfaceClusters() {
  if (HasErrors()) return;
  auto* interfa = OptionalIntegerBlock("INTERFA");
  if (!interfa) return;
  const std::int32_t count = interfa->GetCount();
  if (count == 0) return;
  // The leading value counts the clusters that follow it, one per interface
  // element in order; the builder takes the clusters alone.
  const std::int64_t clusters = interfa->GetValue(0);
  // Compared in 64 bits so that adding 1 cannot overflow. The block 3, 5, 5, 7 has count 4 and 3
  // clusters, which just fits; surplus values are ignored.
  if (static_cast<std::int64_t>(count) < clusters + 1) {
    AddWrongSize("INP.INTERFAI");
    return;
  }
  // A negative leading value passes the check above, and the clamp turns it into an empty list.
  std::vector<std::int32_t> values(static_cast<std::size_t>(std::max<std::int64_t>(clusters, 0)));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = interfa->GetValue(static_cast<std::int32_t>(i + 1));
  FDataModel->StructureBuilder().Set2dInterfaceClusters(values);
}

void TINPLoader::ReadInterfaceThickness() {
  if (HasErrors()) return;
  auto* intface = OptionalFloatBlock("INTFACE");
  // An empty block means no thicknesses, even when the model has interface elements.
  if (!intface || intface->GetCount() == 0) return;
  const std::int32_t count = FDataModel->GenInfo()->NumIntEl();
  if (!CheckSize(*intface, count, "INP.INTFACER")) return;
  FDataModel->StructureBuilder().SetInterfaceVThickness(inp_loader::FloatValues(*intface, count));
}

void TINPLoader::ReadFixedAnchors() {
  if (HasErrors()) return;
  auto* fixedAn = OptionalFloatBlock("FIXEDAN");
  if (!fixedAn) return;
  FDataModel->StructureBuilder().SetFixedAnchorData(inp_loader::FloatValues(*fixedAn, fixedAn->GetCount()));
}

}  // namespace qvx
