// The readers of TResult2DLoader that fill the load structures of a 2D step:
// point and line loads (total, applied, previous and dynamic parts, and
// whether each acts), the prescribed displacements rebuilt from the phase
// file with their reaction forces, and the water loads on model boundaries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_2d_loads {

using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

// A load part at most this large (a vector: its length) counts as zero.
inline constexpr double LoadZero2D = 1e-12;
// Values per point load in the layout with moments: x, y, moment.
inline constexpr std::int32_t PointLoadValues2D = 3;
// Components per load vector in 2D blocks.
inline constexpr std::int64_t LoadComponents2D = 2;
// Values per "DISPLA2" record (node number, ux, uy) and the z value marking "none".
inline constexpr std::int64_t DisplacementRecordValues2D = 3;
inline constexpr double NoDisplacement2D = 1e20;
// The phase file's dynamic line loads carry this many more values per line load.
inline constexpr std::int64_t PhaseDynamicLineLoadExtra2D = 2;
// Ends the side numbers in a "PRBNDWP" integer block.
inline constexpr std::int32_t SideListEnd2D = -1;

// The limit itself still counts as zero. A NaN fails the comparison and so counts as a value,
// which leaves its load enabled.
bool IsZero2D(double AValue) { return std::abs(AValue) <= LoadZero2D; }
// The length is tested rather than the sum, so components of opposite sign cannot cancel: (3e-13,
// -4e-13, 0) has length 5e-13 and is zero.
bool IsZero2D(const TQvxPointRec& AValue) { return std::hypot(AValue.X, AValue.Y, AValue.Z) <= LoadZero2D; }

// A missing block becomes an empty vector, so callers need one test, empty(), for both a missing
// block and one without values.
std::vector<double> Values2D(TFloatBlock* ABlock) {
  return ABlock ? TBaseResultLoader::FloatValues(*ABlock) : std::vector<double>{};
}

// Neither position is checked here: the caller must have proved that both lie inside the vector,
// by a size check or by testing the pair first. The z component is 0 in 2D.
TQvxPointRec Pair2D(const std::vector<double>& AValues, std::int64_t AX, std::int64_t AY) {
  return {AValues[static_cast<std::size_t>(AX)], AValues[static_cast<std::size_t>(AY)], 0.0};
}

}  // namespace result_2d_loads

using namespace result_2d_loads;

// --- point loads -------------------------------------------------------------------------

TFloatBlock* TResult2DLoader::StepElsePhaseFloatBlock(const std::string& ABlockName) const {
  // A block present in the step file wins even when it is empty. The phase file is asked only when
  // there is no step file or the step file lacks the block.
  TFloatBlock* block = FXXXBinFile ? FloatBlockOf(FXXXBinFile.get(), ABlockName) : nullptr;
  return block ? block : FloatBlockOf(FLXXBinFile.get(), ABlockName);
}

// The layout is recognised by size alone: 4 loads need exactly 12 values, and 8 or 13 do not
// match. With no point loads an empty block matches too, which leads to a loop over nothing.
bool TResult2DLoader::HasThreeValuesPerPointLoad(TFloatBlock* ABlock) const {
  return ABlock &&
         ABlock->Count() == PointLoadValues2D * std::int64_t{FDataModel->GetStructureTypeList(ST::fsPointLoad).Count()};
}

