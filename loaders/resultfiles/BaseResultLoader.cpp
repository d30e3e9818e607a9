/*
 * Holds the reading steps that result loaders share: find a named block in a binary file, hold its
 * count against the nodes, elements or structures of the model, and copy the values into result
 * buffers, nodes or structure records. A wrong size is recorded as a message and nothing of that
 * block is stored; several steps return at once when an error is already recorded, while values
 * stored earlier stay. Blocks are addressed by position (element, point, node index), whereas the
 * buffers are addressed by ID. Order counts: total displacements must be in their buffer before
 * UpdateNodeCoordinates, and stresses and the largest sigma 1 before CalculateOCR1.
 */
#include "loaders/resultfiles/BaseResultLoader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "core/Translate.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "loaders/resultfiles/ResultLoaderWalks.h"
#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StrainBuffer.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "runtime/Format.h"

namespace qvx {

namespace base_result_loader {

// Values of a float block past this count are not trusted to be read into memory at once.
inline constexpr std::int64_t MaxValuesPerPoint = 64;

// The count e × n × v without overflow; -1 when it does not fit.
std::int64_t ExpectedCount(std::int64_t AElements, std::int64_t APoints, std::int64_t AValues) {
  // The upper limit is the int32 range in which a block gives its own count. For example, 1000
  // elements × 12 points × 6 values gives 72000, while 200000000 × 12 × 1 exceeds 2147483647 and
  // gives -1, which ReadSoilStress reports as a wrong size.
  if (AElements < 0 || APoints < 0 || AValues < 0 || AValues > MaxValuesPerPoint) return -1;
  const std::int64_t count = AElements * APoints * AValues;
  return count > std::numeric_limits<std::int32_t>::max() ? -1 : count;
}

}  // namespace base_result_loader

using namespace base_result_loader;

TBaseResultLoader::TBaseResultLoader(TDataModel* ADataModel) : TBaseLoader_Virtual(ADataModel) {
  // Indexed by the element code that the SAFETYC block stores; a code left at fsNone is passed
  // over by ReadSafetyData.
  FStructureTypes.fill(TStructureType::fsNone);
  FStructureTypes[0] = TStructureType::fsSoil;
  FStructureTypes[1] = TStructureType::fsFixedAnchor;
  FStructureTypes[3] = TStructureType::fsNodeToNodeAnchor;
  FStructureTypes[7] = TStructureType::fsInterface;
}

TBaseResultLoader::~TBaseResultLoader() = default;

std::string TBaseResultLoader::ErrorText() const {
  std::string text;
  for (const std::string& message : FErrorList) text += message + "\r\n";
  return text;
}

// The file kind, a dot, the block name and a type letter: "XXX", "CONTRRV" and btFloat give
// "XXX.CONTRRVR"; an integer block ends in "I".
std::string TBaseResultLoader::BlockLabel(std::string_view AFileKind, std::string_view ABlockName, TBlockType AType) {
  std::string label(AFileKind);
  label += '.';
  label += ABlockName;
  label += AType == btInteger ? 'I' : 'R';
  return label;
}

std::vector<double> TBaseResultLoader::FloatValues(TFloatBlock& ABlock) { return ABlock.ToArray(); }

std::vector<std::int32_t> TBaseResultLoader::IntegerValues(TIntegerBlock& ABlock) { return ABlock.ToArray(); }

// Node numbers can be stored as floats: 11.9999 gives 12, whereas 0.4 rounds to 0 and is refused,
// as are NaN and infinities. The range is tested on the double because casting a value outside
// int32 is undefined. ANumber is left as it was when the result is false.
bool TBaseResultLoader::NodeNumberOf(double AValue, std::int32_t& ANumber) {
  if (!std::isfinite(AValue)) return false;
  const double rounded = std::nearbyint(AValue);
  if (rounded < 1.0 || rounded > std::numeric_limits<std::int32_t>::max()) return false;
  ANumber = static_cast<std::int32_t>(rounded);
  return true;
}

void TBaseResultLoader::AddWrongSizeError(const std::string& ALabel) {
  AddError(Format(TranslateText("Wrong size of %s"), {ALabel}));
}

void TBaseResultLoader::AddUnableToFindError(const std::string& ALabel) {
  AddError(Format(TranslateText("Unable to find %s"), {ALabel}));
}

TFloatBlock* TBaseResultLoader::FloatBlockOf(TBinaryFile* AFile, const std::string& ABlockName) {
  // Null without a file, and also when the block found is not of the float class, so callers need
  // one test only.
  return AFile ? dynamic_cast<TFloatBlock*>(AFile->GetByName(ABlockName, btFloat)) : nullptr;
}

TIntegerBlock* TBaseResultLoader::IntegerBlockOf(TBinaryFile* AFile, const std::string& ABlockName) {
  return AFile ? dynamic_cast<TIntegerBlock*>(AFile->GetByName(ABlockName, btInteger)) : nullptr;
}

void TBaseResultLoader::ReadExcessPorePressureExtremes(const std::string& ABlockName, bool APhase) {
  TBufNodeSPValueData& minimum = APhase ? FResultData->PExcessPhaseMin() : FResultData->PExcessTotalMin();
  TBufNodeSPValueData& maximum = APhase ? FResultData->PExcessPhaseMax() : FResultData->PExcessTotalMax();
  // Two values per stress point, the minimum first and the maximum second.
  if (!ReadStressPointBlock(ABlockName, FXXXBinFile.get(), 2, TSizeCheck::scWhenNotEmpty,
                            [&](std::int32_t AID, const double* AValues) {
                              minimum.SetStressPointValue(AID, AValues[0]);
                              maximum.SetStressPointValue(AID, AValues[1]);
                            }))
    return;
  // The flags are raised only after a successful read; otherwise both buffers keep the state they
  // had.
  minimum.SetHasValueInStressPoints(true);
  maximum.SetHasValueInStressPoints(true);
}

void TBaseResultLoader::ReadStressPointPair(const std::string& ABlockName, TSizeCheck ASizeCheck,
                                            TResultGroupSet AGroups, TResultGroup AFirst, TResultGroup ASecond) {
  // A group that was not asked for leaves its pointer null. The block is still read with two
  // values per point, and that half of each pair is dropped.
  TBufSPValueData* first = AGroups.Contains(AFirst) ? FResultData->SPValueBuffer(AFirst) : nullptr;
  TBufSPValueData* second = AGroups.Contains(ASecond) ? FResultData->SPValueBuffer(ASecond) : nullptr;
  ReadStressPointBlock(ABlockName, FXXXBinFile.get(), 2, ASizeCheck, [&](std::int32_t AID, const double* AValues) {
    if (first) first->SetValue(AID, AValues[0]);
    if (second) second->SetValue(AID, AValues[1]);
  });
}

TStructureForces* TBaseResultLoader::AddPrescribedDisplacementStructure(std::int32_t AStructureNumber,
                                                                        const TNode& ANode, std::int32_t ANodeNumber,
                                                                        const TQvxPointRec* ADisplacement) {
  // Builds a structure with one node and one force record. Without a displacement the record is
  // added with neither of the two vectors set.
  auto structure = std::make_unique<TStructurePrescribedDisplacement>(AStructureNumber, 1);
  structure->Nodes().SetItem(0, ANode);
  auto record = std::make_unique<TStructureForces>(ANodeNumber, structure.get());
  if (ADisplacement) {
    using RV = TStructureForces::TResultTypeVector;
    record->SetResultVector(RV::rtvPrescribedDisplacement, *ADisplacement);
    record->SetResultVector(RV::rtvPrescribedDisplacementCondition,
                            TStructurePrescribedDisplacement::ConvertDisplacementToCondition(*ADisplacement));
  }
  // Taken before the move, which leaves the unique pointer empty. The record belongs to the
  // structure and the structure to the data model, so the caller must not delete what is returned.
  TStructureForces* forces = record.get();
  structure->Forces().Add(std::move(record));
  FDataModel->StructureList().Add(std::move(structure));
  return forces;
}

std::vector<TNode> TBaseResultLoader::WalkedNodes() const {
  // A selection, where there is one, replaces the full list. Callers set updated coordinates
  // through the returned copies, which relies on a TNode referring to its node and not holding the
  // coordinates itself.
  if (const std::vector<TNode>* filtered = FDataModel->FilteredNodes()) return *filtered;
  std::vector<TNode> nodes;
  const TNodeList& list = FDataModel->Nodes();
  nodes.reserve(static_cast<std::size_t>(list.Count()));
  for (std::int32_t i = 0; i < list.Count(); ++i) nodes.push_back(list.Items(i));
  return nodes;
}

// --- call types and headers --------------------------------------------------------------

void TBaseResultLoader::Guarded(const std::function<void()>& ARead) {
  // The files are closed on each way out: after a complete read, after an Exception that became a
  // message, and before anything else is thrown on.
  try {
    ARead();
  } catch (const Exception& e) {
    // Bytes a reader could not take (a block cut short, a damaged stream): the
    // load reports them and keeps what was read before.
    AddError(e.Message());
  } catch (...) {
    CloseFiles();
    throw;
  }
  CloseFiles();
}

void TBaseResultLoader::CheckStepFileValues() {
  if (FChecksWholeStepFile && FXXXBinFile && !HasErrors() && FDataModel->CallType() != TCallType::cltCurveResults)
    FXXXBinFile->CheckFloatValues();
}

bool TBaseResultLoader::ReadsStepFile(TCallType ACallType) {
  return ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltCurveResults ||
         ACallType == TCallType::cltPreviewIntermediateResults;
}

bool TBaseResultLoader::UsesH00(TCallType ACallType) {
  return ACallType == TCallType::cltGeneratedMesh || ACallType == TCallType::cltMeshPointSelection ||
         ACallType == TCallType::cltGeneratedMeshUnnamed;
}

TCalculationType TBaseResultLoader::CalculationTypeOfHeader(std::string_view AHeader) {
  struct TKeyword {
    std::string_view Keyword;
    TCalculationType Type;
  };
  static constexpr std::array<TKeyword, 8> keywords{{
      {"PLAS", TCalculationType::calPlastic},
      {"UPDA", TCalculationType::calUpdatedMesh},
      {"ELAS", TCalculationType::calElastic},
      {"CONS", TCalculationType::calConsolidation},
      {"VISK", TCalculationType::calViscous},
      {"MENU", TCalculationType::calInitial},
      {"GWAT", TCalculationType::calGroundwater},
      {"DYNA", TCalculationType::calDynamic},
  }};
  // The loop does not stop at a match, so the last matching table entry wins: a header with both
  // "PLAS" and "UPDA" gives calUpdatedMesh. The keyword may stand anywhere in the header but must
  // match in case; without one the type is calInitial.
  TCalculationType type = TCalculationType::calInitial;
  for (const TKeyword& keyword : keywords)
    if (AHeader.find(keyword.Keyword) != std::string_view::npos) type = keyword.Type;
  return type;
}

// --- safety ------------------------------------------------------------------------------

void TBaseResultLoader::ReadSafetyData() {
  // With NDM enabled the safety data are not touched at all. Otherwise they are reset before the
  // error check, so that a load that failed earlier does not leave the data of a previous one
  // behind.
  if (FDataModel->IsNDMEnabled()) return;
  TSafetyData& safety = FDataModel->SafetyData();
  safety.Reset();
  if (HasErrors()) return;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "SAFETYC");
  // The second file is asked only when the step file has no such block; with neither, the safety
  // data stay reset.
  if (!block) block = IntegerBlockOf(FLXXBinFile.get(), "SAFETYC");
  if (!block) return;
  const std::vector<std::int32_t> values = IntegerValues(*block);
  std::vector<std::int32_t> clusters;
  std::vector<TStructureChain> chains;
  const TClusterList& clusterList = FDataModel->Clusters();
  // The values are pairs of number and element code. With the table set in the constructor, {3, 0,
  // 5, 7} names cluster 3 and the interface chain 5. An odd value at the end has no partner and is
  // ignored.
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    const std::int32_t number = values[i];
    const std::int32_t code = values[i + 1];
    // The code comes from the file and is used as an array index, so it is checked first.
    if (code < 0 || code >= KernelElementCodeCount) continue;
    const TStructureType type = FStructureTypes[static_cast<std::size_t>(code)];
    if (type == TStructureType::fsSoil) {
      // A cluster number the model does not have names no cluster: it is passed over.
      if (number >= 1 && number <= clusterList.Count()) clusters.push_back(number);
    } else if (type != TStructureType::fsNone) {
      chains.emplace_back(type, number);
    }
  }
  safety.Initialize(clusterList, clusters, chains);
}

