// The readers of TResult3DLoader that build and fill the load-like structures
// of a 3D step and complete its other structures: point, line and surface
// loads with their load vectors, the moved coordinates of dynamic loads,
// prescribed displacements with their reaction forces, water loads, hinge
// connections, rigid bodies, the prestress of anchors and cables, the
// discharge and head of drains and the water levels of added masses.
//
// Structures the step builds through the model's structure builder replace
// those of their kind; the per-type lists are filled again afterwards so that
// they never hold a structure the builder has freed.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"

namespace qvx {

// Short names of the result types and structure types the readers below use.
using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

namespace result_3d_loads {

// A load vector longer than this switches its structure on.
inline constexpr double LoadThreshold = 1e-5;
// Values per record of "DISPLA2" (node number, ux, uy, uz) and per connection.
inline constexpr std::size_t DisplacementRecordValues = 4;
// The first four values are laid out as in "DISPLA2"; the remaining three are stepped over.
inline constexpr std::size_t DynamicDisplacementPhaseRecordValues = 7;
inline constexpr std::int64_t ConnectionValues = 3;
inline constexpr std::int64_t ConnectionFreedomValues = 6;
// The integer and float blocks of "CONNEC3" must describe as many connections as "CONNECC". Two
// connections need 6, 12 and 36 values.
inline constexpr std::int64_t ConnectionParameterValues = 18;

// Turns a missing block into an empty list, so that callers can treat optional blocks like empty
// ones.
std::vector<double> ValuesOf(TFloatBlock* ABlock) {
  return ABlock ? TBaseResultLoader::FloatValues(*ABlock) : std::vector<double>{};
}
std::vector<std::int32_t> ValuesOf(TIntegerBlock* ABlock) {
  return ABlock ? TBaseResultLoader::IntegerValues(*ABlock) : std::vector<std::int32_t>{};
}

// The vector at APosition, the zero vector for an empty list.
TQvxPointRec VectorAt(const std::vector<double>& AValues, std::size_t APosition) {
  // All three components must fit: in a list of 6 values position 3 is the last one accepted, and
  // position 4 gives zero. Adding to the position avoids subtracting from an unsigned size, which
  // would wrap for an empty list.
  if (APosition + 2 >= AValues.size()) return {};
  return {AValues[APosition], AValues[APosition + 1], AValues[APosition + 2]};
}

// The structures of a type in the order of the structure list.
std::vector<TStructure*> StructuresOfType(TStructureList& AList, ST AType) {
  // The result is a list of its own holding plain pointers. Collect it after the builder has run,
  // since it does not follow later changes of the structure list.
  std::vector<TStructure*> result;
  for (TStructure* structure : AList)
    if (structure && structure->StructureType() == AType) result.push_back(structure);
  return result;
}

// The node number a float value names, rounded half to even; nullopt for a
// value that is not finite or does not lie in 1 .. ANodeCount.
std::optional<std::int32_t> DisplacementNodeOf(double AValue, std::int32_t ANodeCount) {
  // Tested ahead of the cast, because converting a NaN or a value out of range to an integer is
  // undefined in C++.
  if (!std::isfinite(AValue)) return std::nullopt;
  // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, while 0.4 becomes 0 and is
  // refused below.
  const double rounded = std::nearbyint(AValue);
  if (rounded < 1.0 || rounded > static_cast<double>(ANodeCount)) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace result_3d_loads

using namespace result_3d_loads;

// --- load vectors ------------------------------------------------------------------------

bool TResult3DLoader::ReadLoads(ST AStructureType, TFloatBlock* ALoads, TFloatBlock* AApplied, TFloatBlock* ADynamic,
                                TFloatBlock* APrevious, TIntegerBlock* AMovingPaths) {
  // Matches the load blocks to the structures purely by order: structure after structure, node
  // after node. All sizes are checked before the first structure is touched, so a false result
  // leaves the structures as they were.
  if (HasErrors() || !ALoads) return false;
  const std::vector<TStructure*> structures = StructuresOfType(FDataModel->StructureList(), AStructureType);
  std::int64_t n = 0;
  for (const TStructure* structure : structures) n += structure->Nodes().Count();
  // A node has either 3 values, a force, or 6, a force and a moment. For 10 nodes the block must
  // have 30 or 60 values.
  const std::int64_t length = ALoads->Count();
  if (n == 0 || (length != 3 * n && length != 6 * n)) {
    AddError(TranslateText("The number of loads differs from the number of expected loads."));
    return false;
  }
  // Missing and empty blocks count as fitting; their vectors then become zero.
  const auto differs = [length](TFloatBlock* ABlock) {
    return ABlock && ABlock->Count() > 0 && ABlock->Count() != length;
  };
  if (differs(AApplied)) {
    AddError(TranslateText("The number of applied loads differs from the number of expected loads."));
    return false;
  }
  if (differs(ADynamic)) {
    AddError(TranslateText("The number of dynamic loads differs from the number of expected loads."));
    return false;
  }
  // A previous block that is present must have the full length; for this one, an empty block is a
  // mismatch.
  if (APrevious && APrevious->Count() != length) {
    AddError(TranslateText("The number of previous loads differs from the number of expected loads."));
    return false;
  }
  // Two path numbers per structure, not per node.
  if (AMovingPaths && AMovingPaths->Count() != 2 * static_cast<std::int64_t>(structures.size())) {
    AddError(TranslateText("Wrong number of moving load paths."));
    return false;
  }
  const std::vector<double> loads = ValuesOf(ALoads);
  const std::vector<double> applied = ValuesOf(AApplied);
  const std::vector<double> previous = ValuesOf(APrevious);
  const std::vector<double> dynamic = ValuesOf(ADynamic);
  const std::vector<std::int32_t> paths = ValuesOf(AMovingPaths);
  // Either 3 or 6 by the check above. The division leaves no remainder.
  const std::size_t stride = static_cast<std::size_t>(length / n);
  // Both positions run on across the structures: p counts load values, m path numbers.
  std::size_t p = 0;
  std::size_t m = 0;
  for (TStructure* structure : structures) {
    // The structure starts switched off without records; any node with a load above the threshold
    // switches it on again below.
    structure->SetEnabled(false);
    structure->Forces().Clear();
    if (AMovingPaths) {
      // Both numbers of the pair must be zero or more. The flag is set here but not cleared for
      // the other structures.
      if (paths[m] >= 0 && paths[m + 1] >= 0)
        if (auto* load = dynamic_cast<TStructureLoad*>(structure)) load->SetIsMovingLoad(true);
      m += 2;
    }
    for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i) {
      auto record = std::make_unique<TStructureForces>(structure->GetConnec(i), structure);
      bool active = false;
      // Reads at the current p, which it sees by reference. A single vector above the threshold,
      // be it a current, applied, previous or dynamic one, makes the node active.
      const auto set = [&](RV AType, const std::vector<double>& AValues, std::size_t AOffset) {
        const TQvxPointRec v = VectorAt(AValues, p + AOffset);
        record->SetResultVector(AType, v);
        active = active || v.Length() > LoadThreshold;
      };
      set(RV::rtvLoad, loads, 0);
      set(RV::rtvAppliedLoad, applied, 0);
      set(RV::rtvPrevLoad, previous, 0);
      set(RV::rtvDynamicLoad, dynamic, 0);
      // With 6 values per node the moment follows the force. They count for the threshold as well,
      // so a pure moment also switches the structure on.
      if (stride == 6) {
        set(RV::rtvMoment, loads, 3);
        set(RV::rtvAppliedMoment, applied, 3);
        set(RV::rtvPrevMoment, previous, 3);
        set(RV::rtvDynamicMoment, dynamic, 3);
      }
      // Advances for inactive nodes too, as the blocks hold values for every node.
      p += stride;
      if (active) structure->SetEnabled(true);
      // The record's ownership passes to the force list, so it must not be used after this line.
      // One is added per node, which keeps record i and node i together.
      structure->Forces().Add(std::move(record));
    }
  }
  return true;
}

// Used when a step has no loads of a kind. The structures stay in the model, but their records are
// dropped and they are switched off, so loads of another step do not linger.
void TResult3DLoader::DisableStructuresOfType(ST AStructureType) {
  for (TStructure* structure : FDataModel->StructureList())
    if (structure && structure->StructureType() == AStructureType) {
      structure->Forces().Clear();
      structure->SetEnabled(false);
    }
}

// --- point loads and moved coordinates ---------------------------------------------------

void TResult3DLoader::ReadPointLoads() {
  // Builds the point loads from their node numbers first and fills them with load vectors
  // afterwards, as ReadLoads counts the nodes of the structures that exist by then.
  if (HasErrors() || FDataModel->IsTessik() || !FLXXBinFile) return;
  const TCallType callType = FDataModel->CallType();
  TBinaryFile* step = FXXXBinFile.get();
  TBinaryFile* phase = FLXXBinFile.get();
  TIntegerBlock* paths = IntegerBlockOf(phase, "MVLOAD1");
  TFloatBlock* loads = nullptr;
  // With a step file the loads come from there and nowhere else. The phase file supplies them in
  // the two preview calls without a step.
  if (step) loads = FloatBlockOf(step, "FSLOAD1");
  else if (callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview)
    loads = FloatBlockOf(phase, "FSLOAD1");
  TFloatBlock* applied = FloatBlockOf(step, "APLOAD1");
  TFloatBlock* previous = FloatBlockOf(step, "FSLOA01");
  TFloatBlock* dynamic = FloatBlockOf(step, "DYLOAD1");
  TIntegerBlock* nodes = IntegerBlockOf(step, "FSLOA1C");
  // The step's own list of loaded nodes takes precedence over the one of the phase.
  if (!nodes) nodes = IntegerBlockOf(phase, "FSLOA1C");
  if (nodes && nodes->Count() > 0) {
    const std::vector<std::int32_t> values = IntegerValues(*nodes);
    TStructureBuilder& builder = FDataModel->StructureBuilder();
    // The values are a local list, which stays alive until the build below has finished.
    builder.SetPointLoads(values);
    FDataModel->SetStructureExists(ST::fsPointLoad, builder.BuildPointLoads());
    FDataModel->FillStructureTypeList();
  }
  // Without loads the structures are switched off, except for a generated mesh, where they remain
  // as they are.
  if (loads && loads->Count() > 0) ReadLoads(ST::fsPointLoad, loads, applied, dynamic, previous, paths);
  else if (callType != TCallType::cltGeneratedMesh) DisableStructuresOfType(ST::fsPointLoad);
}

// Belongs after the point and line loads have been read, because the fallback works on enabled
// structures and on the records ReadLoads adds.
void TResult3DLoader::ReadDynamicLoadCoordinates() {
  if (HasErrors()) return;
  struct TMovedBlock {
    const char* Name;
    ST Type;
  };
  static constexpr TMovedBlock blocks[] = {{"CODYNL1", ST::fsPointLoad}, {"CODYNL3", ST::fsLineLoad}};
  for (const TMovedBlock& row : blocks) {
    const ST kinds[] = {row.Type};
    // When the reader reports success, the fallback for this kind is skipped. Otherwise the loads
    // are taken to stand at their nodes, and the node coordinates serve as moved coordinates.
    if (ReadStructureFloatBlock(row.Name, kinds, GetFloatVectorReaderFunc(RV::rtvMovedCoordinate))) continue;
    for (TStructure* structure : FDataModel->GetStructureTypeList(row.Type)) {
      if (!structure->Enabled()) continue;
      // The smaller count bounds the loop, so a structure with fewer records than nodes is not
      // read past its end.
      const std::int32_t count = std::min(structure->Nodes().Count(), structure->Forces().Count());
      for (std::int32_t i = 0; i < count; ++i)
        if (const TNode node = structure->Nodes().Items(i))
          structure->Forces().Items(i)->SetResultVector(RV::rtvMovedCoordinate, node.Coord());
    }
  }
}

// --- prescribed displacements ------------------------------------------------------------

void TResult3DLoader::ReadPrescribedDisplacements() {
  if (HasErrors()) return;
  // Prefers the step file and turns to the phase file when the step has no such block.
  const auto lookup = [this](const char* AName) {
    TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), AName);
    return block ? block : FloatBlockOf(FLXXBinFile.get(), AName);
  };
  const TNodeList& nodes = FDataModel->Nodes();
  // Ascending node numbers, so that the structures get the same numbers on every run.
  std::map<std::int32_t, TQvxPointRec> displacements;
  // Records of node number, ux, uy, uz (and ARecordValues - 4 values that do not
  // concern the displacement); a node named twice gets the sum.
  const auto add = [&](const std::vector<double>& AValues, std::size_t ARecordValues) {
    // An incomplete record at the end is ignored: 10 values in records of 4 give two records and
    // leave two values unread.
    for (std::size_t r = 0; r + ARecordValues <= AValues.size(); r += ARecordValues) {
      const std::optional<std::int32_t> number = DisplacementNodeOf(AValues[r], nodes.Count());
      if (!number) continue;
      // The first access creates the entry, later ones add to it. A static ux of 0.01 and a
      // dynamic one of 0.02 at the same node end as 0.03.
      TQvxPointRec& sum = displacements[*number];
      sum = sum + TQvxPointRec{AValues[r + 1], AValues[r + 2], AValues[r + 3]};
    }
  };
  add(ValuesOf(lookup("DISPLA2")), DisplacementRecordValues);
  // The dynamic prescribed displacements add to the static ones of their nodes.
  // The step file writes them in records of 4 values, the phase file in 7.
  if (TFloatBlock* dynamic = FloatBlockOf(FXXXBinFile.get(), "DYDISP2"))
    add(ValuesOf(dynamic), DisplacementRecordValues);
  else if (TFloatBlock* phaseDynamic = FloatBlockOf(FLXXBinFile.get(), "DYDISP2"))
    add(ValuesOf(phaseDynamic), DynamicDisplacementPhaseRecordValues);
  // Remembers the force record by node number, so that a reaction force lands on the structure
  // that prescribes the displacement there.
  std::map<std::int32_t, TStructureForces*> forcesByNode;
  std::int32_t count = 0;
  for (const auto& [number, displacement] : displacements) {
    // The test is made on the sum of all contributions, not on the single ones.
    if (!TStructurePrescribedDisplacement::HasPrescribedValue(displacement)) continue;
    ++count;
    const TNode node = nodes.Get(number);
    // A number that names no node makes no structure; the later ones keep their numbers.
    if (!node) continue;
    forcesByNode[number] = AddPrescribedDisplacementStructure(count, node, number, &displacement);
  }
  ReadReactionForces(forcesByNode);
}

