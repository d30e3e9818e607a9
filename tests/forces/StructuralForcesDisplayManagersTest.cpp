// The display managers of the structural-forces views: the force each starts
// with, the change event, saving and loading the force, the scale groups of
// the 2D and 3D views and the plot types they offer.
#include "features/forces/DisplayManagerStructuralForces.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <vector>

#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace sf_display_managers_test {

using enum TContourType;
using enum TPlotType;
using enum TScaleGroup;

// Fixed project data stands in for a real project, so the managers can be created with no model or
// view. Each manager in these tests starts from the same values, and differences between them come
// from their class alone.
TDisplayManProjectData ProjectData() {
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 10;
  data.PresentationLengthUnitCoefficient = 1;
  return data;
}

struct SfDisplayManagers : ::testing::Test {
  test::ScopedRegistry Registry;
  test::ScopedReportCatalogue Catalogue;

  template <class T>
  std::unique_ptr<T> Make() {
    // The manager is given the address of the catalogue's structure-force entry, so it must not
    // outlive the fixture. The tests keep the managers as locals, which end first.
    auto manager = TDisplayManager::Create<T>(&Catalogue->StructureForce(), nullptr, ProjectData());
    // Sets the offered plot types straight after creation; the last test calls this a second time
    // to see that a chosen type survives it.
    manager->SetPlotTypes();
    return manager;
  }
};

TEST_F(SfDisplayManagers, EachViewStartsWithItsForce) {
  EXPECT_EQ(Make<TDisplayManagerStructuralForces>()->GetContourType(), ctLinearStructureN);
  EXPECT_EQ(Make<TDisplayManagerSoilStructureForces>()->GetContourType(), ct2DM);
  auto section = Make<TDisplayManagerCrossSectionStructuralForces>();
  EXPECT_EQ(section->GetContourType(), ctPlaneStructureN11);
  // The cross-section view's legend follows the computed extremes.
  EXPECT_FALSE(section->LegendLocked());
}

TEST_F(SfDisplayManagers, ScaleGroupsFollowTheForceAndTheView) {
  const struct {
    TContourType Force;
    TScaleGroup Group3D, Group2D;
  } cases[] = {
      {ctLinearStructureN, sgStructuralForcesNormalForce, sgStructuralForcesNormalForce},  // 2D: display type's
      {ctPlaneStructureQ12, sgStructuralForcesShearForce, sgStructuralForcesNormalForce},
      {ctLinearStructureQ12, sgStructuralForcesNormalForce, sgStructuralForcesNormalForce},
      {ctLinearStructureM1, sgStructuralForcesBendingMoment, sgStructuralForcesNormalForce},
      {ct2DQ, sgStructuralForcesNormalForce, sgStructuralForcesShearForce},
      {ct2DM, sgStructuralForcesNormalForce, sgStructuralForcesBendingMoment},
  };
  // The display type "Axial force N" has the normal-force group: it shows where the force has none.
  auto view3D = Make<TDisplayManagerStructuralForces>();
  auto view2D = Make<TDisplayManagerSoilStructureForces>();
  auto section = Make<TDisplayManagerCrossSectionStructuralForces>();
  // The same three managers run through all rows, so a group must follow the force just set and
  // not linger: after the shear force of ctPlaneStructureQ12, the next row has to bring the 3D
  // view back to the normal-force group.
  for (const auto& c : cases) {
    view3D->SetContourType(c.Force);
    view2D->SetContourType(c.Force);
    section->SetContourType(c.Force);
    EXPECT_EQ(view3D->GetScaleGroup(), c.Group3D) << static_cast<int>(c.Force);
    EXPECT_EQ(view2D->GetScaleGroup(), c.Group2D) << static_cast<int>(c.Force);
    // The cross-section manager is held to the 3D column, so ct2DQ and ct2DM give it the display
    // type's group, as in the 3D view.
    EXPECT_EQ(section->GetScaleGroup(), c.Group3D) << static_cast<int>(c.Force);
  }
  // An unknown group number must be refused with a message that quotes it, not mapped to some
  // default group.
  EXPECT_EQ(test::MessageOf([] { StructuralForcesScaleGroup(5, ctLinearStructureN); }),
            "Fatal error: unknown contour scale group 5");
}

