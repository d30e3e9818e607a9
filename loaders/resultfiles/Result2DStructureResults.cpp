// The readers of TResult2DLoader that fill the force records of 2D line
// structures from the step file: plate forces, envelopes, rotations and
// temperatures, node-to-node anchor forces, temperatures and end nodes, the
// rotations of embedded pile rows and cables, tunnel contractions of plates,
// well discharges, summed phase displacements at structure nodes and the
// nodes of point loads.
//
// Sizes are checked before a value is written; every index into a block is
// checked against its length, so a block shorter than a structure needs fills
// only what it holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructureWell.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_2d_structures {

using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

// Component runs of "BEAMFST" (moment, axial force, shear force), values per plate node of "BMFORMX".
inline constexpr std::int64_t PlateForceRuns2D = 3;
// Unlike the runs of "BEAMFST", the eight values of one node lie side by side: value k of node
// slot d is at 8 * d + k. The number also sizes the type table below, so the two change together.
inline constexpr std::int64_t PlateEnvelopeValues2D = 8;
// The values and vectors a plate force record takes in one step.
inline constexpr std::size_t PlateRecordValues2D = 14;
// The 14 values are three forces, the hoop force, eight envelope limits, a temperature and a
// temperature flow. The three vectors are rtvRot, rtvdRot and the summed phase displacement. A
// further result kind for plates needs these numbers raised.
inline constexpr std::size_t PlateRecordVectors2D = 3;
// Component runs of "LINEFOR" (the first two are the force), values per anchor of "FLFORMX".
inline constexpr std::int64_t AnchorForceRuns2D = 4;
// Minimum first, then maximum: anchor 3 has its pair at positions 6 and 7.
inline constexpr std::int64_t AnchorEnvelopeValues2D = 2;
// Temperature slots per node-to-node anchor, end nodes per anchor.
inline constexpr std::int64_t AnchorNodes2D = 2;
// "NFORCES" holds two leading values before the point loads' node numbers.
inline constexpr std::int64_t PointLoadNodeOffset2D = 2;

// The order is the order of the values in the block, as entry k names value k of a node. For node
// slot 5 the maximum of Nxx is entry 3 and is read from position 8 * 5 + 3 = 43.
constexpr RT PlateEnvelopeTypes2D[PlateEnvelopeValues2D] = {RT::rtMxx_EMin, RT::rtMxx_EMax, RT::rtNxx_EMin,
                                                            RT::rtNxx_EMax, RT::rtQxy_EMin, RT::rtQxy_EMax,
                                                            RT::rtNyy_EMin, RT::rtNyy_EMax};

// Ties a block name to the structure kind whose nodes the block describes.
struct TNamedType2D {
  const char* Name;
  ST Type;
};
// The summed phase displacement blocks of the 2D structure kinds, in reading order.
constexpr TNamedType2D SummedPhaseDisplacementBlocks2D[] = {
    {"UTOTPHP", ST::fsPlate2D},     {"UTOTPHN", ST::fsNodeToNodeAnchor}, {"UTOTPHG", ST::fsGeoGrid2D},
    {"UTOTPHF", ST::fsFixedAnchor}, {"UTOTPHE", ST::fsEmbeddedPileRow},  {"UTOTPHC", ST::fsCable2D}};

// The force record j of a structure; null beyond its records.
TStructureForces* RecordOf2D(TStructure& AStructure, std::int64_t AIndex) {
  // The index stays in 64 bits until it is known to lie below Count(), so the narrowing cast
  // cannot change its value.
  TStructureForcesList& forces = AStructure.Forces();
  return AIndex >= 0 && AIndex < forces.Count() ? forces.Items(static_cast<std::int32_t>(AIndex)) : nullptr;
}

// Does not check the index. Callers must have compared the block's length beforehand or have asked
// Holds2D.
double ValueAt2D(std::span<const double> AValues, std::int64_t AIndex) {
  return AValues[static_cast<std::size_t>(AIndex)];
}
// Takes a signed index so that a one-based number less one can be passed as it is: number 0 gives
// -1 and the answer false, where an unsigned index would wrap to a huge position.
bool Holds2D(std::span<const double> AValues, std::int64_t AIndex) {
  return AIndex >= 0 && AIndex < static_cast<std::int64_t>(AValues.size());
}

}  // namespace result_2d_structures

