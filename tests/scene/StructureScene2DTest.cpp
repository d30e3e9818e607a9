// The 2D structure scene builder: the shown structures, the scene fill and its
// dispatch over the diagram styles, the node positions, the legend range, the
// plotted values, picks and annotation offsets, on the strip's plates,
// interfaces, discontinuity, embedded pile rows and anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/QvxIntegerList.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/StructureInterface.h"
#include "runtime/Exceptions.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace structure_scene_2d_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;
using enum TContourType;

// The pipes, arrows and the texts counted as markers are read from this layer. Fixities, model
// axes and cluster borders are on others and do not disturb those counts.
constexpr auto kStructures = TPlotRecLayer::layerStructures;
// The strip's list: plates 1 and 2, interfaces 1 and 2, the discontinuity, the
// plate connection, pile rows 1 and 2 and the anchor.
constexpr std::int32_t kPlate1 = 0, kPlate2 = 1, kInterface1 = 2, kDiscontinuity = 4, kPileRow1 = 6;

// An absolute tolerance on the distance, since the expected positions are sums and products in
// floating point.
bool Near(const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Distance(A, B) < 1e-9; }

// A hit stores its component type as an integer, so the enumerator's ordinal is converted before
// it is assigned.
std::int32_t Component(TModelComponentType AType) { return static_cast<std::int32_t>(Ord(AType)); }

// The strip's view with an item of the 2D axial force, its envelope, and the relative displacement 1.
struct Strip : test::StructureScene2DSetting {
  explicit Strip(TModelComponentSet ATypes = {esPlate}) : StructureScene2DSetting(test::StripWithStructures(), ATypes) {
    Force = Catalogue()->Add(
        test::MakeImageItem(900, "Axial force N", {ct2DNx}, false, TScaleGroup::sgStructuralForcesNormalForce));
    // An envelope item carries three contour types, the plain force followed by its minimum and
    // maximum. The envelope plot types take their range from the last two.
    Envelope = Catalogue()->Add(test::MakeImageItem(901, "Axial force N envelope",
                                                    {ct2DNx, ct2DNx_EnvelopeMin, ct2DNx_EnvelopeMax}, false,
                                                    TScaleGroup::sgStructuralForcesNormalForce));
    Relative = Catalogue()->Add(
        test::MakeImageItem(902, "Relative displacement 1", {ctUrel1}, false, TScaleGroup::sgTotalDisplacement));
  }
  // The node values 1 + x + y whatever the contour type.
  void LinearValues() {
    Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
      return 1 + ANode.Coord().X + ANode.Coord().Y;
    };
  }
  // A plate with three nodes has two segments and is drawn with one pipe for each, so two pipes
  // stand for one plate.
  std::vector<TPlotRecPipe*> Pipes() { return Records<TPlotRecPipe>(kStructures); }
  // The texts on this layer are the minus and plus signs at the smallest and largest value.
  std::vector<TPlotRecText*> Markers() { return Records<TPlotRecText>(kStructures); }
  TReportInformation* Force = nullptr;
  TReportInformation* Envelope = nullptr;
  TReportInformation* Relative = nullptr;
};

TEST(StructureScene2D, TheShownStructuresFollowTheIndicesARepeatedOneTwiceAndAPlaceOutsideTheListIsAnError) {
  Strip scene;
  scene.ShowStructures({kDiscontinuity, kPlate1, kDiscontinuity});
  const std::vector<TStructure*> expected = {&scene.Structure(kDiscontinuity), &scene.Structure(kPlate1),
                                             &scene.Structure(kDiscontinuity)};
  ASSERT_EQ(scene.Scene().Structures(), expected);
  EXPECT_EQ(scene.Scene().GetFirstStructure(), &scene.Structure(kDiscontinuity));
  // Each shown structure has a dummy element side that refers back to it. The discontinuity is in
  // the list twice, and the lookup by structure must still find its side.
  for (TStructure* structure : scene.Scene().Structures()) {
    ASSERT_NE(scene.Scene().GetDummyElementSide(structure), nullptr);
    EXPECT_EQ(scene.Scene().GetDummyElementSide(structure)->Structure(), structure);
  }
  // The discontinuity is drawn twice: two segments each time, the plate's two once.
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
  scene.Build();
  EXPECT_EQ(scene.Pipes().size(), 6u);
  // The two nearest invalid places, one before the first structure and one past the last.
  for (const std::int32_t outside : {-1, scene.Model().StructureList().Count()}) {
    SCOPED_TRACE(outside);
    TQvxIntegerList indices;
    // A valid index precedes the bad one. The old list must survive the exception complete, so the
    // new list may not replace it, even in part, before all indices have been checked.
    indices.AddArray({kPlate2, outside});
    EXPECT_THROW(scene.Scene().CreateElementsFromStructureIndices(indices), EArgumentOutOfRangeException);
    EXPECT_EQ(scene.Scene().Structures(), expected);
  }
}

