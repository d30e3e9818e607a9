// Stress-point results drawn by every scene: the range over stress points,
// principal-direction lines with their length limits and 2D arrow heads, the
// interpolation of node values inside an element with its missing marker, the
// principal directions of an element's mean and at a point inside it, and the
// plastic-point symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StrainBuffer.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/PointExpectations.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace stress_point_drawing_test {

using Kind = test::FakeVisualizationProject::ModelKind;

// Calls single drawing steps of the shared scene base on a small fake model and inspects what
// lands in the plot data. A derived scene opens up the protected record creation and the
// principal-line record. A fixture then builds the setting, attaches the plot data and creates the
// records, in that order, before a test draws. Results are fed in as lambdas on the fake result
// data, so a test picks the value at a stress point or node, draws, and reads back lines, symbols
// or tensors. Lengths are compared in mesh diagonals, which keeps the expected numbers free of the
// display scale.
class TSoilScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;
  TPlotRecLinePieces& PrincipalLines() const { return *FPrincipalDirectionsLines; }

protected:
  // Both overrides are empty, so the records hold just what a test draws itself and the counts
  // start from zero.
  void DoInitialize() override {}
  void BuildScene() override {}
};

// The two tetrahedra (or the strip) showing the stress item, or an item of one contour type.
struct ShownSetting {
  explicit ShownSetting(Kind AKind) : Setting(AKind) {}
  ShownSetting(TContourType AShown, TGeometryFlagSet AFlags) : Setting(Kind::TwoTetrahedra) {
    // The item's number is derived from the contour type, so different types get different
    // numbers. The flags are put on the item before it is shown.
    TReportInformation* item = Setting.Catalogue()->Add(
        test::MakeImageItem(900 + static_cast<int>(AShown), "Shown", {AShown}, false, TScaleGroup::sgStress));
    item->FEnabledGeometryFlags = AFlags;
    Setting.ShowDisplayType(*item);
  }
  test::ContourSetting Setting;
};

// The setting sits in the base class because the scene member takes pointers to its display and
// project: a base is complete before the members are built and outlives them.
struct Soil : ShownSetting {
  explicit Soil(Kind AKind = Kind::TwoTetrahedra) : ShownSetting(AKind) { Prepare(); }
  explicit Soil(TContourType AShown, TGeometryFlagSet AFlags = {}) : ShownSetting(AShown, AFlags) { Prepare(); }
  // Runs in the constructor body, when PlotData and Scene both exist. The scene gets its plot data
  // first, and the records are created after that.
  void Prepare() {
    Scene.SetPlotData(&PlotData);
    Scene.CreatePlotRecords();
  }
  TDataModel& Model() { return *Setting.Project().GetDataModel(); }
  // Declared before the scene, so it is destroyed after it and the pointer handed over in Prepare
  // stays valid for the scene's whole life.
  TPlotData PlotData;
  TSoilScene Scene{&Setting.Display(), &Setting.Project(), nullptr};
};

// One line of a line-piece record.
struct Line {
  TQvxPointRec A, B;
  TQvxPointRec Middle() const { return 0.5 * (A + B); }
  double Length() const { return TQvxPointRec::Distance(A, B); }
  // Divides by the length, so it needs a line whose ends differ.
  TQvxPointRec Direction() const { return (1 / Length()) * (B - A); }
};
std::vector<Line> LinesOf(const TPlotRecLinePieces& ALines) {
  std::vector<Line> lines;
  auto at = [&](std::int32_t AIndex) {
    return TQvxPointRec{ALines.GetVectorValueAt(AIndex), ALines.GetVectorValueAt(AIndex + 1),
                        ALines.GetVectorValueAt(AIndex + 2)};
  };
  for (std::int32_t i = 0; i < ALines.Count(); ++i) lines.push_back({at(6 * i), at(6 * i + 3)});
  return lines;
}