// --- the stress-point walk ---------------------------------------------------------------

bool TBaseResultLoader::ReadSoilStress(const std::string& ABlockName, std::int32_t AValuesPerPoint,
                                       TLoadOptionsSet ALoadOptions, const TSoilStressConsumer& AConsumer) {
  // The base of the two overloads below. A false result does not imply a message: no step file, an
  // earlier error, a missing optional block and a skipped empty one are all silent.
  if (!FXXXBinFile || HasErrors()) return false;
  const std::string label = BlockLabel("XXX", ABlockName, btFloat);
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), ABlockName);
  if (!block) {
    if (!ALoadOptions.Contains(loOptional)) AddUnableToFindError(label);
    return false;
  }
  const std::int32_t count = block->Count();
  // Must come before the size check, which would report an empty block as a wrong size in a model
  // with elements.
  if (ALoadOptions.Contains(loSkipEmpty) && count == 0) return false;
  const std::int32_t pointsPerElement = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t expected = ExpectedCount(elements.Count(), pointsPerElement, AValuesPerPoint);
  if (expected < 0 || count != expected) {
    AddWrongSizeError(label);
    return false;
  }
  const std::vector<double> values = FloatValues(*block);
  // The block runs by element, then point, then value, and has entries for filtered elements too.
  // The consumer gets e as the position in the full list, so passing over an element does not
  // shift the values of those after it.
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    if (!element || element->IsFiltered()) continue;
    // An element with fewer points of its own than the general information
    // names has nothing to give for the rest.
    const std::int32_t points = std::min(pointsPerElement, element->NrStressPoints());
    for (std::int32_t j = 0; j < points; ++j)
      if (TStressPoint* point = element->GetStressPoint(j)) AConsumer(values, *element, e, *point, j);
  }
  return true;
}