// Two layouts exist. If the total loads come as x, y, moment per load, the work goes to
// ReadPointLoadsWithMoments; otherwise "FSLOAD1" is not used further and the totals come from the
// phase file's "NFORCES", with moments from "NMOMENT".
void TResult2DLoader::ReadPointLoads() {
  if (FDataModel->IsTessik() || !FLXXBinFile || HasErrors()) return;
  TFloatBlock* loadBlock = StepElsePhaseFloatBlock("FSLOAD1");
  if (HasThreeValuesPerPointLoad(loadBlock)) return ReadPointLoadsWithMoments(*loadBlock);
  TStructureList& loads = FDataModel->GetStructureTypeList(ST::fsPointLoad);
  const std::int64_t n = loads.Count();
  TFloatBlock* forceBlock = FloatBlockOf(FLXXBinFile.get(), "NFORCES");
  if (!forceBlock) return AddUnableToFindError("LXX.NFORCESR");
  if (forceBlock->Count() < LoadComponents2D * n) return AddWrongSizeError("LXX.NFORCESR");
  TFloatBlock* appliedBlock = StepElsePhaseFloatBlock("APLOAD1");
  TFloatBlock* dynamicBlock = StepElsePhaseFloatBlock("DYLOAD1");
  // Both optional blocks are checked before leaving, so one run reports every wrong size, and
  // nothing has been written to the records by then.
  if (HasValues(appliedBlock) && appliedBlock->Count() < LoadComponents2D * n) AddWrongSizeError("XXX.APLOAD1R");
  if (HasValues(dynamicBlock) && dynamicBlock->Count() < LoadComponents2D * n) AddWrongSizeError("XXX.DYLOAD1R");
  if (HasErrors()) return;
  const std::vector<double> forces = FloatValues(*forceBlock);
  const std::vector<double> applied = Values2D(appliedBlock);
  const std::vector<double> dynamic = Values2D(dynamicBlock);
  const std::vector<double> moments = Values2D(FloatBlockOf(FLXXBinFile.get(), "NMOMENT"));
  for (std::int64_t i = 0; i < n; ++i) {
    TStructure& load = *loads.Items(static_cast<std::int32_t>(i));
    // Values are found by the load's place in the list, so skipping a load without a force record
    // shifts no other load. Its enabled state stays as it was.
    if (load.Forces().Count() == 0) continue;
    TStructureForces& record = *load.Forces().Items(0);
    // Totals and applied parts hold all x values first, then all y values: with n = 3, load 1
    // takes positions 1 and 4.
    record.SetResultVector(RV::rtvLoad, Pair2D(forces, i, n + i));
    if (!applied.empty()) record.SetResultVector(RV::rtvAppliedLoad, Pair2D(applied, i, n + i));
    // The dynamic part is stored pair by pair instead: load 1 takes positions 2 and 3. Using the
    // index rule of the totals here would mix the values of different loads.
    if (!dynamic.empty()) record.SetResultVector(RV::rtvDynamicLoad, Pair2D(dynamic, 2 * i, 2 * i + 1));
    // A moment beyond a short block is none.
    record.SetResult(RT::rtMxx,
                     i < static_cast<std::int64_t>(moments.size()) ? moments[static_cast<std::size_t>(i)] : 0.0);
    // The state is set both ways: a load whose parts are all zero is switched off, and one nonzero
    // part is enough to switch it on. A part without a block is judged by what the record already
    // holds.
    load.SetEnabled(!(IsZero2D(record.GetResultVector(RV::rtvLoad)) &&
                      IsZero2D(record.GetResultVector(RV::rtvAppliedLoad)) &&
                      IsZero2D(record.GetResultVector(RV::rtvDynamicLoad)) && IsZero2D(record.GetResult(RT::rtMxx))));
  }
}

