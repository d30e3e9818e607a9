// The automatic detection of TCenterLineHelper: the mesh of a structure's
// volume (or of its cut) as the arrays of the centre-line library, the
// library's answer as polylines, and their thinning.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "core/HiddenSettings.h"
#include "core/VectorGeometryDouble.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/SpineFindLibrary.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "model/ShapeData.h"
#include "model/ShapeDataTetra.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

namespace center_line_detection {

// Upper bound, inclusive, of the side kinds tried in CreateSoilElementsContour. A side kind
// numbered above it would be passed over silently and its faces would be absent from the contour.
constexpr int LastSideKind = 46;
// Shared by the hash and the equality of the point map, which must agree on it; it is in the units
// of the coordinates.
constexpr double MergeTolerance = 1e-5;
constexpr double OnPlaneTolerance = 1e-7;

// Node numbers start at 1 and the library's indices at 0, so node 1 becomes 0. This fits the array
// of CreatePoints as long as the node with number n stands at position n - 1 of the node list.
std::int32_t IndexOf(const TSoilElem& AElement, int ANode) { return AElement.Node(ANode).ID() - 1; }

// The library's answer, released whatever happens to its reader.
class TAnswer {
public:
  explicit TAnswer(const TSpineFindFunctions& AFunctions) : FFunctions(AFunctions) {}
  // Two copies would both release the same vector.
  TAnswer(const TAnswer&) = delete;
  TAnswer& operator=(const TAnswer&) = delete;
  // Runs even when no answer was stored, in which case the release function is handed the address
  // of a null pointer.
  ~TAnswer() { FFunctions.DeleteAndNil(&FVector); }
  // The place the library writes its vector to. It is meant for one call per object: a second
  // answer would overwrite the first without releasing it.
  spinefind_vector** Out() { return &FVector; }
  // Borrowed; the pointer and the lines reached through it are good for as long as this object
  // lives.
  spinefind_vector* Get() const { return FVector; }

private:
  const TSpineFindFunctions& FFunctions;
  spinefind_vector* FVector = nullptr;
};

// Copies the coordinates out of the library's line, so the list stays usable after the answer has
// been released.
TQvxPointRecList PointsOfLine(const TSpineFindFunctions& AFunctions, const spinefind_line* ALine) {
  std::uint64_t count = 0;
  TSpineFindLibrary::Check(AFunctions.PointCount(ALine, &count), "GetPointCount");
  TQvxPointRecList points;
  for (std::uint64_t i = 0; i < count; ++i) {
    TQvxPointRec p;
    TSpineFindLibrary::Check(AFunctions.Point(ALine, i, &p.X, &p.Y, &p.Z, 0), "GetPoint");
    points.Add(p);
  }
  return points;
}

// Items without branches and with more than one point give their points;
// items with branches give every branch of more than one point.
TDetectedCenterLinesPtr ReadCenterLinesVector(const TSpineFindFunctions& AFunctions, const spinefind_vector* AVector) {
  auto result = std::make_unique<TDetectedCenterLines>();
  std::uint64_t items = 0;
  TSpineFindLibrary::Check(AFunctions.VectorCount(AVector, &items), "GetCount");
  for (std::uint64_t i = 0; i < items; ++i) {
    // Items and branches are borrowed from the vector, so nothing here releases them.
    const spinefind_line* item = nullptr;
    TSpineFindLibrary::Check(AFunctions.VectorItem(AVector, i, &item), "GetItem");
    std::uint64_t branches = 0;
    TSpineFindLibrary::Check(AFunctions.BranchCount(item, &branches), "GetBranchCount");
    // The item's own points are not read once it has branches. An item with branches of 5, 1 and 2
    // points gives two lines, of 5 and 2 points.
    if (branches == 0) {
      TQvxPointRecList points = PointsOfLine(AFunctions, item);
      if (points.Count() > 1) result->push_back(std::move(points));
      continue;
    }
    for (std::uint64_t b = 0; b < branches; ++b) {
      const spinefind_line* branch = nullptr;
      TSpineFindLibrary::Check(AFunctions.Branch(item, b, &branch), "GetBranch");
      TQvxPointRecList points = PointsOfLine(AFunctions, branch);
      if (points.Count() > 1) result->push_back(std::move(points));
    }
  }
  return result;
}

// Flattens the points to x, y, z in sequence: point i starts at 3 * i, so 2 points give 6 numbers.
std::vector<double> Coordinates(const std::vector<TQvxPointRec>& APoints) {
  std::vector<double> xyz;
  xyz.reserve(3 * APoints.size());
  for (const TQvxPointRec& p : APoints) xyz.insert(xyz.end(), {p.X, p.Y, p.Z});
  return xyz;
}

TDetectedCenterLinesPtr Generate(const std::vector<TQvxPointRec>& APoints, const std::vector<std::int32_t>& AContour,
                                 const std::vector<std::int32_t>& AMesh, bool AIs3D, bool AUseMesher) {
  const TSpineFindFunctions& functions = TSpineFindLibrary::Functions();
  const std::vector<double> xyz = Coordinates(APoints);
  TAnswer answer(functions);
  // The first count is in points, not in numbers, while the counts of the contour and the mesh are
  // in indices, not in faces or cells. An empty contour goes in as null with a count of 0, which
  // is how detection in a plane calls this.
  TSpineFindLibrary::Check(
      functions.Generate(xyz.data(), APoints.size(), AContour.empty() ? nullptr : AContour.data(), AContour.size(),
                         AMesh.data(), AMesh.size(), AIs3D, AUseMesher, answer.Out()),
      "generateCenterLines");
  // The lines are copied into the result before the answer is released at the end of this scope.
  return ReadCenterLinesVector(functions, answer.Get());
}

// The map finds a merged point only if points that compare equal also hash equal, so this and
// TPointEqual have to change together.
struct TPointHash {
  std::size_t operator()(const TQvxPointRec& APoint) const noexcept {
    return static_cast<std::size_t>(PointHashWithTolerance(APoint, MergeTolerance));
  }
};
struct TPointEqual {
  bool operator()(const TQvxPointRec& A, const TQvxPointRec& B) const noexcept {
    return TQvxPointRec::Equal(A, B, MergeTolerance);
  }
};

// Compares the direction of every segment with that of the first one, not with its predecessor, so
// a slow curve cannot pass as a row of small bends. The limit of 0.01 applies to each component:
// from a first direction along X, a turn of 0.5 degrees changes Y by 0.0087 and passes, one of 1
// degree changes it by 0.0175 and does not.
bool Straight(const TQvxPointRecList& ALine) {
  // With fewer than three points there are no two segments to compare, and the first segment may
  // not even exist.
  if (ALine.Count() < 3) return true;
  const auto unit = [&](int i) {
    TQvxPointRec d = ALine[i + 1] - ALine[i];
    const double length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    // Two coinciding points leave a zero vector instead of a division by zero. Against a first
    // segment of unit length it counts as a change of direction.
    return length > 0 ? (1.0 / length) * d : d;
  };
  const TQvxPointRec first = unit(0);
  for (int i = 1; i <= ALine.Count() - 2; ++i) {
    const TQvxPointRec d = unit(i);
    if (std::abs(d.X - first.X) > 0.01 || std::abs(d.Y - first.Y) > 0.01 || std::abs(d.Z - first.Z) > 0.01)
      return false;
  }
  return true;
}

}  // namespace center_line_detection

