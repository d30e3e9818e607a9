/*
 * Sets up the data model and its parts, fills the cluster, soil element and stress-point lists,
 * clears what belongs to a step before another is loaded, and answers value queries in
 * presentation units. A load that places elements by number calls AnticipateSoilElementCount
 * first; InitializeSoilElements then settles the element list, from whose count
 * InitializeStressPoints works out its room. The value queries share one path: ask FResultData,
 * read the hidden flag, then convert with ToPresentationValue. Clusters and type lists only refer
 * to elements that the main lists own, so a removal starts with the referring lists and ends with
 * the owner.
 */
#include "model/datamodel/MshGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/QvxTasks.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/ClusterBorders3D.h"
#include "model/datamodel/ResultGroups.h"
#include "model/datamodel/SoilElem2D.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/VistarMaterialXHelper.h"
#include "objects/QvxIPScalars.h"

namespace qvx {

namespace msh_geometry {

// The last group number, itself included by the loop in AllResultGroups; a group with a higher
// number would be left out of the full set.
constexpr int HighestResultGroup = 38;
// A prescribed displacement component that stands for a free one.
constexpr double FreeDisplacement = 1e20;

// Counts from 1, so the enumeration value 0 is not in the set.
TResultGroupSet AllResultGroups() {
  TResultGroupSet groups;
  for (int g = 1; g <= HighestResultGroup; ++g) groups.Include(static_cast<TResultGroup>(g));
  return groups;
}

// The cast to an unsigned type comes before the test, so one comparison catches both ends: a value
// of -1 becomes a huge index and raises just as one past the last type does.
std::size_t TypeIndex(TStructureType AType) {
  const auto i = static_cast<std::size_t>(AType);
  if (i >= EnumCount<TStructureType>()) lists_detail::RaiseArgumentOutOfRange();
  return i;
}

// One row of the magnitude extents: the magnitude, the structure kind it is
// taken from, the two contour types added up and the starting minimum.
struct TMagnitudeRow {
  TMagnitudeType Magnitude;
  TStructureType Structure;
  TContourType First;
  // ctNone here means the magnitude has a single part; the extents loop then adds 0 for it.
  TContourType Second;
  // With 0 the extent starts at zero whatever the loads are, since the magnitudes compared with it
  // are not negative. With 1e100 the first node replaces it, so the extent starts at the smallest
  // value found.
  double InitialMinimum;
};

// The bending moments are taken from point-load structures, the same kind as mtPointLoad, and the
// reaction forces from prescribed displacements. A new magnitude needs only a row here, unless its
// values must be read or filtered in a way of their own, as in DetermineAllMagnitudeExtents.
constexpr TMagnitudeRow MagnitudeRows[] = {
    {TMagnitudeType::mtPointLoad, TStructureType::fsPointLoad, TContourType::ctF, TContourType::ctFdyn, 0.0},
    {TMagnitudeType::mtLineLoad, TStructureType::fsLineLoad, TContourType::ctq, TContourType::ctqdyn, 0.0},
    {TMagnitudeType::mtAreaLoad, TStructureType::fsDistLoad, TContourType::ctsig, TContourType::ctsigdyn, 0.0},
    {TMagnitudeType::mtWaterLoad, TStructureType::fsWDistLoad, TContourType::ctWaterLoad, TContourType::ctNone, 0.0},
    {TMagnitudeType::mtPrescDispl, TStructureType::fsPrediscDispl, TContourType::ctPrescribedDisplacement,
     TContourType::ctPrescribedDisplacementDynamic, 0.0},
    {TMagnitudeType::mtReactionForce, TStructureType::fsPrediscDispl, TContourType::ctReactionForce,
     TContourType::ctNone, 0.0},
    {TMagnitudeType::mtBendingMomentX, TStructureType::fsPointLoad, TContourType::ctMx, TContourType::ctMxdyn, 1e100},
    {TMagnitudeType::mtBendingMomentY, TStructureType::fsPointLoad, TContourType::ctMy, TContourType::ctMydyn, 1e100},
    {TMagnitudeType::mtBendingMomentZ, TStructureType::fsPointLoad, TContourType::ctMz, TContourType::ctMzdyn, 1e100},
};

// Tells DetermineAllMagnitudeExtents which rows stay scalar when the vector route is in use: each
// moment row names one component about one axis, not a vector.
bool IsBendingMoment(TMagnitudeType AType) {
  return AType == TMagnitudeType::mtBendingMomentX || AType == TMagnitudeType::mtBendingMomentY ||
         AType == TMagnitudeType::mtBendingMomentZ;
}

// Works on its own copy and compares exactly, so just the value 1e20 counts as free: (0.02, 1e20,
// 0) becomes (0.02, 0, 0). Left in, one free component would swamp the length of the vector.
TQvxPointRec WithoutFreeComponents(TQvxPointRec AValue) {
  for (int k = 0; k < 3; ++k)
    if (AValue.GetCoordinate(k) == FreeDisplacement) AValue.SetCoordinate(k, 0.0);
  return AValue;
}

// The element is made through the list it will belong to, but this does not give it a position
// there: the caller still has to add it. AGlobalID counts from 1.
template <class T>
TSoilElem* MakeSoilElem(TSoilElemList& AList, std::int32_t AGlobalID, bool AIsMPM) {
  TSoilElemOptions options;
  if (AIsMPM) options.Include(TSoilElemOptionItems::seoIsInMPMCluster);
  return AList.Make<T>(TSoilElemGlobalID::CreateFromOneBasedIndex(AGlobalID), options);
}

// The fewest elements a thread tests for curvature.
constexpr int TestedElementsPerRange = 4096;

// Positions count from 0, so ACount itself is already outside, and an empty list accepts no
// position.
void CheckPosition(std::int32_t AIndex, std::int32_t ACount) {
  if (AIndex < 0 || AIndex >= ACount) lists_detail::RaiseArgumentOutOfRange();
}

}  // namespace msh_geometry

// --- construction -----------------------------------------------------------------------

TDataModel::TDataModel(TPhaseDataList* APhases, const TSystemOfUnits* AStorageSystemOfUnits,
                       TQvxObjectManager* AObjectManager)
    : FPhases(APhases) {
  // The route is taken once, now, and kept by the model and its structure builder.
  FIsNDMEnabled = GetHiddenSetting("ENABLE_NDM");
  // The stress points find the elements that made them by number.
  FStressPoints.FollowElements(&FSoilElementList);
  // The same structures stand in FStructureList, which is created as the owner. Were the type
  // lists to own them too, each structure would be freed twice.
  for (TStructureList& list : FStructureTypeList) list.SetOwnsObjects(false);
  // Exactly one of the two material lists is made and the other stays null. AddCluster later picks
  // the cluster's constructor by testing FMaterialList, so this choice holds for the life of the
  // model.
  if (UseLegacyMaterials()) {
    FMaterialList = CreateMaterialList(AObjectManager);
    FMaterialList->SetName("Materials");
  } else {
    FMaterialXList = CreateMaterialXList(AObjectManager);
    FMaterialXList->SetName("Materials");
    // FGenInfo is made further down, so the callback looks it up when called instead of capturing
    // it now; until then GetMXPropertyValue answers NaN.
    FMaterialXList->SetOnGetMXPropertyValue(
        [this](const std::string& AIntPropName) { return GetMXPropertyValue(AIntPropName); });
  }
  FSoilMatSets = std::make_unique<TSoilMatSetList>();
  FSoilModelSet = std::make_unique<TSoilModelDefList>();
  FBeamMatSets = std::make_unique<TBeamMatSetList>();
  FStructureBuilder = std::make_unique<TStructureBuilder>(FNodes, FStructureList, FIsNDMEnabled);
  // Comes before FCalcInfo, which is handed this object when it is created.
  FReached = TReached::Create(AObjectManager);
  FReached->SetName("Reached");
  FCalcInfo = TCalcInfo::CreateWithReached(AObjectManager, FReached.get());
  FCalcInfo->SetName("InputSettings");
  FGenInfo = TGenInfo::CreateWithStorageUnits(AObjectManager, AStorageSystemOfUnits);
  FGenInfo->SetName("GeneralInfo");
  FGenInfo->SetStateParamInfoGetter(
      [this](std::int32_t AIndex, TStateParameterRec& AStateParam, TQuantityType_DataModel& AQuantityType) {
        GetStateParameterData(AIndex, AStateParam, AQuantityType);
      });
  FSoilStructureLink = std::make_unique<TSoilStructureLink>();
  FStateParameterDeclarations = std::make_unique<TStateParameterDeclarations>();
  // Made after the information objects and the material list because it receives their plain
  // pointers: anything created later would reach it as null. One of the two material pointers is
  // null by the choice above.
  FResultData = CreateResultData(
      {FGenInfo.get(), FCalcInfo.get(), FMaterialList.get(), FMaterialXList.get(), &FStructureList, IsMPM()});
  // Has to follow the creation of FResultData, since SetInitialResultGroups passes the set on to
  // it at once. All groups are the starting choice until SetCallType narrows it.
  SetInitialResultGroups(msh_geometry::AllResultGroups());
  FRigidBodyInfo = std::make_unique<TRigidBodyInfo>();
  if (FIsNDMEnabled) {
    // The callbacks read the result data when they are called; the dimension
    // is asked then too, since the loaders set it after the model is made.
    FNDMResultsRegistration = TNDMResultsProvider_Virtual::HandleResultDataInitialized(
        &FNodes, [this] { return FIs3D; },
        [this](TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool ASmoothed, bool* AHidden) {
          // A missing value is told through the flag, never raised.
          bool missing = false;
          // The caller's flag is used when there is one; otherwise the local flag takes the answer
          // and is dropped, so a caller without a flag cannot tell a hidden value from a real one.
          return FResultData->GetStructureNodeContourTypeScalar(AContourType, AStructure, ANode, ASmoothed,
                                                                AHidden ? AHidden : &missing);
        },
        [this](TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool ASmoothed, bool* AHidden) {
          bool missing = false;
          return FResultData->GetStructureNodeContourTypeVector(AContourType, AStructure, ANode, ASmoothed,
                                                                AHidden ? AHidden : &missing);
        });
  }
}

// The registration goes first because its callbacks use FResultData: in the opposite order a
// provider could still call into result data that is already gone.
TDataModel::~TDataModel() {
  // No database provider reaches the model from here on.
  FNDMResultsRegistration.Reset();
  // The result data refers to the information, the materials and the structures.
  FResultData.reset();
}

// The material's own name is first translated into the name the general information uses, then
// looked up. The cast gives null both for an unknown name and for a property that is not a
// TIPDouble, so both cases end as NaN.
double TDataModel::GetMXPropertyValue(const std::string& AIntPropName) const {
  if (!FGenInfo) return NAN;
  const std::string name = TGenInfoMaterialXPropertiesRegistry::GetGenInfoNameFor(AIntPropName);
  const auto* property = dynamic_cast<const TIPDouble*>(FGenInfo->GetIntrinsicPropertyByName(name));
  return property ? property->GetValue() : NAN;
}

// --- filling the mesh -------------------------------------------------------------------

TCluster* TDataModel::AddCluster(std::int32_t AClusterID) {
  // A cluster on the framework materials also gets the general information, which the classic kind
  // does without.
  auto cluster = FMaterialList ? std::make_unique<TCluster>(AClusterID, FMaterialList.get())
                               : std::make_unique<TCluster>(AClusterID, FMaterialXList.get(), FGenInfo.get());
  cluster->SetID(AClusterID);
  // The cluster is released from its smart pointer only after the list has taken it, so an
  // exception in Add still frees it.
  FClusters.Add(cluster.get());
  return cluster.release();
}

// Only ever lengthens the list. With 100 elements present and 250 asked for, the count becomes 250
// and room is reserved for the 150 new ones; asking for 80 changes nothing. The added positions
// are there for CreateNewSoilElement with smart placement, which refuses positions beyond the
// count.
void TDataModel::AnticipateSoilElementCount(std::int32_t AElementCount) {
  // Taken before SetCount, after which the difference would be 0.
  const std::int32_t more = AElementCount - FSoilElementList.Count();
  if (more <= 0) return;
  FSoilElementList.SetCapacity(AElementCount);
  FSoilElementList.SetCount(AElementCount);
  ReserveSoilElements(more);
}

// The node count in the general information must be set before this call, as it decides which
// element class the room is for.
void TDataModel::ReserveSoilElements(std::int32_t AElementCount) {
  switch (FGenInfo->NrNodesPerElement()) {
    case 6: FSoilElementList.ReserveElements<TSoilElem2D6Node>(AElementCount); break;
    case 10: FSoilElementList.ReserveElements<TSoilElem3DTetra>(AElementCount); break;
    case 15: FSoilElementList.ReserveElements<TSoilElem2D15Node>(AElementCount); break;
    default: break;
  }
}

// The node count picks the class: 10 gives a tetrahedron, 6 and 15 the two plane triangles.
// Everything that can be refused is tested before the element is made, and its cluster is set
// before it enters a list.
TSoilElem* TDataModel::CreateNewSoilElement(std::int32_t AGlobalID, TCluster* ACluster, bool ASmartPlacement,
                                            std::int32_t AClusterLocalIndex, bool AIsMPM) {
  const std::int32_t nodes = FGenInfo->NrNodesPerElement();
  if (nodes != 6 && nodes != 10 && nodes != 15)
    throw Exception(Format("Can't create soil element with %d nodes.", {nodes}));
  if (ASmartPlacement) {
    // Checked before the element is made, so that a bad position leaves nothing behind.
    msh_geometry::CheckPosition(AGlobalID - 1, FSoilElementList.Count());
    if (ACluster) msh_geometry::CheckPosition(AClusterLocalIndex, ACluster->SoilElemList().Count());
  }
  TSoilElem* element = nodes == 10 ? msh_geometry::MakeSoilElem<TSoilElem3DTetra>(FSoilElementList, AGlobalID, AIsMPM)
                       : nodes == 6
                           ? msh_geometry::MakeSoilElem<TSoilElem2D6Node>(FSoilElementList, AGlobalID, AIsMPM)
                           : msh_geometry::MakeSoilElem<TSoilElem2D15Node>(FSoilElementList, AGlobalID, AIsMPM);
  element->SetCluster(ACluster);
  if (ASmartPlacement) {
    // Global numbers count from 1 and positions from 0, so element 1 goes to position 0.
    // AClusterLocalIndex already counts from 0 and is used as it is.
    FSoilElementList.AddAt(AGlobalID - 1, element);
    if (ACluster) ACluster->SoilElemList().AddAt(AClusterLocalIndex, element);
  } else {
    FSoilElementList.Add(element);
    if (ACluster) ACluster->SoilElemList().Add(element);
  }
  return element;
}

// The node count is tested before ACount, so an unsupported kind raises even when no elements are
// asked for; a zero or negative ACount then returns without a change.
void TDataModel::CreateNewSoilElements(std::int32_t AFirstGlobalID, std::int32_t ACount, TCluster* ACluster,
                                       bool AIsMPM) {
  const std::int32_t nodes = FGenInfo->NrNodesPerElement();
  if (nodes != 6 && nodes != 10 && nodes != 15)
    throw Exception(Format("Can't create soil element with %d nodes.", {nodes}));
  if (ACount <= 0) return;
  TSoilElemOptions options;
  if (AIsMPM) options.Include(TSoilElemOptionItems::seoIsInMPMCluster);
  // Remembered before the append, because it marks where the new elements begin. With 500 elements
  // present and 200 added, the cluster receives those at positions 500 to 699.
  const std::int32_t first = FSoilElementList.Count();
  switch (nodes) {
    case 10: FSoilElementList.MakeAppended<TSoilElem3DTetra>(ACount, AFirstGlobalID, options, ACluster); break;
    case 6: FSoilElementList.MakeAppended<TSoilElem2D6Node>(ACount, AFirstGlobalID, options, ACluster); break;
    default: FSoilElementList.MakeAppended<TSoilElem2D15Node>(ACount, AFirstGlobalID, options, ACluster); break;
  }
  if (ACluster) ACluster->SoilElemList().AppendFrom(FSoilElementList, first, ACount);
}

// Settles the element list once all elements are in. Numbers change here, so anything that keeps
// global element numbers from before a removal no longer matches afterwards.
void TDataModel::InitializeSoilElements() {
  auto filtered = [](const TSoilElem* AElement) { return AElement->IsFiltered(); };
  FSoilElementList.StartLargeAdd();
  // The clusters do not own their elements and the element list frees them:
  // they leave the clusters' lists first.
  const bool anyFiltered = std::any_of(FSoilElementList.begin(), FSoilElementList.end(),
                                       [](const TSoilElem* e) { return e && e->IsFiltered(); });
  if (anyFiltered)
    for (TCluster* cluster : FClusters) cluster->SoilElemList().DeleteIf(filtered);
  const std::int32_t deleted = FSoilElementList.DeleteIf(filtered);
  FSoilElementList.EndLargeAdd();
  // Without a removal the elements keep the numbers they came with. After one, each takes its
  // position plus 1: if 1 to 5 lose 2 and 4, the old 1, 3 and 5 become 1, 2 and 3. An empty
  // position is skipped but still uses up its number.
  if (deleted > 0) {
    for (std::int32_t i = 0; i < FSoilElementList.Count(); ++i)
      if (TSoilElem* element = FSoilElementList[i])
        element->SetGlobalID(TSoilElemGlobalID::CreateFromZeroBasedIndex(i));
    // The lists are sorted again only after every element has its final number; sorting during the
    // loop would mix old and new ones.
    FSoilElementList.Resort();
    for (TCluster* cluster : FClusters) cluster->SoilElemList().Resort();
  }
  FSoilElementCount = FSoilElementList.Count();
}

// Run it after InitializeSoilElements, so that removed elements no longer count towards the room.
void TDataModel::InitializeStressPoints() {
  const std::int64_t perElement = FGenInfo->NrStressPointsPerElement();
  // Multiplied in 64 bits, since the product can pass the 32-bit range: 200,000,000 elements with
  // 12 points each give 2,400,000,001, which the next line cuts to 2,147,483,647. A usual mesh of
  // 1,000 such elements gives 12,001.
  const std::int64_t wanted = std::int64_t{FSoilElementList.Count()} * perElement + 1;
  const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max()));
  if (FStressPoints.Count() > n) FStressPoints.SetCount(n);
  // The larger of the two, so the capacity is never set below the number of points already in the
  // list.
  FStressPoints.SetCapacity(std::max(n, FStressPoints.Count()));
  FStressPoints.AddOfElements(FSoilElementList, 0, FSoilElementList.Count());
  FStressPointCount = FStressPoints.Count();
}