// Expects a block that HasThreeValuesPerPointLoad accepted; the size of the totals is not checked
// again here. The parts besides the totals come from the step file alone, so without one just the
// totals and their moments are set.
void TResult2DLoader::ReadPointLoadsWithMoments(TFloatBlock& ALoadBlock) {
  if (!FLXXBinFile || HasErrors()) return;
  TStructureList& loads = FDataModel->GetStructureTypeList(ST::fsPointLoad);
  const std::int32_t n = loads.Count();
  const std::string label = FXXXBinFile ? "XXX" : "LXX";
  TFloatBlock* appliedBlock = FXXXBinFile ? FloatBlockOf(FXXXBinFile.get(), "APLOAD1") : nullptr;
  TFloatBlock* previousBlock = FXXXBinFile ? FloatBlockOf(FXXXBinFile.get(), "FSLOA01") : nullptr;
  TFloatBlock* dynamicBlock = FXXXBinFile ? FloatBlockOf(FXXXBinFile.get(), "DYLOAD1") : nullptr;
  for (TFloatBlock* block : {appliedBlock, previousBlock, dynamicBlock})
    // An empty block stops the reading without a message.
    if (block && (block->Count() == 0 || !CheckBlockSize(label, block, PointLoadValues2D, n, false))) return;
  const std::vector<double> totals = FloatValues(ALoadBlock);
  const std::vector<double> applied = Values2D(appliedBlock);
  const std::vector<double> previous = Values2D(previousBlock);
  const std::vector<double> dynamic = Values2D(dynamicBlock);
  for (std::int32_t i = 0; i < n; ++i) {
    TStructure& load = *loads.Items(i);
    if (load.Forces().Count() == 0) continue;
    TStructureForces& record = *load.Forces().Items(0);
    // Each load owns three neighbouring values: load 2 starts at 6, with x at 6, y at 7 and the
    // moment at 8.
    const std::int64_t p = PointLoadValues2D * std::int64_t{i};
    const auto set = [&](const std::vector<double>& AValues, RV AVector, RT AMoment) {
      // Without values the record keeps what it holds for this part. For a block with values, the
      // size checks above cover all three positions.
      if (AValues.empty()) return;
      record.SetResultVector(AVector, Pair2D(AValues, p, p + 1));
      record.SetResult(AMoment, AValues[static_cast<std::size_t>(p + 2)]);
    };
    set(totals, RV::rtvLoad, RT::rtMoment);
    set(applied, RV::rtvAppliedLoad, RT::rtAppliedMoment);
    set(previous, RV::rtvPrevLoad, RT::rtPrevMoment);
    set(dynamic, RV::rtvDynamicLoad, RT::rtDynamicMoment);
    // The previous part is left out of the decision on purpose of state: a load that acted before
    // but has no total, applied or dynamic part now is switched off.
    load.SetEnabled(
        !(IsZero2D(record.GetResultVector(RV::rtvLoad)) && IsZero2D(record.GetResultVector(RV::rtvAppliedLoad)) &&
          IsZero2D(record.GetResultVector(RV::rtvDynamicLoad)) && IsZero2D(record.GetResult(RT::rtMoment)) &&
          IsZero2D(record.GetResult(RT::rtAppliedMoment)) && IsZero2D(record.GetResult(RT::rtDynamicMoment))));
  }
}

// --- line loads --------------------------------------------------------------------------

void TResult2DLoader::ReadLineLoads() {
  if (HasErrors() || !FLXXBinFile) return;
  TStructureList& loads = FDataModel->GetStructureTypeList(ST::fsLineLoad);
  const std::int64_t n = loads.Count();
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  // The least size of a block of nodal load vectors: with 3 nodes per side and 4 line loads, 2 * 3
  // * 4 = 24 values.
  const std::int64_t c = LoadComponents2D * s * n;
  TFloatBlock* totalBlock = FloatBlockOf(FLXXBinFile.get(), "TRALOAD");
  if (!totalBlock) return AddUnableToFindError("LXX.TRALOADR");
  if (totalBlock->Count() < c) return AddWrongSizeError("LXX.TRALOADR");
  TFloatBlock* previousBlock = nullptr;
  TFloatBlock* appliedBlock = nullptr;
  TFloatBlock* dynamicBlock = nullptr;
  std::int64_t extra = 0;
  if (FXXXBinFile) {
    previousBlock = FloatBlockOf(FXXXBinFile.get(), "FSLOA03");
    appliedBlock = FloatBlockOf(FXXXBinFile.get(), "APLOAD3");
    dynamicBlock = FloatBlockOf(FXXXBinFile.get(), "DYLOAD3");
  } else {
    // Without a step file the dynamic part comes from the phase file, whose records are longer:
    // with 3 nodes per side a load takes 6 + 2 = 8 values there.
    dynamicBlock = FloatBlockOf(FLXXBinFile.get(), "DYLOAD3");
    extra = PhaseDynamicLineLoadExtra2D;
  }
  // All three size checks run before the return below, so each wrong block is reported and no
  // record is half filled.
  if (HasValues(appliedBlock) && appliedBlock->Count() < c) AddWrongSizeError("XXX.APLOAD3R");
  if (HasValues(previousBlock) && previousBlock->Count() < c) AddWrongSizeError("XXX.FSLOA03R");
  if (HasValues(dynamicBlock) && dynamicBlock->Count() < (LoadComponents2D * s + extra) * n)
    AddWrongSizeError("XXX.DYLOAD3R");
  if (HasErrors()) return;
  const std::vector<double> totals = FloatValues(*totalBlock);
  const std::vector<double> applied = Values2D(appliedBlock);
  const std::vector<double> previous = Values2D(previousBlock);
  const std::vector<double> dynamic = Values2D(dynamicBlock);
  // A load with more nodes than S finds no values beyond the blocks.
  const auto fits = [](const std::vector<double>& AValues, std::int64_t APosition) {
    // Both values of the pair must exist. An empty vector fails for every position, so this also
    // skips the parts without a block.
    return APosition + 1 < static_cast<std::int64_t>(AValues.size());
  };
  // Two positions are needed because the dynamic block may carry extra values per load. With 3
  // nodes per side and 2 extra values, the second load starts at p = 6 but at q = 8.
  std::int64_t p = 0, q = 0;
  for (TStructure* load : loads) {
    bool zero = true;
    // The positions advance in the loop header, so a node skipped by continue still uses up its
    // values and the following nodes stay aligned.
    for (std::int32_t k = 0; k < load->Nodes().Count(); ++k, p += LoadComponents2D, q += LoadComponents2D) {
      TStructureForces* record = k < load->Forces().Count() ? load->Forces().Items(k) : nullptr;
      if (!record || !fits(totals, p)) continue;
      record->SetResultVector(RV::rtvLoad, Pair2D(totals, p, p + 1));
      if (fits(applied, p)) record->SetResultVector(RV::rtvAppliedLoad, Pair2D(applied, p, p + 1));
      if (fits(previous, p)) record->SetResultVector(RV::rtvPrevLoad, Pair2D(previous, p, p + 1));
      if (fits(dynamic, q)) record->SetResultVector(RV::rtvDynamicLoad, Pair2D(dynamic, q, q + 1));
      // The flag stays true only while every node read so far is zero in these three parts. Nodes
      // without a record or a total do not count, so a load with none but such nodes ends up
      // switched off.
      zero = zero && IsZero2D(record->GetResultVector(RV::rtvLoad)) &&
             IsZero2D(record->GetResultVector(RV::rtvAppliedLoad)) &&
             IsZero2D(record->GetResultVector(RV::rtvDynamicLoad));
    }
    // Steps over the extra values behind the load's last node; with a step file this adds 0.
    q += extra;
    load->SetEnabled(!zero);
  }
}

