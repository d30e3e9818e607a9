/*
 * Turns lists of nodes and stress points into flat vertex, colour and index arrays that a renderer
 * can draw in one go. Prepare sizes the arrays from the current member count and then builds
 * member by member, each writing only its own block at a fixed offset, so members can be built
 * independently of each other. The pointer getters hand out these arrays and raise ERangeError
 * while they are empty, so Prepare comes first. Picking arrays are filled in a separate step,
 * where the colour of a vertex is the number of its member. Bounding boxes come from the members
 * themselves and need no preparation.
 */
#include "visualization/core/PlotRecCollections.h"

#include <cmath>
#include <numbers>

#include "core/Box.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

namespace plot_rec_collections {

using namespace plot_rec_arrays;

// Bytes per vertex of the colour and picking arrays (red, green, blue).
constexpr std::int32_t kColourBytes = 3;
// Vertices of a point sprite's square, and of an octahedron.
constexpr std::int32_t kSpriteVertices = 4;
constexpr std::int32_t kOctahedronVertices = 6;

// Member m (of AMembers) gets AStartColour + m on each of its AVertices vertices.
void FillPickingColours(TPodArray<std::uint8_t>& APicking, std::int32_t AMembers, std::int32_t AVertices,
                        std::int32_t AStartColour) {
  // The loops below write every byte, so the array need not be cleared first.
  APicking.ResizeForOverwrite(Slots(AMembers, CheckedMul(AVertices, kColourBytes)));
  std::uint8_t* target = APicking.data();
  for (std::int32_t m = 0; m < AMembers; ++m) {
    // Numbers are consecutive: with a start of 256, member 1 gets 257, stored as bytes 1, 1, 0.
    // Only the low 24 bits are kept, so numbers that differ by 16777216 look alike. To stay
    // distinct, another collection has to start at AStartColour + AMembers or later.
    const TColor colour = CheckedAdd(AStartColour, m);
    for (std::int32_t v = 0; v < AVertices; ++v, target += kColourBytes) PutRGB(target, colour);
  }
}

// The octahedron's faces: its vertices (numbered as BuildOctahedron places
// them) and the signs of the face normal's components.
struct TOctahedronFace {
  // Counterclockwise seen from outside, for a positive size.
  std::array<std::uint32_t, 3> Vertices;
  std::array<float, 3> Signs;
};
// The position in this table is the face index that GetNormal and GetIndexPointer take, so normals
// and indices must both follow this order. The signs have to agree with the vertices: face 1 uses
// vertices 3, 1 and 4, which lie at -X, -Y and +Z, hence -1, -1, +1.
constexpr std::array<TOctahedronFace, TPlotRecStressPointCollection::kFaceCount> kOctahedronFaces = {{
    {{5, 1, 3}, {-1, -1, -1}},
    {{3, 1, 4}, {-1, -1, +1}},
    {{4, 1, 2}, {+1, -1, +1}},
    {{2, 1, 5}, {+1, -1, -1}},
    {{3, 0, 5}, {-1, +1, -1}},
    {{4, 0, 3}, {-1, +1, +1}},
    {{2, 0, 4}, {+1, +1, +1}},
    {{5, 0, 2}, {+1, +1, -1}},
}};
// 1/√3 as a Single.
constexpr float kFaceNormalComponent = 0.57735026f;

}  // namespace plot_rec_collections

// --- node spheres ----------------------------------------------------------------------------

std::int32_t TPlotRecNodeCollection::SphereVertexCount(std::int32_t Slices, std::int32_t Stacks) {
  // Stacks - 1 rings of Slices vertices plus the two poles: 4 slices and 3 stacks give 4 * 2 + 2 =
  // 10.
  return CheckedAdd(CheckedMul(Slices, CheckedAdd(Stacks, -1)), 2);
}

// Stacks - 2 bands of two triangles per slice, plus one triangle per slice at each pole, make 2 *
// Slices * (Stacks - 1) triangles. For 4 slices and 3 stacks that is 16 triangles, or 48 indices.
std::int32_t TPlotRecNodeCollection::SphereIndexCount(std::int32_t Slices, std::int32_t Stacks) {
  return CheckedMul(6, CheckedMul(Slices, CheckedAdd(Stacks, -1)));
}

// Gives the memory back but leaves the node list alone, so Prepare can build the arrays again.
void TPlotRecNodeCollection::UnPrepare() {
  FVertexArray.Clear();
  FNormalArray.Clear();
  FColorArray.Clear();
  FIndexArray.Clear();
  FNodeCount = 0;
  FIndexCount = 0;
}

