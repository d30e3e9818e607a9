// The readers of TResult2DLoader that decide which soil clusters, elements and
// structures of a 2D step take part, and read the figures the kernel writes
// once per cluster (state-parameter counts, volumes, deconfinement, the dry
// flag) and the nodes fixed in x and y.
//
// A step file gives the status in one of two forms: the switch block
// "ELEMSWT" (one switch per soil element, then per interface, per chain of
// plates, fixed-end and node-to-node anchors and per geogrid), or the material
// sets ("SMATSET", one signed material number per cluster, and one block per
// structure kind). Every position a block is indexed at is checked against its
// length first: a short block is a size error, never a read past its end.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "loaders/resultfiles/Result2DLoader.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/Structure.h"

namespace qvx {

namespace result_2d_element_status {

// The switch of "ELEMSWT" that turns a structure on.
inline constexpr std::int32_t SwitchedOn = 1;
// The label of "ELEMSWT" in size messages.
constexpr std::string_view SwitchBlockLabel = "ELEMSWTI";
// Values per record of "DISPLA2": node, x, y.
inline constexpr std::int32_t FixationRecordValues = 3;
// The value of "ELEMDRY" that marks an element as not dry.
inline constexpr std::int32_t WetElementValue = 1;

}  // namespace result_2d_element_status

using namespace result_2d_element_status;

// --- element status ----------------------------------------------------------------------

void TResult2DLoader::ReadElementStatus() {
  if (HasErrors()) return;
  if (FDataModel->IsNDMEnabled()) {
    F2DXFormat = true;
    return;
  }
  if (!FXXXBinFile) return ReadElementStatusFromLoadFile();
  if (IntegerBlockOf(FXXXBinFile.get(), "SMATSET")) return ReadNewElementStatus();
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "ELEMSWT");
  if (!block) return;
  F2DXFormat = false;
  const std::vector<std::int32_t> switches = IntegerValues(*block);
  const auto count = static_cast<std::int64_t>(switches.size());
  std::int64_t position = 0;
  // The first element's switch stands for its whole cluster; filtered clusters
  // keep their status but their elements keep their places in the block.
  for (TCluster* cluster : FDataModel->Clusters()) {
    if (!cluster->IsFiltered()) {
      if (position >= count) return AddWrongSizeError(std::string(SwitchBlockLabel));
      const bool hasSoil = switches[static_cast<std::size_t>(position)] != 0;
      cluster->SetHasSoil(hasSoil);
      for (TSoilElem* element : cluster->SoilElemList())
        if (!element->IsFiltered()) element->SetIsActive(hasSoil);
    }
    position += cluster->SoilElemList().Count();
  }
  ReadStructureSwitches(TStructureType::fsInterface, switches, position);
  ReadChainSwitches(TStructureType::fsPlate2D, switches, position);
  ReadChainSwitches(TStructureType::fsFixedAnchor, switches, position);
  ReadChainSwitches(TStructureType::fsNodeToNodeAnchor, switches, position);
  ReadStructureSwitches(TStructureType::fsGeoGrid2D, switches, position);
  for (const auto& [name, type] :
       {std::pair{"EPILSET", TStructureType::fsEmbeddedPileRow}, std::pair{"CABLSET", TStructureType::fsCable2D}}) {
    TIntegerBlock* sets = IntegerBlockOf(FXXXBinFile.get(), name);
    if (HasValues(sets)) ReadChainStatus(type, sets);
    else DisableStructures(type);
  }
}

void TResult2DLoader::ReadStructureSwitches(TStructureType AStructureType, std::span<const std::int32_t> ASwitches,
                                            std::int64_t& APosition) {
  if (HasErrors() || !FDataModel->ShouldReadStructures()) return;
  TStructureList& list = FDataModel->GetStructureTypeList(AStructureType);
  if (APosition + list.Count() > static_cast<std::int64_t>(ASwitches.size()))
    return AddWrongSizeError(std::string(SwitchBlockLabel));
  for (std::int32_t i = 0; i < list.Count(); ++i)
    list.Items(i)->SetEnabled(ASwitches[static_cast<std::size_t>(APosition + i)] == SwitchedOn);
  APosition += list.Count();
}

void TResult2DLoader::ReadChainSwitches(TStructureType AStructureType, std::span<const std::int32_t> ASwitches,
                                        std::int64_t& APosition) {
  if (HasErrors() || !FDataModel->ShouldReadStructures()) return;
  TStructureList& list = FDataModel->GetStructureTypeList(AStructureType);
  const std::int32_t chains = list.GetNrChains();
  if (chains <= 0) return;
  if (static_cast<std::int64_t>(ASwitches.size()) < APosition + chains)
    return AddWrongSizeError(std::string(SwitchBlockLabel));
  list.EnableByChain(ASwitches.subspan(static_cast<std::size_t>(APosition), static_cast<std::size_t>(chains)));
  APosition += chains;
}