// Principal lines as long as a given part of the mesh diagonal: the values
// below are in units U, the value drawn one diagonal long. The largest
// displayed value is 1, so lines shorter than one hundredth of its length are dropped.
struct PrincipalSoil : Soil {
  explicit PrincipalSoil(TContourType AShown) : Soil(AShown) {
    TDisplayManager& display = Setting.Display();
    // The displayed range must be set before the scale is asked for in the next statement, since U
    // is derived from that scale.
    display.SetMinMaxValues(0, 1, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
    // The scale gives the drawn length of the value 1. With a diagonal of 2 and a scale of 0.5, U
    // is 4, and a value of 4 is drawn 2 long, one diagonal.
    U = Model().MeshDiag() / display.ScaleUsingStorageMeshDistance(1.0);
  }
  double Diagonals(const Line& ALine) { return ALine.Length() / Model().MeshDiag(); }
  double U = 1;
};

// Effective stresses -0.6, -0.4, -0.2 on the diagonal (in U), spread per
// stress point around that mean; the active pore pressure 0.1.
double StressComponent(TContourType AType, std::int32_t APoint, double U) {
  // Gives -0.15, -0.05, 0.05 and 0.15 for points 0 to 3. These add up to zero, so the mean over
  // four points is exactly the base value.
  const double spread = 0.1 * (APoint - 1.5);
  switch (AType) {
    // The spread has opposite signs in xx and yy, so at point 3 yy (-0.55) is below xx (-0.45) and
    // the axes swap. Averaging principal values per point would give -0.625 for the lowest, while
    // averaging the components first gives -0.6; the expected lengths tell the two apart.
    case TContourType::ctSigxxE: return (-0.6 + spread) * U;
    case TContourType::ctSigyyE: return (-0.4 - spread) * U;
    case TContourType::ctSigzzE: return -0.2 * U;
    case TContourType::ctPActive:
    case TContourType::ctPWater: return 0.1 * U;
    // The shear components come out as zero, which keeps the principal axes on x, y and z.
    default: return 0;
  }
}

TEST(StressPointDrawingTest, RangeIgnoresInfiniteAndMissingValues) {
  Soil soil;
  auto& stressPoints = soil.Model().StressPoints();
  ASSERT_GE(stressPoints.Count(), 3);
  TStressPoint* a = stressPoints.Items(0);
  TStressPoint* b = stressPoints.Items(1);
  TStressPoint* c = stressPoints.Items(2);
  // Values are chosen by the point's address: 4 for the first, infinity for the second,
  // not-a-number for the third.
  soil.Setting.Results().Last().StressPointScalar = [&](TContourType, const TStressPoint* P) {
    return P == a ? 4.0 : P == b ? std::numeric_limits<double>::infinity() : std::nan("");
  };
  // The range starts inverted, so the first finite value replaces both ends, and the IDs start at
  // -1 for no point yet.
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  std::int32_t loID = -1, hiID = -1;
  // The range is carried from call to call. The finite point comes first and must survive the
  // other two: an infinity let through would become the maximum.
  for (TStressPoint* p : {a, b, c}) soil.Scene.DetermineMinMaxStressPointValues(p, lo, hi, loID, hiID);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 4.0);
  EXPECT_EQ(loID, a->ID());
  EXPECT_EQ(hiID, a->ID());
}

TEST(StressPointDrawingTest, InterpolationOutsideTheElementGivesTheMissingMarker) {
  Soil soil;
  TSoilElem* element = soil.Model().SoilElementList().Items(0);
  // The same value at all nodes must be reproduced at a point inside, whatever the weights there,
  // because shape values add up to one.
  soil.Setting.Results().Last().Scalar = 2.5;
  const double inside = soil.Scene.InterpolateSoilNodeValue({0.1, 0.1, 0.1}, element);
  EXPECT_NEAR(inside, 2.5, 1e-9);
  EXPECT_FALSE(TVisualizationBase::IsMissingSoilValue(inside));
  const double outside = soil.Scene.InterpolateSoilNodeValue({5, 5, 5}, element);
  // Compared exactly, since the marker is a fixed constant returned as it is and not the result of
  // an interpolation.
  EXPECT_EQ(outside, TVisualizationBase::MissingSoilValue);
  EXPECT_TRUE(TVisualizationBase::IsMissingSoilValue(outside));
}

