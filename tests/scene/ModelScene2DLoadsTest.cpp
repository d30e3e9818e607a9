// The 2D model view's loads, boundary conditions and level lines on the strip
// with every load of the shared fixtures: point loads with their moments, line
// and water loads with their outlines, prescribed displacements free in a
// direction, reaction forces, none of them for the new kernel's models, the
// boundary poly-pipes by element side, and the phreatic and frost lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/GenInfo.h"
#include "model/VistarXInMemory.h"
#include "model/datamodel/Structure.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace model_scene_2d_loads_test {

using enum TPlotType;
using enum TContourType;
using enum TStructureType;

// Takes the first structure of the type from the model's list without checking that there is one,
// so the strip must hold at least one load of each type asked for.
TStructure* LoadOf(test::Scene2DSetting& AScene, TStructureType AType) {
  return AScene.Model().GetStructureTypeList(AType).Items(0);
}

// The drawing length of a unit load of the group.
double LoadLength(test::Scene2DSetting& AScene, TScaleGroup AGroup) {
  // Multiplying a load vector by this length gives the drawn offset between the two ends of its
  // arrow. The scale factor is read at the time of the call, and the tests call this after Build.
  return AScene.Model().MeshDiag() * 0.03 * AScene.Display().ScaleFactors().GetScaleFactor(AGroup);
}

// The structures' layer holds the arrows of several loads together, so the colour is what tells
// one kind from another. The order of the records is kept, which lets the tests match arrow i with
// node i.
std::vector<TPlotRecArrow*> ArrowsIn(test::Scene2DSetting& AScene, int AColor) {
  std::vector<TPlotRecArrow*> arrows;
  const TColor color = AScene.Project().GetColorManager().GetColor(AColor);
  for (TPlotRecArrow* arrow : AScene.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures))
    if (arrow->Color() == color) arrows.push_back(arrow);
  return arrows;
}

// Works as ArrowsIn does, but on the main layer, where the outlines lie as plain lines. Here too
// the order is kept: the tests rely on the first and last line being the two ends of the outline.
std::vector<TPlotRecLine*> OutlinesIn(test::Scene2DSetting& AScene, int AColor) {
  std::vector<TPlotRecLine*> lines;
  const TColor color = AScene.Project().GetColorManager().GetColor(AColor);
  for (TPlotRecLine* line : AScene.Records<TPlotRecLine>(TPlotRecLayer::layerMain))
    if (line->Color() == color) lines.push_back(line);
  return lines;
}

// For points computed from a load and a length, where rounding may differ. Arrow ends that lie on
// a node are compared exactly instead.
void ExpectNear(const TQvxPointRec& AActual, const TQvxPointRec& AExpected) {
  EXPECT_NEAR(AActual.X, AExpected.X, 1e-12);
  EXPECT_NEAR(AActual.Y, AExpected.Y, 1e-12);
  EXPECT_NEAR(AActual.Z, AExpected.Z, 1e-12);
}

// The static and the dynamic force are added into one arrow: {0, -10, 0} and {1, 0, 0} give {1,
// -10, 0}. The two moments lie on either side of the limit of 1e-5, so the first pass draws no
// rotation arrow and the second draws one.
TEST(ModelScene2DLoads, PointLoadsPointAtTheirNodeWithMomentsBeyondTheirLimitTurnedRound) {
  for (const double moment : {1e-6, 1e-4}) {
    SCOPED_TRACE(moment);
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.Results().StructureNodeVector = [](TContourType AType, const TStructure*, const TNode&) {
      return AType == ctF ? TQvxPointRec{0, -10, 0} : AType == ctFdyn ? TQvxPointRec{1, 0, 0} : TQvxPointRec{};
    };
    // Captures the moment by reference. That holds because the scene is created inside the loop
    // body and is gone before the loop variable changes.
    scene.Results().StructureNodeValue = [&](TContourType AType, const TStructure*, const TNode&) {
      return AType == ctM ? moment : 0.0;
    };
    scene.Build();
    const TQvxPointRec p = LoadOf(scene, fsPointLoad)->Nodes().Items(0).Coord();
    const std::vector<TPlotRecArrow*> arrows = ArrowsIn(scene, clPointLoad);
    ASSERT_EQ(arrows.size(), 1u);
    // The arrow's head is at the node and its tail lies back along the force, hence the minus
    // sign.
    ExpectNear(arrows[0]->StartPoint(), p - LoadLength(scene, TScaleGroup::sgLoadPoint) * TQvxPointRec{1, -10, 0});
    EXPECT_EQ(arrows[0]->EndPoint(), p);
    const auto rotations = scene.Records<TPlotRecRotationArrow>(TPlotRecLayer::layerStructures);
    ASSERT_EQ(rotations.size(), moment > 1e-5 ? 1u : 0u);
    if (!rotations.empty()) {
      // The drawn value has the opposite sign of the result: a moment of 1e-4 is stored as -1e-4.
      EXPECT_EQ(rotations[0]->Value(), -moment);
    }
  }
}