// The fill must not stop early when there is nothing to draw: cluster borders and model axes still
// belong to the picture, and the display manager still has to receive a range.
TEST(StructureScene2D, WithoutStructuresTheFillDrawsTheOverlaysAndHandsOnTheEmptyRange) {
  Strip scene;
  scene.ShowStructures({});
  scene.Show(*scene.Force, ptDistribution);
  scene.Display().FlagManager().AddViewFlag(TViewFlag::vfAxes);
  scene.Flags(geometry_flags::kClusterContours, true);
  scene.Flags(structure_scene_flags::kFixities, true);
  scene.Build();
  const TDisplayManager& display = scene.Display();
  // These are the starting values of the search for the extremes. A minimum above the maximum
  // marks a range that no value has entered, and -1 stands for no node or element.
  EXPECT_EQ(display.MinDisplayedValue(), 1e100);
  EXPECT_EQ(display.MaxDisplayedValue(), -1e100);
  EXPECT_EQ(display.MeshPointNumberMinValue(), -1);
  EXPECT_EQ(display.MeshPointNumberMaxValue(), -1);
  EXPECT_EQ(display.ElementNumberMinValue(), -1);
  EXPECT_EQ(display.ElementNumberMaxValue(), -1);
  EXPECT_FALSE(scene.Scene().ShowsStructureWithConnectivityOffset());
  // An empty view counts as all disabled, as no enabled structure is found in it.
  EXPECT_TRUE(scene.Scene().AllDisabled());
  EXPECT_TRUE(scene.Pipes().empty());
  EXPECT_TRUE(scene.Markers().empty());
  // The cluster borders and the model axes are there.
  EXPECT_GT(scene.PlotData().GetPlotElementList(TPlotRecLayer::layerMaterial).Count(), 0);
  EXPECT_EQ(scene.Records<TPlotRecArrow>(TPlotRecLayer::layerGeo).size(), 2u);
  std::vector<double> values;
  scene.Scene().GetValues(values);
  EXPECT_TRUE(values.empty());
}

// The values 1 to 3 are available throughout, so the missing range, values and markers come from
// the disabled state and not from missing results.
TEST(StructureScene2D, AllDisabledStructuresAreDrawnGreyWithoutRangeValuesOrMarkers) {
  Strip scene;
  scene.LinearValues();
  scene.Structure(kPlate1).SetEnabled(false);
  scene.Structure(kPlate2).SetEnabled(false);
  scene.ShowStructures({kPlate1, kPlate2});
  scene.Show(*scene.Force, ptDistribution);
  scene.Build();
  EXPECT_TRUE(scene.Scene().AllDisabled());
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), -1e100);
  EXPECT_TRUE(scene.Markers().empty());
  std::vector<double> values;
  scene.Scene().GetValues(values);
  EXPECT_TRUE(values.empty());
  const std::vector<TPlotRecPipe*> pipes = scene.Pipes();
  ASSERT_EQ(pipes.size(), 4u);
  // The second argument asks for the colour of a structure that is not enabled. Both plates must
  // have it on both of their pipes.
  const TColor grey = scene.Scene().GetStructureBaseColor(scene.Structure(kPlate1), false);
  for (const TPlotRecPipe* pipe : pipes) EXPECT_EQ(pipe->Color(), grey);
  // One enabled plate gives a range and its markers.
  scene.Structure(kPlate2).SetEnabled(true);
  scene.ShowStructures({kPlate1, kPlate2});
  scene.Build();
  EXPECT_FALSE(scene.Scene().AllDisabled());
  EXPECT_DOUBLE_EQ(scene.Display().MaxDisplayedValue(), 3);
  EXPECT_EQ(scene.Markers().size(), 2u);
}