void TPlotRecNodeCollection::Prepare(double Size, std::int32_t Slices, std::int32_t Stacks) {
  using namespace plot_rec_collections;
  const std::int32_t members = GetCount();
  const std::int32_t vertices = SphereVertexCount(Slices, Stacks);
  const std::int32_t indices = SphereIndexCount(Slices, Stacks);
  const std::int32_t values = CheckedMul(3, vertices);
  // Zeroing matters because BuildNodeSphere may return without writing; its slots then hold
  // defined values.
  FVertexArray.AssignZeroed(Slots(members, values));
  FNormalArray.AssignZeroed(Slots(members, values));
  FColorArray.AssignZeroed(Slots(members, CheckedMul(kColourBytes, vertices)));
  FIndexArray.AssignZeroed(Slots(members, indices));
  for (std::int32_t n = 0; n < members; ++n) BuildNodeSphere(n, Size, Slices, Stacks);
  FNodeCount = CheckedMul(vertices, members);
  FIndexCount = CheckedMul(indices, members);
}

void TPlotRecNodeCollection::BuildNodeSphere(std::int32_t n, double Size, std::int32_t Slices, std::int32_t Stacks) {
  using namespace plot_rec_collections;
  // The node keeps its zeroed slots and still counts in FNodeCount and FIndexCount; its indices
  // all name vertex 0, so its triangles have no area.
  if (Slices < 2 || Stacks < 2 || Size == 0) return;
  const TPlotRecSymbolNode& member = *FNodeList[n];
  const TQvxPointRec centre = member.Position().AsQvxPointRec();
  const double r = member.RelativeSize();
  // First vertex of this node in the shared array. The product cannot overflow, as Prepare has
  // already checked three times the vertex count for all members.
  const auto b = static_cast<std::uint32_t>(SphereVertexCount(Slices, Stacks) * n);
  const auto slices = static_cast<std::uint32_t>(Slices);
  // Ring k counts from the +Z pole (k = 0) to the -Z pole (k = Stacks), and j turns from +Y
  // towards +X. The result has length r rather than 1, which makes the sphere's radius Size * r;
  // the stored normals have that length too.
  auto normal = [&](std::int32_t k, std::int32_t j) {
    const double theta = k * std::numbers::pi / Stacks;
    const double phi = j * 2 * std::numbers::pi / Slices;
    return TQvxPointRec(r * std::sin(theta) * std::sin(phi), r * std::sin(theta) * std::cos(phi), r * std::cos(theta));
  };
  std::uint32_t vertex = b;
  auto put = [&](std::int32_t k, std::int32_t j) {
    const TQvxPointRec N = normal(k, j);
    PutPoint(&FVertexArray[3 * std::size_t{vertex}], centre + Size * N);
    PutPoint(&FNormalArray[3 * std::size_t{vertex}], N);
    PutRGB(&FColorArray[kColourBytes * std::size_t{vertex}], member.Color());
    ++vertex;
  };
  // Rings come first, without the poles, so vertex j of ring k is b + (k - 1) * Slices + j. The
  // index code below relies on this layout.
  for (std::int32_t k = 1; k < Stacks; ++k)
    for (std::int32_t j = 0; j < Slices; ++j) put(k, j);
  // The +Z pole follows the last ring and the -Z pole is top + 1. For node 1 with 4 slices and 3
  // stacks, the rings are 10 to 13 and 14 to 17, and the poles 18 and 19.
  const std::uint32_t top = vertex;
  put(0, 0);
  put(Stacks, 0);

  std::uint32_t* index = &FIndexArray[static_cast<std::size_t>(SphereIndexCount(Slices, Stacks)) * n];
  auto triangle = [&](std::uint32_t A, std::uint32_t B, std::uint32_t C) {
    *index++ = A;
    *index++ = B;
    *index++ = C;
  };
  // Joins ring k (from q) to ring k + 1 (from u). With two stacks there is a single ring and no
  // band. For positive sizes, the triangles here and at the poles run counterclockwise seen from
  // outside.
  for (std::uint32_t k = 1; k + 1 < static_cast<std::uint32_t>(Stacks); ++k) {
    const std::uint32_t q = b + (k - 1) * slices;
    const std::uint32_t u = b + k * slices;
    for (std::uint32_t j = 0; j < slices; ++j) {
      // The last slice closes onto the first vertex of the ring, as no seam vertex is duplicated.
      const std::uint32_t next = (j + 1) % slices;
      triangle(q + j, q + next, u + next);
      triangle(q + j, u + next, u + j);
    }
  }
  for (std::uint32_t j = 0; j < slices; ++j) triangle(top, b + (j + 1) % slices, b + j);
  // The last ring, next to the -Z pole; with two stacks it is also the first.
  const std::uint32_t w = b + static_cast<std::uint32_t>(Stacks - 2) * slices;
  for (std::uint32_t j = 0; j < slices; ++j) triangle(top + 1, w + j, w + (j + 1) % slices);
}

