// The readers of TResult2DLoader that bring the results of the soil mesh of a
// 2D step into the result buffers: node vectors (displacements, velocities,
// accelerations) and their extremes; the stresses, pore pressures, values and
// vectors of the soil stress points; the groundwater side of the step (flow
// boundary nodes, wells, drains, flow quantities) and the phreatic lines.
//
// Node blocks hold two values per node in node order, stress-point blocks the
// values of every soil element's stress points in element order (filtered
// elements keep their place). Large blocks are read part by part and copied
// over the task controller's threads (ResultLoaderWalks.h). A 2D reader writes
// z = 0 into every vector.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/Translate.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "loaders/resultfiles/ResultLoaderWalks.h"
#include "model/BoundaryConditions.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureWell.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace result_2d_results {

using enum TContourType;

// Values per node of the node blocks, of "VELACC1" (velocities, then
// accelerations) and of the extreme blocks; the run of "DISPE0T" that holds the
// displacements (runs of two values per node).
inline constexpr std::int64_t NodeValues = 2;
// The count must match exactly: with 100 nodes the block has 400 values, velocities in 0 to 199
// and accelerations in 200 to 399.
inline constexpr std::int64_t VelocityAccelerationValues = 4;
inline constexpr std::int32_t ExtremeValues = 5;
// Counted from zero, so 2 is the third run: with 100 nodes the displacements start at value 2 × 2
// × 100 = 400 and end before 600.
inline constexpr std::int64_t DisplacementRun = 2;
// "SOILSTP": five runs of one value per stress point: σxx, σyy, σxy, σzz, excess pore pressure.
inline constexpr std::int64_t SoilStressRuns = 5;
// Counted from zero, the fifth and last run. ReadSoilStresses reads runs 0 to 3 of the same block,
// ReadExcessPorePressures only this one.
inline constexpr std::int64_t ExcessPorePressureRun = 4;
// A well whose discharge is not above this is off.
inline constexpr double WellDischargeTolerance = 1e-8;
// Values per well record: discharge and head, and a third value in the longer form.
inline constexpr std::int64_t ShortWellRecord = 2;
// ReadWellResults takes this width only when the block's size fits it exactly; the third value is
// stepped over, not stored.
inline constexpr std::int64_t LongWellRecord = 3;
// Record widths of the information blocks of the boundary chains.
inline constexpr std::int32_t SeepageRecord = 3;
// A closed chain's record is its node count alone, so nothing may read a second value from it.
// ReadBoundaryChains looks at the second value only when it is given a flux list.
inline constexpr std::int32_t ClosedRecord = 1;
// The first value is the node count and the second selects the target list; the other two are
// stepped over by the readers here.
inline constexpr std::int32_t InfiltrationRecord = 4;
inline constexpr std::int32_t HeadRecord = 3;
// "PHREATF": a multiple of this many values (two points).
inline constexpr std::int64_t PhreaticPairValues = 4;

}  // namespace result_2d_results

using namespace result_2d_results;

// --- node vectors ------------------------------------------------------------------------

bool TResult2DLoader::CopyNodeBlock(TFloatBlock& ABlock, std::int64_t AOffset, TContourType AContourType) {
  // The block must hold every node's pair, whichever nodes are walked.
  if (ABlock.Count() < AOffset + NodeValues * FDataModel->Nodes().Count()) {
    // A block longer than needed is accepted, unlike in the readers that compare for equality,
    // because AOffset may point at one run among several.
    AddWrongSizeError(BlockLabel("XXX", ABlock.Name(), btFloat));
    return false;
  }
  CopyNodeVectors(ABlock, AOffset, AContourType);
  return true;
}

// A missing or empty block leaves the buffer as it was and records no message; only a block with
// values in the wrong number is an error. ReadDisplacements uses this reader for step files
// without "DISPE0T".
void TResult2DLoader::ReadTotalDisplacements() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "UTOT___");
  if (!HasValues(block)) return;
  if (block->Count() != NodeValues * FDataModel->GenInfo()->NrNodes())
    return AddWrongSizeError(BlockLabel("XXX", "UTOT___", btFloat));
  CopyNodeVectors(*block, 0, ctUtot);
}

void TResult2DLoader::ReadIncrementalDisplacements() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "DUTOT__");
  if (!HasValues(block)) return;
  if (block->Count() != NodeValues * FDataModel->GenInfo()->NrNodes())
    return AddWrongSizeError(BlockLabel("XXX", "DUTOT__", btFloat));
  CopyNodeVectors(*block, 0, ctdUtot);
}

void TResult2DLoader::ReadIncrementalDisplacementGroup() {
  if (FXXXBinFile && !HasErrors()) ReadIncrementalDisplacements();
}

// Without values in the block the buffer is set to zero rather than left alone, so phase
// displacements of a step read earlier can't stay visible. ReadSumPhaseDisplacements does the same
// for its own buffer.
void TResult2DLoader::ReadPhaseDisplacements() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "DUTOTPH");
  if (!HasValues(block)) return FResultData->GetVectorContourBuffer(ctPUtot).ZeroValues();
  CopyNodeBlock(*block, 0, ctPUtot);
}

