// The readers of TResult3DLoader that bring the results of the soil mesh of a
// 3D step into the result buffers: node vectors (displacements, velocities,
// accelerations) and their extremes, fixed directions, groundwater boundary
// nodes and continuous node pairs; the values, vectors, stresses and state
// parameters of the soil stress points; and the figures of the clusters.
//
// Large blocks are read part by part (ResultBlockParts.h) and copied over the
// task controller's threads, each node and stress point by one part of the loop.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/Translate.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "loaders/resultfiles/ResultLoaderWalks.h"
#include "model/BoundaryConditions.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace result_3d_soil_results {

using enum TContourType;

// Values per node of the extreme blocks: of the calculation, and of the phase (without z).
inline constexpr std::int32_t TotalExtremeValues = 7;
// Each number is the length of one node's record in its block, so it sets both the expected block
// size and the start of a record. ReadNodeExtremes picks one of the two by its phase flag.
inline constexpr std::int32_t PhaseExtremeValues = 5;

// "DISPLAC": a free component of a node fixed in another direction only.
inline constexpr double FreeMarker = 99000.0;

// The nodal stresses of older meshes of 15-node wedges: the local coordinates
// of their six stress points.
inline constexpr std::int32_t WedgeNodes = 15;
inline constexpr std::int32_t WedgeStressPoints = 6;
inline constexpr double OneSixth = 0.166666666666667;
inline constexpr double TwoThirds = 0.666666666666667;
inline constexpr double WedgeZeta = 0.57735026921;
// Row j belongs to stress point j of an element, because ReadNodalStresses uses one index for
// both; reordering the rows would give points each other's stresses. Rows 0 to 2 lie at
// -WedgeZeta, and rows 3 to 5 repeat them at +WedgeZeta.
inline constexpr double WedgeStressPointCoords[WedgeStressPoints][3] = {
    {OneSixth, TwoThirds, -WedgeZeta}, {OneSixth, OneSixth, -WedgeZeta}, {TwoThirds, OneSixth, -WedgeZeta},
    {OneSixth, TwoThirds, WedgeZeta},  {OneSixth, OneSixth, WedgeZeta},  {TwoThirds, OneSixth, WedgeZeta}};

// The value of a cluster in "CLUSDRY" that marks it dry.
inline constexpr std::int32_t DryClusterValue = 1;

}  // namespace result_3d_soil_results

using namespace result_3d_soil_results;

// --- continuous node pairs -----------------------------------------------------------------

void ReadContinuousNodePairs(TBinaryFile* AFile, TDataModel& ADataModel) {
  const std::unique_ptr<std::vector<std::int32_t>> numbers = TBlockLoader::LoadIntegers("PLATEPA", AFile, 1);
  FillContinuousNodePairs(numbers.get(), ADataModel);
}

// Replaces the pairs of the model. They are cleared before the list is looked at, so a null list
// or one with fewer than two numbers leaves no pairs. A last number without a partner is dropped:
// 5, 9, 7 gives only the pair of nodes 5 and 9.
void FillContinuousNodePairs(const std::vector<std::int32_t>* ANodeNumbers, TDataModel& ADataModel) {
  auto& pairs = ADataModel.ContinuousNodePairs();
  pairs.clear();
  if (!ANodeNumbers || ANodeNumbers->size() < 2) return;
  const TNodeList& nodes = ADataModel.Nodes();
  for (std::size_t k = 0; k + 1 < ANodeNumbers->size(); k += 2) {
    const TNode a = nodes.Get((*ANodeNumbers)[k]);
    const TNode b = nodes.Get((*ANodeNumbers)[k + 1]);
    // A number that names no node makes no pair: a pair with a missing member
    // would reach the smoothing of structure stresses.
    if (!a || !b) continue;
    // The first node of a pair is the key, so when it occurs again as a first node the later pair
    // replaces the earlier one.
    pairs.insert_or_assign(a, b);
  }
}

// --- node vectors ----------------------------------------------------------------------------

TFloatBlock* TResult3DLoader::SizedFloatBlock(const std::string& ABlockName, std::int64_t AExpected) {
  // A null result has two meanings. A block that is absent or empty is no error, while one of
  // another size has added an error. Callers that try a second block tell the two apart by asking
  // HasErrors afterwards.
  TFloatBlock* block = FindFloatBlock(ABlockName);
  if (!block || block->Count() == 0) return nullptr;
  if (block->Count() != AExpected) {
    AddWrongSizeError(BlockLabel("XXX", ABlockName, btFloat));
    return nullptr;
  }
  return block;
}

// The result tells that the block is there with three values per node, not that its values were
// copied: it is also true when the vectors come from beside. The count is widened to 64 bits
// before the multiplication, so that a large mesh does not overflow it.
bool TResult3DLoader::ReadNodeVectorBlock(const std::string& ABlockName, TContourType AContourType) {
  TFloatBlock* block = SizedFloatBlock(ABlockName, 3 * static_cast<std::int64_t>(FDataModel->GenInfo()->NrNodes()));
  if (!block) return false;
  // Beside the project database, whose vectors the views show, the model takes the same from it: the block's
  // values are not read.
  if (!NodeVectorsFromBeside(AContourType)) CopyNodeVectors(*block, 0, AContourType);
  return true;
}

