// The result of a soil-body force analysis: everything that acts on the soil
// body a forces view selects, in the current step. The boundary of the body is
// a list of sides (TSFSide) with one force record per node (TSFForces), linked
// into chains, with the corner nodes between consecutive sides and the straight
// runs of sides (TEQSFSideList) with their water and soil-stress resultants;
// beside it the forces of structures, loads and anchors (TStructuresForce) and
// the groups of distributed loads (TEQStructureSideList); and the weight,
// centre of gravity, totals and maxima of the body (TForceData).
//
// Coordinates are the nodes' model coordinates (z = 0 in 2D models); forces,
// stresses and moments are in presentation units, compression negative. Sides,
// forces, corner nodes and runs are owned as each list says; nodes, soil
// elements and structures belong to the data model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Lists.h"

namespace qvx {

class TSoilElem;
class TStructure;
class TStructureGroup;

// The force record of one side node.
class TSFForces {
public:
  TQvxPoint& WaterForce() { return FWaterForce; }
  const TQvxPoint& WaterForce() const { return FWaterForce; }
  TQvxPoint& SoilStressForce() { return FSoilStressForce; }
  const TQvxPoint& SoilStressForce() const { return FSoilStressForce; }
  double WaterLoadValue() const { return FWaterLoadValue; }
  void SetWaterLoadValue(double AValue) { FWaterLoadValue = AValue; }
  double SoilStressNormalLoadValue() const { return FSoilStressNormalLoadValue; }
  void SetSoilStressNormalLoadValue(double AValue) { FSoilStressNormalLoadValue = AValue; }
  // Along the side (2D), or along the run's first in-plane axis (3D).
  double SoilStressShearLoadSValue() const { return FSoilStressShearLoadSValue; }
  void SetSoilStressShearLoadSValue(double AValue) { FSoilStressShearLoadSValue = AValue; }
  double SoilStressShearLoadValue() const { return FSoilStressShearLoadSValue; }
  void SetSoilStressShearLoadValue(double AValue) { FSoilStressShearLoadSValue = AValue; }
  // Along the second in-plane axis (3D only).
  double SoilStressShearLoadTValue() const { return FSoilStressShearLoadTValue; }
  void SetSoilStressShearLoadTValue(double AValue) { FSoilStressShearLoadTValue = AValue; }

private:
  TQvxPoint FWaterForce;
  TQvxPoint FSoilStressForce;
  double FWaterLoadValue = 0.0;
  double FSoilStressNormalLoadValue = 0.0;
  double FSoilStressShearLoadSValue = 0.0;
  double FSoilStressShearLoadTValue = 0.0;
};

// One side of the body's boundary: its nodes in order, per position the node
// through which the outside sees the same point, and a force record per node;
// the three arrays keep the length given at construction.
class TSFSide {
public:
  explicit TSFSide(std::int32_t ANodeCount);
  TSFSide(const TSFSide&) = delete;
  TSFSide& operator=(const TSFSide&) = delete;
  virtual ~TSFSide() = default;

  // ERangeError outside 0 .. NodeCount - 1.
  TNode GetNodes(std::int32_t AIndex) const;
  TNode GetOutSideNodes(std::int32_t AIndex) const;
  TSFForces& GetForces(std::int32_t AIndex) const;
  // Sets the node and its outside node.
  void SetNodes(std::int32_t AIndex, const TNode& ANode);
  void SetOutSideNodes(std::int32_t AIndex, const TNode& ANode);

  std::int32_t NodeCount() const { return static_cast<std::int32_t>(FNodes.size()); }
  // ERangeError for a side without nodes.
  TNode FirstNode() const { return FNodes.empty() ? GetNodes(0) : FNodes.front(); }
  TNode LastNode() const { return FNodes.empty() ? GetNodes(-1) : FNodes.back(); }
  // The sum of the distances between consecutive nodes.
  double Length() const;
  // The unit normal (last minus first node turned clockwise in 2D), held in
  // the side's own point until the next read.
  const TQvxPoint& Normal() const { return GetNormal(); }
  virtual const TQvxPoint& GetNormal() const;
  // The length of the side that belongs to node APart: half of each
  // neighbouring segment.
  virtual double PartSize(std::int32_t APart) const;
  // Reverses the order of the nodes and outside nodes; the force records stay.
  void Reverse();

