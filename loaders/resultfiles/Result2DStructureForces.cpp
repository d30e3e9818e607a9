// The readers of TResult2DLoader that fill the 2D structures the plate and
// anchor readers leave: fixed-end anchors (node, angle, length, prestress,
// axial force), geogrids, embedded pile rows and cables (skin tractions,
// forces, feet), the prestress of anchors and cables, the plastic history of
// interface stress points, connections, the water levels of added masses and
// the reaction forces of prescribed displacements.
//
// Sizes are checked before a value is written; an index into a block is
// always checked against its length.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureFootData.h"
#include "runtime/Format.h"

namespace qvx {

namespace result_2d_structure_forces {

using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

// Values per fixed-end anchor: "FIXEDAN" (angle, length), "ANFORMX" (minimum, maximum).
inline constexpr std::int64_t FixedAnchorGeometryValues2D = 2;
// Values lie in pairs, so anchor 3 owns entries 6 and 7 of its block, the minimum before the
// maximum.
inline constexpr std::int64_t FixedAnchorEnvelopeValues2D = 2;
// "GEOTEXF" holds two runs (Nxx, Nyy); "GTFORMX" four values per geogrid node.
inline constexpr std::int64_t GeoGridForceRuns2D = 2;
// Unlike the two force runs, the envelopes are interleaved: the four values of one node lie next
// to each other, and node entry e starts at 4 * e.
inline constexpr std::int64_t GeoGridEnvelopeValues2D = 4;
// Per node of pile rows and cables: skin tractions, forces and envelopes.
inline constexpr std::int64_t RowTractionValues2D = 2;
// This also sizes RowForceTypes2D. Raising it without adding types there still compiles, but
// leaves the extra table entries value-initialized.
inline constexpr std::int64_t RowForceValues2D = 12;
// Flags per interface stress point in "IPLIHIS".
inline constexpr std::int64_t InterfaceHistoryValues2D = 2;
// Values per connection: "CONNECE", "CONNEC2" (integers and floats), "ROT_ROT", "ROTSPRM".
inline constexpr std::int32_t ConnectionValues2D = 4;
inline constexpr std::int32_t ConnectionFreedomValues2D = 3;
inline constexpr std::int32_t ConnectionRotationValues2D = 6;
inline constexpr std::int32_t ConnectionMomentValues2D = 1;
// Force components per reaction in "BFORCES".
inline constexpr std::int64_t ReactionValues2D = 2;

// The order is the order in the block: entry k names the k-th of the twelve values of a node,
// first the four forces, then a minimum and maximum pair for each. For node entry 2, value 29 = 12
// * 2 + 5 is stored as rtMxx_EMax. Swapping two entries mixes up results without any error.
constexpr RT RowForceTypes2D[RowForceValues2D] = {RT::rtMxx,      RT::rtNxx,      RT::rtQxy,      RT::rtNyy,
                                                  RT::rtMxx_EMin, RT::rtMxx_EMax, RT::rtNxx_EMin, RT::rtNxx_EMax,
                                                  RT::rtQxy_EMin, RT::rtQxy_EMax, RT::rtNyy_EMin, RT::rtNyy_EMax};
// Indexed by the position of a value within its group of four, so the order must follow the block.
constexpr RT GeoGridEnvelopeTypes2D[GeoGridEnvelopeValues2D] = {RT::rtNxx_EMin, RT::rtNxx_EMax, RT::rtNyy_EMin,
                                                                RT::rtNyy_EMax};
// The plastic-history members of the two interface flags: the first two of a soil record.
constexpr TPlasticPointState InterfaceHistoryStates2D[InterfaceHistoryValues2D] = {TPlasticPointState{1},
                                                                                   TPlasticPointState{2}};

// Returns null when the structure has no record at that index, and callers skip or stop on it. The
// index is compared as a 64-bit value before it is narrowed, so the cast cannot cut off a large
// one.
TStructureForces* ForceRecord2D(TStructure& AStructure, std::int64_t AIndex) {
  TStructureForcesList& forces = AStructure.Forces();
  return AIndex >= 0 && AIndex < forces.Count() ? forces.Items(static_cast<std::int32_t>(AIndex)) : nullptr;
}

// Reads without a bounds check of its own, so the caller must have compared the block size with
// the model first. The 64-bit index lets callers multiply counts without overflowing 32 bits.
template <class T>
T Item2D(const std::vector<T>& AValues, std::int64_t AIndex) {
  return AValues[static_cast<std::size_t>(AIndex)];
}

}  // namespace result_2d_structure_forces

using namespace result_2d_structure_forces;

// --- fixed-end anchors -------------------------------------------------------------------

void TResult2DLoader::ReadFixedAnchorNodes() {
  if (!FXXXBinFile) return;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "FIXANCH");
  if (!HasValues(block)) return;
  const std::vector<std::int32_t> numbers = IntegerValues(*block);
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsFixedAnchor);
  // Numbers and anchors are matched by position. The loop ends at the shorter of the two, so a
  // short block leaves the remaining anchors as they are and surplus numbers are ignored.
  for (std::int32_t i = 0; i < anchors.Count() && i < static_cast<std::int32_t>(numbers.size()); ++i)
    // A number that names no node leaves the anchor on its node.
    if (const TNode node = FDataModel->Nodes().Get(numbers[static_cast<std::size_t>(i)]))
      TStructureBuilder::SetPointStructureNode(*anchors.Items(i), node);
}