TEST(ModelScene2DLoads, LineAndWaterLoadsAreOutlinedThroughTheirTails) {
  struct Case {
    const char* Name;
    double Water;  // the water load's length
    std::size_t WaterArrows;
  };
  for (const Case& c : {Case{"water load", 2.0, 3}, Case{"water load below the limit", 0.9e-5, 0}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.Results().StructureNodeVector = [&](TContourType AType, const TStructure*, const TNode& ANode) {
      switch (AType) {
        // The line load grows with x, -1 at x = 0 and -2 at x = 1, so the nodes have arrows of
        // different lengths and a mix-up of their order would show.
        case ctq: return TQvxPointRec{0, -ANode.Coord().X - 1, 0};
        case ctqdyn: return TQvxPointRec{0.5, 0, 0};
        case ctWaterLoad: return TQvxPointRec{0, -c.Water, 0};
        default: return TQvxPointRec{};
      }
    };
    scene.Build();
    const double d = LoadLength(scene, TScaleGroup::sgLoadLine);
    const std::vector<TPlotRecArrow*> lineArrows = ArrowsIn(scene, clLineLoad);
    ASSERT_EQ(lineArrows.size(), 3u);
    const TStructure& line = *LoadOf(scene, fsLineLoad);
    for (std::size_t i = 0; i < 3; ++i) {
      const TQvxPointRec p = line.Nodes().Items(static_cast<std::int32_t>(i)).Coord();
      // Static and dynamic parts are added again. At x = 1 the load is {0.5, -2, 0}, and the tail
      // lies d times that vector back from the node.
      ExpectNear(lineArrows[i]->StartPoint(), p - d * TQvxPointRec{0.5, -p.X - 1, 0});
      EXPECT_EQ(lineArrows[i]->EndPoint(), p);
    }
    const std::vector<TPlotRecLine*> lineOutline = OutlinesIn(scene, clLineLoad);
    // Three tails are joined by two lines. The first starts at the tail of the first arrow and the
    // second ends at the tail of the last, so the outline is open and follows the order of the
    // nodes.
    ASSERT_EQ(lineOutline.size(), 2u);
    EXPECT_EQ(lineOutline[0]->StartPoint(), lineArrows[0]->StartPoint());
    EXPECT_EQ(lineOutline[1]->EndPoint(), lineArrows[2]->StartPoint());
    EXPECT_EQ(lineOutline[0]->LineWidth(), 0);
    // A water load too small everywhere has neither arrows nor an outline.
    EXPECT_EQ(ArrowsIn(scene, clWaterLoad).size(), c.WaterArrows);
    // With a length of 2.0 the water load has three arrows and so two outline lines; with 0.9e-5
    // it has neither.
    EXPECT_EQ(OutlinesIn(scene, clWaterLoad).size(), c.WaterArrows == 0 ? 0u : 2u);
  }
}

// A NAN in the condition marks a direction as free, and the displacement given for that direction
// is then ignored. A node that is free in every direction gets no arrow and no place in the
// outline.
TEST(ModelScene2DLoads, PrescribedDisplacementsPointAwayOnlyInTheirPrescribedDirections) {
  test::Scene2DSetting scene(test::FullStrip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  // The handler below captures this pointer by reference while it is still null. It has to be set
  // before Build, which calls the handler; otherwise the handler would dereference null.
  const TStructure* load = nullptr;
  scene.Results().StructureNodeVector = [&](TContourType AType, const TStructure*, const TNode& ANode) {
    const bool last = ANode == load->Nodes().Items(2);
    switch (AType) {
      // Free in x; the last node free everywhere.
      case ctPrescribedDisplacementCondition: return last ? TQvxPointRec{NAN, NAN, NAN} : TQvxPointRec{NAN, 1, NAN};
      // The x and z parts are not zero on purpose: they must vanish from the arrow because the
      // condition is NAN there, leaving {0, -1, 0}.
      case ctPrescribedDisplacement: return TQvxPointRec{0.5, -1, 0.25};
      default: return TQvxPointRec{};
    }
  };
  load = LoadOf(scene, fsPrediscDispl);
  scene.Build();
  const double d = LoadLength(scene, TScaleGroup::sgPrescDispl);
  const std::vector<TPlotRecArrow*> arrows = ArrowsIn(scene, clPrescribedDisplacements);
  ASSERT_EQ(arrows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TQvxPointRec p = load->Nodes().Items(static_cast<std::int32_t>(i)).Coord();
    // Unlike a point load, whose arrow ends at the node, a prescribed displacement starts at its
    // node and points away from it.
    EXPECT_EQ(arrows[i]->StartPoint(), p);
    ExpectNear(arrows[i]->EndPoint(), p + d * TQvxPointRec{0, -1, 0});
  }
  // The outline joins the heads of the two nodes that take part.
  const std::vector<TPlotRecLine*> outline = OutlinesIn(scene, clPrescribedDisplacements);
  // Two heads need one line. A second line would mean that the free third node had been taken into
  // the outline.
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0]->EndPoint(), arrows[1]->EndPoint());
}

