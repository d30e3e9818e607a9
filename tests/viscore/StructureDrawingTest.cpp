// The structures every scene draws: colours by state, type and material,
// both sides of added masses and discontinuities, outlines by flag, nodes,
// loads only for the call types that carry them with their lengths by the
// magnitude extents, the connection builders and their factory, and bad
// structures that raise instead of drawing half.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureForces.h"
#include "runtime/Exceptions.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/StructureConnectionBuilders.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace structure_drawing_test {

using Kind = test::FakeVisualizationProject::ModelKind;
using enum TStructureType;
namespace sdf = structure_drawing_flags;

// Draws single structures, loads and connections of a small fake model and checks the records they
// leave behind. A derived scene opens the triangle and line records kept per structure type, while
// pipes, arrows, symbols and arcs are found by searching a plot layer. The fixture fills the
// model's type lists before it initializes the scene and creates the records. A structure added
// later needs the lists filled and the scene initialized again. Tests change flags, materials,
// extents or freedoms between construction and drawing, so these must take effect when the draw
// call runs.
class TStructureScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;
  TPlotRecTris& Tris(TStructureType AType) const { return *FStructRecTris[Ord(AType)]; }
  TPlotRecLinePieces& Lines(TStructureType AType) const { return *FStructRecLines[Ord(AType)]; }

protected:
  // Empty, so that neither override draws and a test's own calls account for the records it
  // counts.
  void DoInitialize() override {}
  void BuildScene() override {}
};

struct Scene {
  // The order matters: the type lists are filled before the scene is initialized, and the plot
  // data is attached before records are created. The node collection is added last, to the
  // structures layer.
  explicit Scene(Kind AKind = Kind::TwoTetrahedra) : Setting(AKind) {
    Model().FillStructureTypeList();
    S.SetPlotData(&PlotData);
    S.Initialize();
    S.CreatePlotRecords();
    PlotData.AddNodeCollection(TPlotRecLayer::layerStructures, false);
  }
  TDataModel& Model() { return *Setting.Project().GetDataModel(); }
  // Needs at least one structure of the type in the model, since it takes item 0 without checking.
  TStructure& First(TStructureType AType) { return *Model().GetStructureTypeList(AType).Items(0); }
  TColor Color(int AIndex) { return Setting.Project().GetColorManager().GetColor(AIndex); }
  TFlagManager& Flags() { return Setting.Display().FlagManager(); }
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    // Keeps the layer's order, which tests rely on when they index the result. The pointers are
    // borrowed from the plot data, so they must be fetched again after the layer is cleared.
    std::vector<T*> result;
    for (TPlotRec* record : PlotData.GetPlotElementList(ALayer))
      if (auto* typed = dynamic_cast<T*>(record)) result.push_back(typed);
    return result;
  }
  // Adds the structure to the model's lists; the model owns it.
  template <class T>
  T& Add(std::unique_ptr<T> AStructure) {
    // The reference is taken before the move, because the pointer is empty afterwards. The object
    // itself stays where it is, so the reference remains good while the model keeps it.
    T& s = *AStructure;
    Model().StructureList().Add(std::move(AStructure));
    // The new structure has to enter the per-type lists, and the scene is initialized again on the
    // changed model, before it can be drawn by type.
    Model().FillStructureTypeList();
    S.Initialize();
    return s;
  }

  test::ContourSetting Setting;
  TPlotData PlotData;
  // Last of the members, so the display, project and plot data it points to exist before it and
  // are destroyed after it.
  TStructureScene S{&Setting.Display(), &Setting.Project(), nullptr};
};