void TResult2DLoader::ReadFixedAnchorGeometry() {
  if (HasErrors() || !FLXXBinFile) return;
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsFixedAnchor);
  TFloatBlock* block = FloatBlockOf(FLXXBinFile.get(), "FIXEDAN");
  // The expected size is two values for each anchor in the list. The dereference and the unchecked
  // reads below depend on this test having passed.
  if (!CheckBlockSize("LXX", block, FixedAnchorGeometryValues2D, anchors.Count(), false)) return;
  const std::vector<double> values = FloatValues(*block);
  // The index counts list positions, including any element that fails the cast. Such an element
  // skips its own pair, and the following anchors still read theirs: anchor 2 takes entries 4 and
  // 5.
  for (std::int32_t i = 0; i < anchors.Count(); ++i)
    if (auto* anchor = dynamic_cast<TStructureFixedAnchor*>(anchors.Items(i))) {
      anchor->SetAngle(Item2D(values, FixedAnchorGeometryValues2D * i));
      anchor->SetLength(Item2D(values, FixedAnchorGeometryValues2D * i + 1));
    }
}

// Two blocks with the same name are read side by side: integers that tell whether a prestress is
// active, and floats with its value. Entries belong to chains, not to single structures, so
// structures of one kind that share a chain number get the same prestress. The chains of fixed-end
// anchors come first, then those of node-to-node anchors, then those of cables.
void TResult2DLoader::ReadPrestress() {
  if (HasErrors() || !FLXXBinFile) return;
  TIntegerBlock* activeBlock = IntegerBlockOf(FLXXBinFile.get(), "PRESTRE");
  TFloatBlock* valueBlock = FloatBlockOf(FLXXBinFile.get(), "PRESTRE");
  // If either block is missing or without values, nothing is read and no error is added; the
  // structures keep the prestress they have.
  if (!HasValues(activeBlock) || !HasValues(valueBlock)) return;
  TStructureList& fixed = FDataModel->GetStructureTypeList(ST::fsFixedAnchor);
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsNodeToNodeAnchor);
  TStructureList& cables = FDataModel->GetStructureTypeList(ST::fsCable2D);
  const std::int64_t fixedChains = fixed.GetNrChains();
  const std::int64_t anchorChains = anchors.GetNrChains();
  const std::int64_t chains = fixedChains + anchorChains + cables.GetNrChains();
  // One index is used for both blocks below, so they must be equally long before their common
  // length is compared with the number of chains.
  if (activeBlock->Count() != valueBlock->Count()) {
    AddError(Format(TranslateText("Block size missmatch: %s(%d), %s(%d)"),
                    {activeBlock->FullName(), activeBlock->Count(), valueBlock->FullName(), valueBlock->Count()}));
    return;
  }
  if (chains != activeBlock->Count()) {
    AddError(Format(TranslateText("Expected %d entries in %s but found %d"),
                    {chains, activeBlock->Name(), activeBlock->Count()}));
    return;
  }
  const std::vector<std::int32_t> active = IntegerValues(*activeBlock);
  const std::vector<double> values = FloatValues(*valueBlock);
  const auto apply = [&](TStructureList& AList, std::int64_t AOffset) {
    for (TStructure* structure : AList) {
      // Chain numbers start at 1, hence the - 1. With 2 fixed-end chains and 3 anchor chains,
      // cable chain 1 has offset 5 and reads entry 1 + 5 - 1 = 5, the sixth.
      const std::int64_t p = structure->ChainNo() + AOffset - 1;
      // A chain number outside its kind's part of the block takes no prestress.
      if (structure->ChainNo() < 1 || p >= chains) continue;
      // An inactive entry sets zero instead of skipping the structure, so the value in the float
      // block has no effect while the flag is 0.
      structure->SetPreStress(Item2D(active, p) != 0 ? Item2D(values, p) : 0.0);
    }
  };
  // These offsets must follow the order of the kinds in the block; the total alone would not
  // reveal an exchange.
  apply(fixed, 0);
  apply(anchors, fixedChains);
  apply(cables, fixedChains + anchorChains);
}