using namespace result_2d_structures;

// --- shared access -----------------------------------------------------------------------

TFloatBlock* TResult2DLoader::StepFloatBlock(const std::string& ABlockName) const {
  // Null stands for an earlier error, for no step file and for a block without values alike, so
  // callers need one test to know that there is nothing to read.
  if (HasErrors() || !FXXXBinFile) return nullptr;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), ABlockName);
  return HasValues(block) ? block : nullptr;
}

TIntegerBlock* TResult2DLoader::StepIntegerBlock(const std::string& ABlockName) const {
  if (HasErrors() || !FXXXBinFile) return nullptr;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), ABlockName);
  return HasValues(block) ? block : nullptr;
}

// A null block passes, because many blocks are optional. A true result therefore does not mean
// that the block exists, and callers test for it again before they read values.
bool TResult2DLoader::CheckCount(TVirtualBlock* ABlock, std::int64_t AExpected, const char* ALabel) {
  if (!ABlock || ABlock->Count() == AExpected) return true;
  AddWrongSizeError(ALabel);
  return false;
}

// --- plates ------------------------------------------------------------------------------

void TResult2DLoader::ReadPlateForces() {
  // Checks the sizes first, then assigns materials, then clears the records and reserves their
  // room, and fills them in parallel last. A wrong size thus returns before a material or record
  // has changed.
  TStructureList& plates = FDataModel->GetStructureTypeList(ST::fsPlate2D);
  const std::int64_t n = plates.Count();
  if (n == 0 || HasErrors()) return;
  // There are s slots per plate and c slots in all. With 10 plates of 3 nodes c is 30, and node 2
  // of plate 4 has slot d = 3 * 4 + 2 = 14.
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  const std::int64_t c = n * s;
  TIntegerBlock* setBlock = StepIntegerBlock("BEAMSET");
  TFloatBlock* forceBlock = StepFloatBlock("BEAMFST");
  TFloatBlock* hoopBlock = StepFloatBlock("HOOP_BM");
  TFloatBlock* envelopeBlock = StepFloatBlock("BMFORMX");
  // A longer force block is accepted, as the three runs are found from its start. The hoop and
  // envelope blocks below must fit exactly.
  if (forceBlock && forceBlock->Count() < PlateForceRuns2D * c) {
    AddWrongSizeError("XXX.BEAMFSTR");
    return;
  }
  if (!CheckCount(hoopBlock, c, "XXX.HOOP_BMR") ||
      !CheckCount(envelopeBlock, PlateEnvelopeValues2D * c, "XXX.BMFORMXR"))
    return;
  if (!F2DXFormat && setBlock) {
    // The block holds one material number per chain of plates, not per plate.
    const std::int32_t chains = plates.GetNrChains();
    if (chains > 0) {
      std::vector<std::int32_t> materials = IntegerValues(*setBlock);
      // A chain beyond the block keeps its material.
      materials.resize(std::min<std::size_t>(materials.size(), static_cast<std::size_t>(chains)));
      plates.SetMatByChain(materials);
    }
  }
  // An empty vector marks a missing block from here on. The loop below tests for that and leaves
  // the results of that block unset.
  const std::vector<double> forces = forceBlock ? FloatValues(*forceBlock) : std::vector<double>{};
  const std::vector<double> hoop = hoopBlock ? FloatValues(*hoopBlock) : std::vector<double>{};
  const std::vector<double> envelopes = envelopeBlock ? FloatValues(*envelopeBlock) : std::vector<double>{};
  // Room for the forces, envelopes and temperatures, the rotations and the summed displacements at once.
  TStructureForces* first = RecordOf2D(*plates.Items(0), 0);
  // The list is not empty here, so Items(0) exists. The record is still null when the first plate
  // has no force records.
  if (first) first->Reset();
  ReserveRecordsOnOneThread(first, PlateRecordValues2D, PlateRecordVectors2D, [&](const auto& AVisit) {
    // Goes over the same records as the parallel loop below, at most s per plate, and hands over a
    // plate's force list once they have been reset.
    for (TStructure* plate : plates) {
      for (std::int64_t j = 0; j < s; ++j) {
        TStructureForces* record = RecordOf2D(*plate, j);
        if (!record) break;
        record->Reset();
      }
      AVisit(plate->Forces());
    }
  });
  // An iteration writes to the records of plate i alone and reads the shared vectors without
  // changing them, so no lock is needed.
  ForEachInParallel("Plate forces", 0, plates.Count(), [&](std::int32_t i) {
    TStructure& plate = *plates.Items(i);
    for (std::int64_t j = 0; j < s; ++j) {
      TStructureForces* record = RecordOf2D(plate, j);
      // A plate with fewer records than s ends early without shifting its successors, because d is
      // computed from i and not counted up.
      if (!record) break;
      // The reset comes before the values are set. The reserved room also covers results that the
      // temperature, rotation and displacement readers put into these same records, so this reader
      // belongs ahead of them.
      record->Reset();
      record->ReserveResults(PlateRecordValues2D, PlateRecordVectors2D);
      const std::int64_t d = s * i + j;
      if (!forces.empty()) {
        // The components lie in runs of c values. With c = 30 and d = 14, Mxx is at 14, Nxx at 44
        // and Qxy at 74.
        record->SetResult(RT::rtMxx, ValueAt2D(forces, d));
        record->SetResult(RT::rtNxx, ValueAt2D(forces, c + d));
        record->SetResult(RT::rtQxy, ValueAt2D(forces, 2 * c + d));
      }
      if (!hoop.empty()) record->SetResult(RT::rtNyy, ValueAt2D(hoop, d));
      if (!envelopes.empty())
        for (std::int64_t k = 0; k < PlateEnvelopeValues2D; ++k)
          record->SetResult(PlateEnvelopeTypes2D[k], ValueAt2D(envelopes, PlateEnvelopeValues2D * d + k));
    }
  });
}

