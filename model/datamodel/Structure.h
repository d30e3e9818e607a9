// Structural elements: one finite element of a structure of the calculated
// model (beam, plate, geogrid, anchor, pile, cable, drain, well, interface,
// load, connection, discontinuity, rigid body, fixity or added mass). TStructure
// is the base of every kind: nodes (handles into the model's node list, not
// owned), stress points (owned), local axes, results per node and per stress
// point, chain and material numbers, and the virtual operations the kinds
// override. TLinearStructure is the base of elements along a line of nodes,
// T2DLinearStructure that of the line elements of plane models; TStructureList
// is the model's list of them.
//
// Structures are numbered from 1 per structure type (ID); a structure is
// identified by its type and ID; ChainNo groups the elements of one modelled
// structure. A node entry may be null (the builders keep what the mesh file does
// not resolve): operations that need its position raise EArgumentNilException.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Lists.h"
#include "model/Nodes.h"
#include "model/QvxShapeFunctions.h"
#include "model/ShapeData.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/StructureForces.h"
#include "platform/os/Guid.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/StructureCoordSystem.h"

namespace qvx {

class TStructureGroup;

using TStructureNodeList = TList<TNode>;
using TStructureStressPointList = TObjectList<TStructureStressPoint>;

class TStructure {
public:
  TStructure(std::int32_t No, TStructureType AStructureType);
  TStructure(const TStructure&) = delete;
  TStructure& operator=(const TStructure&) = delete;
  virtual ~TStructure();

  virtual std::string ClassName() const { return "TStructure"; }

  // --- identity and state ----------------------------------------------------------------

  // The number within the structure type, given at creation.
  std::int32_t ID() const { return FID; }
  // The number over all structures; 0 until set.
  std::int32_t GlobalID() const { return FGlobalID; }
  void SetGlobalID(std::int32_t AValue) { FGlobalID = AValue; }
  TStructureType StructureType() const { return FStructureType; }
  // Switched on in the shown phase (GetEnabled); writing sets the stored flag.
  bool Enabled() const { return GetEnabled(); }
  void SetEnabled(bool AValue) { FIsEnabled = AValue; }
  std::int32_t MaterialID() const { return GetMaterialID(); }
  std::int32_t GetMaterialID() const { return FMatSet; }
  void SetMaterialID(std::int32_t AMaterialID) { FMatSet = AMaterialID; }
  // The chain (the structure of the input model) the element belongs to; 0 for none.
  std::int32_t ChainNo() const { return FChainNo; }
  void SetChainNo(std::int32_t AValue) { FChainNo = AValue; }
  // The number within the chain; 1 after creation.
  std::int32_t LocalNumber() const { return FLocalNumber; }
  void SetLocalNumber(std::int32_t AValue) { FLocalNumber = AValue; }
  const TGUID& NDM_GUID() const { return FNDM_GUID; }
  void SetNDM_GUID(const TGUID& AValue) { FNDM_GUID = AValue; }
  double AnchorLength() const { return FAnchorLength; }
  void SetAnchorLength(double AValue) { FAnchorLength = AValue; }
  double PreStress() const { return FPreStress; }
  void SetPreStress(double AValue) { FPreStress = AValue; }
  double PSForce() const { return GetPSForce(); }
  void SetPSForce(double AValue) { DoSetPSForce(AValue); }

  // --- nodes and geometry ------------------------------------------------------------------

  // The element's nodes in element order.
  TStructureNodeList& Nodes() { return FNodes; }
  const TStructureNodeList& Nodes() const { return FNodes; }
  // EArgumentOutOfRangeException on an empty node list.
  TNode FirstNode() const { return FNodes.First(); }
  TNode LastNode() const { return FNodes.Last(); }
  TNode FirstChainNode() const { return FFirstChainNode; }
  void SetFirstChainNode(const TNode& AValue) { FFirstChainNode = AValue; }
  TNode LastChainNode() const { return FLastChainNode; }
  void SetLastChainNode(const TNode& AValue) { FLastChainNode = AValue; }
  // Middle points of the element and of its chain.
  const TQvxPointRec& MP() const { return FMP; }
  void SetMP(const TQvxPointRec& AValue) { FMP = AValue; }
  const TQvxPointRec& MPChain() const { return FMPChain; }
  void SetMPChain(const TQvxPointRec& AValue) { FMPChain = AValue; }
  TStructureCoordSystem& LocalCoords() { return FLocalCoords; }
  const TStructureCoordSystem& LocalCoords() const { return FLocalCoords; }
  bool IsCurved() const { return FIsCurved; }
  const TShapeData* ShapeData() const { return GetShapeData(); }
  // The box of all node coordinates (the impossible box without nodes).
  TDoubleAABB BoundingBox() const;