void TResult2DLoader::ReadSumPhaseDisplacements() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "UTOTPH_");
  if (!HasValues(block)) return FResultData->GetVectorContourBuffer(ctSPUtot).ZeroValues();
  CopyNodeBlock(*block, 0, ctSPUtot);
}

// "DISPE0T" takes precedence as soon as it exists, even when it is empty: the displacements are
// then zero and "UTOT___" is not consulted. Only a step file without that block falls back to
// ReadTotalDisplacements.
void TResult2DLoader::ReadDisplacements() {
  if (!FXXXBinFile || HasErrors()) return;
  if (TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "DISPE0T")) {
    // Runs of one pair per node; the third holds the displacements.
    if (block->Count() == 0) FResultData->GetVectorContourBuffer(ctUtot).ZeroValues();
    else CopyNodeBlock(*block, DisplacementRun * NodeValues * FDataModel->Nodes().Count(), ctUtot);
  } else {
    ReadTotalDisplacements();
  }
  // This has to come after both branches, since the displacement buffer is filled only then. It
  // also runs when the branch above recorded a size error.
  UpdateNodeCoordinates();
}

void TResult2DLoader::ReadVelocities() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "VELACC1");
  if (!block) return;
  // Only a missing block is passed over quietly. An empty one fails this comparison as soon as the
  // model has nodes, so it is reported as a wrong size.
  if (block->Count() != VelocityAccelerationValues * FDataModel->Nodes().Count())
    return AddWrongSizeError(BlockLabel("XXX", "VELACC1", btFloat));
  CopyNodeVectors(*block, 0, ctVtot);
}

void TResult2DLoader::ReadAccelerations() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "VELACC1");
  if (!block) return;
  const std::int64_t nodes = FDataModel->Nodes().Count();
  if (block->Count() != VelocityAccelerationValues * nodes)
    return AddWrongSizeError(BlockLabel("XXX", "VELACC1", btFloat));
  // All velocities first, then all accelerations.
  CopyNodeVectors(*block, NodeValues * nodes, ctAtot);
}

// One reader for several extreme blocks: the caller pairs the block name with the group whose
// buffer it fills. The whole block is read into memory first, so that the threads of the walk only
// read from a shared array.
void TResult2DLoader::ReadNodeExtremes(const std::string& ABlockName, TContourExtremeGroup AGroup) {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), ABlockName);
  if (!HasValues(block)) return;
  if (block->Count() != std::int64_t{ExtremeValues} * FDataModel->Nodes().Count())
    return AddWrongSizeError(BlockLabel("XXX", ABlockName, btFloat));
  const TUnfilledLargeVector<double> v = ReadAllBlockValues(*block);
  TBufExtremeData& buffer = FResultData->GetExtremeContourBuffer(AGroup);
  // Allocation has to be finished before the walk starts, as the setters below run concurrently
  // and must not trigger it themselves.
  buffer.AllocateValues();  // the walk below sets values from several threads
  // The z entries are not in the block: they keep the zeros of the prepared buffer.
  ForEachWalkedNode("Node extremes", [&](const TNode& ANode) {
    // The file is addressed by the node's index, the buffer by its ID; the two must not be
    // swapped. The node with index 3 takes values 15 to 19: minimum x, maximum x, minimum y,
    // maximum y, largest magnitude.
    const auto i = static_cast<std::size_t>(std::int64_t{ExtremeValues} * ANode.Idx());
    const std::int32_t id = ANode.ID();
    buffer.SetMinX(id, v[i]);
    buffer.SetMaxX(id, v[i + 1]);
    buffer.SetMinY(id, v[i + 2]);
    buffer.SetMaxY(id, v[i + 3]);
    buffer.SetMaxTot(id, v[i + 4]);
  });
}

// --- soil stress points ------------------------------------------------------------------

void TResult2DLoader::ReadStressPointValues(const std::string& ABlockName, TResultGroup AGroup, TSizeCheck ASizeCheck) {
  // When the result data gives no buffer for the group, the block isn't looked at, so a wrong size
  // in it isn't reported either.
  TBufSPValueData* buffer = FResultData->SPValueBuffer(AGroup);
  if (!buffer) return;
  ReadStressPointBlock(ABlockName, FXXXBinFile.get(), 1, ASizeCheck,
                       [buffer](std::int32_t AID, const double* AValues) { buffer->SetValue(AID, AValues[0]); });
}

// The result of the block walk is passed on so that a caller can try another source, as
// ReadGroundwaterFlow does. AFileKind must name the file that AFile really is, since it is there
// for the messages.
bool TResult2DLoader::ReadStressPointVectors(const std::string& ABlockName, TBinaryFile* AFile, TSizeCheck ASizeCheck,
                                             TBufSPVectorData& ABuffer, std::string_view AFileKind) {
  return ReadStressPointBlock(
      ABlockName, AFile, 2, ASizeCheck,
      [&ABuffer](std::int32_t AID, const double* AValues) { ABuffer.SetVector(AID, AValues[0], AValues[1], 0.0); },
      AFileKind);
}

void TResult2DLoader::ReadIsotropicPreconsolidationStress() {
  ReadStressPointValues("CAMDPMD", rgIsotropicPreconsolidation, TSizeCheck::scWhenNotEmpty);
}