  std::int32_t Index() const { return FIndex; }
  void SetIndex(std::int32_t AValue) { FIndex = AValue; }
  TSFSide* Previous() const { return FPrevious; }
  void SetPrevious(TSFSide* AValue) { FPrevious = AValue; }
  TSFSide* Next() const { return FNext; }
  void SetNext(TSFSide* AValue) { FNext = AValue; }
  TSoilElem* OutSideSoil() const { return FOutSideSoil; }
  void SetOutSideSoil(TSoilElem* AValue) { FOutSideSoil = AValue; }
  TStructure* OutSideStructure() const { return FOutSideStructure; }
  void SetOutSideStructure(TStructure* AValue) { FOutSideStructure = AValue; }
  TStructureType OutSideType() const { return FOutSideType; }
  void SetOutSideType(TStructureType AValue) { FOutSideType = AValue; }
  TSoilElem* InsideSoil() const { return FInsideSoil; }
  void SetInsideSoil(TSoilElem* AValue) { FInsideSoil = AValue; }
  bool IsCircle() const { return FIsCircle; }
  void SetIsCircle(bool AValue) { FIsCircle = AValue; }
  const TQvxPointRec& CircleCenter() const { return FCircleCenter; }
  void SetCircleCenter(const TQvxPointRec& AValue) { FCircleCenter = AValue; }
  TModelComponentType InsideSide() const { return FInsideSide; }
  void SetInsideSide(TModelComponentType AValue) { FInsideSide = AValue; }

protected:
  TQvxPoint& normalPoint() const { return FNormal; }
  void checkIndex(std::int32_t AIndex) const;

private:
  std::vector<TNode> FNodes;
  std::vector<TNode> FOutSideNodes;
  // Made once at construction, so that references to the records stay valid.
  mutable std::vector<TSFForces> FForces;
  TSoilElem* FOutSideSoil = nullptr;
  TSFSide* FPrevious = nullptr;
  TSFSide* FNext = nullptr;
  std::int32_t FIndex = 0;
  TStructure* FOutSideStructure = nullptr;
  TStructureType FOutSideType = TStructureType::fsNone;
  TSoilElem* FInsideSoil = nullptr;
  bool FIsCircle = false;
  TQvxPointRec FCircleCenter;
  TModelComponentType FInsideSide = TModelComponentType::esNone;
  mutable TQvxPoint FNormal;
};

// A list of sides, owning them or not as its creator decides.
class TSFSideList : public TClassicObjectList<TSFSide> {
public:
  explicit TSFSideList(bool AOwnsObjects = true) : TClassicObjectList<TSFSide>(AOwnsObjects) {}

  // Appends and sets the side's Index to its position.
  void AddSide(TSFSide* ANewSide);
  void AddSide(std::unique_ptr<TSFSide> ANewSide) { AddSide(ANewSide.release()); }
  // Links every side to the successor that turns least to the right of it
  // and to the predecessor from which it turns least, where those are missing.
  void LinkSides();
};

// A straight run of consecutive sides with one normal (never owning them),
// with the resultants of water pressure and soil stress on it.
class TEQSFSideList : public TSFSideList {
public:
  explicit TEQSFSideList(bool AOwnsObjects = false) : TSFSideList(AOwnsObjects) {}

  TQvxPoint& WaterPressureForce() { return FWaterPressureForce; }
  TQvxPoint& WaterPressureLocation() { return FWaterPressureLocation; }
  TQvxPoint& SoilStressForce() { return FSoilStressForce; }
  TQvxPoint& SoilStressLocation() { return FSoilStressLocation; }
  const TQvxPoint& WaterPressureForce() const { return FWaterPressureForce; }
  const TQvxPoint& WaterPressureLocation() const { return FWaterPressureLocation; }
  const TQvxPoint& SoilStressForce() const { return FSoilStressForce; }
  const TQvxPoint& SoilStressLocation() const { return FSoilStressLocation; }

  // Some node of ASide is a node of one of the run's sides.
  bool ShareNodesWith(const TSFSide& ASide) const;
  // The first node of the first side; EListError for an empty run.
  TQvxPointRec StartPoint() const;
  // The first side's normal.
  const TQvxPoint& Normal() const;
  // The unit vector from the first to the last node of the first side, also
  // written into the S axis.
  const TQvxPoint& Direction();
  // The in-plane axes of the run, computed on every read.
  const TQvxPoint& S_Axis();
  const TQvxPoint& T_Axis();

private:
  void computeAxes();