void TResult2DLoader::ReadStructureNodeRotations(std::span<const TStructureType> ATypes, const std::string& ABlockName,
                                                 TStructureForces::TResultTypeVector AResultType) {
  // One block can serve several structure kinds: their values follow one another in the order of
  // ATypes, and the position is carried from list to list.
  if (HasErrors() || !FXXXBinFile || !FDataModel->ShouldReadStructures()) return;
  std::int64_t total = 0;
  for (const ST type : ATypes) total += FDataModel->GetStructureTypeList(type).Count();
  if (total == 0) return;
  // The block is fetched without the test for values, so a missing or empty one is left to
  // CheckBlockSize. That happens after the total is known, as a model without such structures
  // needs no block.
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), ABlockName);
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  // The size check takes 32-bit numbers. With s = 5, a total of 429496730 structures would exceed
  // the limit and the method returns before any cast.
  if (s < 1 || total * s > INT32_MAX) return;
  if (!CheckBlockSize("XXX", block, static_cast<std::int32_t>(s), static_cast<std::int32_t>(total), true)) return;
  const std::vector<double> values = FloatValues(*block);
  // Shared by all lists of the call. If the first kind has 4 structures with 5 records, the second
  // kind starts reading at 20.
  std::int64_t position = 0;
  for (const ST type : ATypes)
    ReadStructureNodeRotationList(FDataModel->GetStructureTypeList(type), values, AResultType, position);
}