void TResult2DLoader::ReadHardeningParameter() {
  ReadStressPointValues("DUNCANH", rgDuncan, TSizeCheck::scWhenNotEmpty);
}

void TResult2DLoader::ReadRelativePermeability() {
  ReadStressPointValues("RELPERM", rgRelativePermeability, TSizeCheck::scWhenNotEmpty);
}

void TResult2DLoader::ReadSaturation(TResultGroupSet AResultGroups) {
  // Also run for the effective saturation, which needs the block checked but not copied.
  TBufSPValueData* buffer = AResultGroups.Contains(rgSaturation) ? FResultData->SPValueBuffer(rgSaturation) : nullptr;
  // The walk runs even with a null buffer, because the size test is part of it. The test inside
  // the callback is therefore needed whenever rgSaturation is not in the set.
  ReadStressPointBlock("DSATURA", FXXXBinFile.get(), 1, TSizeCheck::scWhenNotEmpty,
                       [buffer](std::int32_t AID, const double* AValues) {
                         if (buffer) buffer->SetValue(AID, AValues[0]);
                       });
}

void TResult2DLoader::ReadTemperatures() { ReadStressPointValues("ACTIVET", rgTemperature, TSizeCheck::scNone); }

void TResult2DLoader::ReadStiffnessValues(TResultGroupSet AResultGroups) {
  if (!FXXXBinFile || HasErrors()) return;
  // This block is required: its absence is an error, where most stress-point readers here leave
  // the matter to the block walk. Testing first gives the message before the pair reader starts.
  if (!FloatBlockOf(FXXXBinFile.get(), "E__C___")) return AddUnableToFindError(BlockLabel("XXX", "E__C___", btFloat));
  ReadStressPointPair("E__C___", TSizeCheck::scAlways, AResultGroups, rgStiffness, rgCohesion);
}

// One block serves two result groups; the set is handed on so that the pair reader knows which of
// the two was asked for.
void TResult2DLoader::ReadAdditionalStateValues(TResultGroupSet AResultGroups) {
  ReadStressPointPair("ADPSTVA", TSizeCheck::scWhenNotEmpty, AResultGroups, rgGammaP, rgRKappa);
}

void TResult2DLoader::ReadHeatFlux() {
  ReadStressPointVectors("FOURIER", FXXXBinFile.get(), TSizeCheck::scWhenNotEmpty, FResultData->HeatFlowVectorData());
}

void TResult2DLoader::ReadVapourFlux() {
  ReadStressPointVectors("VAPOFLX", FXXXBinFile.get(), TSizeCheck::scAlways, FResultData->VapourFluxData());
}

void TResult2DLoader::ReadExcessPorePressureFlow() {
  ReadStressPointVectors("FLOWEPP", FXXXBinFile.get(), TSizeCheck::scWhenNotEmpty, FResultData->FlowEPPVectorData());
}

// The step file is tried first, and the flow file is read only when that walk returns false. Both
// fill the same vector buffer, so the rest of the program can't tell which file the flow came
// from.
void TResult2DLoader::ReadGroundwaterFlow() {
  if (!ReadStressPointVectors("DARCYFL", FXXXBinFile.get(), TSizeCheck::scWhenNotEmpty, FResultData->FlowVectorData()))
    ReadGroundwaterFlowFromNXX();
}

void TResult2DLoader::ReadGroundwaterFlowFromNXX() {
  ReadStressPointVectors("DARCYFL", FNXXBinFile.get(), TSizeCheck::scAlways, FResultData->FlowVectorData(), "NXX");
}

void TResult2DLoader::ReadHydraulicGradient() {
  ReadStressPointVectors("HYDRGRD", FXXXBinFile.get(), TSizeCheck::scWhenNotEmpty,
                         FResultData->HydraulicGradientData());
}

// Shared by the stress and excess pore pressure readers, so both apply the same size test. A
// missing block and a wrong count are recorded as errors; an empty block gives null without a
// message.
TFloatBlock* TResult2DLoader::checkedSoilStressBlock() {
  if (!FXXXBinFile || HasErrors()) return nullptr;
  const std::string label = BlockLabel("XXX", "SOILSTP", btFloat);
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "SOILSTP");
  if (!block) {
    AddUnableToFindError(label);
    return nullptr;
  }
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  // The length of one run. Filtered elements are counted too, since they keep their place in the
  // file: 1000 elements of 12 points give 12000 per run and 60000 values for the block.
  const std::int64_t c = static_cast<std::int64_t>(std::max(points, 0)) * FDataModel->SoilElementList().Count();
  if (block->Count() == 0) return nullptr;
  if (block->Count() != SoilStressRuns * c) {
    AddWrongSizeError(label);
    return nullptr;
  }
  return points > 0 ? block : nullptr;
}