// Each case puts another structure in front of the same three. With the plate in front nothing is
// offset. With an interface or the discontinuity in front the offset is on for the whole view, the
// plate included.
TEST(StructureScene2D, TheFirstStructureDecidesTheConnectivityOffsetOfEveryStructureOfTheView) {
  Strip scene;
  // The two offsets point in different directions, so the test can tell whether a position came
  // from the structure vector or from the soil vector.
  const TQvxPointRec structureOffset{0.2, 0, 0}, soilOffset{0, 0.1, 0};
  scene.Results().StructureNodeVector = [&](TContourType AType, const TStructure*, const TNode&) {
    return AType == ctCUtot ? structureOffset : TQvxPointRec{0, 0, 0};
  };
  scene.Results().SoilNodeVector = [&](TContourType AType, const TSoilElem*, const TNode&) {
    return AType == ctCUtot ? soilOffset : TQvxPointRec{0, 0, 0};
  };
  auto* interface = dynamic_cast<TStructureInterface*>(&scene.Structure(kInterface1));
  ASSERT_NE(interface, nullptr);
  struct TCase {
    const char* Name;
    std::int32_t First;
    bool LinkedNodes;
    bool On;
  };
  for (const TCase c : {TCase{"plate first", kPlate1, false, false}, TCase{"interface first", kInterface1, false, true},
                        TCase{"linked interface first", kInterface1, true, true},
                        TCase{"discontinuity first", kDiscontinuity, false, true}}) {
    SCOPED_TRACE(c.Name);
    // Set before the view is made and drawn. The flag changes only the interface's own position:
    // without linked nodes the interface stays on its mesh nodes even when the offset is on.
    interface->SetHasLinkedNodes(c.LinkedNodes);
    scene.ShowStructures({c.First, kPlate1, kInterface1, kDiscontinuity});
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
    scene.Build();
    ASSERT_EQ(scene.Scene().ShowsStructureWithConnectivityOffset(), c.On);
    const TDisplayManager& display = scene.Display();
    TStructure& plate = scene.Structure(kPlate1);
    TStructure& discontinuity = scene.Structure(kDiscontinuity);
    const TNode plateNode = plate.FirstNode(), interfaceNode = interface->FirstNode();
    const TNode discontinuityNode = discontinuity.FirstNode();
    const TQvxPointRec none{0, 0, 0};
    // The plate by its offset vector, an interface against its normal where
    // it holds linked nodes, the discontinuity as the deformation helper places it.
    EXPECT_TRUE(Near(scene.Scene().GetDrawnNodePosition(&plate, plateNode, c.On),
                     plateNode.Coord() + (c.On ? display.ScaleConnectivityVector(structureOffset) : none)));
    EXPECT_TRUE(Near(scene.Scene().GetDrawnNodePosition(interface, interfaceNode, c.On),
                     interfaceNode.Coord() - (c.On && c.LinkedNodes ? display.ScaleConnectivityVector(
                                                                          interface->GetNormalAtNode(interfaceNode))
                                                                    : none)));
    // The discontinuity takes the offset of the soil, multiplied by a coefficient that depends on
    // the structure type.
    const double coefficient = TDisplayManager::GetConnectivityOffsetCoefficient(fsDiscontinuity2D);
    EXPECT_TRUE(
        Near(scene.Scene().GetDrawnNodePosition(&discontinuity, discontinuityNode, c.On),
             discontinuityNode.Coord() + (c.On ? coefficient * display.ScaleConnectivityVector(soilOffset) : none)));
    // The plate's pipes start there.
    bool found = false;
    for (const TPlotRecPipe* pipe : scene.Pipes())
      found = found || Near(pipe->StartPoint(), scene.Scene().GetDrawnNodePosition(&plate, plateNode, c.On));
    EXPECT_TRUE(found);
  }
  interface->SetHasLinkedNodes(false);
}

// The discontinuity has its own way to an offset position, and the mesh deformation must not be
// added on top of it a second time. Soil and structure report the same displacement, so the
// discontinuity and the plate must both end at exactly one shift.
TEST(StructureScene2D, ADiscontinuityInADeformedMeshIsDisplacedOnce) {
  Strip scene;
  const TQvxPointRec u{0.01, -0.02, 0};
  scene.Results().SoilNodeVector = [&](TContourType AType, const TSoilElem*, const TNode&) {
    return AType == ctUtot ? u : TQvxPointRec{0, 0, 0};
  };
  scene.Results().StructureNodeVector = [&](TContourType AType, const TStructure*, const TNode&) {
    return AType == ctUtot ? u : TQvxPointRec{0, 0, 0};
  };
  scene.ShowStructures({kDiscontinuity, kPlate1});
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  // Set between Show and Build, so that the deformed mesh is already allowed when the scene is
  // filled.
  scene.Display().AllowScaledDeformedMesh(true);
  scene.Build();
  ASSERT_TRUE(scene.Display().IsDeformedMesh());
  ASSERT_TRUE(scene.Scene().ShowsStructureWithConnectivityOffset());
  const TQvxPointRec shift = scene.Display().ScaleDeformationUsingStorageMeshDistance(u);
  // Without a visible shift the comparison below would hold for zero, one or two displacements
  // alike.
  ASSERT_GT(shift.Length(), 1e-6);
  for (const std::int32_t index : {kDiscontinuity, kPlate1}) {
    SCOPED_TRACE(index);
    TStructure& structure = scene.Structure(index);
    const TNode node = structure.FirstNode();
    EXPECT_TRUE(Near(scene.Scene().GetDrawnNodePosition(&structure, node, true), node.Coord() + shift));
  }
}