bool TBaseResultLoader::ReadSoilStress(const std::string& ABlockName, std::int32_t AValuesPerPoint,
                                       TLoadOptionsSet ALoadOptions, TQuantityType, TBufSPValueData& ABuffer) {
  const std::int32_t pointsPerElement = FDataModel->GenInfo()->NrStressPointsPerElement();
  return ReadSoilStress(
      ABlockName, AValuesPerPoint, ALoadOptions,
      [&](std::span<const double> AValues, TSoilElem&, std::int32_t e, TStressPoint& APoint, std::int32_t j) {
        // With 12 points per element and 6 values per point, point 3 of element 2 is p = 2 × 12 +
        // 3 = 27 and its values start at 162. Only the first value of each point goes into the
        // buffer.
        const std::size_t p = static_cast<std::size_t>(e) * pointsPerElement + j;
        ABuffer.SetValue(APoint.ID(), AValues[p * static_cast<std::size_t>(AValuesPerPoint)]);
      });
}

bool TBaseResultLoader::ReadSoilStress(const std::string& ABlockName, std::int32_t AValuesPerPoint,
                                       TLoadOptionsSet ALoadOptions, TQuantityType, TBufSPVectorData& ABuffer) {
  // A vector needs at least x and y. The third value is taken as z only when there are exactly
  // three per point; with any other number z is 0.
  if (AValuesPerPoint < 2) return false;
  const std::int32_t pointsPerElement = FDataModel->GenInfo()->NrStressPointsPerElement();
  return ReadSoilStress(
      ABlockName, AValuesPerPoint, ALoadOptions,
      [&](std::span<const double> AValues, TSoilElem&, std::int32_t e, TStressPoint& APoint, std::int32_t j) {
        const std::size_t base = (static_cast<std::size_t>(e) * pointsPerElement + j) * AValuesPerPoint;
        const double z = AValuesPerPoint == 3 ? AValues[base + 2] : 0.0;
        ABuffer.SetVector(APoint.ID(), AValues[base], AValues[base + 1], z);
      });
}