// Adds the reaction to the record a node already has, or makes a structure for a node that has a
// reaction but no prescribed displacement. New records are entered into AForcesByNode as well.
void TResult3DLoader::ReadReactionForces(std::map<std::int32_t, TStructureForces*>& AForcesByNode) {
  if (HasErrors() || !FXXXBinFile) return;
  // Two blocks share this name: the integer one lists the nodes, the float one their forces.
  // Without both there is nothing to assign.
  TIntegerBlock* nodeBlock = IntegerBlockOf(FXXXBinFile.get(), "BFORCES");
  TFloatBlock* forceBlock = FloatBlockOf(FXXXBinFile.get(), "BFORCES");
  if (!nodeBlock || !forceBlock) return;
  // Three force components per node; 4 nodes need 12 values.
  if (forceBlock->Count() != 3 * static_cast<std::int64_t>(nodeBlock->Count())) {
    AddWrongSizeError("XXX.BFORCESI and XXX.BFORCESR");
    return;
  }
  const std::vector<std::int32_t> numbers = IntegerValues(*nodeBlock);
  const std::vector<double> forces = FloatValues(*forceBlock);
  const TNodeList& nodes = FDataModel->Nodes();
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const std::int32_t number = numbers[k];
    auto found = AForcesByNode.find(number);
    if (found == AForcesByNode.end()) {
      const TNode node = nodes.Get(number);
      // A reaction at a node the mesh does not have is not shown.
      if (!node) continue;
      // The null pointer tells that no displacement is prescribed at this node.
      TStructureForces* record = AddPrescribedDisplacementStructure(static_cast<std::int32_t>(AForcesByNode.size()) + 1,
                                                                    node, number, nullptr);
      // Entered at once, so that a node named again finds this record and gets no second
      // structure. Its later force then replaces the earlier one.
      found = AForcesByNode.emplace(number, record).first;
    }
    found->second->SetResultVector(RV::rtvReactionForce, {forces[3 * k], forces[3 * k + 1], forces[3 * k + 2]});
  }
}