void TDataModel::SetStructureExists(TStructureType AStructureType, bool AValue) {
  FStructureExists[msh_geometry::TypeIndex(AStructureType)] = AValue;
}

bool TDataModel::GetStructureExists(TStructureType AStructureType) const {
  return FStructureExists[msh_geometry::TypeIndex(AStructureType)];
}

TStructureList& TDataModel::GetStructureTypeList(TStructureType AStructureType) {
  return FStructureTypeList[msh_geometry::TypeIndex(AStructureType)];
}

TPhaseData* TDataModel::GetPhaseData(std::int32_t APhaseNr) const {
  return FPhases ? FPhases->GetPhaseData(APhaseNr) : nullptr;
}

// --- call type, steps and units ---------------------------------------------------------

void TDataModel::SetCallType(TCallType ACallType) {
  using enum TCallType;
  // Stored before anything else, as IsPreviewMode and the other call-type tests read this field.
  // The result data hears of the new type before it is given the groups that go with it.
  FCallType = ACallType;
  FResultData->SetCallType(ACallType);
  TResultGroupSet groups;
  // Previews start with pore pressures, calculation results with total displacements, and curves
  // with everything. A call type not named here starts with an empty set, which also replaces the
  // full set from the constructor.
  switch (ACallType) {
    case cltWaterPreview:
    case cltPreview: groups = ContourTypesToResultGroups({TContourType::ctPSteady, TContourType::ctPActive}); break;
    case cltCalculationResults:
    case cltPreviewIntermediateResults: groups = ContourTypesToResultGroups({TContourType::ctUtot}); break;
    case cltCurveResults: groups = msh_geometry::AllResultGroups(); break;
    default: break;
  }
  SetInitialResultGroups(groups);
}