TEST_F(SfDisplayManagers, CrossSectionForceRaisesOnceAndResetsTheDisplayTypeEveryTime) {
  auto section = Make<TDisplayManagerCrossSectionStructuralForces>();
  std::vector<TContourType> changes;
  section->OnContourTypeChanged().AddHandler(
      TDisplayManagerCrossSectionStructuralForces::TContourTypeChangeEvent::MakeAnonymousHandler(
          [&](const TContourType& AType) { changes.push_back(AType); }));
  for (int round = 0; round < 2; ++round) {
    // The extremes are filled in again each round; otherwise the second round would find them
    // already empty and prove nothing about setting the same force twice.
    section->SetMinMaxValues(-1, 1, 0, 0, 0, 0, TMeshPointType::mptNode, TMeshPointType::mptNode);
    ASSERT_TRUE(section->HasMinMax());
    section->SetContourType(ctPlaneStructureM22);
    // A new display type (free cuts only) resets the extremes, also for the same force.
    EXPECT_FALSE(section->HasMinMax()) << round;
    EXPECT_EQ(section->DisplayType().FCrossSectionModeSet, TCrossSectionSet{TCrossSectionType::cstFree});
  }
  // Round 0 changes the force from N11 to M22 and raises the event. Round 1 sets M22 again and
  // raises nothing, hence one entry after two rounds.
  EXPECT_EQ(changes, std::vector<TContourType>{ctPlaneStructureM22});
}

TEST_F(SfDisplayManagers, CrossSectionForceIsStoredAndLoadedWithoutEvent) {
  auto section = Make<TDisplayManagerCrossSectionStructuralForces>();
  section->SetContourType(ctPlaneStructureQ23);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  section->SaveToXML(root);
  // The force is stored as the number of its enum value, so renumbering TContourType would change
  // the meaning of saved views.
  EXPECT_EQ(root.child("DisplayManager").child("ForceType").text().as_int(), static_cast<int>(ctPlaneStructureQ23));

  auto loaded = Make<TDisplayManagerCrossSectionStructuralForces>();
  int events = 0;
  // The handler is attached before loading, so an event raised by the load would be counted.
  loaded->OnContourTypeChanged().AddHandler(
      TDisplayManagerCrossSectionStructuralForces::TContourTypeChangeEvent::MakeAnonymousHandler(
          [&](const TContourType&) { ++events; }));
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->GetContourType(), ctPlaneStructureQ23);
  // The force did change, from the starting N11 to Q23, yet loading stays silent, unlike
  // SetContourType with a different force.
  EXPECT_EQ(events, 0);
  root.child("DisplayManager").remove_child("ForceType");
  loaded->LoadFromXML(root);
  // With the element missing, the force becomes ctNone; neither the starting force nor the Q23
  // loaded before is kept.
  EXPECT_EQ(loaded->GetContourType(), ctNone);
  // A number that is no contour type is refused.
  root.child("DisplayManager").append_child("ForceType").text().set(9999);
  EXPECT_THROW(loaded->LoadFromXML(root), EConvertError);
}

TEST_F(SfDisplayManagers, OnlyTheDiagramPlotTypesAreOffered) {
  auto view = Make<TDisplayManagerStructuralForces>();
  auto section = Make<TDisplayManagerCrossSectionStructuralForces>();
  for (TDisplayManager* manager : std::vector<TDisplayManager*>{view.get(), section.get()}) {
    EXPECT_EQ(manager->PlotTypeSet(), (TPlotTypes{ptDistribution, ptDistributionOpen})) << manager->ClassName();
    EXPECT_EQ(manager->PlotType(), ptDistribution);
    // The second plot type is chosen because the first is the default: if SetPlotTypes reset the
    // choice, the check after it would see ptDistribution.
    manager->SetPlotType(ptDistributionOpen);
    manager->SetPlotTypes();
    EXPECT_EQ(manager->PlotType(), ptDistributionOpen) << manager->ClassName();
  }
}

}  // namespace sf_display_managers_test
}  // namespace qvx
