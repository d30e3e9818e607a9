// Contouring of single triangles: the band cut of both fillers (with exact areas
// of linear fields), corner sorting and orientation, snapping onto bounds, flat
// triangles, the outside bands of the soil, contour and iso lines with their
// colours and scan-line calls, texture faces, and corners without finite values
// or coordinates through every generator.
#include "visualization/core/ContourTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "runtime/Exceptions.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/PlotRecFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace contour_triangle_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr TColor kOutside = 0x808080;

struct Corner {
  TQvxPointRec P;
  double V;
};

class ContourTriangleTest : public ::testing::Test {
protected:
  void Set(const Corner& A, const Corner& B, const Corner& C) {
    const Corner corners[3] = {A, B, C};
    for (int i = 0; i < 3; ++i) FContourer.DataPoint(i).SetPoint(corners[i].P, corners[i].V);
  }
  // The plot data's single triangles of the main layer.
  std::vector<const TPlotRecTriangle*> SingleTriangles() {
    std::vector<const TPlotRecTriangle*> result;
    for (TPlotRec* record : FPlotData.GetPlotElementList(TPlotRecLayer::layerMain))
      if (auto* triangle = dynamic_cast<TPlotRecTriangle*>(record)) result.push_back(triangle);
    return result;
  }
  std::map<TColor, double> SingleTriangleAreas() {
    std::map<TColor, double> result;
    for (const TPlotRecTriangle* t : SingleTriangles())
      result[t->Color()] += TQvxPointRec::TriArea(t->P1(), t->P2(), t->P3());
    return result;
  }
  // Every coordinate of every record filed is finite.
  void ExpectOnlyFiniteCoordinates() {
    for (std::int32_t i = 0; i < 9 * FTris->Count(); ++i) EXPECT_TRUE(std::isfinite(FTris->GetVectorValueAt(i)));
    for (std::int32_t i = 0; i < 6 * FLines->Count(); ++i) EXPECT_TRUE(std::isfinite(FLines->GetVectorValueAt(i)));
    for (std::int32_t i = 0; i < 9 * FTextureTris.Count(); ++i)
      EXPECT_TRUE(std::isfinite(FTextureTris.GetVectorValueAt(i)));
  }

  test::ContourSetting FSetting;
  TPlotData FPlotData;
  std::unique_ptr<TPlotRecTris> FTris = std::make_unique<TPlotRecTris>(false, true, false);
  TPlotRecContourTris FTextureTris{false, true, false};
  std::unique_ptr<TPlotRecLinePieces> FLines = std::make_unique<TPlotRecLinePieces>();
  std::unique_ptr<T3DElemSide> FSideOwner = T3DElemSide::CreatePhreaticSide();
  T3DElemSide* FSide = FSideOwner.get();
  TContourTriangle FContourer{&FSetting.Display(), &FSetting.Colors()};
};

TEST_F(ContourTriangleTest, TheBulkFillerCutsZeroFiveTenAtTheMiddleOfTheLongEdge) {
  FSetting.SetMaterials(false);
  FContourer.SetPlotRecTris(FTris.get());
  Set({{0, 0, 0}, 0}, {{2, 0, 0}, 5}, {{0, 2, 0}, 10});
  FContourer.GenerateContourFaces(FSide, &FPlotData, kOutside);
  // (L, M, I) for [0, 5] and (M, H, I) for [5, 10]; the degenerate (I(L,M,5), M, I) is dropped.
  // AddTri stores the corners reversed.
  const TQvxPointRec L{0, 0, 0}, M{2, 0, 0}, H{0, 2, 0}, I{0, 1, 0};
  const std::vector<test::TReadTriangle> expected = {{{I, M, L}, FSetting.Interval(0).Color, FSide},
                                                     {{I, H, M}, FSetting.Interval(1).Color, FSide}};
  EXPECT_EQ(test::ReadTriangles(*FTris), expected);
  EXPECT_TRUE(FPlotData.GetPlotElementList(TPlotRecLayer::layerMain).Count() == 0);
}