// The envelope is ranged in two runs, first the minimum and then the maximum. The extremes are
// kept across the runs, but the node and element numbers tell only what the last run changed. The
// minimum therefore ends with -1 and the maximum with the last node of plate 2.
TEST(StructureScene2D, AnEnvelopeRangesBothComponentsAndTheSecondRunReportsWhatItDidNotChangeAsNone) {
  Strip scene;
  // Minimum -3 - 0.4 x, maximum 3 + 0.4 y: the second run leaves the minimum alone.
  scene.Results().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode& ANode) {
    // With x and y up to 1 on the plates, the extremes are -3.4 and 3.4. The plain component
    // returns 0 and would show up if it were ranged instead.
    if (AType == ct2DNx_EnvelopeMin) return -3 - 0.4 * ANode.Coord().X;
    if (AType == ct2DNx_EnvelopeMax) return 3 + 0.4 * ANode.Coord().Y;
    return 0.0;
  };
  scene.ShowStructures({kPlate1, kPlate2});
  int changes = 0;
  for (const TPlotType plotType : {ptDistributionEnvelope, ptDistributionEnvelopeOpen}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    scene.Show(*scene.Envelope, plotType);
    TDisplayManager& display = scene.Display();
    const auto counter = display.OnMinMaxChanged().MakeAnonymousHandler([&] { ++changes; });
    display.OnMinMaxChanged().AddHandler(counter);
    // Reset after Show and after adding the handler, so that only notifications during Build are
    // counted. At least one for each of the two components is expected.
    changes = 0;
    scene.Build();
    EXPECT_DOUBLE_EQ(display.MinDisplayedValue(), -3.4);
    EXPECT_DOUBLE_EQ(display.MaxDisplayedValue(), 3.4);
    EXPECT_EQ(display.MeshPointNumberMinValue(), -1);
    EXPECT_EQ(display.ElementNumberMinValue(), -1);
    EXPECT_EQ(display.MeshPointNumberMaxValue(), scene.Structure(kPlate2).LastNode().ID());
    EXPECT_EQ(display.ElementNumberMaxValue(), 2);
    EXPECT_GE(changes, 2);
    // The automatic scale factor is half the largest of |max|, |min| and max - min.
    TScaleFactorManager& factors = display.ScaleFactors();
    const TScaleGroup group = scene.Envelope->FScaleGroup;
    // Read before the calls below overwrite the factor. The spread 3.4 - (-3.4) = 6.8 is the
    // largest of the three numbers, and half of it is 3.4. The same factor must result from 3.4
    // and a different one from 6.8.
    const double built = factors.GetScaleFactor(group);
    factors.SetAutoScaleFactor(group, 3.4);
    EXPECT_DOUBLE_EQ(built, factors.GetScaleFactor(group));
    factors.SetAutoScaleFactor(group, 6.8);
    EXPECT_NE(built, factors.GetScaleFactor(group));
    // The next plot type adds a handler of its own. If this one stayed, a change would be counted
    // twice.
    display.OnMinMaxChanged().RemoveHandler(counter);
  }
}

// With 7 at all nodes, a later equal value must not replace the one already found. The search
// therefore needs strict comparisons, and the first node of the first shown structure is reported
// as both extremes. Swapping the plates swaps the answer.
TEST(StructureScene2D, EqualExtremesKeepTheFirstNodeMetInStructureThenNodeOrder) {
  Strip scene;
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode&) { return 7.0; };
  scene.Show(*scene.Force, ptDistribution);
  struct TCase {
    std::int32_t First, Second;
  };
  for (const TCase c : {TCase{kPlate1, kPlate2}, TCase{kPlate2, kPlate1}}) {
    scene.ShowStructures({c.First, c.Second});
    scene.Build();
    const TStructure& first = scene.Structure(c.First);
    EXPECT_EQ(scene.Display().MeshPointNumberMinValue(), first.FirstNode().ID());
    EXPECT_EQ(scene.Display().MeshPointNumberMaxValue(), first.FirstNode().ID());
    EXPECT_EQ(scene.Display().ElementNumberMinValue(), first.ID());
    EXPECT_EQ(scene.Display().ElementNumberMaxValue(), first.ID());
  }
}