void TResult2DLoader::ReadStructureNodeRotationList(TStructureList& AList, const std::vector<double>& AValues,
                                                    TStructureForces::TResultTypeVector AResultType,
                                                    std::int64_t& APosition) {
  // The first value of each structure's records, so that the structures fill apart.
  std::vector<std::int64_t> firsts(static_cast<std::size_t>(AList.Count()) + 1, APosition);
  // Running sums of the record counts: starting at 10 with structures of 3, 5 and 3 records, the
  // list becomes 10, 13, 18, 21. The last entry is the end of the whole list.
  for (std::int32_t i = 0; i < AList.Count(); ++i)
    firsts[static_cast<std::size_t>(i) + 1] = firsts[static_cast<std::size_t>(i)] + AList.Items(i)->Forces().Count();
  ForEachInParallel("Structure rotations", 0, AList.Count(), [&](std::int32_t i) {
    std::int64_t position = firsts[static_cast<std::size_t>(i)];
    // Records beyond the block's end keep their values.
    for (TStructureForces* record : AList.Items(i)->Forces()) {
      // Leaves this structure alone; the other iterations go on and test their own positions.
      if (!Holds2D(AValues, position)) return;
      // The block has one rotation per node, kept in the first component of the vector.
      record->SetResultVector(AResultType, {ValueAt2D(AValues, position), 0.0, 0.0});
      ++position;
    }
  });
  // Where the next list starts: after these records, or at the block's end when it ran out.
  APosition = std::min<std::int64_t>(firsts.back(), static_cast<std::int64_t>(AValues.size()));
}

void TResult2DLoader::ReadPlateRotations() {
  // Both blocks have the same layout and are read from their start, since the position belongs to
  // a single call.
  static constexpr ST kinds[] = {ST::fsPlate2D};
  ReadStructureNodeRotations(kinds, "ROTTOT_", RV::rtvRot);
  ReadStructureNodeRotations(kinds, "DROTTOT", RV::rtvdRot);
}

void TResult2DLoader::ReadEmbeddedRowRotations() {
  // The order matters: the pile rows' values come first in the block and the cables' follow.
  // Swapping the kinds would give values to the wrong structures.
  static constexpr ST kinds[] = {ST::fsEmbeddedPileRow, ST::fsCable2D};
  ReadStructureNodeRotations(kinds, "EPRROT_", RV::rtvRot);
  ReadStructureNodeRotations(kinds, "EPRDROT", RV::rtvdRot);
}

void TResult2DLoader::ReadStructureTemperatures(TStructureType AType, std::int64_t ASlots, const char* ATemperatureName,
                                                const char* AFlowName) {
  // The temperature block decides whether anything is read. Without a flow block the temperatures
  // are still set.
  TStructureList& list = FDataModel->GetStructureTypeList(AType);
  TFloatBlock* temperatureBlock = StepFloatBlock(ATemperatureName);
  if (!temperatureBlock || list.Count() == 0) return;
  TFloatBlock* flowBlock = StepFloatBlock(AFlowName);
  const std::int64_t expected = ASlots * list.Count();
  // The label is a temporary string that lives until the check has returned, which keeps its
  // c_str() valid during the call.
  if (!CheckCount(temperatureBlock, expected, BlockLabel("XXX", ATemperatureName, btFloat).c_str()) ||
      !CheckCount(flowBlock, expected, BlockLabel("XXX", AFlowName, btFloat).c_str()))
    return;
  const std::vector<double> temperatures = FloatValues(*temperatureBlock);
  const std::vector<double> flows = flowBlock ? FloatValues(*flowBlock) : std::vector<double>{};
  ForEachInParallel("Structure temperatures", 0, list.Count(), [&](std::int32_t i) {
    TStructure& structure = *list.Items(i);
    // A structure with more nodes than slots takes only its slots.
    const std::int64_t nodes = std::min<std::int64_t>(structure.Nodes().Count(), ASlots);
    for (std::int64_t j = 0; j < nodes; ++j) {
      TStructureForces* record = RecordOf2D(structure, j);
      if (!record) break;
      // Positions advance by ASlots for a structure however many nodes it has. With 2 slots,
      // structure 3 reads positions 6 and 7.
      const std::int64_t d = ASlots * i + j;
      record->SetResult(RT::rtTemperature, ValueAt2D(temperatures, d));
      if (!flows.empty()) record->SetResult(RT::rtTemperatureFlow, ValueAt2D(flows, d));
    }
  });
}

void TResult2DLoader::ReadPlateTemperatures() {
  ReadStructureTemperatures(ST::fsPlate2D, FDataModel->GenInfo()->NrSideNodes(), "THPL__T", "THPL_QT");
}