  // --- stress points and results ----------------------------------------------------------

  std::int32_t NrStressPoints() const { return FStressPoints.Count(); }
  // EArgumentOutOfRangeException outside the list.
  TStructureStressPoint* GetStressPoints(std::int32_t AIndex) const { return FStressPoints.Items(AIndex); }
  const TStructureStressPointList& StressPoints() const { return FStressPoints; }
  // Results per node (in node order) and per stress point (in stress-point order).
  TStructureForcesList& Forces() { return FForces; }
  const TStructureForcesList& Forces() const { return FForces; }
  TStructureForcesList& SmoothedForces() { return FSmoothedForces; }
  const TStructureForcesList& SmoothedForces() const { return FSmoothedForces; }
  TStructureForcesList& SmoothedForcesIgnoringDiscontinuities() { return FSmoothedForcesIgnoringDiscontinuities; }
  const TStructureForcesList& SmoothedForcesIgnoringDiscontinuities() const {
    return FSmoothedForcesIgnoringDiscontinuities;
  }
  TStructureForcesList& SPForcesList() { return FSPForces; }
  // EArgumentOutOfRangeException outside the list.
  TStructureForces* GetSPForces(std::int32_t AIndex) const { return FSPForces.Items(AIndex); }
  // The entry of that very stress point; null when the element does not hold it.
  TStructureForces* GetSPForce(const TStressPoint* AStressPoint) const;

  // Structure groups the element belongs to (not owned; set by the group builder).
  TStructureGroup* SmallGroup() const { return FSmallGroup; }
  void SetSmallGroup(TStructureGroup* AValue) { FSmallGroup = AValue; }
  TStructureGroup* LargeGroup() const { return FLargeGroup; }
  void SetLargeGroup(TStructureGroup* AValue) { FLargeGroup = AValue; }
  TStructureGroup* CurvedGroup() const { return FCurvedGroup; }
  void SetCurvedGroup(TStructureGroup* AValue) { FCurvedGroup = AValue; }

  // --- operations the kinds override -------------------------------------------------------

  // The number of node AIndex.
  virtual std::int32_t GetConnec(std::int32_t AIndex) const;
  virtual std::int32_t GetConnecS(std::int32_t AIndex) const;
  virtual std::int32_t GetConnecW(std::int32_t AIndex) const;
  // New entries are null.
  virtual void SetNrNodes(std::int32_t ACount);
  virtual double GetPSForce() const;
  virtual void DoSetPSForce(double AValue);
  virtual const TShapeData* GetShapeData() const;
  virtual TNode GetNodesW(std::int32_t AIndex) const;
  virtual void SetNodesW(std::int32_t AIndex, const TNode& ANode);
  virtual void InitializeLocalAxes();
  virtual void DetermineIsCurved();
  virtual bool GetEnabled() const;
  virtual bool GetSideEnabled(std::int32_t ASide) const;
  virtual void PostProcess();
  virtual void InitializeUpdatedStressPoints();
  virtual double GetAreaLength() const;
  // Some node has the number (null nodes have none).
  virtual bool UseNode(std::int32_t NodeID, bool AIncludingIndirectNodes) const;
  virtual TNode GetNodeOtherSide(const TNode& ANode) const;
  virtual TQvxPointRec GetNodeNormal() const;
  virtual void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const;
  // Local coordinates of a point on the element.
  virtual bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const = 0;
  // The same for the element with its nodes at ADeformPositions (one per node).
  virtual bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                       double& Xi, double& Eta, double& Zeta) const = 0;
  // Fifteen values; those beyond the element's nodes are 0.
  virtual TShapeArray GetShapeArray(double Xi, double Eta) const = 0;
  virtual TQvxPointRec GetNormalAt(double Xi, double Eta) const;
  // (0, 0, 1) unless ANode is one of the element's nodes: then the normal at its local coordinates.
  virtual TQvxPointRec GetNormalAtNode(const TNode& ANode) const;
  // Measures of 6-node triangle elements (corners at shape-data node indices
  // 0, 1, 2); 0, or -1 for the SICN, for elements without such shape data.
  virtual double GetLengthQuality(bool AIsUpdatedMesh) const;
  virtual double GetAngleQuality(bool AIsUpdatedMesh) const;
  virtual double GetQQuality(bool AIsUpdatedMesh) const;
  virtual double GetQualitySICN(bool AIsUpdatedMesh) const;

