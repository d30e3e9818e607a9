// The readers of TResult3DLoader that fill the structures of a 3D step: which
// structures are active and with which material, the forces, envelopes and
// rotations of plates, tunnel contraction, beam torsion, the plastic state of
// structure stress points, node-to-node and fixed-end anchors, summed phase
// displacements at structure nodes, the water flow through interfaces, and
// the results of wells and surface drains.
//
// Every reader checks a block's length against what it indexes before it
// touches a value: a shorter block fills what it holds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Translate.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureWell.h"
#include "runtime/Format.h"

namespace qvx {

// Short names of the result types and structure types the readers below use.
using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

namespace result_3d_structures {

// Node slots per plate in the rotation blocks, values per plate node force record.
inline constexpr std::int64_t PlateRotationSlots = 8;
inline constexpr std::int64_t PlateForceValues = 8;
// Twice PlateForceValues, a minimum and a maximum per force. ReadPlateStressPointForces relies on
// this ratio when it doubles an offset.
inline constexpr std::int64_t PlateEnvelopeValues = 16;
// A fixed-end anchor is active for a state value above this.
inline constexpr double AnchorActiveThreshold = 1e-5;
// A water-flow vector longer than this makes its interface active.
inline constexpr double WaterFlowThreshold = 1e-12;

// Plate codes of failure: 1, 2, 3 become the failure directions 17, 18, 19.
std::int32_t PlatePlasticCode(std::int32_t ACode) {
  constexpr std::int32_t FailureDirectionOffset = 16;
  // Code 2 becomes 18; codes outside 1 to 3, zero and negative ones included, pass unchanged.
  return ACode >= 1 && ACode <= 3 ? ACode + FailureDirectionOffset : ACode;
}

// The one-based number a float value names, rounded half to even; 0 (no
// number) for a value that is not finite or lies outside the integers.
std::int32_t NumberOf(double AValue) {
  // This test has to come first: a NaN compares false with both limits below and would reach the
  // cast, whose result is undefined for it.
  if (!std::isfinite(AValue)) return 0;
  const double rounded = std::nearbyint(AValue);
  // The range is tested while the value is still a double, because converting one outside the
  // integer range is undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(rounded);
}

// The plate force record values (in block order) of "FSPLATF" and "BMFOR__".
constexpr RT PlateNodeForceTypes[PlateForceValues] = {RT::rtNxx, RT::rtNyy, RT::rtQxy, RT::rtQxz,
                                                      RT::rtQyz, RT::rtMxx, RT::rtMyy, RT::rtMxy};
// Differs from the node order in two places: Qyz comes before Qxz here. The two tables cannot be
// merged.
constexpr RT PlateStressPointForceTypes[PlateForceValues] = {RT::rtNxx, RT::rtNyy, RT::rtQxy, RT::rtQyz,
                                                             RT::rtQxz, RT::rtMxx, RT::rtMyy, RT::rtMxy};
// Minimum and maximum alternate, with the forces in the order of the stress-point table above, so
// force c has its minimum at 2 * c and its maximum at 2 * c + 1.
constexpr RT PlateStressPointEnvelopeTypes[PlateEnvelopeValues] = {
    RT::rtNxx_EMin, RT::rtNxx_EMax, RT::rtNyy_EMin, RT::rtNyy_EMax, RT::rtQxy_EMin, RT::rtQxy_EMax,
    RT::rtQyz_EMin, RT::rtQyz_EMax, RT::rtQxz_EMin, RT::rtQxz_EMax, RT::rtMxx_EMin, RT::rtMxx_EMax,
    RT::rtMyy_EMin, RT::rtMyy_EMax, RT::rtMxy_EMin, RT::rtMxy_EMax};

// Values of a block at APosition .. APosition + N - 1 into the record, each only below the block's end.
template <std::size_t N, class V>
void SetResults(TStructureForces& AForces, const RT (&ATypes)[N], const V& AValues, std::int64_t APosition) {
  // N is taken from the type table, so the table's length alone decides how many values a record
  // consumes.
  AForces.ReserveResults(N);
  for (std::size_t i = 0; i < N; ++i) {
    const std::int64_t p = APosition + static_cast<std::int64_t>(i);
    // Positions only grow, so the first one past the end finishes the record. Eight types starting
    // at 16 in a block of 20 values set four results and leave the other four as they were.
    if (p < 0 || p >= static_cast<std::int64_t>(AValues.size())) return;
    AForces.SetResult(ATypes[i], AValues[static_cast<std::size_t>(p)]);
  }
}

// The activity blocks, in reading order, with the structure type each switches.
struct TActivityBlock {
  const char* Name;
  ST Type;
};
// "FSSUP1S" also drives ReadFixedEndAnchors, which applies a different threshold to the same
// values.
constexpr TActivityBlock ActivityBlocks[] = {{"FSBEAMS", ST::fsBeam},
                                             {"FSPLATS", ST::fsPlate},
                                             {"FSINTFS", ST::fsInterface},
                                             {"FSANCHS", ST::fsNodeToNodeAnchor},
                                             {"GEOGRDS", ST::fsGeoGrid},
                                             {"FSSUP1S", ST::fsPointSupport},
                                             {"DISCSET", ST::fsDiscontinuity3D},
                                             {"CAB3SET", ST::fsCable3D},
                                             {"FSEPILS", ST::fsEmbeddedPile}};
// The blocks whose enabled structures a phase result records (no cables).
constexpr TActivityBlock PhaseEnabledBlocks[] = {{"FSBEAMS", ST::fsBeam},         {"FSPLATS", ST::fsPlate},
                                                 {"FSINTFS", ST::fsInterface},    {"FSANCHS", ST::fsNodeToNodeAnchor},
                                                 {"FSEPILS", ST::fsEmbeddedPile}, {"GEOGRDS", ST::fsGeoGrid},
                                                 {"FSSUP1S", ST::fsPointSupport}, {"DISCSET", ST::fsDiscontinuity3D}};
// The summed phase displacement blocks of the structure kinds.
constexpr TActivityBlock SummedPhaseDisplacementBlocks[] = {
    {"UTOTPHP", ST::fsPlate},        {"UTOTPHN", ST::fsNodeToNodeAnchor}, {"UTOTPHG", ST::fsGeoGrid},
    {"UTOTPHF", ST::fsPointSupport}, {"UTOTPHE", ST::fsEmbeddedPile},     {"UTOTPHC", ST::fsCable3D},
    {"UTOTPHB", ST::fsBeam}};

// A float block's values, read once from the file (the block keeps no copy); none for a null block.
TUnfilledLargeVector<double> AllValues(TFloatBlock* ABlock) {
  // Callers treat an empty vector as "nothing to read", so a null block and an empty one look
  // alike to them.
  return ABlock ? ReadAllBlockValues(*ABlock) : TUnfilledLargeVector<double>{};
}

// The number of the plates' force records (ANodes) or stress points before each plate, and in all.
std::vector<std::int64_t> PlateOffsets(TStructureList& APlates, bool ANodes) {
  // Running totals let the parallel loops find a plate's values without walking the plates before
  // it. Plates of 8, 6 and 8 nodes give 0, 8, 14, 22, the last entry being the total.
  std::vector<std::int64_t> offsets(static_cast<std::size_t>(APlates.Count()) + 1, 0);
  for (std::int32_t i = 0; i < APlates.Count(); ++i) {
    const TStructure* plate = APlates.Items(i);
    // Counts the nodes and not the force records, since the block is laid out by nodes even where
    // a plate has fewer records.
    offsets[static_cast<std::size_t>(i) + 1] =
        offsets[static_cast<std::size_t>(i)] + (ANodes ? plate->Nodes().Count() : plate->NrStressPoints());
  }
  return offsets;
}

// The first node record (or stress-point record) of the structures; null when the first structure has none.
TStructureForces* FirstRecordOf(TStructureList& AList, bool AStressPoints) {
  // Looks at the first structure alone; a null result does not mean that the later structures have
  // no records.
  if (AList.Count() == 0) return nullptr;
  TStructureForcesList& records = AStressPoints ? AList.Items(0)->SPForcesList() : AList.Items(0)->Forces();
  return records.Count() > 0 ? records.Items(0) : nullptr;
}

// AVisit(list) for the node records (or stress-point records) of every structure.
template <class F>
void VisitRecords(TStructureList& AList, bool AStressPoints, const F& AVisit) {
  for (TStructure* structure : AList) AVisit(AStressPoints ? structure->SPForcesList() : structure->Forces());
}

// The material number a signed state value names.
std::int32_t MaterialOfState(std::int32_t AValue) {
  // The smallest integer has no positive counterpart, and std::abs on it is undefined, so it is
  // mapped to the largest integer. A state of 0 stays 0 here, unlike in the soil reader, where it
  // names material 1.
  if (AValue == std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::max();
  return std::abs(AValue);
}

}  // namespace result_3d_structures

using namespace result_3d_structures;

// --- plates ------------------------------------------------------------------------------

void TResult3DLoader::ReservePlateNodeRecords(TStructureList& APlates) {
  // Sizes the plates' node records for the several readers that add to them, not just for the
  // forces. Which blocks are present in the step file decides how much is reserved.
  if (!FXXXBinFile) return;
  const auto holds = [this](const char* AName) {
    TFloatBlock* block = FindFloatBlock(AName);
    return block && block->Count() > 0;
  };
  // With both blocks present this comes to 8 + 16 = 24 scalar results per record. A new plate node
  // block would have to be added to this sum.
  const std::size_t values = (holds("FSPLATF") ? PlateForceValues : 0) + (holds("BMFORNX") ? PlateEnvelopeValues : 0);
  // The rotations and the summed phase displacements (stored, as NaN, without their block too).
  const std::size_t vectors = (holds("ROTTOT_") ? 1 : 0) + (holds("DROTTOT") ? 1 : 0) + 1;
  ReserveRecordsOnOneThread(FirstRecordOf(APlates, false), values, vectors,
                            [&](const auto& AVisit) { VisitRecords(APlates, false, AVisit); });
}

void TResult3DLoader::ReadPlateNodeForces() {
  TStructureList& plates = FDataModel->GetStructureTypeList(ST::fsPlate);
  if (plates.Count() == 0) return;
  // Comes before the test for "FSPLATF" on purpose: the count also covers envelopes, rotations and
  // phase displacements, which may be present when the forces are not.
  ReservePlateNodeRecords(plates);
  TFloatBlock* block = FindFloatBlock("FSPLATF");
  if (!block || block->Count() == 0) return;
  const TUnfilledLargeVector<double> values = AllValues(block);
  const std::vector<std::int64_t> offsets = PlateOffsets(plates, true);
  ReserveRecordsOnOneThread(FirstRecordOf(plates, false), PlateForceValues, 0,
                            [&](const auto& AVisit) { VisitRecords(plates, false, AVisit); });
  // Iterations share no counter. A plate writes to its own records and takes its start from the
  // offsets, so the order in which threads handle plates does not matter.
  ForEachInParallel("Plate forces", 0, plates.Count(), [&](std::int32_t i) {
    TStructure* plate = plates.Items(i);
    TStructureForcesList& forces = plate->Forces();
    // A plate with 14 nodes before it starts at value 8 * 14 = 112.
    const std::int64_t start = PlateForceValues * offsets[static_cast<std::size_t>(i)];
    const std::int32_t nodes = plate->Nodes().Count();
    for (std::int32_t j = 0; j < nodes && j < forces.Count(); ++j)
      SetResults(*forces.Items(j), PlateNodeForceTypes, values, start + PlateForceValues * j);
  });
}

void TResult3DLoader::ReadPlateNodeForceEnvelopes() {
  std::vector<RT> types;
  // Walks the enumeration itself, so the enumerators from rtNxx_EMin to rtMxy_EMax must stay
  // contiguous and in the block's order. Inserting or moving one in that range changes which value
  // goes to which result.
  for (std::int32_t t = static_cast<std::int32_t>(RT::rtNxx_EMin); t <= static_cast<std::int32_t>(RT::rtMxy_EMax); ++t)
    types.push_back(static_cast<RT>(t));
  static constexpr ST kinds[] = {ST::fsPlate};
  ReadStructureFloatBlock("BMFORNX", kinds, GetFloatScalarReaderFunc(std::move(types)));
}

// Forces and envelopes are handled in one pass over the stress points. Either block may be
// missing; the other is then still read.
void TResult3DLoader::ReadPlateStressPointForces() {
  TStructureList& plates = FDataModel->GetStructureTypeList(ST::fsPlate);
  if (plates.Count() == 0) return;
  const TUnfilledLargeVector<double> forces = AllValues(FindFloatBlock("BMFOR__"));
  const TUnfilledLargeVector<double> envelopes = AllValues(FindFloatBlock("BMFORMX"));
  if (forces.empty() && envelopes.empty()) return;
  const std::vector<std::int64_t> offsets = PlateOffsets(plates, false);
  // Room is reserved for the blocks actually found: 8 results for forces alone, 16 for envelopes
  // alone, 24 for both. This is finished before the threads start filling the records.
  ReserveRecordsOnOneThread(FirstRecordOf(plates, true),
                            (forces.empty() ? 0 : PlateForceValues) + (envelopes.empty() ? 0 : PlateEnvelopeValues), 0,
                            [&](const auto& AVisit) { VisitRecords(plates, true, AVisit); });
  ForEachInParallel("Plate stress point forces", 0, plates.Count(), [&](std::int32_t i) {
    TStructure* plate = plates.Items(i);
    // d: the values of the plates before this one's stress points.
    const std::int64_t d = PlateForceValues * offsets[static_cast<std::size_t>(i)];
    const std::int32_t points = std::min(plate->NrStressPoints(), plate->SPForcesList().Count());
    for (std::int32_t x = 0; x < points; ++x) {
      TStructureForces* record = plate->GetSPForces(x);
      if (!record) continue;
      if (!forces.empty()) SetResults(*record, PlateStressPointForceTypes, forces, PlateForceValues * x + d);
      // d counts force values, and envelopes have two for each of them, hence 2 * d. With 9 stress
      // points before this plate, d is 72 and its envelopes begin at 144.
      if (!envelopes.empty())
        SetResults(*record, PlateStressPointEnvelopeTypes, envelopes, PlateEnvelopeValues * x + 2 * d);
    }
  });
}

void TResult3DLoader::ReadPlateRotations() {
  TStructureList& plates = FDataModel->GetStructureTypeList(ST::fsPlate);
  if (plates.Count() == 0) return;
  struct TRotationBlock {
    const char* Name;
    RV Type;
  };
  static constexpr TRotationBlock blocks[] = {{"ROTTOT_", RV::rtvRot}, {"DROTTOT", RV::rtvdRot}};
  // The rotation blocks have a fixed stride of 24 values per plate whatever its node count, so no
  // running offsets are needed here.
  const std::int64_t perPlate = 3 * PlateRotationSlots;
  TFloatBlock* found[2] = {FindFloatBlock(blocks[0].Name), FindFloatBlock(blocks[1].Name)};
  if ((!found[0] || found[0]->Count() == 0) && (!found[1] || found[1]->Count() == 0)) return;
  // Both blocks are checked before either is applied, so a wrong size in the second does not leave
  // the plates with new values from the first. An absent or empty block passes.
  for (std::size_t b = 0; b < 2; ++b)
    if (found[b] && found[b]->Count() > 0 && found[b]->Count() != perPlate * plates.Count()) {
      AddWrongSizeError(BlockLabel("XXX", blocks[b].Name, btFloat));
      return;
    }
  for (std::size_t b = 0; b < 2; ++b) {
    if (!found[b] || found[b]->Count() == 0) continue;
    const TUnfilledLargeVector<double> values = AllValues(found[b]);
    ReserveRecordsOnOneThread(FirstRecordOf(plates, false), 0, 1,
                              [&](const auto& AVisit) { VisitRecords(plates, false, AVisit); });
    ForEachInParallel("Plate rotations", 0, plates.Count(), [&](std::int32_t i) {
      TStructure* plate = plates.Items(i);
      // A plate with six nodes uses the first 18 of its 24 values; the remaining slots are
      // skipped.
      const std::int32_t nodes =
          std::min<std::int32_t>({plate->Nodes().Count(), plate->Forces().Count(), PlateRotationSlots});
      for (std::int32_t j = 0; j < nodes; ++j) {
        // Node 5 of plate 2 starts at 24 * 2 + 3 * 5 = 63. The exact size check above is what
        // makes an end test unnecessary here.
        const std::size_t p = static_cast<std::size_t>(perPlate * i + 3 * j);
        plate->Forces().Items(j)->SetResultVector(blocks[b].Type, {values[p], values[p + 1], values[p + 2]});
      }
    });
  }
}

// The block is a chain of records of varying length: a plate number, a radius, then one
// contraction per node. It is taken from the FLXX file, so no step file is needed.
void TResult3DLoader::ReadTunnelContraction() {
  if (HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FLXXBinFile.get(), "TUNCONT");
  if (!block || block->Count() == 0) return;
  const std::vector<double> values = FloatValues(*block);
  TStructureList& plates = FDataModel->GetStructureTypeList(ST::fsPlate);
  const std::size_t size = values.size();
  std::size_t p = 0;
  while (p < size) {
    const std::int32_t plateNr = NumberOf(values[p]);
    // The record's length follows from the plate's node count, so an unknown plate gives no way to
    // find the next record and reading ends. Plates handled before it keep their values.
    if (plateNr < 1 || plateNr > plates.Count()) {
      AddError("TUNCONTR.PlateNr does not exist");
      return;
    }
    TStructure* plate = plates.Items(plateNr - 1);
    // A block that ends right after a plate number yields radius 0, and the loop below then has no
    // contraction to store, so the records are not touched.
    const double radius = p + 1 < size ? values[p + 1] : 0.0;
    const std::int32_t nodes = plate->Nodes().Count();
    // The radius is repeated in the records that receive a contraction; a record beyond the
    // block's end gets neither.
    for (std::int32_t i = 0; i < plate->Forces().Count() && p + 2 + static_cast<std::size_t>(i) < size; ++i) {
      TStructureForces* record = plate->Forces().Items(i);
      record->SetResult(RT::rtTunnelRadius, radius);
      record->SetResult(RT::rtTunnelContraction, values[p + 2 + static_cast<std::size_t>(i)]);
    }
    // Steps over the number, the radius and one value per node: after an eight-node plate the next
    // record lies 10 values on. The step is at least 2, so the loop ends.
    p += static_cast<std::size_t>(nodes) + 2;
  }
}

// --- beams and plastic points ------------------------------------------------------------

void TResult3DLoader::ReadBeamTorsionMoments() {
  static constexpr ST kinds[] = {ST::fsBeam};
  ReadStructureFloatBlock("BM3TORS", kinds, GetFloatScalarReaderFunc({RT::rtTorsionMoment}));
}

// Shared by beams, embedded beams and plates. AStructureTypes must follow the block's order,
// because the kinds lie one after another in it; AMap may be null, in which case codes are stored
// as read.
void TResult3DLoader::ReadStructurePlasticPoints(const std::string& ABlockName, std::span<const ST> AStructureTypes,
                                                 std::int32_t (*AMap)(std::int32_t)) {
  if (!FXXXBinFile || HasErrors()) return;
  TIntegerBlock* block = FindIntegerBlock(ABlockName);
  const std::vector<std::int32_t> values = block ? IntegerValues(*block) : std::vector<std::int32_t>{};
  // Start of the current kind's codes. With 3 embedded beams of 4 points each, the cables' codes
  // begin at 12.
  std::int64_t o = 0;
  for (const ST type : AStructureTypes) {
    TStructureList& list = FDataModel->GetStructureTypeList(type);
    if (list.Count() == 0) continue;
    // The first structure's point count is the stride for the whole list, as the block has the
    // same number of codes per structure within a kind.
    const std::int32_t n = list.Items(0)->NrStressPoints();
    // A structure with fewer points than the stride ignores the surplus codes, and its neighbours
    // still read from the right place.
    const auto set = [&](TStructure& AStructure, std::int32_t AIndex, std::int32_t ACode) {
      if (AIndex < AStructure.NrStressPoints())
        if (TStructureStressPoint* point = AStructure.GetStressPoints(AIndex)) point->SetIPL(ACode);
    };
    // Without the block the step states no plastic state of these structures (they are not elastic).
    if (values.empty()) {
      for (TStructure* structure : list)
        for (std::int32_t x = 0; x < std::min(n, structure->NrStressPoints()); ++x)
          if (TStructureStressPoint* point = structure->GetStressPoints(x)) point->ClearIPL();
      continue;
    }
    const std::int64_t c = static_cast<std::int64_t>(n) * list.Count();
    // Tested for the whole kind before a code is set, so a kind is either filled entirely or left
    // as it was. Values left over at the end of the block raise no error.
    if (static_cast<std::int64_t>(values.size()) < o + c) {
      AddError(Format(TranslateText("Wrong size of %s"), {ABlockName + "I"}));
      continue;
    }
    for (std::int32_t s = 0; s < list.Count(); ++s)
      for (std::int32_t x = 0; x < n; ++x) {
        // With o = 0 and n = 4, point 1 of structure 2 has its code at 2 * 4 + 1 = 9.
        const std::int32_t code = values[static_cast<std::size_t>(o + static_cast<std::int64_t>(s) * n + x)];
        set(*list.Items(s), x, AMap ? AMap(code) : code);
      }
    o += c;
  }
}

void TResult3DLoader::ReadBeamPlasticPoints() {
  static constexpr ST kinds[] = {ST::fsBeam};
  ReadStructurePlasticPoints("BEAMPLP", kinds, nullptr);
}

void TResult3DLoader::ReadEmbeddedBeamPlasticPoints() {
  static constexpr ST kinds[] = {ST::fsEmbeddedPile, ST::fsCable3D};
  ReadStructurePlasticPoints("EMBEPLP", kinds, nullptr);
}

void TResult3DLoader::ReadPlatePlasticPoints() {
  static constexpr ST kinds[] = {ST::fsPlate};
  ReadStructurePlasticPoints("PLATPLP", kinds, PlatePlasticCode);
}

// --- anchors -----------------------------------------------------------------------------

void TResult3DLoader::ReadNodeToNodeAnchorForces() {
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsNodeToNodeAnchor);
  if (anchors.Count() == 0) return;
  TFloatBlock* forceBlock = FindFloatBlock("LINEFOR");
  if (!forceBlock || forceBlock->Count() == 0) return;
  const std::vector<double> forces = FloatValues(*forceBlock);
  TIntegerBlock* nodeBlock = FindIntegerBlock("FSANCHC");
  const std::vector<std::int32_t> nodes = nodeBlock ? IntegerValues(*nodeBlock) : std::vector<std::int32_t>{};
  // The error is recorded but does not end the reader: the loop is bounded by both counts and
  // fills the anchors that have a force.
  if (static_cast<std::int64_t>(forces.size()) != anchors.Count()) AddWrongSizeError("XXX.LINEFOR");
  const TNodeList& meshNodes = FDataModel->Nodes();
  for (std::int32_t i = 0; i < anchors.Count() && i < static_cast<std::int32_t>(forces.size()); ++i) {
    TStructure* anchor = anchors.Items(i);
    const std::size_t p = 2 * static_cast<std::size_t>(i);
    if (nodeBlock && p + 1 < nodes.size()) {
      const TNode first = meshNodes.Get(nodes[p]);
      const TNode last = meshNodes.Get(nodes[p + 1]);
      // A pair naming a node the mesh does not have leaves the anchor where it is.
      if (first && last && anchor->Nodes().Count() >= 2) {
        // The chain ends and the node list hold the same two nodes and have to change together.
        // The local axes are initialized last, when both are in place.
        anchor->SetFirstChainNode(first);
        anchor->SetLastChainNode(last);
        anchor->Nodes().SetItem(0, first);
        anchor->Nodes().SetItem(1, last);
        anchor->InitializeLocalCoords();
      }
    }
    // One force serves the whole anchor, so its records all receive the same value.
    for (TStructureForces* record : anchor->Forces()) record->SetResult(RT::rtN, forces[static_cast<std::size_t>(i)]);
  }
}

// The FLXX file is required even when a step file is open, since directions and lengths are looked
// up there, while forces and nodes come from the step file.
void TResult3DLoader::ReadFixedEndAnchors() {
  if (HasErrors() || !FLXXBinFile) return;
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsPointSupport);
  const std::int64_t count = anchors.Count();
  if (count == 0) return;
  // The choice is made by file and not by block: with a step file that lacks the state block, the
  // FLXX file is not consulted and the reader ends.
  TIntegerBlock* stateBlock = IntegerBlockOf(FXXXBinFile ? FXXXBinFile.get() : FLXXBinFile.get(), "FSSUP1S");
  if (!stateBlock || stateBlock->Count() == 0) return;
  TFloatBlock* forceBlock = FloatBlockOf(FXXXBinFile.get(), "FSSUP1F");
  TIntegerBlock* nodeBlock = IntegerBlockOf(FXXXBinFile.get(), "FSSUP1C");
  TFloatBlock* directionBlock = FloatBlockOf(FLXXBinFile.get(), "SPRIDIR");
  TFloatBlock* lengthBlock = FloatBlockOf(FLXXBinFile.get(), "FIXANCH");
  // Collects the size checks so that each wrong block is reported, and only then gives up. No
  // anchor has been changed at that point.
  bool sized = true;
  const auto check = [&](bool AFits, const char* ALabel) {
    if (AFits) return;
    AddWrongSizeError(ALabel);
    sized = false;
  };
  check(stateBlock->Count() == count, "XXX.FSSUP1SI");
  if (forceBlock) check(forceBlock->Count() == count, "XXX.FSSUP1FR");
  if (directionBlock) check(directionBlock->Count() == 3 * count, "XXX.SPRIDIRR");
  if (lengthBlock) check(lengthBlock->Count() == 2 * count, "XXX.FIXANCHR");
  if (!sized) return;
  const std::vector<std::int32_t> states = IntegerValues(*stateBlock);
  const std::vector<double> forces = forceBlock ? FloatValues(*forceBlock) : std::vector<double>{};
  const std::vector<std::int32_t> nodes = nodeBlock ? IntegerValues(*nodeBlock) : std::vector<std::int32_t>{};
  const std::vector<double> directions = directionBlock ? FloatValues(*directionBlock) : std::vector<double>{};
  const std::vector<double> lengths = lengthBlock ? FloatValues(*lengthBlock) : std::vector<double>{};
  for (std::int32_t i = 0; i < count; ++i) {
    TStructure* anchor = anchors.Items(i);
    const std::size_t k = static_cast<std::size_t>(i);
    // For whole numbers this means 1 or more. ApplyStructureActivity also enables at 0, so for
    // that state the later of the two calls determines the result.
    anchor->SetEnabled(states[k] > AnchorActiveThreshold);
    if (forceBlock) anchor->SetPSForce(forces[k]);
    // The node block has no size check above, so the bound is tested per anchor; one without an
    // entry, or with a number that yields no node, keeps its node.
    if (k < nodes.size())
      if (const TNode node = FDataModel->Nodes().Get(nodes[k]); node && anchor->Nodes().Count() > 0)
        TStructureBuilder::SetPointStructureNode(*anchor, node);
    if (directionBlock && anchor->Forces().Count() > 0) {
      // Scales the direction by the force. Without a force block the factor is 1 and the direction
      // itself is stored.
      const double f = forceBlock ? forces[k] : 1.0;
      anchor->Forces().Items(0)->SetResultVector(
          RV::rtvSpringForce, {f * directions[3 * k], f * directions[3 * k + 1], f * directions[3 * k + 2]});
    }
    // Two values belong to an anchor and the second is its length: anchor 3 reads value 7.
    if (lengthBlock) anchor->SetAnchorLength(lengths[2 * k + 1]);
  }
}