TEST(StructureDrawingTest, PlateColourFollowsStateMaterialAndType) {
  Scene scene;
  TStructure& plate = scene.First(fsPlate);
  // The second argument states whether the structure counts as active; it decides here although
  // the plate itself is enabled. GetStructureColor below follows the plate's own state instead.
  EXPECT_EQ(scene.S.GetStructureBaseColor(plate, false), scene.Color(clInactiveStructure));
  plate.SetEnabled(false);
  EXPECT_EQ(scene.S.GetStructureColor(plate), scene.Color(clInactiveStructure));
  plate.SetEnabled(true);
  // Without a plate material: the type colour.
  EXPECT_EQ(scene.S.GetStructureBaseColor(plate, true), scene.Color(clPlate));
  // The drawn colour is the muted form of the base colour for a plate that is enabled.
  EXPECT_EQ(scene.S.GetStructureColor(plate), MuteColor(scene.Color(clPlate)));
  // With one: the material's colour.
  static const ClassInfo plateClass{"TQvxPlateMaterialX", &test::FakeMaterialClasses().MaterialXBase};
  auto* list = dynamic_cast<TOwningMaterialXList*>(scene.Model().MaterialXList());
  // Adding a material needs the owning kind of list, so the test stops if the fixture holds
  // another.
  ASSERT_NE(list, nullptr);
  list->Add(std::make_unique<test::TFakeMaterialX>("Wall", 0x123456, &plateClass));
  plate.SetMaterialID(1);
  EXPECT_EQ(scene.S.GetStructureBaseColor(plate, true), 0x123456);
}

TEST(StructureDrawingTest, InterfaceNeverTakesAMaterialColour) {
  Scene scene;
  TStructure& interface = scene.First(fsInterface);
  interface.SetMaterialID(1);  // soil "Sand" in the list
  EXPECT_EQ(scene.S.GetStructureBaseColor(interface, true), scene.Color(clInterface));
  // The drawn colour of an interface is a palette entry of its own, not the muted base colour as
  // for a plate.
  EXPECT_EQ(scene.S.GetStructureColor(interface), scene.Color(clInterfaceDeformed));
}

TEST(StructureDrawingTest, DiscontinuityIsDrawnOnBothNodeSides) {
  Scene scene;
  TStructure& disc = scene.First(fsDiscontinuity3D);
  // The expected numbers come from the shape data, so the test does not depend on how many faces
  // the element is split into.
  const int faces = disc.ShapeData()->GetNrFaces();
  scene.Flags().AddGeometryFlag(sdf::kElementContours);
  scene.S.DrawPlaneStructures(fsDiscontinuity3D);
  EXPECT_EQ(scene.S.Tris(fsDiscontinuity3D).Count(), 2 * faces);
  // The outline is doubled like the faces, once for either side, and needs the contour flag set
  // above.
  EXPECT_EQ(scene.S.Lines(fsDiscontinuity3D).Count(), 2 * disc.ShapeData()->GetNrOutSideContour());
  std::vector<TNode> nodes;
  TVisualizationBase::EnumerateNodes(disc, true, [&](const TNode& N) { nodes.push_back(N); });
  EXPECT_EQ(nodes.size(), 2 * static_cast<std::size_t>(disc.Nodes().Count()));
  // The list runs through the ordinary nodes first and then the opposite side, so its last entry
  // is the last node of that second side.
  EXPECT_EQ(nodes.back(), disc.GetNodesW(disc.Nodes().Count() - 1));
}

TEST(StructureDrawingTest, OutlinesAndInsideLinesFollowTheirFlags) {
  Scene scene;
  // Starts with both contour flags off and materials on: faces are filled, but no line may appear.
  scene.Flags().RemoveGeometryFlag(sdf::kElementContours);
  scene.Flags().AddGeometryFlag(sdf::kMaterials);
  scene.Flags().RemoveGeometryFlag(sdf::kElementDeformationContours);
  scene.S.DrawPlaneStructures(fsPlate);
  EXPECT_GT(scene.S.Tris(fsPlate).Count(), 0);
  EXPECT_EQ(scene.S.Lines(fsPlate).Count(), 0);
  scene.Flags().AddGeometryFlag(sdf::kElementDeformationContours);
  scene.S.DrawPlaneStructures(fsPlate);
  const int insideFaces = scene.First(fsPlate).ShapeData()->GetNrInsideFaces();
  // Three edges for each inside face. The first draw call left no lines, so the count belongs to
  // the second.
  EXPECT_EQ(scene.S.Lines(fsPlate).Count(), 3 * insideFaces);
}

