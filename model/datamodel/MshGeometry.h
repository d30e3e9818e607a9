// The data model: the in-memory model of one loaded project as the viewer
// shows it. It owns the result mesh (nodes, soil elements with their stress
// points, clusters), the structural elements, the general and calculation
// information, the material lists, the result data that delivers values, and
// the objects derived from them (structure groups, phreatic line and surface,
// frost line, cluster borders, spatial hashes), which are built on first use
// and freed whenever another step is loaded.
//
// One instance exists per open project: the project manager creates it and
// sets the call type; the loaders fill it through AddCluster,
// AnticipateSoilElementCount, CreateNewSoilElement and InitializeSoilElements
// (and the nodes, structures and information directly), then hand it to the
// processing after loading; a reload calls ResetReInitializedData first.
//
// Coordinates, the result data and its buffers hold storage units; the value
// queries answer in presentation units. A change of the presentation units
// (UnitsChanged) therefore converts no coordinate and no buffer.
//
// The model has no locks: the loading task fills it while the user interface
// waits, and the user interface reads it afterwards.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Box.h"
#include "core/QvxIntegerList.h"
#include "runtime/QvxPtr.h"
#include "model/BoundaryConditions.h"
#include "model/CalcInfo.h"
#include "model/CalculatedResults.h"
#include "model/ClusterBorder3D.h"
#include "model/GenInfo.h"
#include "model/MagnitudeExtents.h"
#include "model/Nodes.h"
#include "model/datamodel/CalculatedResultsEvaluator.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialSets.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/NDMResultsProvider_Virtual.h"
#include "model/datamodel/PhreaticSurface.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilHash.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StateParameterDeclarations.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureGroups.h"
#include "model/datamodel/ZirMatSets.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class IMesh;
class TNodeStressPoint;
struct TMaterialPoint;
class TPhaseData;
class TPhaseDataList;
class TQvxObjectManager;
class TStructureCable2DEmbeddedBeamBase;
class TSystemOfUnits;

// One picked point of a distance measurement: a mesh node (PointType 29,
// PointNr its number) or a stress point (30, its global number), with its
// undeformed and deformed positions.
class TDistPoint {
public:
  TModelComponentType PointType = TModelComponentType::esNone;
  std::int32_t PointNr = 0;
  TQvxPointRec Position;
  TQvxPointRec PosDeformed;
};

// Three axis vectors: for a centre line, axis 1 along a stretch of it and axes
// 2 and 3 across it; for a cut plane, its own frame.
struct TLocalAxes {
  std::array<TQvxPointRec, 3> Axes;

  const TQvxPointRec& operator[](int AIndex) const { return Axes[static_cast<std::size_t>(AIndex)]; }
  TQvxPointRec& operator[](int AIndex) { return Axes[static_cast<std::size_t>(AIndex)]; }
};

// Asked to load the results that a derived object needs before it is built.
using TOnPrepareResultData = std::function<void(std::span<const TContourType> AContourTypes)>;

class TDataModel {
public:
  // APhases is not owned. The material lists are the classic ones with the
  // toggle USE_LEGACY_MATERIALS on, else the framework ones (only that one exists).
  TDataModel(TPhaseDataList* APhases, const TSystemOfUnits* AStorageSystemOfUnits, TQvxObjectManager* AObjectManager);
  TDataModel(const TDataModel&) = delete;
  TDataModel& operator=(const TDataModel&) = delete;
  ~TDataModel();

  // --- filling the mesh --------------------------------------------------------------------

  // A cluster numbered AClusterID (on the material list in use), appended; its ID is AClusterID.
  TCluster* AddCluster(std::int32_t AClusterID);
  // Raises the soil element list's count to AElementCount when it holds fewer,
  // so that elements can be placed by number, and reserves room for them.
  void AnticipateSoilElementCount(std::int32_t AElementCount);
  // Reserves room for AElementCount more soil elements of the kind the general
  // information's node count names (nothing for another count), so that a bulk
  // load appending them fills one block; no positions are added.
  void ReserveSoilElements(std::int32_t AElementCount);
  // A soil element of the kind the general information's node count names (6,
  // 10, 15; Exception "Can't create soil element with %d nodes." otherwise), in
  // ACluster. With ASmartPlacement at position AGlobalID - 1 of the element list
  // and AClusterLocalIndex of the cluster's (EArgumentOutOfRangeException when
  // a position is outside, and nothing is made); else appended to both.
  TSoilElem* CreateNewSoilElement(std::int32_t AGlobalID, TCluster* ACluster, bool ASmartPlacement,
                                  std::int32_t AClusterLocalIndex, bool AIsMPM);
  // ACount soil elements numbered AFirstGlobalID, AFirstGlobalID + 1, ..., appended in that order to the element
  // list and to ACluster's: what ACount calls of CreateNewSoilElement without smart placement give, with the
  // elements made on many threads (a bulk load).
  void CreateNewSoilElements(std::int32_t AFirstGlobalID, std::int32_t ACount, TCluster* ACluster, bool AIsMPM);
  // Removes the filtered elements (from the clusters too) and numbers the rest
  // 1 .. n in list order, in the element list and in the clusters' lists;
  // SoilElementCount becomes n.
  void InitializeSoilElements();
  // The stress points of every element that is not filtered (a longer list is
  // first cut to elements × stress points per element + 1).
  void InitializeStressPoints();
  // The 3D structures of a mesh not read from the project database, from the
  // arrays handed to the structure builder, in this order: beams, plates,
  // geogrids (AxisStrCount becomes the structure count here), interfaces (6
  // nodes per element with 10-node soil elements, else 8), added masses, point
  // supports, embedded piles with the anchor grout bodies, anchors, 3D cables,
  // 3D discontinuities. Each answer becomes the kind's existence flag; an
  // embedded pile or grout body counts one more in AxisStrCount. The builder's
  // working arrays are cleared last.
  void InitializeStructuralElements();
  // Runs a soil side linker over the clusters, elements and structures: the
  // neighbours of the soil elements and the soil-structure links (AOnlyUpdate:
  // see TSoilSideLinker::Build).
  void InitializeSoilAdjacencies(bool AOnlyUpdate);
  void UpdateSoilWaterAdjacencies() { InitializeSoilAdjacencies(true); }
  void SetTriangulatedSurfaceArray(const TMshTriangulatedSurface& ATriangleArray) { FTriangleArray = ATriangleArray; }
  void SetGroupArray(std::span<const std::int32_t> AGroupArray) {
    FGroupArray.assign(AGroupArray.begin(), AGroupArray.end());
  }
  void SetStructureExists(TStructureType AStructureType, bool AValue);
  bool GetStructureExists(TStructureType AStructureType) const;
  // The (non-owning) list of one structure type.
  TStructureList& GetStructureTypeList(TStructureType AStructureType);
  // The phase of that number, null when none.
  TPhaseData* GetPhaseData(std::int32_t APhaseNr) const;

