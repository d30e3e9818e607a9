// The scan line of a 3D structure view, its hit plane, and picks on its
// structures and nodes, on the box's plates and beam.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/datamodel/StructureGroups.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/PlotRecScanline.h"

namespace qvx {
namespace structure_scene_3d_picks_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;
using enum TScanLineType;

// The distance is absolute and the bound strict, so a position with a NaN coordinate counts as not
// near.
bool Near(const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Distance(A, B) < 1e-9; }

// The hit record keeps its component type as a plain integer, so the enum has to pass through its
// ordinal first.
std::int32_t Component(TModelComponentType AType) { return static_cast<std::int32_t>(Ord(AType)); }

TEST(StructureScene3DPicks, AScanLineIsFilledForContourLinesWithTheLegendShownAndAUserOneOnOneGroupOnly) {
  test::StructureSceneSetting scene(test::BoxWithStructures({2, 1, 1}), {esPlate, esBeam});
  // The values differ over the plates, so the contour plots get a range of more than one value.
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
    return ANode.Coord().X + ANode.Coord().Y;
  };
  TStructureList& plates = scene.Model().GetStructureTypeList(fsPlate);
  const auto first = std::make_unique<TStructureGroup>(plates.Items(0));
  const auto second = std::make_unique<TStructureGroup>(plates.Items(2));
  struct TCase {
    const char* Name;
    TScanLineType ScanLine;
    TPlotType PlotType;
    bool MixedGroups;
    bool Legend;
    bool Beam;
    bool Filled;
  };
  for (const TCase c : {TCase{"user, one group", sltUser, ptContourLines, false, true, false, true},
                        TCase{"user, two groups", sltUser, ptContourLines, true, true, false, false},
                        TCase{"position, two groups", sltPosition, ptColorContourLines, true, true, false, true},
                        TCase{"off", sltOFF, ptContourLines, false, true, false, false},
                        TCase{"minimum and maximum", sltMinMax, ptContourLines, false, true, false, false},
                        TCase{"legend hidden", sltPosition, ptContourLines, false, false, false, false},
                        TCase{"shadings", sltPosition, ptShadings, false, true, false, false},
                        TCase{"first a beam", sltUser, ptContourLines, false, true, true, false}}) {
    SCOPED_TRACE(c.Name);
    // With mixed groups, plates 0 and 1 go to the first group and plates 2 and 3 to the second;
    // otherwise all four share the first. The groups are set anew in each round because the plates
    // keep them from the round before.
    for (std::int32_t i = 0; i < plates.Count(); ++i)
      plates.Items(i)->SetSmallGroup(c.MixedGroups && i >= 2 ? second.get() : first.get());
    // Places 0 to 3 hold the four plates and place 4 the beam. The beam then comes first in the
    // view, which is what rules the scan line out in that case.
    if (c.Beam) scene.ShowStructures({0, 1, 2, 3, 4});
    else scene.ShowAll({fsPlate});
    scene.Show(scene.Catalogue()->TotalDisplacements(), c.PlotType);
    TDisplayManager& display = scene.Display();
    display.SetScanLineType(c.ScanLine);
    // Both branches write the flag, since the display is shared by the rounds and could otherwise
    // carry over the state of the case before.
    if (c.Legend) display.FlagManager().AddViewFlag(TViewFlag::vfLegend);
    else display.FlagManager().RemoveViewFlag(TViewFlag::vfLegend);
    scene.Build();
    // Being able to display a scan line depends neither on the legend nor on the chosen type. With
    // the legend hidden this is true although the line stays off, and with two groups it is false
    // although a position line is still filled; only the user line is held back by the groups.
    EXPECT_EQ(scene.Scene().CanDisplayScanline(), !c.Beam && !c.MixedGroups && c.PlotType != ptShadings);
    EXPECT_EQ(scene.Scene().ScanLine().ScanLineType(), c.Filled ? c.ScanLine : sltOFF);
    if (c.Filled) {
      // The hit plane is the first structure's plane.
      const TStructureCoordSystem& axes = scene.Scene().GetFirstStructure()->LocalCoords();
      const THitPlane& plane = scene.PlotData().HitPlane();
      EXPECT_TRUE(Near(plane.P1().AsQvxPointRec(), axes.Location));
      EXPECT_TRUE(Near(plane.P2().AsQvxPointRec(), axes.Location + axes.Axis1));
      EXPECT_TRUE(Near(plane.P3().AsQvxPointRec(), axes.Location + axes.Axis2));
    }
  }
  // The groups belong to this test and are destroyed before the scene, so the plates have to let
  // go of them here; otherwise the model would be torn down with pointers to groups that no longer
  // exist.
  for (TStructure* plate : plates) plate->SetSmallGroup(nullptr);
}