TEST_F(ContourTriangleTest, CornersAreSortedByValueAndOddOrdersAreFlipped) {
  struct Case {
    double V0, V1, V2;
    bool Invert;
    int Low, Mid, High;
    bool Flipped;
  } cases[] = {
      {10, 0, 5, false, 1, 2, 0, false},   {0, 10, 5, false, 0, 2, 1, true},  {0, 10, 5, true, 0, 2, 1, false},
      {5, 5, 5, false, 0, 1, 2, false},    {5, 0, 0, false, 2, 1, 0, true},   {0, 0, 5, false, 0, 1, 2, false},
      {kNaN, 1, 0, false, 0, 1, 2, false}, {kNaN, 1, 0, true, 0, 1, 2, true},
  };
  for (const Case& c : cases) {
    Set({{0, 0, 0}, c.V0}, {{1, 0, 0}, c.V1}, {{0, 1, 0}, c.V2});
    FContourer.SetInvertNormal(c.Invert);
    FContourer.GenerateContourLines(nullptr, &FPlotData);
    EXPECT_EQ(FContourer.LowIndex(), c.Low) << c.V0 << " " << c.V1 << " " << c.V2;
    EXPECT_EQ(FContourer.MidIndex(), c.Mid) << c.V0 << " " << c.V1 << " " << c.V2;
    EXPECT_EQ(FContourer.HighIndex(), c.High) << c.V0 << " " << c.V1 << " " << c.V2;
    EXPECT_EQ(FContourer.Flipped(), c.Flipped) << c.V0 << " " << c.V1 << " " << c.V2;
  }
}

TEST_F(ContourTriangleTest, EveryBandKeepsTheOrientationOfTheGivenCorners) {
  FSetting.SetLegend(0, 10, 4);
  FContourer.SetPlotRecTris(FTris.get());
  const TQvxPointRec P[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 1}};
  const double orders[][3] = {{0, 5, 10}, {10, 0, 5}, {0, 10, 5}, {5, 10, 0}, {10, 5, 0}, {5, 0, 10}};
  for (const bool invert : {false, true}) {
    FContourer.SetInvertNormal(invert);
    // Stored reversed: the batch's triangles face as (P2, P1, P0), or the other way when inverted.
    const TQvxPointRec expected =
        invert ? TQvxPointRec::TriNormal(P[0], P[1], P[2]) : TQvxPointRec::TriNormal(P[2], P[1], P[0]);
    for (const auto& v : orders) {
      TPlotRecTris tris(false, true, false);
      FContourer.SetPlotRecTris(&tris);
      Set({P[0], v[0]}, {P[1], v[1]}, {P[2], v[2]});
      FContourer.GenerateContourFaces(nullptr, &FPlotData, kOutside);
      ASSERT_GT(tris.Count(), 3);
      const auto read = test::ReadTriangles(tris);
      for (std::size_t t = 0; t < read.size(); ++t) {
        const auto& c = read[t].Corners;
        const TQvxPointRec n = TQvxPointRec::TriNormal(c[0], c[1], c[2]);
        EXPECT_NEAR((n - expected).Length(), 0, 1e-5) << v[0] << " " << v[1] << " " << v[2] << " invert " << invert;
        // The vertex normals are those AddTri gives: the normal of the corners as handed in.
        const TQvxPointRec stored{tris.GetNormalValueAt(9 * static_cast<std::int32_t>(t)),
                                  tris.GetNormalValueAt(9 * static_cast<std::int32_t>(t) + 1),
                                  tris.GetNormalValueAt(9 * static_cast<std::int32_t>(t) + 2)};
        EXPECT_NEAR((stored - TQvxPointRec::TriNormal(c[2], c[1], c[0])).Length(), 0, 1e-5);
      }
    }
  }
}

