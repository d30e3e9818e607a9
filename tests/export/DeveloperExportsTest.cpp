// The developer exports of a 3D model: STL of the outer surface and the beams
// (both files, facet counts, colours, normals as written), the df3 grid and
// the raw cube of a result (sizes, bytes inside and outside, the range).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "core/Box.h"
#include "features/export/DensityDumpers.h"
#include "features/export/STLExporter.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace developer_exports_test {

struct TStlFacet {
  float Values[12];
  std::uint16_t Color;
  TQvxPointRec At(int AIndex) const { return {Values[3 * AIndex], Values[3 * AIndex + 1], Values[3 * AIndex + 2]}; }
};

std::vector<TStlFacet> ReadBinaryStl(const std::string& ABytes, std::uint32_t& ACount) {
  std::memcpy(&ACount, ABytes.data() + 80, 4);
  std::vector<TStlFacet> facets;
  for (std::size_t at = 84; at + 50 <= ABytes.size(); at += 50) {
    TStlFacet facet;
    std::memcpy(facet.Values, ABytes.data() + at, 48);
    std::memcpy(&facet.Color, ABytes.data() + at + 48, 2);
    facets.push_back(facet);
  }
  return facets;
}

std::size_t CountOf(const std::string& AText, const std::string& APart) {
  std::size_t count = 0;
  for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

// The box model over a fake result data whose node values are the x coordinate.
struct BoxFixture : ::testing::Test {
  ScopedFakeResultData results;
  std::unique_ptr<TDataModel> model = CreateDataModel();
  ScopedTempFolder dir;

  void Build(TBoxSize ASize, const TBoxStructures& AStructures = {}) {
    BuildBoxModel(*model, ASize, 1, AStructures);
    model->InitializeSoilAdjacencies(false);
    SetGeometryBounds(*model);
    results.Last().SoilNodeScalar = [](const TSoilElem*, const TNode& ANode) { return ANode.Coord().X; };
  }
};

}  // namespace developer_exports_test

using namespace developer_exports_test;

// --- STL -------------------------------------------------------------------------------------------------

TEST_F(BoxFixture, StlWritesTheOuterSurfaceInBothFilesWithNormalsAsWritten) {
  Build({2, 1, 1});
  TSTLExporter exporter;
  exporter.Export(*model, dir.Path("box.stl"));
  // The outer surface: 10 unit squares, each two 6-node sides, one facet per side.
  EXPECT_EQ(exporter.NrFacets(), 20);
  const std::string binary = dir.ReadFile("box.stl");
  ASSERT_EQ(binary.size(), 84u + 50u * 20u);
  const unsigned char header[] = {0x0A, 0x43, 0x6F, 0x6C, 0x6F, 0x72, 0x3D, 0x00, 0x00, 0xFF, 0x7D};
  EXPECT_EQ(std::memcmp(binary.data(), header, sizeof header), 0);
  EXPECT_EQ(binary.find_first_not_of('\0', 11), 80u);
  std::uint32_t count = 0;
  const std::vector<TStlFacet> facets = ReadBinaryStl(binary, count);
  EXPECT_EQ(count, 20u);
  double area = 0;
  for (const TStlFacet& facet : facets) {
    EXPECT_EQ(facet.Color, TSTLExporter::FacetColor(SandColor == 0 ? 0 : model->SoilElementList()[0]->MatColor()));
    // The normal is the written triangle's, pointing out of the box (the box is 10 × 5 × 5 in the file).
    const TQvxPointRec a = facet.At(1), b = facet.At(2), c = facet.At(3);
    const TQvxPointRec normal = TQvxPointRec::Cross(b - a, c - a).Normalized();
    EXPECT_NEAR(TQvxPointRec::Distance(normal, facet.At(0)), 0.0, 1e-6);
    const TQvxPointRec centre{(a.X + b.X + c.X) / 3 - 5.0, (a.Y + b.Y + c.Y) / 3 + 2.5, (a.Z + b.Z + c.Z) / 3 - 2.5};
    EXPECT_GT(TQvxPointRec::Dot(normal, centre), 0.0);
    area += TQvxPointRec::TriArea(a, b, c);
    for (int v = 1; v <= 3; ++v) {
      EXPECT_GE(facet.At(v).X, -1e-6);
      EXPECT_LE(facet.At(v).X, 10 + 1e-6);
      EXPECT_LE(facet.At(v).Y, 1e-6);  // the model's z turned to -y
    }
  }
  EXPECT_NEAR(area, 2 * (10 * 5 + 10 * 5 + 5 * 5), 1e-3);
  const std::string text = dir.ReadFile("boxstla");
  EXPECT_EQ(text.rfind("solid soil\r\nfacet normal ", 0), 0u);
  EXPECT_TRUE(text.ends_with("endfacet\r\nendsolid\r\n"));
  EXPECT_EQ(CountOf(text, "facet normal "), 20u);
  EXPECT_EQ(CountOf(text, "vertex "), 60u);
  EXPECT_EQ(text.find(','), std::string::npos);
}