// The four stress components lie far apart in the file, so each part reads four slices, one per
// run, for the same range of elements. That bounds the memory needed for a large mesh to one part
// instead of the whole block.
void TResult2DLoader::ReadSoilStresses() {
  TFloatBlock* block = checkedSoilStressBlock();
  if (!block) return;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t c = static_cast<std::int64_t>(points) * elements.Count();
  TBufStressData& stresses = FResultData->StressData();
  // The four stress runs side by side, in parts of whole elements.
  constexpr std::int64_t runs = 4;
  // Parts are cut at element borders, so no element has its points in two parts. The lower limit
  // of 1 keeps the loop moving even if one element needs more than BlockPartValues.
  const std::int64_t elementsPerPart = std::max<std::int64_t>(1, BlockPartValues / (runs * points));
  TUnfilledLargeVector<double> parts[runs];
  for (std::int64_t first = 0; first < elements.Count(); first += elementsPerPart) {
    const std::int64_t end = std::min<std::int64_t>(elements.Count(), first + elementsPerPart);
    const std::int64_t count = (end - first) * points;
    for (std::int64_t r = 0; r < runs; ++r) {
      parts[r].resize(static_cast<std::size_t>(count));
      // The start is the run's offset plus the elements before this part. With 12 points and 1000
      // elements, run 2 from element 100 on starts at 2 × 12000 + 100 × 12 = 25200.
      ReadBlockValues(*block, static_cast<std::int32_t>(r * c + first * points), static_cast<std::int32_t>(count),
                      parts[r].data());
    }
    // The slices are complete before the threads start and are only read by them. The parallel
    // walk returns before the next part overwrites them.
    ForEachInParallel("Soil stresses", static_cast<std::int32_t>(first), static_cast<std::int32_t>(end),
                      [&](std::int32_t e) {
                        const TSoilElem* element = elements.Items(e);
                        // A filtered element is left out of the result but not out of the
                        // indexing: p is computed from e, so skipping it doesn't shift the
                        // elements behind it.
                        if (!element || element->IsFiltered()) return;
                        // The file reserves the same number of places for every element. One with
                        // fewer stress points uses the first of its places and leaves the others
                        // unread.
                        const std::int32_t own = std::min(points, element->NrStressPoints());
                        for (std::int32_t j = 0; j < own; ++j) {
                          TStressPoint* point = element->GetStressPoint(j);
                          if (!point) continue;
                          // The index is relative to the part, hence e - first: with first = 100
                          // and 12 points, point 2 of element 103 is at 3 × 12 + 2 = 38 in each
                          // slice.
                          const auto p = static_cast<std::size_t>((e - first) * points + j);
                          // Runs: σxx, σyy, σxy, σzz.
                          stresses.SetStress(point->ID(), parts[0][p], parts[1][p], parts[3][p], parts[2][p], 0.0, 0.0);
                        }
                      });
  }
}

// The run is walked in parts like the stresses, but being a single run it needs only one slice per
// part. APart.Value takes the position in the whole block, so the run's offset is part of the
// index: for 1000 elements of 12 points, point 2 of element 3 is at 48000 + 36 + 2 = 48038.
void TResult2DLoader::ReadExcessPorePressures() {
  TFloatBlock* block = checkedSoilStressBlock();
  if (!block) return;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t c = static_cast<std::int64_t>(points) * elements.Count();
  TBufNodeSPValueData& excess = FResultData->PExcess();
  ForEachBlockPart(
      *block, points, elements.Count(),
      [&](const TBlockPart<double>& APart, std::int32_t AFrom, std::int32_t ATo) {
        ForEachInParallel("Excess pore pressures", AFrom, ATo, [&](std::int32_t e) {
          const TSoilElem* element = elements.Items(e);
          if (!element || element->IsFiltered()) return;
          const std::int32_t own = std::min(points, element->NrStressPoints());
          for (std::int32_t j = 0; j < own; ++j)
            if (TStressPoint* point = element->GetStressPoint(j))
              excess.SetStressPointValue(
                  point->ID(), APart.Value(ExcessPorePressureRun * c + static_cast<std::int64_t>(e) * points + j));
        });
      },
      ExcessPorePressureRun * c);
  // Set only after the walk, and not reached when checkedSoilStressBlock returned null, so a
  // missing or empty block doesn't announce values.
  excess.SetHasValueInStressPoints(true);
}

// This reader doesn't insist on a step file, because the groundwater file alone can supply the
// pressures. The file and its label are switched together so that a message names the file the
// block was taken from.
void TResult2DLoader::ReadSteadyPorePressures() {
  if (HasErrors()) return;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const std::int32_t items = std::max(points, 0) * FDataModel->SoilElementList().Count();
  // The step's own block, else the groundwater file's.
  TBinaryFile* file = FXXXBinFile.get();
  std::string_view kind = "XXX";
  TFloatBlock* block = FloatBlockOf(file, "WPINIT_");
  // The fallback depends on the block being absent, not on its being empty: an empty "WPINIT_" in
  // the step file ends the read at the size test below, without a look at the groundwater file.
  if (!block && FWXXBinFile) {
    file = FWXXBinFile.get();
    kind = "WXX";
    block = FloatBlockOf(file, "WPINIT_");
  }
  // The exact count is tested here, one value for every place of every soil element, so the walk
  // below is called with scNone.
  if (!CheckBlockSize(std::string(kind), block, 1, items, true)) return;
  TBufNodeSPValueData& data = FResultData->PSteadyWithSuction();
  // The flag is raised only when the walk reports success; after a failed one it keeps the state
  // it had.
  if (ReadStressPointBlock(
          "WPINIT_", file, 1, TSizeCheck::scNone,
          [&data](std::int32_t AID, const double* AValues) { data.SetStressPointValue(AID, AValues[0]); }, kind))
    data.SetHasValueInStressPoints(true);
}