TEST_F(ContourTriangleTest, BandAreasOfALinearFieldAreExactForBothFillers) {
  // v = 5 (x + y) over the unit square in two triangles; four intervals of 2.5:
  // the bands x + y in [0, .5], [.5, 1], [1, 1.5], [1.5, 2].
  FSetting.SetLegend(0, 10, 4);
  const double expected[] = {0.125, 0.375, 0.375, 0.125};
  const auto square = [&](TContourTriangle& AContourer) {
    Set({{0, 0, 0}, 0}, {{1, 0, 0}, 5}, {{1, 1, 0}, 10});
    AContourer.GenerateContourFaces(nullptr, &FPlotData, kOutside);
    Set({{0, 0, 0}, 0}, {{1, 1, 0}, 10}, {{0, 1, 0}, 5});
    AContourer.GenerateContourFaces(nullptr, &FPlotData, kOutside);
  };
  FContourer.SetPlotRecTris(FTris.get());
  square(FContourer);
  const std::map<TColor, double> bulk = test::AreaPerColor(*FTris);
  FContourer.SetPlotRecTris(nullptr);
  square(FContourer);
  const std::map<TColor, double> general = SingleTriangleAreas();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(bulk.at(FSetting.Interval(i).Color), expected[i], 1e-6) << i;
    EXPECT_NEAR(general.at(FSetting.Interval(i).Color), expected[i], 1e-12) << i;
  }
  EXPECT_EQ(bulk.size(), 4u);  // no outside colour: every value lies in the legend
}

TEST_F(ContourTriangleTest, ValuesWithinAMillionthOfAnIntervalOfABoundAreMovedOntoIt) {
  FContourer.SetPlotRecTris(FTris.get());
  // Interval width 5: the tolerance is 5e-6.
  Set({{0, 0, 0}, 5 + 5e-9}, {{1, 0, 0}, 10 - 5e-9}, {{0, 1, 0}, 5 + 1e-5});
  FContourer.GenerateContourFaces(nullptr, &FPlotData, kOutside);
  EXPECT_EQ(FContourer.DataPoint(0).Value(), 5.0);
  EXPECT_EQ(FContourer.DataPoint(1).Value(), 10.0);
  EXPECT_EQ(FContourer.DataPoint(2).Value(), 5 + 1e-5);
}

TEST_F(ContourTriangleTest, AFlatTriangleOnTheFirstLowIsFiledInTheFirstColourByTheGeneralFiller) {
  FSetting.SetMaterials(true);
  Set({{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{0, 1, 0}, 0});
  FContourer.GenerateContourFaces(FSide, &FPlotData, kOutside);
  const auto triangles = SingleTriangles();
  ASSERT_EQ(triangles.size(), 1u);  // no band (a >= h) and no outside band (b = l, lower)
  EXPECT_EQ(triangles[0]->Color(), FSetting.Interval(0).Color);
  EXPECT_EQ(triangles[0]->ElemSide(), FSide);
}

// A flat triangle is one value: both fillers draw it once, in the colour the
// legend gives that value (on a shared bound the upper band's), or once in the
// outside colour beyond the legend.
TEST_F(ContourTriangleTest, AFlatTriangleIsDrawnOnceInTheBandOfItsValue) {
  FSetting.SetLegend(0, 10, 5);
  FSetting.SetMaterials(true);
  const TColor first = FSetting.Interval(0).Color, last = FSetting.Interval(4).Color;
  const struct {
    double Value;
    TColor Color;
  } cases[] = {
      {0, first},                              // the first Low
      {1, first},                              // inside the first band
      {2, FSetting.Interval(1).Color},         // the first inner bound: the upper band
      {4, FSetting.Interval(2).Color},         // an inner bound
      {4 + 1e-7, FSetting.Interval(2).Color},  // snapped onto it
      {8, last},                               // the last inner bound
      {10, last},                              // the last High
      {10 + 1e-11, last},                      // the last High within rounding
      {-1e-11, first},                         // the first Low within rounding
      {-1, kOutside},                          // below the legend
      {11, kOutside},                          // above it
  };
  for (const bool bulk : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (bulk ? "bulk " : "general ") << c.Value);
      TPlotData plot;
      TPlotRecTris tris(false, true, false);
      FContourer.SetPlotRecTris(bulk ? &tris : nullptr);
      Set({{0, 0, 0}, c.Value}, {{1, 0, 0}, c.Value}, {{0, 1, 0}, c.Value});
      FContourer.GenerateContourFaces(FSide, &plot, kOutside);
      std::vector<TColor> colours;
      if (bulk) {
        for (const test::TReadTriangle& t : test::ReadTriangles(tris)) colours.push_back(t.Color);
      } else {
        for (TPlotRec* record : plot.GetPlotElementList(TPlotRecLayer::layerMain))
          if (auto* triangle = dynamic_cast<TPlotRecTriangle*>(record)) colours.push_back(triangle->Color());
      }
      EXPECT_EQ(colours, std::vector<TColor>{c.Color});
    }
  }
}