  TQvxPoint FWaterPressureForce;
  TQvxPoint FWaterPressureLocation;
  TQvxPoint FSoilStressForce;
  TQvxPoint FSoilStressLocation;
  std::unique_ptr<TQvxPoint> FSAxis = std::make_unique<TQvxPoint>();
  std::unique_ptr<TQvxPoint> FTAxis = std::make_unique<TQvxPoint>();
};

// The runs, owned.
class TSFSideListList : public TClassicObjectList<TEQSFSideList> {
public:
  TSFSideListList() : TClassicObjectList<TEQSFSideList>(true) {}
  // A new, empty, non-owning run, already appended.
  TEQSFSideList& NewList();
  // Some run holds the side.
  bool AlreadyUsed(const TSFSide* ASide) const;
};

// The node where one side ends and its successor begins, with the unselected
// soil elements around it.
class TCornerNode {
public:
  explicit TCornerNode(const TNode& ANode) : FNode(ANode) {}

  TNode Node() const { return FNode; }
  TSFSide* PreviousSide() const { return FPreviousSide; }
  TSFSide* NextSide() const { return FNextSide; }
  // Setting a side also lists its outside soil element, when it has one.
  void SetPreviousSide(TSFSide* AValue);
  void SetNextSide(TSFSide* AValue);
  const TClassicList<TSoilElem*>& SoilElemList() const { return FSoilElemList; }
  // True for null and for an element already listed.
  bool KnowsSide(const TSoilElem* ASoilElem) const;
  void AddSoilElem(TSoilElem* ASoilElem) { FSoilElemList.Add(ASoilElem); }
  // The share of listed element AIndex that lies beyond the corner's bisector.
  double GetSoilWeight(std::int32_t AIndex);

private:
  void addOutsideSoil(const TSFSide* ASide);
  void computeAngles();

  TNode FNode;
  TSFSide* FPreviousSide = nullptr;
  TSFSide* FNextSide = nullptr;
  TClassicList<TSoilElem*> FSoilElemList;
  double FNextAngle = -1.0;
  double FPreviousAngle = -1.0;
};

class TCornerNodeList : public TClassicObjectList<TCornerNode> {
public:
  TCornerNodeList() : TClassicObjectList<TCornerNode>(true) {}
};

// The boundary of one body: its sides, the first side of every closed chain,
// one corner node per side and the straight runs.
class TSFSideStructure {
public:
  TSFSideList& SideList() { return FSideList; }
  const TSFSideList& SideList() const { return FSideList; }
  TSFSideList& LoopList() { return FLoopList; }
  const TSFSideList& LoopList() const { return FLoopList; }
  TCornerNodeList& CornerNodeList() { return FCornerNodeList; }
  const TCornerNodeList& CornerNodeList() const { return FCornerNodeList; }
  TSFSideListList& StraightSides() { return FStraightSides; }
  const TSFSideListList& StraightSides() const { return FStraightSides; }

  void Clear();
  // Two-node sides across the gaps where a side ends within 1e-5 of where
  // another begins, at a different node.
  void AddNodeSides();
  // The first side of every chain; a walk stops at a side without successor.
  void BuildLoops();
  // Runs of consecutive sides whose normals agree within 0.001 (2D).
  void BuildStraightSides();
  // Runs of node-sharing sides whose normals agree with their first side's (3D).
  void BuildStraightSides3D();
  // One corner node on the last node of every side, in side order.
  void FillCornerNodeList();
  // Every side has a predecessor and a successor.
  bool CorrectList() const;

private:
  TSFSideList FSideList{true};
  TSFSideList FLoopList{false};
  TCornerNodeList FCornerNodeList;
  TSFSideListList FStraightSides;
};

// What one structure, load or anchor exerts on the body at one point.
class TStructuresForce {
public:
  explicit TStructuresForce(TStructure* AStructure) : FStructure(AStructure) {}

  TStructure* Structure() const { return FStructure; }
  TQvxPoint& Force() { return FForce; }
  const TQvxPoint& Force() const { return FForce; }
  TQvxPoint& Location() { return FLocation; }
  const TQvxPoint& Location() const { return FLocation; }
  double Moment() const { return FMoment; }
  void SetMoment(double AValue) { FMoment = AValue; }

private:
  TStructure* FStructure;
  TQvxPoint FForce;
  TQvxPoint FLocation;
  double FMoment = 0.0;
};

class TStructuresForceList : public TClassicObjectList<TStructuresForce> {
public:
  TStructuresForceList() : TClassicObjectList<TStructuresForce>(true) {}
};

// One group of distributed loads or prescribed displacements (structures of
// one type and small group) with its equivalent force.
class TEQStructureSideList {
public:
  TClassicList<TStructure*>& Structures() { return FStructures; }
  const TClassicList<TStructure*>& Structures() const { return FStructures; }
  TQvxPoint& EQForce() { return FEQForce; }
  const TQvxPoint& EQForce() const { return FEQForce; }
  TQvxPoint& EQForceLocation() { return FEQForceLocation; }
  const TQvxPoint& EQForceLocation() const { return FEQForceLocation; }