// The number of values per point differs from material to material, so an element's place in the
// block is known only after all elements before it have been counted. The walk is therefore
// sequential, with a as the running position, and every step must move a by exactly what the file
// holds.
void TResult2DLoader::ReadStateVariables() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "STVARAL");
  if (!block) return;
  const std::int32_t points = std::max(FDataModel->GenInfo()->NrStressPointsPerElement(), 0);
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::vector<double> values = FloatValues(*block);
  const std::int32_t m = StateParameterStride(FDataModel->MaxNumberStateParameters(), values.size());
  TBufSPStateParamData& data = FResultData->StateParamData();
  // The buffer gets m places per stress point for all elements, filtered ones included, before any
  // value is set.
  data.PrepareStressPointFilling(elements.Count() * points, m);
  // No count of its own: each element takes what its cluster's material
  // declares. A walk that needs more values than the block holds is a size error.
  std::size_t a = 0;
  // Tests a request before anything is read or skipped. It captures a by reference, so it sees the
  // current position: with 100 values and a = 96, a request for 4 passes and one for 5 does not.
  const auto take = [&](std::int64_t ACount) { return a + static_cast<std::size_t>(ACount) <= values.size(); };
  for (const TSoilElem* element : elements) {
    const TCluster* cluster = element->Cluster();
    // Elements of such clusters have no values in the block, so a must stay where it is for them.
    if (!cluster || !cluster->HasSoil() || !cluster->HasMaterial()) continue;
    // A filtered element does have values in the file. They must be stepped over, or every later
    // element would read from the wrong place: 12 points with 3 parameters move a by 36.
    if (element->IsFiltered()) {
      const std::int64_t skipped =
          std::int64_t{points} * std::max(0, FDataModel->GetStateParameterCount(cluster->SoilMatNo()));
      if (!take(skipped)) return AddWrongSizeError(BlockLabel("XXX", "STVARAL", btFloat));
      a += static_cast<std::size_t>(skipped);
      continue;
    }
    const std::int32_t declared = std::max(0, FDataModel->GetStateParameterCount(element->MaterialID()));
    // No more than m values fit in the buffer for one point, but a still advances by the declared
    // number. With 5 declared and m = 4, the fifth value is skipped and the next point starts 5
    // further on.
    const std::int32_t n = std::min(declared, m);
    for (std::int32_t j = 0; j < points; ++j) {
      if (!take(declared)) return AddWrongSizeError(BlockLabel("XXX", "STVARAL", btFloat));
      if (TStressPoint* point = j < element->NrStressPoints() ? element->GetStressPoint(j) : nullptr)
        for (std::int32_t k = 0; k < n; ++k) data.SetValue(point->ID(), k, values[a + static_cast<std::size_t>(k)]);
      // Advances also for a place without a stress point, since the block has values for all
      // places of the element.
      a += static_cast<std::size_t>(declared);
    }
  }
}

// --- groundwater -------------------------------------------------------------------------