// --- activity ----------------------------------------------------------------------------

void TResult3DLoader::ReadStructureActivity() {
  if (HasErrors()) return;
  // The FLXX file stands in only when there is no step file at all; a block missing from an open
  // step file is not searched for there.
  TBinaryFile* file = FXXXBinFile ? FXXXBinFile.get() : FLXXBinFile.get();
  if (!file) return;
  for (const TActivityBlock& row : ActivityBlocks) {
    if (HasErrors()) return;
    if (TIntegerBlock* block = IntegerBlockOf(file, row.Name); block && block->Count() > 0)
      ApplyStructureActivity(*block, row.Type);
  }
}

void TResult3DLoader::ApplyStructureActivity(TIntegerBlock& ABlock, ST AStructureType) {
  const std::vector<std::int32_t> values = IntegerValues(ABlock);
  // Counts the structures of this type alone, so value k belongs to the k-th of them in the order
  // of the structure list, whatever other types lie between.
  std::size_t k = 0;
  for (TStructure* structure : FDataModel->StructureList()) {
    if (!structure || structure->StructureType() != AStructureType) continue;
    // Reached when the block has fewer values than there are structures. Those already handled
    // keep their new state; a block with too many values is accepted without an error.
    if (k >= values.size()) {
      AddError(Format(TranslateText("Wrong size of %s"), {ABlock.Name()}));
      return;
    }
    // The sign gives the activity and the magnitude the material: -4 disables the structure and
    // still assigns material 4, while 0 counts as active.
    structure->SetEnabled(values[k] >= 0);
    structure->SetMaterialID(MaterialOfState(values[k]));
    ++k;
  }
}

