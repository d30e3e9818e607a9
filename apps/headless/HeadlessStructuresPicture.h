// A structures view's picture, made without windows: the view of the
// project's plates (or, without plates, of every structure of the kind its
// first structure is) with the result it opens on (a plate's axial force), its
// title and legend, exported as an 1800 x 1250 PNG as THeadlessPicture makes
// the model view's.
//
//   THeadlessGui gui;
//   THeadlessStructuresPicture picture(*opened.Manager);
//   picture.WriteToFile("plates.png");     // EHeadlessPicture "The project has no structures." without any
#pragma once

#include <cstdint>

#include "apps/headless/HeadlessPicture.h"

namespace qvx {

class TVisualizationDataStructures;

class THeadlessStructuresPicture : public THeadlessPlotPicture {
public:
  explicit THeadlessStructuresPicture(TVistarProjectManager& AManager, std::int32_t AWidth = kWidth,
                                      std::int32_t AHeight = kHeight);
  TVisualizationDataStructures& View() const;
};

}  // namespace qvx