// Keeps the order of the node list, on which the indices made by IndexOf depend.
std::vector<TQvxPointRec> TCenterLineHelper::CreatePoints(const TNodeList& ANodes) {
  std::vector<TQvxPointRec> points;
  points.reserve(static_cast<std::size_t>(ANodes.Count()));
  for (std::int32_t i = 0; i < ANodes.Count(); ++i) points.push_back(ANodes.Items(i).Coord());
  return points;
}

// The nodes of all elements follow each other without separators, so a reader has to know the node
// count of each element.
std::vector<std::int32_t> TCenterLineHelper::CreateElementsIndices(const std::vector<TSoilElem*>& AElements) {
  std::vector<std::int32_t> indices;
  for (const TSoilElem* element : AElements)
    for (std::int32_t n = 0; n < element->NodeCount(); ++n)
      indices.push_back(center_line_detection::IndexOf(*element, n));
  return indices;
}

// A side belongs to the contour when no filtered element lies behind it. Two filtered tetrahedra
// that share a side have 8 sides together; the shared one drops out from both, and 6 remain. If
// just one of them is filtered, the shared side is recorded once, from that element.
TBoundaryFaceList TCenterLineHelper::CreateSoilElementsContour(const TSoilStructureLink* ASoilStructureLink,
                                                               const std::vector<TSoilElem*>& ASoilElements,
                                                               const TElementDictionary& AFilteredElements) {
  TBoundaryFaceList faces;
  for (TSoilElem* element : ASoilElements) {
    if (!AFilteredElements.ContainsKey(element->GlobalID())) continue;
    const TModelComponentSet sides = element->SupportedSideTypes();
    for (int s = 0; s <= center_line_detection::LastSideKind; ++s) {
      const auto side = static_cast<TModelComponentType>(s);
      if (!sides.Contains(side)) continue;
      TSoilElem* neighbour = element->GetAdjacentElement(side);
      // Where the mesh gives no direct neighbour, the link may still know the element opposite.
      // Without this step such a side between two filtered elements would be taken for the outside
      // of the structure. A null link skips the step.
      if (!neighbour && ASoilStructureLink) {
        TSoilElem* other = nullptr;
        TModelComponentType otherSide{};
        if (ASoilStructureLink->GetSoilOtherSide(element, side, other, otherSide)) neighbour = other;
      }
      if (!neighbour || !AFilteredElements.ContainsKey(neighbour->GlobalID())) faces.emplace_back(element, side);
    }
  }
  return faces;
}

