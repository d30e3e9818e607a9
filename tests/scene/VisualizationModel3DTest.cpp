// The 3D model view's scene: which element sides form the outer surface under
// the face and gradient rules, what the faces, shadings and gradients file,
// the filter shading's visibility, the triangulated surface and selections.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "model/CalcInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/scene/TessikMinMaxCalculator.h"

namespace qvx {
namespace visualization_model_3d_test {

using enum TPlotType;
using Side = std::pair<std::int32_t, TModelComponentType>;

// Two straight tetrahedra sharing the face (1,0,0), (0,1,0), (0,0,1): in clusters AC1 and AC2.
test::SceneSetting::TBuild TwoTetrahedra(std::int32_t AC1 = 1, std::int32_t AC2 = 1, bool ASecondActive = true,
                                         bool ASecondMPM = false) {
  return [=](TDataModel& AModel) {
    const TQvxPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, w{1, 1, 1};
    const std::vector<test::TTetraOfModel> tetrahedra{{{o, x, y, z}, AC1, true, false},
                                                      {{x, y, z, w}, AC2, ASecondActive, ASecondMPM}};
    test::BuildTetrahedraModel(AModel, tetrahedra);
    test::MarkSoilNodes(AModel);
  };
}

std::set<Side> DrawnSides(const TVisualizationModel3D& AScene) {
  std::set<Side> sides;
  for (const auto& side : AScene.DummyElementSides()) sides.insert({side->ElemNo(), side->Side()});
  return sides;
}

std::int32_t SidesOf(const std::set<Side>& ASides, std::int32_t AElement) {
  std::int32_t n = 0;
  for (const Side& s : ASides) n += s.first == AElement;
  return n;
}

TEST(ModelScene3D, FaceRuleDrawsSidesAgainstWhatIsNotSolid) {
  struct Case {
    const char* Name;
    test::SceneSetting::TBuild Build;
    bool HideSecond;
    double Explode;
    std::int32_t First, Second;  // sides drawn on each element
  };
  const Case cases[] = {
      {"two visible solids", TwoTetrahedra(), false, 1, 3, 3},
      {"hidden neighbour", TwoTetrahedra(), true, 1, 4, 0},
      {"inactive neighbour", TwoTetrahedra(1, 1, false), false, 1, 4, 3},
      {"material-point neighbour", TwoTetrahedra(1, 2, true, true), false, 1, 4, 0},
      {"exploded, two clusters", TwoTetrahedra(1, 2), false, 2, 4, 4},
      {"exploded, one cluster", TwoTetrahedra(1, 1), false, 2, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::SceneSetting scene(c.Build);
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    if (c.HideSecond) {
      scene.EnableVisibility();
      scene.Hide(&scene.Element(2));
    }
    scene.Display().SetExplodeFactor(c.Explode);
    scene.Build();
    const std::set<Side> sides = DrawnSides(scene.Scene());
    EXPECT_EQ(SidesOf(sides, 1), c.First);
    EXPECT_EQ(SidesOf(sides, 2), c.Second);
    // Four faces of a 10-node tetrahedron's side, each one material triangle.
    EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 4 * (c.First + c.Second));
  }
}

TEST(ModelScene3D, SideUnderAShownStructureIsLeftToTheStructureButNotWhenExploded) {
  test::SceneSetting scene(test::BuildTwoTetrahedraModel);
  TSoilElem& first = scene.Element(1);
  const TModelComponentType shared = first.IsAdjacentSoil(&scene.Element(2));
  ASSERT_NE(shared, TModelComponentType::esNone);
  TStructure* plate = scene.Model().StructureList().FindElement(TStructureType::fsPlate, 1);
  ASSERT_NE(plate, nullptr);
  scene.Model().SoilStructureLink().AddLink(&first, shared, plate);
  struct Case {
    TPlotType PlotType;
    double Explode;
    bool Drawn;
  };
  for (const Case& c : {Case{ptShadings, 1, false}, Case{ptShadings, 2, true}, Case{ptNone, 1, false},
                        Case{ptNone, 2, true}, Case{ptGradient, 1, false}, Case{ptGradient, 2, false}}) {
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    scene.Display().SetExplodeFactor(c.Explode);
    scene.Build();
    EXPECT_EQ(DrawnSides(scene.Scene()).contains({1, shared}), c.Drawn)
        << EnumName(c.PlotType) << " explode " << c.Explode;
    // The other sides of the first element are drawn in every plot.
    EXPECT_GE(SidesOf(DrawnSides(scene.Scene()), 1), 3);
  }
}

TEST(ModelScene3D, ShadingsOfALinearFieldAndWithoutMaterials) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.SetLegend(0, 0.01, 4);
  scene.Build();
  EXPECT_GT(scene.Scene().ContourShadingPlotRecTris()->Count(), 0);
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0);
  // The outlines of six sides are the mesh lines: six points each, five
  // pieces, as the outline is not closed by an extra piece.
  EXPECT_EQ(scene.Scene().SoilPlotRecLines()->Count(), 6 * 5);