// --- node coordinates --------------------------------------------------------------------

TQvxPointRec TBaseResultLoader::ReadNodePoint(std::span<const double> AValues, std::int32_t ANodeIndex) const {
  // Components that cannot be read stay 0: z in a plane model, all of them for a negative index,
  // and those past the end of the values. In two dimensions node index 4 reads values 8 and 9.
  TQvxPointRec point{};
  const std::int32_t dimension = GetDimension();
  double* components[3] = {&point.X, &point.Y, &point.Z};
  if (ANodeIndex < 0) return point;
  for (std::int32_t c = 0; c < dimension && c < 3; ++c) {
    const std::size_t p = static_cast<std::size_t>(ANodeIndex) * dimension + c;
    if (p < AValues.size()) *components[c] = AValues[p];
  }
  return point;
}

void TBaseResultLoader::ReadCumulativeNodeCoordinates() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "PHICUMS");
  if (!block || block->Count() == 0) return;
  // Compared with all nodes of the model, even when only a selection is walked, because the values
  // are addressed by the node's index. The product is formed in 64 bits so that it cannot
  // overflow.
  if (static_cast<std::int64_t>(block->Count()) !=
      static_cast<std::int64_t>(GetDimension()) * FDataModel->Nodes().Count()) {
    AddError(Format(TranslateText("The %s block contains invalid number of elements."),
                    {BlockLabel("XXX", "PHICUMS", btFloat)}));
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  for (const TNode& node : WalkedNodes()) node.SetUpdatedCoord(ReadNodePoint(values, node.Idx()));
}