  // --- call type, steps and units ----------------------------------------------------------

  TCallType CallType() const { return FCallType; }
  // Also tells the result data and sets the initial result groups of the call type.
  void SetCallType(TCallType ACallType);
  // Prepares the model for the results of another step: resets the
  // information and the result data, frees what is derived from the step's
  // results, removes the prescribed displacements (3D) and the volume piles,
  // and clears the structures' results.
  void ResetReInitializedData();
  // False when the presentation units equal the backup units. Otherwise the
  // result data hears of it, the magnitude extents are determined anew and the
  // material cache is emptied: true. Coordinates and buffers stay in storage units.
  bool UnitsChanged();
  // The extents of the load and reaction magnitudes of the enabled structures,
  // in presentation units.
  void DetermineAllMagnitudeExtents();

  std::int32_t StepNr() const { return FStepNr; }
  // Also empties the result data's material cache.
  void SetStepNr(std::int32_t AValue);
  std::int32_t PhaseNr() const { return FPhaseNr; }
  void SetPhaseNr(std::int32_t AValue) { FPhaseNr = AValue; }
  TPhaseData* CurrentPhase() const { return GetPhaseData(FPhaseNr); }
  bool Is3D() const { return FIs3D; }
  // Also the flag of the general and the calculation information.
  void SetIs3D(bool AValue);
  // Call types 1, 2, 3, 4, 9 and 11.
  bool IsPreviewMode() const;
  // Call types 3 and 4.
  bool ToReadPreviewPhase() const;
  // Not for call types 1, 2 and 9.
  bool ShouldHaveIsoLevel() const;
  // The toggle MPM_MODE, asked at every read.
  bool IsMPM() const;
  bool IsNDMEnabled() const { return FIsNDMEnabled; }
  TResultGroupSet InitialResultGroups() const { return FInitialResultGroups; }
  // Also passed to the result data.
  void SetInitialResultGroups(TResultGroupSet AValue);
  TResultGroupSet LoadedResultGroups() const { return FResultData->LoadedResultGroups(); }
  void SetLoadedResultGroups(TResultGroupSet AValue) { FResultData->SetLoadedResultGroups(AValue); }

  // --- switches and tests ------------------------------------------------------------------

  void SwitchOnAllSoil();
  void SwitchOnAllStructures();
  // Every structure but the distributed, line, point and water loads and the volume piles.
  void SwitchOffAllStructures();
  // Some soil element is neither filtered nor inactive.
  bool HasSoil() const;
  bool HasVisibleStructures() const { return FStructureList.HasVisibleStructures(); }
  // Every cluster has a material (true without clusters).
  bool TestSoilMat() const;
  void TestCurvedSoil();
  // The contour type needs no result group, or one that is loaded.
  bool IsContourTypeAvailable(TContourType AContourType) const;
  // Whether a plastic-point kind (by its indicator) can occur with the model's soil models.
  bool IsPlasticPointTypeAvailable(std::int32_t AType) const;

  // --- values in presentation units --------------------------------------------------------