// In 2D a side becomes a chain of node pairs: nodes a, b, c give a-b and b-c. In 3D it becomes
// triangles, three indices each.
std::vector<std::int32_t> TCenterLineHelper::CreateContourIndices(const TBoundaryFaceList& AFaces, bool AIs3D) {
  // CreateFiniteMeshIndices reads the same setting. Both must make the same choice, or the contour
  // would name nodes that the mesh leaves out.
  const bool cornersOnly = GetHiddenSetting("AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY");
  std::vector<std::int32_t> indices;
  for (const auto& [element, side] : AFaces) {
    const TShapeData* shape = element->GetSideShapeData(side);
    if (!shape) continue;
    if (!AIs3D) {
      for (int i = 1; i < shape->GetNrNodeIndices(); ++i)
        indices.insert(indices.end(), {center_line_detection::IndexOf(*element, shape->GetNodeIndices(i - 1)),
                                       center_line_detection::IndexOf(*element, shape->GetNodeIndices(i))});
    } else if (cornersOnly) {
      // The nodes are taken in reverse, which turns the triangle's orientation round; the subfaces
      // below do the same, so both 3D forms are oriented alike.
      for (const int k : {2, 1, 0})
        indices.push_back(center_line_detection::IndexOf(*element, shape->GetNodeIndices(k)));
    } else {
      for (int f = 0; f < shape->GetNrFaces(); ++f) {
        // The index list has no separators, so a subface with another number of nodes would shift
        // every triangle after it.
        if (shape->GetNrFaceNodes(f) != 3) throw Exception("Expected 3 nodes per subface.");
        for (const int k : {2, 1, 0})
          indices.push_back(center_line_detection::IndexOf(*element, shape->GetFaceNode(f, k)));
      }
    }
  }
  return indices;
}