void TBaseResultLoader::SetSafetyNodeCoordinates() {
  // With an updated mesh the coordinates come from the cumulative block, and a missing or empty
  // block leaves them unchanged. Without one they are set back to the original coordinates.
  if (FDataModel->CalcInfo()->UpdatedMesh()) {
    ReadCumulativeNodeCoordinates();
    return;
  }
  for (const TNode& node : WalkedNodes()) node.SetUpdatedCoord(node.Coord());
}

void TBaseResultLoader::UpdateNodeCoordinates() {
  // Comes first because the choices below read the calculation information it refreshes.
  FDataModel->UpdateCalcInfo();
  if (FDataModel->CalcInfo()->IsSafety()) {
    SetSafetyNodeCoordinates();
    return;
  }
  const bool updated = FDataModel->CalcInfo()->UpdatedMesh();
  // Null when the mesh is not updated or no total displacements are held; the updated coordinates
  // then equal the original ones. The buffer must have been filled before this call.
  TBufNodeVectorData* displacements = updated && FResultData->HasVectorContourType(TContourType::ctUtot)
                                          ? &FResultData->GetVectorContourBuffer(TContourType::ctUtot)
                                          : nullptr;
  const auto update = [displacements](const TNode& ANode) {
    TQvxPointRec point = ANode.Coord();
    if (displacements) point = point + displacements->GetVector(ANode.ID());
    ANode.SetUpdatedCoord(point);
  };
  // Walked in place: a copy of a large model's node list would cost as much as a displacement buffer.
  if (const std::vector<TNode>* filtered = FDataModel->FilteredNodes()) {
    for (const TNode& node : *filtered) update(node);
    return;
  }
  for (const TNode node : FDataModel->Nodes()) update(node);
}

// --- soil stress-point groups ------------------------------------------------------------

void TBaseResultLoader::ReadInitialEffectiveSigma1() {
  // A null buffer means there is nowhere to store the group, so the block is not looked for.
  if (TBufSPValueData* buffer = FResultData->SPValueBuffer(rgInitialSigma1Effective))
    ReadSoilStress("SIG1_0E", 1, {loOptional, loSkipEmpty}, qtPressure, *buffer);
}

void TBaseResultLoader::ReadSpatialVariationResults(TResultGroupSet AResultGroups) {
  if (AResultGroups.Contains(rgPreconsolidationStress))
    if (TBufSPValueData* buffer = FResultData->SPValueBuffer(rgPreconsolidationStress))
      ReadSoilStress("PRECONS", 1, {loOptional, loSkipEmpty}, qtPressure, *buffer);
  if (AResultGroups.Contains(rgMaxSigma1))
    if (TBufSPValueData* buffer = FResultData->SPValueBuffer(rgMaxSigma1))
      ReadSoilStress("SIG1MAX", 1, {loOptional, loSkipEmpty}, qtPressure, *buffer);
  // Must follow the read of the largest sigma 1, whose buffer the ratio is computed from.
  if (AResultGroups.Contains(rgOCR)) CalculateOCR1();
}