// The coordinate update and the structures' updated stress points follow only when the
// displacement block was found. The nodes go first and the structures after them; keep this order,
// as the second step works on the updated geometry.
void TResult3DLoader::ReadTotalDisplacements() {
  if (!ReadNodeVectorBlock("UTOT___", ctUtot)) return;
  UpdateNodeCoordinates();
  for (TStructure* structure : FDataModel->StructureList()) structure->InitializeUpdatedStressPoints();
}

void TResult3DLoader::ReadIncrementalDisplacements() { ReadNodeVectorBlock("DUTOT__", ctdUtot); }

void TResult3DLoader::ReadPhaseDisplacements() { ReadNodeVectorBlock("DUTOTPH", ctPUtot); }

// Unlike the readers that go through ReadNodeVectorBlock, this one zeroes its buffer when the
// block is missing or empty, so no sums of a step read before stay in it. With no step file or
// after an error the buffer is left as it is.
void TResult3DLoader::ReadSummedPhaseDisplacements() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FindFloatBlock("UTOTPH_");
  if (!block || block->Count() == 0) {
    FResultData->GetVectorContourBuffer(ctSPUtot).ZeroValues();
    return;
  }
  CopyNodeVectors(*block, 0, ctSPUtot);
}

bool TResult3DLoader::TryReadVelocities() { return ReadNodeVectorBlock("VELOCIN", ctVtot); }

void TResult3DLoader::ReadVelocities() {
  // A failed try leads to the combined block only if it left no error; a velocity block of the
  // wrong size therefore ends the reading here instead of being replaced by other data.
  if (TryReadVelocities() || HasErrors()) return;
  // All velocities, then all accelerations.
  if (TFloatBlock* block = SizedFloatBlock("VELACC1", 6 * static_cast<std::int64_t>(FDataModel->GenInfo()->NrNodes())))
    CopyNodeVectors(*block, 0, ctVtot);
}

bool TResult3DLoader::TryReadAccelerations() { return ReadNodeVectorBlock("ACCELEN", ctAtot); }

void TResult3DLoader::ReadAccelerations() {
  if (TryReadAccelerations() || HasErrors()) return;
  const std::int64_t nodes = FDataModel->GenInfo()->NrNodes();
  // The accelerations are the second half of the combined block. With 100 nodes it must hold 600
  // values, and the copy starts at position 300, behind the 300 velocity values.
  if (TFloatBlock* block = SizedFloatBlock("VELACC1", 6 * nodes)) CopyNodeVectors(*block, 3 * nodes, ctAtot);
}

// Each node's record holds the minimum and maximum of x and of y, then for the calculation those
// of z, and last the maximum of the total. The record is found by the node's index, but the buffer
// is filled by the node's ID, and the two must not be exchanged.
void TResult3DLoader::ReadNodeExtremes(const std::string& ABlockName, TContourExtremeGroup AGroup, bool APhase) {
  const std::int32_t n = APhase ? PhaseExtremeValues : TotalExtremeValues;
  TFloatBlock* block = SizedFloatBlock(ABlockName, static_cast<std::int64_t>(n) * FDataModel->Nodes().Count());
  if (!block) return;
  const TUnfilledLargeVector<double> v = ReadAllBlockValues(*block);
  const auto count = static_cast<std::int64_t>(v.size());
  TBufExtremeData& buffer = FResultData->GetExtremeContourBuffer(AGroup);
  buffer.AllocateValues();  // the walk below sets values from several threads
  ForEachWalkedNode("Node extremes", [&](const TNode& ANode) {
    const std::int64_t b = static_cast<std::int64_t>(n) * ANode.Idx();
    // Skips a node whose index gives no complete record in the block. For a phase block, the node
    // with index 2 starts at 5 * 2 = 10 and needs the values 10 to 14, so at least 15 must be
    // there.
    if (b < 0 || b + n > count) return;
    const auto i = static_cast<std::size_t>(b);
    const std::int32_t id = ANode.ID();
    buffer.SetMinX(id, v[i]);
    buffer.SetMaxX(id, v[i + 1]);
    buffer.SetMinY(id, v[i + 2]);
    buffer.SetMaxY(id, v[i + 3]);
    // Without z the total follows y directly, at offset 4 instead of 6. The return keeps the z
    // setters below from taking the total as a minimum of z and from reading into the record of
    // the next node.
    if (APhase) {
      buffer.SetMaxTot(id, v[i + 4]);
      return;
    }
    buffer.SetMinZ(id, v[i + 4]);
    buffer.SetMaxZ(id, v[i + 5]);
    buffer.SetMaxTot(id, v[i + 6]);
  });
}

// --- fixations and groundwater boundaries ----------------------------------------------------