TEST_F(ContourTriangleTest, OutsideBandsAreDrawnOnlyForSoilWithMaterials) {
  struct Case {
    double V0, V1, V2;
    bool ShowSoil, Materials;
    double OutsideArea;
  } cases[] = {
      {-3, -2, -1, true, true, 0.5},     // all below the legend: the whole triangle
      {11, 12, 13, true, true, 0.5},     // all above
      {-3, -2, -1, false, true, 0},      // soil not shown
      {-3, -2, -1, true, false, 0},      // materials off
      {0, 5, 10, true, true, 0},         // lowest value on the first Low: no lower band
      {-10, 0, 0, true, true, 0.5},      // everything below the legend but the upper edge
      {-10, 10, 10, true, true, 0.125},  // the corner quarter below 0
  };
  for (const Case& c : cases) {
    TPlotRecTris tris(false, true, false);
    FContourer.SetPlotRecTris(&tris);
    FContourer.SetShowSoil(c.ShowSoil);
    FSetting.SetMaterials(c.Materials);
    Set({{0, 0, 0}, c.V0}, {{1, 0, 0}, c.V1}, {{0, 1, 0}, c.V2});
    FContourer.GenerateContourFaces(nullptr, &FPlotData, kOutside);
    const auto areas = test::AreaPerColor(tris);
    const double outside = areas.count(kOutside) ? areas.at(kOutside) : 0.0;
    EXPECT_NEAR(outside, c.OutsideArea, 1e-6) << c.V0 << " " << c.V1 << " " << c.V2;
    double total = 0;
    for (const auto& [colour, area] : areas) total += area;
    if (c.ShowSoil && c.Materials) {
      EXPECT_NEAR(total, 0.5, 1e-6) << c.V0 << " " << c.V1 << " " << c.V2;
    }
  }
}

TEST_F(ContourTriangleTest, ContourLinesLieOnTheLowerBoundsFromTheLowestCornerUpToButNotTheHighest) {
  FContourer.SetPlotRecLinePieces(FLines.get());
  struct Call {
    TQvxPointRec A, B, Normal;
    std::int32_t Iso;
  };
  std::vector<Call> calls;
  FContourer.SetOnCheckScanLine(
      [&](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& N, std::int32_t I) {
        calls.push_back({A, B, N, I});
      });
  struct Case {
    double V0, V1, V2;
    int Segments;
  } cases[] = {
      {5, 7, 10, 1},  // the bound 5 on the lowest corner
      {1, 3, 5, 0},   // the bound 5 on the highest corner, 0 below
      {0, 2, 5, 1},   // 0 on the lowest corner
      {0, 5, 10, 2},  // 0 on the lowest, 5 through the middle corner (10 is no line)
      {7, 7, 7, 0},
  };
  for (const Case& c : cases) {
    FLines = std::make_unique<TPlotRecLinePieces>();
    FContourer.SetPlotRecLinePieces(FLines.get());
    calls.clear();
    Set({{0, 0, 0}, c.V0}, {{1, 0, 0}, c.V1}, {{0, 1, 0}, c.V2});
    FContourer.GenerateColorContourLines(FSide, &FPlotData);
    EXPECT_EQ(FLines->Count(), c.Segments) << c.V0 << " " << c.V1 << " " << c.V2;
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(c.Segments));
  }
  // The last case with segments: 0 5 10; the segment on 5 runs from the middle of
  // the long edge L–H to M, in interval 1's colour, with the triangle's normal.
  Set({{0, 0, 0}, 0}, {{2, 0, 0}, 5}, {{0, 2, 0}, 10});
  calls.clear();
  FLines = std::make_unique<TPlotRecLinePieces>();
  FContourer.SetPlotRecLinePieces(FLines.get());
  FContourer.GenerateColorContourLines(FSide, &FPlotData);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].Iso, 1);
  EXPECT_EQ(calls[1].A, TQvxPointRec(0, 1, 0));
  EXPECT_EQ(calls[1].B, TQvxPointRec(2, 0, 0));
  EXPECT_EQ(calls[1].Normal, TQvxPointRec::TriNormal({0, 0, 0}, {2, 0, 0}, {0, 2, 0}));
  EXPECT_EQ(FLines->GetColorAt(1), FSetting.Interval(1).Color);
  EXPECT_EQ(FLines->GetElementSide(1), FSide);
}