TEST(StructureScene3DPicks, APickOnAPlateInADeformationsPlotFindsItsPlaceOnTheDisplacedFaces) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  scene.Results().Vector = {0, 0, 0.2};
  // The factor 10 keeps the shares of x and y apart, so a value taken at the wrong place on the
  // plate does not match by chance.
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
    return 10 * ANode.Coord().X + ANode.Coord().Y;
  };
  scene.ShowAll({fsPlate});
  TStructure& plate = scene.First(fsPlate);
  // The middle of the plate's first two nodes, where it is drawn displaced.
  const TNode a = plate.Nodes().Items(0), b = plate.Nodes().Items(1);
  double xi = 0, eta = 0, zeta = 0;
  // The local coordinates of the undisplaced middle are the reference: the pick on the displaced
  // face has to come back to the same xi and eta.
  ASSERT_TRUE(plate.GetPointFactors(TQvxPointRec::Average(a.Coord(), b.Coord()), xi, eta, zeta));
  for (const TPlotType plotType : {ptDeformationsPlane, ptShadings}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    scene.Build();
    THitData hit;
    hit.ComponentType = Component(esPlate);
    hit.Structure = &plate;
    // The lift goes through the display's own scaling, as the drawn faces do. It must be clearly
    // above zero, or the picked point would also lie on the undisplaced plate and the two plot
    // types could not be told apart.
    const TQvxPointRec lift = scene.Display().ScaleUsingStorageMeshDistance(TQvxPointRec{0, 0, 0.2});
    ASSERT_GT(lift.Length(), 1e-6);
    hit.Location = TQvxPointRec::Average(a.Coord(), b.Coord()) + lift;
    // Preset to a value that the shadings branch can recognise: if Xi is still -1 after the pick,
    // no place was found.
    hit.Xi = hit.Eta = -1;
    scene.Scene().ProcessHitData(hit);
    if (plotType == ptDeformationsPlane) {
      EXPECT_NEAR(hit.Xi, xi, 1e-9);
      EXPECT_NEAR(hit.Eta, eta, 1e-9);
      EXPECT_TRUE(Near(hit.Normal, plate.GetNormalAt(xi, eta)));
      // The value field is linear, so its value in the middle is the mean of both ends: half of
      // (10·ax + ay) + (10·bx + by). Ends at (0, 0) and (0.5, 0) would give 0 and 5, hence 2.5.
      const double expected = 5 * (a.Coord().X + b.Coord().X) + 0.5 * (a.Coord().Y + b.Coord().Y);
      EXPECT_NEAR(scene.Scene().GetHitDataContourTypeValues(TContourType::ctUtot, 0, hit), expected, 1e-9);
    } else {
      // Off the undeformed plate and drawn undeformed: no place found.
      EXPECT_EQ(hit.Xi, -1);
    }
  }
}

TEST(StructureScene3DPicks, APickOnABeamTakesTheDiagramDirectionAsItsNormal) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esBeam});
  scene.ShowAll({fsBeam});
  TStructure& beam = scene.First(fsBeam);
  for (const TContourType type : {TContourType::ctLinearStructureQ12, TContourType::ctLinearStructureN}) {
    SCOPED_TRACE(static_cast<int>(type));
    // The item number is 950 plus the ordinal of the contour type, so the two rounds add items
    // with different numbers to the catalogue.
    scene.Show(*scene.Catalogue()->Add(test::MakeImageItem(950 + static_cast<int>(type), "Force", {type}, false,
                                                           TScaleGroup::sgStructuralForcesNormalForce)),
               ptDistribution);
    THitData hit;
    hit.ComponentType = Component(esBeam);
    hit.Structure = &beam;
    hit.Location = beam.Nodes().Items(1).Coord();
    scene.Scene().ProcessHitData(hit);
    EXPECT_TRUE(Near(hit.Normal, scene.Scene().GetDiagramDirection(beam)));
    // Without this check the one above would also pass if the pick simply took the surface normal
    // and both directions happened to agree.
    EXPECT_FALSE(Near(hit.Normal, beam.GetNormalAt(hit.Xi, hit.Eta)));
  }
}

TEST(StructureScene3DPicks, APickOnANodeFindsTheFirstShownStructureThatHoldsIt) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  // Half the node number makes the value identify the node, and halves are exact in a double, so
  // it can be compared with EXPECT_EQ.
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
    return 0.5 * ANode.ID();
  };
  TStructureList& plates = scene.Model().GetStructureTypeList(fsPlate);
  scene.ShowStructures({1});
  TStructure& shown = *plates.Items(1);
  // A node of the shown plate only, and one of the beam only.
  TNode own, elsewhere = scene.First(fsBeam).LastNode();
  // A negative local index means that the plate does not hold the node. The last node of the shown
  // plate that the hidden plate 0 lacks is kept, so only the shown plate can answer the pick.
  for (const TNode& node : shown.Nodes())
    if (plates.Items(0)->GetLocalNodeIndex(node) < 0) own = node;
  THitData hit;
  hit.ComponentType = Component(esNode);
  hit.Node = own;
  scene.Scene().ProcessHitData(hit);
  EXPECT_EQ(hit.Structure, &shown);
  EXPECT_EQ(scene.Scene().GetHitDataContourTypeValues(TContourType::ctUtot, 0, hit), 0.5 * own.ID());
  // The same hit record is used again and still names the plate of the first pick, so the null
  // pointer below proves that a failed search clears the old structure.
  hit.Node = elsewhere;
  scene.Scene().ProcessHitData(hit);
  EXPECT_EQ(hit.Structure, nullptr);
  EXPECT_TRUE(std::isnan(scene.Scene().GetHitDataContourTypeValues(TContourType::ctUtot, 0, hit)));
}

}  // namespace structure_scene_3d_picks_test
}  // namespace qvx
