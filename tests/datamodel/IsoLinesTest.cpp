#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/datamodel/IsoLines.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/PhreaticLine.h"
#include "model/datamodel/StructureLoads.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace iso_lines_test {

using P = TQvxPointRec;

struct TSegment {
  P A, B;
  double Length() const { return P::Distance(A, B); }
};

std::vector<TSegment> Segments(const TNodeList& AList) {
  EXPECT_EQ(AList.Count() % 2, 0);
  std::vector<TSegment> segments;
  for (std::int32_t i = 0; i + 1 < AList.Count(); i += 2)
    segments.push_back({AList.Items(i).Coord(), AList.Items(i + 1).Coord()});
  return segments;
}

double TotalLength(const std::vector<TSegment>& ASegments) {
  double length = 0;
  for (const TSegment& s : ASegments) length += s.Length();
  return length;
}

// The strip of four triangles over [0, 2] × [0, 1] (cell [0, 1] in cluster 1,
// cell [1, 2] in cluster 2), neighbours linked; node values by contour type.
struct TStripModel {
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TStripModel() {
    test::BuildTriangleStripModel(*Model);
    test::FillStructureTypeLists(*Model);
    Model->InitializeSoilAdjacencies(false);
  }
  void SetField(std::function<double(const P&)> AField) {
    Results.Last().SoilNodeValue = [AField](TContourType, const TSoilElem*, const TNode& N) {
      return AField(N.Coord());
    };
  }
  std::vector<TSegment> Trace(double AIsoValue) {
    TNodeList line;
    TIsoLineBuilder(Model.get()).Build(line, AIsoValue, TContourType::ctPExcess);
    return Segments(line);
  }
  TNode NodeAt(const P& APosition) const {
    for (const TNode node : Model->Nodes())
      if (node.Coord() == APosition) return node;
    return {};
  }
};

TEST(IsoLines, ALinearFieldGivesItsStraightLineOnce) {
  TStripModel strip;
  strip.SetField([](const P& Q) { return 2 * Q.X - 1; });
  const auto segments = strip.Trace(-0.4);  // x = 0.3
  ASSERT_FALSE(segments.empty());
  for (const TSegment& s : segments) {
    EXPECT_NEAR(s.A.X, 0.3, 1e-12);
    EXPECT_NEAR(s.B.X, 0.3, 1e-12);
  }
  EXPECT_NEAR(TotalLength(segments), 1.0, 1e-12);
  // The list is appended to.
  TNodeList line;
  line.Add(9, 9, 9);
  line.Add(9, 9, 9);
  TIsoLineBuilder(strip.Model.get()).Build(line, -0.4, TContourType::ctPExcess);
  EXPECT_EQ(line.Count(), 2 + 2 * static_cast<std::int32_t>(segments.size()));
}

TEST(IsoLines, ValuesOnlyAtNodesOnTheLineGiveTheSubTriangleEdge) {
  // x = 0.5 runs through the mid-side nodes of the first cell: a sub-triangle
  // with values (-1, 0, 1) at its corners ends its segment at the zero node.
  TStripModel strip;
  strip.SetField([](const P& Q) { return Q.X - 0.5; });
  const auto segments = strip.Trace(0.0);
  ASSERT_FALSE(segments.empty());
  for (const TSegment& s : segments) {
    EXPECT_NEAR(s.A.X, 0.5, 1e-12);
    EXPECT_NEAR(s.B.X, 0.5, 1e-12);
    EXPECT_GT(s.Length(), 0.0);
  }
}

TEST(IsoLines, NothingIsTracedWhereNoValueOrNoShownValueExists) {
  TStripModel strip;
  // No value at any node counts as 0 everywhere: flat, no line.
  strip.Results.Last().Hidden = true;
  strip.SetField([](const P& Q) { return Q.X - 0.5; });
  EXPECT_TRUE(strip.Trace(0.0).empty());
  // Elements whose result is hidden (a cluster without material) are left out.
  strip.Results.Last().Hidden = false;
  strip.Model->Clusters()[1]->SetMaterialX(nullptr);
  EXPECT_TRUE(strip.Trace(1.0).empty());
  EXPECT_FALSE(strip.Trace(0.0).empty());
}