TEST(StructureDrawingTest, AddedMassIsDrawnTwiceEachSideInItsOwnColour) {
  Scene scene;
  auto mass = std::make_unique<TStructureAddedMass3D>(1, 6);
  // Six nodes going round a right triangle with legs of 1, corners and edge midpoints in turn.
  test::SetStructureNodes(scene.Model().Nodes(), *mass,
                          {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}, {0, 0.5, 0}});
  // The axes are set up after the nodes are in place and before the mass is added to the model.
  mass->InitializeLocalAxes();
  // An infinite value switches the negative side off. That side is still drawn, in the inactive
  // colour, so the opposite side must still be reported.
  mass->SetNegativeWBL(INFINITY);  // the negative side disabled
  TStructureAddedMass3D& m = scene.Add(std::move(mass));
  const TStructureSides sides = scene.S.GetStructureSides(m);
  ASSERT_TRUE(sides.HasOppositeSide);
  // The two sides are set apart by an offset; with a length of zero they would lie in the same
  // plane.
  EXPECT_GT(sides.Offset.Length(), 0);
  EXPECT_EQ(sides.OppositeSideColor, scene.Color(clInactiveStructure));
  scene.S.DrawPlaneStructures(fsAddedMass);
  const TPlotRecTris& tris = scene.S.Tris(fsAddedMass);
  ASSERT_EQ(tris.Count(), 2 * m.ShapeData()->GetNrFaces());
  // Triangle 0 carries the mass's own side and triangle 1 the opposite one, so the two sides can
  // be told apart by colour.
  EXPECT_EQ(tris.GetColorAt(0), sides.Color);
  EXPECT_EQ(tris.GetColorAt(1), scene.Color(clInactiveStructure));
}

TEST(StructureDrawingTest, LineStructureWithOneNodeDrawsNoPipe) {
  Scene scene;
  auto beam = std::make_unique<TStructureBeam>(7);
  // A single node gives the pipe no second end, so there is no segment to draw and the layer must
  // stay free of pipes.
  test::SetStructureNodes(scene.Model().Nodes(), *beam, {{3, 3, 3}});
  scene.Add(std::move(beam));
  scene.S.DrawLineStructures(fsBeam);
  EXPECT_TRUE(scene.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).empty());
}

TEST(StructureDrawingTest, LoadsAndConnectionsOnlyForTheCallTypesThatCarryThem) {
  struct Case {
    TCallType CallType;
    bool Loads;
  };
  for (const Case& c : {Case{TCallType::cltGeneratedMesh, false}, Case{TCallType::cltMeshPointSelection, false},
                        Case{TCallType::cltWaterPreview, true}, Case{TCallType::cltPreview, true},
                        Case{TCallType::cltCalculationResults, true}, Case{TCallType::cltCurveResults, false},
                        Case{TCallType::cltPreviewIntermediateResults, true}}) {
    Scene scene;
    // Set after the scene has been initialized, so the call type must be looked at while drawing.
    scene.Model().SetCallType(c.CallType);
    scene.S.DrawStructures();
    // Arrows in the main layer stand for the loads here; the structures themselves go to other
    // records and are checked below for all call types.
    const bool arrows = !scene.Records<TPlotRecArrow>(TPlotRecLayer::layerMain).empty();
    EXPECT_EQ(arrows, c.Loads) << Ord(c.CallType);
    // Line and plane structures always.
    EXPECT_GT(scene.S.Tris(fsPlate).Count(), 0);
    EXPECT_FALSE(scene.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).empty());
  }
}

TEST(StructureDrawingTest, ScaledLengthPlacesAValueBetweenTheExtents) {
  Scene scene;
  const double D = scene.Model().MeshDiag();
  const double k = scene.Setting.Display().ScaleFactors().GetScaleFactor(TScaleGroup::sgLoadPoint);
  struct Case {
    double Min, Max, Value, Expected;
  };
  // The length is (value - min) / (max - min) of the full length 0.05 * D * max * k. For 2, 10 and
  // 6 that is 4 / 8, half the full length. Equal extents would divide by zero, so they count as
  // full length, and a value of 20 above the maximum of 10 is held at it.
  for (const Case& c :
       {Case{2, 10, 10, 0.05 * D * 10 * k},                                        // the largest: full length
        Case{2, 10, 2, 0.0},                                                       // the smallest of differing extents
        Case{2, 10, 6, 0.5 * 0.05 * D * 10 * k}, Case{5, 5, 5, 0.05 * D * 5 * k},  // all equal: full length
        Case{0, 0, 0, 0.0},                                                        // no extents: nothing (not NaN)
        Case{2, 10, 20, 0.05 * D * 10 * k}}) {                                     // clamped
    TMagnitudeExtents extents;
    extents.SetMinimum(TMagnitudeType::mtPointLoad, c.Min);
    extents.SetMaximum(TMagnitudeType::mtPointLoad, c.Max);
    // The extents are replaced for each case in the same scene, so the length must be worked out
    // from the model's current ones.
    scene.Model().SetMagnitudeExtents(extents);
    const double length = scene.S.ScaledLength(c.Value, TMagnitudeType::mtPointLoad, TScaleGroup::sgLoadPoint);
    EXPECT_NEAR(length, c.Expected, 1e-12) << c.Min << " " << c.Max << " " << c.Value;
  }
}

