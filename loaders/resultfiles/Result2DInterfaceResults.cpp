// The readers of TResult2DLoader that fill the force records of 2D interfaces
// and discontinuities: materials, stresses, pore pressures, effective
// saturation, temperatures and the water flow through them. Node-ordered
// blocks hold the interfaces' values first and the discontinuities' after.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_2d_interfaces {

using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

// "INTSTPR" runs in block order: shear stress, normal stress, excess pore pressure.
constexpr RT InterfaceStressTypes2D[] = {RT::rtTrs, RT::rtTrn, RT::rtPExcess};
// Flow components per interface node in "QINTNS_".
inline constexpr std::int32_t InterfaceFlowValues2D = 2;
// The values and vectors an interface force record takes in one step.
inline constexpr std::size_t InterfaceRecordValues2D = 6;
// One vector is the water flow and the other the summed displacements.
inline constexpr std::size_t InterfaceRecordVectors2D = 2;
// A flow vector longer than this makes its structure active.
inline constexpr double InterfaceFlowThreshold2D = 1e-12;

}  // namespace result_2d_interfaces

using namespace result_2d_interfaces;

// The two lists and the side node count fix the layout of the node-ordered blocks. Node j of
// interface i is at SideNodes * i + j, and the discontinuities start at the interface count times
// SideNodes: with 3 interfaces of 5 side nodes, at index 15.
TResult2DLoader::TInterfaceLists TResult2DLoader::InterfaceLists() const {
  TStructureList& interfaces = FDataModel->GetStructureTypeList(ST::fsInterface);
  TStructureList& discontinuities = FDataModel->GetStructureTypeList(ST::fsDiscontinuity2D);
  return {interfaces, discontinuities, FDataModel->GenInfo()->NrSideNodes()};
}

// Resets the first ASideNodes records of every structure in the list and reserves their room
// before values are set. Structures with fewer records are handled up to their own count, and null
// records are skipped.
void TResult2DLoader::ClearInterfaceForces(TStructureList& AList, std::int64_t ASideNodes) {
  // Room for the stresses, saturation, pore pressure and temperature, the flow and the summed displacements.
  const auto reset = [ASideNodes](TStructure& AStructure, const auto& AVisit) {
    for (std::int64_t j = 0; j < ASideNodes && j < AStructure.Forces().Count(); ++j)
      if (TStructureForces* record = AStructure.Forces().Items(static_cast<std::int32_t>(j))) {
        record->Reset();
        AVisit(*record);
      }
  };
  if (AList.Count() == 0) return;
  TStructureForces* first = nullptr;
  // The first record found in the first structure is handed on to the reservation; it stays null
  // when that structure has none.
  reset(*AList.Items(0), [&](TStructureForces& ARecord) {
    if (!first) first = &ARecord;
  });
  ReserveRecordsOnOneThread(first, InterfaceRecordValues2D, InterfaceRecordVectors2D, [&](const auto& AVisit) {
    for (TStructure* structure : AList) {
      reset(*structure, [](TStructureForces&) {});
      AVisit(structure->Forces());
    }
  });
  // Index i touches the records of structure i alone, so the parallel calls need no lock between
  // them.
  ForEachInParallel("Interface forces", 0, AList.Count(), [&](std::int32_t i) {
    reset(*AList.Items(i),
          [](TStructureForces& ARecord) { ARecord.ReserveResults(InterfaceRecordValues2D, InterfaceRecordVectors2D); });
  });
}

// Copies one value per side node from a node-ordered block into the records of a list. AOffset
// counts values, not structures, and selects both the quantity and the list within the block. An
// empty AValues stands for an absent block and leaves the records as they are.
void TResult2DLoader::ReadInterfaceNodeResult(std::span<const double> AValues, std::int64_t ASideNodes,
                                              std::int64_t AOffset, TStructureForces::TResultType AType,
                                              TStructureList& AList) {
  if (AValues.empty()) return;
  ForEachInParallel("Interface results", 0, AList.Count(), [&](std::int32_t i) {
    TStructure& structure = *AList.Items(i);
    for (std::int64_t j = 0; j < ASideNodes && j < structure.Forces().Count(); ++j) {
      // Records beyond the block's end keep their values.
      const std::int64_t p = AOffset + ASideNodes * i + j;
      // Ends the work for this structure alone; the other structures test their own positions.
      if (p >= static_cast<std::int64_t>(AValues.size())) return;
      structure.Forces().Items(static_cast<std::int32_t>(j))->SetResult(AType, AValues[static_cast<std::size_t>(p)]);
    }
  });
}