// Records activity for a phase without touching the structures of the model, so it can be used for
// a phase other than the one shown. Unlike ReadStructureActivity it has no fallback to the FLXX
// file.
void TResult3DLoader::ReadPhaseEnabledStructures(TPhaseResult& APhaseResult) {
  if (!FXXXBinFile || HasErrors()) return;
  for (const TActivityBlock& row : PhaseEnabledBlocks)
    if (TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), row.Name); block && block->Count() > 0)
      AddEnabledStructures(APhaseResult, *block, row.Type);
}

void TResult3DLoader::AddEnabledStructures(TPhaseResult& APhaseResult, TIntegerBlock& ABlock, ST AStructureType) {
  const std::vector<std::int32_t> values = IntegerValues(ABlock);
  TQvxIntegerList& list = APhaseResult.GetEnabledStructures(AStructureType);
  // What is stored is the one-based position in the block: the values 2, -1, 0 add the numbers 1
  // and 3. The material in the value is not kept.
  for (std::size_t k = 0; k < values.size(); ++k)
    if (values[k] >= 0) list.Add(static_cast<std::int32_t>(k + 1));
}

// --- displacements and flow at structure nodes -------------------------------------------

void TResult3DLoader::ReadSummedPhaseStructureDisplacements() {
  if (HasErrors()) return;
  for (const TActivityBlock& row : SummedPhaseDisplacementBlocks) {
    if (HasErrors()) return;
    ReadStructureNodeVectorForceResult(FXXXBinFile.get(), row.Name, row.Type, RV::rtvSumPhaseDisplacements);
  }
}

