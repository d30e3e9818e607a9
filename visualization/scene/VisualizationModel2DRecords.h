// The records one block of elements fills while the 2D model view's element
// passes run, shared by the builder's source files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {
namespace visualization_model_2d {

// One contour-line segment the contourer offered the scan line.
struct TScanLineSegment {
  TQvxPointRec A, B, Normal;
  std::int32_t Iso = 0;
};

}  // namespace visualization_model_2d

struct TVisualizationModel2D::TElementRecords {
  TPlotRecTris* SoilTris = nullptr;
  TPlotRecTris* ContourTris = nullptr;
  TPlotRecLinePieces* DefContourLines = nullptr;
  TPlotRecLinePieces* ContourLines = nullptr;
  TPlotRecLinePieces* IsoLines = nullptr;
  std::unique_ptr<TContourTriangle> Contourer;
  std::vector<visualization_model_2d::TScanLineSegment> ScanLineSegments;
  // Per element: the node positions with the connectivity switch and without
  // the connectivity offset, and the node values.
  // Each is found once per element (the element it is of).
  std::vector<TQvxPointRec> Positions;
  std::vector<TQvxPointRec> PlainPositions;
  std::vector<double> Values;
  const TSoilElem* PositionsOf = nullptr;
  const TSoilElem* PlainPositionsOf = nullptr;
  const TSoilElem* ValuesOf = nullptr;
  // A block's own records.
  std::unique_ptr<TPlotRecTris> OwnSoilTris;
  std::unique_ptr<TPlotRecTris> OwnContourTris;
  std::unique_ptr<TPlotRecLinePieces> OwnDefContourLines;
  std::unique_ptr<TPlotRecLinePieces> OwnContourLines;
  std::unique_ptr<TPlotRecLinePieces> OwnIsoLines;
};

}  // namespace qvx