TEST_F(BoxFixture, StlWritesSidesNextToInactiveElementsAndBeamPrisms) {
  Build({1, 1, 2}, {.Beam = true});
  // The upper cell's elements switched off: its bottom is now outer surface, its own sides are gone.
  for (TSoilElem* element : model->SoilElementList())
    if (element->GetCenterPoint().Z > 1) element->SetIsActive(false);
  TSTLExporter exporter;
  exporter.Export(*model, dir.Path("box.stl"));
  // Two beam elements of three nodes: four segments.
  std::int32_t beamSegments = 0;
  for (TStructure* beam : model->GetStructureTypeList(TStructureType::fsBeam))
    beamSegments += beam->Nodes().Count() - 1;
  ASSERT_EQ(beamSegments, 4);
  // The lower cube's six faces, two sides each; then 40 facets per beam segment.
  EXPECT_EQ(exporter.NrFacets(), 12 + 40 * beamSegments);
  const std::string binary = dir.ReadFile("box.stl");
  std::uint32_t count = 0;
  const std::vector<TStlFacet> facets = ReadBinaryStl(binary, count);
  ASSERT_EQ(count, static_cast<std::uint32_t>(exporter.NrFacets()));
  ASSERT_EQ(facets.size(), count);
  EXPECT_EQ(facets.back().Color, 0x800A);
  for (const TStlFacet& facet : facets) EXPECT_NEAR(facet.At(0).Length(), 1.0, 1e-6);
  EXPECT_EQ(CountOf(dir.ReadFile("boxstla"), "facet normal "), count);
}

TEST(StlExport, ReferenceAxisColoursAndNames) {
  EXPECT_EQ(TSTLExporter::ReferenceAxis({0, 0, 1}).Y, -1.0);
  EXPECT_EQ(TSTLExporter::ReferenceAxis({0, 0, -1}).Y, -1.0);
  EXPECT_EQ(TSTLExporter::ReferenceAxis({0, 1e-6, 1}).Y, -1.0);
  EXPECT_EQ(TSTLExporter::ReferenceAxis({0, 1, 0}).Z, 1.0);
  EXPECT_EQ(TSTLExporter::ReferenceAxis({0, 0.001, 0.9999995}).Z, 1.0);
  EXPECT_EQ(TSTLExporter::FacetColor(597), 0x800A);
  EXPECT_EQ(TSTLExporter::FacetColor(0xFFFFFF), 0xFFFF);
  EXPECT_EQ(TSTLExporter::FacetColor(0x0000FF), 0x8000 + 31);
  EXPECT_EQ(TSTLExporter::AsciiFileName("/a/b.c/box.stl"), "/a/b.c/boxstla");
}