void TResult3DLoader::ReadFixations() {
  if (FDataModel->IsTessik() || HasErrors() || FDataModel->CallType() == TCallType::cltCurveResults) return;
  // The step file has precedence for each block by itself, so the two blocks used below may come
  // from different files.
  const auto find = [this](const std::string& AName) {
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), AName);
    return block ? block : FloatBlockOf(FLXXBinFile.get(), AName);
  };
  TFloatBlock* displac = find("DISPLAC");
  TFloatBlock* displa2 = find("DISPLA2");
  TQvxIntegerList& fixedX = FDataModel->FixationsX();
  TQvxIntegerList& fixedY = FDataModel->FixationsY();
  TQvxIntegerList& fixedZ = FDataModel->FixationsZ();
  const auto clear = [&] {
    fixedX.Clear();
    fixedY.Clear();
    fixedZ.Clear();
  };
  // The blocks hold floating-point values, so a component counts as fixed when it is within the
  // tolerance of zero, on either side, and not only when it is exactly zero.
  const auto zero = [](double AValue) { return std::abs(AValue) < FixedComponentTolerance; };
  if (displac) {
    const std::int64_t nodes = FDataModel->GenInfo()->NrNodes();
    // The size is checked before the lists are cleared, so a block of the wrong size leaves the
    // fixations of before in place. It also ends the method, and the second block is then not used
    // either.
    if (displac->Count() != 3 * nodes) {
      AddWrongSizeError(BlockLabel("LXX", "DISPLAC", btFloat));
      return;
    }
    clear();
    // Read part by part: the markers of every node, kept whole, would take as much as the nodes' coordinates.
    ForEachBlockPart(*displac, 3, static_cast<std::int32_t>(nodes),
                     [&](const TBlockPart<double>& APart, std::int32_t AFrom, std::int32_t ATo) {
                       for (std::int32_t i = AFrom; i < ATo; ++i) {
                         const double x = APart.Value(3 * std::int64_t{i});
                         const double y = APart.Value(3 * std::int64_t{i} + 1);
                         const double z = APart.Value(3 * std::int64_t{i} + 2);
                         // The block has no node numbers: the position gives them, counted from 1.
                         // The values 0 to 2 belong to node 1, and the values 3 to 5 to node 2.
                         const std::int32_t node = i + 1;
                         // A fixation in x or y alone needs the other component to carry the free
                         // marker. The values 0, 100000, 0 put the node in the lists of x and z,
                         // while z needs no marker beside it.
                         if (zero(x) && y > FreeMarker) fixedX.Add(node);
                         if (zero(y) && x > FreeMarker) fixedY.Add(node);
                         if (zero(z)) fixedZ.Add(node);
                         // Nodes fixed in both x and y are added here. The two single tests above
                         // do not hold for them, since neither component is beyond the marker, so
                         // no node enters a list twice.
                         if (zero(x) && zero(y)) {
                           fixedX.Add(node);
                           fixedY.Add(node);
                         }
                       }
                     });
  }
  // When this block exists it has the last word: the lists are cleared again, and what the first
  // block gave is dropped, even if this one turns out to have no records.
  if (displa2) {
    clear();
    // Each record has four values: the node number and the components x, y and z. The integer
    // division leaves out an incomplete record at the end, so 10 values give two records.
    ForEachBlockPart(*displa2, 4, displa2->Count() / 4,
                     [&](const TBlockPart<double>& APart, std::int32_t AFrom, std::int32_t ATo) {
                       for (std::int32_t r = AFrom; r < ATo; ++r) {
                         const std::int64_t k = 4 * std::int64_t{r};
                         std::int32_t node = 0;
                         // The node number is stored as a floating-point value. A record whose
                         // first value does not convert to a node number is passed over, and the
                         // walk goes on with the next.
                         if (!NodeNumberOf(APart.Value(k), node)) continue;
                         // Here each direction stands alone: a component near zero fixes it,
                         // whatever the others hold. The free marker of the first block plays no
                         // part.
                         if (zero(APart.Value(k + 1))) fixedX.Add(node);
                         if (zero(APart.Value(k + 2))) fixedY.Add(node);
                         if (zero(APart.Value(k + 3))) fixedZ.Add(node);
                       }
                     });
  }
}