void TResult2DLoader::ReadGroundwaterBoundaryConditions() {
  // The step file's records; the groundwater file's only without a step file.
  TBinaryFile* file = FXXXBinFile ? FXXXBinFile.get() : FWXXBinFile.get();
  if (!file || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(file, "GWFBC__");
  // Less than one record holds no record and says nothing wrong either.
  if (!block || block->Count() < GroundwaterRecordValues) return;
  if (block->Count() % GroundwaterRecordValues != 0) return AddWrongSizeError(BlockLabel("XXX", "GWFBC__", btInteger));
  const std::vector<std::int32_t> v = IntegerValues(*block);
  // Appended after the nodes of the boundary chains read before.
  TBoundaryConditions& conditions = FDataModel->BoundaryConditions();
  // The first value of a record is the node number and the second its kind. Kinds other than the
  // three below add nothing and raise no message.
  for (std::size_t k = 0; k < v.size(); k += GroundwaterRecordValues) {
    switch (v[k + 1]) {
      case SeepageKind: conditions.SeepageNodes().Add(v[k]); break;
      case ClosedKind: conditions.ClosedNodes().Add(v[k]); break;
      case HeadKind: conditions.HeadNodes().Add(v[k]); break;
      default: break;
    }
  }
}

// Derives the boundary from the contour: the block lists nodes, and a contour segment counts as
// flow boundary when at least one of its nodes is not among them. Without values in the block the
// set is empty, and the whole contour becomes flow boundary.
void TResult2DLoader::ReadFlowBoundaryNodes() {
  if (!FWXXBinFile || HasErrors()) return;
  TQvxIntegerList& flow = FDataModel->BoundaryConditions().FlowNodes();
  flow.Clear();
  std::unordered_set<std::int32_t> inner;
  if (TIntegerBlock* block = IntegerBlockOf(FWXXBinFile.get(), "GWRANDV"); HasValues(block))
    for (const std::int32_t node : IntegerValues(*block)) inner.insert(node);
  const std::int32_t sideNodes = FDataModel->GenInfo()->NrSideNodes();
  if (sideNodes <= 0) return;
  const TQvxIntegerList& contour = FDataModel->Contour();
  // A contour segment with a node outside the block's nodes is a flow boundary as a whole.
  for (std::int32_t s = 0; s + sideNodes <= contour.Count(); s += sideNodes) {
    bool outside = false;
    for (std::int32_t k = 0; k < sideNodes && !outside; ++k) outside = !inner.contains(contour[s + k]);
    if (!outside) continue;
    for (std::int32_t k = 0; k < sideNodes; ++k) flow.Add(contour[s + k]);
  }
}

void TResult2DLoader::ReadConsolidationNodes() {
  if (!FWXXBinFile || HasErrors()) return;
  TQvxIntegerList& nodes = FDataModel->BoundaryConditions().ConsolidationNodes();
  // Cleared before the block is looked up, so a groundwater file without it leaves an empty list
  // and not the nodes of an earlier read.
  nodes.Clear();
  if (TIntegerBlock* block = IntegerBlockOf(FWXXBinFile.get(), "CLSCONS"))
    nodes.AddArray(std::span<const std::int32_t>(IntegerValues(*block)));
}

// Both blocks are indexed by chain number minus one, so all drains of a chain get the same switch
// and head. Unless both blocks hold values, no drain is changed.
void TResult2DLoader::ReadDrainHeads() {
  if (!FWXXBinFile || HasErrors() || !FDataModel->ShouldReadStructures()) return;
  TIntegerBlock* active = IntegerBlockOf(FWXXBinFile.get(), "DRAINLA");
  TFloatBlock* heads = FloatBlockOf(FWXXBinFile.get(), "DRAINLH");
  if (!HasValues(active) || !HasValues(heads)) return;
  const std::vector<std::int32_t> a = IntegerValues(*active);
  const std::vector<double> h = FloatValues(*heads);
  for (TStructure* structure : FDataModel->GetStructureTypeList(TStructureType::fsDrain)) {
    auto* drain = dynamic_cast<TStructureDrain*>(structure);
    // A drain outside the chains (numbered from 1) has no record.
    const std::int64_t k = structure->ChainNo();
    if (!drain || k < 1) continue;
    // A drain needs both a nonzero switch and a head. With switches 1, 0, 1 and heads 5.0, 4.0,
    // chain 1 is on at 5.0, chain 2 is off but still receives 4.0, and chain 3 is switched off
    // below because it has no head.
    drain->SetEnabled(k <= static_cast<std::int64_t>(a.size()) && a[static_cast<std::size_t>(k - 1)] != 0);
    if (k > static_cast<std::int64_t>(h.size())) drain->SetEnabled(false);
    else drain->SetHead(h[static_cast<std::size_t>(k - 1)]);
  }
}

void TResult2DLoader::ReadDrainDischarges() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "DRN_DIS");
  if (!HasValues(block)) return;
  const std::vector<double> values = FloatValues(*block);
  // The walk covers all structures and picks the drains by their class; the chain number selects
  // the value, so drains of one chain all carry the same total.
  for (TStructure* structure : FDataModel->StructureList()) {
    auto* drain = dynamic_cast<TStructureDrain*>(structure);
    const std::int64_t k = structure->ChainNo();
    if (!drain || k < 1) continue;
    // A drain beyond the block's records has discharged nothing.
    drain->SetTotalDischarge(k <= static_cast<std::int64_t>(values.size()) ? values[static_cast<std::size_t>(k - 1)]
                                                                           : 0.0);
  }
}

void TResult2DLoader::ReadWellResults() {
  if (HasErrors() || !FWXXBinFile || !FDataModel->ShouldReadStructures()) return;
  TFloatBlock* block = FloatBlockOf(FWXXBinFile.get(), "WELLSPR");
  if (!HasValues(block)) return;
  TStructureList& wells = FDataModel->GetStructureTypeList(TStructureType::fsWell);
  // The distinct chain numbers are collected because the block has one record per chain, not per
  // well: four wells on three chains share three records.
  std::unordered_set<std::int32_t> chains;
  for (const TStructure* well : wells) chains.insert(well->ChainNo());
  const std::vector<double> values = FloatValues(*block);
  const auto count = static_cast<std::int64_t>(values.size());
  // The record width is not stored, so it is inferred from the size. For three chains, 9 values
  // mean records of three; any other count, such as 6, is read as records of two.
  const std::int64_t s =
      count == LongWellRecord * static_cast<std::int64_t>(chains.size()) ? LongWellRecord : ShortWellRecord;
  for (TStructure* structure : wells) {
    auto* well = dynamic_cast<TStructureWell*>(structure);
    if (!well) continue;
    const std::int64_t k = well->ChainNo();
    // The test asks for the last value of the record, so an incomplete record is never read: with
    // two values per record and 6 in the block, chain 3 needs index 5 and passes, chain 4 needs
    // index 7 and is switched off.
    if (k < 1 || s * k - 1 >= count) {
      well->SetEnabled(false);
      continue;
    }
    const auto p = static_cast<std::size_t>(s * (k - 1));
    well->SetQWell(values[p]);
    well->SetHead(values[p + 1]);
    // The magnitude is compared, so discharge of either sign keeps a well on. A well that is
    // switched off here still has its discharge and head set.
    well->SetEnabled(std::abs(well->QWell()) > WellDischargeTolerance);
  }
}