  scene.Flags(geometry_flags::kMaterials, false);
  for (const TPlotType plotType : {ptShadings, ptContourLines, ptColorContourLines}) {
    scene.Display().SetPlotType(plotType);
    scene.Build();
    EXPECT_EQ(scene.Scene().ContourShadingPlotRecTris()->Count(), 0) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().IsoPlotRecLinePieces()->Count(), 0) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0) << EnumName(plotType);
    EXPECT_EQ(scene.Scene().SoilPlotRecLines()->Count(), 6 * 5) << EnumName(plotType);
  }
}

// The result plots keep the mesh lines in runs by the way their sides face, for frames to leave out the lines of
// sides they see almost edge on: one run per side of the two tetrahedra here, the runs one after the other over
// every piece, each piece across its run's normal. The mesh-only plot keeps its lines as they are.
TEST(ModelScene3D, ResultPlotsKeepTheMeshLinesInRunsBySideDirection) {
  test::SceneSetting scene(TwoTetrahedra());
  for (const TPlotType plotType : {ptShadings, ptContourLines, ptGradient, ptNone}) {
    SCOPED_TRACE(EnumName(plotType));
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    scene.SetLegend(0, 0.01, 4);
    scene.Build();
    const TPlotRecLinePieces& lines = *scene.Scene().SoilPlotRecLines();
    ASSERT_EQ(lines.Count(), 6 * 5);
    const std::vector<TFaceLineRun>& runs = lines.FaceLineRuns();
    if (plotType == ptNone) {
      EXPECT_TRUE(runs.empty());
      continue;
    }
    ASSERT_EQ(runs.size(), 6u);
    std::int32_t next = 0;
    for (const TFaceLineRun& run : runs) {
      EXPECT_EQ(run.First, next);
      EXPECT_EQ(run.Count, 5);
      next = run.First + run.Count;
      EXPECT_NEAR(run.Normal.Length(), 1, 1e-9);
      EXPECT_GT(run.Spacing, 0);
      for (std::int32_t i = run.First; i < run.First + run.Count; ++i) {
        const TQvxPointRec along(lines.GetVectorValueAt(6 * i + 3) - lines.GetVectorValueAt(6 * i),
                                 lines.GetVectorValueAt(6 * i + 4) - lines.GetVectorValueAt(6 * i + 1),
                                 lines.GetVectorValueAt(6 * i + 5) - lines.GetVectorValueAt(6 * i + 2));
        EXPECT_NEAR(TQvxPointRec::Dot(along, run.Normal), 0, 1e-6);
      }
    }
    EXPECT_EQ(next, lines.Count());
  }
}

TEST(ModelScene3D, ContourLinesOfALinearFieldAreStraight) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptContourLines);
  // u_x = 0.001 (x + 2y + 3z): its levels are planes, so each contour piece
  // on a side lies at one level.
  scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
    return test::DisplacementAt(ANode, 1).X;
  };
  scene.SetLegend(0, 0.003, 3);
  scene.Build();
  const TPlotRecLinePieces& lines = *scene.Scene().IsoPlotRecLinePieces();
  ASSERT_GT(lines.Count(), 0);
  const float* v = lines.GetVectorPointer();
  for (std::int32_t i = 0; i < lines.Count(); ++i) {
    const float* a = v + 6 * i;
    const double ua = 0.001 * (a[0] + 2 * a[1] + 3 * a[2]);
    const double ub = 0.001 * (a[3] + 2 * a[4] + 3 * a[5]);
    EXPECT_NEAR(ua, ub, 1e-6);
    EXPECT_NEAR(std::fmod(ua + 1e-9, 0.001), 0, 1e-6);
  }
  // Contour lines keep the material faces under them.
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 6 * 4);
}

