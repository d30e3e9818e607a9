// The records one block of elements fills while the 2D model view's element
// passes run, shared by the builder's source files.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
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

// The outlines of the shown elements by node, so that an outline piece two
// elements share at the same drawn places is filed once, by the first of them
// in list order (the same pieces whichever block draws an element).
class TSharedOutlines {
public:
  // Empty (every piece filed) when the node numbers are too sparse to index.
  explicit TSharedOutlines(std::span<TSoilElem* const> AShown);
  bool Empty() const { return FNodeFirst.empty(); }
  // Whether a shown element before AShown has the piece from outline point
  // APoint of that element to the next among its own outline pieces, both
  // ends drawn where APositions (the element's drawn positions) has them.
  // AScene places the other element's nodes (with the connectivity switch AConnectivity).
  bool DrawnBefore(std::int32_t AShown, std::int32_t APoint, std::span<const TQvxPointRec> APositions,
                   TVisualizationModel2D& AScene, bool AConnectivity) const;

private:
  std::span<TSoilElem* const> FShown;
  // Per shown element the node numbers of its outline, with the local node of each.
  std::vector<std::int32_t> FFirst, FNodes, FLocal;
  // Per node number the shown elements whose outline holds it, ascending.
  std::vector<std::int32_t> FNodeFirst, FElements;
};

// The element sides of the shading bands, keyed by element and made when a
// pick asks for one (the side the element would have been given up front).
class TShadingSides final : public TElementSideSource {
public:
  explicit TShadingSides(TModelComponentType ASide) : FSide(ASide) {}
  const void* KeyOf(const T3DElemSide* ASide) const override { return ASide ? ASide->SoilElem() : nullptr; }
  T3DElemSide* SideOf(const void* AKey) override;
  std::size_t MadeCount() const;

private:
  TModelComponentType FSide;
  mutable std::mutex FLock;
  std::unordered_map<const void*, T3DElemSide> FSides;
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
  // The shown elements' outlines (null: every piece filed) and the index of
  // the element drawn among the shown ones.
  const visualization_model_2d::TSharedOutlines* Outlines = nullptr;
  std::int32_t Shown = 0;
  // With sides made on demand: the stand-in side of each element drawn (its
  // key for the shading bands), kept until the block's bands are indexed.
  bool SidesOnDemand = false;
  std::deque<T3DElemSide> StandIns;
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
  // The block's outlines with their ends shared, made from its own outline pieces once it is drawn.
  std::unique_ptr<TPlotRecIndexedLinePieces> OwnOutlines;
  // The same of its contour triangles.
  std::unique_ptr<TPlotRecIndexedTris> OwnIndexedContourTris;
};

}  // namespace qvx