// Sets the materials, stresses and effective saturation of both lists. The records are reset on
// the way, while the readers of pore pressures, temperatures and flow add to them without a reset,
// so those belong after this one.
void TResult2DLoader::ReadInterfaceResults() {
  if (HasErrors() || !FXXXBinFile || !FDataModel->ShouldReadStructures()) return;
  const TInterfaceLists lists = InterfaceLists();
  const std::int64_t nI = lists.Interfaces.Count(), nD = lists.Discontinuities.Count();
  const std::int64_t nodes = (nI + nD) * lists.SideNodes;
  if (nI + nD == 0) return;
  TIntegerBlock* interfaceSets = IntegerBlockOf(FXXXBinFile.get(), "INTFSET");
  TFloatBlock* stressBlock = StepFloatBlock("INTSTPR");
  TFloatBlock* saturationBlock = StepFloatBlock("SATEFFI");
  TIntegerBlock* discontinuitySets = IntegerBlockOf(FXXXBinFile.get(), "DISCSET");
  // A block without values is not held against the interface count, and the interfaces then keep
  // their materials.
  if (!interfaceSets) AddUnableToFindError("XXX.INTFSETI");
  else if (HasValues(interfaceSets)) CheckCount(interfaceSets, nI, "XXX.INTFSETI");
  // The three stress types follow each other, each with a value for every node of both lists. For
  // 2 interfaces and 1 discontinuity with 3 side nodes, nodes is 9, so the count to check is 27
  // here and 9 for the saturation.
  if (stressBlock) CheckCount(stressBlock, std::size(InterfaceStressTypes2D) * nodes, "XXX.INTSTPRR");
  if (saturationBlock) CheckCount(saturationBlock, nodes, "XXX.SATEFFIR");
  // This block is counted by chain, whereas "INTFSET" has one number per interface.
  if (!discontinuitySets && nD > 0) AddUnableToFindError("XXX.DISCSETI");
  else if (HasValues(discontinuitySets))
    CheckCount(discontinuitySets, lists.Discontinuities.GetNrChains(), "XXX.DISCSETI");
  // All size checks come before this point, so a failed one leaves the materials and records of
  // the previous state untouched.
  if (HasErrors()) return;
  const std::vector<double> stresses = stressBlock ? FloatValues(*stressBlock) : std::vector<double>{};
  const std::vector<double> saturations = saturationBlock ? FloatValues(*saturationBlock) : std::vector<double>{};
  const auto read = [&](TStructureList& AList, std::int64_t AOffset) {
    ClearInterfaceForces(AList, lists.SideNodes);
    // Type k starts at k * nodes. With 2 interfaces, 1 discontinuity and 3 side nodes, the normal
    // stress (k = 1) of the discontinuities starts at 9 + 6 = 15.
    for (std::size_t k = 0; k < std::size(InterfaceStressTypes2D); ++k)
      ReadInterfaceNodeResult(stresses, lists.SideNodes, static_cast<std::int64_t>(k) * nodes + AOffset,
                              InterfaceStressTypes2D[k], AList);
    ReadInterfaceNodeResult(saturations, lists.SideNodes, AOffset, RT::rtEffSat, AList);
  };
  if (HasValues(interfaceSets)) {
    const std::vector<std::int32_t> materials = IntegerValues(*interfaceSets);
    for (std::int64_t i = 0; i < nI; ++i)
      lists.Interfaces.Items(static_cast<std::int32_t>(i))->SetMaterialID(materials[static_cast<std::size_t>(i)]);
  }
  read(lists.Interfaces, 0);
  if (HasValues(discontinuitySets)) {
    const std::vector<std::int32_t> materials = IntegerValues(*discontinuitySets);
    for (TStructure* structure : lists.Discontinuities) {
      // Chain numbers are one-based: chain 1 takes materials[0], and all structures of a chain get
      // the same material. A chain number outside the block leaves the material unchanged.
      const std::int64_t chain = structure->ChainNo();
      if (chain >= 1 && chain <= static_cast<std::int64_t>(materials.size()))
        structure->SetMaterialID(materials[static_cast<std::size_t>(chain - 1)]);
    }
  }
  read(lists.Discontinuities, nI * lists.SideNodes);
}