  // --- shared operations -------------------------------------------------------------------

  // One node entry per node (created with the node's number) and one
  // stress-point entry per stress point (with its 0-based index); the smoothed
  // lists stay as they are.
  void CreateForces();
  // DetermineIsCurved, InitializeLocalAxes, then normalise and test the axes.
  void InitializeLocalCoords();
  // The nine values at 9 × AElementNr of ALocalAxes as axes 1 to 3 (normalised
  // and tested: valid axes stay and only the curvature is determined, invalid
  // ones are derived from the geometry); derived from the geometry when the
  // array is too short.
  void InitializeLocalCoords(std::int32_t AElementNr, std::span<const double> ALocalAxes);
  // False when the position is not on the element; else the nearest node (the first on ties).
  bool FindClosestNode(const TQvxPointRec& APosition, TNode& ANode) const;
  // "<ID>_<type name>", CR LF, then the local axes.
  std::string ToString() const;
  // The node numbers in node order, separated by commas ("12,3" differs from "1,23").
  std::string GetNodeHash() const;
  // The model component of the element kind (esNone for kinds without one).
  TModelComponentType GetElementType() const;
  // The very object is one of the element's stress points.
  bool UseStressPoint(const TStressPoint* AStressPoint) const;
  // The first node with the number of ANode; -1 when none.
  std::int32_t GetLocalNodeIndex(const TNode& ANode) const;
  // The first stress point with the number of AStressPoint; -1 when none.
  std::int32_t GetLocalStressPointIndex(const TStressPoint* AStressPoint) const;

