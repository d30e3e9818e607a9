/*
 * Joins the cut edges of a shape into a closed polygon. After Reset the caller fills the edge
 * records; CreatePolygon then walks from face to face over the used edges, and the two output
 * methods read the corners through Entry. PolyNodes holds edge numbers rather than coordinates,
 * valid up to NrNodes, and a successful walk ends with the edge it began with, before close
 * corners are merged.
 */
#include "features/sections/SoilCSHelper.h"

#include "runtime/Exceptions.h"

namespace qvx {

TSoilCSHelper::TSoilCSHelper(const TShapeData& AShapeData) { Reset(AShapeData); }

void TSoilCSHelper::Reset(const TShapeData& AShapeData) {
  // Just the address is kept, so the shape must live until CreatePolygon has run. Reset lets one
  // helper serve several elements; MergeDistance is left as it was.
  FShapeData = &AShapeData;
  EdgeFac.assign(static_cast<std::size_t>(AShapeData.GetNrEdges()), TEdgeRec{});
  FFaceEdges.assign(static_cast<std::size_t>(AShapeData.GetNrFaces()), TFaceEdgesRec{});
  NrNodes = 0;
}

const TEdgeRec& TSoilCSHelper::Entry(int AIndex) const {
  // Checked against NrNodes, not the size of PolyNodes, whose tail holds filler or entries left
  // over from merging.
  if (AIndex < 0 || AIndex >= NrNodes) throw ERangeError("Range check error");
  const std::int32_t edge = PolyNodes[static_cast<std::size_t>(AIndex)];
  if (edge < 0 || static_cast<std::size_t>(edge) >= EdgeFac.size()) throw ERangeError("Range check error");
  return EdgeFac[static_cast<std::size_t>(edge)];
}

// Notes for each face the used edges it contains, -1 standing for none. A face with a single used
// edge keeps Edge2 at -1 and is passed over by the walk; with more than two, Edge2 ends up as the
// last one.
void TSoilCSHelper::CollectFaceEdges() {
  for (int i = 0; i < static_cast<int>(FFaceEdges.size()); ++i) {
    TFaceEdgesRec& face = FFaceEdges[static_cast<std::size_t>(i)];
    face = {};
    for (int j = 0; j < FShapeData->GetNrFaceEdges(i); ++j) {
      const int e = FShapeData->GetFaceEdges(i, j);
      if (e < 0 || static_cast<std::size_t>(e) >= EdgeFac.size()) throw ERangeError("Range check error");
      if (!EdgeFac[static_cast<std::size_t>(e)].Used) continue;
      if (face.Edge1 == -1) face.Edge1 = e;
      else face.Edge2 = e;
    }
  }
}

int TSoilCSHelper::FindStartFace() const {
  for (int i = 0; i < static_cast<int>(FFaceEdges.size()); ++i)
    if (FFaceEdges[static_cast<std::size_t>(i)].Edge1 != -1 && FFaceEdges[static_cast<std::size_t>(i)].Edge2 != -1)
      return i;
  return -1;
}

int TSoilCSHelper::FindNextFace(int ACurrentFace, std::int32_t AEdge) const {
  for (int i = 0; i < static_cast<int>(FFaceEdges.size()); ++i) {
    const TFaceEdgesRec& face = FFaceEdges[static_cast<std::size_t>(i)];
    // The current face holds AEdge too, so without this exclusion the walk could step straight
    // back into it.
    if (i == ACurrentFace || face.Edge1 == -1 || face.Edge2 == -1) continue;
    if (face.Edge1 == AEdge || face.Edge2 == AEdge) return i;
  }
  return -1;
}

bool TSoilCSHelper::CreatePolygon() {
  CollectFaceEdges();
  NrNodes = 0;
  PolyNodes.assign(EdgeFac.size(), 0);
  const int start = FindStartFace();
  if (start < 0 || PolyNodes.empty()) return false;
  PolyNodes[0] = FFaceEdges[static_cast<std::size_t>(start)].Edge1;
  NrNodes = 1;
  int current = start;
  // Each step crosses into the face that shares the last edge and appends that face's other edge.
  // For a tetrahedron cut in a triangle, start face {a, b} leads over {a, c} and {c, b} back to
  // itself, giving a, c, b, a in three steps. The limit allows at most eleven entries, the closing
  // one included.
  for (int step = 0; step < 10; ++step) {
    const std::int32_t last = PolyNodes[static_cast<std::size_t>(NrNodes - 1)];
    const int next = FindNextFace(current, last);
    if (next < 0) return false;
    const TFaceEdgesRec& face = FFaceEdges[static_cast<std::size_t>(next)];
    if (static_cast<std::size_t>(NrNodes) >= PolyNodes.size()) return false;  // no closing within the edges
    PolyNodes[static_cast<std::size_t>(NrNodes++)] = face.Edge1 == last ? face.Edge2 : face.Edge1;
    if (next == start) {
      RemoveCoincidentPolygonNodes();
      return true;
    }
    current = next;
  }
  return false;
}

void TSoilCSHelper::RemoveCoincidentPolygonNodes() {
  int i = 0;
  while (i < NrNodes - 1) {
    // After a removal i stays put, so a run of close corners collapses onto its first one. The
    // comparison is strict: a MergeDistance of 0 merges nothing.
    if (TQvxPointRec::Distance(Entry(i).Coord, Entry(i + 1).Coord) < MergeDistance) {
      for (int k = i + 1; k < NrNodes - 1; ++k)
        PolyNodes[static_cast<std::size_t>(k)] = PolyNodes[static_cast<std::size_t>(k + 1)];
      --NrNodes;
    } else ++i;
  }
}

std::unique_ptr<TPoly> TSoilCSHelper::GetPolygon() const {
  auto polygon = std::make_unique<TPoly>();
  // The closing entry is added as well, unlike in CreateCrossSectionSoilElem.
  for (int i = 0; i < NrNodes; ++i) polygon->Add(Entry(i).Coord);
  return polygon;
}

std::unique_ptr<TCrossSectionSoilElem> TSoilCSHelper::CreateCrossSectionSoilElem(TSoilElem* ASoilElem) const {
  auto polygon = std::make_unique<TCrossSectionSoilElem>(ASoilElem);
  // With fewer than two entries, as when merging leaves one corner, the result is an element
  // without points, not null.
  if (NrNodes < 2) return polygon;
  const int n = NrNodes - 1;
  polygon->ReservePoints(2 * n + (n == 4 || n == 5 ? 1 : 0));
  const auto add = [&](const TQvxPointRec& ACoord, const TQvxPointRec& ALocal) {
    auto point = std::make_unique<TCrossSectionSoilElemPoint>(ASoilElem, ACoord);
    point->SetLocalPos(ALocal);
    polygon->AddPoint(std::move(point));
  };
  // Point order is the corners, then the edge midpoints, then a centre for four or five corners: 3
  // corners give 6 points, 4 give 9, 5 give 11 and 6 give 12. Local positions get the same weights
  // as the coordinates, so the two stay matched.
  for (int k = 0; k < n; ++k) add(Entry(k).Coord, Entry(k).LocalPos);
  for (int k = 0; k < n; ++k) {
    // The closing entry at index n serves as the end of the last edge, so no wrap-around is
    // needed.
    const TEdgeRec &a = Entry(k), &b = Entry(k + 1);
    add(0.5 * a.Coord + 0.5 * b.Coord, 0.5 * a.LocalPos + 0.5 * b.LocalPos);
  }
  if (n == 4 || n == 5) {
    TQvxPointRec coord, local;
    for (int k = 0; k < n; ++k) {
      coord = coord + Entry(k).Coord;
      local = local + Entry(k).LocalPos;
    }
    const double f = n == 4 ? 0.25 : 0.2;
    add(f * coord, f * local);
  }
  return polygon;
}

}  // namespace qvx