void TResult2DLoader::ReadInterfacePorePressures() {
  if (HasErrors() || !FXXXBinFile || !FDataModel->ShouldReadStructures()) return;
  const TInterfaceLists lists = InterfaceLists();
  const std::int64_t count = std::int64_t{lists.Interfaces.Count()} + lists.Discontinuities.Count();
  // The product is formed in 64 bits and must fit the 32-bit item count passed to the size check.
  if (count == 0 || lists.SideNodes < 1 || count * lists.SideNodes > INT32_MAX) return;
  const auto items = static_cast<std::int32_t>(count * lists.SideNodes);
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "WP_INTE");
  bool sized = CheckBlockSize("XXX", block, 1, items, true);
  // The second file is consulted when the step has no such block; a step block of the wrong size
  // is not replaced by it.
  if (!block && FWXXBinFile) {
    block = FloatBlockOf(FWXXBinFile.get(), "WP_INTE");
    sized = CheckBlockSize("WXX", block, 1, items, true);
  }
  if (!sized) return;
  const std::vector<double> values = FloatValues(*block);
  ReadInterfaceNodeResult(values, lists.SideNodes, 0, RT::rtPSteadyWithSuction, lists.Interfaces);
  ReadInterfaceNodeResult(values, lists.SideNodes, lists.Interfaces.Count() * lists.SideNodes, RT::rtPSteadyWithSuction,
                          lists.Discontinuities);
}

void TResult2DLoader::ReadInterfaceTemperatures() {
  if (HasErrors() || !FXXXBinFile || !FDataModel->ShouldReadStructures()) return;
  TStructureList& interfaces = FDataModel->GetStructureTypeList(ST::fsInterface);
  if (interfaces.Count() == 0) return;
  TFloatBlock* block = StepFloatBlock("ACTIVET");
  if (!block) return;
  // The soil stress points come first in "ACTIVET": with 100 elements of 12 points, the interface
  // values start at index 1200.
  const std::int64_t soil =
      std::int64_t{FDataModel->GenInfo()->NrStressPointsPerElement()} * FDataModel->SoilElementList().Count();
  // The first interface's record count stands for all in the size check. With 4 interfaces of 5
  // records after 1200 soil values, at least 1220 are needed; a longer block is accepted.
  const std::int64_t records = interfaces.Items(0)->Forces().Count();
  if (block->Count() < soil + interfaces.Count() * records) return AddWrongSizeError("XXX.ACTIVETR");
  const std::vector<double> values = FloatValues(*block);
  std::int64_t p = soil;
  for (TStructure* structure : interfaces)
    for (TStructureForces* record : structure->Forces()) {
      // An interface with more records than the first finds no values beyond the block.
      if (p >= static_cast<std::int64_t>(values.size())) return;
      // The position runs on over the records actually present, so the values are packed without
      // gaps between interfaces.
      record->SetResult(RT::rtTemperature, values[static_cast<std::size_t>(p++)]);
    }
}

void TResult2DLoader::ReadInterfaceFlow() {
  if (HasErrors() || !FXXXBinFile || !FDataModel->ShouldReadStructures()) return;
  const TInterfaceLists lists = InterfaceLists();
  const std::int64_t count = std::int64_t{lists.Interfaces.Count()} + lists.Discontinuities.Count();
  if (lists.SideNodes < 1 || count * lists.SideNodes > INT32_MAX) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "QINTNS_");
  if (!CheckBlockSize("XXX", block, InterfaceFlowValues2D, static_cast<std::int32_t>(count * lists.SideNodes), true))
    return;
  const std::vector<double> values = FloatValues(*block);
  // AOffset counts structures here, not values as in ReadInterfaceNodeResult.
  const auto read = [&](TStructureList& AList, std::int64_t AOffset) {
    for (std::int64_t i = 0; i < AList.Count(); ++i) {
      TStructure& structure = *AList.Items(static_cast<std::int32_t>(i));
      for (std::int64_t j = 0; j < lists.SideNodes && j < structure.Forces().Count(); ++j) {
        // For 2 interfaces with 3 side nodes, node 1 of the first discontinuity gives 2 * (3 * 2 +
        // 1) = 14, so its components are values 14 and 15.
        const auto p = static_cast<std::size_t>(InterfaceFlowValues2D * (lists.SideNodes * (AOffset + i) + j));
        // The first component changes sign on the way into the record; the second is taken as
        // stored.
        const TQvxPointRec flow{-values[p], values[p + 1], 0.0};
        structure.Forces().Items(static_cast<std::int32_t>(j))->SetResultVector(RV::rtvWaterFlow, flow);
        // Flow can switch a structure on but never off. A status reader run afterwards would
        // overwrite this.
        if (std::hypot(flow.X, flow.Y) > InterfaceFlowThreshold2D) structure.SetEnabled(true);
      }
    }
  };
  read(lists.Interfaces, 0);
  read(lists.Discontinuities, lists.Interfaces.Count());
}

}  // namespace qvx