  // The first structure's small group and type; EListError for an empty group.
  TStructureGroup* Group() const;
  TStructureType StructureType() const;
  // Half of each structure segment next to node ANodeIndex.
  static double SideLength(const TStructure& AStructure, std::int32_t ANodeIndex);
  // The x coordinate of node ANodeIndex.
  static double SideAvgX(const TStructure& AStructure, std::int32_t ANodeIndex);

private:
  TClassicList<TStructure*> FStructures;
  TQvxPoint FEQForce;
  TQvxPoint FEQForceLocation;
};

class TEQStructureSideListList : public TClassicObjectList<TEQStructureSideList> {
public:
  TEQStructureSideListList() : TClassicObjectList<TEQStructureSideList>(true) {}
  // The index of the first group of that type and small group; -1 when none.
  std::int32_t Find(TStructureType AStructureType, const TStructureGroup* AGroup) const;
};

// The structures and loads acting on the body.
class TStructureInformation {
public:
  TClassicList<TStructure*>& LoadStructures() { return FLoadStructures; }
  const TClassicList<TStructure*>& LoadStructures() const { return FLoadStructures; }
  TStructuresForceList& StructuresForces() { return FStructuresForces; }
  const TStructuresForceList& StructuresForces() const { return FStructuresForces; }
  TEQStructureSideListList& EQStructureSideListList() { return FEQStructureSideListList; }
  const TEQStructureSideListList& EQStructureSideListList() const { return FEQStructureSideListList; }

  void Clear();
  // Groups the load structures by structure type and small group, first
  // appearance first.
  void BuildStraightSides();

private:
  TClassicList<TStructure*> FLoadStructures;
  TStructuresForceList FStructuresForces;
  TEQStructureSideListList FEQStructureSideListList;
};

// The largest value found and what it is.
struct TValueIdentifier {
  double Value = 0.0;
  std::string Caption;
};
struct TValueIdentifierWithNode {
  double Value = 0.0;
  std::string Caption;
  std::int32_t NodeId = 0;
};

// Everything that acts on the selected soil body.
class TForceData {
public:
  TQvxPoint& GravityPoint() { return FGravityPoint; }
  const TQvxPoint& GravityPoint() const { return FGravityPoint; }
  TQvxPoint& GravityForce() { return FGravityForce; }
  const TQvxPoint& GravityForce() const { return FGravityForce; }
  double Weight() const { return FWeight; }
  void SetWeight(double AValue) { FWeight = AValue; }
  TQvxPoint& TotalWaterPressure() { return FTotalWaterPressure; }
  const TQvxPoint& TotalWaterPressure() const { return FTotalWaterPressure; }
  TQvxPoint& TotalSoilStress() { return FTotalSoilStress; }
  const TQvxPoint& TotalSoilStress() const { return FTotalSoilStress; }
  // Gravity force + total water pressure + total soil stress.
  const TQvxPoint& TotalResult();
  TSFSideStructure& SideStructure() { return FSideStructure; }
  const TSFSideStructure& SideStructure() const { return FSideStructure; }
  TStructureInformation& StructureInformation() { return FStructureInformation; }
  const TStructureInformation& StructureInformation() const { return FStructureInformation; }

  // The largest of the gravity force and the runs' resultants.
  TValueIdentifier CalculateMaxSoilForce() const;
  // The largest load-group or single structure force.
  TValueIdentifier CalculateMaxStructureForce() const;
  // The largest water pressure or normal soil stress at a side node.
  TValueIdentifierWithNode CalculateMaxStress() const;

private:
  TQvxPoint FGravityPoint;
  TQvxPoint FGravityForce;
  double FWeight = 0.0;
  TQvxPoint FTotalWaterPressure;
  TQvxPoint FTotalSoilStress;
  TQvxPoint FTotalResult;
  TSFSideStructure FSideStructure;
  TStructureInformation FStructureInformation;
};

}  // namespace qvx