TEST_F(BoxFixture, StlRefusesAModelWithoutExtentAndAnUnwritableFile) {
  Build({1, 1, 1});
  TSTLExporter exporter;
  EXPECT_THROW(exporter.Export(*model, dir.Path("missing/box.stl")), EInOutError);
  model->GeometryBounds().Clear();
  EXPECT_THROW(exporter.Export(*model, dir.Path("box.stl")), EArgumentException);
}

// --- the df3 grid ----------------------------------------------------------------------------------------

TEST_F(BoxFixture, Df3GridCutsTheLongestSideInto64StepsBehindItsHeader) {
  Build({10, 5, 2});
  TDF3Dumper dumper(*model);
  dumper.Execute(dir.Path("box.df3x"), TContourType::ctUx);
  EXPECT_DOUBLE_EQ(dumper.ResultGridStep().X, 10.0 / 64);
  EXPECT_EQ(dumper.Sizes()[0], 65);
  EXPECT_EQ(dumper.Sizes()[1], 33);
  EXPECT_EQ(dumper.Sizes()[2], 13);
  EXPECT_DOUBLE_EQ(dumper.MinValue(), 0.0);
  EXPECT_DOUBLE_EQ(dumper.MaxValue(), 10.0);
  const std::string bytes = dir.ReadFile("box.df3x");
  ASSERT_EQ(bytes.size(), 6u + 65u * 33u * 13u);
  const auto u8 = [&](std::size_t AAt) { return static_cast<unsigned char>(bytes[AAt]); };
  EXPECT_EQ(u8(0) * 256 + u8(1), 65);
  EXPECT_EQ(u8(2) * 256 + u8(3), 33);
  EXPECT_EQ(u8(4) * 256 + u8(5), 13);
  const auto voxel = [&](int i, int j, int k) { return u8(6 + (static_cast<std::size_t>(i) * 33 + j) * 13 + k); };
  // The value is x: 255 x / 10 at x = i s (the quadratic shape functions reproduce it up to rounding).
  for (const int i : {1, 16, 32, 63}) {
    const int expected = static_cast<int>(std::trunc(255.0 * i / 64));
    EXPECT_NEAR(voxel(i, 10, 6), expected, 1) << i;
  }
  EXPECT_EQ(voxel(64, 3, 3), 255);
}

TEST_F(BoxFixture, Df3GridStartsAtTheBoxMinimumAndGivesZeroOutsideAndForFilteredElements) {
  Build({4, 4, 4});
  // A box reaching below the mesh: the first index is trunc(min / s), the points there lie outside.
  model->GeometryBounds().ExpandToContain(TQvxPointRec{-1.5, 0, 0});
  // An element switched off does not count for the range.
  results.Last().SoilNodeScalar = [](const TSoilElem* AElement, const TNode& ANode) {
    return AElement->IsActive() ? ANode.Coord().X : 100.0;
  };
  model->SoilElementList()[0]->SetIsActive(false);
  TDF3Dumper dumper(*model);
  dumper.Execute(dir.Path("box.df3x"), TContourType::ctUx);
  const double s = 5.5 / 64;
  EXPECT_DOUBLE_EQ(dumper.ResultGridStep().X, s);
  EXPECT_EQ(dumper.FirstIndex()[0], static_cast<int>(std::trunc(-1.5 / s)));
  EXPECT_DOUBLE_EQ(dumper.MaxValue(), 4.0);
  const std::string bytes = dir.ReadFile("box.df3x");
  const int ny = dumper.Sizes()[1], nz = dumper.Sizes()[2];
  for (int i = 0; -dumper.FirstIndex()[0] - i > 0; ++i)  // x < 0: no element
    for (int j = 0; j < ny; ++j) EXPECT_EQ(bytes[6 + (static_cast<std::size_t>(i) * ny + j) * nz + 5], 0);
}