// --- water loads -------------------------------------------------------------------------

void TResult3DLoader::ReadWaterLoads() {
  // Looks in the step file first and in FWXXBinFile second, then rebuilds the water load
  // structures and gives each node one record.
  if (HasErrors() || FDataModel->IsTessik()) return;
  TIntegerBlock* nodeBlock = nullptr;
  TFloatBlock* loadBlock = nullptr;
  if (FXXXBinFile) {
    nodeBlock = IntegerBlockOf(FXXXBinFile.get(), "FSEWPRC");
    loadBlock = FloatBlockOf(FXXXBinFile.get(), "FSEWPRS");
    // The fallback name is the one of the node block, looked up among the float blocks, and is
    // tried when the hidden setting is on.
    if (!loadBlock && GetHiddenSetting("VISTAR_READ_WATERLOADS_TRY_FSEWPRCR"))
      loadBlock = FloatBlockOf(FXXXBinFile.get(), "FSEWPRC");
    // Nodes without loads are an error, and the second file is then not consulted.
    if (nodeBlock && !loadBlock) {
      AddUnableToFindError("XXX.FSEWPRSR");
      return;
    }
  }
  // Reached when the step is missing or names no nodes. Both blocks are taken anew, so nodes and
  // loads come from the same file.
  if (!nodeBlock && FWXXBinFile) {
    nodeBlock = IntegerBlockOf(FWXXBinFile.get(), "FSEWPRC");
    loadBlock = FloatBlockOf(FWXXBinFile.get(), "FSEWPRS");
    if (nodeBlock && !loadBlock) {
      AddUnableToFindError("WXX.FSEWPRSR");
      return;
    }
  }
  if (!nodeBlock || nodeBlock->Count() == 0) return;
  const std::vector<std::int32_t> nodes = IntegerValues(*nodeBlock);
  const std::vector<double> loads = ValuesOf(loadBlock);
  TStructureBuilder& builder = FDataModel->StructureBuilder();
  // The structures are built and the type lists refilled before the loop below collects them,
  // which it does from the new structure list.
  builder.SetWDistLoads(nodes);
  FDataModel->SetStructureExists(ST::fsWDistLoad, builder.BuildWDistLoads());
  FDataModel->FillStructureTypeList();
  std::size_t p = 0;
  // The position p runs on across structures: after one with 8 nodes the next begins at 24.
  for (TStructure* structure : StructuresOfType(FDataModel->StructureList(), ST::fsWDistLoad))
    for (std::int32_t j = 0; j < structure->Nodes().Count(); ++j, p += 3) {
      auto record = std::make_unique<TStructureForces>(structure->GetConnec(j), structure);
      // A load block that ends early leaves the remaining records without a load, yet they are
      // still added, so a node keeps its record.
      if (p + 2 < loads.size()) {
        record->SetResultVector(RV::rtvWaterLoadRaw, VectorAt(loads, p));
        // The water load starts as a copy of the raw vector; the two are separate results of the
        // record.
        record->SetResultVector(RV::rtvWaterLoad, record->GetResultVector(RV::rtvWaterLoadRaw));
      }
      structure->Forces().Add(std::move(record));
    }
}