TEST_F(ContourTriangleTest, ContourLinesTakeTheIsolineColourOfTheLeadingContourType) {
  const auto water =
      test::MakeImageItem(9001, "Active pore pressures", {TContourType::ctPActive}, false, TScaleGroup::sgTemperature);
  struct Case {
    const TReportInformation* Item;
    int Entry;
  } cases[] = {{&FSetting.Catalogue()->Stress(), clContourIsolines},
               {&FSetting.Catalogue()->Temperature(), clContourIsolinesTemperatures},
               {water.get(), clContourIsolinesWater}};
  for (const Case& c : cases) {
    FSetting.ShowDisplayType(*c.Item);
    FSetting.SetLegend(0, 10, 2);
    TContourTriangle contourer(&FSetting.Display(), &FSetting.Colors());
    TPlotData plotData;
    for (int i = 0; i < 3; ++i) contourer.DataPoint(i).SetPoint(TQvxPointRec(i == 1, i == 2, 0), 2.0 * i + 4);
    contourer.GenerateContourLines(nullptr, &plotData);
    const auto& main = plotData.GetPlotElementList(TPlotRecLayer::layerMain);
    ASSERT_EQ(main.Count(), 1);
    auto* line = dynamic_cast<TPlotRecLine*>(main[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Color(), FSetting.Colors().GetColor(c.Entry));
    EXPECT_EQ(line->LineWidth(), 0.0);
  }
  EXPECT_NE(FSetting.Colors().GetColor(clContourIsolines), FSetting.Colors().GetColor(clContourIsolinesTemperatures));
  EXPECT_NE(FSetting.Colors().GetColor(clContourIsolines), FSetting.Colors().GetColor(clContourIsolinesWater));
}

TEST_F(ContourTriangleTest, TheIsoLineLiesAtTheLegendsIsoValueInItsColour) {
  FSetting.Display().LegendData().SetIsoValue(2.5);
  FSetting.Display().LegendData().SetIsoColor(0x00AA00);
  FContourer.SetPlotRecLinePieces(FLines.get());
  Set({{0, 0, 0}, 0}, {{1, 0, 0}, 10}, {{0, 1, 0}, 10});
  FContourer.GenerateIsoLine(FSide, &FPlotData);
  ASSERT_EQ(FLines->Count(), 1);
  EXPECT_EQ(FLines->GetColorAt(0), 0x00AA00u);
  EXPECT_FLOAT_EQ(FLines->GetVectorValueAt(0) + FLines->GetVectorValueAt(1), 0.25f);
}

TEST_F(ContourTriangleTest, TextureFacesCarryThePositionInTheLegendRange) {
  FContourer.SetPlotRecTris(&FTextureTris);
  Set({{0, 0, 0}, 0}, {{1, 0, 0}, 5}, {{0, 1, 0}, 10});
  FContourer.GenerateTextureContourFaces(FSide, nullptr);
  ASSERT_EQ(FTextureTris.Count(), 1);
  // Stored as P3, P2, P1 with their values.
  EXPECT_FLOAT_EQ(FTextureTris.GetValueAt(0), 1.0f);
  EXPECT_FLOAT_EQ(FTextureTris.GetValueAt(1), 0.5f);
  EXPECT_FLOAT_EQ(FTextureTris.GetValueAt(2), 0.0f);
  FContourer.SetPlotRecTris(FTris.get());
  EXPECT_THROW(FContourer.GenerateTextureContourFaces(FSide, nullptr), EInvalidCast);
}

TEST_F(ContourTriangleTest, CornersWithoutFiniteValuesAreSoilOnlyAndNeverReachARecordAsCoordinates) {
  FSetting.Display().LegendData().SetIsoValue(0.5);
  const double bad[] = {kNaN, kInf, -kInf};
  for (const double value : bad) {
    for (const bool materials : {true, false}) {
      FSetting.SetMaterials(materials);
      for (const bool bulk : {true, false}) {
        FTris = std::make_unique<TPlotRecTris>(false, true, false);
        FLines = std::make_unique<TPlotRecLinePieces>();
        FPlotData.GetPlotElementList(TPlotRecLayer::layerMain).Clear();
        FContourer.SetPlotRecTris(bulk ? FTris.get() : nullptr);
        FContourer.SetPlotRecLinePieces(FLines.get());
        Set({{0, 0, 0}, 0}, {{1, 0, 0}, value}, {{0, 1, 0}, 1});
        FContourer.GenerateContourFaces(FSide, &FPlotData, kOutside);
        FContourer.GenerateContourLines(FSide, &FPlotData);
        FContourer.GenerateColorContourLines(FSide, &FPlotData);
        FContourer.GenerateIsoLine(FSide, &FPlotData);
        FContourer.SetPlotRecTris(&FTextureTris);
        FContourer.GenerateTextureContourFaces(FSide, &FPlotData);
        EXPECT_EQ(FLines->Count(), 0);
        EXPECT_EQ(FTextureTris.Count(), 0);
        // Filed once, whole, corners 0, 1, 2 (stored reversed), in the outside colour.
        test::TReadTriangle soil;
        soil.Corners = {TQvxPointRec{0, 1, 0}, TQvxPointRec{1, 0, 0}, TQvxPointRec{0, 0, 0}};
        soil.Color = kOutside;
        soil.Side = FSide;
        const std::vector<test::TReadTriangle> whole{soil};
        if (bulk) {
          EXPECT_EQ(test::ReadTriangles(*FTris), materials ? whole : std::vector<test::TReadTriangle>{}) << value;
        } else {
          const auto triangles = SingleTriangles();
          ASSERT_EQ(triangles.size(), materials ? 1u : 0u) << value;
          if (materials) {
            EXPECT_EQ(triangles[0]->Color(), kOutside);
          }
        }
      }
    }
  }
  // A corner off in space (or beyond what a batch's single precision holds) files nothing anywhere.
  for (const double coordinate : {kNaN, kInf, -kInf, 1e300}) {
    FTris = std::make_unique<TPlotRecTris>(false, true, false);
    FContourer.SetPlotRecTris(FTris.get());
    Set({{0, 0, 0}, 0}, {{coordinate, 0, 0}, 5}, {{0, 1, 0}, 10});
    FContourer.GenerateContourFaces(FSide, &FPlotData, kOutside);
    FContourer.GenerateContourLines(FSide, &FPlotData);
    FContourer.GenerateIsoLine(FSide, &FPlotData);
    FContourer.SetPlotRecTris(&FTextureTris);
    FContourer.GenerateTextureContourFaces(FSide, &FPlotData);
    EXPECT_EQ(FTris->Count(), 0);
  }
  ExpectOnlyFiniteCoordinates();
}

TEST_F(ContourTriangleTest, ACornerOutsideZeroToTwoRaises) {
  EXPECT_THROW(FContourer.DataPoint(3), ERangeError);
  EXPECT_THROW(FContourer.DataPoint(-1), ERangeError);
}

}  // namespace contour_triangle_test
}  // namespace qvx