void TDataModel::SetInitialResultGroups(TResultGroupSet AValue) {
  FInitialResultGroups = AValue;
  FResultData->SetInitialResultGroups(AValue);
}

// The mesh and most structures stay, while what belongs to the old step goes. Pointers and
// references to derived objects, taken before this call, must not be used after it.
void TDataModel::ResetReInitializedData() {
  FCalcInfo->ResetData();
  FReached->ResetData();
  // Set after ResetData, so that this value is the one that stands for the new step.
  if (IsMPM()) FCalcInfo->SetUpdatedMesh(!IsPreviewMode());
  FResultData->Reset();
  FSoilHash.reset();
  FDeformedSoilHash.reset();
  FSoilElementList.ResetSoilData();
  // In 3D the prescribed displacements are removed here, so the next load has to supply them
  // again; in 2D they stay.
  if (FIs3D) {
    // The type list refers to the elements the structure list frees.
    GetStructureTypeList(TStructureType::fsPrediscDispl).Clear();
    FStructureList.RemoveFromList(TStructureType::fsPrediscDispl);
  }
  // Runs before the forces are cleared, so the loop below visits only the structures that remain.
  removeVolumePiles();
  for (TStructure* structure : FStructureList) structure->Forces().Clear();
  ResetStateParameterCounts();
  FSoilModelTypeSet = {};
  // The cached node numbers depend on which elements are active or enabled, which can differ in
  // the next step.
  FNodeIDCache.reset();
  freeDerivedGeometry();
}