void TResult2DLoader::ReadFixedAnchorForces() {
  TStructureList& anchors = FDataModel->GetStructureTypeList(ST::fsFixedAnchor);
  const std::int64_t n = anchors.Count();
  if (n == 0 || HasErrors()) return;
  TIntegerBlock* setBlock = StepIntegerBlock("FEANSET");
  TFloatBlock* forceBlock = StepFloatBlock("ANCHRFO");
  TFloatBlock* envelopeBlock = StepFloatBlock("ANFORMX");
  // Every check runs so that each wrong block is named.
  CheckCount(setBlock, n, "XXX.FEANSETI");
  // The return values are not used here; the HasErrors call below decides for all three blocks
  // together.
  CheckCount(forceBlock, n, "XXX.ANCHRFOR");
  CheckCount(envelopeBlock, FixedAnchorEnvelopeValues2D * n, "XXX.ANFORMXR");
  if (HasErrors()) return;
  // The material numbers are applied only outside the F2DX format, although the block is looked up
  // and checked in both cases.
  if (!F2DXFormat && setBlock) {
    const std::vector<std::int32_t> materials = IntegerValues(*setBlock);
    for (std::int64_t i = 0; i < n; ++i)
      anchors.Items(static_cast<std::int32_t>(i))->SetMaterialID(Item2D(materials, i));
  }
  // An absent block becomes an empty vector. Since n is above zero, a block of the expected size
  // has values, so the empty tests in the loop mean "no such block".
  const std::vector<double> forces = forceBlock ? FloatValues(*forceBlock) : std::vector<double>{};
  const std::vector<double> envelopes = envelopeBlock ? FloatValues(*envelopeBlock) : std::vector<double>{};
  for (std::int64_t i = 0; i < n; ++i) {
    // A fixed-end anchor uses only its first force record; one without a record is passed over and
    // the others are still filled.
    TStructureForces* record = ForceRecord2D(*anchors.Items(static_cast<std::int32_t>(i)), 0);
    if (!record) continue;
    // The reset has to come before the SetResult calls. It also runs when neither forces nor
    // envelopes were found.
    record->Reset();
    if (!forces.empty()) record->SetResult(RT::rtN, Item2D(forces, i));
    if (!envelopes.empty()) {
      record->SetResult(RT::rtN_EMin, Item2D(envelopes, FixedAnchorEnvelopeValues2D * i));
      record->SetResult(RT::rtN_EMax, Item2D(envelopes, FixedAnchorEnvelopeValues2D * i + 1));
    }
  }
}

// --- geogrids ----------------------------------------------------------------------------

