// The plane cross sections of 3D models: the horizontal plane z = height, the
// vertical plane through two points (finite between them or infinite) and the
// free plane through three points. Each cuts every soil element with its
// plane into a polygon of 6, 9 or 11 points that faces like the plane, cuts
// the structures (one point per crossing beam segment, chained polylines of
// plates and walls), finds the phreatic line in the plane (vertical and free)
// and draws its outline.
//
// The soil elements are scanned in blocks on the task controller (one thread
// with TASKS_FORCE_SINGLE_THREAD); the blocks' polygons are appended in element
// order, so the list is the one a sequential scan gives. A filter's candidate
// elements, when it names them, are the only ones visited.
//
// Signed distance of a point from the plane: horizontal z - height; vertical
// n·(x, y) - gamma (X and Y only); free n·p - gamma. A node within rounding of
// the plane (1e-12 of the model's coordinates) counts as in it, alike for every
// element and edge: a node in the plane cuts only its edges to the positive
// side, so two elements that share a face in the plane are not both cut there,
// and a plane through a face of the model's surface (three of its nodes, at any
// tilt) gives that face from the element on its positive side, or nothing; a
// horizontal plane leaves an element whose top face lies in it to the element
// above. Lengths below which points count as one (1e-5 for corners, structure
// points and merged cuts) scale with models smaller than a metre.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/sections/MeshCrossSection.h"

namespace qvx {

class TShapeData;
class TSoilCSHelper;

// What the three plane kinds share: the soil cut, the structure cuts and the
// outline of the plane in the model's box.
class TPlaneMeshCrossSection : public TBaseCrossSection {
public:
  using TBaseCrossSection::TBaseCrossSection;
  std::string ClassName() const override { return "TPlaneMeshCrossSection"; }

  // Signed distance of a point from the plane.
  virtual double Distance(const TQvxPointRec& APoint) const = 0;
  // The distance, 0 within AInPlane of the plane.
  double InPlaneDistance(const TQvxPointRec& APoint, double AInPlane) const {
    const double d = Distance(APoint);
    return d <= AInPlane && d >= -AInPlane ? 0.0 : d;
  }
  // How near the plane a point counts as in it: 1e-12 of the model's coordinates.
  double InPlaneTolerance() const;
  // The cut polygon of the element, null when the plane misses it or cuts no
  // closed polygon of at least three corners.
  virtual std::unique_ptr<TCrossSectionSoilElem> CutSoilElement(TSoilElem& AElement) const;
  // The plane meets the element's shape nodes on both sides (or touches it as
  // the kind accepts).
  virtual bool IsElementCut(const TSoilElem& AElement) const;
  // Unless the points take their coordinates from the results.
  bool CutsElementsAlone() const override { return !UpdatesPointCoordinates(); }
  // From the first point to the second where that line runs within the cut (a text command's points at any
  // height); where it misses the cut (points above or below the model), the line in the plane parallel to it
  // through the middle of the cut, across the whole of it.
  TCrossSectionPoints CurveLine() const override;

  void CutPointStructure(TStructure& AStructure) override;
  void CutStructureSegment(TStructure& AStructure, std::int32_t ASegmentIndex) override;
  void CutStructureFace(TStructure& AStructure, std::int32_t AFaceIndex) override;

protected:
  void DoBuildCrossSectionList(double ATolerance) override;
  // A finite vertical section drops points outside its extent by more than
  // ATolerance; AAlsoInfinite applies the extent to an infinite one too.
  virtual bool IsOutsideExtent(const TQvxPointRec& /*APoint*/, double /*ATolerance*/,
                               bool /*AAlsoInfinite*/ = false) const {
    return false;
  }
  // Fills the edge records of the helper for the element (or box) whose edge
  // ends lie at ACorner(i); the local corner positions from the shape.
  template <class TCorner>
  void CutEdges(TSoilCSHelper& AHelper, const TShapeData& AShape, TCorner ACorner, double AInPlane) const;
  // The tolerances of one build, taken from the model once.
  struct TCutTolerances {
    double InPlane = 0.0;        // a node this near the plane lies in it
    double MergeDistance = 0.0;  // cut corners this near merge
    double Extent = 0.0;         // of the finite vertical section's extent test
  };
  TCutTolerances CutTolerances() const;
  std::unique_ptr<TCrossSectionSoilElem> CutSoilElement(TSoilElem& AElement, const TCutTolerances& ATolerances) const;
  bool IsElementCut(const TSoilElem& AElement, double AInPlane) const;
  // The element's nodes lie from ALo to AHi from the plane: the element is cut
  // (touching the plane only with one side does not count).
  virtual bool CutsRange(double ALo, double AHi) const { return ALo <= 0 && AHi >= 0 && ALo != AHi; }
  // The polygon in which the plane cuts the model's geometry bounds (closed; empty when it misses).
  std::unique_ptr<TPoly> CalculatePlaneContour() const;
  // The phreatic surface's segments in the plane, ARestrictToExtent dropping
  // those with both ends outside the extent (also of an infinite section).
  TCSPhreaticLine* BuildPhreaticLine(bool ARestrictToExtent);
  // Runs the coordinate update after the cut.
  virtual bool UpdatesPointCoordinates() const = 0;
  // The middle of the cut's bounds, or of the model's before the cut is built (or where it cuts nothing).
  TQvxPointRec MiddleOfCut() const;
};

class THorizontalMeshCrossSection : public TPlaneMeshCrossSection {
public:
  THorizontalMeshCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, double AHeight,
                              const TSoilElemFilter* AFilter);
  std::string ClassName() const override { return "THorizontalMeshCrossSection"; }