void TDataModel::freeDerivedGeometry() {
  FPhreaticSurface.reset();
  FPhreaticLine.reset();
  FFrostLine.reset();
  FreeClusterBorder3D();
}

// The reference holds until the border is freed or built anew, so it should be fetched again after
// a step change and not kept.
TClusterBorder3D& TDataModel::ClusterBorder3D() {
  if (!FClusterBorder) ClusterBorderBuilder3D();
  return *FClusterBorder;
}

void TDataModel::ClusterBorderBuilder3D() {
  // The empty border is put in place before the builder runs on this model: with the member still
  // null, a read through ClusterBorder3D during the build would start a second build.
  FClusterBorder = std::make_unique<TClusterBorder3D>();
  try {
    TClusterBorderBuilder3D(*this).Execute();
  } catch (...) {
    // No half-built border stays: the next read tries again.
    FClusterBorder.reset();
    throw;
  }
}

// Works in three stages: note the positions of the pile nodes, remove the piles, then delete the
// nodes. The positions have to be gathered first, because the piles are the only way to their
// nodes.
void TDataModel::removeVolumePiles() {
  std::vector<std::int32_t> positions;
  for (const TStructure* pile : FStructureList) {
    if (pile->StructureType() != TStructureType::fsVolumePile) continue;
    for (const TNode& node : pile->Nodes()) {
      // The node is looked up by number in the model's own list; one that is not there gives -1
      // and is passed over.
      const TNode found = node ? FNodes.Get(node.ID()) : TNode();
      const std::int32_t position = found ? FNodes.IndexOf(found) : -1;
      if (position >= 0) positions.push_back(position);
    }
  }
  // Each node once, from the back, so that the positions still to remove stay.
  std::sort(positions.begin(), positions.end(), std::greater<>());
  // unique drops only neighbouring repeats, so it relies on the sort above. Positions 7, 3, 7, 5
  // become 7, 5, 3; deleting 3 first would move the node at 5 to 4 and the wrong one would go
  // next.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  TStructureList& piles = GetStructureTypeList(TStructureType::fsVolumePile);
  // Emptied before FStructureList frees the piles, so that the type list never refers to freed
  // structures.
  piles.Clear();
  FStructureList.RemoveFromList(TStructureType::fsVolumePile);
  for (const std::int32_t position : positions) FNodes.Delete(position);
  FFirstMshNodeVolumePiles = -1;
  FStructureBuilder->ClearVolumePiles();
  // Uses the pile count before it is set to 0. With 12 in FAxisStrCount and 4 piles, 8 remain; a
  // second call subtracts 0 and changes nothing.
  FAxisStrCount -= FVolumePileCount;
  FVolumePileCount = 0;
}