void TResult3DLoader::ReadInterfaceFlow() {
  const TInterfaceAndDiscontinuityList list = TInterfaceAndDiscontinuityList::Create(*FDataModel);
  if (list.Count == 0) return;
  TFloatBlock* block = FindFloatBlock("QINTNS_");
  if (!block || block->Count() == 0) return;
  // The size must match exactly, because a node missing in the middle would shift the flow of the
  // nodes after it unnoticed.
  if (block->Count() != 3 * static_cast<std::int64_t>(list.NodeCount)) {
    AddWrongSizeError(BlockLabel("XXX", "QINTNS_", btFloat));
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  std::size_t s = 0;
  for (std::int32_t i = 0; i < list.Count; ++i) {
    TStructure* structure = list.Get(i);
    const std::int32_t nodes = structure->Nodes().Count();
    for (std::int32_t j = 0; j < nodes && j < structure->Forces().Count(); ++j) {
      const std::size_t p = 3 * (s + static_cast<std::size_t>(j));
      if (p + 2 >= values.size()) break;
      // The first component changes sign on its way into the record; the other two are taken as
      // read. The length tested below is not affected by this.
      const TQvxPointRec flow{-values[p], values[p + 1], values[p + 2]};
      structure->Forces().Items(j)->SetResultVector(RV::rtvWaterFlow, flow);
      // Flow can switch a structure on but not off. Activity has to be read before this, since
      // ApplyStructureActivity would overwrite the flag set here.
      if (std::sqrt(flow.X * flow.X + flow.Y * flow.Y + flow.Z * flow.Z) > WaterFlowThreshold)
        structure->SetEnabled(true);
    }
    // Counts nodes and not records, keeping the following structures aligned with the block.
    s += static_cast<std::size_t>(nodes);
  }
}

// --- wells and surface drains ------------------------------------------------------------

void TResult3DLoader::ReadWellResults() {
  if (HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FWXXBinFile.get(), "WELLSPR");
  if (!block || block->Count() == 0) return;
  const std::vector<double> values = FloatValues(*block);
  const std::int64_t size = static_cast<std::int64_t>(values.size());
  for (TStructure* structure : FDataModel->GetStructureTypeList(ST::fsWell)) {
    const std::int64_t c = structure->ChainNo();
    auto* well = dynamic_cast<TStructureWell*>(structure);
    // The block holds a discharge and a head per chain number, counted from 1: chain 3 reads
    // values 4 and 5. A well whose pair is not complete in the block is disabled, and its old
    // figures stay.
    if (!well || c < 1 || 2 * c - 1 >= size) {
      structure->SetEnabled(false);
      continue;
    }
    well->SetQWell(values[static_cast<std::size_t>(2 * c - 2)]);
    well->SetHead(values[static_cast<std::size_t>(2 * c - 1)]);
    // A well with exactly zero discharge is disabled, although its head has been stored.
    well->SetEnabled(well->QWell() != 0.0);
  }
}

void TResult3DLoader::ReadWellDischarges() {
  TFloatBlock* block = FindFloatBlock("WLL_DIS");
  if (!block || block->Count() == 0) return;
  const std::vector<double> values = FloatValues(*block);
  for (TStructure* structure : FDataModel->StructureList())
    if (auto* well = dynamic_cast<TStructureWell*>(structure)) {
      const std::int64_t c = well->ChainNo();
      // One value per chain number, so wells sharing a chain number receive the same total. A
      // number outside the block gives 0 and not the value of an earlier step; the enabled flag is
      // not touched.
      well->SetTotalDischarge(
          c >= 1 && c <= static_cast<std::int64_t>(values.size()) ? values[static_cast<std::size_t>(c - 1)] : 0.0);
    }
}

void TResult3DLoader::ReadSurfaceDrainResults() {
  if (HasErrors()) return;
  TIntegerBlock* activeBlock = IntegerBlockOf(FWXXBinFile.get(), "DRAINSA");
  TFloatBlock* headBlock = FloatBlockOf(FWXXBinFile.get(), "DRAINSH");
  // Both blocks are needed before a drain is changed: with one of them missing or empty, the
  // drains stay as they are.
  if (!activeBlock || activeBlock->Count() == 0 || !headBlock || headBlock->Count() == 0) return;
  const std::vector<std::int32_t> active = IntegerValues(*activeBlock);
  const std::vector<double> heads = FloatValues(*headBlock);
  for (TStructure* structure : FDataModel->GetStructureTypeList(ST::fsSurfaceDrain)) {
    const std::int64_t c = structure->ChainNo();
    const bool hasActive = c >= 1 && c <= static_cast<std::int64_t>(active.size());
    // Sets a provisional state, which the head lookup below may still withdraw.
    structure->SetEnabled(hasActive && active[static_cast<std::size_t>(c - 1)] != 0);
    auto* drain = dynamic_cast<TStructureSurfaceDrain*>(structure);
    // A drain stays enabled only with both an active flag and a head. With flags 1, 1 and a single
    // head, chain 1 is enabled and chain 2 is disabled again.
    if (drain && c >= 1 && c <= static_cast<std::int64_t>(heads.size()))
      drain->SetHead(heads[static_cast<std::size_t>(c - 1)]);
    else structure->SetEnabled(false);
  }
}

}  // namespace qvx