  // The 6-node triangle shape values at (Xi, Eta, 1 - Xi - Eta): corners, then middle nodes.
  static TShapeArray GetTriangle6ShapeValues(double Xi, double Eta);
  // The same in element node order (corner, middle, corner, middle, corner, middle).
  static TShapeArray GetTriangle6ShapeArray(double Xi, double Eta);
  // 1 followed by zeros.
  static TShapeArray GetSingleNodeShapeArray();
  // Piecewise-linear values over ANodeCount equally spaced nodes.
  static TShapeArray GetLineShapeArray(double Xi, std::int32_t ANodeCount);

protected:
  // Point factors over the triangular faces of the shape data, from the node
  // coordinates or from given positions (ERangeError for a face node beyond them).
  bool CalculateTrianglePointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const;
  bool CalculateDeformedTrianglePointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                             double& Xi, double& Eta, double& Zeta) const;
  // Point factors along consecutive nodes.
  bool CalculateLinePointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const;
  bool CalculateDeformedLinePointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                         double& Xi, double& Eta, double& Zeta) const;
  // True when P lies within 1e-10 of APosition (the point kinds); the factors become 0.
  static bool SinglePointFactors(const TQvxPointRec& APosition, const TQvxPointRec& P, double& Xi, double& Eta,
                                 double& Zeta);
  // The same against the first of the positions (EArgumentOutOfRangeException without one).
  static bool SinglePointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                                 double& Eta, double& Zeta);

  // The node at AIndex (EArgumentOutOfRangeException outside the list,
  // EArgumentNilException for a null entry).
  TNode NodeAt(std::int32_t AIndex) const;
  TQvxPointRec NodeCoord(std::int32_t AIndex) const { return NodeAt(AIndex).Coord(); }
  TQvxPointRec NodeCoord(std::int32_t AIndex, bool AUpdated) const;
  // The unit normal of the triangle of nodes 0, 1 and 5 of a 6-node triangle
  // element (node 2 in place of a node 1 that is node 0).
  TQvxPointRec TriangleNormal() const;
  // Replaces the stress points by new ones at the positions, numbered from 1.
  void SetStressPointPositions(std::span<const TQvxPointRec> APositions);
  // One stress point per node, numbered from 1, all at (0, 0, 0).
  void CreateStressPointPerNode();

  // Helpers of the kinds that lie on a line of n nodes (plane models).
  // The shared line shape data of 3 or 5 nodes, else that of 2 nodes.
  static const TShapeData* LineShapeData(std::int32_t ANodeCount);
  // (n - 1) div 2: the middle node.
  std::int32_t MiddleNodeIndex() const { return (FNodes.Count() - 1) / 2; }
  // Stores in IsCurved whether the line bends at its middle node (false below three nodes).
  void DetermineLineIsCurved();
  // Makes the local system a circle centred where the circle through the
  // first, middle and last node has its centre.
  void SetLineCircleCentre();
  // Location at the middle of the end nodes, axis 1 from the first to the last
  // node, axis 2 axis 1 turned a quarter in the XY plane (counter-clockwise or
  // clockwise), axis 3 (0, 0, 1); axes 1 and 2 normalised.
  void SetPlaneLineAxes(bool ACounterClockwise);
  // The point at Xi (0 .. 1) along the nodes, each segment an equal share of
  // Xi (at least two nodes).
  TQvxPointRec PolylinePoint(double Xi) const;
  // Whether one of the edges (0, 3, 1), (1, 4, 2), (2, 5, 0) of a 6-node
  // triangle numbered corners first bends; the first bent edge ends the test.
  bool CornersFirstTriangleIsCurved() const;
  // The axes of a 6-node triangle numbered corners first: location MPChain,
  // axis 1 from node 0 to node 1, axis 3 = (node 2 - node 0) × axis 1, axis 2 =
  // axis 3 × axis 1 (normalised by InitializeLocalCoords).
  void SetCornersFirstTriangleAxes();
  // The sum of the distances between consecutive nodes (0 below two nodes).
  double PolylineLength() const;
  // MP := the coordinate of node n div 2.
  void CalculateMiddleNodeMP() { SetMP(NodeCoord(FNodes.Count() / 2)); }
  // With two nodes the numbers of both, else that of node n div 2; AIDOf(i)
  // gives the number of node i of the ACount nodes.
  template <class F>
  static void LineLinkNodes(std::int32_t ACount, F AIDOf, std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                            std::int32_t& N4) {
    N2 = N3 = N4 = 0;
    if (ACount == 2) {
      N1 = AIDOf(0);
      N2 = AIDOf(1);
    } else {
      N1 = AIDOf(ACount / 2);
    }
  }

  TStructureCoordSystem FLocalCoords;
  bool FIsCurved = false;
  TStructureStressPointList FStressPoints{true};

private:
  template <class Position>
  bool trianglePointFactors(Position APosition, const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const;
  template <class Position>
  bool linePointFactors(Position APosition, std::int32_t ACount, const TQvxPointRec& P, double& Xi, double& Eta,
                        double& Zeta) const;
  // The corner coordinates of 6-node triangle shape data; false without.
  bool triangleCorners(bool AIsUpdatedMesh, TQvxPointRec (&ACorners)[3]) const;

  std::int32_t FID;
  std::int32_t FGlobalID = 0;
  TStructureType FStructureType;
  bool FIsEnabled = true;
  std::int32_t FMatSet = 0;
  std::int32_t FChainNo = 0;
  std::int32_t FLocalNumber = 1;
  TGUID FNDM_GUID{};
  TStructureNodeList FNodes;
  TNode FFirstChainNode;
  TNode FLastChainNode;
  TQvxPointRec FMP;
  TQvxPointRec FMPChain;
  TStructureForcesList FForces;
  TStructureForcesList FSmoothedForces;
  TStructureForcesList FSmoothedForcesIgnoringDiscontinuities;
  TStructureGroup* FSmallGroup = nullptr;
  TStructureGroup* FLargeGroup = nullptr;
  double FAnchorLength = 0.0;
  double FPreStress = 0.0;
  TStructureGroup* FCurvedGroup = nullptr;
  TStructureForcesList FSPForces;
};