TEST(StressPointDrawingTest, PrincipalLinesKeepBetweenOnePercentAndTheDiagonal) {
  struct Case {
    Kind Model;
    double LengthInDiagonals;
    double Sign;
    // Counts line pieces, not arrows: the 5 of the 2D case is the line itself plus two pieces for
    // the head at either end. A negative value in 2D is expected as the bare line.
    int Lines;
  };
  for (const Case& c : {Case{Kind::TwoTetrahedra, 0.5, 1, 1}, Case{Kind::TwoTetrahedra, 2.0, 1, 0},
                        Case{Kind::TwoTetrahedra, 0.0, 1, 0},  // below one hundredth of the largest
                        Case{Kind::TriangleStrip, 0.5, 1, 5},  // 2D: arrow heads at both ends
                        Case{Kind::TriangleStrip, 0.5, -1, 1}}) {
    // A new scene for each case, so the count at the end holds the lines of one call.
    Soil soil(c.Model);
    TDisplayManager& display = soil.Setting.Display();
    const double D = soil.Model().MeshDiag();
    const double largest = 1.0;
    display.SetMinMaxValues(0, largest, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
    const double perUnit = display.ScaleUsingStorageMeshDistance(1.0);
    ASSERT_GT(perUnit, 0);
    // Makes sure that half a diagonal lies above the lower limit of one hundredth of the largest
    // length; otherwise the cases that expect a line could not hold.
    ASSERT_LT(0.01 * perUnit, 0.5 * D);
    // Works back from the wanted length to the value: 0.5 diagonals need 0.5 * D / perUnit. The
    // zero case takes 0.005 instead, half of the lower limit of 0.01.
    const double value = c.LengthInDiagonals > 0 ? c.Sign * c.LengthInDiagonals * D / perUnit : largest * 0.005;
    soil.Scene.DrawPrincipalDirection({0.2, 0.2, 0}, {1, 0, 0}, value);
    EXPECT_EQ(soil.Scene.PrincipalLines().Count(), c.Lines) << c.LengthInDiagonals << " " << c.Sign;
  }
}

TEST(StressPointDrawingTest, PrincipalStressesComeOutAscendingWithTheirDirections) {
  TStressRec s;
  s.Sxx = -10;
  s.Syy = 5;
  s.Szz = -2;
  double s1 = 0, s2 = 0, s3 = 0;
  s.DeterminePrincipalStresses(s1, s2, s3);
  EXPECT_NEAR(s1, -10, 1e-9);
  EXPECT_NEAR(s2, -2, 1e-9);
  EXPECT_NEAR(s3, 5, 1e-9);
  // The second and third start on other axes than the ones expected below, so those two checks
  // pass only if the call writes them.
  TQvxPointRec d1{1, 0, 0}, d2{0, 1, 0}, d3{0, 0, 1};
  s.DeterminePrincipalDirections(d1, d2, d3);
  // Absolute values, because a principal axis has no sense of direction: (1, 0, 0) and (-1, 0, 0)
  // are both right.
  EXPECT_NEAR(std::fabs(d1.X), 1, 1e-9);
  EXPECT_NEAR(std::fabs(d2.Z), 1, 1e-9);
  EXPECT_NEAR(std::fabs(d3.Y), 1, 1e-9);
  // A pure shear turns the axes by 45 degrees.
  TStressRec shear;
  shear.Sxy = 3;
  shear.DeterminePrincipalStresses(s1, s2, s3);
  // Shear of 3 alone has the principal values -3, 0 and 3, with the largest along the bisector of
  // x and y.
  EXPECT_NEAR(s1, -3, 1e-9);
  EXPECT_NEAR(s3, 3, 1e-9);
  shear.DeterminePrincipalDirections(d1, d2, d3);
  EXPECT_NEAR(std::fabs(d3.X), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(std::fabs(d3.Y), std::sqrt(0.5), 1e-9);
}

TEST(StressPointDrawingTest, ElementCentreDirectionsAreThoseOfTheStressPointsMean) {
  struct Case {
    TContourType Shown;
    // The lines' lengths in diagonals and their directions, in order.
    std::vector<double> Lengths;
    std::vector<TQvxPointRec> Directions;
  };
  const TQvxPointRec x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // The full stress item draws three lines and a single principal component one. Pore pressure is
  // equal in all directions, so it gives three equal lines along the axes. A plain component such
  // as ctSigxxE has no principal direction and draws nothing.
  for (const Case& c :
       {Case{TContourType::ctPrincipalEffectiveStress, {0.6, 0.4, 0.2}, {x, y, z}},
        Case{TContourType::ctSigmaEffective1, {0.6}, {x}},
        Case{TContourType::ctSigmaTotal3, {0.1}, {z}},  // -0.2 plus the pore pressure
        Case{TContourType::ctPWater, {0.1, 0.1, 0.1}, {x, y, z}}, Case{TContourType::ctSigxxE, {}, {}}}) {
    PrincipalSoil soil(c.Shown);
    TSoilElem* element = soil.Model().SoilElementList().Items(0);
    // The weight of 0.25 below and the spread around 1.5 in StressComponent both hold for four
    // points.
    ASSERT_EQ(element->NrStressPoints(), 4);
    // Finds the point's index in the element by its address, as the stress depends on that index.
    // Points of other elements get zero.
    soil.Setting.Results().Last().StressPointScalar = [&](TContourType AType, const TStressPoint* APoint) {
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
        if (element->GetStressPoint(k) == APoint) return StressComponent(AType, k, soil.U);
      return 0.0;
    };
    soil.Scene.DrawElementPrincipalDirections(element);
    const std::vector<Line> lines = LinesOf(soil.Scene.PrincipalLines());
    // Stops the test on a different count, because the loop below indexes the expected lists by
    // the drawn lines.
    ASSERT_EQ(lines.size(), c.Lengths.size()) << static_cast<int>(c.Shown);
    TQvxPointRec centre{0, 0, 0};
    for (std::int32_t k = 0; k < 4; ++k)
      centre = centre + 0.25 * soil.Scene.GetSoilStressPointPosition(element, *element->GetStressPoint(k));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(soil.Diagonals(lines[i]), c.Lengths[i], 1e-6) << static_cast<int>(c.Shown) << " " << i;
      // The dot product may be 1 or -1, since a line may be stored from either end.
      EXPECT_NEAR(std::fabs(TQvxPointRec::Dot(lines[i].Direction(), c.Directions[i])), 1, 1e-6);
      test::ExpectNear(lines[i].Middle(), centre, 1e-6);
    }
  }
}

TEST(StressPointDrawingTest, DirectionsAtAPointInterpolateTheNodeValues) {
  PrincipalSoil soil(TContourType::ctPrincipalEffectiveStress);
  TSoilElem* element = soil.Model().SoilElementList().Items(0);
  test::TFakeResultData& results = soil.Setting.Results().Last();
  // A linear field along x: the 10-node tetrahedron gives it exactly.
  results.SoilNodeValue = [&](TContourType AType, const TSoilElem*, const TNode& ANode) {
    // At the point x = 0.25 drawn below, xx is -(0.4 + 0.1) = -0.5, against -0.3 for yy and -0.1
    // for zz, so the first line lies along x and is half a diagonal long.
    const double x = ANode.Coord().X;
    switch (AType) {
      case TContourType::ctSigxxE: return -(0.4 + 0.4 * x) * soil.U;
      case TContourType::ctSigyyE: return -0.3 * soil.U;
      case TContourType::ctSigzzE: return -0.1 * soil.U;
      default: return 0.0;
    }
  };
  const TQvxPointRec inside{0.25, 0.25, 0.25};
  soil.Scene.DrawStressPointDirectionAt(inside, element);
  std::vector<Line> lines = LinesOf(soil.Scene.PrincipalLines());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(soil.Diagonals(lines[0]), 0.5, 1e-6);
  EXPECT_NEAR(std::fabs(lines[0].Direction().X), 1, 1e-6);
  for (const Line& line : lines) test::ExpectNear(line.Middle(), inside, 1e-6);

  // Outside the element, or with a component missing: nothing.
  soil.Scene.DrawStressPointDirectionAt({2, 2, 2}, element);
  // Hides one shear component whose value is zero anyway, so a missing value taken for zero would
  // still draw three lines.
  results.HiddenByType = [](TContourType AType) { return AType == TContourType::ctSigyz; };
  soil.Scene.DrawStressPointDirectionAt(inside, element);
  // The record keeps adding up over the calls, so a count still at 3 shows that neither of the two
  // later calls drew a line.
  EXPECT_EQ(soil.Scene.PrincipalLines().Count(), 3);

  // More nodes than shape values is the range error.
  TStrainRec strain;
  TStressRec stress;
  double scalar = 0;
  // Four shape values against the ten nodes of the element.
  const std::array<double, 4> four{0.25, 0.25, 0.25, 0.25};
  EXPECT_THROW(
      soil.Scene.AccumulateNodeTensors(strain, stress, scalar, TContourType::ctPrincipalEffectiveStress, element, four),
      ERangeError);
}

TEST(StressPointDrawingTest, StrainTensorsReadTheirGroupsShearAsEngineeringStrain) {
  struct Case {
    TContourType Shown;
    TContourType Normal;
    TContourType Shear;
  };
  for (const Case& c : {Case{TContourType::ctTotPrincipalStrain, TContourType::ctEpsxx, TContourType::ctGamxy},
                        Case{TContourType::ctIncPrincipalStrain, TContourType::ctdEpsxx, TContourType::ctdGamxy},
                        Case{TContourType::ctPhasePrincipalStrain, TContourType::ctPEpsxx, TContourType::ctPGamxy}}) {
    Soil soil(c.Shown);
    TSoilElem* element = soil.Model().SoilElementList().Items(0);
    // The value is the same at every stress point, so the weighted sum must give back 0.02 and
    // 0.04.
    soil.Setting.Results().Last().StressPointScalar = [&](TContourType AType, const TStressPoint*) {
      return AType == c.Normal ? 0.02 : AType == c.Shear ? 0.04 : 0.0;
    };
    TStrainRec strain;
    TStressRec stress;
    double scalar = 0;
    // The last argument is the weight of one point: four points at 0.25 of 0.02 add up to 0.02.
    ASSERT_TRUE(soil.Scene.AccumulateStressPointTensors(strain, stress, scalar, c.Shown, element, 0.25));
    EXPECT_NEAR(strain.Exx, 0.02, 1e-12) << static_cast<int>(c.Shown);
    EXPECT_NEAR(strain.Gxy, 0.04, 1e-12);
    EXPECT_EQ(stress.Sxx, 0);
    // ε_xx 0.02 with half of γ_xy 0.04 off the diagonal: 0.01 ± √(0.01² + 0.02²).
    double e1 = 0, e2 = 0, e3 = 0;
    strain.DeterminePrincipalStrains(e1, e2, e3);
    // About 0.0324. With the whole shear of 0.04 off the diagonal it would be about 0.0512, so
    // this check catches a forgotten half.
    EXPECT_NEAR(e3, 0.01 + std::sqrt(0.0005), 1e-12);
  }
}

TEST(StressPointDrawingTest, PlasticPointsByKindAndTheirOwnFlags) {
  struct Case {
    double Kind;
    int Flag;  // the one plastic-point flag set, 0 none
    bool Drawn;
    bool Symbol;  // a plastic symbol rather than a stress-point symbol
    int Color;
  };
  namespace gf = geometry_flags;
  // A kind is drawn under its own flag: 1 needs 40, 11 needs 76 and 19 needs 90. Kind 0 needs the
  // elastic flag and comes out as an ordinary stress point. Kind 7 stays hidden under the elastic
  // flag.
  for (const Case& c :
       {Case{0, 0, false, false, 0}, Case{0, gf::kElasticPoint, true, false, 0}, Case{1, 40, true, true, clMohrCoulomb},
        Case{11, 40, false, false, 0}, Case{11, 76, true, true, clMohrCoulomb},
        Case{19, 90, true, true, clFailurePointDirectionBoth}, Case{7, gf::kElasticPoint, false, false, 0}}) {
    Soil soil(TContourType::ctPlasticPoint, TGeometryFlagSet{40});
    TFlagManager& flags = soil.Setting.Display().FlagManager();
    // Clears the four flags used here first, as the item was set up with 40 enabled; the case's
    // flag is then the only one of them left on.
    for (const int flag : {40, 76, 90, static_cast<int>(gf::kElasticPoint)}) flags.RemoveGeometryFlag(flag);
    if (c.Flag) flags.AddGeometryFlag(c.Flag);
    // The added half checks that the fraction is cut off: 1.5 must still count as kind 1, not 2.
    soil.Setting.Results().Last().StressPointScalar = [&](TContourType, const TStressPoint*) { return c.Kind + 0.5; };
    soil.PlotData.AddStressPointCollection(TPlotRecLayer::layerGeo);
    TSoilElem* element = soil.Model().SoilElementList().Items(0);
    // The colour passed in differs from the expected plastic colours, so a symbol that took it
    // over would fail the colour check.
    soil.Scene.DrawStressPoint(element, element->GetStressPoint(0), 0x123456);
    std::int32_t symbols = 0, points = 0;
    TColor color = 0;
    // Symbols are records of their own, while ordinary stress points are entries in the collection
    // added above, so the collection's count is added up instead of the record.
    for (TPlotRec* record : soil.PlotData.GetPlotElementList(TPlotRecLayer::layerGeo)) {
      if (auto* symbol = dynamic_cast<TPlotRecSymbol*>(record)) {
        ++symbols;
        color = symbol->Color();
      }
      if (auto* collection = dynamic_cast<TPlotRecStressPointCollection*>(record)) points += collection->Count();
    }
    EXPECT_EQ(symbols + points, c.Drawn ? 1 : 0) << c.Kind << " " << c.Flag;
    EXPECT_EQ(symbols, c.Symbol ? 1 : 0) << c.Kind << " " << c.Flag;
    if (c.Symbol) {
      EXPECT_EQ(color, soil.Setting.Colors().GetColor(c.Color));
    }
  }
}

}  // namespace stress_point_drawing_test
}  // namespace qvx