TEST(StructureDrawingTest, ZeroExtentsDrawLoadsWithoutLength) {
  Scene scene;
  // Default extents give the loads no range to scale by; the arrows must then shrink to a point
  // with finite ends rather than pass a division by zero on to the plot.
  scene.Model().SetMagnitudeExtents({});
  scene.S.DrawPointLoads();
  for (const TPlotRecArrow* arrow : scene.Records<TPlotRecArrow>(TPlotRecLayer::layerMain)) {
    const TQvxPointRec d = arrow->EndPoint() - arrow->StartPoint();
    EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Y) && std::isfinite(d.Z));
    EXPECT_NEAR(d.Length(), 0, 1e-12);
  }
}

TEST(StructureDrawingTest, MoreForcesThanNodesRaisesTheRangeError) {
  Scene scene;
  // Forces are added until there is one more than there are nodes: a load with 3 nodes gets 4. The
  // last force has no node to be drawn at.
  TStructure& load = scene.First(fsLineLoad);
  while (load.Forces().Count() <= load.Nodes().Count()) load.Forces().Add(std::make_unique<TStructureForces>(1, &load));
  EXPECT_THROW(scene.S.DrawLineLoads(), EArgumentOutOfRangeException);
}

TEST(StructureDrawingTest, ConnectionFactoryNamesTheClassWithoutBuilder) {
  Scene scene;
  const TPlotDataBuilderConnectionsFactory factory(scene.S);
  try {
    // A plate is no connection, so no builder fits it. The exception is caught by hand because its
    // text is checked too, which must name the structure's class.
    factory.GetBuilder(scene.First(fsPlate));
    FAIL() << "no builder expected";
  } catch (const EPlotDataBuilderNotFound& e) {
    EXPECT_EQ(std::string(e.what()), "No TPlotDataBuilder-class found for '" + scene.First(fsPlate).ClassName() + "'");
  }
}

TEST(StructureDrawingTest, PlatePlateConnectionIn2DDrawsBothNodeSymbols) {
  Scene scene(Kind::TriangleStrip);
  // One connection in the model, so the two symbols below are the two ends of the same pair.
  ASSERT_EQ(scene.Model().GetStructureTypeList(fsHingePoint).Count(), 1);
  scene.S.DrawConnections();
  const auto symbols = scene.Records<TPlotRecSymbol>(TPlotRecLayer::layerAboveStructures);
  ASSERT_EQ(symbols.size(), 2u);
  // The leading node comes first and the slave second, each in its own colour.
  EXPECT_EQ(symbols[0]->Color(), scene.Color(clConnectionLeading));
  EXPECT_EQ(symbols[1]->Color(), scene.Color(clConnectionSlave));
}