bool TDataModel::UnitsChanged() {
  if (FGenInfo->PresentationSystemOfUnits()->IsEqualTo(FGenInfo->BackupSystemOfUnits())) return false;
  FResultData->UnitsChanged();
  // The extents are kept in presentation units, so they go stale with a change of units. They are
  // read through FResultData, which therefore has to hear of the change first.
  DetermineAllMagnitudeExtents();
  FResultData->ClearMaterialXPropertyCache();
  return true;
}

// Each table row walks all structures and takes the smallest and largest value over the nodes of
// the enabled ones of its kind. A disabled load does not count, so the extents depend on the
// switches at the time of the call.
void TDataModel::DetermineAllMagnitudeExtents() {
  namespace mg = msh_geometry;
  const bool reactionForces = GetHiddenSetting("VISTAR_REACTION_FORCES");
  for (const mg::TMagnitudeRow& row : mg::MagnitudeRows) {
    // A skipped row keeps the extents it had before, since nothing is written for it.
    if (row.Magnitude == TMagnitudeType::mtReactionForce && !reactionForces) continue;
    // Without the database route every row is read as a scalar; with it, only the moments are, and
    // the others take the length of a vector.
    const bool scalar = !FIsNDMEnabled || mg::IsBendingMoment(row.Magnitude);
    // When no node qualifies, both stay as they start, and a minimum above the maximum, such as 0
    // and -1e100, shows that nothing was found.
    double minimum = row.InitialMinimum, maximum = -1e100;
    for (TStructure* structure : FStructureList) {
      if (structure->StructureType() != row.Structure || !structure->Enabled()) continue;
      for (const TNode& node : structure->Nodes()) {
        if (!node) continue;
        double m = 0.0;
        if (scalar) {
          auto value = [&](TContourType AType) {
            if (AType == TContourType::ctNone) return 0.0;
            bool hidden = false;
            const double v = GetStructureNodeContourTypeData(AType, structure, node, true, &hidden);
            // A hidden or non-finite part counts as 0, so a load without a dynamic part still
            // gives its static value, and no NaN reaches the comparisons below.
            return hidden || !std::isfinite(v) ? 0.0 : v;
          };
          // The parts are added with their signs before the absolute value is taken: -5 static and
          // 3 dynamic give 2, not 8.
          m = std::fabs(value(row.First) + value(row.Second));
        } else {
          auto vector = [&](TContourType AType) {
            if (AType == TContourType::ctNone) return TQvxPointRec();
            bool hidden = false;
            const TQvxPointRec v = GetStructureNodeContourTypeVector(AType, structure, node, false, &hidden);
            if (hidden) return TQvxPointRec();
            return row.Magnitude == TMagnitudeType::mtPrescDispl ? mg::WithoutFreeComponents(v) : v;
          };
          // Here the lengths are added, not the vectors: (3, 4, 0) and (0, 0, 2) give 5 + 2 = 7,
          // whatever the angle between them.
          m = vector(row.First).Length() + vector(row.Second).Length();
        }
        minimum = std::min(minimum, m);
        maximum = std::max(maximum, m);
      }
    }
    FMagnitudeExtents.SetMinimum(row.Magnitude, minimum);
    FMagnitudeExtents.SetMaximum(row.Magnitude, maximum);
  }
}

