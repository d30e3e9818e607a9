// The cross section of a straight line through the plane mesh of a 2D (plane
// strain or axisymmetric) model, finite between two points or infinite. Every
// soil element the line crosses keeps one chain of points on the line, ordered
// along it and subdivided, for the diagrams along the line and the line
// integrals; the chains are sorted along the line from the start point.
//
// A line through mesh nodes or along element sides finds its elements: the
// first search tests the elements against the line shifted by 1e-10 along its
// normal and, when it finds none, a second one against the line shifted by
// -1e-10; the elements found are cut by the line itself, so a line along a side
// gets the side's own end points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/sections/MeshCrossSection.h"

namespace qvx {

class TMeshCrossSection2D : public TBaseCrossSection {
public:
  TMeshCrossSection2D(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TQvxPointRec& AStartPoint,
                      const TQvxPointRec& AEndPoint, bool AIsInfinite, const TSoilElemFilter* AFilter);
  std::string ClassName() const override { return "TMeshCrossSection2D"; }

  void CalculateNormal() override;
  TCrossSectionPoints GetCSPoints() const override;
  TCrossSectionType CrossSectionType() const override { return TCrossSectionType::cst2D; }
  std::unique_ptr<TCrossSectionEvaluator> CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                      bool AUseSmoothing) const override;

  // Signed distance of a point from the line (shifted by AOffset along the normal).
  double Distance(const TQvxPointRec& APoint, double AOffset = 0.0) const {
    return TQvxPointRec::Dot(FNormal, APoint) - FGamma - AOffset;
  }
  // The line meets the element's outline on both sides (ATolerance 0 counts as 1e-12).
  bool IsElementCut(const TSoilElem& AElement, double ATolerance, double AOffset = 0.0) const;
  // The points where the line meets the element's triangles, in no
  // particular order; "Local position is invalid!" when the element cannot
  // place one.
  std::unique_ptr<TCrossSectionSoilElem> CutElement(TSoilElem& AElement, double AMergePointTolerance) const;

protected:
  void DoBuildCrossSectionList(double ATolerance) override;
  std::unique_ptr<TBaseCrossSection> DoClone() const override;

private:
  void BuildSoilList(double ATolerance, double AOffset);
  bool HasExtent(const TCrossSectionSoilElem& APolygon, double ATolerance) const;
  void OrderIntersectionPoints(TCrossSectionSoilElem& APolygon) const;
};

}  // namespace qvx