// A beam-plate joint on the plate's first node, the beam running away from it.
struct BeamPlateJoint {
  explicit BeamPlateJoint(Scene& AScene, bool ACustomInTheMiddle = false) {
    TStructure& plate = AScene.First(fsPlate);
    auto beam = std::make_unique<TStructureBeam>(9);
    // The beam starts exactly at the plate's node and runs down to 1 below it, with its middle
    // node at 0.5.
    const TQvxPointRec at = plate.Nodes().Items(0).Coord();
    test::SetStructureNodes(AScene.Model().Nodes(), *beam,
                            {at, at + TQvxPointRec{0, 0, -0.5}, at + TQvxPointRec{0, 0, -1}});
    TStructureBeam& b = AScene.Add(std::move(beam));
    auto joint = std::make_unique<TStructureConnectionBeamPlate>();
    // The pair joins the plate's first node to the beam's end, or on request to its middle node,
    // index 1 of 3.
    auto pair =
        std::make_unique<TConnectionNodePair>(plate.Nodes().Items(0), b.Nodes().Items(ACustomInTheMiddle ? 1 : 0));
    // The pair is given nodes only, so the two structures they belong to are set separately: the
    // plate as reference, the beam as custom part.
    pair->ReferencePart = &plate;
    pair->CustomPart = &b;
    // Kept as a plain pointer before ownership moves to the joint, so that a test can change the
    // freedoms later. It is valid as long as the model holds the joint.
    Pair = pair.get();
    joint->ConnectionNodePairs().Add(std::move(pair));
    Joint = &AScene.Add(std::move(joint));
  }
  TStructureConnectionBeamPlate* Joint = nullptr;
  TConnectionNodePair* Pair = nullptr;
};

TEST(StructureDrawingTest, BeamPlateJointShowsFixedFreedomsGreyAndFreeOnesInAxisColours) {
  Scene scene;
  BeamPlateJoint joint(scene);
  // One builder serves the whole test: flags and freedoms changed between its calls must show up
  // in the next AddPlotData.
  TConnectionBeamPlateBuilder builder(scene.S, *joint.Joint);
  // Without hinges only the node symbols.
  builder.AddPlotData();
  EXPECT_TRUE(scene.Records<TPlotRecArrow>(TPlotRecLayer::layerAboveStructures).empty());
  scene.Flags().AddGeometryFlag(sdf::kHinge);
  builder.AddPlotData();
  auto arrows = scene.Records<TPlotRecArrow>(TPlotRecLayer::layerAboveStructures);
  // One arrow for each translation, and further down one arc for each rotation. The call without
  // the hinge flag added none, so the three are from the second call.
  ASSERT_EQ(arrows.size(), 3u);
  for (const TPlotRecArrow* arrow : arrows) {
    EXPECT_EQ(arrow->Color(), scene.Color(clInactiveStructure));
    EXPECT_TRUE(arrow->UseSymbolSize());
    EXPECT_NEAR((arrow->EndPoint() - arrow->StartPoint()).Length(), 0.25, 1e-12);
  }
  // Axis 1 points from the joint along the beam.
  const TQvxPointRec along = arrows[0]->EndPoint() - arrows[0]->StartPoint();
  // The beam runs towards negative z, so the whole arrow length of 0.25 falls on that axis.
  EXPECT_NEAR(along.Z, -0.25, 1e-9);
  EXPECT_EQ(scene.Records<TPlotRecTorusSegmentWithArrows>(TPlotRecLayer::layerAboveStructures).size(), 3u);
  // Indices count from 0 while the axis colours count from 1: freeing translation 1 colours the
  // second arrow with clAxes2, and freeing rotation 2 the third arc with clAxes3.
  joint.Pair->TranslationFreedom.SetItem(1, 1);
  joint.Pair->RotationFreedom.SetItem(2, 1);
  // The builder appends to the layer, so without clearing there would be six arrows. Pointers
  // fetched earlier are not used after this.
  scene.PlotData.GetPlotElementList(TPlotRecLayer::layerAboveStructures).Clear();
  builder.AddPlotData();
  arrows = scene.Records<TPlotRecArrow>(TPlotRecLayer::layerAboveStructures);
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_EQ(arrows[1]->Color(), scene.Color(clAxes2));
  const auto arcs = scene.Records<TPlotRecTorusSegmentWithArrows>(TPlotRecLayer::layerAboveStructures);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_EQ(arcs[2]->Color(), scene.Color(clAxes3));
}