TEST(ModelScene2DLoads, ReactionForcesFollowTheirEntityNotThePrescribedDisplacements) {
  // Declared before the scene, so it is destroyed after it and the toggle stays in place for as
  // long as the scene lives.
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("VISTAR_REACTION_FORCES");
  test::Scene2DSetting scene(test::FullStrip());
  scene.EnableVisibility();
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Results().StructureNodeVector = [](TContourType AType, const TStructure*, const TNode&) {
    return AType == ctReactionForce ? TQvxPointRec{5, 0, 0} : TQvxPointRec{};
  };
  TStructure* load = LoadOf(scene, fsPrediscDispl);
  // With the prescribed displacement hidden, reaction arrows at its nodes can depend only on the
  // visibility of the reaction forces' own entity.
  scene.Hide(load);
  TEntity* reactions = scene.Project().GetModel()->ReactionForces();
  ASSERT_NE(reactions, nullptr);
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    scene.States()->Visibilities().SetState(reactions, shown, true);
    scene.Build();
    // Reaction forces are drawn as point loads.
    const std::vector<TPlotRecArrow*> arrows = ArrowsIn(scene, clPointLoad);
    // One arrow of this colour is there even with the reactions hidden. Showing them adds one more
    // behind it, which is why the reaction is read at index 1.
    ASSERT_EQ(arrows.size(), shown ? 2u : 1u);
    if (!shown) continue;
    const TQvxPointRec p = load->Nodes().Items(0).Coord();
    // The colour is shared with the point loads but the length is not: it comes from the scale
    // group of the reaction forces.
    ExpectNear(arrows[1]->StartPoint(), p - LoadLength(scene, TScaleGroup::sgReactionForce) * TQvxPointRec{5, 0, 0});
    EXPECT_EQ(arrows[1]->EndPoint(), p);
  }
  // The hidden prescribed displacement itself is not drawn.
  EXPECT_TRUE(ArrowsIn(scene, clPrescribedDisplacements).empty());
}

TEST(ModelScene2DLoads, ModelsOfTheNewKernelShowNoLoads) {
  test::Scene2DSetting scene(test::FullStrip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Results().StructureNodeVector = [](TContourType, const TStructure*, const TNode&) {
    return TQvxPointRec{1, 1, 0};
  };
  scene.Build();
  // Makes sure that this scene does show arrows first. Without it the test would also pass for a
  // scene that had no loads to draw.
  EXPECT_FALSE(scene.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures).empty());
  // Giving the model this mesh is the only change between the two builds, so the arrows must
  // disappear because of it.
  scene.Model().SetTessikMesh(AdoptVistarObject<IMesh>(TVistarMemoryMesh::Create()));
  scene.Build();
  EXPECT_TRUE(scene.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures).empty());
  EXPECT_TRUE(scene.Records<TPlotRecRotationArrow>(TPlotRecLayer::layerStructures).empty());
}