// Takes the vertices per member from FNodeCount, so it must follow Prepare with the member count
// unchanged. The early return also avoids dividing by zero.
void TPlotRecNodeCollection::PreparePickingColour(std::int32_t StartColour) {
  const std::int32_t members = GetCount();
  if (members == 0) {
    FPickingColorArray.Clear();
    return;
  }
  plot_rec_collections::FillPickingColours(FPickingColorArray, members, FNodeCount / members, StartColour);
}

// The pointers refer to storage owned by the collection; a later Prepare or UnPrepare can
// invalidate them.
const float* TPlotRecNodeCollection::GetVectorPointer() const { return FVertexArray.First(); }
const float* TPlotRecNodeCollection::GetNormalPointer() const { return FNormalArray.First(); }
const std::uint8_t* TPlotRecNodeCollection::GetColourPointer() const { return FColorArray.First(); }
const std::uint8_t* TPlotRecNodeCollection::GetPickingColourPointer() const { return FPickingColorArray.First(); }
const std::uint32_t* TPlotRecNodeCollection::GetIndexPointer() const { return FIndexArray.First(); }

// Covers the node centres only, not the extent of the spheres.
void TPlotRecNodeCollection::DoExpandBoundingBox(TBox& ABoundingBox) const {
  for (const TPlotRecSymbolNode* member : FNodeList) ABoundingBox.ExpandToContain(&member->Position());
}

// --- node sprites ----------------------------------------------------------------------------

void TPlotRecNodeCollectionPointSprite::UnPrepare() {
  FVertexArray.Clear();
  FTexCoordArray.Clear();
  FColorArray.Clear();
  FIndexArray.Clear();
  FNodeCount = 0;
  FIndexCount = 0;
}

void TPlotRecNodeCollectionPointSprite::Prepare(double Size, std::int32_t, std::int32_t) {
  using namespace plot_rec_collections;
  const std::int32_t members = GetCount();
  FVertexArray.AssignZeroed(Slots(members, 2 * kSpriteVertices));
  FTexCoordArray.AssignZeroed(Slots(members, 2 * kSpriteVertices));
  FColorArray.AssignZeroed(Slots(members, kColourBytes * kSpriteVertices));
  // One index per corner, four to a sprite, so the index count equals the vertex count.
  FIndexArray.AssignZeroed(Slots(members, kSpriteVertices));
  for (std::int32_t n = 0; n < members; ++n) BuildNodeSprite(n, Size);
  FNodeCount = CheckedMul(kSpriteVertices, members);
  FIndexCount = FNodeCount;
}