void TDataModel::SetStepNr(std::int32_t AValue) {
  FStepNr = AValue;
  // The cache is emptied even when the number stays the same.
  FResultData->ClearMaterialXPropertyCache();
}

// The flag is held in three places; setting it through this method keeps them equal.
void TDataModel::SetIs3D(bool AValue) {
  FIs3D = AValue;
  FGenInfo->SetIs3D(AValue);
  FCalcInfo->SetIs3D(AValue);
}

bool TDataModel::IsPreviewMode() const {
  using enum TCallType;
  switch (FCallType) {
    case cltGeneratedMesh:
    case cltMeshPointSelection:
    case cltWaterPreview:
    case cltPreview:
    case cltGeneratedMeshUnnamed:
    case cltPreviewIntermediateResults: return true;
    default: return false;
  }
}

bool TDataModel::ToReadPreviewPhase() const {
  return FCallType == TCallType::cltWaterPreview || FCallType == TCallType::cltPreview;
}

// Names the call types that have no iso level, so any other, cltUndefined included, answers true.
bool TDataModel::ShouldHaveIsoLevel() const {
  using enum TCallType;
  return FCallType != cltGeneratedMesh && FCallType != cltMeshPointSelection && FCallType != cltGeneratedMeshUnnamed;
}

bool TDataModel::IsMPM() const {
  // One setting object serves all models, made at the first call; the value itself is fetched by
  // Get each time.
  static const TCachedHiddenSetting setting("MPM_MODE");
  return setting.Get();
}