void TResult2DLoader::DisableStructures(TStructureType AStructureType) {
  if (HasErrors()) return;
  for (TStructure* structure : FDataModel->GetStructureTypeList(AStructureType)) structure->SetEnabled(false);
}

void TResult2DLoader::ApplyClusterMaterialSets(TIntegerBlock& ABlock, std::string_view AFileKind, bool AAlsoFiltered) {
  const std::vector<std::int32_t> sets = IntegerValues(ABlock);
  const TClusterList& clusters = FDataModel->Clusters();
  if (static_cast<std::int64_t>(sets.size()) < clusters.Count())
    return AddWrongSizeError(BlockLabel(AFileKind, "SMATSET", btInteger));
  const TSoilMaterialFillScope readEachMaterialOnce;
  for (std::int32_t i = 0; i < clusters.Count(); ++i) {
    TCluster* cluster = clusters.Items(i);
    if (cluster->IsFiltered() && !AAlsoFiltered) continue;
    const std::int32_t value = sets[static_cast<std::size_t>(i)];
    // The magnitude is the material; only a positive number makes the cluster take part.
    cluster->SetSoilMatNo(std::abs(MaterialNumberOf(value)));
    cluster->SetHasSoil(value > 0);
    for (TSoilElem* element : cluster->SoilElemList())
      if (!element->IsFiltered()) element->SetIsActive(value > 0);
  }
}

void TResult2DLoader::ReadStructureSets(TBinaryFile* AFile,
                                        std::span<const std::pair<const char*, TStructureType>> ABlocks,
                                        std::span<const TStructureType> ADisabledWhenMissing) {
  for (const auto& [name, type] : ABlocks) {
    TIntegerBlock* block = IntegerBlockOf(AFile, name);
    if (HasValues(block)) ReadChainStatus(type, block);
    else if (std::find(ADisabledWhenMissing.begin(), ADisabledWhenMissing.end(), type) != ADisabledWhenMissing.end())
      DisableStructures(type);
  }
  if (TIntegerBlock* interfaces = IntegerBlockOf(AFile, "INTFSET"); HasValues(interfaces))
    ReadStructureStatus(TStructureType::fsInterface, interfaces);
}

void TResult2DLoader::ReadNewElementStatus() {
  // The material sets of a step are read with the phase file at hand only.
  if (!FLXXBinFile || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "SMATSET");
  if (!block) return;
  F2DXFormat = true;
  // The views of a step's state variables alone take filtered clusters too.
  const bool alsoFiltered = FDataModel->InitialResultGroups() == TResultGroupSet{TResultGroup{8}};
  ApplyClusterMaterialSets(*block, "XXX", alsoFiltered);
  using enum TStructureType;
  static constexpr std::pair<const char*, TStructureType> sets[] = {
      {"PLATSET", fsPlate2D},        {"GEOTSET", fsGeoGrid2D},       {"NNANSET", fsNodeToNodeAnchor},
      {"FEANSET", fsFixedAnchor},    {"EPILSET", fsEmbeddedPileRow}, {"CABLSET", fsCable2D},
      {"DISCSET", fsDiscontinuity2D}};
  static constexpr TStructureType disabled[] = {fsEmbeddedPileRow, fsCable2D};
  ReadStructureSets(FXXXBinFile.get(), sets, disabled);
}

void TResult2DLoader::ReadElementStatusFromLoadFile() {
  if (!FLXXBinFile || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FLXXBinFile.get(), "SMATSET");
  if (!block) return AddUnableToFindError(BlockLabel("LXX", "SMATSET", btInteger));
  F2DXFormat = true;
  ApplyClusterMaterialSets(*block, "LXX", false);
  using enum TStructureType;
  static constexpr std::pair<const char*, TStructureType> sets[] = {
      {"CABLSET", fsCable2D},        {"DISCSET", fsDiscontinuity2D},  {"PLATSET", fsPlate2D},
      {"GEOTSET", fsGeoGrid2D},      {"NNANSET", fsNodeToNodeAnchor}, {"FEANSET", fsFixedAnchor},
      {"EPILSET", fsEmbeddedPileRow}};
  // A phase file without cables leaves them as they are.
  static constexpr TStructureType disabled[] = {fsEmbeddedPileRow};
  ReadStructureSets(FLXXBinFile.get(), sets, disabled);
}

// --- cluster figures ---------------------------------------------------------------------

