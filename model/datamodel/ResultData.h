// The result data of a loaded project: the store of the loaded step's results
// that the data model creates, owns and drives (prepare, fill by the result
// loaders, interpolate, extrapolate, query; reset and unit changes in between).
//
// It owns the buffers of the soil results at stress points and nodes and the
// node smoothing information; setting the loaded result groups prepares the
// buffers of the groups added (for every stress point, and for the element
// nodes where a group comes at nodes), a reset clears them, and
// ExtrapolateData builds the smoothing information and smooths every loaded
// buffer to the nodes. Its value queries answer soil results from the buffers
// and structure results from the structures' force records; a contour type they
// do not know is reported missing.
//
// The data model knows it through this class and makes it through a factory, so
// that the result subsystem can put a fuller implementation in place.
//
// Buffers and values are in storage units; the data model converts the answers
// of the queries to presentation units, so a change of the presentation units
// converts no buffer.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/QvxPoint.h"
#include "model/datamodel/ConnectivityDisplacementData.h"
#include "model/Cylinder.h"
#include "model/datamodel/MaterialXValueCache.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/NodeSmoothInformation.h"
#include "model/datamodel/NodeVectorBuffers.h"
#include "model/datamodel/StrainBuffer.h"
#include "model/datamodel/StressBuffer.h"
#include "model/datamodel/StressPointBuffers.h"
#include "model/datamodel/StructureFootData.h"
#include "model/datamodel/TessikResultTypeMapper.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class IResults;
class TCalcInfo;
class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;
class TGenInfo;
class TNodeList;
class TQvxMaterialList_Virtual;
class TQvxMaterialXList_Virtual;
class TSoilElemList;
class TSoilStructureLink;
class TStructureList;
struct TMaterialPoint;

// Shape values smaller than this leave their node out of an interpolation inside an element.
inline constexpr double NegligibleShapeValue = 1e-10;

class TResultData {
public:
  // What the data model hands over; nothing of it is owned. One of the two
  // material lists is given (classic or framework materials).
  struct TCreateArgs {
    TGenInfo* GenInfo = nullptr;
    TCalcInfo* CalcInfo = nullptr;
    TQvxMaterialList_Virtual* Materials = nullptr;
    TQvxMaterialXList_Virtual* MaterialsX = nullptr;
    const TStructureList* Structures = nullptr;
    bool IsMPM = false;
  };

  explicit TResultData(const TCreateArgs& AArgs);
  TResultData(const TResultData&) = delete;
  TResultData& operator=(const TResultData&) = delete;
  virtual ~TResultData() = default;

  TGenInfo* GenInfo() const { return FArgs.GenInfo; }
  TCalcInfo* CalcInfo() const { return FArgs.CalcInfo; }
  TQvxMaterialList_Virtual* MaterialList() const { return FArgs.Materials; }
  TQvxMaterialXList_Virtual* MaterialXList() const { return FArgs.MaterialsX; }
  const TStructureList* Structures() const { return FArgs.Structures; }
  bool IsMPM() const { return FArgs.IsMPM; }

  // The toggle ENABLE_NDM as it stood when the object was made.
  bool IsNDMEnabled() const { return FIsNDMEnabled; }

  TCallType CallType() const { return FCallType; }
  void SetCallType(TCallType AValue) { FCallType = AValue; }
  double MaxLineLength() const { return FMaxLineLength; }
  void SetMaxLineLength(double AValue) { FMaxLineLength = AValue; }

  // The groups prepared after a reset.
  void SetInitialResultGroups(TResultGroupSet AValue) { FInitialResultGroups = AValue; }
  TResultGroupSet InitialResultGroups() const { return FInitialResultGroups; }
  TResultGroupSet LoadedResultGroups() const { return FLoadedResultGroups; }
  // Adds the groups of AValue not loaded yet and prepares their buffers (groups
  // are not released before a reset).
  virtual void SetLoadedResultGroups(TResultGroupSet AValue);
  // Clears the buffers of every loaded group, then loads the initial groups.
  void ResetLoadedResultGroups();
  // Bracket work that must not see buffers released (nesting counts).
  void BeginDisallowUnloading();
  void EndDisallowUnloading();
  std::int32_t DisallowUnloadingDepth() const;