  // A value of the contour type (with a state-parameter or calculated-result
  // index) from storage to presentation units.
  double ToPresentationValue(double AValue, TContourType AContourType, std::int32_t AParamIndex) const;
  // The stress-point value; a hidden value comes back unconverted with *AHidden set.
  double GetSoilStressPointContourTypeData(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                           std::int32_t AParamIndex, double ANoStateParameterDefault, bool* AHidden);
  // The node vector; a hidden one comes back unconverted with *AHidden set.
  TQvxPointRec GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                            TStructure* AContextualStructure, std::int32_t AParamIndex,
                                            double ANoStateParameterDefault, bool ASmoothed, bool* AHidden);
  // The structure-node value; NaN when hidden.
  double GetStructureNodeContourTypeData(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                         bool ASmoothed, bool* AHidden);
  // The structure-node vector; a hidden one comes back unconverted with *AHidden set.
  TQvxPointRec GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                                 bool ASmoothed, bool* AHidden);

  // A value inside a soil element at local coordinates: the element's node
  // values weighted by the shape functions (nodes whose weight is below 1e-10
  // are left out). A hidden node value makes the result NaN with *AHidden set.
  double GetSoilContourTypeDataAt(TContourType AContourType, TSoilElem* ASoilElem, double Xi, double Eta, double Zeta,
                                  std::int32_t AParamIndex, double ANoStateParameterDefault, bool ASmoothed,
                                  bool* AHidden);

  // --- more values, texts, calculated results and units ---------------------------------
  //
  // Values are in presentation units. A hidden value (one the location has
  // not) is reported through *AHidden, cleared first when given.

  // The element's value; NaN when hidden.
  double GetSoilContourTypeData(TContourType AContourType, TSoilElem* ASoilElem, bool* AHidden);
  // The node value (ctCalcParameter: calculated result AParamIndex at the
  // node, always converted). A hidden, NaN or infinite value comes back unconverted.
  double GetSoilNodeContourTypeData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                    TStructure* AContextualStructure, std::int32_t AParamIndex,
                                    double ANoStateParameterDefault, bool ASmoothed, bool* AHidden);
  // ctCalcParameter gives 0.
  double GetSoilMaterialPointContourTypeData(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                             std::int32_t AParamIndex, double ANoStateParameterDefault);
  // The node or the stress-point query by the kind of APoint; Exception
  // "Invalid TNodeStressPoint instance." for any other kind.
  double GetSoilPointContourTypeData(TContourType AContourType, TSoilElem* ASoilElem, const TNodeStressPoint& APoint,
                                     TStructure* AContextualStructure, std::int32_t AParamIndex,
                                     double ANoStateParameterDefault, bool ASmoothed, bool* AHidden);
  // The structural element's value; NaN when hidden.
  double GetStructureContourTypeData(TContourType AContourType, TStructure* AStructure, bool* AHidden);
  // The element's node values weighted by its shape functions at local coordinates; NaN where one is hidden.
  double GetStructureContourTypeDataAt(TContourType AContourType, TStructure* AStructure, double Xi, double Eta,
                                       double Zeta, bool ASmoothed);
  // A hidden value comes back unconverted.
  double GetStructureStressPointContourTypeData(TContourType AContourType, TStructure* AStructure,
                                                TStressPoint* AStressPoint, bool* AHidden);
  double GetStructurePointContourTypeData(TContourType AContourType, TStructure* AStructure,
                                          const TNodeStressPoint& APoint, bool ASmoothed, bool* AHidden);
  // The foot forces of an embedded-pile chain (converted as ctFootForce).
  double GetFootForceN(std::int32_t AChainNo, TStructure* AStructure);
  double GetFootForceS(std::int32_t AChainNo);
  double GetFootForceT(std::int32_t AChainNo);

  // Empty when the value is hidden.
  std::optional<TQvxPointRec> GetSoilStressPointContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                                  TStressPoint* AStressPoint, std::int32_t AParamIndex,
                                                                  double ANoStateParameterDefault);
  TQvxPointRec GetSoilMaterialPointContourTypeVector(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                                     double ANoStateParameterDefault);
  // The element's node vectors weighted by its shape functions at local coordinates.
  TQvxPointRec GetStructureContourTypeVectorAt(TContourType AContourType, TStructure* AStructure, double Xi, double Eta,
                                               double Zeta, bool ASmoothed);
  // The tensors at a node; a hidden one comes back unconverted.
  TStressRec GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                TStructure* AContextualStructure, std::int32_t AParamIndex,
                                                double ANoStateParameterDefault, bool ASmoothed, bool* AHidden);
  TStrainRec GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                TStructure* AContextualStructure, std::int32_t AParamIndex,
                                                double ANoStateParameterDefault, bool ASmoothed, bool* AHidden);
  // The unit principal directions at a stress point (the three unit axes when
  // the contour type has no such tensor): directions, with no unit to convert;
  // the principal values are GetSoilStressPointContourTypeVector's.
  TTensor GetSoilStressPointContourTypeTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                              TStressPoint* AStressPoint, std::int32_t AParamIndex,
                                              double ANoStateParameterDefault);

  // Texts for tables: the value of the matching query, "N/A" (translated) when
  // it is hidden, NaN or infinite, else the number in the user's format.
  std::string GetSoilContourTypeText(TContourType AContourType, TSoilElem* ASoilElem, bool* AHidden);
  std::string GetStructureContourTypeText(TContourType AContourType, TStructure* AStructure, bool* AHidden);
  std::string GetSoilNodeContourTypeText(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                         TStructure* AContextualStructure, std::int32_t AParamIndex,
                                         double ANoStateParameterDefault, bool ASmoothed, bool* AHidden);
  std::string GetStructureNodeContourTypeText(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                              bool ASmoothed, bool* AHidden);
  // ctPlasticPoint names the stress point's plastic-point kind; a
  // plastic-point history type gives "X" for a finite value above 0, else "".
  std::string GetSoilStressPointContourTypeText(TContourType AContourType, TSoilElem* ASoilElem,
                                                TStressPoint* AStressPoint, std::int32_t AParamIndex,
                                                double ANoStateParameterDefault, bool* AHidden);
  std::string GetStructureStressPointContourTypeText(TContourType AContourType, TStructure* AStructure,
                                                     TStressPoint* AStressPoint, bool* AHidden);
  // Always the number's text, NaN included.
  std::string GetSoilMaterialPointContourTypeText(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                                  std::int32_t AParamIndex, double ANoStateParameterDefault);

  // The contour types calculated result AIndex reads, through the results it
  // reads (a reference closing a cycle left out); empty outside the list.
  TContourTypeArray GetCalcContourTypes(std::int32_t AIndex) const;
  // Those of every calculated result in list order, duplicates kept.
  TContourTypeArray GetAllCalcContourTypes() const;
  // The name, unit text and quantity type of calculated result AIndex; a
  // result without description is named "Calculated result" (translated) and AIndex + 1.
  void GetCalcParameterData(std::int32_t AIndex, std::string& AParamName, std::string& AParamQuantityType,
                            TQuantityType_DataModel& AQuantityType) const;
  // The presentation unit of the contour type's quantity.
  std::string GetUnit(TContourType AContourType) const;
  // The evaluator of the calculated results, with their compiled formulas.
  TCalculatedResultsEvaluator& CalcEvaluator() const;

  // --- finding things ----------------------------------------------------------------------

  // The active soil element holding the point, through the spatial hashes
  // (built on the first search, over the deformed mesh too for updated-mesh
  // calculations); with AUseDeformedMesh the deformed mesh is searched when
  // its hash exists. ASoilSelectFunc (may be empty) chooses among elements that all hold it.
  bool FindSoilElementAt(const TQvxPointRec& APos, TSoilElem*& ASoilElem, const TSoilSelectFunc& ASoilSelectFunc,
                         bool AUseDeformedMesh);
  // The soil value at a point, in presentation units; NaN where no element
  // holds it. A point on an edge, a corner or the far face of the element found
  // is evaluated in the element found at APos + AOffset, when that one reaches the point.
  double GetContourTypeDataAtPosition(TContourType AContourType, const TQvxPointRec& APos, std::int32_t AParamIndex,
                                      double ANoStateParameterDefault, bool ASmoothed, const TQvxPointRec& AOffset,
                                      bool AUseUpdatedMesh, bool* AHidden);
  // The value of an enabled structural element of the type at a point, seen
  // from ADirection (an element whose normal points along ADirection is not
  // seen; of several interfaces the one facing ADirection most), in
  // presentation units; NaN when no element is seen there.
  double GetStructureContourTypeDataAtPosition(TContourType AContourType, TStructureType AStructureType,
                                               const TQvxPointRec& APos, bool ASmoothed,
                                               const TQvxPointRec& ADirection);
  // The positions of a picked node (deformed by the total displacements when
  // they are loaded) or stress point; a node or stress point that does not
  // exist, or another kind, leaves the positions as they are.
  void FillDistPoint(TDistPoint& ADistPoint) const;
  // The last stress point numbered AStressPointNumber of the soil elements not
  // filtered (and active, unless AIncludeInActiveSoilElements); null when none.
  TStressPoint* GetStressPoint(std::int32_t AStressPointNumber, bool AIncludeInActiveSoilElements) const;
  // The first soil element not filtered (and active, with AShouldSkipInactiveElements) holding that very stress point.
  TSoilElem* GetStressPointSoil(const TStressPoint* AStressPoint, bool AShouldSkipInactiveElements) const;
  // The first soil element (any) with a node of ANode's number.
  TSoilElem* GetNodeSoil(const TNode& ANode) const;
  // The first structural element with a node of ANode's number.
  TStructure* GetNodeStructure(const TNode& ANode) const;
  // The node numbers of the active, unfiltered soil elements (fsSoil) or of the
  // enabled elements of the type; built once per loaded step, owned by the model.
  const std::unordered_set<std::int32_t>& GetNodeIds(TStructureType AStructureType);
  // The positions in the structure list of the elements of the type (only the enabled ones with AFilterInActive).
  std::vector<std::int32_t> GetAllStructureIndices(TStructureType AStructureType, bool AFilterInActive) const;
  // The material of the element: the n-th material for its structure type, n its material ID.
  TQvxMaterial_Virtual* GetStructureMaterial(const TStructure& AStructure) const;
  TQvxMaterialX_Virtual* GetStructureMaterialX(const TStructure& AStructure) const;
  // The number of node 2 of the last embedded pile of the chain; -1 when the chain has none.
  std::int32_t DetermineEmbeddedPileFootNode(std::int32_t AChainNo) const;
  // The smallest and largest approximate size of the soil elements (computed
  // once; without soil elements +inf and -inf); SoilEpsilon is 1 % of the smallest.
  double MinApproximateSoilElementSize();
  double MaxApproximateSoilElementSize();
  double SoilEpsilon() { return 0.01 * MinApproximateSoilElementSize(); }

  // --- state parameters of user-defined soil models ----------------------------------------

  // A zero count for every soil material of the list in use (and for entry 0,
  // which belongs to none); the declarations are cleared.
  void ResetStateParameterCounts();
  // The count of soil material |ASoilMatNo| (the result loaders set them);
  // ERangeError outside the counts.
  void SetStateParameterCount(std::int32_t ASoilMatNo, std::int32_t AValue);
  std::int32_t GetStateParameterCount(std::int32_t ASoilMatNo) const;
  // The largest count; 0 without counts.
  std::int32_t MaxNumberStateParameters() const;
  std::int32_t TotalUDSMStateParameterCount() const { return FStateParameterDeclarations->Count(); }
  // Numbers and declares the parameters of all soil materials: each model (by
  // library and model name) gets one block of global indices, in material
  // order, shared by the materials that use it; a material's count is cut to
  // what its library declares for the model. Then every cluster learns its
  // block's offset (-1 for none, also for a material outside the soil
  // materials) and its count, and the numbering is checked.
  void DeclareStateParameters();
  // A parameter known by name only (read from a parameter file after ClearStateParameterData).
  void AddStateParameterData(const std::string& AParamName, const std::string& AParamQuantityType,
                             std::int32_t AParamIndex);
  void ClearStateParameterData() { FStateParameterDeclarations->Clear(); }
  // The record of global index AIndex and its quantity type; beyond the
  // declarations an empty record of that index and qtdmUndefined. A record
  // without name gets the translated "State parameter" and AIndex + 1.
  void GetStateParameterData(std::int32_t AIndex, TStateParameterRec& AStateParameter,
                             TQuantityType_DataModel& AQuantityType) const;

  // --- contents ----------------------------------------------------------------------------

  TNodeList& Nodes() { return FNodes; }
  const TNodeList& Nodes() const { return FNodes; }
  TStressPointList& StressPoints() { return FStressPoints; }
  TSoilElemList& SoilElementList() { return FSoilElementList; }
  const TSoilElemList& SoilElementList() const { return FSoilElementList; }
  std::int32_t SoilElementCount() const { return FSoilElementCount; }
  TClusterList& Clusters() { return FClusters; }
  const TClusterList& Clusters() const { return FClusters; }
  TStructureList& StructureList() { return FStructureList; }
  const TStructureList& StructureList() const { return FStructureList; }
  TStructureBuilder& StructureBuilder() { return *FStructureBuilder; }
  TSoilStructureLink& SoilStructureLink() { return *FSoilStructureLink; }
  TStructureGroupList& SmallLargeStructureGroupList() { return FSmallLargeStructureGroupList; }
  TStructureGroupList& CurvedStructureGroupList() { return FCurvedStructureGroupList; }
  TGenInfo* GenInfo() const { return FGenInfo.get(); }
  TCalcInfo* CalcInfo() const { return FCalcInfo.get(); }
  TReached* Reached() const { return FReached.get(); }
  TResultData* ResultData() const { return FResultData.get(); }
  // One of the two is null (by the toggle USE_LEGACY_MATERIALS at creation).
  TQvxMaterialList_Virtual* MaterialList() const { return FMaterialList.get(); }
  TQvxMaterialXList_Virtual* MaterialXList() const { return FMaterialXList.get(); }
  TZirMatSetList& ZirStrMatSets() { return FZirStrMatSets; }
  TSoilMatSetList& SoilMatSets() { return *FSoilMatSets; }
  TBeamMatSetList& BeamMatSets() { return *FBeamMatSets; }
  TSoilModelDefList& SoilModels() { return *FSoilModelSet; }
  TSoilModelTypeSet SoilModelTypes() const { return FSoilModelTypeSet; }
  TStateParameterDeclarations& AllStateParameterDeclarations() { return *FStateParameterDeclarations; }
  TCalculatedResults& CalculatedResults() { return FCalculatedResults; }
  TRigidBodyInfo& RigidBodyInfo() { return *FRigidBodyInfo; }
  TSafetyData& SafetyData() { return FSafetyData; }
  TBoundaryConditions& BoundaryConditions() { return FBoundaryConditions; }
  const TMagnitudeExtents& MagnitudeExtents() const { return FMagnitudeExtents; }
  void SetMagnitudeExtents(const TMagnitudeExtents& AValue) { FMagnitudeExtents = AValue; }
  TBox& GeometryBounds() { return FGeometryBounds; }
  TBox& DeformedGeometryBounds() { return FDeformedGeometryBounds; }
  TNodeList& IPhreaticLine() { return FIPhreaticLine; }
  TQvxIntegerList& FixationsX() { return FFixationsX; }
  TQvxIntegerList& FixationsY() { return FFixationsY; }
  TQvxIntegerList& FixationsZ() { return FFixationsZ; }
  TQvxIntegerList& RotFix() { return FRotFix; }
  TQvxIntegerList& InputNodes() { return FInputNodes; }
  TQvxIntegerList& Contour() { return FContour; }
  std::vector<std::int32_t>& ContractionNodes() { return FContractionNodes; }
  const TMshTriangulatedSurface& TriangleArray() const { return FTriangleArray; }
  const std::vector<std::int32_t>& GroupArray() const { return FGroupArray; }
  std::vector<TSoilElemGlobalID>& SoilUsedForCurves() { return FSoilUsedForCurves; }
  std::vector<TNode>& StructureNodesForCurves() { return FStructureNodesUsedForCurves; }
  std::vector<std::unique_ptr<TObject>>& Frames() { return FFrames; }
  std::set<std::string>& ReservedObjectNames() { return FReservedObjectNames; }
  // Node pairs across which structure stresses are smoothed.
  std::unordered_map<TNode, TNode, TNodeHandleHash>& ContinuousNodePairs() { return FContinuousNodePairs; }
  std::vector<std::int32_t>& NrStateParameters() { return FNrStateParameters; }
  std::shared_ptr<IMesh> TessikMesh() const { return FTessikMesh; }
  void SetTessikMesh(std::shared_ptr<IMesh> AValue) { FTessikMesh = std::move(AValue); }
  bool IsTessik() const { return FTessikMesh != nullptr; }
  TPhaseDataList* Phases() const { return FPhases; }
  // --- level geometry of the step (built on first read, freed with the step) ---------------

  // The phreatic surface of a 3D model and the phreatic line of a plane model:
  // built by DeterminePhreaticLevel when absent; null when nothing was built.
  TPhreaticSurface* PhreaticSurface();
  void SetPhreaticSurface(std::unique_ptr<TPhreaticSurface> AValue) { FPhreaticSurface = std::move(AValue); }
  TNodeList* PhreaticLine();
  // The frost line of a plane model: built by DetermineFrostLine when absent.
  TNodeList* FrostLine();
  // Unless the call type has no iso levels or OnPrepareResultData is not
  // assigned: asks for the pore pressures (ctPSteady, ctPActive), then builds
  // anew the phreatic surface (3D models of 10-node tetrahedra) or the
  // phreatic line (plane models).
  void DeterminePhreaticLevel();
  // In plane models, unless the call type has no iso levels or
  // OnPrepareResultData is not assigned: asks for ctTemperature and builds the
  // frost line anew.
  void DetermineFrostLine();
  // Whether a result must not be shown for the element (a result filter of
  // this model without further rules decides).
  bool DoSkipResultDisplay(TContourType AContourType, TSoilElem* ASoilElem);
  bool DoSkipResultDisplay(TContourType AContourType, TStructure* AStructure);

  // Whether a derived object of the step is there (each is built on first use).
  bool HasDerivedGeometry() const { return FPhreaticSurface || FPhreaticLine || FFrostLine || FClusterBorder; }
  bool HasSoilHash() const { return FSoilHash || FDeformedSoilHash; }
  // The hard and soft border lines of the 3D clusters, built on first read.
  TClusterBorder3D& ClusterBorder3D();
  // Builds the cluster border anew (into a new object).
  void ClusterBorderBuilder3D();
  // Frees the cluster border; the next read builds it again.
  void FreeClusterBorder3D() { FClusterBorder.reset(); }

  // --- values the loaders write and read ---------------------------------------------------

  bool ShouldReadStructures() const { return FShouldReadStructures; }
  void SetShouldReadStructures(bool AValue) { FShouldReadStructures = AValue; }
  std::int32_t FirstMshNodeVolumePiles() const { return FFirstMshNodeVolumePiles; }
  void SetFirstMshNodeVolumePiles(std::int32_t AValue) { FFirstMshNodeVolumePiles = AValue; }
  std::int32_t VolumePileCount() const { return FVolumePileCount; }
  void SetVolumePileCount(std::int32_t AValue) { FVolumePileCount = AValue; }
  std::int32_t AxisStrCount() const { return FAxisStrCount; }
  void SetAxisStrCount(std::int32_t AValue) { FAxisStrCount = AValue; }
  std::int32_t StressPointCount() const { return FStressPointCount; }
  void SetStressPointCount(std::int32_t AValue) { FStressPointCount = AValue; }
  std::int32_t MaterialPointCount() const { return FMaterialPointCount; }
  void SetMaterialPointCount(std::int32_t AValue) { FMaterialPointCount = AValue; }
  std::int32_t NDispEl() const { return FNDispEl; }
  void SetNDispEl(std::int32_t AValue) { FNDispEl = AValue; }
  std::int32_t NStep() const { return FNStep; }
  void SetNStep(std::int32_t AValue) { FNStep = AValue; }
  std::int32_t LFile() const { return FLFile; }
  void SetLFile(std::int32_t AValue) { FLFile = AValue; }
  std::int32_t WFile() const { return FWFile; }
  void SetWFile(std::int32_t AValue) { FWFile = AValue; }
  bool Softening() const { return FSoftening; }
  void SetSoftening(bool AValue) { FSoftening = AValue; }
  bool CamClay() const { return FCamClay; }
  void SetCamClay(bool AValue) { FCamClay = AValue; }
  bool UserDefined() const { return FUserDefined; }
  void SetUserDefined(bool AValue) { FUserDefined = AValue; }
  void SetSoilModelTypes(TSoilModelTypeSet AValue) { FSoilModelTypeSet = AValue; }
  std::int32_t LastMeshNodeIndex() const { return FLastMeshNodeIndex; }
  void SetLastMeshNodeIndex(std::int32_t AValue) { FLastMeshNodeIndex = AValue; }
  bool StressInStressPoints() const { return FStressInStressPoints; }
  void SetStressInStressPoints(bool AValue) { FStressInStressPoints = AValue; }
  bool HasAppliedVolumeStrains() const { return FHasAppliedVolumeStrains; }
  void SetHasAppliedVolumeStrains(bool AValue) { FHasAppliedVolumeStrains = AValue; }
  std::int32_t RedundantNumberOfSegments() const { return FRedundantNumberOfSegments; }
  void SetRedundantNumberOfSegments(std::int32_t AValue) { FRedundantNumberOfSegments = AValue; }
  std::int32_t NSteps() const { return FNSteps; }
  void SetNSteps(std::int32_t AValue) { FNSteps = AValue; }
  bool HasLoads() const { return FHasLoads; }
  double Qtot() const { return FQtot; }
  void SetQtot(double AValue) { FQtot = AValue; }
  double XZDiagonal() const { return FXZDiagonal; }
  double MeshDiag() const { return FMeshDiag; }
  bool ShowStressForNonPorous() const { return FShowStressForNonPorous; }
  void SetShowStressForNonPorous(bool AValue) { FShowStressForNonPorous = AValue; }
  const TOnPrepareResultData& OnPrepareResultData() const { return FOnPrepareResultData; }
  void SetOnPrepareResultData(TOnPrepareResultData AValue) { FOnPrepareResultData = std::move(AValue); }
  // Number of calculated results.
  std::int32_t MaxNumberCalcParameters() const { return FCalculatedResults.Count(); }

  // What a framework material asks of the general information by a name of
  // its own (translated by TGenInfoMaterialXPropertiesRegistry): the value of
  // the general information's number property of that name; NaN without
  // general information, or when it has no number property of that name.
  double GetMXPropertyValue(const std::string& AIntPropName) const;
  // Whether the model's callbacks are registered with the database result
  // providers (ENABLE_NDM on at creation); withdrawn in the destructor.
  bool HasNDMResultsRegistration() const { return static_cast<bool>(FNDMResultsRegistration); }
  // --- processing after loading ------------------------------------------------------------
  //
  // A loader fills the model, then calls ProcessAfterMeshLoaded, reads the
  // step's results and calls ProcessAfterResultsLoaded; to show another step it
  // calls ResetReInitializedData, reads that step and calls ProcessAfterReLoaded.
  // Each entry runs a fixed sequence of the steps below, chosen by the call type
  // and the dimension. The accepted call types:
  //   ProcessAfterMeshLoaded        any
  //   ProcessAfterResultsLoaded     3D: 1, 2, 3, 4, 5, 6, 9, 11; 2D: 1, 2, 3, 4, 5, 6, 11
  //   ProcessAfterReLoaded          3, 4, 5, 6, 11
  //   ProcessAfterLoadResultGroups  1, 2, 9 (nothing to do), 3, 4, 5, 6, 10, 11
  // Any other raises Exception ("ProcessAfterResultsLoaded unexpected CallType",
  // "Unexpected CallType: %d") before anything is changed.

  void ProcessAfterMeshLoaded(bool AUsingProjectDatabase);
  void ProcessAfterResultsLoaded();
  void ProcessAfterReLoaded();
  void ProcessAfterLoadResultGroups(TResultGroupSet AResultGroups);
  // Curves (call type 6): only the soil elements of SoilUsedForCurves and their
  // clusters stay unfiltered; FilteredNodes becomes their nodes with the
  // structure nodes for curves, sorted by number.
  void EnableSoilUsedforCurves();
  // The nodes of the curves (EnableSoilUsedforCurves); null before, meaning all nodes.
  const std::vector<TNode>* FilteredNodes() const { return FFilteredNodes.get(); }

  // The calculation type and load input of the current phase into the calculation information.
  void UpdateCalcInfo();
  // The geometry bounds of all nodes and their diagonals (not for call type 6).
  void InitializeXZDiagonal();
  // Every structure into the list of its type, in list order; its GlobalID becomes its list position.
  void FillStructureTypeList();
  // Interpolates the groups to the stress points and (but for call type 6) extrapolates them to the nodes.
  void FillStressPointsAndNodesGroup(TResultGroupSet AResultGroups);
  // HasLoads: some distributed, line or point load exists.
  void InitializeActiveLoadsCounters();
  // CamClay, Softening and UserDefined from the clusters' materials.
  void CheckUsedSoilModel();
  // The structures' smoothed forces (normal smoothing), then those that ignore discontinuities.
  void SmoothStructureStresses();
  // Grout bodies numbered on after the embedded-pile materials: an ID of n or
  // more (n embedded-pile materials) moves down by n.
  void FixGroutMaterials();
  // An interface with a placeholder material (|ID| above 999999) takes the
  // material of its soil element, keeping its sign.
  void FixInterfaceMat();
  // Runs the water-loads post-processor when there are water loads.
  void FixWaterLoadsWithFixities();
  void BuildCableSoilLink();
  void BuildEmbeddedPileRowSoilLink();
  // The two soil elements the soil-structure link holds for the structure become its soil elements.
  void ApplySoilLinkToStructure(TStructureCable2DEmbeddedBeamBase& ACableOrEmbeddedBeamStructure);