void TResult2DLoader::ReadGeoGridForces() {
  TStructureList& grids = FDataModel->GetStructureTypeList(ST::fsGeoGrid2D);
  const std::int64_t n = grids.Count();
  if (n == 0 || HasErrors()) return;
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  // The number of node entries over all geogrids, which is also the length of one force run and so
  // the distance from a Nxx value to its Nyy value.
  const std::int64_t c = n * s;
  TIntegerBlock* setBlock = F2DXFormat ? nullptr : StepIntegerBlock("GEOTSET");
  TFloatBlock* forceBlock = StepFloatBlock("GEOTEXF");
  TFloatBlock* envelopeBlock = StepFloatBlock("GTFORMX");
  bool sized = CheckCount(setBlock, n, "XXX.GEOTSETI");
  // More force values than the runs need are allowed.
  if (forceBlock && forceBlock->Count() < GeoGridForceRuns2D * c) {
    AddWrongSizeError("XXX.GEOTEXFR");
    // The flag is only lowered here, so the envelope block is still checked before the method
    // gives up.
    sized = false;
  }
  // The check stands left of && so that it runs even when an earlier block was already wrong.
  sized = CheckCount(envelopeBlock, GeoGridEnvelopeValues2D * c, "XXX.GTFORMXR") && sized;
  if (!sized) return;
  if (setBlock) {
    const std::vector<std::int32_t> materials = IntegerValues(*setBlock);
    for (std::int64_t i = 0; i < n; ++i) grids.Items(static_cast<std::int32_t>(i))->SetMaterialID(Item2D(materials, i));
  }
  const std::vector<double> forces = forceBlock ? FloatValues(*forceBlock) : std::vector<double>{};
  const std::vector<double> envelopes = envelopeBlock ? FloatValues(*envelopeBlock) : std::vector<double>{};
  for (std::int64_t i = 0; i < n; ++i) {
    TStructure& grid = *grids.Items(static_cast<std::int32_t>(i));
    for (std::int64_t j = 0; j < s; ++j) {
      TStructureForces* record = ForceRecord2D(grid, j);
      // The index only rises, so once it passes the record count there are no further records for
      // this geogrid.
      if (!record) break;
      record->Reset();
      // The node entry across all geogrids. With 3 geogrids of 5 nodes, c is 15; geogrid 1, node 2
      // gives e = 7, so Nxx is read at 7, Nyy at 22 and the envelopes at 28 to 31.
      const std::int64_t e = i * s + j;
      if (!forces.empty()) {
        record->SetResult(RT::rtNxx, Item2D(forces, e));
        record->SetResult(RT::rtNyy, Item2D(forces, e + c));
      }
      if (!envelopes.empty())
        for (std::int64_t k = 0; k < GeoGridEnvelopeValues2D; ++k)
          record->SetResult(GeoGridEnvelopeTypes2D[k], Item2D(envelopes, GeoGridEnvelopeValues2D * e + k));
    }
  }
}

// Uses the same number of nodes per geogrid as the forces do and leaves the reading to the routine
// for structure temperatures.
void TResult2DLoader::ReadGeoGridTemperatures() {
  ReadStructureTemperatures(ST::fsGeoGrid2D, FDataModel->GenInfo()->NrSideNodes(), "THTX__T", "THTX_QT");
}

// --- embedded pile rows and cables -------------------------------------------------------

void TResult2DLoader::ReadEmbeddedRowForces() {
  TStructureList& rows = FDataModel->GetStructureTypeList(ST::fsEmbeddedPileRow);
  TStructureList& cables = FDataModel->GetStructureTypeList(ST::fsCable2D);
  // Pile rows and cables share the same blocks, so sizes are checked against their sum. Widening
  // the first count makes the addition and the products below 64-bit.
  const std::int64_t count = std::int64_t{rows.Count()} + cables.Count();
  if (count == 0 || HasErrors()) return;
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  TFloatBlock* tractionBlock = StepFloatBlock("EPILSIG");
  TFloatBlock* forceBlock = StepFloatBlock("EPILFOR");
  TFloatBlock* maximumBlock = StepFloatBlock("EMBTMAX");
  // Without this return the loop would reset every record it reaches and put nothing back.
  if (!tractionBlock && !forceBlock && !maximumBlock) return;
  CheckCount(tractionBlock, RowTractionValues2D * s * count, "XXX.EPILSIGR");
  CheckCount(forceBlock, RowForceValues2D * s * count, "XXX.EPILFORR");
  CheckCount(maximumBlock, s * count, "XXX.EMBTMAXR");
  // There were no errors on entry, so an error found here arose in this method. Nothing has been
  // written to the records up to this point.
  if (HasErrors()) return;
  const std::vector<double> tractions = tractionBlock ? FloatValues(*tractionBlock) : std::vector<double>{};
  const std::vector<double> forces = forceBlock ? FloatValues(*forceBlock) : std::vector<double>{};
  const std::vector<double> maxima = maximumBlock ? FloatValues(*maximumBlock) : std::vector<double>{};
  const auto read = [&](TStructureList& AList, std::int64_t AOffset) {
    for (std::int64_t i = 0; i < AList.Count(); ++i) {
      TStructure& structure = *AList.Items(static_cast<std::int32_t>(i));
      for (std::int64_t j = 0; j < s; ++j) {
        TStructureForces* record = ForceRecord2D(structure, j);
        if (!record) break;
        record->Reset();
        // The entry across both lists. With 2 pile rows and 3 nodes each, cable 1, node 2 gives (2
        // + 1) * 3 + 2 = 11: tractions at 22 and 23, forces at 132 to 143, maximum at 11.
        const std::int64_t q = (AOffset + i) * s + j;
        if (!tractions.empty()) {
          record->SetResult(RT::rtTractionN, Item2D(tractions, RowTractionValues2D * q));
          record->SetResult(RT::rtTractionS, Item2D(tractions, RowTractionValues2D * q + 1));
        }
        if (!forces.empty())
          for (std::int64_t k = 0; k < RowForceValues2D; ++k)
            record->SetResult(RowForceTypes2D[k], Item2D(forces, RowForceValues2D * q + k));
        if (!maxima.empty()) record->SetResult(RT::rtTMax, Item2D(maxima, q));
      }
    }
  };
  read(rows, 0);
  // Cables start after the last pile row, so their offset is the number of rows, counted in
  // structures and not in values.
  read(cables, rows.Count());
}