// Gives a flat list: the nodes of the element's faces in 2D, four indices per tetrahedron in 3D.
std::vector<std::int32_t> TCenterLineHelper::CreateFiniteMeshIndices(const std::vector<TSoilElem*>& AElements,
                                                                     bool AIs3D) {
  const bool cornersOnly = AIs3D && GetHiddenSetting("AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY");
  std::vector<std::int32_t> indices;
  for (const TSoilElem* element : AElements) {
    if (!AIs3D) {
      const TShapeData* shape = element->GetShapeData();
      if (!shape) continue;
      for (int f = 0; f < shape->GetNrFaces(); ++f)
        for (int k = 0; k < shape->GetNrFaceNodes(f); ++k)
          indices.push_back(center_line_detection::IndexOf(*element, shape->GetFaceNode(f, k)));
    } else if (cornersOnly) {
      for (int k = 0; k < 4; ++k) indices.push_back(center_line_detection::IndexOf(*element, k));
    } else {
      // The bound is the last valid index, hence the inclusive comparison. Each element is cut
      // into smaller tetrahedra that use its mid-side nodes as corners, so it must have all ten
      // nodes.
      for (int j = 0; j <= GetLastTetra10SubTetra(); ++j)
        for (int i = 0; i < 4; ++i)
          indices.push_back(center_line_detection::IndexOf(*element, GetTetra10SubTetraNode(j, i)));
    }
  }
  return indices;
}

// The contour is gathered from AElements and the mesh from AElementsInfo, so AElements has to
// include every element of the dictionary; one left out would be in the mesh without its outer
// sides.
TDetectedCenterLinesPtr TCenterLineHelper::CreateCenterLines(const TSoilStructureLink* ASoilStructureLink,
                                                             const TNodeList& ANodes,
                                                             const std::vector<TSoilElem*>& AElements,
                                                             const TElementDictionary& AElementsInfo, bool AIs3D) {
  const std::vector<TQvxPointRec> points = CreatePoints(ANodes);
  const TBoundaryFaceList faces = CreateSoilElementsContour(ASoilStructureLink, AElements, AElementsInfo);
  const std::vector<std::int32_t> mesh = CreateFiniteMeshIndices(AElementsInfo.Elements(), AIs3D);
  const std::vector<std::int32_t> contour = CreateContourIndices(faces, AIs3D);
  // Null means there was nothing to detect from, unlike an empty list, which means the library
  // returned no usable line. Callers have to test for it.
  if (points.empty() || mesh.empty() || contour.empty()) return nullptr;
  // The mesher the library was once given is no part of ours: the flag is passed and not read.
  const bool useMesher = !GetHiddenSetting("AUTOMATIC_CENTERLINE_NO_RUVEX");
  return center_line_detection::Generate(points, contour, mesh, AIs3D, useMesher);
}