TEST(StructureScene2D, AResultFilteredStructureIsAPipeWithoutDiagramOutsideTheRange) {
  Strip scene;
  scene.LinearValues();
  scene.ShowStructures({kPlate1});
  scene.Show(*scene.Force, ptDistribution);
  scene.Build();
  // The triangle count of plate 1 alone is the reference. The count with a filtered plate 2 beside
  // it must not differ.
  const std::int32_t alone = scene.Scene().DiagramTris().Count();
  ASSERT_GT(alone, 0);
  scene.ShowStructures({kPlate1, kPlate2});
  const TStructure* filtered = &scene.Structure(kPlate2);
  // The predicate returns true for the structures to be filtered out. It holds a copy of the
  // pointer, so it does not depend on the local variable.
  scene.Scene().ResultFilter().AddStructureFilter([filtered](const TStructure& A) { return &A == filtered; });
  scene.Build();
  EXPECT_EQ(scene.Pipes().size(), 4u);
  EXPECT_EQ(scene.Scene().DiagramTris().Count(), alone);
  // Plate 2 reaches 3 at (1, 1); plate 1 only 2.
  EXPECT_DOUBLE_EQ(scene.Display().MaxDisplayedValue(), 2);
}

// Each case lists how many pipes and arrows plate 1 gets, the arrows' colour, whether there are
// diagram triangles and lines, and the number of markers. The fixity added at its first node
// checks that the overlays are drawn even for ptShadings, which draws no structure.
TEST(StructureScene2D, EachPlotTypeDrawsItsStyleAndOthersNoStructureButTheOverlays) {
  Strip scene;
  scene.LinearValues();
  scene.Results().StructureNodeVector = [](TContourType, const TStructure*, const TNode&) {
    return TQvxPointRec{0.1, 0.2, 0};
  };
  scene.Model().FixationsY().Add(scene.Structure(kPlate1).FirstNode().ID());
  const TColorManager& colors = scene.Project().GetColorManager();
  struct TCase {
    TPlotType PlotType;
    bool Envelope;
    std::size_t Pipes, Arrows;
    int ArrowColor;
    bool Tris, Lines;
    std::size_t Markers;
  };
  // The open styles have lines but no triangles. The coloured and the envelope styles have no
  // markers. A deformation has two more pipes than the other styles, and both deformation and node
  // arrows give one arrow for each of the three nodes.
  for (const TCase c :
       {TCase{ptDistribution, false, 2, 0, 0, true, true, 2}, TCase{ptDistributionPlane, false, 2, 0, 0, true, true, 2},
        TCase{ptDistributionOpen, false, 2, 0, 0, false, true, 2},
        TCase{ptDistributionColor, false, 2, 0, 0, true, true, 0},
        TCase{ptDistributionEnvelope, true, 2, 0, 0, true, true, 0},
        TCase{ptDistributionEnvelopeOpen, true, 2, 0, 0, false, true, 0},
        TCase{ptNodeArrows, false, 2, 3, clDirectionsWater, false, false, 0},
        TCase{ptDeformation, false, 4, 3, clDeformationsDirections, false, false, 0},
        TCase{ptDeformationsPlane, false, 4, 3, clDeformationsDirections, false, false, 0},
        TCase{ptNone, false, 2, 0, 0, false, false, 0}, TCase{ptShadings, false, 0, 0, 0, false, false, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    scene.ShowStructures({kPlate1});
    scene.Show(c.Envelope ? *scene.Envelope : *scene.Force, c.PlotType);
    scene.Flags(structure_scene_flags::kFixities, true);
    scene.Build();
    EXPECT_EQ(scene.Pipes().size(), c.Pipes);
    const std::vector<TPlotRecArrow*> arrows = scene.Records<TPlotRecArrow>(kStructures);
    ASSERT_EQ(arrows.size(), c.Arrows);
    for (const TPlotRecArrow* arrow : arrows) {
      EXPECT_EQ(arrow->Color(), colors.GetColor(c.ArrowColor));
      // An arrow spans the node's vector at the current scale, so both its direction and its
      // length are checked.
      EXPECT_TRUE(Near(arrow->EndPoint() - arrow->StartPoint(),
                       scene.Display().ScaleUsingStorageMeshDistance(TQvxPointRec{0.1, 0.2, 0})));
    }
    EXPECT_EQ(scene.Scene().DiagramTris().Count() > 0, c.Tris);
    EXPECT_EQ(scene.Scene().DiagramLines().Count() > 0, c.Lines);
    EXPECT_EQ(scene.Markers().size(), c.Markers);
    // The fixity is there whatever the plot type.
    EXPECT_EQ(scene.Records<TPlotRecSymbol>(TPlotRecLayer::layerGeo).size(), 1u);
  }
}

// The middle node at (0.5, 0) has the value 1.5. On a straight plate the relative displacement 1
// puts its tip along axis 1, although the diagram direction is still reported as axis 2. On a
// curved plate both point towards the centre.
TEST(StructureScene2D, DiagramsRunAlongAxis2OrTowardsTheCentreAndTheMarkersBeyondTheirTips) {
  Strip scene;
  scene.LinearValues();
  scene.ShowStructures({kPlate1});
  TStructure& plate = scene.Structure(kPlate1);
  const TNode node = plate.Nodes().Items(1);
  struct TCase {
    const char* Name;
    bool Circle;
    bool Relative;
    TQvxPointRec Direction, Tip;
  };
  const TQvxPointRec axis1 = plate.LocalCoords().Axis1, axis2 = plate.LocalCoords().Axis2;
  // From (0.5, 0) to the centre (0.5, 2) the vector is (0, 2, 0), so the unit direction is (0, 1,
  // 0).
  const TQvxPointRec inward = (TQvxPointRec{0.5, 2, 0} - node.Coord()).Normalized();
  for (const TCase c :
       {TCase{"straight", false, false, axis2, axis2}, TCase{"relative 1", false, true, axis2, axis1},
        TCase{"curved", true, false, inward, inward}, TCase{"curved, relative 1", true, true, inward, inward}}) {
    SCOPED_TRACE(c.Name);
    plate.LocalCoords().IsCircle = c.Circle;
    // For a curved plate the location of the coordinate system is the centre of the circle. For
    // the straight cases it is put at the middle of the plate.
    plate.LocalCoords().Location = c.Circle ? TQvxPointRec{0.5, 2, 0} : TQvxPointRec{0.5, 0, 0};
    scene.Show(c.Relative ? *scene.Relative : *scene.Force, ptDistribution);
    scene.Build();
    EXPECT_TRUE(Near(scene.Scene().GetDiagramDirection(plate, node), c.Direction));
    const double value = 1.5;
    EXPECT_TRUE(Near(scene.Scene().GetDiagramTipPosition(&plate, node, false),
                     node.Coord() + scene.Display().ScaleUsingStorageMeshDistance(value) * c.Tip));
  }
  // The last case left the plate curved, and the marker check needs it straight again.
  plate.LocalCoords().IsCircle = false;
  plate.LocalCoords().Location = {0.5, 0, 0};
  // The maximum 2 at (1, 0), its marker beyond the tip.
  scene.Show(*scene.Force, ptDistribution);
  scene.Build();
  const std::vector<TPlotRecText*> markers = scene.Markers();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->Text(), "-");
  EXPECT_EQ(markers[0]->FontSize(), 14);
  EXPECT_EQ(markers[1]->Text(), "+");
  EXPECT_EQ(markers[1]->FontSize(), 12);
  const TQvxPointRec tip = plate.LastNode().Coord() + scene.Display().ScaleUsingStorageMeshDistance(2.0) * axis2;
  // The marker stands half a percent of the mesh diagonal beyond the tip, which is 0.05 for a
  // diagonal of 10.
  EXPECT_TRUE(Near(markers[1]->Position().AsQvxPointRec(), tip + (0.005 * scene.Model().MeshDiag()) * axis2));
}

TEST(StructureScene2D, AValueThatCannotBeReadLeavesAGapAndIsNoPlottedValue) {
  Strip scene;
  scene.ShowStructures({kPlate1, kPlate2});
  const TNode middle = scene.Structure(kPlate1).Nodes().Items(1);
  const TNode hidden = scene.Structure(kPlate2).Nodes().Items(1);
  // Not-a-number and infinity are both treated as no value. Each is put on a middle node, which
  // both segments of its plate share.
  scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
    return ANode == middle ? std::nan("") : ANode == hidden ? INFINITY : 1 + ANode.Coord().Y;
  };
  scene.Show(*scene.Force, ptDistribution);
  scene.Build();
  // Both of each plate's segments touch the node without value.
  EXPECT_EQ(scene.Scene().DiagramTris().Count(), 0);
  EXPECT_EQ(scene.Pipes().size(), 4u);
  std::vector<double> values;
  scene.Scene().GetValues(values);
  // Six nodes less the two without a value leave four: 1 and 1 from plate 1, then 1 and 2 from
  // plate 2, in the order of structures and nodes.
  EXPECT_EQ(values, (std::vector<double>{1, 1, 1, 2}));
  EXPECT_DOUBLE_EQ(scene.Display().MinDisplayedValue(), 1);
  EXPECT_DOUBLE_EQ(scene.Display().MaxDisplayedValue(), 2);
  // Values and vectors answered with the error flag: pipes alone, at the undeformed places.
  scene.Results().HiddenByType = [](TContourType AType) { return AType == ct2DNx; };
  scene.Results().StructureNodeVector = [](TContourType, const TStructure*, const TNode&) {
    return TQvxPointRec{0.1, 0.2, 0};
  };
  for (const TPlotType plotType : {ptDistribution, ptNodeArrows, ptDeformation}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    scene.Show(*scene.Force, plotType);
    scene.Build();
    EXPECT_EQ(scene.Scene().DiagramTris().Count(), 0);
    EXPECT_TRUE(scene.Records<TPlotRecArrow>(kStructures).empty());
    EXPECT_EQ(scene.Display().MaxDisplayedValue(), -1e100);
    for (const TPlotRecPipe* pipe : scene.Pipes()) {
      const TQvxPointRec a = pipe->StartPoint();
      // Plate 1 lies on y = 0 and plate 2 on x = 1. A pipe displaced by a multiple of (0.1, 0.2)
      // would start off both lines.
      EXPECT_TRUE(Near(a, {a.X, 0, 0}) || Near(a, {1, a.Y, 0}));
    }
  }
  // Emptied first, because the four values from the check above are still in it.
  values.clear();
  scene.Scene().GetValues(values);
  EXPECT_TRUE(values.empty());
}