// --- prescribed displacements ------------------------------------------------------------

void TResult2DLoader::ReadPrescribedDisplacements() {
  if (FDataModel->IsNDMEnabled() || HasErrors() || !FLXXBinFile) return;
  TFloatBlock* block = FloatBlockOf(FLXXBinFile.get(), "DISPLA2");
  if (!HasValues(block)) return;
  // The old structures go only once the block is known to hold values, so a phase file without
  // displacements leaves the existing ones in place.
  FDataModel->StructureList().RemoveFromList(ST::fsPrediscDispl);
  const std::vector<double> values = FloatValues(*block);
  const TNodeList& nodes = FDataModel->Nodes();
  std::map<std::int32_t, TStructureForces*> forcesByNode;
  // The division drops an incomplete record at the end: 8 values give 2 records, and the last 2
  // values are not read.
  const std::int64_t records = static_cast<std::int64_t>(values.size()) / DisplacementRecordValues2D;
  for (std::int64_t r = 0; r < records; ++r) {
    const std::size_t at = static_cast<std::size_t>(DisplacementRecordValues2D * r);
    // Only x and y come from the file; the z component is marked as having no displacement, so
    // that 0 is not taken for a prescribed value.
    const TQvxPointRec displacement{values[at + 1], values[at + 2], NoDisplacement2D};
    if (!TStructurePrescribedDisplacement::HasPrescribedValue(displacement)) continue;
    // A number that is not finite or names no node makes no structure; later
    // records keep the numbers of their own positions.
    std::int32_t number = 0;
    if (!NodeNumberOf(values[at], number)) continue;
    const TNode node = nodes.Get(number);
    if (!node) continue;
    // The structure number is the record's position counted from 1, gaps included: if record 0 is
    // skipped, record 1 still becomes number 2. When a node occurs twice, the map keeps the record
    // of the later one for the reaction forces.
    forcesByNode[number] =
        AddPrescribedDisplacementStructure(static_cast<std::int32_t>(r + 1), node, number, &displacement);
  }
  // Structures were removed and added above, so the lists per type are rebuilt before the reaction
  // forces are read into the new records.
  FDataModel->FillStructureTypeList();
  ReadReactionForces(forcesByNode);
}

// --- water loads on boundaries -----------------------------------------------------------