// --- switches and tests -----------------------------------------------------------------

void TDataModel::SwitchOnAllSoil() {
  for (TSoilElem* element : FSoilElementList)
    if (element) element->SetIsActive(true);
}

void TDataModel::SwitchOnAllStructures() {
  for (TStructure* structure : FStructureList) structure->SetEnabled(true);
}

// The kinds listed first keep the state they have: they are not switched off, but not switched on
// either.
void TDataModel::SwitchOffAllStructures() {
  for (TStructure* structure : FStructureList) switch (structure->StructureType()) {
      case TStructureType::fsDistLoad:
      case TStructureType::fsLineLoad:
      case TStructureType::fsPointLoad:
      case TStructureType::fsWDistLoad:
      case TStructureType::fsVolumePile: break;
      default: structure->SetEnabled(false);
    }
}

// False for an empty list, and empty positions are passed over.
bool TDataModel::HasSoil() const {
  return std::any_of(FSoilElementList.begin(), FSoilElementList.end(),
                     [](const TSoilElem* e) { return e && !e->IsFiltered() && e->IsActive(); });
}

bool TDataModel::TestSoilMat() const {
  // Filtered clusters (the soil a curves job does not read) get no material set from the step files.
  return std::all_of(FClusters.begin(), FClusters.end(),
                     [](const TCluster* c) { return c->IsFiltered() || c->HasMaterial(); });
}