void TResult2DLoader::ReadEmbeddedPileFootForces() {
  TIntegerBlock* nodeBlock = StepIntegerBlock("FOOTFOR");
  if (!nodeBlock || !FResultData) return;
  TFloatBlock* forceBlock = FloatBlockOf(FXXXBinFile.get(), "FOOTFOR");
  // Checked before any foot is added, so a force block of the wrong size leaves the foot data
  // unchanged.
  if (!CheckCount(forceBlock, nodeBlock->Count(), "XXX.FOOTFORR")) return;
  for (const std::int32_t node : IntegerValues(*nodeBlock)) FResultData->AddEmbeddedPileFootDataForNode(node);
  // Without forces the feet added above remain, only without a force value from this method.
  if (!forceBlock) return;
  const std::vector<double> forces = FloatValues(*forceBlock);
  TStructureFootDataList& feet = FResultData->EmbeddedPileFootDataList();
  // Forces are matched to the feet by list position, not by node number, so this relies on the
  // order in which the feet were added. The second condition keeps the index inside the block.
  for (std::int32_t i = 0; i < feet.Count() && i < static_cast<std::int32_t>(forces.size()); ++i)
    feet.Items(i)->SetFNValue(forces[static_cast<std::size_t>(i)]);
}

// --- interfaces, connections, added masses, reactions ------------------------------------

void TResult2DLoader::ReadInterfacePlasticHistory() {
  if (HasErrors() || !FXXXBinFile || !FDataModel->ShouldReadStructures()) return;
  TStructureList& interfaces = FDataModel->GetStructureTypeList(ST::fsInterface);
  TStructureList& discontinuities = FDataModel->GetStructureTypeList(ST::fsDiscontinuity2D);
  const std::int64_t count = std::int64_t{interfaces.Count()} + discontinuities.Count();
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "IPLIHIS");
  if (count == 0 || !block) return;
  const std::int64_t s = FDataModel->GenInfo()->NrSideNodes();
  // An empty block is accepted and gives each point reached below an empty history. A missing
  // block returned earlier and leaves the points as they are.
  if (block->Count() > 0 && !CheckCount(block, InterfaceHistoryValues2D * count * s, "XXX.IPLIHISI")) return;
  const std::vector<std::int32_t> flags = IntegerValues(*block);
  const auto read = [&](TStructureList& AList, std::int64_t AOffset) {
    for (std::int64_t k = 0; k < AList.Count(); ++k) {
      TStructure& structure = *AList.Items(static_cast<std::int32_t>(k));
      // A structure can have fewer points than side nodes. Only the loop is shortened; the step
      // through the block stays s per structure, so the next structure still finds its own flags.
      const std::int64_t points = std::min<std::int64_t>(s, structure.NrStressPoints());
      for (std::int64_t j = 0; j < points; ++j) {
        TStructureStressPoint* point = structure.GetStressPoints(static_cast<std::int32_t>(j));
        if (!point) continue;
        TPlasticPointSet history;
        if (!flags.empty()) {
          // With 4 interfaces and 3 side nodes, discontinuity 1, point 2 gives ((4 + 1) * 3 + 2) *
          // 2 = 34, so its two flags are entries 34 and 35.
          const std::int64_t p = ((AOffset + k) * s + j) * InterfaceHistoryValues2D;
          for (std::int64_t f = 0; f < InterfaceHistoryValues2D; ++f)
            if (Item2D(flags, p + f) != 0) history.Include(InterfaceHistoryStates2D[f]);
        }
        // The set starts empty for each point, so a point whose flags are both 0 gets an empty
        // history rather than keeping its former one.
        point->SetIPLHistory(history);
      }
    }
  };
  read(interfaces, 0);
  read(discontinuities, interfaces.Count());
}

