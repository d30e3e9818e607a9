// A picture of structural forces along a centre line, made without windows:
// the 3D view of structural forces in volume piles (the normal force first)
// for a 3D project, or the 2D view in volume plates (the bending moment) for a
// 2D one, with a centre line through the given points that sees only the
// clusters those points lie in, computed, and exported as an 1800 × 1250 PNG
// with its title and legend, as THeadlessPicture makes the model view's.
//
// The points are given as text: six numbers (x1 y1 z1 x2 y2 z2) in 3D, four
// (x1 y1 x2 y2) in 2D; ParseStructuralForcesLine checks them. When the
// project has no centre-line list "CenterLines" (no centre-lines manager made
// one) the picture makes it.
//
//   THeadlessGui gui;
//   THeadlessStructuralForcesPicture picture(*opened.Manager, ParseStructuralForcesLine("1.5 1.5 0 1.5 1.5 2", true));
//   picture.WriteToFile("pile.png");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/headless/HeadlessPicture.h"
#include "core/QvxPoint.h"

namespace qvx {

class TVisualizationDataStructuralForces;

// The points of the text: two, from six numbers in 3D or four in 2D (z 0);
// EHeadlessPicture naming the text otherwise.
std::vector<TQvxPointRec> ParseStructuralForcesLine(const std::string& AText, bool AIs3D);

class THeadlessStructuralForcesPicture : public THeadlessPlotPicture {
public:
  // Makes the view, adds the line and computes it; EHeadlessPicture "The
  // structural-forces line lies outside every soil element." when no point
  // lies in an active soil element.
  THeadlessStructuralForcesPicture(TVistarProjectManager& AManager, const std::vector<TQvxPointRec>& APoints,
                                   std::int32_t AWidth = kWidth, std::int32_t AHeight = kHeight);

  TVisualizationDataStructuralForces& View() const;
};

}  // namespace qvx
