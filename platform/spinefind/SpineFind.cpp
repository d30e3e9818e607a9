// The C interface of libspinefind: checks the arrays, picks the skeleton of
// the structure's boundary (or its straight axis) and answers with its chains.
#include "platform/spinefind/SpineFind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/spinefind/SpineGraph.h"

// Detect fills either Points or Branches of an item, not both. Branches are held by value, so the
// top vector owns the whole tree and a pointer into it stays good until that vector is freed.
struct spinefind_line {
  std::vector<spinefind::TVec> Points;
  std::vector<spinefind_line> Branches;
};

struct spinefind_vector {
  std::vector<spinefind_line> Items;
  // Why the straight axis stands in for a skeleton; empty when none does.
  std::string Message;
};

namespace spinefind {

namespace detection {

using TTriangle = std::array<std::int32_t, 3>;
using TEdge = std::array<std::int32_t, 2>;

// Indices are 32-bit: no array may hold more points than they can name.
constexpr std::uint64_t MaxPoints = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// A checked copy of the caller's arrays. The functions below index Points without testing, so
// Contour and Mesh must have passed CheckIndices against the number of points first.
struct TInput {
  std::vector<TVec> Points;
  std::vector<std::int32_t> Contour;
  std::vector<std::int32_t> Mesh;
  bool Is3D = true;
};

// The points the cells and the boundary use.
std::vector<TVec> UsedPoints(const TInput& AInput) {
  // Marking by index makes a point shared by many cells count once, so the axis fitted to the
  // result is not drawn towards finely meshed places, nor towards points that no cell uses.
  std::vector<bool> used(AInput.Points.size(), false);
  for (const std::int32_t i : AInput.Contour) used[static_cast<std::size_t>(i)] = true;
  for (const std::int32_t i : AInput.Mesh) used[static_cast<std::size_t>(i)] = true;
  std::vector<TVec> points;
  for (std::size_t i = 0; i < used.size(); ++i)
    if (used[i]) points.push_back(AInput.Points[i]);
  return points;
}

// The faces of the tetrahedra that no other tetrahedron shares, turned outwards.
std::vector<TTriangle> BoundaryOfTetrahedra(const TInput& AInput) {
  // Per face, under its sorted indices: how many tetrahedra have it, and the face as the last of
  // them wound it.
  std::map<std::array<std::int32_t, 3>, std::pair<int, TTriangle>> faces;
  for (std::size_t c = 0; c + 3 < AInput.Mesh.size(); c += 4) {
    // Mind the order: e is the cell's third vertex and d its fourth.
    std::int32_t a = AInput.Mesh[c], b = AInput.Mesh[c + 1], d = AInput.Mesh[c + 3], e = AInput.Mesh[c + 2];
    const TVec& pa = AInput.Points[static_cast<std::size_t>(a)];
    const TVec u = AInput.Points[static_cast<std::size_t>(b)] - pa, v = AInput.Points[static_cast<std::size_t>(e)] - pa,
               w = AInput.Points[static_cast<std::size_t>(d)] - pa;
    // Six times the signed volume, the determinant of the three edges from a. With a at the origin
    // and b, e, d at 1 on the x, y and z axes it is 1, and the face {a, e, b} below has the normal
    // (0, 0, -1), away from d.
    const double volume = u.X * (v.Y * w.Z - v.Z * w.Y) - u.Y * (v.X * w.Z - v.Z * w.X) + u.Z * (v.X * w.Y - v.Y * w.X);
    // Swapping two vertices flips the sign, so one list of faces winds outwards for both kinds of
    // cell. A flat cell stays in: without it, the faces it shares would count once and pass for
    // boundary.
    if (volume < 0) std::swap(b, e);
    for (const TTriangle& face : {TTriangle{a, e, b}, TTriangle{a, b, d}, TTriangle{a, d, e}, TTriangle{b, e, d}}) {
      std::array<std::int32_t, 3> key = face;
      // Two neighbours wind their common face in opposite ways; sorted, {0, 2, 1} and {0, 1, 2}
      // meet under one key.
      std::sort(key.begin(), key.end());
      auto& entry = faces[key];
      ++entry.first;
      entry.second = face;
    }
  }
  // The stored winding matters only for a count of 1, where it comes from the single cell that has
  // the face. Shared faces drop out, whatever their count above 1.
  std::vector<TTriangle> boundary;
  for (const auto& [key, entry] : faces)
    if (entry.first == 1) boundary.push_back(entry.second);
  return boundary;
}

// The edges of the triangles that no other triangle shares, each triangle turned
// counter-clockwise; a triangle given twice (the faces of the cells on both
// sides of a cutting plane) counts once.
std::vector<TEdge> BoundaryOfTriangles(const TInput& AInput) {
  std::map<std::pair<std::int32_t, std::int32_t>, std::pair<int, TEdge>> edges;
  std::set<std::array<std::int32_t, 3>> seen;
  for (std::size_t c = 0; c + 2 < AInput.Mesh.size(); c += 3) {
    std::int32_t a = AInput.Mesh[c], b = AInput.Mesh[c + 1], d = AInput.Mesh[c + 2];
    std::array<std::int32_t, 3> key{a, b, d};
    std::sort(key.begin(), key.end());
    // Without this, a triangle given twice would count its own edges twice, and they would all
    // vanish from the boundary.
    if (!seen.insert(key).second) continue;
    const TVec u = AInput.Points[static_cast<std::size_t>(b)] - AInput.Points[static_cast<std::size_t>(a)];
    const TVec v = AInput.Points[static_cast<std::size_t>(d)] - AInput.Points[static_cast<std::size_t>(a)];
    // Twice the signed area in x and y. For a (0, 0), b (0, 1), d (1, 0) it is 0 * 0 - 1 * 1 = -1,
    // so b and d change places and the triangle runs counter-clockwise.
    const double area = u.X * v.Y - u.Y * v.X;
    if (area == 0) continue;
    if (area < 0) std::swap(b, d);
    for (const TEdge& edge : {TEdge{a, b}, TEdge{b, d}, TEdge{d, a}}) {
      // The key ignores direction, the value keeps it. Triangles (0, 1, 2) and (0, 2, 3) run their
      // common edge as 2-0 and 0-2; both land under (0, 2) with count 2, which leaves 0-1, 1-2,
      // 2-3 and 3-0 as the boundary.
      auto& entry = edges[{std::min(edge[0], edge[1]), std::max(edge[0], edge[1])}];
      ++entry.first;
      entry.second = edge;
    }
  }
  std::vector<TEdge> boundary;
  for (const auto& [key, entry] : edges)
    if (entry.first == 1) boundary.push_back(entry.second);
  return boundary;
}

spinefind_line LineOf(const TChain& AChain) { return {AChain, {}}; }

// Tries the skeleton first and falls back to the straight axis when it cannot be made or has no
// chains. The skeleton functions write the reason straight into the answer's Message.
spinefind_vector Detect(const TInput& AInput) {
  spinefind_vector answer;
  // Nothing to model is no failure: the answer has neither items nor message, even if points were
  // given.
  if (AInput.Mesh.empty() && AInput.Contour.empty()) return answer;
  TSkeleton skeleton;
  bool made = false;
  if (AInput.Is3D) {
    std::vector<TTriangle> triangles;
    // In space a given contour wins, and the tetrahedra supply the boundary only when there is
    // none.
    if (!AInput.Contour.empty())
      for (std::size_t i = 0; i + 2 < AInput.Contour.size(); i += 3)
        triangles.push_back({AInput.Contour[i], AInput.Contour[i + 1], AInput.Contour[i + 2]});
    else triangles = BoundaryOfTetrahedra(AInput);
    made = SkeletonOfClosedSurface(AInput.Points, triangles, skeleton, answer.Message);
  } else {
    std::vector<TEdge> edges;
    // In a plane the mesh wins instead, since its edges come out with a consistent direction.
    // Contour edges are passed on as given, so they must already run head to tail around the
    // region.
    if (!AInput.Mesh.empty()) edges = BoundaryOfTriangles(AInput);
    else
      for (std::size_t i = 0; i + 1 < AInput.Contour.size(); i += 2)
        edges.push_back({AInput.Contour[i], AInput.Contour[i + 1]});
    made = SkeletonOfPlaneRegion(AInput.Points, edges, skeleton, answer.Message);
  }
  // Stays empty when no skeleton was made, so both kinds of failure reach the fallback below.
  std::vector<std::vector<TChain>> parts;
  if (made) parts = ChainsOfSkeleton(skeleton);
  if (made && parts.empty()) answer.Message = "the skeleton has no chains";
  if (parts.empty()) {
    // Fewer than two distinct points give an empty axis, and then no item is added.
    const TChain axis = AxisOfPoints(UsedPoints(AInput));
    if (!axis.empty()) answer.Items.push_back(LineOf(axis));
    return answer;
  }
  // A single straight chain of a volume is its axis.
  if (AInput.Is3D && parts.size() == 1 && parts.front().size() == 1)
    parts.front().front() = StraightenChain(parts.front().front(), AInput.Points, AInput.Mesh);
  // One item per connected part: a lone chain becomes the item's own points, several chains become
  // its branches while its own points stay empty.
  for (const std::vector<TChain>& part : parts) {
    if (part.size() == 1) {
      answer.Items.push_back(LineOf(part.front()));
      continue;
    }
    spinefind_line item;
    for (const TChain& chain : part) item.Branches.push_back(LineOf(chain));
    answer.Items.push_back(std::move(item));
  }
  return answer;
}

// Copies an index array and checks the copy. An empty array passes even with a null pointer and
// leaves AOut empty; after a failure AOut may hold bad indices and must not be used.
spinefind_status CheckIndices(const std::int32_t* AIndices, std::uint64_t ACount, std::uint64_t APerCell,
                              std::uint64_t APoints, std::vector<std::int32_t>& AOut) {
  if (ACount == 0) return SPINEFIND_OK;
  if (!AIndices) return SPINEFIND_E_POINTER;
  // Seven contour indices in 3D fail, as 7 % 3 is 1. The size limit keeps the array's bytes within
  // half the range of size_t, so pointer arithmetic over it cannot overflow.
  if (ACount % APerCell != 0 || ACount > std::numeric_limits<std::size_t>::max() / sizeof(std::int32_t) / 2)
    return SPINEFIND_E_INVALIDARG;
  AOut.assign(AIndices, AIndices + ACount);
  for (const std::int32_t i : AOut)
    if (i < 0 || static_cast<std::uint64_t>(i) >= APoints) return SPINEFIND_E_BOUNDS;
  return SPINEFIND_OK;
}

// Turns exceptions into statuses, since none may cross the C interface. Code that can throw
// belongs inside ABody.
template <class F>
spinefind_status Guarded(F ABody) noexcept {
  try {
    return ABody();
  } catch (const std::bad_alloc&) {
    return SPINEFIND_E_OUTOFMEMORY;
  } catch (...) {
    return SPINEFIND_E_FAIL;
  }
}

}  // namespace detection

}  // namespace spinefind

