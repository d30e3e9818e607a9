/*
 * Feeds triangles one at a time to a builder and checks the surfaces and volumes made from them.
 * Each test fills a group through `addTriangle` and, where it builds, takes ownership of the
 * result of `buildSurface` or `buildVolume`. The group stays in the builder between builds, so a
 * test can build again or add triangles and build a larger shape. A returned shape alone does not
 * prove a volume: its kind has to be checked, since an open group yields a surface from either
 * call.
 */
#include "geombridge/Polygons.h"
#include "geombridge/TriangleGroupBuilder.h"

#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace qvx::test {
namespace triangle_group_builder_test {

using Corner = std::array<double, 3>;

// Only for triangles the builder must accept. A fatal assertion needs a function returning void,
// and on failure it leaves just this helper, not the calling test.
void addTriangle(TriangleGroupBuilder_Export& builder, const Corner& a, const Corner& b, const Corner& c) {
  ASSERT_TRUE(builder.addTriangle(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]));
}

// The closed surface of the cube [0, 2]^3 as twelve outward triangles.
void addCube(TriangleGroupBuilder_Export& builder) {
  // An edge of 2 makes the expected volume 8 and the expected area 6 · 4 = 24, so the two cannot
  // be mistaken for each other.
  const double s = 2;
  const Corner p000{0, 0, 0}, p100{s, 0, 0}, p110{s, s, 0}, p010{0, s, 0};
  const Corner p001{0, 0, s}, p101{s, 0, s}, p111{s, s, s}, p011{0, s, s};
  // Outward means counter-clockwise seen from outside. For the first triangle, (2, 2, 0) × (2, 0,
  // 0) = (0, 0, -4) points down, out of the bottom.
  const std::array<std::array<Corner, 3>, 12> triangles{{{p000, p110, p100},
                                                         {p000, p010, p110},
                                                         {p001, p101, p111},
                                                         {p001, p111, p011},
                                                         {p000, p100, p101},
                                                         {p000, p101, p001},
                                                         {p010, p111, p110},
                                                         {p010, p011, p111},
                                                         {p000, p001, p011},
                                                         {p000, p011, p010},
                                                         {p100, p110, p111},
                                                         {p100, p111, p101}}};
  for (const auto& triangle : triangles) addTriangle(builder, triangle[0], triangle[1], triangle[2]);
}

// The object must not be null, as it is dereferenced at once; callers assert that first.
int faceCount(const WGenericShape_Export* object) {
  int count = 0;
  for (TopExp_Explorer faces(dynamic_cast<const WGenericShape&>(*object).getShape(), TopAbs_FACE); faces.More();
       faces.Next())
    ++count;
  return count;
}

TEST(TriangleGroupBuilder, RefusesDegenerateTriangles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Corner a, b, c;
    bool added;
  };
  // The first two cases enclose the limit: a distance of 1e-7 still counts as coinciding, 2e-7
  // does not. The third has its equal pair in the first and last corners, which a check of
  // consecutive corners alone would miss. Comparisons with NaN are false, so a plain "too short"
  // test would let the fifth through.
  const Case cases[] = {
      {"two corners 1e-7 apart", {0, 0, 0}, {1e-7, 0, 0}, {0, 1, 0}, false},
      {"two corners 2e-7 apart", {0, 0, 0}, {2e-7, 0, 0}, {0, 1, 0}, true},
      {"first and last corner equal", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, false},
      {"corners on one line", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false},
      {"a corner not a number", {0, 0, 0}, {1, 0, 0}, {nan, 1, 0}, false},
      {"an ordinary triangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 5}, true},
  };
  for (const Case& test : cases) {
    // A fresh builder per case keeps an accepted triangle from influencing the next one.
    TriangleGroupBuilder builder;
    EXPECT_EQ(builder.addTriangle(test.a[0], test.a[1], test.a[2], test.b[0], test.b[1], test.b[2], test.c[0],
                                  test.c[1], test.c[2]),
              test.added)
        << test.name;
  }
}