private:
  void removeVolumePiles();
  void buildSoilHashes();
  void determineApproximateSoilElementSizes();
  // The node values of the structural element at local coordinates, weighted by its shape functions (storage units).
  double structureValueAt(TContourType AContourType, TStructure& AStructure, double Xi, double Eta, bool ASmoothed);
  void freeDerivedGeometry();
  void initializeStructures();
  void postProcessStructures();
  void determineMaxLineLength();
  void buildStructureGroups();
  void numberStructureStressPoints();
  void determineDeformedGeometryBounds();
  void calculateClusterCenterPoints();
  void determineSoilModelTypes();
  // The calculated result at a soil node or stress point (presentation units, unconverted).
  double calcResultAtSoilNode(std::int32_t AIndex, TSoilElem* ASoilElem, const TNode& ANode,
                              double ANoStateParameterDefault, bool ASmoothed);
  double calcResultAtStressPoint(std::int32_t AIndex, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                 double ANoStateParameterDefault, bool* AHidden);

  std::shared_ptr<IMesh> FTessikMesh;
  TStructureList FStructureList{true};
  std::array<TStructureList, EnumCount<TStructureType>()> FStructureTypeList;
  std::unique_ptr<TStructureBuilder> FStructureBuilder;
  std::array<bool, EnumCount<TStructureType>()> FStructureExists{};
  TStructureGroupList FSmallLargeStructureGroupList{true};
  TStructureGroupList FCurvedStructureGroupList{true};
  std::unique_ptr<TSoilStructureLink> FSoilStructureLink;
  std::int32_t FFirstMshNodeVolumePiles = 0;
  std::int32_t FVolumePileCount = 0;
  std::int32_t FAxisStrCount = 0;
  TClusterList FClusters;
  TNodeList FNodes;
  TStressPointList FStressPoints;
  TSoilElemList FSoilElementList{true};
  std::unique_ptr<TSoilHash> FSoilHash;
  std::unique_ptr<TSoilHash> FDeformedSoilHash;
  std::int32_t FSoilElementCount = 0;
  std::int32_t FStressPointCount = 0;
  std::int32_t FMaterialPointCount = 0;
  QvxPtr<TReached> FReached;
  QvxPtr<TCalcInfo> FCalcInfo;
  QvxPtr<TGenInfo> FGenInfo;
  std::int32_t FNDispEl = 0;
  bool FHasLoads = false;
  TMagnitudeExtents FMagnitudeExtents;
  TNodeList FIPhreaticLine;
  std::unique_ptr<TNodeList> FPhreaticLine;
  double FQtot = 0.0;
  std::unique_ptr<TPhreaticSurface> FPhreaticSurface;
  std::unique_ptr<TNodeList> FFrostLine;
  TQvxIntegerList FFixationsX;
  TQvxIntegerList FFixationsY;
  TQvxIntegerList FFixationsZ;
  TQvxIntegerList FRotFix;
  TQvxIntegerList FInputNodes;
  TZirMatSetList FZirStrMatSets;
  std::unique_ptr<TSoilMatSetList> FSoilMatSets;
  std::unique_ptr<TBeamMatSetList> FBeamMatSets;
  TMshTriangulatedSurface FTriangleArray;
  TCallType FCallType = TCallType::cltUndefined;
  bool FIs3D = false;
  std::int32_t FStepNr = -1;
  std::int32_t FNStep = 0;
  std::int32_t FLFile = 0;
  std::int32_t FWFile = 0;
  std::int32_t FPhaseNr = 0;
  std::unique_ptr<TSoilModelDefList> FSoilModelSet;
  TBox FGeometryBounds;
  TBox FDeformedGeometryBounds;
  bool FSoftening = false;
  bool FCamClay = false;
  bool FUserDefined = false;
  std::int32_t FLastMeshNodeIndex = 0;
  bool FStressInStressPoints = true;
  bool FHasAppliedVolumeStrains = false;
  std::int32_t FRedundantNumberOfSegments = 0;
  std::int32_t FNSteps = 0;
  double FXZDiagonal = 0.0;
  double FMeshDiag = 0.0;
  std::vector<std::int32_t> FGroupArray;
  TQvxIntegerList FContour;
  TBoundaryConditions FBoundaryConditions;
  std::unique_ptr<TQvxMaterialList_Virtual> FMaterialList;
  std::unique_ptr<TQvxMaterialXList_Virtual> FMaterialXList;
  std::vector<std::int32_t> FNrStateParameters;
  TSoilModelTypeSet FSoilModelTypeSet;
  std::vector<TSoilElemGlobalID> FSoilUsedForCurves;
  std::vector<TNode> FStructureNodesUsedForCurves;
  bool FShouldReadStructures = true;
  TResultGroupSet FInitialResultGroups;
  std::unique_ptr<TClusterBorder3D> FClusterBorder;
  std::vector<std::unique_ptr<TObject>> FFrames;
  bool FShowStressForNonPorous = false;
  std::unique_ptr<TStateParameterDeclarations> FStateParameterDeclarations;
  TCalculatedResults FCalculatedResults;
  std::unique_ptr<TRigidBodyInfo> FRigidBodyInfo;
  TSafetyData FSafetyData;
  std::vector<std::int32_t> FContractionNodes;
  std::unique_ptr<TResultData> FResultData;
  TPhaseDataList* FPhases = nullptr;
  double FMinAproxElementSize = INFINITY;
  double FMaxAproxElementSize = -INFINITY;
  std::unique_ptr<std::map<TStructureType, std::unordered_set<std::int32_t>>> FNodeIDCache;
  std::set<std::string> FReservedObjectNames;
  std::unordered_map<TNode, TNode, TNodeHandleHash> FContinuousNodePairs;
  TOnPrepareResultData FOnPrepareResultData;
  bool FIsNDMEnabled = false;
  TNDMResultsRegistration FNDMResultsRegistration;
  std::unique_ptr<std::vector<TNode>> FFilteredNodes;
  // Made on first use; keeps the compiled formulas of the calculated results.
  mutable std::unique_ptr<TCalculatedResultsEvaluator> FCalcEvaluator;
};

}  // namespace qvx