TEST(IsoLines, SidesOnClusterBordersAreTracedToo) {
  // Along the border x = 1 the field dips below zero between y = 0.48 and
  // 0.52 and back: each element on the border adds that piece of its side.
  // Inside one cluster the sides are not traced.
  const auto field = [](const P& Q) { return (Q.Y - 0.5) * (Q.Y - 0.5) - 0.01 + 0.1 * (Q.X - 1) * (Q.X - 1); };
  auto onBorder = [](const std::vector<TSegment>& ASegments) {
    std::vector<TSegment> border;
    for (const TSegment& s : ASegments)
      if (s.A.X == 1.0 && s.B.X == 1.0) border.push_back(s);
    return border;
  };
  TStripModel twoClusters;
  twoClusters.SetField(field);
  TStripModel oneCluster;
  oneCluster.SetField(field);
  for (TSoilElem* e : oneCluster.Model->SoilElementList()) e->SetCluster(oneCluster.Model->Clusters()[0]);

  const auto withBorder = twoClusters.Trace(0.0);
  const auto without = oneCluster.Trace(0.0);
  ASSERT_EQ(withBorder.size(), without.size() + 2);
  const auto border = onBorder(withBorder);
  ASSERT_EQ(border.size(), onBorder(without).size() + 2);
  for (const TSegment& s : border) EXPECT_NEAR(s.Length(), 0.04, 1e-12);
}

TEST(FrostLine, TheLineOfZeroDegreesInAnyPresentationUnit) {
  for (const char* unit : {"K", "\u00B0C"}) {
    SCOPED_TRACE(unit);
    TStripModel strip;
    strip.Model->GenInfo()->SetUnitTemp(unit);
    strip.Results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& N) {
      return AType == TContourType::ctTemperature ? 273.15 + 10 * (N.Coord().X - 0.3) : NAN;
    };
    TNodeList line;
    line.Add(9, 9, 9);
    TFrostLineBuilder(strip.Model.get()).Build(line);
    const auto segments = Segments(line);
    ASSERT_FALSE(segments.empty());
    for (const TSegment& s : segments) EXPECT_NEAR(s.A.X, 0.3, 1e-9);
    EXPECT_NEAR(TotalLength(segments), 1.0, 1e-9);

    // A step without temperatures has no frost line.
    static constexpr TContourType Temperature[] = {TContourType::ctTemperature};
    strip.Results.Last().SetContourTypeNotPresent(Temperature);
    TFrostLineBuilder(strip.Model.get()).Build(line);
    EXPECT_EQ(line.Count(), 0);
  }
}

// The strip with pore pressures zero at y = 0.4 and a water load of three
// mesh nodes along the top of the first cell, from (1, 1) to (0, 1).
struct TWetStrip : TStripModel {
  TStructure* Load = nullptr;
  std::vector<double> Loads{20, 30, 40};
  TWetStrip() {
    Results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& N) {
      return AType == TContourType::ctPSteadyWithSuction ? N.Coord().Y - 0.4 : NAN;
    };
    Load = AddLoad({P{1, 1, 0}, P{0.5, 1, 0}, P{0, 1, 0}});
    Model->GenInfo()->SetWWater(10);
    Results.Last().StructureNodeValue = [this](TContourType AType, const TStructure* AStructure, const TNode& N) {
      if (AType != TContourType::ctWaterLoadRaw || AStructure != Load) return 0.0;
      return Loads[static_cast<std::size_t>(AStructure->GetLocalNodeIndex(N))];
    };
  }
  TStructure* AddLoad(std::initializer_list<P> APoints) {
    auto load = std::make_unique<TStructureWDistLoad2d>(Model->StructureList().Count() + 1,
                                                        static_cast<std::int32_t>(APoints.size()));
    std::int32_t i = 0;
    for (const P& p : APoints) load->Nodes().SetItem(i++, NodeAt(p));
    TStructure* added = load.get();
    Model->StructureList().Add(load.release());
    test::FillStructureTypeLists(*Model);
    return added;
  }
  std::vector<TSegment> Build() {
    TNodeList line;
    line.Add(9, 9, 9);
    TPhreaticLineBuilder(Model.get()).Build(line);
    return Segments(line);
  }
  static std::vector<TSegment> Above(const std::vector<TSegment>& ASegments, double AY) {
    std::vector<TSegment> above;
    for (const TSegment& s : ASegments)
      if (s.A.Y > AY || s.B.Y > AY) above.push_back(s);
    return above;
  }
};