  void SetHeight(double AHeight);
  double Distance(const TQvxPointRec& APoint) const override { return APoint.Z - FHeightValue; }
  // An element whose top face lies in the plane is left to the one above.
  bool CutsRange(double ALo, double AHi) const override { return ALo <= 0 && AHi > 0; }
  void CalculateNormal() override;
  // No phreatic line: null.
  TCSPhreaticLine* GetPhreaticLine() override { return FPhreaticLine.get(); }
  TCrossSectionPoints GetCSPoints() const override;
  TCrossSectionType CrossSectionType() const override { return TCrossSectionType::cstHorizontal; }
  // To the height plus Distance; the lists are emptied.
  void Move(double Distance) override;
  // Along direction 1 (x) through the middle of the cut, across the whole of it.
  TCrossSectionPoints CurveLine() const override;
  // The rectangle of the cut's bounds at the height; the plane 5 % of the mesh diagonal larger.
  std::unique_ptr<TPoly> GetCrossSectionContour() const override;
  std::unique_ptr<TPoly> GetCrossSectionPlane() const override;

protected:
  std::unique_ptr<TBaseCrossSection> DoClone() const override;
  bool UpdatesPointCoordinates() const override { return true; }
};

class TVerticalCrossSection : public TPlaneMeshCrossSection {
public:
  TVerticalCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TQvxPointRec& AStartPoint,
                        const TQvxPointRec& AEndPoint, bool AIsInfinite, const TSoilElemFilter* AFilter);
  std::string ClassName() const override { return "TVerticalCrossSection"; }

  double Distance(const TQvxPointRec& APoint) const override {
    return FNormal.X * APoint.X + FNormal.Y * APoint.Y - FGamma;
  }
  // Position along the section.
  double Tangential(const TQvxPointRec& APoint) const { return FNormal.Y * APoint.X - FNormal.X * APoint.Y; }
  // Elements reaching past the ends of a finite section are left out, not clipped.
  std::unique_ptr<TCrossSectionSoilElem> CutSoilElement(TSoilElem& AElement) const override;
  void CalculateNormal() override;
  TCSPhreaticLine* CreatePhreaticLine() override { return BuildPhreaticLine(true); }
  TCrossSectionPoints GetCSPoints() const override;
  TCrossSectionType CrossSectionType() const override { return TCrossSectionType::cstVertical; }
  // The rectangle of the cut's bounds in the plane; the plane between the two
  // points from the model's lowest to its highest z.
  std::unique_ptr<TPoly> GetCrossSectionContour() const override;
  std::unique_ptr<TPoly> GetCrossSectionPlane() const override;

protected:
  std::unique_ptr<TBaseCrossSection> DoClone() const override;
  bool IsOutsideExtent(const TQvxPointRec& APoint, double ATolerance, bool AAlsoInfinite = false) const override;
  bool UpdatesPointCoordinates() const override;
};

class TFreeMeshCrossSection : public TPlaneMeshCrossSection {
public:
  TFreeMeshCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TQvxPointRec& AP1,
                        const TQvxPointRec& AP2, const TQvxPointRec& AP3, const TSoilElemFilter* AFilter);
  std::string ClassName() const override { return "TFreeMeshCrossSection"; }

  double Distance(const TQvxPointRec& APoint) const override { return TQvxPointRec::Dot(FNormal, APoint) - FGamma; }
  void CalculateNormal() override;
  TCSPhreaticLine* CreatePhreaticLine() override { return BuildPhreaticLine(false); }
  // Reports cstFree, whatever its normal.
  TCrossSectionPoints GetCSPoints() const override;
  // cstVertical for a normal in the horizontal plane, cstHorizontal for a
  // vertical normal, else cstFree.
  TCrossSectionType CrossSectionType() const override;
  // The generic evaluator with the plane's local axes.
  std::unique_ptr<TCrossSectionEvaluator> CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                      bool AUseSmoothing) const override;
  // The plane in the model's box; the drawn plane 1.1 times as large about its centre.
  std::unique_ptr<TPoly> GetCrossSectionContour() const override { return CalculatePlaneContour(); }
  std::unique_ptr<TPoly> GetCrossSectionPlane() const override;
  // The local axes of the three points (CalculateLocalAxes).
  TLocalAxes LocalAxes() const override { return FLocalAxes; }

protected:
  std::unique_ptr<TBaseCrossSection> DoClone() const override;
  bool UpdatesPointCoordinates() const override { return false; }

private:
  TLocalAxes FLocalAxes;
};

// Two orthonormal axes in the plane through the three points and its normal
// (e1, e2, e3): a from P1 to P2, e2 towards P3 (from P2 when P3 lies nearly on
// the line P1 P2 seen from P1), e3 = a × e2, e1 = e2 × e3.
TLocalAxes CalculateLocalAxes(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3);

}  // namespace qvx