// Turns the plane into z = 0, detects there in 2D and turns the lines back, so the result is in
// the coordinates of APoints.
TDetectedCenterLinesPtr TCenterLineHelper::DetectCenterLinesInPlane(const std::vector<TQvxPointRec>& APoints,
                                                                    const std::vector<std::int32_t>& ATriangles,
                                                                    const TVector4d& APlane) {
  TMatrix4d matrix = PlaneToPlaneMatrix(APlane, {0, 0, 1, 0});
  std::vector<TQvxPointRec> mapped;
  mapped.reserve(APoints.size());
  for (const TQvxPointRec& p : APoints) {
    TQvxPointRec q(TransformPointByMatrix(p.AsVector3d(), matrix));
    // Removes what rounding, or a small distance from the plane, leaves in Z, so that the input is
    // exactly flat.
    q.Z = 0.0;
    mapped.push_back(q);
  }
  if (GetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION_DEBUG")) WriteCrossSectionGeometry(mapped, ATriangles);
  TDetectedCenterLinesPtr result = center_line_detection::Generate(mapped, {}, ATriangles, false, true);
  // Inverted in place, so this has to come after the points have been mapped.
  InvertMatrix4d(matrix);
  for (TQvxPointRecList& line : *result)
    for (int i = 0; i < line.Count(); ++i)
      line.SetItem(i, TQvxPointRec(TransformPointByMatrix(line[i].AsVector3d(), matrix)));
  return result;
}

// Works in two passes over the cut elements: the first numbers the distinct corners, the second
// writes the triangles with those numbers.
TDetectedCenterLinesPtr TCenterLineHelper::CreateCenterLinesForCrossSection(
    const std::vector<TCrossSectionSoilElem*>& AElements, const TElementDictionary& AElementResultsFilter,
    const TVector4d& AIntersectingPlane) {
  // Both passes must use this same test; the lookup of the second would throw on a corner the
  // first had skipped.
  const auto counts = [&](const TCrossSectionSoilElem& AElement) {
    const TSoilElem* soil = AElement.SoilElem();
    return soil && !soil->IsFiltered() && soil->IsActive() && AElementResultsFilter.ContainsKey(soil->GlobalID());
  };
  std::vector<TQvxPointRec> points;
  std::unordered_map<TQvxPointRec, std::int32_t, center_line_detection::TPointHash, center_line_detection::TPointEqual>
      index;
  for (const TCrossSectionSoilElem* element : AElements) {
    if (!counts(*element)) continue;
    for (int t = 0; t < element->GetNrTriangles(); ++t)
      for (int k = 0; k < 3; ++k) {
        const TQvxPointRec& corner = element->GetTrianglePoint(t, k)->Coord();
        // The number offered is the position the corner will take if it is new. A first triangle
        // gets 0, 1 and 2; a neighbour sharing two of these corners adds just number 3.
        if (index.try_emplace(corner, static_cast<std::int32_t>(points.size())).second) points.push_back(corner);
      }
  }
  std::vector<std::int32_t> triangles;
  for (const TCrossSectionSoilElem* element : AElements) {
    if (!counts(*element)) continue;
    for (int t = 0; t < element->GetNrTriangles(); ++t) {
      std::int32_t corner[3];
      for (int k = 0; k < 3; ++k) corner[k] = index.at(element->GetTrianglePoint(t, k)->Coord());
      // Merging can make two corners of a sliver the same, as in 4, 4, 7; such a triangle has no
      // area and is dropped.
      if (corner[0] != corner[1] && corner[1] != corner[2] && corner[0] != corner[2])
        triangles.insert(triangles.end(), {corner[0], corner[1], corner[2]});
    }
  }
  if (triangles.empty()) return nullptr;
  TDetectedCenterLinesPtr result = DetectCenterLinesInPlane(points, triangles, AIntersectingPlane);
  ThinCenterLines(*result);
  return result;
}

// Uses element faces that lie in the plane instead of cut triangles. The lines are returned
// without thinning, unlike in the other overload.
TDetectedCenterLinesPtr TCenterLineHelper::CreateCenterLinesForCrossSection(const TNodeList& ANodes,
                                                                            const std::vector<TSoilElem*>&,
                                                                            const TElementDictionary& AElementsInfo,
                                                                            const TVector4d& AIntersectingPlane) {
  const std::unique_ptr<TElementDictionary> onPlane =
      TSoilElemUtils::CreateElementsLiesOnAPlane(AElementsInfo.Elements(), AIntersectingPlane);
  const std::vector<TQvxPointRec> all = CreatePoints(ANodes);
  const std::vector<std::int32_t> faces = CreateFiniteMeshIndices(onPlane->Elements(), false);
  if (all.empty() || faces.empty()) return nullptr;
  // Maps old node indices to new ones, with -1 for nodes off the plane. If nodes 1 and 3 of five
  // lie on it, the map reads -1, 0, -1, 1, -1.
  std::vector<std::int32_t> renumbered(all.size(), -1);
  std::vector<TQvxPointRec> points;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (std::abs(SignedDistanceToPlane(all[i].AsVector3d(), AIntersectingPlane)) <=
        center_line_detection::OnPlaneTolerance) {
      renumbered[i] = static_cast<std::int32_t>(points.size());
      points.push_back(all[i]);
    }
  std::vector<std::int32_t> triangles;
  for (std::size_t t = 0; t + 2 < faces.size(); t += 3) {
    const std::int32_t a = renumbered[static_cast<std::size_t>(faces[t])],
                       b = renumbered[static_cast<std::size_t>(faces[t + 1])],
                       c = renumbered[static_cast<std::size_t>(faces[t + 2])];
    // A face with even one node off the plane is left out, which also keeps -1 from reaching the
    // library.
    if (a >= 0 && b >= 0 && c >= 0) triangles.insert(triangles.end(), {a, b, c});
  }
  return DetectCenterLinesInPlane(points, triangles, AIntersectingPlane);
}

// Brings a line down to at most 33 points when straight and 129 otherwise; a line of no more than
// 32 or 128 points is left alone. A straight line of 321 evenly spaced points and length 10 has a
// step of 0.3125. Ten gaps of 0.03125 only equal the step, so every eleventh point is kept, and
// with both ends 31 remain.
void TCenterLineHelper::ThinCenterLines(TDetectedCenterLines& ACenterLines) {
  for (TQvxPointRecList& line : ACenterLines) {
    const int target = center_line_detection::Straight(line) ? 32 : 128;
    if (line.Count() <= 1 || target >= line.Count()) continue;
    double length = 0;
    for (int i = 1; i < line.Count(); ++i) length += TQvxPointRec::Distance(line[i - 1], line[i]);
    const double step = length / target;
    TQvxPointRecList thinned;
    thinned.Add(line[0]);
    int last = 0;
    // The distance is the straight one from the last kept point, not the length along the line.
    // When all points coincide the step is 0, nothing exceeds it, and the two ends remain.
    for (int i = 1; i <= line.Count() - 2; ++i)
      if (TQvxPointRec::Distance(line[i], line[last]) > step) {
        thinned.Add(line[i]);
        last = i;
      }
    // The end point is kept whatever its distance, so the last gap may be shorter than the step.
    thinned.Add(line.Last());
    line = std::move(thinned);
  }
}

void TCenterLineHelper::WriteCrossSectionGeometry(const std::vector<TQvxPointRec>& APoints,
                                                  const std::vector<std::int32_t>& ATriangles,
                                                  const std::string& AFileName) {
  // Binary mode keeps the line ends exactly as written below; an existing file is replaced.
  std::ofstream file(AFileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EFCreateError(Format("Cannot create file \"%s\".", {AFileName}));
  // Keeps the decimal sign of the coordinates independent of the user's regional settings.
  const TFormatSettings& invariant = InvariantFormatSettings();
  const auto line = [&](const std::string& AText) { file << AText << "\r\n"; };
  const std::size_t triangles = ATriangles.size() / 3;
  line("# vtk DataFile Version 3.0");
  line("Crosssection output");
  line("ASCII");
  line("DATASET UNSTRUCTURED_GRID");
  line(Format("POINTS %d float", {static_cast<std::int64_t>(APoints.size())}));
  for (const TQvxPointRec& p : APoints) line(Format("%.5f %.5f %.5f", {p.X, p.Y, p.Z}, invariant));
  // The second number counts all integers of the section: each triangle takes its node count and
  // three indices, so 2 triangles give "CELLS 2 8".
  line(Format("CELLS %d %d", {static_cast<std::int64_t>(triangles), static_cast<std::int64_t>(4 * triangles)}));
  for (std::size_t t = 0; t < triangles; ++t)
    line(Format("%d %d %d %d", {3, ATriangles[3 * t], ATriangles[3 * t + 1], ATriangles[3 * t + 2]}));
  line(Format("CELL_TYPES %d", {static_cast<std::int64_t>(triangles)}));
  // 5 is the VTK cell type of a triangle.
  for (std::size_t t = 0; t < triangles; ++t) line("5");
}

}  // namespace qvx