void TResult2DLoader::ReadActualPermeability() {
  TBufSPVectorData& data = FResultData->ActualPermeabilityData();
  ReadStressPointBlock(
      "KXKYRES", FXXXBinFile.get(), 2, TSizeCheck::scAlways,
      [&data](std::int32_t AID, const double* AValues) { data.SetVector(AID, AValues[0], AValues[1], 0.0); });
}

void TResult2DLoader::ReadEffectiveSaturation() {
  // Lowered first, so that neither a missing buffer nor a failed read leaves the flag of a step
  // read before. It is raised again only after the block has been read.
  FDataModel->GenInfo()->SetHasEffectiveSaturation(false);
  TBufSPValueData* buffer = FResultData->SPValueBuffer(rgEffectiveSaturation);
  if (!buffer) return;
  if (ReadStressPointBlock("SATEFFE", FXXXBinFile.get(), 1, TSizeCheck::scWhenNotEmpty,
                           [buffer](std::int32_t AID, const double* AValues) { buffer->SetValue(AID, AValues[0]); }))
    FDataModel->GenInfo()->SetHasEffectiveSaturation(true);
}

void TResult2DLoader::ReadIceSaturation() {
  ReadStressPointValues("THFSATI", rgIceSaturation, TSizeCheck::scWhenNotEmpty);
}

void TResult2DLoader::ReadActivePhasePorePressures() {
  ReadStressPointValues("PHWPACT", rgActivePhasePorePressure, TSizeCheck::scWhenNotEmpty);
}

// --- flow boundaries, fixities and phreatic lines ----------------------------------------

void TResult2DLoader::ReadBoundaryChains(const std::string& AChainBlock, const std::string& AInfoBlock,
                                         std::int32_t ARecordWidth, TQvxIntegerList* ATarget,
                                         TQvxIntegerList* AFluxTarget) {
  // The lists are emptied before the blocks are looked up, so a file without this boundary leaves
  // none behind. The caller must have made sure that the groundwater file is open.
  ATarget->Clear();
  if (AFluxTarget) AFluxTarget->Clear();
  TIntegerBlock* chainBlock = IntegerBlockOf(FWXXBinFile.get(), AChainBlock);
  TIntegerBlock* infoBlock = IntegerBlockOf(FWXXBinFile.get(), AInfoBlock);
  if (!HasValues(chainBlock) || !infoBlock) return;
  const std::vector<std::int32_t> nodes = IntegerValues(*chainBlock);
  const std::vector<std::int32_t> info = IntegerValues(*infoBlock);
  // The distance between corner nodes along a chain, since neighbouring sides share a corner:
  // sides of 3 nodes have a corner at every second node.
  const std::int64_t sideStep = FDataModel->GenInfo()->NrSideNodes() - 1;
  const std::size_t chains = info.size() / static_cast<std::size_t>(ARecordWidth);
  std::int64_t a = 0;
  for (std::size_t r = 0; r < chains; ++r) {
    const std::size_t record = r * static_cast<std::size_t>(ARecordWidth);
    const std::int64_t n = info[record];
    // Checked against the remaining nodes before the chain is copied. Chains already added stay in
    // their lists when a later one fails.
    if (n < 0 || a + n > static_cast<std::int64_t>(nodes.size()))
      return AddWrongSizeError(BlockLabel("WXX", AChainBlock, btInteger));
    // The second value of an infiltration record sends the chain to the flux boundaries.
    TQvxIntegerList* target = AFluxTarget && info[record + 1] != 0 ? AFluxTarget : ATarget;
    // Inner corner nodes twice, so that the list is a run of element sides.
    for (std::int64_t k = 0; k < n; ++k) {
      const std::int32_t node = nodes[static_cast<std::size_t>(a + k)];
      // With 3 nodes per side, a chain A B C D E has its inner corner at k = 2 and becomes A B C C
      // D E, the sides A B C and C D E. The first and last node are not doubled, as only one side
      // uses them.
      if (k != 0 && k != n - 1 && sideStep > 0 && k % sideStep == 0) target->Add(node);
      target->Add(node);
    }
    // The next chain starts right behind this one, whichever list it was sent to.
    a += n;
  }
}

void TResult2DLoader::ReadSeepageBoundaries() {
  if (!FWXXBinFile || HasErrors() || FDataModel->IsNDMEnabled()) return;
  ReadBoundaryChains("BCSEEPC", "BCSEEPI", SeepageRecord, &FDataModel->BoundaryConditions().SeepageNodes(), nullptr);
}

void TResult2DLoader::ReadClosedBoundaries() {
  if (!FWXXBinFile || HasErrors() || FDataModel->IsNDMEnabled()) return;
  ReadBoundaryChains("BCCLOSC", "BCCLOSI", ClosedRecord, &FDataModel->BoundaryConditions().ClosedNodes(), nullptr);
}