// An element along a line of nodes: line shape data by node count, axes from
// the first to the last node, point factors along the line.
class TLinearStructure : public TStructure {
public:
  TLinearStructure(std::int32_t No, std::int32_t NrNodes, TStructureType AStructureType);
  std::string ClassName() const override { return "TLinearStructure"; }

  double Length() const { return FLength; }
  // The sum of the distances between consecutive nodes.
  void CalculateLength();
  // Location AFrom; axis 1 from AFrom to ATo; axis 2 (0, -1, 0) when axis 1 has
  // a Y component below 1e-10 in magnitude, else (1, 0, 0); axis 3 = 1 × 2;
  // axis 2 = 3 × 1 (normalised by InitializeLocalCoords).
  void SetLocalCoordsFromPoints(const TQvxPointRec& AFrom, const TQvxPointRec& ATo);
  // Two stress points (numbered 1 and 2) at the two-point Gauss positions of a
  // three-node element whose node 1 is the middle node.
  void CreateStressPointsForBeamEmbeddedPileOrCable();

  const TShapeData* GetShapeData() const override;
  void InitializeLocalAxes() override;
  void InitializeUpdatedStressPoints() override;
  double GetAreaLength() const override { return FLength; }
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TShapeArray GetShapeArray(double Xi, double Eta) const override;

protected:
  // Axes from the chain's first node to node 2, so that every element of a
  // chain points from the chain's start (EArgumentNilException without that node).
  void SetLocalCoordsFromChainStart();

  double FLength = 0.0;
};

// A line element of a plane model: location at the middle of its end nodes,
// axis 2 perpendicular in the plane, axis 3 out of it.
class T2DLinearStructure : public TLinearStructure {
public:
  using TLinearStructure::TLinearStructure;
  std::string ClassName() const override { return "T2DLinearStructure"; }

  void InitializeLocalAxes() override;
  // Axis 2, or on a circular system the direction from the centre to the point at Xi.
  TQvxPointRec GetNormalAt(double Xi, double Eta) const override;
};

// The structural elements of a model, owned (or not, as a view).
class TStructureList : public TObjectList<TStructure> {
public:
  explicit TStructureList(bool AOwnsObjects = true) : TObjectList<TStructure>(AOwnsObjects) {}

  void CreateForces();
  // Elements with 1 <= ChainNo <= length: enabled when the chain's entry is 1
  // (EnableByChain), given the chain's material (SetMatByChain), or both from a
  // signed material number (SetEnableMatByChain: enabled when positive).
  void EnableByChain(std::span<const std::int32_t> AChainEnabled);
  void SetMatByChain(std::span<const std::int32_t> AChainMat);
  void SetEnableMatByChain(std::span<const std::int32_t> AChainMat);
  // The largest chain number; 0 for an empty list.
  std::int32_t GetNrChains() const;
  // The first element of that type and ID; null when none.
  TStructure* FindElement(TStructureType AStructureType, std::int32_t AStructureNr) const;
  // The elements that use the node, in list order.
  std::vector<TStructure*> CreateStructureListUsingNode(std::int32_t NodeID) const;
  // The first element holding the stress point; null when none.
  TStructure* GetStructuresUsingStressPoint(const TStressPoint* AStressPoint) const;
  // Some beam, plate, embedded beam, volume pile, node-to-node anchor or grout body.
  bool HasVisibleStructures() const;
  // Takes out (and, when owning, frees) every element of the type; the others keep their order.
  void RemoveFromList(TStructureType AElementType);
  // Chain number → the elements of the chain in list order.
  std::map<std::int32_t, std::vector<TStructure*>> CreateChainDictionary() const;
};

}  // namespace qvx