void TBaseResultLoader::CalculateOCR1() {
  TBufSPValueData* maxSigma1 = FResultData->SPValueBuffer(rgMaxSigma1);
  TBufSPValueData* ocr = FResultData->SPValueBuffer(rgOCR);
  if (!maxSigma1 || !ocr) return;
  // Lower bound of the present compression, scaled by the storage unit of force. It keeps the
  // divisor in the ratio above zero at points that are unstressed or in tension.
  const double pMin = 1000.0 / FDataModel->GenInfo()->StorageSystemOfUnits()->Force->Factor();
  const TBufStressData& stresses = FResultData->StressData();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  // Points the buffers were not prepared for have no value to give.
  const auto holds = [](std::size_t AEntries, std::int32_t AID) {
    return AID >= 0 && static_cast<std::size_t>(AID) < AEntries;
  };
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    if (!element || element->IsFiltered()) continue;
    for (std::int32_t j = 0; j < element->NrStressPoints(); ++j) {
      const TStressPoint* point = element->GetStressPoint(j);
      if (!point) continue;
      const std::int32_t id = point->ID();
      // All three buffers are checked separately, as each may have been prepared for a different
      // number of points.
      if (!holds(stresses.StressPointEntries(), id) || !holds(maxSigma1->StressPointEntries(), id) ||
          !holds(ocr->StressPointEntries(), id))
        continue;
      const TStressRec s = stresses.StressPointStress(id);
      const double sigma1 = PrincipalValuesFromInvariants(s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx).Values[0];
      // The largest compression reached is at least the one now: a maximum
      // that was not stored (or is below the stress now) gives a ratio of 1.
      const double reached = maxSigma1->StressPointValue(id);
      // Compression is negative, hence the sign changes. With sigma 1 at -200 (and pMin below 200)
      // and a stored maximum of -300 the ratio is 300 / 200 = 1.5; with a stored -150 it is 200 /
      // 200 = 1. A tensile sigma 1 of 5 makes the divisor pMin.
      const double now = std::max(-sigma1, pMin);
      ocr->SetValue(id, std::max(-reached, now) / now);
    }
  }
}

// --- structures --------------------------------------------------------------------------

void TBaseResultLoader::ReadContraction() {
  if (!FXXXBinFile || HasErrors()) return;
  TFloatBlock* block = FloatBlockOf(FXXXBinFile.get(), "CONTRRV");
  if (!block || block->Count() == 0) return;
  const std::vector<std::int32_t>& nodes = FDataModel->ContractionNodes();
  // Value i belongs to contraction node i, so the two counts must agree exactly. A missing or
  // empty block is accepted silently.
  if (static_cast<std::size_t>(block->Count()) != nodes.size()) {
    AddWrongSizeError(BlockLabel("XXX", "CONTRRV", btFloat));
    return;
  }
  const std::vector<double> values = FloatValues(*block);
  std::map<std::int32_t, double> contraction;
  // Keyed by node number for the lookup from the force records; if a node is listed twice, its
  // last value counts.
  for (std::size_t i = 0; i < nodes.size(); ++i) contraction[nodes[i]] = values[i];
  const std::array<TStructureType, 2> types = FDataModel->Is3D()
                                                  ? std::array{TStructureType::fsPlate, TStructureType::fsGeoGrid}
                                                  : std::array{TStructureType::fsPlate2D, TStructureType::fsGeoGrid2D};
  for (const TStructureType type : types)
    for (TStructure* structure : FDataModel->StructureList()) {
      if (structure->StructureType() != type) continue;
      for (TStructureForces* force : structure->Forces()) {
        const auto it = contraction.find(force->NodeID());
        if (it != contraction.end()) force->SetResult(TStructureForces::TResultType::rtTunnelContraction, it->second);
      }
    }
}