TEST(TriangleGroupBuilder, ClosedTrianglesGiveAVolumeAndAClosedSurface) {
  std::unique_ptr<TriangleGroupBuilder_Export> builder(CreateTriangleGroupBuilder());
  addCube(*builder);

  std::unique_ptr<WGenericShape_Export> volume(builder->buildVolume());
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->getShapeKind(), shape_kind::ClosedSurfaceOrSolid);
  EXPECT_NEAR(volume->getVolume(), 8.0, 1e-6);
  EXPECT_EQ(faceCount(volume.get()), 6);  // coplanar triangles merged by the clean-up

  std::unique_ptr<WGenericShape_Export> surface(builder->buildSurface());
  ASSERT_NE(surface, nullptr);
  // The same closed triangles give a shell here, not a solid: the method called decides, not the
  // closedness of the group.
  EXPECT_EQ(dynamic_cast<const WGenericShape&>(*surface).getShape().ShapeType(), TopAbs_SHELL);
  EXPECT_NEAR(surface->getArea(), 24.0, 1e-6);

  // Building reads the group without using it up.
  std::unique_ptr<WGenericShape_Export> again(builder->buildVolume());
  ASSERT_NE(again, nullptr);
  EXPECT_NEAR(again->getVolume(), 8.0, 1e-6);
}

TEST(TriangleGroupBuilder, AnOpenGroupGivesOnlySurfaces) {
  TriangleGroupBuilder builder;
  // A group without triangles builds nothing and gives null.
  std::unique_ptr<WGenericShape_Export> empty(builder.buildSurface());
  EXPECT_EQ(empty, nullptr);

  addTriangle(builder, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  addTriangle(builder, {0, 0, 0}, {1, 1, 0}, {0, 1, 0});
  std::unique_ptr<WGenericShape_Export> surface(builder.buildSurface());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->getShapeKind(), shape_kind::OpenSurface);
  EXPECT_NEAR(surface->getArea(), 1.0, 1e-9);
  // Healing turns the solid of an open shell back into the shell: the caller sees from the kind
  // that no volume came out.
  std::unique_ptr<WGenericShape_Export> volume(builder.buildVolume());
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->getShapeKind(), shape_kind::OpenSurface);

  // Triangles added after a build join the group.
  addTriangle(builder, {1, 0, 0}, {2, 0, 0}, {1, 1, 0});
  std::unique_ptr<WGenericShape_Export> larger(builder.buildSurface());
  ASSERT_NE(larger, nullptr);
  EXPECT_NEAR(larger->getArea(), 1.5, 1e-9);
}

TEST(TriangleGroupBuilder, LargeGroupsAreSewnWithoutCleanUp) {
  // A flat strip of 1000 triangles: no clean-up, so every triangle stays a face of its own.
  TriangleGroupBuilder builder;
  // Each round adds the two halves of a unit square, so half the limit in rounds reaches exactly
  // the limit: 500 rounds, 1000 triangles. The limit itself thus already counts as large.
  for (int i = 0; i < TriangleGroupBuilder::CleanUpLimit / 2; ++i) {
    addTriangle(builder, {double(i), 0, 0}, {i + 1.0, 0, 0}, {i + 1.0, 1, 0});
    addTriangle(builder, {double(i), 0, 0}, {i + 1.0, 1, 0}, {double(i), 1, 0});
  }
  std::unique_ptr<WGenericShape_Export> surface(builder.buildSurface());
  ASSERT_NE(surface, nullptr);
  // The strip is flat, so a clean-up would have merged its triangles and lowered this count.
  EXPECT_EQ(faceCount(surface.get()), TriangleGroupBuilder::CleanUpLimit);
  EXPECT_NEAR(surface->getArea(), TriangleGroupBuilder::CleanUpLimit / 2.0, 1e-6);
}

}  // namespace triangle_group_builder_test
}  // namespace qvx::test