void TDataModel::TestCurvedSoil() {
  // Each element tests its own nodes and marks only itself: ranges of elements on many threads.
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Test curved soil elements",
      [this](int AFrom, int ATo) {
        // Both ends of the range belong to it, hence the <=.
        for (int i = AFrom; i <= ATo; ++i)
          if (TSoilElem* element = FSoilElementList.ItemAt(i)) element->TestCurved();
      },
      FSoilElementList.Count(), msh_geometry::TestedElementsPerRange, tppNormal);
}

bool TDataModel::IsContourTypeAvailable(TContourType AContourType) const {
  const TResultGroupSet needed = ContourTypeToResultGroups(AContourType);
  // One loaded group out of those needed is enough: with groups 2 and 5 needed and only 5 loaded,
  // the type is available.
  return needed.Empty() || !(needed & LoadedResultGroups()).Empty();
}

// Kinds not listed are taken as possible with any soil model. The answer rests on FCamClay,
// FSoftening and FSoilModelTypeSet, so those must be set for the loaded step before it is asked.
bool TDataModel::IsPlasticPointTypeAvailable(std::int32_t AType) const {
  const bool ubc = FSoilModelTypeSet.Contains(TSoilModelType::smUBC3DPLM);
  switch (AType) {
    case 3: return FCamClay || FSoftening;
    case 4: return FSoftening;
    case 5: return FSoftening || ubc || FSoilModelTypeSet.Contains(TSoilModelType::smConcrete);
    case 6:
    case 16: return FSoftening || ubc;
    default: return true;
  }
}

// --- values in presentation units -------------------------------------------------------

double TDataModel::ToPresentationValue(double AValue, TContourType AContourType, std::int32_t AParamIndex) const {
  return FGenInfo->GetPresentationValueFor(AValue, FGenInfo->PresentationSystemOfUnits(), AContourType, AParamIndex);
}

// Calculated results take a path of their own through calcResultAtStressPoint, and their value is
// converted whether or not it is hidden. Other types come from the result data and are converted
// only when present.
double TDataModel::GetSoilStressPointContourTypeData(TContourType AContourType, TSoilElem* ASoilElem,
                                                     TStressPoint* AStressPoint, std::int32_t AParamIndex,
                                                     double ANoStateParameterDefault, bool* AHidden) {
  if (AHidden) *AHidden = false;
  if (AContourType == TContourType::ctCalcParameter)
    return ToPresentationValue(
        calcResultAtStressPoint(AParamIndex, ASoilElem, AStressPoint, ANoStateParameterDefault, AHidden), AContourType,
        AParamIndex);
  // A missing value is told through the flag, never raised: without the caller's flag a local one.
  bool hidden = false;
  const double value =
      FResultData->GetScalarData(AContourType, ASoilElem, AStressPoint, AParamIndex, ANoStateParameterDefault, &hidden);
  if (AHidden) *AHidden = hidden;
  return hidden ? value : ToPresentationValue(value, AContourType, AParamIndex);
}

TQvxPointRec TDataModel::GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                      const TNode& ANode, TStructure* AContextualStructure,
                                                      std::int32_t AParamIndex, double ANoStateParameterDefault,
                                                      bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  const TQvxPointRec value = FResultData->GetSoilNodeContourTypeVector(
      AContourType, ASoilElem, ANode, AContextualStructure, AParamIndex, ANoStateParameterDefault, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  // Converting 1.0 gives the unit factor, which then scales all three components: with a factor of
  // 1000, (0.01, 0, 0) becomes (10, 0, 0). This works for units that differ by a factor alone, not
  // by an offset.
  return hidden ? value : ToPresentationValue(1.0, AContourType, AParamIndex) * value;
}

// Unlike the vector query below, this one replaces a hidden value by NaN, so a caller that passes
// no flag can still recognise it with a NaN test.
double TDataModel::GetStructureNodeContourTypeData(TContourType AContourType, TStructure* AStructure,
                                                   const TNode& ANode, bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  const double value =
      FResultData->GetStructureNodeContourTypeScalar(AContourType, AStructure, ANode, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  return hidden ? NAN : ToPresentationValue(value, AContourType, 0);
}

// A hidden vector comes back as the result data gave it, with no NaN to mark it, so a caller that
// has to tell the difference must pass AHidden.
TQvxPointRec TDataModel::GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure,
                                                           const TNode& ANode, bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  const TQvxPointRec value =
      FResultData->GetStructureNodeContourTypeVector(AContourType, AStructure, ANode, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  return hidden ? value : ToPresentationValue(1.0, AContourType, 0) * value;
}

}  // namespace qvx