void TResult3DLoader::ReadGroundwaterBoundaryConditions() {
  // The water file is used only when no step file is open. A step file without the block does not
  // lead to a search in the water file; the lists then stay empty.
  TBinaryFile* file = FXXXBinFile ? FXXXBinFile.get() : FWXXBinFile.get();
  if (!file || HasErrors()) return;
  // The lists hold the records of the step read last: a reload starts them afresh.
  TBoundaryConditions& conditions = FDataModel->BoundaryConditions();
  conditions.SeepageNodes().Clear();
  conditions.ClosedNodes().Clear();
  conditions.HeadNodes().Clear();
  TIntegerBlock* block = IntegerBlockOf(file, "GWFBC__");
  if (!block || block->Count() == 0) return;
  // Whole records are required, because the loop below advances by a record and reads its second
  // value without a further check of the range.
  if (block->Count() % GroundwaterRecordValues != 0) {
    AddWrongSizeError(BlockLabel("XXX", "GWFBC__", btInteger));
    return;
  }
  const std::vector<std::int32_t> v = IntegerValues(*block);
  for (std::size_t k = 0; k < v.size(); k += GroundwaterRecordValues) {
    // A record starts with the node number, followed by the kind of boundary. Further values of
    // the record are not used here, and a record of another kind adds its node to no list.
    const std::int32_t node = v[k];
    switch (v[k + 1]) {
      case SeepageKind: conditions.SeepageNodes().Add(node); break;
      case ClosedKind: conditions.ClosedNodes().Add(node); break;
      case HeadKind: conditions.HeadNodes().Add(node); break;
      default: break;
    }
  }
}

// --- soil stress points ----------------------------------------------------------------------

void TResult3DLoader::ReadStressPointValues(const std::string& ABlockName, std::int32_t AGroup, TSizeCheck ASizeCheck) {
  // Callers pass the group as a plain number that is cast to TResultGroup. Renumbering that
  // enumeration without changing the callers would send blocks into the wrong buffers. For a group
  // without a buffer the block is not read at all.
  TBufSPValueData* buffer = FResultData->SPValueBuffer(static_cast<TResultGroup>(AGroup));
  if (!buffer) return;
  ReadStressPointBlock(ABlockName, FXXXBinFile.get(), 1, ASizeCheck,
                       [buffer](std::int32_t AID, const double* AValues) { buffer->SetValue(AID, AValues[0]); });
}

void TResult3DLoader::ReadActivePhasePorePressures() {
  ReadStressPointValues("PHWPACT", 26, TSizeCheck::scWhenNotEmpty);
}

void TResult3DLoader::ReadRelativePermeability() { ReadStressPointValues("RELPERM", 18, TSizeCheck::scWhenNotEmpty); }

void TResult3DLoader::ReadSaturation() { ReadStressPointValues("DSATURA", 15, TSizeCheck::scWhenNotEmpty); }

void TResult3DLoader::ReadPreconsolidationStress() { ReadStressPointValues("CAMDPMD", 20, TSizeCheck::scNone); }

void TResult3DLoader::ReadAdvancedStateVariables() {
  ReadStressPointPair("ADPSTVA", TSizeCheck::scWhenNotEmpty, FTargetGroups, rgGammaP, rgRKappa);
}

void TResult3DLoader::ReadStiffnessAndCohesion() {
  ReadStressPointPair("E__C___", TSizeCheck::scNone, FTargetGroups, rgStiffness, rgCohesion);
}

void TResult3DLoader::ReadExcessPorePressures() {
  TBufNodeSPValueData& data = FResultData->PExcess();
  // The flag is raised only when the block was really read. A missing block does not lower it
  // here.
  if (ReadStressPointBlock(
          "SIG_WP0", FXXXBinFile.get(), 1, TSizeCheck::scNone,
          [&data](std::int32_t AID, const double* AValues) { data.SetStressPointValue(AID, AValues[0]); }))
    data.SetHasValueInStressPoints(true);
}

void TResult3DLoader::ReadSteadyPorePressures() {
  if (HasErrors()) return;
  TBufNodeSPValueData& data = FResultData->PSteadyWithSuction();
  if (ReadStressPointBlock(
          "WPINIT_", FXXXBinFile.get(), 1, TSizeCheck::scNone,
          [&data](std::int32_t AID, const double* AValues) { data.SetStressPointValue(AID, AValues[0]); }))
    data.SetHasValueInStressPoints(true);
  // The nodal values come after the stress points because the decision depends on the flag set
  // above. Previews take them in any case; other calls take them only if neither the nodes nor the
  // stress points have values so far.
  const TCallType callType = FDataModel->CallType();
  if (callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview ||
      (!data.HasValueInNodes() && !data.HasValueInStressPoints()))
    ReadNodalSteadyPorePressures();
}

void TResult3DLoader::ReadNodalSteadyPorePressures() {
  if (!FWXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FWXXBinFile.get(), "FSWPRES");
  if (!block || block->Count() == 0) return;
  const std::vector<double> values = FloatValues(*block);
  TBufNodeSPValueData& data = FResultData->PSteadyWithSuction();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  // The block holds values for the unfiltered elements only, node by node.
  std::size_t r = 0;
  // The position r advances only for elements that are not filtered. If the first of three
  // elements with 15 nodes is filtered, the second takes the values 0 to 14 and the third 15 to
  // 29. A block that ends early fills the nodes it reaches and leaves the others untouched.
  for (std::int32_t e = 0; e < elements.Count() && r < values.size(); ++e) {
    const TSoilElem* element = elements.Items(e);
    if (!element || element->IsFiltered()) continue;
    const std::int32_t nodes = element->NodeCount();
    for (std::int32_t n = 0; n < nodes && r + n < values.size(); ++n)
      data.SetNodeValue(*element, n, values[r + static_cast<std::size_t>(n)]);
    r += static_cast<std::size_t>(nodes);
  }
  data.SetHasValueInNodes(true);
}