  // Clears the loaded results: every contour type present again, the loaded
  // groups back to the initial ones, no pile-foot data, the smoothing
  // information, elastic zones and kernel index mapper to be rebuilt.
  virtual void Reset();
  // The loaded displacement fields (groups 1, 10, 11) interpolated to the stress
  // points (and the updated stress-point coordinates of an updated mesh), then
  // CalculateStrains.
  virtual void InterpolateData(TResultGroupSet AResultGroups, TNodeList& ANodeList, TSoilElemList& ASoilElementList);
  // The strains of groups 3, 5 and 4 from the total, incremental and phase displacements.
  void CalculateStrains(TResultGroupSet AResultGroups, const TSoilElemList& ASoilElements);
  // Smooths the strain buffers of the groups 3, 5 and 4 of AResultGroups to the nodes.
  void ExtrapolateStrains(TResultGroupSet AResultGroups, const TSoilElemList& ASoilElements);
  // Builds the node smoothing information (once per result set), then smooths
  // the buffers of the groups of AResultGroups to the nodes (strains first).
  virtual void ExtrapolateData(TResultGroupSet AResultGroups, TNodeList& ANodeList, TSoilElemList& ASoilElementList,
                               TStructureList* AStructureList, TSoilStructureLink* ASoilStructureLink);
  // The presentation units changed: drops what was computed in them (the
  // buffers stay in storage units); whether anything was dropped.
  virtual bool UnitsChanged();
  // Empties the cache of values computed per framework material.
  virtual void ClearMaterialXPropertyCache() { FMaterialXPropertyCache.Clear(); }
  TMaterialXValueCache& MaterialXPropertyCache() { return FMaterialXPropertyCache; }

  // --- materials ------------------------------------------------------------------------

  // Rebuilds the positions of the framework materials per material class (the
  // step loader calls it after loading materials).
  void GenerateMaterialXIndexData();
  // The position in the framework list of the material numbered |AMaterialID|
  // (from 1) among those of the class that serves the structure type; empty
  // when the class has no material of that number.
  std::optional<std::int32_t> GetMaterialXIndex(TStructureType AStructureType, std::int32_t AMaterialID) const;
  // The out-of-plane spacing of the structure's material: the classic
  // material's spacing with the toggle USE_LEGACY_MATERIALS on, else the
  // framework material's "LSpacing" in storage units; for a fixed-end anchor
  // of an axisymmetric model divided by the radius at the structure. Exception
  // when the structure's material is not in the list.
  virtual double GetMaterialLSpacing(TStructure* AStructure);
  // The zones around the enabled embedded piles inside which the soil stays
  // elastic; computed on the first question (once also when threads ask
  // together) and kept until Reset.
  const std::vector<TRoundedCylinder>& ElasticZones();