TEST(Df3Grid, BytesClampAndAFlatRangeGivesZero) {
  EXPECT_EQ(TDF3Dumper::ByteOf(0.0, 0.0, 1.0), 0);
  EXPECT_EQ(TDF3Dumper::ByteOf(0.5, 0.0, 1.0), 127);
  EXPECT_EQ(TDF3Dumper::ByteOf(1.0, 0.0, 1.0), 255);
  EXPECT_EQ(TDF3Dumper::ByteOf(1.5, 0.0, 1.0), 255);  // wrapped around before
  EXPECT_EQ(TDF3Dumper::ByteOf(-0.5, 0.0, 1.0), 0);
  EXPECT_EQ(TDF3Dumper::ByteOf(2.0, 2.0, 2.0), 0);       // flat
  EXPECT_EQ(TDF3Dumper::ByteOf(0.0, 1e100, -1e100), 0);  // no values
  EXPECT_EQ(TDF3Dumper::ByteOf(NAN, 0.0, 1.0), 0);
}

TEST_F(BoxFixture, Df3GridRefusesABoxWithoutExtent) {
  Build({1, 1, 1});
  model->GeometryBounds().Clear();
  EXPECT_THROW(TDF3Dumper(*model).Execute(dir.Path("box.df3x"), TContourType::ctUx), ERangeError);
}

// --- the raw cube ----------------------------------------------------------------------------------------

TEST_F(BoxFixture, RawCubeSamplesCornerToCornerAndZeroesTheTopOfTheRange) {
  Build({2, 2, 2});
  TRawDumper dumper(*model);
  dumper.Execute(dir.Path("box.raw"), TContourType::ctUx);
  const std::string bytes = dir.ReadFile("box.raw");
  ASSERT_EQ(bytes.size(), 16777216u);
  const auto at = [&](int i, int j, int k) {
    return static_cast<unsigned char>(bytes[(static_cast<std::size_t>(i) * 256 + j) * 256 + k]);
  };
  for (const int i : {0, 1, 64, 128, 200, 254}) EXPECT_NEAR(at(i, 100, 37), i, 1) << i;
  EXPECT_EQ(at(255, 100, 37), 0);  // t above 0.9999
}

TEST_F(BoxFixture, RawCubeGivesZeroOutsideBelowTheRangeAndWithoutValues) {
  Build({2, 2, 2});
  model->GeometryBounds().ExpandToContain(TQvxPointRec{-2, 0, 0});
  results.Last().SoilNodeScalar = [](const TSoilElem*, const TNode& ANode) { return ANode.Coord().X; };
  TRawDumper dumper(*model);
  dumper.Execute(dir.Path("box.raw"), TContourType::ctUx);
  std::string bytes = dir.ReadFile("box.raw");
  for (const int i : {0, 50, 126})
    EXPECT_EQ(bytes[(static_cast<std::size_t>(i) * 256 + 10) * 256 + 10], 0) << i;  // x < 0: outside
  EXPECT_GT(static_cast<unsigned char>(bytes[(200u * 256 + 10) * 256 + 10]), 0);
  EXPECT_EQ(TRawDumper::ByteOf(-0.1, 0, 1), 0);
  EXPECT_EQ(TRawDumper::ByteOf(0.99995, 0, 1), 0);
  EXPECT_EQ(TRawDumper::ByteOf(0.9999, 0, 1), 254);
  EXPECT_EQ(TRawDumper::ByteOf(3, 3, 3), 0);
  // Every value hidden: the range stays empty and every byte is 0.
  results.Last().Hidden = true;
  results.Last().SoilNodeScalar = {};
  TRawDumper hidden(*model);
  hidden.Execute(dir.Path("hidden.raw"), TContourType::ctUx);
  EXPECT_EQ(hidden.MinValue(), 1e100);
  EXPECT_EQ(hidden.MaxValue(), -1e100);
  bytes = dir.ReadFile("hidden.raw");
  EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
}