// --- connections and rigid bodies --------------------------------------------------------

void TResult3DLoader::ReadConnections() {
  if (HasErrors() || !FLXXBinFile) return;
  TIntegerBlock* data = IntegerBlockOf(FLXXBinFile.get(), "CONNECC");
  if (!data || data->Count() == 0) return;
  TIntegerBlock* freedom = IntegerBlockOf(FLXXBinFile.get(), "CONNEC3");
  TFloatBlock* parameters = FloatBlockOf(FLXXBinFile.get(), "CONNEC3");
  // The division drops a remainder, which the first check reports: 7 values give 2 connections and
  // a wrong size.
  const std::int64_t connections = data->Count() / ConnectionValues;
  bool sized = true;
  // Notes a mismatch and carries on, so that one pass reports all blocks that do not fit. The
  // method ends after the last check.
  const auto check = [&](bool AFits, const char* ALabel) {
    if (AFits) return;
    AddWrongSizeError(ALabel);
    sized = false;
  };
  check(data->Count() % ConnectionValues == 0, "LXX.CONNECCI");
  if (freedom) {
    check(freedom->Count() % ConnectionFreedomValues == 0, "LXX.CONNEC3I");
    check(connections == freedom->Count() / ConnectionFreedomValues, "LXX.CONNEC3I");
  }
  if (parameters) {
    check(parameters->Count() % ConnectionParameterValues == 0, "LXX.CONNEC3R");
    check(connections == parameters->Count() / ConnectionParameterValues, "LXX.CONNEC3R");
  }
  if (!sized) return;
  const std::vector<std::int32_t> dataValues = IntegerValues(*data);
  // Both blocks are optional; a missing one reaches the builder as an empty list.
  const std::vector<std::int32_t> freedomValues = ValuesOf(freedom);
  const std::vector<double> parameterValues = ValuesOf(parameters);
  FDataModel->SetStructureExists(
      ST::fsHingePoint, FDataModel->StructureBuilder().BuildConnections(dataValues, freedomValues, parameterValues));
  FDataModel->FillStructureTypeList();
}