TEST(StructureScene2D, APickFindsTheStructureOfANodeAndItsPlaceAndValueOnAStructure) {
  Strip scene;
  scene.LinearValues();
  scene.ShowStructures({kPlate1, kInterface1});
  scene.Show(*scene.Force, ptDistribution);
  scene.Build();
  // The plate between the cells is the interface's other side.
  THitData node;
  node.ComponentType = Component(esNode);
  // Plate 2 is not in the view, so the pick has to be given to a shown structure. Its first node
  // lies at (1, 0) on the interface, where the linear values give 2.
  node.Node = scene.Structure(kPlate2).FirstNode();
  scene.Scene().ProcessHitData(node);
  EXPECT_EQ(node.Structure, &scene.Structure(kInterface1));
  EXPECT_DOUBLE_EQ(scene.Scene().GetHitDataContourTypeValues(ct2DNx, 0, node), 2);
  THitData onPlate;
  onPlate.ComponentType = Component(esPlate);
  onPlate.Structure = &scene.Structure(kPlate1);
  onPlate.Location = {0.25, 0, 0};
  // Finds the local coordinates and the normal from the location. It has to run before the value
  // is asked for, which is then interpolated between the nodes: 1 + 0.25 = 1.25.
  scene.Scene().ProcessHitData(onPlate);
  EXPECT_TRUE(Near(onPlate.Normal, scene.Structure(kPlate1).GetNormalAt(onPlate.Xi, onPlate.Eta)));
  EXPECT_NEAR(scene.Scene().GetHitDataContourTypeValues(ct2DNx, 0, onPlate), 1.25, 1e-9);
}