void TResult2DLoader::ReadDryClusters() {
  if (!FWXXBinFile || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FWXXBinFile.get(), "ELEMDRY");
  if (!HasValues(block)) return;
  const std::vector<std::int32_t> values = IntegerValues(*block);
  const auto count = static_cast<std::int64_t>(values.size());
  for (TCluster* cluster : FDataModel->Clusters()) {
    if (cluster->IsFiltered()) continue;
    bool dry = true;
    for (const TSoilElem* element : cluster->SoilElemList()) {
      const std::int64_t g = element->GlobalID().AsOneBasedIndex();
      if (g < 1 || g > count) return AddWrongSizeError(BlockLabel("WXX", "ELEMDRY", btInteger));
      if (values[static_cast<std::size_t>(g - 1)] == WetElementValue) {
        dry = false;
        break;
      }
    }
    cluster->SetIsDry(dry);
  }
}

void TResult2DLoader::ReadClusterStateParameterCounts() {
  const TClusterList& clusters = FDataModel->Clusters();
  auto* block =
      dynamic_cast<TIntegerBlock*>(GetCheckedBlock("CLUSINF", btInteger, ClusterInfoValues * clusters.Count()));
  if (!block) return;
  const std::vector<std::int32_t> values = IntegerValues(*block);
  for (std::int32_t i = 0; i < clusters.Count(); ++i) {
    const TCluster* cluster = clusters.Items(i);
    if (cluster->HasSoil() && cluster->HasMaterial())
      FDataModel->SetStateParameterCount(
          cluster->SoilMatNo(), values[static_cast<std::size_t>(ClusterInfoValues * i + ClusterInfoStateParameters)]);
  }
}

// A figure the step does not hold is none (NaN): neither 0 nor the figure of the step read before. A block of the
// wrong size stops the load and changes nothing.
void TResult2DLoader::ReadClusterVolumes() {
  if (HasErrors() || !FXXXBinFile) return;
  const TClusterList& clusters = FDataModel->Clusters();
  const std::int32_t n = clusters.Count();
  auto* volumes = dynamic_cast<TFloatBlock*>(GetCheckedBlock("V0CLUST", btFloat, n));
  auto* changes = dynamic_cast<TFloatBlock*>(GetCheckedBlock("DVOLCLU", btFloat, 2 * n));
  if (HasErrors()) return;
  const bool held = volumes && changes;
  const std::vector<double> v = held ? FloatValues(*volumes) : std::vector<double>();
  const std::vector<double> d = held ? FloatValues(*changes) : std::vector<double>();
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t i = 0; i < n; ++i) {
    TCluster* cluster = clusters.Items(i);
    cluster->SetVolume(held ? v[static_cast<std::size_t>(i)] : none);
    cluster->SetPhaseVolumeChange(held ? d[static_cast<std::size_t>(i)] : none);
    cluster->SetTotalVolumeChange(held ? d[static_cast<std::size_t>(n + i)] : none);
  }
}

void TResult2DLoader::ReadDeconfinement() {
  if (HasErrors() || !FXXXBinFile) return;
  const TClusterList& clusters = FDataModel->Clusters();
  auto* block = dynamic_cast<TFloatBlock*>(GetCheckedBlock("DECONFA", btFloat, clusters.Count()));
  if (HasErrors()) return;
  const std::vector<double> values = block ? FloatValues(*block) : std::vector<double>();
  for (std::int32_t i = 0; i < clusters.Count(); ++i)
    clusters.Items(i)->SetDeconfinement(block ? values[static_cast<std::size_t>(i)]
                                              : std::numeric_limits<double>::quiet_NaN());
}

// --- fixations ---------------------------------------------------------------------------

void TResult2DLoader::ReadFixations() {
  if (FDataModel->IsNDMEnabled() || FDataModel->IsTessik() || HasErrors() ||
      FDataModel->CallType() == TCallType::cltCurveResults)
    return;
  // The step's own records, else those of the phase file.
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "DISPLA2");
  if (!block) block = FloatBlockOf(FLXXBinFile.get(), "DISPLA2");
  if (block) ReadFixationsFrom(*block);
}

void TResult2DLoader::ReadFixationsFrom(TFloatBlock& ABlock) {
  TQvxIntegerList& fixedX = FDataModel->FixationsX();
  TQvxIntegerList& fixedY = FDataModel->FixationsY();
  fixedX.Clear();
  fixedY.Clear();
  FDataModel->FixationsZ().Clear();
  const std::vector<double> values = FloatValues(ABlock);
  // A last record cut short is not read.
  for (std::size_t r = 0; r + FixationRecordValues <= values.size(); r += FixationRecordValues) {
    std::int32_t node = 0;
    if (!NodeNumberOf(values[r], node)) continue;
    if (std::abs(values[r + 1]) < FixedComponentTolerance) fixedX.Add(node);
    if (std::abs(values[r + 2]) < FixedComponentTolerance) fixedY.Add(node);
  }
}

}  // namespace qvx