// Groups the pairs of node number and body number by body. The values 12, 1, 15, 1, 7, 2 give body
// 1 the nodes 12 and 15 and body 2 the node 7. Without the block the map is empty but still
// returned, so the result is not null.
std::unique_ptr<std::map<std::int32_t, std::vector<std::int32_t>>> TResult3DLoader::ReadRigidBodyNodeIds() {
  auto bodies = std::make_unique<std::map<std::int32_t, std::vector<std::int32_t>>>();
  if (auto pairs = TBlockLoader::LoadIntegers("RIGBODN", FXXXBinFile.get(), 1))
    for (std::size_t k = 0; 2 * k + 1 < pairs->size(); ++k) (*bodies)[(*pairs)[2 * k + 1]].push_back((*pairs)[2 * k]);
  return bodies;
}

// The order is binding: old bodies out, configurations and results rebuilt, new bodies built from
// them, and the node data attached last. Until the configurations and nodes are both found,
// nothing in the model is changed.
void TResult3DLoader::ReadRigidBodies() {
  if (HasErrors()) return;
  auto configurations = TBlockLoader::LoadDoubles("RIGBODC", FLXXBinFile.get(), 1);
  if (!configurations) return;
  auto rigidNodes = TBlockLoader::LoadIntegers("RIGBODN", FXXXBinFile.get(), 2);
  // The phase file's node list serves when the step has none. Without either, the present bodies
  // stay.
  if (!rigidNodes) rigidNodes = TBlockLoader::LoadIntegers("RIGBODN", FLXXBinFile.get(), 2);
  if (!rigidNodes) return;
  auto results = TBlockLoader::LoadDoubles("RIGINFO", FXXXBinFile.get(), 1);
  auto dynamics = TBlockLoader::LoadDoubles("RIG_DYN", FXXXBinFile.get(), 1);
  auto previous = TBlockLoader::LoadDoubles("PRRIGBD", FXXXBinFile.get(), 1);
  // Keeps a missing block apart from an empty one. The spans point into the loaded lists, which
  // live until the method ends.
  const auto optional = [](const std::unique_ptr<std::vector<double>>& AList) {
    return AList ? std::optional<std::span<const double>>(*AList) : std::nullopt;
  };
  TRigidBodyInfo& info = FDataModel->RigidBodyInfo();
  // The bodies refer to the configurations and results about to be replaced.
  FDataModel->StructureList().RemoveFromList(ST::fsRigidBody);
  // Refilled right after the removal, so that the type lists do not keep the removed bodies while
  // the new ones are being prepared.
  FDataModel->FillStructureTypeList();
  info.RebuildRigidBodyConfigurations(*configurations);
  // Missing results are passed as an empty span, while missing previous or dynamic values are
  // passed as no value at all.
  info.RebuildRigidBodyResults(results ? std::span<const double>(*results) : std::span<const double>{},
                               optional(previous), optional(dynamics), FDataModel->GenInfo()->Gravity());
  auto entities = TBlockLoader::LoadIntegers("RIGENTS", FLXXBinFile.get(), 1);
  auto bodies = ReadRigidBodyNodeIds();
  FDataModel->SetStructureExists(ST::fsRigidBody,
                                 FDataModel->StructureBuilder().BuildRigidBodies(bodies.get(), entities.get(), info));
  FDataModel->FillStructureTypeList();
  // Comes last because it is given the structure list, which by now contains the new bodies.
  info.Rebuild(*rigidNodes, FDataModel->Nodes(), FDataModel->SoilElementList(), FDataModel->StructureList());
}