TEST(PhreaticLine, TheZeroLineAndTheWaterLevelAboveTheLoads) {
  TWetStrip strip;
  const auto segments = strip.Build();
  double zeroLine = 0;
  for (const TSegment& s : segments)
    if (s.A.Y == 0.4 || std::fabs(s.A.Y - 0.4) < 1e-12) zeroLine += s.Length();
  EXPECT_NEAR(zeroLine, 2.0, 1e-12);
  const auto levels = TWetStrip::Above(segments, 1.0);
  ASSERT_EQ(levels.size(), 2u);
  // Heads |load / unit weight| above each load node, from the load's first node on.
  EXPECT_NEAR(levels[0].A.X, 1.0, 1e-12);
  EXPECT_NEAR(levels[0].A.Y, 3.0, 1e-12);
  EXPECT_NEAR(levels[0].B.Y, 4.0, 1e-12);
  EXPECT_NEAR(levels[1].B.X, 0.0, 1e-12);
  EXPECT_NEAR(levels[1].B.Y, 5.0, 1e-12);
}

TEST(PhreaticLine, WaterLevelsNeedAnUpperSideAWetLoadAndAUnitWeight) {
  {
    // No load at the first two nodes: the walk ends at once.
    TWetStrip strip;
    strip.Loads = {0, 0, 40};
    EXPECT_TRUE(TWetStrip::Above(strip.Build(), 1.0).empty());
  }
  {
    // A load on the bottom side, whose first node lies left of its last, is never drawn.
    TWetStrip strip;
    strip.Model->StructureList().Remove(strip.Load);
    test::FillStructureTypeLists(*strip.Model);
    strip.Load = strip.AddLoad({P{0, 0, 0}, P{0.5, 0, 0}, P{1, 0, 0}});
    EXPECT_TRUE(TWetStrip::Above(strip.Build(), 1.0).empty());
  }
  {
    // Without a unit weight of water there is no head to draw.
    TWetStrip strip;
    strip.Model->GenInfo()->SetWWater(0);
    EXPECT_TRUE(TWetStrip::Above(strip.Build(), 1.0).empty());
  }
}

TEST(PhreaticLine, TheDataModelBuildsTheLinesOnFirstReadOfTheStep) {
  TWetStrip strip;
  EXPECT_EQ(strip.Model->PhreaticLine(), nullptr);
  EXPECT_EQ(strip.Model->FrostLine(), nullptr);
  std::vector<TContourType> asked;
  strip.Model->SetOnPrepareResultData(
      [&](std::span<const TContourType> ATypes) { asked.insert(asked.end(), ATypes.begin(), ATypes.end()); });
  TNodeList* line = strip.Model->PhreaticLine();
  ASSERT_NE(line, nullptr);
  const std::int32_t count = line->Count();
  EXPECT_GT(count, 0);
  EXPECT_EQ(strip.Model->PhreaticLine(), line);
  EXPECT_EQ(strip.Model->PhreaticSurface(), nullptr);  // plane models have a line
  ASSERT_NE(strip.Model->FrostLine(), nullptr);
  EXPECT_EQ(strip.Model->PhreaticLine(), line);
  EXPECT_EQ(asked, (std::vector{TContourType::ctPSteady, TContourType::ctPActive, TContourType::ctTemperature}));
  // Built again: the new line replaces the old one.
  strip.Model->DeterminePhreaticLevel();
  EXPECT_EQ(strip.Model->PhreaticLine()->Count(), count);
  // Another step frees the lines.
  strip.Model->ResetReInitializedData();
  EXPECT_FALSE(strip.Model->HasDerivedGeometry());
}

}  // namespace iso_lines_test
}  // namespace qvx