  // Values of a contour type at one place, in storage units. A missing value
  // sets *APErrorStatus (when given); without buffers every value is missing
  // (NaN, or the zero vector). The node vector of ctCUtot is the node's
  // connectivity displacement (the zero vector where it has none).
  virtual double GetScalarData(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                               std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                               bool* APErrorStatus);
  virtual TQvxPointRec GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                    TStructure* AContextualStructure, std::int32_t AStateParameterIndex,
                                                    double ANoStateParameterDefaultResult, bool ASmoothed,
                                                    bool* APErrorStatus);
  virtual double GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure,
                                                   const TNode& ANode, bool ASmoothed, bool* APErrorStatus);
  virtual TQvxPointRec GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure,
                                                         const TNode& ANode, bool ASmoothed, bool* APErrorStatus);
  // A scalar at a node of a soil element: the element's own extrapolated value,
  // or with ASmoothed the node's mean for the element's material.
  virtual double GetSoilNodeScalarData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                       std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                       bool ASmoothed, bool* APErrorStatus);
  // The same with the structure that gives the node its context (the side of
  // an interface); the buffers here hold one value per element node, so the
  // structure is not used.
  virtual double GetSoilNodeContourTypeScalar(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                              TStructure* AContextualStructure, std::int32_t AStateParameterIndex,
                                              double ANoStateParameterDefaultResult, bool ASmoothed,
                                              bool* APErrorStatus);
  // A scalar inside a soil element at local coordinates: the sum over its
  // nodes of shape value × node value (GetSoilNodeContourTypeScalar), nodes of
  // a shape value below NegligibleShapeValue in magnitude not asked; a missing
  // node value ends the sum (NaN, missing).
  virtual double GetSoilScalarDataAt(TContourType AContourType, TSoilElem* ASoilElem, double Xi, double Eta,
                                     double Zeta, std::int32_t AStateParameterIndex,
                                     double ANoStateParameterDefaultResult, bool ASmoothed, bool* APErrorStatus);
  // A vector at a soil stress point.
  virtual TQvxPointRec GetSoilStressPointVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                TStressPoint* AStressPoint, bool* APErrorStatus);
  // The effective stress tensor (ctSig) at a node of a soil element, or at a stress point.
  virtual TStressRec GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                        const TNode& ANode, bool ASmoothed, bool* APErrorStatus);
  virtual TStressRec GetSoilStressPointStressTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                                    bool* APErrorStatus);
  // The strain tensor of ctEps, ctPEps or ctdEps at a node of a soil element, or at a stress point.
  virtual TStrainRec GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                        const TNode& ANode, bool ASmoothed, bool* APErrorStatus);
  virtual TStrainRec GetSoilStressPointStrainTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                                    bool* APErrorStatus);

  // The scalars of a contour type at every place of a kind of each soil element of a list (null elements passed
  // over), as one question a place answers them: AVisit(element, place, value) for each place whose value is not
  // missing, with the element's position in the list and the place's among the element's, in no fixed order.
  // AVisit may run while the places are read: it must ask for no value itself. Here each place is asked on its
  // own; a result data that can read the places of a result at once reads them so.
  using TSoilPlaceVisitor = std::function<void(std::size_t AElement, std::int32_t APlace, double AValue)>;
  // At the element's nodes, as GetSoilNodeScalarData at element->Node(place).
  virtual void VisitSoilNodeScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                                       std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                       bool ASmoothed, const TSoilPlaceVisitor& AVisit);
  // At the element's stress points, as GetScalarData at element->GetStressPoint(place).
  virtual void VisitSoilStressPointScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                                              std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                              const TSoilPlaceVisitor& AVisit);

  // A value of a soil element: the mean of its stress points' values; missing
  // when the element has no stress points or one of their values is missing.
  virtual double GetSoilElementScalarData(TContourType AContourType, TSoilElem* ASoilElem, bool* APErrorStatus);
  // A value and a vector at a material point. Material points carry results
  // only where a source of the calculation kernel's results answers them:
  // here the value is NaN (ANoStateParameterDefault for ctStateParameter) and
  // the vector NaN in every component.
  virtual double GetSoilMaterialPointScalarData(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                                std::int32_t AStateParameterIndex,
                                                double ANoStateParameterDefaultResult);
  virtual TQvxPointRec GetSoilMaterialPointVector(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                                  double ANoStateParameterDefaultResult);
  // A value of a structural element: the mean of its node values; missing
  // when it has no nodes or one of their values is missing.
  virtual double GetStructureElementScalarData(TContourType AContourType, TStructure* AStructure, bool* APErrorStatus);
  // A force of a structure stress point, from the element's stress-point
  // forces by the rows of the node forces; missing when the point has none.
  virtual double GetStructureStressPointScalarData(TContourType AContourType, TStructure* AStructure,
                                                   TStressPoint* AStressPoint, bool* APErrorStatus);
  // The unit principal directions at a soil stress point, that of the
  // smallest principal value first: for the effective stresses (ctSig)
  // and the strains (ctEps, ctPEps, ctdEps). Any other contour type, or a
  // missing tensor, gives the three unit axes with AHasTensor false.
  virtual TTensor GetSoilStressPointDirectionTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                    TStressPoint* AStressPoint, std::int32_t AStateParameterIndex,
                                                    double ANoStateParameterDefaultResult, bool& AHasTensor);
  // The foot forces of the embedded-pile chain AChainNo (the normal one of
  // AStructure's chain when AChainNo has no record); 0 without foot data. The normal force of a pile row is per unit of
  // width: it is multiplied by the spacing of AStructure's material.
  virtual double GetFootForceN(std::int32_t AChainNo, const TStructure* AStructure);
  virtual double GetFootForceS(std::int32_t AChainNo);
  virtual double GetFootForceT(std::int32_t AChainNo);

  // --- buffers --------------------------------------------------------------------------

  // The node vectors of ctUtot, ctdUtot, ctPUtot, ctSPUtot, ctVtot and ctAtot;
  // for any other contour type Exception "There is no vector buffer for contour
  // type %s." (its identifier).
  bool HasVectorContourType(TContourType AContourType) const;
  TBufNodeVectorData& GetVectorContourBuffer(TContourType AContourType);
  TBufExtremeData& GetExtremeContourBuffer(TContourExtremeGroup AGroup);
  // The strains of result groups 3 (total), 4 (phase) and 5 (incremental); null for other groups.
  TBufStrainData* StrainBuffer(TResultGroup AGroup);

  TNodeSmoothInformation& NodeSmoothInformation() { return FNodeSmoothInformation; }
  TBufStressData& StressData() { return FStressData; }
  // The scalar buffer of a stress-point result group (15 to 18, 20 to 26, 33 to
  // 37); null for any other group.
  TBufSPValueData* SPValueBuffer(TResultGroup AGroup);
  TBufSPStateParamData& StateParamData() { return FStateParamData; }
  TBufSPVectorData& HeatFlowVectorData() { return FHeatFlowVectorData; }
  TBufSPVectorData& FlowVectorData() { return FFlowVectorData; }
  TBufSPVectorData& FlowEPPVectorData() { return FFlowEPPVectorData; }
  TBufSPVectorData& HydraulicGradientData() { return FHydraulicGradientData; }
  TBufSPVectorData& ActualPermeabilityData() { return FActualPermeabilityData; }
  TBufSPVectorData& VapourFluxData() { return FVapourFluxData; }
  TBufNodeSPValueData& PExcess() { return FPExcessData; }
  TBufNodeSPValueData& PSteadyWithSuction() { return FPSteadyWithSuctionData; }
  TBufNodeSPValueData& PExcessPhaseMin() { return FPExcessPhaseMin; }
  TBufNodeSPValueData& PExcessPhaseMax() { return FPExcessPhaseMax; }
  TBufNodeSPValueData& PExcessTotalMin() { return FPExcessTotalMin; }
  TBufNodeSPValueData& PExcessTotalMax() { return FPExcessTotalMax; }

  // Whether the loaded step has values of the contour type. A total stress adds the active pore pressure to the
  // effective stress: a step without the active pore pressure has none (a material-point project's are stored).
  virtual bool IsContourTypePresent(TContourType AContourType) const;
  void SetContourTypeNotPresent(std::span<const TContourType> AContourTypes);

  // The foot forces of the embedded piles and pile rows.
  TStructureFootDataList& EmbeddedPileFootDataList() { return FEmbeddedPileFootDataList; }
  // Appends foot data for the node to the list, for the embedded pile or pile
  // row that holds the node; Exception "Could not find a structure with node
  // id: %d" when none does.
  void AddEmbeddedPileFootDataForNode(std::int32_t ANodeNo);
  // The foot node of the chain; -1 when the chain has no foot data.
  std::int32_t GetFootForceNodeID(std::int32_t AChainNo) const;
  // The directions in which doubled nodes are drawn apart.
  TConnectivityDisplacementData& ConnectivityDisplacementData() { return FConnectivityDisplacementData; }

  // --- results of the new calculation kernel --------------------------------------------

  // The kernel's results of the loaded step; null on the legacy route. Setting
  // them drops the index mapper.
  const std::shared_ptr<IResults>& TessikResults() const { return FTessikResults; }
  void SetTessikResults(std::shared_ptr<IResults> AValue);
  // The index of the kernel result that holds the contour type at that place;
  // false without kernel results or when none holds it. The mapper is built on
  // the first question, once also when worker threads ask together; when
  // building it raises, nothing is kept and the next question tries again.
  bool GetTessikResultIdx_Node(TContourType AContourType, TTessikResultDataSize ADataSize,
                               TTessikNodalContinuity AContinuity, std::uintptr_t& AResultIdx);
  bool GetTessikResultIdx_StressPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                      std::uintptr_t& AResultIdx);
  bool GetTessikResultIdx_MaterialPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                        std::uintptr_t& AResultIdx);