void TResult2DLoader::ReadBoundaryWaterLoads() {
  if (FDataModel->IsNDMEnabled() || FDataModel->IsTessik()) return;
  // The groundwater file is used only when no step file is open. A step file without these blocks
  // gives no water loads and does not fall back.
  if (!FXXXBinFile) return ReadBoundaryWaterLoadsFromWXX();
  if (HasErrors()) return;
  TIntegerBlock* nodeBlock = IntegerBlockOf(FXXXBinFile.get(), "BOUNDWP");
  TFloatBlock* valueBlock = FloatBlockOf(FXXXBinFile.get(), "BOUNDWP");
  if (!nodeBlock || !valueBlock) return;
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  if (s < 1) return;
  const std::vector<std::int32_t> integers = IntegerValues(*nodeBlock);
  // Only whole sides count: with 3 nodes per side, 13 integers give 4 sides, and the span below
  // passes on the first 12.
  const std::int64_t m = static_cast<std::int64_t>(integers.size()) / s;
  if (m == 0) return;
  BuildBoundaryWaterLoads("XXX", m, std::span(integers).first(static_cast<std::size_t>(m * s)), *valueBlock);
}

void TResult2DLoader::ReadBoundaryWaterLoadsFromWXX() {
  if (FDataModel->IsNDMEnabled() || !FWXXBinFile || HasErrors()) return;
  TIntegerBlock* nodeBlock = IntegerBlockOf(FWXXBinFile.get(), "PRBNDWP");
  TFloatBlock* valueBlock = FloatBlockOf(FWXXBinFile.get(), "PRBNDWP");
  // Both blocks are replaced together, so the nodes and the values come from blocks of the same
  // name.
  if (!nodeBlock || !valueBlock) {
    nodeBlock = IntegerBlockOf(FWXXBinFile.get(), "BOUNDWP");
    valueBlock = FloatBlockOf(FWXXBinFile.get(), "BOUNDWP");
  }
  if (!nodeBlock || !valueBlock) return;
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  if (s < 1) return;
  const std::vector<std::int32_t> integers = IntegerValues(*nodeBlock);
  const auto end = std::find(integers.begin(), integers.end(), SideListEnd2D);
  // Without the end mark the number of sides is unknown, and a mark in first place means no sides;
  // either way nothing is built and no error is added.
  if (end == integers.end() || end == integers.begin()) return;
  // The side numbers before the mark serve only to count the sides. With 3 of them and 3 nodes per
  // side, the mark stands at position 3, the nodes start at 4 and the block needs 3 + 1 + 9 = 13
  // integers.
  const std::int64_t m = end - integers.begin();
  // The side nodes follow the end mark; a block too short for them is a wrong size.
  if (static_cast<std::int64_t>(integers.size()) < m + 1 + m * s) return AddWrongSizeError("WXX.BOUNDWPI");
  BuildBoundaryWaterLoads("WXX", m,
                          std::span(integers).subspan(static_cast<std::size_t>(m + 1), static_cast<std::size_t>(m * s)),
                          *valueBlock);
}

void TResult2DLoader::BuildBoundaryWaterLoads(std::string_view AFileKind, std::int64_t ASides,
                                              std::span<const std::int32_t> ANodes, TFloatBlock& AValueBlock) {
  const std::int32_t nodeCount = FDataModel->Nodes().Count();
  // All numbers are tested before anything is built, so a bad block leaves the model unchanged. A
  // number equal to the node count still passes.
  for (const std::int32_t node : ANodes)
    if (node > nodeCount) return AddWrongSizeError(BlockLabel(AFileKind, "BOUNDWP", btInteger));
  // One value belongs to each side node. The resize below also cuts a surplus: for 12 nodes, 10
  // values gain two zeros and 15 lose the last three.
  std::vector<double> values = FloatValues(AValueBlock);
  // A side node without a value takes none.
  values.resize(ANodes.size(), 0.0);
  std::vector<std::int32_t> sides(static_cast<std::size_t>(ASides));
  // The sides are numbered 0, 1, 2 and so on in the order of their nodes, whatever numbers the
  // file gave them.
  for (std::size_t k = 0; k < sides.size(); ++k) sides[k] = static_cast<std::int32_t>(k);
  FDataModel->StructureBuilder().BuildWaterLoads2D(FDataModel->GenInfo()->NrSideNodes(), sides, ANodes, values);
  // The builder may have added structures, so the lists per type are rebuilt before later readers
  // use them.
  FDataModel->FillStructureTypeList();
}

}  // namespace qvx