void TResult2DLoader::ReadPlateContractions() {
  TFloatBlock* block = StepFloatBlock("CONTRAC");
  if (!block) return;
  const std::vector<double> values = FloatValues(*block);
  // The block is two runs of m values, realized contractions first and total ones after. With 6
  // values m is 3, and tunnel 2 takes positions 1 and 4.
  const std::int64_t m = static_cast<std::int64_t>(values.size()) / 2;
  for (TStructure* structure : FDataModel->StructureList()) {
    if (structure->StructureType() != ST::fsPlate2D) continue;
    auto* plate = dynamic_cast<TStructurePlate2D*>(structure);
    if (!plate) continue;
    const std::int64_t t = plate->TunnelID();
    // A tunnel the block holds no pair for keeps its contractions.
    if (t < 1 || t > m) continue;
    plate->SetRealizedContraction(ValueAt2D(values, t - 1));
    plate->SetTotalContraction(ValueAt2D(values, m + t - 1));
  }
}

// --- node-to-node anchors ----------------------------------------------------------------

void TResult2DLoader::ReadNodeToNodeAnchorForces() {
  // Sets one axial force per anchor on both of its end records, projected from a force vector, and
  // adds the envelope limits where the step has them.
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsNodeToNodeAnchor);
  const std::int64_t n = anchors.Count();
  if (n == 0 || HasErrors()) return;
  TIntegerBlock* setBlock = StepIntegerBlock("NNANSET");
  TFloatBlock* forceBlock = StepFloatBlock("LINEFOR");
  TFloatBlock* envelopeBlock = StepFloatBlock("FLFORMX");
  // All four runs of "LINEFOR" must be present, although the force is taken from the first two.
  if (!CheckCount(forceBlock, AnchorForceRuns2D * n, "XXX.LINEFORR") ||
      !CheckCount(envelopeBlock, AnchorEnvelopeValues2D * n, "XXX.FLFORMXR"))
    return;
  if (!F2DXFormat && setBlock) {
    // Here the block has one material per anchor, not per chain. Anchors beyond its end keep
    // theirs.
    const std::vector<std::int32_t> materials = IntegerValues(*setBlock);
    for (std::int64_t i = 0; i < n && i < static_cast<std::int64_t>(materials.size()); ++i)
      anchors.Items(static_cast<std::int32_t>(i))->SetMaterialID(materials[static_cast<std::size_t>(i)]);
  }
  // Comes before any value is set, because the helper below skips a record that does not exist.
  for (TStructure* anchor : anchors) anchor->CreateForces();
  const std::vector<double> forces = forceBlock ? FloatValues(*forceBlock) : std::vector<double>{};
  const std::vector<double> envelopes = envelopeBlock ? FloatValues(*envelopeBlock) : std::vector<double>{};
  for (std::int64_t i = 0; i < n; ++i) {
    TStructure& anchor = *anchors.Items(static_cast<std::int32_t>(i));
    const auto set = [&](RT AType, double AValue) {
      for (std::int64_t r = 0; r < AnchorNodes2D; ++r)
        if (TStructureForces* record = RecordOf2D(anchor, r)) record->SetResult(AType, AValue);
    };
    if (!forces.empty() && anchor.Nodes().Count() >= AnchorNodes2D) {
      const TQvxPointRec a = anchor.Nodes().Items(0).Coord();
      const TQvxPointRec b = anchor.Nodes().Items(1).Coord();
      // The result is the force times the unit vector from the first end to the second, with its
      // sign turned. For ends (0, 0) and (3, 4) the length is 5, and a force of (-30, -40) gives
      // 30 * 3 / 5 + 40 * 4 / 5 = 50.
      const double dx = b.X - a.X, dy = b.Y - a.Y;
      const double length = std::sqrt(dx * dx + dy * dy);
      // An anchor whose ends coincide has no axis to project on: no axial force.
      const double axial =
          length > 0.0 ? -ValueAt2D(forces, i) * dx / length - ValueAt2D(forces, n + i) * dy / length : 0.0;
      set(RT::rtN, axial);
    }
    // The limits are axial forces already and need no projection, so they are also set for an
    // anchor without two nodes.
    if (!envelopes.empty()) {
      set(RT::rtN_EMin, ValueAt2D(envelopes, AnchorEnvelopeValues2D * i));
      set(RT::rtN_EMax, ValueAt2D(envelopes, AnchorEnvelopeValues2D * i + 1));
    }
  }
}