void TResult2DLoader::ReadConnections() {
  if (HasErrors() || !FLXXBinFile || FDataModel->IsNDMEnabled()) return;
  TIntegerBlock* dataBlock = IntegerBlockOf(FLXXBinFile.get(), "CONNECE");
  // No number of connections is known yet, so -1 is passed as the count. The number follows from
  // the block itself: 8 values make 2 connections, and the other blocks are then checked against
  // it.
  if (!CheckBlockSize("LXX", dataBlock, ConnectionValues2D, -1, false)) return;
  const std::int32_t n = dataBlock->Count() / ConnectionValues2D;
  TIntegerBlock* freedomBlock = IntegerBlockOf(FLXXBinFile.get(), "CONNEC2");
  TFloatBlock* parameterBlock = FloatBlockOf(FLXXBinFile.get(), "CONNEC2");
  // Without both parameter blocks the connections cannot be built.
  if (!freedomBlock) return AddUnableToFindError(BlockLabel("LXX", "CONNEC2", btInteger));
  if (!parameterBlock) return AddUnableToFindError(BlockLabel("LXX", "CONNEC2", btFloat));
  // Rotations and moments come from another file than the definition and are optional. When they
  // are absent, the builder gets empty vectors.
  TFloatBlock* rotationBlock = FXXXBinFile ? FloatBlockOf(FXXXBinFile.get(), "ROT_ROT") : nullptr;
  TFloatBlock* momentBlock = FXXXBinFile ? FloatBlockOf(FXXXBinFile.get(), "ROTSPRM") : nullptr;
  CheckBlockSize("LXX", freedomBlock, ConnectionFreedomValues2D, n, false);
  CheckBlockSize("LXX", parameterBlock, ConnectionFreedomValues2D, n, false);
  if (rotationBlock) CheckBlockSize("LXX", rotationBlock, ConnectionRotationValues2D, n, false);
  if (momentBlock) CheckBlockSize("LXX", momentBlock, ConnectionMomentValues2D, n, false);
  // The four checks above do not return on their own, so this line stops the build if one of them
  // reported an error.
  if (HasErrors()) return;
  const std::vector<std::int32_t> data = IntegerValues(*dataBlock);
  const std::vector<std::int32_t> freedom = IntegerValues(*freedomBlock);
  const std::vector<double> parameters = FloatValues(*parameterBlock);
  const std::vector<double> rotations = rotationBlock ? FloatValues(*rotationBlock) : std::vector<double>{};
  const std::vector<double> moments = momentBlock ? FloatValues(*momentBlock) : std::vector<double>{};
  FDataModel->SetStructureExists(ST::fsHingePoint, FDataModel->StructureBuilder().BuildConnections2D(
                                                       data, freedom, parameters, rotations, moments));
  // Runs after the build because the lists by type have to be filled from structures that already
  // exist.
  FDataModel->FillStructureTypeList();
}

void TResult2DLoader::ReadAddedMassWaterLevels() {
  if (HasErrors()) return;
  ReadAddedMassWaterLevelsOf(FWXXBinFile.get());
}

// The caller supplies the map from node number to force record. This method only fills records
// found in it; it adds no entries and takes no ownership.
void TResult2DLoader::ReadReactionForces(std::map<std::int32_t, TStructureForces*>& AForcesByNode) {
  if (HasErrors() || !FXXXBinFile) return;
  TIntegerBlock* nodeBlock = IntegerBlockOf(FXXXBinFile.get(), "BFORCES");
  TFloatBlock* forceBlock = FloatBlockOf(FXXXBinFile.get(), "BFORCES");
  if (!nodeBlock || !forceBlock) return;
  // Two components are needed per node. Comparing the blocks with each other is enough, since the
  // loop runs over the node numbers and reads no model count.
  if (forceBlock->Count() != ReactionValues2D * nodeBlock->Count())
    return AddWrongSizeError("XXX.BFORCESI and XXX.BFORCESR");
  const std::vector<std::int32_t> numbers = IntegerValues(*nodeBlock);
  const std::vector<double> forces = FloatValues(*forceBlock);
  for (std::size_t q = 0; q < numbers.size(); ++q) {
    const auto found = AForcesByNode.find(numbers[q]);
    // A reaction at a node without prescribed displacement is not shown.
    if (found == AForcesByNode.end() || !found->second) continue;
    // Node entry 3 reads forces 6 and 7; the third component is zero because the block holds two
    // per node. The literal 2 stands for ReactionValues2D and has to change together with it.
    found->second->SetResultVector(RV::rtvReactionForce, {forces[2 * q], forces[2 * q + 1], 0.0});
  }
}

}  // namespace qvx