TEST(ModelScene3D, AResultFilteredElementAndAMissingCornerShowTheMaterial) {
  struct Case {
    const char* Name;
    bool Filter;           // element 2 result-filtered
    bool MissingAtCorner;  // no value at (1, 1, 1), a corner of element 2 only
    std::int32_t MaterialSides;
  };
  for (const Case& c : {Case{"all values", false, false, 0}, Case{"filtered", true, false, 3},
                        Case{"missing corner", false, true, 3}}) {
    SCOPED_TRACE(c.Name);
    test::SceneSetting scene(TwoTetrahedra());
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.SetLegend(0, 0.01, 4);
    if (c.Filter)
      scene.Scene().ResultFilter().AddSoilElemFilter([](const TSoilElem& E) { return E.GlobalID().FValue == 2; });
    if (c.MissingAtCorner)
      scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
        const TQvxPointRec p = ANode.Coord();
        return p.X == 1 && p.Y == 1 && p.Z == 1 ? NAN : test::DisplacementAt(ANode, 1).Length();
      };
    scene.Build();
    // The three outer sides of element 2 all touch (1, 1, 1) in the missing case.
    EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 4 * c.MaterialSides);
    EXPECT_GT(scene.Scene().ContourShadingPlotRecTris()->Count(), 0);
  }
}

// A connectivity plot of a safety calculation greys the soil faces of the clusters that take no part in it (unless
// the view shows inactive clusters as they are); other calculations keep the materials' colours.
TEST(ModelScene3D, ConnectivityPlotsOfASafetyCalculationGreyTheSoilOutsideIt) {
  constexpr TColor kSafetyColour = 0x0A0B0C;
  struct Case {
    const char* Name;
    bool Safety, ShowInactive;
    bool Greyed;
  };
  for (const Case& c : {Case{"safety", true, false, true}, Case{"inactive shown", true, true, false},
                        Case{"no safety", false, false, false}}) {
    SCOPED_TRACE(c.Name);
    test::SceneSetting scene(test::BoxModel({2, 2, 2}, 2));
    scene.Show(scene.Catalogue()->ConnectivityPlot(), ptNone);
    scene.Project().GetColorManager().SetColor(clSafetyNonParticipating, kSafetyColour);
    scene.Display().SetShouldShowInactiveSafetyClusters(c.ShowInactive);
    TDataModel& model = scene.Model();
    model.CalcInfo()->SetCalculationTypeFromPhase(c.Safety ? 303 : 0);
    // The lower cluster (number 1) takes part, the upper one not.
    const TCluster* taking = model.Clusters().Items(0);
    const std::vector<std::int32_t> participating = {1};
    model.SafetyData().Initialize(model.Clusters(), participating, {});
    scene.Build();
    const TPlotRecTris& tris = *scene.Scene().SoilPlotRecTris();
    ASSERT_GT(tris.Count(), 0);
    int greyed = 0;
    for (std::int32_t i = 0; i < tris.Count(); ++i) {
      const bool grey = tris.GetColorAt(i) == kSafetyColour;
      greyed += grey;
      // Only the elements outside the calculation are grey.
      if (grey) {
        EXPECT_NE(tris.GetElementSide(i)->SoilElem()->Cluster(), taking);
      }
    }
    if (c.Greyed) {
      EXPECT_GT(greyed, 0);
      EXPECT_LT(greyed, tris.Count());
    } else {
      EXPECT_EQ(greyed, 0);
    }
  }
}

TEST(ModelScene3D, WithoutAValidRangeAContourPlotShowsTheMaterial) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Results().HiddenByType = [](TContourType) { return true; };
  scene.Build();
  EXPECT_EQ(scene.Display().MinDisplayedValue(), EmptyRangeMinimum);
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), EmptyRangeMaximum);
  EXPECT_EQ(scene.Scene().ContourShadingPlotRecTris()->Count(), 0);
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 6 * 4);
  // Iso areas without a valid range: nothing at all.
  scene.Display().SetPlotType(ptIsoAreas);
  scene.Build();
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0);
  EXPECT_TRUE(scene.Scene().DummyElementSides().empty());
}

TEST(ModelScene3D, FilterShadingLeavesEveryVisibilityAsItWas) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptFilterShading);
  scene.EnableVisibility();
  scene.SetLegend(0, 0.01, 4);
  scene.Display().LegendData().SetIsoValue(-1);  // below every element value
  scene.Hide(&scene.Element(2));
  const auto visibleBefore = std::pair(IsSoilElemVisible(scene.States(), &scene.Element(1)),
                                       IsSoilElemVisible(scene.States(), &scene.Element(2)));
  scene.Build();
  EXPECT_EQ(visibleBefore, std::pair(IsSoilElemVisible(scene.States(), &scene.Element(1)),
                                     IsSoilElemVisible(scene.States(), &scene.Element(2))));
  EXPECT_EQ(visibleBefore, std::pair(true, false));
}