void TPlotRecNodeCollectionPointSprite::BuildNodeSprite(std::int32_t n, double s) {
  using namespace plot_rec_collections;
  const TPlotRecSymbolNode& member = *FNodeList[n];
  const double x = member.Position().X();
  const double y = member.Position().Y();
  // A square of side 2 * s in x and y, without z, counterclockwise from the upper left for
  // positive s. A node at (10, 5) with s = 2 gives (8, 7), (8, 3), (12, 3), (12, 7). The texture
  // coordinates below follow the same corner order.
  const double corners[kSpriteVertices][2] = {{x - s, y + s}, {x - s, y - s}, {x + s, y - s}, {x + s, y + s}};
  constexpr std::int16_t kTexCoords[kSpriteVertices][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const auto first = static_cast<std::size_t>(kSpriteVertices) * static_cast<std::size_t>(n);
  for (std::size_t v = 0; v < kSpriteVertices; ++v) {
    FVertexArray[2 * (first + v)] = static_cast<float>(corners[v][0]);
    FVertexArray[2 * (first + v) + 1] = static_cast<float>(corners[v][1]);
    FTexCoordArray[2 * (first + v)] = kTexCoords[v][0];
    FTexCoordArray[2 * (first + v) + 1] = kTexCoords[v][1];
    PutRGB(&FColorArray[kColourBytes * (first + v)], member.Color());
    FIndexArray[first + v] = static_cast<std::uint32_t>(first + v);
  }
}

const std::int16_t* TPlotRecNodeCollectionPointSprite::GetTexCoordPointer() const { return FTexCoordArray.First(); }

// --- stress-point octahedra ------------------------------------------------------------------

void TPlotRecStressPointCollection::Prepare(double Size) {
  using namespace plot_rec_collections;
  const std::int32_t members = GetCount();
  FColorArray.AssignZeroed(Slots(members, kColourBytes * kOctahedronVertices));
  FVertexArray.AssignZeroed(Slots(members, 3 * kOctahedronVertices));
  // Each face has its own index array holding that face of every member, so all triangles in one
  // array share a single normal.
  for (TPodArray<std::uint32_t>& face : FIndexArray) face.AssignZeroed(Slots(members, 3));
  for (std::int32_t i = 0; i < members; ++i) BuildOctahedron(i, Size);
  // The normals depend on neither position nor size, so eight of them serve all members.
  for (std::size_t f = 0; f < kOctahedronFaces.size(); ++f)
    for (std::size_t c = 0; c < 3; ++c) FNormalArray[3 * f + c] = kOctahedronFaces[f].Signs[c] * kFaceNormalComponent;
}

void TPlotRecStressPointCollection::BuildOctahedron(std::int32_t i, double s) {
  using namespace plot_rec_collections;
  const TPlotRecSymbolStressPoint& member = *FSPList[i];
  const TQvxPointRec c = member.Position().AsQvxPointRec();
  // The order +Y, -Y, +X, -X, +Z, -Z is what the vertex numbers in kOctahedronFaces refer to;
  // changing one requires changing the other.
  const TQvxPointRec vertices[kOctahedronVertices] = {{c.X, c.Y + s, c.Z}, {c.X, c.Y - s, c.Z}, {c.X + s, c.Y, c.Z},
                                                      {c.X - s, c.Y, c.Z}, {c.X, c.Y, c.Z + s}, {c.X, c.Y, c.Z - s}};
  const auto first = static_cast<std::size_t>(kOctahedronVertices) * static_cast<std::size_t>(i);
  for (std::size_t v = 0; v < kOctahedronVertices; ++v) {
    PutPoint(&FVertexArray[3 * (first + v)], vertices[v]);
    PutRGB(&FColorArray[kColourBytes * (first + v)], member.Color());
  }
  // Shifts the table's numbers to this member's vertices: for i = 2 the first vertex is 12, so
  // face 0 gets 17, 13, 15 in slots 6 to 8.
  for (std::size_t f = 0; f < kOctahedronFaces.size(); ++f)
    for (std::size_t k = 0; k < 3; ++k)
      FIndexArray[f][3 * static_cast<std::size_t>(i) + k] =
          static_cast<std::uint32_t>(first) + kOctahedronFaces[f].Vertices[k];
}

// The vertex count per member is fixed here, so this does not depend on Prepare having run.
void TPlotRecStressPointCollection::PreparePickingColour(std::int32_t StartColour) {
  plot_rec_collections::FillPickingColours(FPickingColorArray, GetCount(), plot_rec_collections::kOctahedronVertices,
                                           StartColour);
}

// Points at three floats, the normal shared by that face of every octahedron; Prepare writes the
// values.
const float* TPlotRecStressPointCollection::GetNormal(std::int32_t Index) const {
  CheckIndex(Index, kFaceCount);
  return &FNormalArray[3 * static_cast<std::size_t>(Index)];
}

const float* TPlotRecStressPointCollection::GetVectorPointer() const { return FVertexArray.First(); }
const std::uint8_t* TPlotRecStressPointCollection::GetColourPointer() const { return FColorArray.First(); }
const std::uint8_t* TPlotRecStressPointCollection::GetPickingColourPointer() const {
  return FPickingColorArray.First();
}
// The array holds three indices per member for the chosen face.
const std::uint32_t* TPlotRecStressPointCollection::GetIndexPointer(std::int32_t Index) const {
  CheckIndex(Index, kFaceCount);
  return FIndexArray[static_cast<std::size_t>(Index)].First();
}

// Uses the points' positions alone; the octahedron size does not widen the box.
void TPlotRecStressPointCollection::DoExpandBoundingBox(TBox& ABoundingBox) const {
  for (const TPlotRecSymbolStressPoint* member : FSPList) ABoundingBox.ExpandToContain(&member->Position());
}

}  // namespace qvx