void TResult2DLoader::ReadInfiltrationBoundaries() {
  if (!FWXXBinFile || HasErrors()) return;
  TBoundaryConditions& conditions = FDataModel->BoundaryConditions();
  ReadBoundaryChains("BCINFIC", "BCINFII", InfiltrationRecord, &conditions.InfiltrationNodes(),
                     &conditions.FluxNodes());
}

void TResult2DLoader::ReadHeadBoundaries() {
  if (!FWXXBinFile || HasErrors() || FDataModel->IsNDMEnabled()) return;
  ReadBoundaryChains("BCHEADC", "BCHEADI", HeadRecord, &FDataModel->BoundaryConditions().HeadNodes(), nullptr);
}

// The fixities come from the phase file and are not read for curves. The old list is cleared only
// once the block has been found, so a phase file without it leaves the list unchanged.
void TResult2DLoader::ReadRotationFixities() {
  if (!FLXXBinFile || HasErrors() || FDataModel->IsNDMEnabled() || FDataModel->CallType() == TCallType::cltCurveResults)
    return;
  TIntegerBlock* block = IntegerBlockOf(FLXXBinFile.get(), "FIXROTA");
  if (!block) return;
  FDataModel->RotFix().Clear();
  FDataModel->RotFix().AddArray(std::span<const std::int32_t>(IntegerValues(*block)));
}

void TResult2DLoader::ReadViscousBoundaries() {
  if (!FLXXBinFile || HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FLXXBinFile.get(), "VISCOUS");
  if (!block) return;
  TQvxIntegerList& nodes = FDataModel->BoundaryConditions().ViscousNodes();
  nodes.Clear();
  nodes.AddArray(std::span<const std::int32_t>(IntegerValues(*block)));
}

// Two blocks named "PHREAT_" are read together, told apart by their type: the integer one says how
// many points each line has, the float one holds the coordinates of all lines in sequence. If
// either is missing, the lines stay as they are unless "PHREATF" replaces the general one.
void TResult2DLoader::ReadPhreaticLevels() {
  if (!FWXXBinFile || HasErrors()) return;
  TNodeList& general = FDataModel->IPhreaticLine();
  TIntegerBlock* counts = IntegerBlockOf(FWXXBinFile.get(), "PHREAT_");
  TFloatBlock* points = FloatBlockOf(FWXXBinFile.get(), "PHREAT_");
  if (counts && points) {
    general.Clear();
    const TClusterList& clusters = FDataModel->Clusters();
    const std::vector<std::int32_t> c = IntegerValues(*counts);
    // One count for the general line, then two integers per cluster: whether it has a line of its
    // own and how many points that has. Two clusters therefore need 5 integers.
    if (static_cast<std::int64_t>(c.size()) != 2 * std::int64_t{clusters.Count()} + 1)
      return AddWrongSizeError(BlockLabel("WXX", "PHREAT_", btInteger));
    const std::vector<double> xy = FloatValues(*points);
    const auto size = static_cast<std::int64_t>(xy.size());
    const std::string pointsLabel = BlockLabel("WXX", "PHREAT_", btFloat);
    const auto add = [&xy](TNodeList& ALine, std::int64_t APosition) {
      ALine.Add(xy[static_cast<std::size_t>(APosition)], xy[static_cast<std::size_t>(APosition + 1)], 0.0);
    };
    // Lines are stored as segments whose end points repeat.
    const std::int64_t g = c[0];
    if (g < 0 || 2 * g > size) return AddWrongSizeError(pointsLabel);
    // Each pass adds one segment, so three points P0 P1 P2 are stored as P0 P1 P1 P2. A line of a
    // single point adds nothing.
    for (std::int64_t k = 0; k + 1 < g; ++k) {
      add(general, 2 * k);
      add(general, 2 * k + 2);
    }
    // The cluster lines follow the general line's 2 × g coordinates. For counts 3, 0, 0, 1, 2 the
    // general line takes values 0 to 5, the first cluster none, and the second the two points in
    // values 6 to 9.
    std::int64_t b = 2 * g;
    for (std::int32_t i = 0; i < clusters.Count(); ++i) {
      TNodeList& line = clusters.Items(i)->PhreaticLine();
      line.Clear();
      // A cluster without a line of its own has no coordinates in the float block, so b must not
      // move, whatever its point count says. Its old line has been cleared by then.
      if (c[static_cast<std::size_t>(2 * i + 1)] <= 0) continue;
      const std::int64_t m = c[static_cast<std::size_t>(2 * i + 2)];
      if (m < 0 || b + 2 * m > size) return AddWrongSizeError(pointsLabel);
      for (std::int64_t k = 0; k + 1 < m; ++k) {
        add(line, b + 2 * k);
        add(line, b + 2 * k + 2);
      }
      // Advances by all points of the line, also when a single point produced no segment;
      // otherwise the lines of later clusters would start too early.
      b += 2 * m;
    }
  }
  // A line of its own replaces the general line.
  if (TFloatBlock* block = FloatBlockOf(FWXXBinFile.get(), "PHREATF")) {
    if (block->Count() % PhreaticPairValues != 0) AddWrongSizeError(BlockLabel("WXX", "PHREATF", btFloat));
    general.Clear();
    const std::vector<double> xy = FloatValues(*block);
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2) general.Add(xy[k], xy[k + 1], 0.0);
  }
}

}  // namespace qvx