void TResult3DLoader::ReadVapourFlux() {
  TBufSPVectorData& data = FResultData->VapourFluxData();
  ReadStressPointBlock(
      "VAPOFLX", FXXXBinFile.get(), 3, TSizeCheck::scAlways,
      [&data](std::int32_t AID, const double* AValues) { data.SetVector(AID, AValues[0], AValues[1], AValues[2]); });
}

void TResult3DLoader::ReadExcessPorePressureFlow() {
  TBufSPVectorData& data = FResultData->FlowEPPVectorData();
  ReadStressPointBlock(
      "FLOWEPP", FXXXBinFile.get(), 3, TSizeCheck::scWhenNotEmpty,
      [&data](std::int32_t AID, const double* AValues) { data.SetVector(AID, AValues[0], AValues[1], AValues[2]); });
}

void TResult3DLoader::ReadDarcyFlow() {
  ReadSoilStress("DARCYFL", 3, {loOptional, loSkipEmpty}, qtSpeed, FResultData->FlowVectorData());
}

void TResult3DLoader::ReadStresses() {
  if (!FXXXBinFile || HasErrors()) return;
  // The presence of this block, not its length, chooses between the two forms. If it is there but
  // empty, the stress points are still filled from the component blocks, with 0 for xx, and the
  // nodal blocks are not consulted.
  if (!FloatBlockOf(FXXXBinFile.get(), "SIG_XX0")) {
    ReadNodalStresses();
    return;
  }
  // In the order the stress records take them: xx, yy, zz, xy, yz, zx.
  static const std::string names[6] = {"SIG_XX0", "SIG_YY0", "SIG_ZZ0", "SIG_XY0", "SIG_YZ0", "SIG_ZX0"};
  TFloatBlock* blocks[6];
  for (int c = 0; c < 6; ++c) {
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), names[c]);
    blocks[c] = block && block->Count() > 0 ? block : nullptr;
  }
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  // Every element of the mesh has a place for the full number of points, filtered or not. With 6
  // points per element and 1000 elements the block must hold 6000 values. Only this first
  // component is checked against the mesh.
  if (blocks[0] && blocks[0]->Count() != static_cast<std::int64_t>(std::max(points, 0)) * elements.Count()) {
    AddWrongSizeError(BlockLabel("XXX", "SIG_XX0", btFloat));
    return;
  }
  if (points <= 0) return;
  TBufStressData& stresses = FResultData->StressData();
  // A component block that is absent, empty or shorter than "SIG_XX0" gives 0 where it has no value.
  ForEachBlockPart<TFloatBlock>(std::span<TFloatBlock* const>(blocks), points, elements.Count(),
                                [&](std::span<const TBlockPart<double>> AParts, std::int32_t AFrom, std::int32_t ATo) {
                                  ForEachInParallel("Stresses", AFrom, ATo, [&](std::int32_t e) {
                                    const TSoilElem* element = elements.Items(e);
                                    if (!element || element->IsFiltered()) return;
                                    // An element may have fewer or more stress points than its
                                    // places in the block. The smaller number keeps the reading
                                    // inside the element's own places and inside its list of
                                    // points.
                                    const std::int32_t own = std::min(points, element->NrStressPoints());
                                    for (std::int32_t j = 0; j < own; ++j) {
                                      TStressPoint* point = element->GetStressPoint(j);
                                      if (!point) continue;
                                      // The position counts all elements, including filtered ones,
                                      // so no running offset is needed and threads can work on
                                      // elements independently. With 6 points per element, point 2
                                      // of element 4 is at 4 * 6 + 2 = 26.
                                      const std::int64_t p = static_cast<std::int64_t>(e) * points + j;
                                      stresses.SetStress(point->ID(), AParts[0].ValueOr(p, 0.0),
                                                         AParts[1].ValueOr(p, 0.0), AParts[2].ValueOr(p, 0.0),
                                                         AParts[3].ValueOr(p, 0.0), AParts[4].ValueOr(p, 0.0),
                                                         AParts[5].ValueOr(p, 0.0));
                                    }
                                  });
                                });
}