void TBaseResultLoader::ReadAddedMassWaterLevelsOf(TBinaryFile* AWaterFile) {
  // The water level of an added-mass side without water.
  constexpr double NoWaterLevel = 1e30;
  TFloatBlock* block = FloatBlockOf(AWaterFile, "WESMASS");
  // Without the block the added masses keep their levels and their enabled state.
  if (!block) return;
  const std::vector<double> levels = FloatValues(*block);
  for (TStructure* structure : FDataModel->GetStructureTypeList(TStructureType::fsAddedMass)) {
    const std::int64_t c = structure->ChainNo();
    auto* mass = dynamic_cast<TStructureAddedMass*>(structure);
    // Chain numbers start at 1 and each chain has two levels: chain 3 uses values 4 (positive
    // side) and 5 (negative side). A structure whose pair is not in the block is disabled. The
    // number is held in 64 bits so that doubling it cannot overflow.
    if (!mass || c < 1 || 2 * c > static_cast<std::int64_t>(levels.size())) {
      structure->SetEnabled(false);
      continue;
    }
    const double positive = levels[static_cast<std::size_t>(2 * c - 2)];
    const double negative = levels[static_cast<std::size_t>(2 * c - 1)];
    mass->SetPositiveWBL(positive);
    mass->SetNegativeWBL(negative);
    // One side with water is enough to keep the mass enabled.
    mass->SetEnabled(!(positive == NoWaterLevel && negative == NoWaterLevel));
  }
}