TEST(ModelScene2DLoads, BoundariesArePolyPipesPerElementSideWithTheirFlags) {
  struct Case {
    const char* Name;
    int Flag;
    int Color;
    TPlotRecLayer Layer;
    std::size_t Pipes;
  };
  // A side of five nodes gives four pipes. Twelve numbers hold two whole sides, hence 8 pipes; an
  // unknown number takes one node out of the first side, which leaves 3 + 4 = 7.
  for (const Case& c :
       {Case{"closed", model_2d_flags::kClosedBoundary, clBoundaryClosed, TPlotRecLayer::layerGeo, 8},
        Case{"closed, a number the mesh lacks", model_2d_flags::kClosedBoundary, clBoundaryClosed,
             TPlotRecLayer::layerGeo, 7},
        Case{"closed off", 0, clBoundaryClosed, TPlotRecLayer::layerGeo, 0},
        Case{"seepage", model_2d_flags::kSeepageBoundary, clBoundarySeepage, TPlotRecLayer::layerGeo, 2},
        Case{"viscous by fixities", model_2d_flags::kFixities, clViscousBoundary, TPlotRecLayer::layerMain, 2},
        Case{"viscous", model_2d_flags::kViscousBoundary, clViscousBoundary, TPlotRecLayer::layerMain, 2}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    TDataModel& model = scene.Model();
    TBoundaryConditions& boundaries = model.BoundaryConditions();
    if (c.Color == clBoundaryClosed) {
      // Sides of five nodes (15-node elements): two whole sides of the twelve numbers, the last two dropped.
      model.GenInfo()->SetNrSideNodes(5);
      boundaries.ClosedNodes().Clear();
      for (std::int32_t n = 1; n <= 12; ++n) boundaries.ClosedNodes().Add(n == 3 && c.Pipes == 7 ? 99999 : n);
    }
    // The strip's seepage nodes serve as viscous nodes too, so both kinds of boundary expect the
    // same two pipes.
    if (c.Color == clViscousBoundary) boundaries.ViscousNodes().AddArray(boundaries.SeepageNodes().ToArray());
    // A flag of 0 stands for the case in which nothing is switched on.
    if (c.Flag != 0) scene.Flags(c.Flag, true);
    scene.Build();
    std::vector<TPlotRecPipe*> pipes;
    const TColor color = scene.Project().GetColorManager().GetColor(c.Color);
    for (TPlotRecPipe* pipe : scene.Records<TPlotRecPipe>(c.Layer))
      if (pipe->Color() == color) pipes.push_back(pipe);
    ASSERT_EQ(pipes.size(), c.Pipes);
    if (pipes.empty()) continue;
    EXPECT_EQ(pipes[0]->LineWidth(), 3.0);
    if (c.Pipes == 7) {
      // The unknown number is left out of its side, which goes on with the next node.
      EXPECT_EQ(pipes[1]->EndPoint(), model.Nodes().Get(4).Coord());
      // With number 3 unknown the first side runs 1-2, 2-4, 4-5, so the second side starts at pipe
      // 3 instead of pipe 4.
      EXPECT_EQ(pipes[3]->StartPoint(), model.Nodes().Get(6).Coord());
    } else if (c.Color == clBoundaryClosed) {
      // Node 5 ends the first side; node 6 starts the second.
      EXPECT_EQ(pipes[3]->EndPoint(), model.Nodes().Get(5).Coord());
      EXPECT_EQ(pipes[4]->StartPoint(), model.Nodes().Get(6).Coord());
      // The last pipe ends at node 10, so nodes 11 and 12, which do not fill a side, are not
      // drawn. No pipe joins nodes 5 and 6 either.
      EXPECT_EQ(pipes[7]->EndPoint(), model.Nodes().Get(10).Coord());
    }
  }
}

TEST(ModelScene2DLoads, PhreaticAndFrostLinesStayUndeformedWithTheirFlags) {
  for (const bool flags : {true, false}) {
    SCOPED_TRACE(flags);
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.Model().GenInfo()->SetUnitTemp("K");
    test::UseWaterTable(scene.Model(), scene.Results(), 0.4);
    // Copied before the handler is replaced, and captured by value below. A reference to the
    // member would make the new handler call itself without end.
    auto water = scene.Results().SoilNodeValue;
    scene.Results().SoilNodeValue = [water](TContourType AType, const TSoilElem* AElement, const TNode& ANode) {
      // The temperature is 273.15 K exactly at x = 0.3, where the frost line is expected, and
      // differs by 10 K per unit of x to both sides.
      return AType == ctTemperature ? 273.15 + 10 * (ANode.Coord().X - 0.3) : water(AType, AElement, ANode);
    };
    scene.Flags(geometry_flags::kPhreaticLevel, flags);
    scene.Flags(model_2d_flags::kFrostSurface, flags);
    scene.Build();
    double phreatic = 0, frost = 0;
    const TColorManager& colors = scene.Project().GetColorManager();
    for (const TPlotRecPipe* pipe : scene.Records<TPlotRecPipe>(TPlotRecLayer::layerGeo)) {
      // Lengths are added up, so the check does not depend on how many pieces a line is cut into
      // at the element sides.
      const double length = TQvxPointRec::Distance(pipe->StartPoint(), pipe->EndPoint());
      if (pipe->Color() == colors.GetColor(clPhreaticLevelContour)) {
        EXPECT_NEAR(pipe->StartPoint().Y, 0.4, 1e-12);
        EXPECT_NEAR(pipe->EndPoint().Y, 0.4, 1e-12);
        EXPECT_EQ(pipe->LineWidth(), 2.0);
        phreatic += length;
      } else if (pipe->Color() == colors.GetColor(clFrostLine)) {
        EXPECT_NEAR(pipe->StartPoint().X, 0.3, 1e-12);
        frost += length;
      }
    }
    // Across the strip and up its height, where the mesh itself is drawn moved.
    EXPECT_NEAR(phreatic, flags ? 2.0 : 0.0, 1e-12);
    EXPECT_NEAR(frost, flags ? 1.0 : 0.0, 1e-12);
  }
}

}  // namespace model_scene_2d_loads_test
}  // namespace qvx
