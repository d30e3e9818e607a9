// A picture of a cross section of an opened project, made without windows: the
// cross-section view of the report item "Total displacements" (|u|) for the
// section, with the plot the project manager makes for it (plot type
// "Shadings" for plane cuts, the coloured bands of a distribution along a
// line cut, no page frame), exported as an 1800 × 1250 PNG with its title,
// legend and rulers, as THeadlessPicture makes the model view's. A cut of a 3D
// model is seen face-on (a line through it across the vertical plane through
// the line), so that the rulers measure the cut's own axes in metres; the
// title names the cut.
//
// A section that meets no soil element is refused before anything is drawn
// (EHeadlessPicture "Cross section does not intersect any soil elements.").
// The section is given in its text form ("cstHorizontal 1.5",
// "cst3DLine 0 0 0 6 6 3"); ParseCrossSectionText checks it.
//
//   THeadlessGui gui;
//   THeadlessCrossSectionPicture picture(*opened.Manager, ParseCrossSectionText("cstHorizontal 1.5"));
//   picture.WriteToFile("box-horizontal.png");
#pragma once

#include <cstdint>
#include <string>

#include "apps/headless/HeadlessPicture.h"
#include "features/sections/CrossSectionPoints.h"

namespace qvx {

class TVistarProjectManager;
class TVisualizationDataCrossSection;

// The section of a text as features/sections' strict reader takes it;
// EHeadlessPicture naming the text and what is wrong with it.
TCrossSectionPoints ParseCrossSectionText(const std::string& AText);

class THeadlessCrossSectionPicture : public THeadlessPlotPicture {
public:
  // Makes the view of the section and its plot for the step the project shows
  // (checking the driver first); EHeadlessPicture "Cross section does not
  // intersect any soil elements." when the cut meets no soil element.
  // With AShowStructures the structures the cut crosses are drawn on it, as "Show structure on cross
  // section" draws them: a plate cut by a plane is a thick line in its structure colour.
  THeadlessCrossSectionPicture(TVistarProjectManager& AManager, const TCrossSectionPoints& APoints,
                               std::int32_t AWidth = kWidth, std::int32_t AHeight = kHeight,
                               bool AShowStructures = false);

  TVisualizationDataCrossSection& View() const;
};

}  // namespace qvx