TEST(ModelScene3D, SelectionDrawsOnlyOuterSidesAndNothingWithoutMaterials) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  auto selected = [&] { return scene.PlotData().GetPlotElementList(TPlotRecLayer::layerSelection).Count(); };
  scene.Scene().DrawSelectedSoilElement(&scene.Element(1), TPlotRecLayer::layerSelection, 0xFF);
  EXPECT_EQ(selected(), 3 * 4);
  scene.Flags(geometry_flags::kMaterials, false);
  scene.Scene().DrawSelectedSoilElement(&scene.Element(2), TPlotRecLayer::layerSelection, 0xFF);
  EXPECT_EQ(selected(), 3 * 4);
}

TEST(ModelScene3D, TriangulatedSurfaceAtUndeformedNodes) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  auto mainRecords = [&] { return scene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain).Count(); };
  scene.Build();
  const auto without = mainRecords();
  scene.Model().SetTriangulatedSurfaceArray({1, 2, 3});
  scene.Build();
  // One triangle and its three edges.
  EXPECT_EQ(mainRecords(), without + 4);
}

TEST(ModelScene3D, CrossSectionsOfTheOpenViewsGoIntoThisPlot) {
  // A cross-section view adds its plane; any other view adds nothing.
  class CrossSectionView : public TVisualizationDataView {
  public:
    void CrossSectionToPlotData(TPlotData& APlotData) override { Targets.push_back(&APlotData); }
    std::vector<TPlotData*> Targets;
  };
  test::SceneSetting scene(TwoTetrahedra());
  CrossSectionView section;
  TVisualizationDataView other;
  scene.Scene().DrawCrossSections();  // no view list: nothing
  scene.Scene().SetOpenViews([&] { return std::vector<TVisualizationDataView*>{&other, &section, nullptr}; });
  scene.Scene().DrawCrossSections();
  EXPECT_EQ(section.Targets, std::vector<TPlotData*>{&scene.PlotData()});
}

// The shrunk-element passes (shadings in the model, soil colouring) find their positions in blocks: what they file
// equals a pass on one thread, exploded or not.
TEST(ModelScene3D, ShrunkPassesOnSeveralThreadsEqualTheSingleThreadedOne) {
  struct Case {
    TPlotType Plot;
    double ExplodeFactor;
  };
  auto build = [](bool ASingle, const Case& ACase) {
    test::ScopedToggles toggles;
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", ASingle);
    test::ScopedLoopThreads threads(8);
    test::SceneSetting scene(test::BoxModel({6, 6, 6}, 3));
    scene.Show(scene.Catalogue()->TotalDisplacements(), ACase.Plot);
    scene.Display().SetExplodeFactor(ACase.ExplodeFactor);
    scene.Build();
    std::vector<float> vertices;
    for (const TPlotRecTris* tris : {scene.Scene().ContourShadingPlotRecTris(), scene.Scene().SoilPlotRecTris(),
                                     scene.Scene().QualityPlotRecTris()})
      if (tris) vertices.insert(vertices.end(), tris->GetVectorPointer(), tris->GetVectorPointer() + 9 * tris->Count());
    std::vector<Side> sides;
    for (const auto& side : scene.Scene().DummyElementSides()) sides.push_back({side->ElemNo(), side->Side()});
    return std::make_pair(vertices, sides);
  };
  for (const Case& c :
       {Case{ptShrinkShading, 1.0}, Case{ptShrinkShading, 1.5}, Case{ptSoilFill, 1.0}, Case{ptSoilFill, 1.5}}) {
    SCOPED_TRACE(testing::Message() << EnumName(c.Plot) << ", explode factor " << c.ExplodeFactor);
    const auto single = build(true, c);
    const auto threaded = build(false, c);
    EXPECT_GT(single.first.size(), 0u);
    EXPECT_EQ(single.first, threaded.first);
    EXPECT_EQ(single.second, threaded.second);
  }
}

TEST(ModelScene3D, EmptyModelDrawsNothing) {
  test::SceneSetting scene([](TDataModel& AModel) { AModel.SetIs3D(true); });
  scene.Build();
  EXPECT_TRUE(scene.Scene().DummyElementSides().empty());
  EXPECT_EQ(scene.Scene().SoilPlotRecTris()->Count(), 0);
}