// --- surface and line loads --------------------------------------------------------------

void TResult3DLoader::ReadLoadsOfKind(ST AStructureType, const TDistributedLoadBlockNames& ABlocks,
                                      void (TStructureBuilder::*ASet)(std::span<const std::int32_t>),
                                      bool (TStructureBuilder::*ABuild)()) {
  // Shared by the surface and line loads. The two member pointers choose the builder functions,
  // and they must belong to AStructureType, since ReadLoads then searches for structures of that
  // type.
  if (HasErrors() || !FLXXBinFile) return;
  const TCallType callType = FDataModel->CallType();
  const bool preview = callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview;
  TBinaryFile* step = FXXXBinFile.get();
  TBinaryFile* phase = FLXXBinFile.get();
  TIntegerBlock* definition = IntegerBlockOf(phase, ABlocks.Definition);
  TFloatBlock* loads = nullptr;
  // As for the point loads, the phase file supplies loads only in a preview without a step.
  if (step) loads = FloatBlockOf(step, ABlocks.Loads);
  else if (preview) loads = FloatBlockOf(phase, ABlocks.Loads);
  TFloatBlock* applied = FloatBlockOf(step, ABlocks.Applied);
  TFloatBlock* previous = FloatBlockOf(step, ABlocks.Previous);
  TFloatBlock* dynamic = FloatBlockOf(step, ABlocks.Dynamic);
  // A kind without moving loads passes a null name, which must not reach the block search.
  TIntegerBlock* paths = ABlocks.MovingPaths ? IntegerBlockOf(phase, ABlocks.MovingPaths) : nullptr;
  // The structures are rebuilt in a preview alone. In the other calls the loads go to those the
  // model already has, and ReadLoads checks that their node count fits.
  if (preview && definition && definition->Count() > 0) {
    const std::vector<std::int32_t> values = IntegerValues(*definition);
    TStructureBuilder& builder = FDataModel->StructureBuilder();
    (builder.*ASet)(values);
    FDataModel->SetStructureExists(AStructureType, (builder.*ABuild)());
    FDataModel->FillStructureTypeList();
  }
  if (loads && loads->Count() > 0) ReadLoads(AStructureType, loads, applied, dynamic, previous, paths);
  else if (callType != TCallType::cltGeneratedMesh) DisableStructuresOfType(AStructureType);
}