TEST(StructureScene2D, APickOnTheOtherSideOfADiscontinuityInADisplacementPlotReadsThatSide) {
  Strip scene;
  TStructure& discontinuity = scene.Structure(kDiscontinuity);
  // Tells the sides apart by looking the node up in the discontinuity's own list. The callbacks
  // below hold it by reference, so it must live until the last Build and pick.
  auto own = [&](const TNode& ANode) {
    for (const TNode& node : discontinuity.Nodes())
      if (node == ANode) return true;
    return false;
  };
  // Its own nodes answer 1, the other side's 100; the other side is drawn apart.
  scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
    return own(ANode) ? 1.0 : 100.0;
  };
  scene.Results().SoilNodeVector = [&](TContourType AType, const TSoilElem*, const TNode& ANode) {
    // Only the other side is moved, and far enough that a location on one side as drawn cannot be
    // confused with one on the other.
    return AType == ctCUtot && !own(ANode) ? TQvxPointRec{20, -20, 0} : TQvxPointRec{0, 0, 0};
  };
  scene.ShowStructures({kDiscontinuity});
  struct TCase {
    const char* Name;
    TReportInformation* Item;
    bool OtherSide;
    double Value;
  };
  // In a displacement plot the value comes from the side that was picked. With the force as the
  // item, a pick at the other side's place still reads the discontinuity's own nodes and gives 1.
  for (const TCase c : {TCase{"displacements, other side", &scene.Catalogue()->TotalDisplacements(), true, 100},
                        TCase{"displacements, own side", &scene.Catalogue()->TotalDisplacements(), false, 1},
                        TCase{"forces, other side", scene.Force, true, 1}}) {
    SCOPED_TRACE(c.Name);
    scene.Show(*c.Item, ptDistribution);
    scene.Build();
    ASSERT_TRUE(scene.Scene().ShowsStructureWithConnectivityOffset());
    // A quarter along the side's first segment, as drawn.
    const TNode A = c.OtherSide ? discontinuity.GetNodesW(0) : discontinuity.Nodes().Items(0);
    const TNode B = c.OtherSide ? discontinuity.GetNodesW(1) : discontinuity.Nodes().Items(1);
    THitData hit;
    hit.ComponentType = Component(esDiscontinuity2D);
    hit.Structure = &discontinuity;
    // Halfway between the first two nodes of the side. Both have the same value, so interpolation
    // returns exactly 1 or 100, and a mixture of the sides would be noticed.
    hit.Location = 0.5 * (scene.Scene().GetDrawnNodePosition(&discontinuity, A, true) +
                          scene.Scene().GetDrawnNodePosition(&discontinuity, B, true));
    scene.Scene().ProcessHitData(hit);
    EXPECT_NEAR(scene.Scene().GetHitDataContourTypeValues(ctUtot, 0, hit), c.Value, 1e-9);
  }
}