TEST(StructureDrawingTest, BeamPlateJointInTheMiddleOfTheBeamDrawsNothing) {
  Scene scene;
  BeamPlateJoint joint(scene, true);
  // Hinges are switched on, so it is the position of the joint and not the flag that keeps them
  // away.
  scene.Flags().AddGeometryFlag(sdf::kHinge);
  const auto before = scene.PlotData.GetPlotElementList(TPlotRecLayer::layerAboveStructures).Count();
  TConnectionBeamPlateBuilder(scene.S, *joint.Joint).AddPlotData();
  // Compares the whole layer, so even the node symbols must be left out.
  EXPECT_EQ(scene.PlotData.GetPlotElementList(TPlotRecLayer::layerAboveStructures).Count(), before);
}

TEST(StructureDrawingTest, PlatePlateJointHidesFixedFreedomsAndCoincidingCustomPipes) {
  Scene scene;
  TStructure& plate = scene.First(fsPlate);
  auto joint = std::make_unique<TStructureConnectionPlatePlate>();
  for (int i : {0, 1, 2}) {
    // The same node on both sides of the pair, so the leading and the custom line coincide.
    auto pair = std::make_unique<TConnectionNodePair>(plate.Nodes().Items(i), plate.Nodes().Items(i));
    pair->ReferencePart = &plate;
    pair->CustomPart = &plate;
    joint->ConnectionNodePairs().Add(std::move(pair));
  }
  TStructureConnectionPlatePlate& j = scene.Add(std::move(joint));
  scene.Flags().AddGeometryFlag(sdf::kHinge);
  TConnectionPlatePlateBuilder builder(scene.S, j);
  const auto groups = builder.GroupConnectionNodePairsByPlate();
  // All three pairs refer to the same plate and so form one group.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].second.size(), 3u);
  builder.AddPlotData();
  const auto pipes = scene.Records<TPlotRecPipe>(TPlotRecLayer::layerAboveStructures);
  // Three nodes in a row are joined by two pipes. A second pair of pipes for the custom side would
  // cover them, so only the leading colour appears.
  ASSERT_EQ(pipes.size(), 2u);
  for (const TPlotRecPipe* pipe : pipes) EXPECT_EQ(pipe->Color(), scene.Color(clConnectionLeading));
  // The freedoms are left fixed, and a fixed one is not drawn here even with the hinge flag set,
  // unlike the grey arrows of the beam-plate joint.
  EXPECT_TRUE(scene.Records<TPlotRecArrow>(TPlotRecLayer::layerAboveStructures).empty());
  EXPECT_TRUE(scene.Records<TPlotRecTorusSegmentWithArrows>(TPlotRecLayer::layerAboveStructures).empty());
}

TEST(StructureDrawingTest, WaterLoadOutlineGetsTheCrossingsWhereThePressureChangesSign) {
  struct Case {
    std::vector<double> Pressures;
    int Arrows;
    int OutlineLines;
  };
  // In the first case the sign changes between nodes 1 and 2 and between 3 and 4. The four
  // negative nodes get the arrows; with the two crossings they make six corners, closed by six
  // lines. In the second case no pressure is negative, so neither arrows nor outline appear.
  for (const Case& c : {Case{{-1, -1, 1, 1, -1, -1}, 4, 6}, Case{{0, 1, 2, 0, 1, 2}, 0, 0}}) {
    Scene scene;
    TStructure& load = scene.First(fsWDistLoad);
    // The pressure lists have six entries, one for each node.
    ASSERT_EQ(load.Nodes().Count(), 6);
    auto& results = scene.Setting.Results().Last();
    results.StructureNodeValue = [&](TContourType, const TStructure* S, const TNode& N) {
      // The pressure is looked up by the node's position in the load, so the node must belong to
      // that structure.
      return c.Pressures[static_cast<std::size_t>(S->Nodes().IndexOf(N))];
    };
    // The direction is the same everywhere, so the cases differ in their pressures alone.
    results.StructureNodeVector = [](TContourType, const TStructure*, const TNode&) { return TQvxPointRec{0, 0, -1}; };
    scene.S.DrawWaterLoads();
    EXPECT_EQ(scene.Records<TPlotRecArrow>(TPlotRecLayer::layerMain).size(), static_cast<std::size_t>(c.Arrows));
    EXPECT_EQ(scene.Records<TPlotRecLine>(TPlotRecLayer::layerMain).size(), static_cast<std::size_t>(c.OutlineLines));
  }
}

}  // namespace structure_drawing_test
}  // namespace qvx