void TResult3DLoader::ReadDistributedLoads() {
  // The null at the end means that surface loads have no moving paths.
  static constexpr TDistributedLoadBlockNames blocks{"FSDLOAC", "FSDLOAD", "APDLOAD", "FSDLOA0", "DYDLOAD", nullptr};
  ReadLoadsOfKind(ST::fsDistLoad, blocks, &TStructureBuilder::SetDistLoads, &TStructureBuilder::BuildDistLoads);
}

void TResult3DLoader::ReadLineLoads() {
  // Line loads do have moving paths, two numbers per structure, which ReadLoads checks and uses.
  static constexpr TDistributedLoadBlockNames blocks{"FSLOA3C", "FSLOAD3", "APLOAD3", "FSLOA03", "DYLOAD3", "MVLOAD3"};
  ReadLoadsOfKind(ST::fsLineLoad, blocks, &TStructureBuilder::SetLineLoads, &TStructureBuilder::BuildLineLoads);
}

// --- prestress ---------------------------------------------------------------------------

void TResult3DLoader::ReadStructurePrestress(ST AStructureType, const std::string& ABlockName) {
  // The block holds a pair per structure in list order: a switch and the prestress. A pair 1, 250
  // sets 250, a pair 0, 250 sets 0.
  if (HasErrors() || !FLXXBinFile) return;
  TFloatBlock* block = FloatBlockOf(FLXXBinFile.get(), ABlockName);
  if (!block || block->Count() == 0) return;
  TStructureList& list = FDataModel->GetStructureTypeList(AStructureType);
  // The exact size is needed since the pairs are matched by position and carry no structure
  // number.
  if (block->Count() != 2 * static_cast<std::int64_t>(list.Count())) {
    AddWrongSizeError("LXX." + block->FullName());
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const std::size_t p = 2 * static_cast<std::size_t>(i);
    list.Items(i)->SetPreStress(values[p] > 0 ? values[p + 1] : 0.0);
  }
}