using namespace spinefind;
using namespace spinefind::detection;

extern "C" {

spinefind_status generateCenterLines(const double* points, uint64_t point_count, const int32_t* contour,
                                     uint64_t contour_count, const int32_t* mesh, uint64_t mesh_count, bool is_3d,
                                     bool use_mesher, spinefind_vector** result) {
  (void)use_mesher;
  // Cleared before any other check, so the caller finds null after every later failure; it is set
  // only once detection has finished.
  if (!result) return SPINEFIND_E_POINTER;
  *result = nullptr;
  return Guarded([&] {
    if (point_count > 0 && !points) return SPINEFIND_E_POINTER;
    if (point_count > MaxPoints) return SPINEFIND_E_INVALIDARG;
    TInput input;
    input.Is3D = is_3d;
    // The indices are checked against point_count before the points themselves are read.
    spinefind_status status = CheckIndices(contour, contour_count, is_3d ? 3 : 2, point_count, input.Contour);
    if (status == SPINEFIND_OK) status = CheckIndices(mesh, mesh_count, is_3d ? 4 : 3, point_count, input.Mesh);
    if (status != SPINEFIND_OK) return status;
    input.Points.resize(static_cast<std::size_t>(point_count));
    for (std::size_t i = 0; i < input.Points.size(); ++i) {
      // The stride is three doubles in a plane too, but there the third is not read and z becomes
      // 0.
      input.Points[i] = {points[3 * i], points[3 * i + 1], is_3d ? points[3 * i + 2] : 0.0};
      // Also refuses points no cell uses. A NaN would make comparisons such as volume < 0 false
      // and slip through the geometry unnoticed.
      if (!std::isfinite(input.Points[i].X) || !std::isfinite(input.Points[i].Y) || !std::isfinite(input.Points[i].Z))
        return SPINEFIND_E_INVALIDARG;
    }
    *result = new spinefind_vector(Detect(input));
    return SPINEFIND_OK;
  });
}

spinefind_status deleteAndNil(spinefind_vector** vector) {
  if (!vector) return SPINEFIND_E_POINTER;
  // Frees the items, branches and message with the vector, so pointers obtained from it end here.
  // Deleting null does nothing, which makes a second call harmless.
  delete *vector;
  *vector = nullptr;
  return SPINEFIND_OK;
}

spinefind_status spinefind_vector_count(const spinefind_vector* vector, uint64_t* count) {
  if (!vector || !count) return SPINEFIND_E_POINTER;
  *count = vector->Items.size();
  return SPINEFIND_OK;
}

spinefind_status spinefind_vector_message(const spinefind_vector* vector, const char** text) {
  if (!vector || !text) return SPINEFIND_E_POINTER;
  *text = vector->Message.c_str();
  return SPINEFIND_OK;
}

spinefind_status spinefind_vector_item(const spinefind_vector* vector, uint64_t index, const spinefind_line** item) {
  if (!vector || !item) return SPINEFIND_E_POINTER;
  // Compared in 64 bits before the cast to size_t, so a large index cannot be cut down to a valid
  // one.
  if (index >= vector->Items.size()) return SPINEFIND_E_BOUNDS;
  *item = &vector->Items[static_cast<std::size_t>(index)];
  return SPINEFIND_OK;
}

// Gives 0 for an item that holds branches; its points are then found in the branches.
spinefind_status spinefind_line_point_count(const spinefind_line* line, uint64_t* count) {
  if (!line || !count) return SPINEFIND_E_POINTER;
  *count = line->Points.size();
  return SPINEFIND_OK;
}

spinefind_status spinefind_line_point(const spinefind_line* line, uint64_t index, double* x, double* y, double* z,
                                      int32_t reserved) {
  // All three outputs are required, and none is written unless every check passes.
  if (!line || !x || !y || !z) return SPINEFIND_E_POINTER;
  if (reserved != 0) return SPINEFIND_E_INVALIDARG;
  if (index >= line->Points.size()) return SPINEFIND_E_BOUNDS;
  const TVec& p = line->Points[static_cast<std::size_t>(index)];
  *x = p.X;
  *y = p.Y;
  *z = p.Z;
  return SPINEFIND_OK;
}

// Gives 0 for a single chain. Branches go one level deep: Detect makes them of points alone.
spinefind_status spinefind_line_branch_count(const spinefind_line* line, uint64_t* count) {
  if (!line || !count) return SPINEFIND_E_POINTER;
  *count = line->Branches.size();
  return SPINEFIND_OK;
}

spinefind_status spinefind_line_branch(const spinefind_line* line, uint64_t index, const spinefind_line** branch) {
  if (!line || !branch) return SPINEFIND_E_POINTER;
  if (index >= line->Branches.size()) return SPINEFIND_E_BOUNDS;
  *branch = &line->Branches[static_cast<std::size_t>(index)];
  return SPINEFIND_OK;
}

}  // extern "C"
