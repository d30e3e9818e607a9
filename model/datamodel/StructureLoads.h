// Loads of the calculated model held as structural elements, so that their
// nodes, geometry and per-node results (applied loads, water loads) are shown
// and listed like those of any structure: point loads, line loads, distributed
// loads on element faces, and water (pressure) loads on the faces of soil
// elements of 3D models and on the sides of soil elements of plane models.
//
// The face loads number their nodes along the face's contour: a 6-node face
// has the corners 0, 2, 4 and the middle nodes 1, 3, 5; an 8-node face the
// corners 0, 2, 4, 6 and the middle nodes 1, 3, 5, 7. Water loads of plane
// models turn the scalar water pressure the results deliver per node into a
// vector along the load's normal.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

#define QVX_LOAD_ORIENTATION(X) X(loPositiveSide) X(loNegativeSide)
QVX_ENUM(TLoadOrientation, std::uint8_t, QVX_LOAD_ORIENTATION)
#undef QVX_LOAD_ORIENTATION

class TStructureLoad : public TStructure {
public:
  TStructureLoad(std::int32_t AElementID, TStructureType AStructureType) : TStructure(AElementID, AStructureType) {}
  std::string ClassName() const override { return "TStructureLoad"; }

  bool IsMovingLoad() const { return FIsMovingLoad; }
  void SetIsMovingLoad(bool AValue) { FIsMovingLoad = AValue; }
  // The negative side when the first node's number is not below the last
  // node's (EArgumentOutOfRangeException without nodes).
  TLoadOrientation LoadOrientation() const;

  // Location := the mean of the node positions; the axes stay.
  void InitializeLocalAxes() override;
  TShapeArray GetShapeArray(double, double) const override { return GetSingleNodeShapeArray(); }

private:
  bool FIsMovingLoad = false;
};

class TStructurePointLoad : public TStructureLoad {
public:
  explicit TStructurePointLoad(std::int32_t AElementID);
  std::string ClassName() const override { return "TStructurePointLoad"; }

  // True when P lies within 1e-10 of the node; the factors are 0.
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
};

// A line of 2, 3 or 5 nodes.
class TStructureLineLoad : public TStructureLoad {
public:
  TStructureLineLoad(std::int32_t AElementID, std::int32_t NrNodes);
  std::string ClassName() const override { return "TStructureLineLoad"; }

  const TShapeData* GetShapeData() const override { return LineShapeData(Nodes().Count()); }
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
};

// A load on an element face; the kinds give its nodes and shape data.
class TStructureDistLoad : public TStructureLoad {
public:
  explicit TStructureDistLoad(std::int32_t AElementID) : TStructureLoad(AElementID, TStructureType::fsDistLoad) {}
  std::string ClassName() const override { return "TStructureDistLoad"; }

  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
};

class TStructureDistLoad6 : public TStructureDistLoad {
public:
  explicit TStructureDistLoad6(std::int32_t AElementID) : TStructureDistLoad(AElementID) { SetNrNodes(6); }
  std::string ClassName() const override { return "TStructureDistLoad6"; }
  const TShapeData* GetShapeData() const override;
};

class TStructureDistLoad8 : public TStructureDistLoad {
public:
  explicit TStructureDistLoad8(std::int32_t AElementID) : TStructureDistLoad(AElementID) { SetNrNodes(8); }
  std::string ClassName() const override { return "TStructureDistLoad8"; }
  const TShapeData* GetShapeData() const override;
};

// A water load: the pressure of the groundwater on the model boundary.
class TStructureWDistLoad : public TStructureLoad {
public:
  TStructureWDistLoad(std::int32_t AElementID, std::int32_t AUniqueCounter)
      : TStructureLoad(AElementID, TStructureType::fsWDistLoad), FUniqueCounter(AUniqueCounter) {}
  std::string ClassName() const override { return "TStructureWDistLoad"; }

  std::int32_t UniqueCounter() const { return FUniqueCounter; }
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  // The unit normal of the loaded face; EInvalidOperation for a kind without one.
  virtual TQvxPointRec GetNormal() const;

private:
  std::int32_t FUniqueCounter;
};

// The water load of a 6-node face of a 10-node tetrahedron.
class TStructureWDistLoad6 : public TStructureWDistLoad {
public:
  TStructureWDistLoad6(std::int32_t AElementID, std::int32_t AUniqueCounter)
      : TStructureWDistLoad(AElementID, AUniqueCounter) {
    SetNrNodes(6);
  }
  std::string ClassName() const override { return "TStructureWDistLoad6"; }

  const TShapeData* GetShapeData() const override;
  // The middle nodes 1, 3, 5.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  // The negated normal of the corners 0, 2, 4: (0, 0, -1) for a degenerate face.
  TQvxPointRec GetNormal() const override;
};

// The water load of a plane model: a line of 2, 3 or 5 nodes along the side of
// a soil element. Each node's water-load entry arrives as the scalar pressure
// in the Z component of rtvWaterLoadRaw; PostProcess turns it into a vector.
class TStructureWDistLoad2d : public TStructureWDistLoad {
public:
  TStructureWDistLoad2d(std::int32_t AElementID, std::int32_t NrNodes);
  std::string ClassName() const override { return "TStructureWDistLoad2d"; }

  const TShapeData* GetShapeData() const override { return LineShapeData(Nodes().Count()); }
  // A curved line makes the system a circle centred where the circle through
  // its first, middle and last node has its centre (the axes stay); a straight
  // one gets its location at the middle of the end nodes, axis 1 along it, axis
  // 2 = (axis1.Y, -axis1.X, 0) and axis 3 out of the plane.
  void InitializeLocalAxes() override;
  void DetermineIsCurved() override { DetermineLineIsCurved(); }
  // Two nodes: both; otherwise the middle node (n div 2) alone.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  // Applies the water-load directions after the step's results are in.
  void PostProcess() override;
  // Per node (one forces entry each, else EArgumentOutOfRangeException): the
  // pressure q (the Z of rtvWaterLoadRaw) becomes q times the direction, stored
  // in rtvWaterLoadRaw and rtvWaterLoad. The direction is the axis 1 turned a
  // quarter counter-clockwise on a straight line; on an arc it points from the
  // centre to the node, or to the centre when the arc turns counter-clockwise.
  virtual void ApplyWaterLoadDirections();
};

// The plane water load of projects read from the project database, whose
// loads arrive as vectors: they stay as they are.
class TStructureWDistLoad2dNDM : public TStructureWDistLoad2d {
public:
  using TStructureWDistLoad2d::TStructureWDistLoad2d;
  std::string ClassName() const override { return "TStructureWDistLoad2dNDM"; }
  void ApplyWaterLoadDirections() override {}
};

}  // namespace qvx