void TResult3DLoader::ReadCablePrestress() {
  // Unlike ReadStructurePrestress, this finds the pair by chain number, so all cables of a chain
  // get the same prestress and the block may hold more chains than there are cables.
  if (HasErrors() || !FLXXBinFile) return;
  TFloatBlock* block = FloatBlockOf(FLXXBinFile.get(), "PRSTRCA");
  if (!block || block->Count() == 0) return;
  const std::vector<double> values = FloatValues(*block);
  const std::int64_t n = static_cast<std::int64_t>(values.size() / 2);
  if (n == 0) return;
  for (TStructure* cable : FDataModel->GetStructureTypeList(ST::fsCable3D)) {
    // Chains count from one: chain 2 has index 1 and reads the values 2 and 3.
    const std::int64_t k = static_cast<std::int64_t>(cable->ChainNo()) - 1;
    // A cable without chain has no pair.
    if (k < 0) continue;
    // Ends at the first chain beyond the block. Cables handled before it keep the prestress they
    // were given.
    if (k >= n) {
      AddWrongSizeError("LXX." + block->FullName());
      return;
    }
    // A pair that is switched off leaves the cable's prestress as it is and does not set zero.
    if (values[static_cast<std::size_t>(2 * k)] > 0) cable->SetPreStress(values[static_cast<std::size_t>(2 * k + 1)]);
  }
}

// --- drains and added masses -------------------------------------------------------------

void TResult3DLoader::ReadDrainDischarges() {
  if (HasErrors() || !FXXXBinFile) return;
  const std::vector<double> lineDrains = ValuesOf(FloatBlockOf(FXXXBinFile.get(), "DRAINLD"));
  const std::vector<double> surfaceDrains = ValuesOf(FloatBlockOf(FXXXBinFile.get(), "DRAINSD"));
  // With neither block in the step, the drains keep their discharges. If one is present, the
  // drains of the other kind are set to zero.
  if (lineDrains.empty() && surfaceDrains.empty()) return;
  // Chain n reads position n - 1; a chain of zero or beyond the list gives no discharge.
  const auto discharge = [](const std::vector<double>& AValues, std::int64_t AChain) {
    return AChain >= 1 && AChain <= static_cast<std::int64_t>(AValues.size())
               ? AValues[static_cast<std::size_t>(AChain - 1)]
               : 0.0;
  };
  for (TStructure* structure : FDataModel->StructureList())
    if (auto* drain = dynamic_cast<TStructureDrain*>(structure))
      drain->SetTotalDischarge(discharge(lineDrains, drain->ChainNo()));
  // A second pass with the other list, as line and surface drains number their chains in blocks of
  // their own.
  for (TStructure* structure : FDataModel->StructureList())
    if (auto* drain = dynamic_cast<TStructureSurfaceDrain*>(structure))
      drain->SetTotalDischarge(discharge(surfaceDrains, drain->ChainNo()));
}

void TResult3DLoader::ReadDrainHeads() {
  if (HasErrors() || !FWXXBinFile) return;
  const std::vector<std::int32_t> active = ValuesOf(IntegerBlockOf(FWXXBinFile.get(), "DRAINLA"));
  const std::vector<double> heads = ValuesOf(FloatBlockOf(FWXXBinFile.get(), "DRAINLH"));
  // Both lists are required; if one is missing, the drains keep their state and their heads.
  if (active.empty() || heads.empty()) return;
  for (TStructure* structure : FDataModel->GetStructureTypeList(ST::fsDrain)) {
    const std::int64_t c = structure->ChainNo();
    // This is the first of two conditions: the chain must be marked active, and below it must have
    // a head too. With the marks 0, 1, 1 and two heads, chain 1 is off though its head is set,
    // chain 2 is on, and chain 3 is switched off for want of a head.
    structure->SetEnabled(c >= 1 && c <= static_cast<std::int64_t>(active.size()) &&
                          active[static_cast<std::size_t>(c - 1)] != 0);
    auto* drain = dynamic_cast<TStructureDrain*>(structure);
    if (drain && c >= 1 && c <= static_cast<std::int64_t>(heads.size()))
      drain->SetHead(heads[static_cast<std::size_t>(c - 1)]);
    else structure->SetEnabled(false);
  }
}

void TResult3DLoader::ReadAddedMassWaterLevels() {
  // The water levels are taken from FWXXBinFile, the file that also holds the drain heads.
  if (HasErrors()) return;
  ReadAddedMassWaterLevelsOf(FWXXBinFile.get());
}

}  // namespace qvx