void TBaseResultLoader::ReadStructureNodeVectorForceResult(TBinaryFile* ABinaryFile, const std::string& ABlockName,
                                                           TStructureType AElementType,
                                                           TStructureForces::TResultTypeVector AResultType) {
  if (!ABinaryFile) return;
  std::vector<TStructure*> structures;
  for (TStructure* structure : FDataModel->StructureList())
    if (structure->StructureType() == AElementType) structures.push_back(structure);
  if (structures.empty()) return;
  // The first structure sets the node count for the whole type, and the block is laid out
  // accordingly.
  const std::int64_t n = structures.front()->Nodes().Count();
  const std::int64_t d = GetDimension();
  const std::int64_t s = static_cast<std::int64_t>(structures.size());
  TFloatBlock* block = FloatBlockOf(ABinaryFile, ABlockName);
  std::vector<double> values;
  if (block) {
    // An empty block and a missing one differ: an empty one leaves the records untouched, while
    // without a block every vector is set to NaN below.
    if (block->Count() == 0) return;
    // For 10 structures of 3 nodes in three dimensions the block must hold 90 values; node 1 of
    // structure 2 then starts at value (2 × 3 + 1) × 3 = 21.
    if (block->Count() != s * n * d) {
      AddError(Format(TranslateText("Wrong size of block %s"), {ABlockName}));
      return;
    }
    values = FloatValues(*block);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TStructureForcesList& first = structures.front()->Forces();
  // Comes before the parallel loop that writes the vectors. The sample record is null when the
  // first structure has no force records.
  ReserveRecordsOnOneThread(first.Count() > 0 ? first.Items(0) : nullptr, 0, 1, [&](const auto& AVisit) {
    for (TStructure* structure : structures) AVisit(structure->Forces());
  });
  // Each pass writes only to the records of its own structure and reads the shared values, so no
  // lock is needed.
  ForEachInParallel("Structure node vectors", 0, static_cast<std::int32_t>(s), [&](std::int32_t i) {
    TStructureForcesList& forces = structures[static_cast<std::size_t>(i)]->Forces();
    // Every structure of a type is taken to have as many nodes as the first;
    // one with fewer force records than that gets only those.
    const std::int64_t nodes = std::min<std::int64_t>(n, forces.Count());
    for (std::int64_t j = 0; j < nodes; ++j) {
      TQvxPointRec vector{nan, nan, nan};
      if (block) {
        const std::size_t p = static_cast<std::size_t>((std::int64_t{i} * n + j) * d);
        vector = {values[p], values[p + 1], d == 3 ? values[p + 2] : 0.0};
      }
      forces.Items(static_cast<int>(j))->SetResultVector(AResultType, vector);
    }
  });
}

// --- node vectors ------------------------------------------------------------------------

void TBaseResultLoader::CopyNodeVectors(TFloatBlock& ABlock, std::int64_t AOffset, TContourType AContourType) {
  // AOffset is the position in the block of the first component of node index 0. With an offset of
  // 300 in three dimensions, node index 5 has values 315 to 317.
  TBufNodeVectorData& buffer = FResultData->GetVectorContourBuffer(AContourType);
  const std::int64_t d = GetDimension();
  const std::int64_t count = ABlock.Count();
  const auto set = [&buffer, d](std::int32_t AID, const double* AValues) {
    buffer.SetVector(AID, AValues[0], AValues[1], d == 3 ? AValues[2] : 0.0);
  };
  if (FDataModel->FilteredNodes()) {
    // A selection of nodes (for curves): the block is read whole.
    const TUnfilledLargeVector<double> values = ReadAllBlockValues(ABlock);
    ForEachWalkedNode("Node vectors", [&](const TNode& ANode) {
      const std::int64_t p = AOffset + d * static_cast<std::int64_t>(ANode.Idx());
      // A node whose values are not wholly inside the block keeps what the buffer holds for it.
      if (p < 0 || p + d > count) return;
      set(ANode.ID(), &values[static_cast<std::size_t>(p)]);
    });
    return;
  }
  // Every node: the block in parts of the nodes at the same list positions (a
  // node's index is its position unless the list was reordered); a node whose
  // values lie in another part is read on its own afterwards.
  const TNodeList& nodes = FDataModel->Nodes();
  // Raised from several threads, hence atomic. Relaxed order is enough because it is only ever set
  // to true and is read after the walk over the parts has returned.
  std::atomic<bool> elsewhere{false};
  ForEachBlockPart(
      ABlock, d, nodes.Count(),
      [&](const TBlockPart<double>& APart, std::int32_t AFrom, std::int32_t ATo) {
        ForEachInParallel("Node vectors", AFrom, ATo, [&](std::int32_t i) {
          const TNode node = nodes.Items(i);
          const std::int64_t p = AOffset + d * static_cast<std::int64_t>(node.Idx());
          // Both the first and the last component are tested, as a part might hold only some of
          // them. A miss raises the flag only when the node's index differs from its list
          // position; otherwise the node is left out.
          if (APart.Has(p) && APart.Has(p + d - 1))
            set(node.ID(), &APart.Values[static_cast<std::size_t>(p - APart.Start)]);
          else if (node.Idx() != i) elsewhere.store(true, std::memory_order_relaxed);
        });
      },
      AOffset);
  // Saves a second walk over the nodes in the usual case of a list in its original order.
  if (!elsewhere.load()) return;
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode node = nodes.Items(i);
    const std::int64_t p = AOffset + d * static_cast<std::int64_t>(node.Idx());
    // Nodes at their own position had their turn in the walk over the parts. A reordered node that
    // was already served there is read once more and gets the same values.
    if (node.Idx() == i || p < 0 || p + d > count) continue;
    double v[3] = {};
    // The narrowing is sound because p is not negative and p + d is at most the block's count.
    ReadBlockValues(ABlock, static_cast<std::int32_t>(p), static_cast<std::int32_t>(d), v);
    set(node.ID(), v);
  }
}

// --- plastic history ---------------------------------------------------------------------

void TBaseResultLoader::ResetSoilPlasticHistory(std::int32_t ACount) {
  // Each element's own stress points, over threads.
  const TSoilElemList& elements = FDataModel->SoilElementList();
  // Each element is handled in one pass only, so no two threads reset the same element. Filtered
  // elements keep their history.
  ForEachInParallel("Plastic history", 0, elements.Count(), [&](std::int32_t e) {
    const TSoilElem* element = elements.Items(e);
    if (!element || element->IsFiltered()) return;
    // Only the first ACount points are reset; an element with fewer points is reset completely.
    const std::int32_t points = std::min(ACount, element->NrStressPoints());
    for (std::int32_t j = 0; j < points; ++j)
      if (TStressPoint* point = element->GetStressPoint(j)) point->SetIPLHistory({});
  });
}

}  // namespace qvx