// The label is expected to move by the scaled result value along the diagram's axis 2, or along
// the direction of the node's vector for arrows. A plot type that draws neither leaves it in
// place.
TEST(StructureScene2D, ALabelOnAStructureNodeFollowsItsDiagramOrArrow) {
  Strip scene;
  scene.LinearValues();
  scene.Results().StructureNodeVector = [](TContourType, const TStructure*, const TNode&) {
    return TQvxPointRec{0, 0.5, 0};
  };
  scene.ShowStructures({kPlate1});
  TStructure& plate = scene.Structure(kPlate1);
  const TNode node = plate.Nodes().Items(1);
  TLabelAnnotation label;
  label.SetContextType(TContextType::ctStructuralElement);
  // The context ID is the structure's place in the model's list, not the number of the structure.
  label.SetContextID(kPlate1);
  label.SetPosition(std::make_unique<TNodeAnnotationPoint>(node));
  struct TCase {
    TPlotType PlotType;
    TQvxPointRec Direction;
  };
  const TQvxPointRec none{0, 0, 0};
  for (const TCase c :
       {TCase{ptDistribution, plate.LocalCoords().Axis2}, TCase{ptNodeArrows, {0, 1, 0}}, TCase{ptShadings, none}}) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    scene.Show(*scene.Force, c.PlotType);
    scene.Build();
    // The value is read through the label itself after Build, so the expected offset uses the
    // number the label refers to under the current item and plot type.
    const double value = label.GetResultValue(&scene.Model(), &scene.Display());
    EXPECT_TRUE(Near(scene.Scene().GetAnnotationOffset(label, node.Coord()),
                     scene.Display().ScaleUsingStorageMeshDistance(value) * c.Direction));
  }
  // A label of another context, or naming a structure the model does not have, stays where it is.
  scene.Show(*scene.Force, ptDistribution);
  // An ID outside the list gives a zero offset here, whereas the same places make
  // CreateElementsFromStructureIndices throw.
  for (const std::int32_t id : {-1, scene.Model().StructureList().Count()}) {
    label.SetContextID(id);
    EXPECT_TRUE(Near(scene.Scene().GetAnnotationOffset(label, node.Coord()), none));
  }
  // Back to a valid ID, so that the context type alone is the reason for the zero offset in the
  // last check.
  label.SetContextID(kPlate1);
  label.SetContextType(TContextType::ctSoilElement);
  EXPECT_TRUE(Near(scene.Scene().GetAnnotationOffset(label, node.Coord()), none));
}

// The scene keeps plain pointers to structures of the model it shows, so a switch to another
// project has to drop them.
TEST(StructureScene2D, AProjectSwitchForgetsTheStructuresOfTheOldModel) {
  Strip scene;
  scene.ShowStructures({kPlate1, kPileRow1});
  test::FakeVisualizationProject other;
  scene.Scene().SwitchProject(&other);
  EXPECT_TRUE(scene.Scene().Structures().empty());
  // The old model still exists in the fixture, so its plate can be asked about and must no longer
  // be reported as visible.
  EXPECT_FALSE(scene.Scene().IsStructureVisible(&scene.Structure(kPlate1)));
}

}  // namespace structure_scene_2d_test
}  // namespace qvx