// Hands the normal stresses to the visitor without filling the stress buffer. The method opens the
// step file itself, so the caller need not have read the step. It returns false when the step has
// no stresses in this form, when the block has the wrong size, or after an error.
bool TResult3DLoader::VisitNormalStresses(const TNormalStressVisitor& AVisitor) {
  bool visited = false;
  Guarded([&] {
    OpenStepFile(FDataModel->StepNr(), false);
    // The other forms of the stresses (at the nodes) are left to their reader.
    if (!FXXXBinFile || HasErrors() || !FloatBlockOf(FXXXBinFile.get(), "SIG_XX0")) return;
    static const std::string names[3] = {"SIG_XX0", "SIG_YY0", "SIG_ZZ0"};
    TFloatBlock* blocks[3];
    for (int c = 0; c < 3; ++c) {
      TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), names[c]);
      blocks[c] = block && block->Count() > 0 ? block : nullptr;
    }
    const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
    const TSoilElemList& elements = FDataModel->SoilElementList();
    // A block of the wrong size: ReadStresses tells it.
    if (blocks[0] && blocks[0]->Count() != static_cast<std::int64_t>(std::max(points, 0)) * elements.Count()) return;
    // As ReadStresses fills the buffer: the points of the elements that are not filtered, up to the
    // block's points per element, from the blocks (0 where a block has no value); 0 for the others.
    const auto visit = [&](std::int32_t e, std::span<const TBlockPart<double>> AParts) {
      const TSoilElem* element = elements.Items(e);
      if (!element) return;
      // Points from this number on are visited with zeros. With 6 points per element in the block,
      // an element with 8 stress points gets values for 0 to 5 and zeros for 6 and 7; a filtered
      // element gets zeros for all.
      const std::int32_t own =
          element->IsFiltered() || AParts.empty() ? 0 : std::min(points, element->NrStressPoints());
      for (std::int32_t j = 0; j < element->NrStressPoints(); ++j) {
        const TStressPoint* point = element->GetStressPoint(j);
        if (!point) continue;
        double stresses[3] = {0.0, 0.0, 0.0};
        if (j < own) {
          const std::int64_t p = static_cast<std::int64_t>(e) * points + j;
          for (int c = 0; c < 3; ++c) stresses[c] = AParts[static_cast<std::size_t>(c)].ValueOr(p, 0.0);
        }
        // The array lives only for this call, so a visitor that needs the values later must copy
        // them.
        AVisitor(*point, stresses);
      }
    };
    // Without points per element there are no places in the blocks to walk. The empty span makes
    // each existing stress point be visited with zeros, so that the visitor still sees the whole
    // mesh.
    if (points <= 0) {
      for (std::int32_t e = 0; e < elements.Count(); ++e) visit(e, {});
    } else {
      ForEachBlockPart<TFloatBlock>(
          std::span<TFloatBlock* const>(blocks), points, elements.Count(),
          [&](std::span<const TBlockPart<double>> AParts, std::int32_t AFrom, std::int32_t ATo) {
            // A plain loop, not the parallel one of ReadStresses: the visitor gets the points of a
            // part one after another in mesh order.
            for (std::int32_t e = AFrom; e < ATo; ++e) visit(e, AParts);
          });
    }
    // Set only at the end, so each early return above leaves the result false.
    visited = true;
  });
  return visited && !HasErrors();
}

// Brings stresses stored at the element nodes to the stress points by interpolation. The caller
// must have made sure that the step file is open, as it is used here without a test.
void TResult3DLoader::ReadNodalStresses() {
  TFloatBlock* normalBlock = FloatBlockOf(FXXXBinFile.get(), "FSNSTRS");
  TFloatBlock* shearBlock = FloatBlockOf(FXXXBinFile.get(), "FSSSTRS");
  const std::vector<double> normal = normalBlock ? FloatValues(*normalBlock) : std::vector<double>();
  const std::vector<double> shear = shearBlock ? FloatValues(*shearBlock) : std::vector<double>();
  if (normal.empty() && shear.empty()) return;
  // One of the two blocks may be missing or end early; its components then count as 0 while the
  // other block is still used.
  const auto at = [](const std::vector<double>& AValues, std::size_t APosition) {
    return APosition < AValues.size() ? AValues[APosition] : 0.0;
  };
  TBufStressData& stresses = FResultData->StressData();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  // The stresses at the nodes of one element, then at its stress points.
  TStressRec nodeStresses[WedgeNodes];
  // Counts the nodes of the unfiltered elements passed so far; filtered ones have no values in the
  // blocks. Each node has three values per block, so after one element with 15 nodes the next
  // starts at position 45 in both.
  std::size_t r = 0;
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    const TSoilElem* element = elements.Items(e);
    if (!element || element->IsFiltered()) continue;
    const std::int32_t m = element->NodeCount();
    // The local array has room for 15 nodes, so further nodes are not used. The position below
    // still advances by the element's full node count, which keeps the next element aligned.
    const std::int32_t used = std::min(m, WedgeNodes);
    for (std::int32_t k = 0; k < used; ++k) {
      const std::size_t p = 3 * (r + static_cast<std::size_t>(k));
      nodeStresses[k] = {at(normal, p), at(normal, p + 1), at(normal, p + 2),
                         at(shear, p),  at(shear, p + 1),  at(shear, p + 2)};
    }
    const std::int32_t own = std::min(element->NrStressPoints(), WedgeStressPoints);
    for (std::int32_t j = 0; j < own; ++j) {
      TStressPoint* point = element->GetStressPoint(j);
      if (!point) continue;
      const TShapeArray shape = GetWedge15ShapeFunctionValues(
          WedgeStressPointCoords[j][0], WedgeStressPointCoords[j][1], WedgeStressPointCoords[j][2]);
      TStressRec s;
      // The stress at the point is the sum of the nodal stresses weighted by the shape functions
      // there. As these add up to 1, a stress of -100 at all 15 nodes gives -100 at the point,
      // apart from rounding.
      for (std::int32_t k = 0; k < used; ++k) s.WeightAdd(shape[static_cast<std::size_t>(k)], nodeStresses[k]);
      stresses.SetStress(point->ID(), s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx);
    }
    r += static_cast<std::size_t>(m);
  }
  // Tells the model that the step's stresses were given at the nodes. It is reached only if at
  // least one of the two blocks had values.
  FDataModel->SetStressInStressPoints(false);
}