// The passes over the elements run in blocks on several threads; what they
// file equals a pass on one thread, triangle by triangle, stress point by
// stress point and node normal by node normal, exploded or not (positions
// are found in blocks only where that writes nothing shared).
TEST(ModelScene3D, ThreadedBuildEqualsTheSingleThreadedOne) {
  struct Output {
    std::vector<float> Vertices;
    std::vector<Side> Sides;
    std::int32_t MinNode = 0, MaxNode = 0;
    std::vector<std::int32_t> Nodes;
    std::vector<double> Normals;
    std::vector<std::int32_t> StressPoints;
    std::vector<double> StressPointPositions;
    std::vector<std::int32_t> NodeSymbols;
    std::vector<double> NodeSymbolPositions;
  };
  struct Case {
    bool DeformedMesh;
    double ExplodeFactor;
  };
  auto build = [](bool ASingle, const Case& ACase) {
    test::ScopedToggles toggles;
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", ASingle);
    test::ScopedLoopThreads threads(8);
    test::SceneSetting scene(test::BoxModel({6, 6, 6}, 3));
    if (ACase.DeformedMesh) scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    else scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.Display().SetExplodeFactor(ACase.ExplodeFactor);
    scene.Build();
    Output out;
    // The faces drawn: contour bands, or material faces of the mesh.
    const TPlotRecTris& tris =
        ACase.DeformedMesh ? *scene.Scene().SoilPlotRecTris() : *scene.Scene().ContourShadingPlotRecTris();
    out.Vertices.assign(tris.GetVectorPointer(), tris.GetVectorPointer() + 9 * tris.Count());
    for (const auto& side : scene.Scene().DummyElementSides()) out.Sides.push_back({side->ElemNo(), side->Side()});
    out.MinNode = scene.Display().MeshPointNumberMinValue();
    out.MaxNode = scene.Display().MeshPointNumberMaxValue();
    // A collection's symbols: their numbers and positions.
    auto symbols = [](const auto* ACollection, auto ASymbol, std::vector<std::int32_t>& AIDs,
                      std::vector<double>& APositions) {
      for (std::int32_t i = 0; ACollection && i < ACollection->Count(); ++i) {
        const auto& symbol = *ASymbol(*ACollection, i);
        AIDs.push_back(symbol.ID());
        for (const double c : {symbol.Position().X(), symbol.Position().Y(), symbol.Position().Z()})
          APositions.push_back(c);
      }
    };
    symbols(
        scene.PlotData().CurrentNodeCollection(),
        [](const TPlotRecNodeCollection& AList, std::int32_t AIndex) { return AList.GetSymbolNode(AIndex); },
        out.NodeSymbols, out.NodeSymbolPositions);
    symbols(
        scene.PlotData().CurrentStressPointCollection(),
        [](const TPlotRecStressPointCollection& AList, std::int32_t AIndex) { return AList.GetStressPoint(AIndex); },
        out.StressPoints, out.StressPointPositions);
    scene.Scene().BuildNodeList();
    for (const auto& [id, data] : *scene.Scene().NodeDataDictionary()) {
      out.Nodes.push_back(id);
      for (const double c : {data->Normal.X, data->Normal.Y, data->Normal.Z}) out.Normals.push_back(c);
      for (const auto& entry : data->SoilNodeNormalList)
        for (const double c : {entry->Normal.X, entry->Normal.Y, entry->Normal.Z}) out.Normals.push_back(c);
    }
    return out;
  };
  for (const Case& c : {Case{false, 1.0}, Case{false, 1.5}, Case{true, 1.0}}) {
    SCOPED_TRACE(testing::Message() << "deformed mesh " << c.DeformedMesh << ", explode factor " << c.ExplodeFactor);
    const Output single = build(true, c);
    const Output threaded = build(false, c);
    EXPECT_GT(single.Vertices.size(), 0u);
    EXPECT_GT(single.Sides.size(), 0u);
    EXPECT_GT(single.StressPoints.size(), 0u);
    EXPECT_EQ(single.Vertices, threaded.Vertices);
    EXPECT_EQ(single.Sides, threaded.Sides);
    EXPECT_EQ(single.MinNode, threaded.MinNode);
    EXPECT_EQ(single.MaxNode, threaded.MaxNode);
    EXPECT_EQ(single.Nodes, threaded.Nodes);
    EXPECT_EQ(single.Normals, threaded.Normals);
    EXPECT_EQ(single.StressPoints, threaded.StressPoints);
    EXPECT_EQ(single.StressPointPositions, threaded.StressPointPositions);
    EXPECT_GT(single.NodeSymbols.size(), 0u);
    EXPECT_EQ(single.NodeSymbols, threaded.NodeSymbols);
    EXPECT_EQ(single.NodeSymbolPositions, threaded.NodeSymbolPositions);
  }
}

}  // namespace visualization_model_3d_test
}  // namespace qvx