void TResult2DLoader::ReadNodeToNodeAnchorTemperatures() {
  ReadStructureTemperatures(ST::fsNodeToNodeAnchor, AnchorNodes2D, "THNN__T", "THNN_QT");
}

void TResult2DLoader::ReadNodeToNodeAnchorNodes() {
  // Replaces the end nodes of the anchors by the ones the step names, two numbers per anchor in
  // list order.
  TIntegerBlock* block = StepIntegerBlock("NODANCH");
  if (!block) return;
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsNodeToNodeAnchor);
  const std::int64_t n = anchors.Count();
  // A wrong size is reported, yet the pairs the block holds are applied.
  if (block->Count() != AnchorNodes2D * n) AddWrongSizeError("XXX.NODANCHI");
  const std::vector<std::int32_t> numbers = IntegerValues(*block);
  const TNodeList& nodes = FDataModel->Nodes();
  for (std::int64_t i = 0; i < n; ++i) {
    TStructure& anchor = *anchors.Items(static_cast<std::int32_t>(i));
    for (std::int64_t end = 0; end < AnchorNodes2D && end < anchor.Nodes().Count(); ++end) {
      const std::size_t p = static_cast<std::size_t>(AnchorNodes2D * i + end);
      // The positions only rise, so once one lies beyond the block all later anchors do too and
      // the method can end.
      if (p >= numbers.size()) return;
      // A number for which the node list yields no node leaves that end as it was.
      if (const TNode node = nodes.Get(numbers[p])) anchor.Nodes().SetItem(static_cast<std::int32_t>(end), node);
    }
  }
}

// --- point loads, wells, summed phase displacements --------------------------------------

void TResult2DLoader::ReadPointLoadNodes() {
  TIntegerBlock* block = StepIntegerBlock("NFORCES");
  if (!block) return;
  TStructureList& loads = FDataModel->GetStructureTypeList(ST::fsPointLoad);
  // The exact size keeps the index below in range: with 3 loads the block has 5 values, and the
  // last load reads position 4.
  if (!CheckCount(block, loads.Count() + PointLoadNodeOffset2D, "XXX.NFORCESI")) return;
  const std::vector<std::int32_t> numbers = IntegerValues(*block);
  const TNodeList& nodes = FDataModel->Nodes();
  for (std::int32_t i = 0; i < loads.Count(); ++i) {
    TStructure& load = *loads.Items(i);
    if (load.Nodes().Count() == 0) continue;
    const std::int32_t number = numbers[static_cast<std::size_t>(i + PointLoadNodeOffset2D)];
    // The load already stands at this node, so neither the node nor its record needs a change.
    if (load.Nodes().Items(0).ID() == number) continue;
    const TNode node = nodes.Get(number);
    if (!node) continue;
    load.Nodes().SetItem(0, node);
    // The record carries a node number of its own, which has to follow the new node.
    if (TStructureForces* record = RecordOf2D(load, 0)) record->SetNodeID(number);
  }
}

void TResult2DLoader::ReadWellDischarges() {
  TFloatBlock* block = StepFloatBlock("WLL_DIS");
  if (!block) return;
  const std::vector<double> values = FloatValues(*block);
  for (TStructure* structure : FDataModel->StructureList())
    if (auto* well = dynamic_cast<TStructureWell*>(structure)) {
      // Chain numbers count from one: chain 3 reads position 2. A well whose chain the block does
      // not hold gets a discharge of zero and does not keep its former one.
      const std::int64_t c = well->ChainNo();
      well->SetTotalDischarge(Holds2D(values, c - 1) ? ValueAt2D(values, c - 1) : 0.0);
    }
}

void TResult2DLoader::ReadStructureSumPhaseDisplacements() {
  for (const TNamedType2D& row : SummedPhaseDisplacementBlocks2D) {
    // Asked again for every block, so an error raised while one is read stops those after it.
    if (HasErrors()) return;
    ReadStructureNodeVectorForceResult(FXXXBinFile.get(), row.Name, row.Type, RV::rtvSumPhaseDisplacements);
  }
}

}  // namespace qvx