// Makes the same choice as ReadStresses and sets the same flag, but copies no stresses. It only
// ever lowers the flag; with stress-point values or without nodal ones the flag stays as it was.
void TResult3DLoader::CheckNodalStresses() {
  if (!FXXXBinFile || HasErrors() || FloatBlockOf(FXXXBinFile.get(), "SIG_XX0")) return;
  const auto filled = [this](const char* AName) {
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), AName);
    return block && block->Count() > 0;
  };
  if (filled("FSNSTRS") || filled("FSSSTRS")) FDataModel->SetStressInStressPoints(false);
}

void TResult3DLoader::ReadStateParameters() {
  if (!FXXXBinFile || HasErrors()) return;
  const auto filled = [this](const char* AName) -> TFloatBlock* {
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), AName);
    return block && block->Count() > 0 ? block : nullptr;
  };
  TFloatBlock* block = filled("STVARAL");
  // Remembers which of the two blocks is used, because the walk below tests the material of
  // filtered elements differently for each. The first block is preferred, and the second serves
  // only when the first is missing or empty.
  const bool framework = block != nullptr;
  if (!block) block = filled("FSUSRSL");
  if (!block) return;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  TBufSPStateParamData& data = FResultData->StateParamData();
  const std::vector<double> values = FloatValues(*block);
  // The buffer is prepared for all elements before the first value is set, with a stride that
  // depends on the largest parameter count and the length of the block.
  data.PrepareStressPointFilling(elements.Count() * std::max(points, 0),
                                 StateParameterStride(FDataModel->MaxNumberStateParameters(), values.size()));
  // No size check: the walk takes what each element's material declares, and
  // stops copying at the block's end.
  std::size_t r = 0;
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    const TSoilElem* element = elements.Items(e);
    if (!element) continue;
    const bool hasMaterial = framework ? element->HasMaterial() : element->Material() != nullptr;
    // A filtered element gets no values, but if it is active and has a material its values are in
    // the block and must be stepped over. With 6 points and 10 parameters that is 60 values;
    // without this step all later elements would read the wrong ones.
    if (element->IsFiltered()) {
      if (element->IsActive() && hasMaterial)
        r += static_cast<std::size_t>(points) *
             static_cast<std::size_t>(std::max(0, FDataModel->GetStateParameterCount(element->MaterialID())));
      continue;
    }
    // Elements without a material or not active have no values in the block: with a count of 0 the
    // loops below copy nothing and r stays. The counts per material, which
    // ReadClusterStateParameterCounts stores, must therefore be in place before this walk.
    const std::int32_t n = element->HasMaterial() && element->IsActive()
                               ? std::max(0, FDataModel->GetStateParameterCount(element->MaterialID()))
                               : 0;
    // Runs over the mesh's points per element, not the element's own, since r must also pass the
    // places of points it does not have. With 6 points, 4 parameters and r at 100, point 2 takes
    // the values 108 to 111 and the next element starts at 124.
    for (std::int32_t j = 0; j < points; ++j) {
      if (TStressPoint* point = j < element->NrStressPoints() ? element->GetStressPoint(j) : nullptr)
        for (std::int32_t k = 0; k < n && r + k < values.size(); ++k)
          data.SetValue(point->ID(), k, values[r + static_cast<std::size_t>(k)]);
      r += static_cast<std::size_t>(n);
    }
  }
}

// --- stress-point and cluster figures --------------------------------------------------------

void TResult3DLoader::ReadActualPermeability() {
  TBufSPVectorData& data = FResultData->ActualPermeabilityData();
  ReadStressPointBlock(
      "KXKYRES", FXXXBinFile.get(), 3, TSizeCheck::scAlways,
      [&data](std::int32_t AID, const double* AValues) { data.SetVector(AID, AValues[0], AValues[1], AValues[2]); });
}

void TResult3DLoader::ReadEffectiveSaturation() {
  // Lowered first and raised only after a successful read, so a step without the block does not
  // keep the flag of a step read before.
  FDataModel->GenInfo()->SetHasEffectiveSaturation(false);
  TBufSPValueData* buffer = FResultData->SPValueBuffer(rgEffectiveSaturation);
  if (!buffer) return;
  if (ReadStressPointBlock("SATEFFE", FXXXBinFile.get(), 1, TSizeCheck::scWhenNotEmpty,
                           [buffer](std::int32_t AID, const double* AValues) { buffer->SetValue(AID, AValues[0]); }))
    FDataModel->GenInfo()->SetHasEffectiveSaturation(true);
}