protected:
  // The radius (x coordinate) at a structure location, for the spacing of
  // fixed-end anchors in axisymmetric models; NaN without a chain to ask.
  virtual double StructureRadius(TStructure* AStructure);

  TCreateArgs FArgs;

private:
  // Prepares, clears or smooths the buffers of one group.
  void prepareGroup(std::int32_t AGroup);
  void clearGroup(std::int32_t AGroup);
  void smoothGroup(std::int32_t AGroup, const TSoilElemList& ASoilElementList);
  // The buffer and scale of a scalar contour type read from the buffers; false
  // when none holds it.
  struct TScalarSource;
  bool scalarSource(TContourType AContourType, TScalarSource& ASource);
  TBufSPVectorData* vectorSource(TContourType AContourType);
  TBufNodeVectorData* nodeVectorBuffer(TContourType AContourType) const;
  TBufStrainData* strainSource(TContourType AContourType);
  // The node vector or the extreme of a node of any kind; false when the contour type is neither. A node beyond
  // a vector buffer is missing (NaN); so is every node of an empty one, unless AEmptyIsZero (the soil's readers
  // answer the zero vector there).
  bool nodeVector(TContourType AContourType, const TNode& ANode, TQvxPointRec& AVector, bool* APErrorStatus,
                  bool AEmptyIsZero);
  bool nodeExtreme(TContourType AContourType, const TNode& ANode, double& AValue, bool* APErrorStatus);
  std::int32_t soilMaterialCount() const;
  std::int64_t stressPointCount() const;
  std::int64_t elementNodeCount() const;
  std::int32_t nodeCount() const;

  const bool FIsNDMEnabled;
  TCallType FCallType = TCallType::cltUndefined;
  std::int32_t FDisallowUnloadingDepth = 0;
  TMaterialXValueCache FMaterialXPropertyCache;
  // Framework material positions by the name of their class.
  std::unordered_map<std::string, std::vector<std::int32_t>> FMaterialXIndexData;
  // The elastic zones, built once under FElasticZonesLock.
  std::vector<TRoundedCylinder> FElasticZones;
  std::atomic<bool> FElasticZonesReady{false};
  std::mutex FElasticZonesLock;
  TResultGroupSet FInitialResultGroups;
  TResultGroupSet FLoadedResultGroups;
  double FMaxLineLength = 0.0;
  std::array<bool, ContourTypeCount> FContourTypePresent{};
  // Serialises changes of the loaded groups.
  mutable std::recursive_mutex FLock;

  TNodeSmoothInformation FNodeSmoothInformation;
  // Guards building the smoothing information, also at a first node stress query of any thread.
  std::mutex FSmoothInformationLock;
  // The node vectors, in the order of NodeVectorTypes (ResultData.cpp).
  std::array<std::unique_ptr<TBufNodeVectorData>, 6> FVectorBuffers;
  std::array<std::unique_ptr<TBufExtremeData>, EnumCount<TContourExtremeGroup>()> FExtremeBuffers;
  // By group number (3, 4, 5).
  std::array<std::unique_ptr<TBufStrainData>, 6> FStrainBuffers;
  TBufStressData FStressData;
  // By group number; null for groups without a scalar buffer.
  std::array<std::unique_ptr<TBufSPValueData>, 64> FSPValueBuffers;
  TBufSPStateParamData FStateParamData;
  TBufSPVectorData FHeatFlowVectorData;
  TBufSPVectorData FFlowVectorData;
  TBufSPVectorData FFlowEPPVectorData;
  TBufSPVectorData FHydraulicGradientData;
  TBufSPVectorData FActualPermeabilityData;
  TBufSPVectorData FVapourFluxData;
  TBufNodeSPValueData FPExcessData;
  TBufNodeSPValueData FPSteadyWithSuctionData;
  TBufNodeSPValueData FPExcessPhaseMin;
  TBufNodeSPValueData FPExcessPhaseMax;
  TBufNodeSPValueData FPExcessTotalMin;
  TBufNodeSPValueData FPExcessTotalMax;
  TStructureFootDataList FEmbeddedPileFootDataList;
  TConnectivityDisplacementData FConnectivityDisplacementData;

  // The mapper of the kernel results, null until the first index question.
  const TTessikResultTypeMapper* tessikResultTypeMapper();
  void dropTessikResultTypeMapper();
  std::shared_ptr<IResults> FTessikResults;
  std::unique_ptr<TTessikResultTypeMapper> FTessikResultTypeMapper;
  std::atomic<const TTessikResultTypeMapper*> FTessikMapperReady{nullptr};
  std::mutex FTessikMapperLock;
};

using TResultDataFactory = std::function<std::unique_ptr<TResultData>(const TResultData::TCreateArgs&)>;

// The spacing of the structure's material (classic or framework by the toggle
// USE_LEGACY_MATERIALS), without the radius rule of axisymmetric anchors; empty
// when the structure's material is not in the list.
std::optional<double> MaterialLSpacingOf(const TResultData& AResultData, const TStructure& AStructure);

// Puts a factory in place (an empty one restores the default); the previous one.
TResultDataFactory SetResultDataFactory(TResultDataFactory AFactory);
// The result data of a data model, made by the factory in place.
std::unique_ptr<TResultData> CreateResultData(const TResultData::TCreateArgs& AArgs);

}  // namespace qvx