void TResult3DLoader::ReadDuncanValues() {
  // The block is read only if the group is among the loaded ones; otherwise its buffer is not
  // touched.
  if (!FDataModel->LoadedResultGroups().Contains(rgDuncan)) return;
  ReadStressPointValues("DUNCANH", 23, TSizeCheck::scNone);
}

void TResult3DLoader::ReadHydraulicGradient() {
  ReadSoilStress("HYDRGRD", 3, {loOptional, loSkipEmpty}, qtDummy, FResultData->HydraulicGradientData());
}

void TResult3DLoader::ReadDryClusters() {
  if (!FWXXBinFile || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FWXXBinFile.get(), "CLUSDRY");
  if (!block || block->Count() == 0) return;
  TClusterList& clusters = FDataModel->Clusters();
  // The block has one value per cluster and no cluster numbers, so the order of the list is the
  // only link between them. If the counts differ, no cluster is changed.
  if (block->Count() != clusters.Count()) {
    AddWrongSizeError(BlockLabel("XXX", "CLUSDRY", btInteger));
    return;
  }
  const std::vector<std::int32_t> values = IntegerValues(*block);
  for (std::int32_t i = 0; i < clusters.Count(); ++i)
    clusters.Items(i)->SetIsDry(values[static_cast<std::size_t>(i)] == DryClusterValue);
}

void TResult3DLoader::ReadClusterStateParameterCounts() {
  TIntegerBlock* block = FindIntegerBlock("CLUSINF");
  if (!block || block->Count() == 0) return;
  TClusterList& clusters = FDataModel->Clusters();
  if (block->Count() != static_cast<std::int64_t>(ClusterInfoValues) * clusters.Count()) {
    AddWrongSizeError("XXX.CLUSINF");
    return;
  }
  const std::vector<std::int32_t> values = IntegerValues(*block);
  for (std::int32_t i = 0; i < clusters.Count(); ++i) {
    const TCluster* cluster = clusters.Items(i);
    // The count is stored under the soil material, not under the cluster. Clusters that are
    // inactive or lack soil or material are passed over, so they cannot change a material's count.
    // If several active clusters share a material, the last in the list decides.
    if (cluster->HasSoil() && cluster->HasMaterial() && cluster->IsActive())
      FDataModel->SetStateParameterCount(
          cluster->SoilMatNo(), values[static_cast<std::size_t>(ClusterInfoValues * i + ClusterInfoStateParameters)]);
  }
}

void TResult3DLoader::ReadClusterVolumes() {
  TFloatBlock* volumes = FindFloatBlock("V0CLUST");
  // An empty "V0CLUST" has no volume to give: it counts as missing, and so do the changes then.
  const bool withVolumes = volumes && volumes->Count() > 0;
  TFloatBlock* changes = withVolumes ? FindFloatBlock("DVOLCLU") : nullptr;
  TClusterList& clusters = FDataModel->Clusters();
  const std::int64_t n = clusters.Count();
  const bool withChanges = changes && changes->Count() > 0;
  bool wrong = false;
  if (withVolumes && volumes->Count() != n) {
    AddWrongSizeError(BlockLabel("XXX", "V0CLUST", btFloat));
    wrong = true;
  }
  // Both sizes are checked before the method gives up, so two wrong blocks give two errors.
  // Nothing is set on a cluster until both have passed.
  if (withChanges && changes->Count() != 2 * n) {
    AddWrongSizeError(BlockLabel("XXX", "DVOLCLU", btFloat));
    wrong = true;
  }
  if (wrong) return;
  // What the step does not hold is none (NaN): neither 0 nor the figures of the step read before.
  const std::vector<double> v = withVolumes ? FloatValues(*volumes) : std::vector<double>();
  const std::vector<double> d = withChanges ? FloatValues(*changes) : std::vector<double>();
  // Testing for an empty list is enough: the checks above make sure that a list with values covers
  // every index used below.
  const auto at = [](const std::vector<double>& AValues, std::int64_t AIndex) {
    return AValues.empty() ? std::numeric_limits<double>::quiet_NaN() : AValues[static_cast<std::size_t>(AIndex)];
  };
  for (std::int32_t i = 0; i < n; ++i) {
    TCluster* cluster = clusters.Items(i);
    cluster->SetVolume(at(v, i));
    cluster->SetPhaseVolumeChange(at(d, i));
    // The changes of the phase for all clusters come first, then the total changes. With 3
    // clusters, the cluster at index 1 takes its phase change from position 1 and its total change
    // from position 3 + 1 = 4.
    cluster->SetTotalVolumeChange(at(d, n + i));
  }
}

}  // namespace qvx
