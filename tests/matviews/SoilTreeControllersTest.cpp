// The soil materials' tree controllers as registered at start-up: the page a
// model strategy gets, the refined models' extensions of their parents'
// definitions, and the shapes the pages rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/views/classic/SoilTreeControllers.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/editors/IPEditors.h"
#include "objects/QvxObjectManager.h"
#include "materials/views/classic/StructuralTreeControllers.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/RecordingTreeCanvas.h"
#include "ui/explorer/VirtualNode.h"

using namespace qvx;

namespace soil_tree_controllers_test {

// Fixture for the soil pages. Its helpers look up a controller by strategy class and page class
// and flatten one level of a definition into strings, so the tests can compare whole groups with
// plain lists.
class SoilTreeControllersTest : public ::testing::Test {
protected:
  // Runs before each test of the fixture, so the initialisation is called repeatedly within one
  // process and has to bear that.
  void SetUp() override { initializeMaterialViews(); }

  template <class Page>
  static TMaterialTreeController* For(const ClassInfo& AStrategy) {
    // The lookup takes two keys: the strategy's class says which model is served, the page's class
    // which kind of controller is wanted. The callers dereference the result without a check, so
    // they rely on a controller being registered for the pair.
    return TMaterialTreeControllers::GetAssociatedObjectByClass(&AStrategy, &Page::StaticClassType());
  }
  // Lists the direct children only. A group appears as [Caption], an advanced one as [*Caption], a
  // property as its bare name, so one comparison covers order, kind and the advanced flag. Nested
  // groups need a call of their own.
  static std::vector<std::string> Items(const TTreeDefinitionGroup* AGroup) {
    std::vector<std::string> names;
    for (int i = 0; i < AGroup->ItemCount(); ++i) {
      TTreeDefinitionNode* item = AGroup->GetItem(i);
      // Whatever is not a group is cast unchecked to an intrinsic property, so a third kind of
      // definition node would need its own branch here and in the other walks over definitions.
      if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item))
        names.push_back((group->IsAdvanced() ? "[*" : "[") + group->Caption() + "]");
      else names.push_back(static_cast<TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName());
    }
    return names;
  }
};

TEST_F(SoilTreeControllersTest, EachModelGetsItsParameterAndInterfaceController) {
  struct TCase {
    const ClassInfo* Strategy;
    std::string Parameters;
    std::string Interfaces;
  };
  const TCase cases[] = {
      {&TMatSoilLinearElasticStrategy::StaticClassType(), "TLinearElasticParametersTreeController",
       "TCommonSoilInterfacesTreeController"},
      {&TMatSoilMohrCoulombStrategy::StaticClassType(), "TMohrCoulombParametersTreeController",
       "TCommonSoilInterfacesTreeController"},
      {&TMatSoilSoftSoilCreepStrategy::StaticClassType(), "TSoftSoilCreepParametersTreeController",
       "TCommonSoilInterfacesTreeController"},
      {&TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType(), "TSekiguchiOhtaEVPParametersTreeController",
       "TSekiguchiOhtaInterfacesTreeController"},
      {&TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType(),
       "THardeningSoilSmallStrainParametersTreeController", "TCommonSoilInterfacesTreeController"},
      {&TMatSoilModifiedCamClayStrategy::StaticClassType(), "TModifiedCamClayParametersTreeController",
       "TModifiedCamClayInterfacesTreeController"},
      {&TMatSoilUserDefinedStrategy::StaticClassType(), "TUserDefinedTreeController",
       "TUserDefinedInterfacesTreeController"},
      {&TMatSoilUBC3DPLMStrategy::StaticClassType(), "TUBC3DQLMTreeController", "TCommonSoilInterfacesTreeController"},
  };
  // Class names are compared rather than class addresses, so the expected controllers need not be
  // visible as types here.
  for (const TCase& c : cases) {
    EXPECT_EQ(For<TSoilParametersTreeController>(*c.Strategy)->ClassName(), c.Parameters) << c.Strategy->ClassName();
    EXPECT_EQ(For<TSoilInterfacesTreeController>(*c.Strategy)->ClassName(), c.Interfaces) << c.Strategy->ClassName();
    // On these pages the model makes no difference: the controller found must be of the page class
    // itself, not a descendant, which is why the class addresses are compared.
    for (const ClassInfo* page :
         {&TSoilGeneralTreeController::StaticClassType(), &TSoilInitialTreeController::StaticClassType(),
          &TSoilFlowParametersTreeController::StaticClassType(), &TSoilContactTreeController::StaticClassType()})
      EXPECT_EQ(&TMaterialTreeControllers::GetAssociatedObjectByClass(c.Strategy, page)->ClassType(), page);
  }
  // Fitness: the small-strain controller at 0, the Sekiguchi-Ohta interfaces at 1 for EVP.
  const ClassInfo& small = TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType();
  // The level is asked with a strategy class and not with an object, so no material has to be
  // created for it.
  EXPECT_EQ(For<TSoilParametersTreeController>(small)->GetSupportLevel(&small), 0);
  const ClassInfo& evp = TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType();
  EXPECT_EQ(For<TSoilInterfacesTreeController>(evp)->GetSupportLevel(&evp), 1);
  // The list form for small strain holds only its own controller.
  const auto list = TMaterialTreeControllers::GetAssociatedObjectListByClass(
      &small, &TSoilParametersTreeController::StaticClassType());
  // The controller of the plain hardening soil model is registered for the same page, yet must not
  // appear in this list. The size is asserted first because the next line reads element 0.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->ClassName(), "THardeningSoilSmallStrainParametersTreeController");
  // Sixteen parameter controllers in registration order.
  std::vector<std::string> names;
  // Without a strategy the registry returns every controller of the page. The comparison includes
  // the order, so a controller registered in between or moved fails here even if each model still
  // finds its own.
  for (TMaterialTreeController* controller :
       TMaterialTreeControllers::GetAssociatedObjectList(&TSoilParametersTreeController::StaticClassType()))
    names.push_back(controller->ClassName());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "TLinearElasticParametersTreeController", "TMohrCoulombParametersTreeController",
                       "TSoftSoilParametersTreeController", "TSoftSoilCreepParametersTreeController",
                       "TSekiguchiOhtaParametersTreeController", "TSekiguchiOhtaEVPParametersTreeController",
                       "THardeningSoilParametersTreeController", "THardeningSoilSmallStrainParametersTreeController",
                       "TModifiedCamClayParametersTreeController", "TJointedRockParametersTreeController",
                       "TAnisotropicShearStrengthTreeController", "THoekBrownParametersTreeController",
                       "TUserDefinedTreeController", "TConcreteTreeController", "TUBC3DQLMTreeController",
                       "TUDCAMSimplifiedTreeController"}));
  EXPECT_EQ(For<TSoilFlowParametersTreeController>(small)->RootCaption(), "Groundwater");
}

TEST_F(SoilTreeControllersTest, RefinedModelsExtendTheirParentsDefinition) {
  // Reads the Stiffness group of a model's parameter page, the group in which the refinements add
  // their rows.
  auto stiffness = [](const ClassInfo& AStrategy) {
    return Items(For<TSoilParametersTreeController>(AStrategy)->TreeDefinition()->GetGroup("Stiffness"));
  };
  // Creep keeps the two soft soil rows and appends MuModified.
  EXPECT_EQ(stiffness(TMatSoilSoftSoilCreepStrategy::StaticClassType()),
            (std::vector<std::string>{"lambdaModified", "kappaModified", "MuModified"}));
  // The parent still has just its two rows, which shows that the child's extension works on a
  // definition of its own and does not write into the parent's.
  EXPECT_EQ(stiffness(TMatSoilSoftSoilStrategy::StaticClassType()),
            (std::vector<std::string>{"lambdaModified", "kappaModified"}));
  // The EVP variant ends up with five rows: the three of the creep list and two more after them.
  EXPECT_EQ(stiffness(TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType()),
            (std::vector<std::string>{"lambdaModified", "kappaModified", "MuModified",
                                      "CoefficientOfSecondaryCompression", "InitialVolumetricStrainRate"}));
  // Alternatives is checked as well, since a refinement can add rows in more than one group; the
  // order of the rows counts here too.
  EXPECT_EQ(Items(For<TSoilParametersTreeController>(TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType())
                      ->TreeDefinition()
                      ->GetGroup("Alternatives")),
            (std::vector<std::string>{"UseAlternatives", "Cc", "Cs", "Ca", "einit"}));

  const TTreeDefinitionGroup* small =
      For<TSoilParametersTreeController>(TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType())->TreeDefinition();
  // Two top-level groups share the caption "Material set", so a caption alone does not identify a
  // group on this page.
  EXPECT_EQ(Items(small), (std::vector<std::string>{"[Material set]", "[Material set]", "[Stiffness]", "[Alternatives]",
                                                    "[Strength]", "[Small strain]", "[*Advanced]"}));
  // The framework's header first (the toggle is off here), then the classic one.
  EXPECT_EQ(Items(small->GetGroup("Material set")),
            (std::vector<std::string>{"Identification", "SoilModel", "DrainageType", "Colour"}));
  // GetGroup answers with the first match, the framework's header, so the classic one is reachable
  // only by its index. The cast relies on item 1 being a group, which the comparison of the
  // top-level items above has shown.
  auto* classic = static_cast<TTreeDefinitionGroup*>(small->GetItem(1));
  EXPECT_EQ(Items(classic),
            (std::vector<std::string>{"MaterialNumber", "MaterialName", "SoilModel", "DrainageType", "Colour"}));
  EXPECT_TRUE(classic->IsHeader());
  // Only the two ends of the advanced group are fixed here; rows may change between them without
  // failing this test.
  EXPECT_EQ(Items(small->GetGroup("Advanced")).back(), "[Failure criterion]");
  EXPECT_EQ(Items(small->GetGroup("Advanced")).front(), "DefaultValuesAdvanced");
}

TEST_F(SoilTreeControllersTest, JointedRockUserDefinedAndConcreteShapes) {
  const TTreeDefinitionGroup* rock =
      For<TSoilParametersTreeController>(TMatSoilJointedRockStrategy::StaticClassType())->TreeDefinition();
  // The stiffness rows come in two numbered sets, and G2 has no counterpart with a 1.
  EXPECT_EQ(Items(rock->GetGroup("Stiffness")), (std::vector<std::string>{"Eref1", "nu1", "Eref2", "nu2", "G2"}));
  EXPECT_EQ(Items(rock->GetGroup("Strength")),
            (std::vector<std::string>{"NumberOfPlanesIndex", "[Plane 1]", "[Plane 2]", "[Plane 3]"}));
  // The last digit of a row is the number of its plane: alpha12 and alpha22 are the first and
  // second angle of plane 2.
  EXPECT_EQ(Items(rock->GetGroup("Strength")->GetGroup("Plane 2")),
            (std::vector<std::string>{"cref2", "phi2", "psi2", "alpha12", "alpha22", "[*Advanced]"}));
  // Each plane carries an advanced group of its own, found only by going through the plane. Here
  // it belongs to plane 3, hence the suffix 3.
  EXPECT_EQ(Items(rock->GetGroup("Strength")->GetGroup("Plane 3")->GetGroup("Advanced")),
            (std::vector<std::string>{"TensionCutOff3", "TensileStrength3"}));
  EXPECT_EQ(Items(rock),
            (std::vector<std::string>{"[Material set]", "[Material set]", "[Stiffness]", "[Strength]", "[*Advanced]"}));
  // Asked from the root, the same caption gives the page's own advanced group, which holds the
  // undrained settings and none of the planes' tension rows. GetGroup therefore does not descend
  // into nested groups first.
  EXPECT_EQ(Items(rock->GetGroup("Advanced")), (std::vector<std::string>{"[Undrained behaviour]"}));

  const TTreeDefinitionGroup* user =
      For<TSoilParametersTreeController>(TMatSoilUserDefinedStrategy::StaticClassType())->TreeDefinition();
  const std::vector<std::string> parameters = Items(user->GetGroup("Parameters"));
  // The definition has a fixed 50 slots, whatever number of parameters a user model declares. The
  // assertion comes first because front and back need a list that is not empty.
  ASSERT_EQ(parameters.size(), 50u);
  EXPECT_EQ(parameters.front(), "User1");
  EXPECT_EQ(parameters.back(), "User50");

  const TTreeDefinitionGroup* concrete =
      For<TSoilParametersTreeController>(TMatSoilConcreteStrategy::StaticClassType())->TreeDefinition();
  EXPECT_EQ(Items(concrete), (std::vector<std::string>{"[Material set]", "[Material set]", "[Stiffness]", "[Strength]",
                                                       "[Time dependency]"}));
  // A std::function is used because the lambda calls itself: it captures its own variable by
  // reference, which a plain auto lambda could not do.
  std::function<bool(const TTreeDefinitionGroup*)> anyAdvanced = [&](const TTreeDefinitionGroup* AGroup) {
    // The search ends at the first advanced group at any depth. The list above shows only the top
    // level of the concrete page, so an advanced group inside Stiffness, for example, would be
    // caught only here.
    for (int i = 0; i < AGroup->ItemCount(); ++i)
      if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(AGroup->GetItem(i)))
        if (group->IsAdvanced() || anyAdvanced(group)) return true;
    return false;
  };
  EXPECT_FALSE(anyAdvanced(concrete));

  const TTreeDefinitionGroup* general =
      For<TSoilGeneralTreeController>(TMatSoilStrategy::StaticClassType())->TreeDefinition();
  EXPECT_EQ(Items(general), (std::vector<std::string>{"[Material set]", "[General properties]", "[*Advanced]"}));
  EXPECT_EQ(Items(general->GetGroup("Advanced")), (std::vector<std::string>{"[Void ratio]", "[Damping]"}));
  EXPECT_EQ(Items(general->GetGroup("Material set")).front(), "MaterialNumber");
  // The general page has a single "Material set" and it is an ordinary group, unlike the classic
  // one on the parameter pages, which is marked as a header.
  EXPECT_FALSE(general->GetGroup("Material set")->IsHeader());
}

// Every registered controller's definition after start-up, against the transcribed list.
TEST_F(SoilTreeControllersTest, EveryDefinitionMatchesTheTranscribedList) {
  // One line per controller, class name and root caption, followed by its definition indented
  // below it. The text file must have the same layout.
  std::vector<std::string> dump;
  std::function<void(const TTreeDefinitionGroup*, int)> walk = [&](const TTreeDefinitionGroup* AGroup, int ADepth) {
    for (int i = 0; i < AGroup->ItemCount(); ++i) {
      TTreeDefinitionNode* item = AGroup->GetItem(i);
      // Two spaces per level: a row directly below the controller has depth 1 and two spaces, a
      // row in one of its groups depth 2 and four.
      const std::string indent(static_cast<std::size_t>(2 * ADepth), ' ');
      if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item)) {
        dump.push_back(indent + (group->IsAdvanced() ? "[*" : "[") + group->Caption() + "]");
        walk(group, ADepth + 1);
      } else {
        dump.push_back(indent + static_cast<TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName());
      }
    }
  };
  // The base class as page key gives the controllers of all pages, structural ones included, so
  // the order of registration across pages is part of the expected text.
  for (TMaterialTreeController* controller :
       TMaterialTreeControllers::GetAssociatedObjectList(&TMaterialTreeController::StaticClassType())) {
    dump.push_back(controller->ClassName() + ": " + controller->RootCaption());
    walk(controller->TreeDefinition(), 1);
  }
  // The directory is joined to the file name by literal concatenation, so the build has to define
  // the macro as a quoted string.
  std::ifstream file(QVX_MATVIEWS_TEST_DIR "/ClassicTreeDefinitions.txt");
  ASSERT_TRUE(file.good());
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) {
    // Blank lines and lines starting with # do not count as content and may be added to the file
    // freely.
    if (line.empty() || line[0] == '#') continue;
    // The plus sign takes the place of the first indent character. Replacing it by a space, not
    // removing it, keeps the depth: "+ Colour" becomes "  Colour", a row at depth 1.
    if (line[0] == '+') line[0] = ' ';  // a row of the start-up extension
    expected.push_back(line);
  }
  // The dump is written before the comparisons, so it is available even when the sizes differ and
  // the test stops. The temporary stream closes the file at the end of the statement.
  if (const char* out = std::getenv("QVX_DUMP_DEFINITIONS")) {
    std::ofstream(out) << [&] {
      std::string all;
      for (const std::string& line : dump) all += line + "\n";
      return all;
    }();
  }
  // Equal sizes are required before indexing both lists. The reported line number counts from 0
  // over the compared lines, so it differs from the line in the text file as soon as that has
  // comments or blanks.
  ASSERT_EQ(dump.size(), expected.size());
  for (std::size_t i = 0; i < dump.size(); ++i) EXPECT_EQ(dump[i], expected[i]) << "line " << i;
}

// Every classic structural material on every page it has a controller for:
// the tree is built, every shown cell painted and its text asked, nothing fails.
TEST_F(SoilTreeControllersTest, EveryStructuralMaterialOnEveryPageIsShown) {
  // The thermal page with area is a template, and each instantiation is a page class of its own,
  // so the geogrid and the anchor variant are listed separately.
  const ClassInfo* pages[] = {&TNonSoilTreeController::StaticClassType(),
                              &TNonSoilThermalParametersTreeController::StaticClassType(),
                              &TNonSoilThermalParametersWithAreaTreeController<TMatGeoGrid>::StaticClassType(),
                              &TNonSoilThermalParametersWithAreaTreeController<TMatAnchor2D>::StaticClassType()};
  const TQvxMaterialClass* classes[] = {
      &TMatPlate2D::StaticClassType(),  &TMatPlate3D::StaticClassType(),      &TMatWall::StaticClassType(),
      &TMatFloor::StaticClassType(),    &TMatGeoGrid::StaticClassType(),      &TMatAnchor2D::StaticClassType(),
      &TMatAnchor3D::StaticClassType(), &TMatGroundAnchor::StaticClassType(), &TMatSpring::StaticClassType(),
      &TMatBeam::StaticClassType(),     &TMatEmbeddedPile::StaticClassType(), &TMatEmbeddedPile2D::StaticClassType()};
  TUniqueIDRegister ids;
  // The manager is given the address of the register, so the register is declared first and is
  // destroyed last.
  TQvxObjectManager manager{&ids};
  // Summed over all materials and pages, so a single material without rows would not show here.
  int shownRows = 0;
  for (const TQvxMaterialClass* cls : classes) {
    QvxPtr<TQvxMaterial> material = MetaClassAccess::Downcast<TQvxMaterial>(cls->Create(&manager));
    TQvxMaterialListFilter list(material.get());
    for (const ClassInfo* page : pages) {
      TMaterialTreeController* controller =
          TMaterialTreeControllers::GetAssociatedObjectFor(material->TreeTargetObject(), page);
      // Many pairs of material and page have no controller, such as a plate on the geogrid's
      // thermal page; these are skipped and are no failure.
      if (!controller) continue;
      // The view is declared before the tree that points to it, so the tree goes first when the
      // scope ends.
      test::FakeTreeView view;
      TMaterialTree tree(&view, controller->ColumnsDefinition());
      tree.SetMaterials(&list);
      // The tree gets its materials first and its controller second. Only after both are the shown
      // nodes read below.
      controller->SetMaterialTree(&tree);
      test::TRecordingTreeCanvas canvas;
      for (TVirtualNode* node : view.ShownNodes()) {
        // Shown nodes without a row object are painted like the others but not counted.
        if (tree.NodeRow(node)) ++shownRows;
        for (int column = 0; column < static_cast<int>(tree.ActualColumns().size()); ++column) {
          const TTreePaintInfo info{&canvas, node, column, {0, 0, 150, 20}};
          // Preparation, drawing and text follow each other per cell with the same paint info. An
          // exception from the first two calls ends the whole test, one from GetText is recorded
          // and the loop goes on.
          tree.MaterialTreeRenderer()->BeforeCellPaint(info);
          tree.MaterialTreeRenderer()->DrawNode(info);
          EXPECT_NO_THROW((void)tree.MaterialTreeRenderer()->GetText(node, column));
        }
      }
    }
  }
  // Without a lower bound the test would also pass if no controller were found or no node shown,
  // since the loops would then have nothing to check.
  EXPECT_GT(shownRows, 100);
}

// Every soil set of the registered strategies and every structural material,
// each on every page whose controller serves it: the rows are shown and painted.
TEST_F(SoilTreeControllersTest, EveryClassicMaterialOnEveryPageIsShown) {
  // Called before the list is built, because the soil sets are made from the registered
  // strategies.
  initializeClassicMaterials();
  const ClassInfo* pages[] = {
      &TSoilGeneralTreeController::StaticClassType(),        &TSoilParametersTreeController::StaticClassType(),
      &TSoilFlowParametersTreeController::StaticClassType(), &TSoilInterfacesTreeController::StaticClassType(),
      &TSoilInitialTreeController::StaticClassType(),        &TNonSoilTreeController::StaticClassType()};
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> materials = test::MakeEveryClassicMaterial(&manager);
  // The exact count makes a newly registered strategy or material class visible here. The order
  // matters too: the last check of this test expects the small-strain hardening soil set at index
  // 3.
  ASSERT_EQ(materials->Count(), 28);
  for (int i = 0; i < materials->Count(); ++i) {
    TQvxMaterial* material = materials->GetMaterial(i);
    TQvxMaterialListFilter list(material);
    // Counted anew for each material, so one that shows next to nothing cannot hide behind the
    // rows of the others.
    int shownRows = 0;
    for (const ClassInfo* page : pages) {
      TMaterialTreeController* controller =
          TMaterialTreeControllers::GetAssociatedObjectFor(material->TreeTargetObject(), page);
      if (!controller) continue;
      test::FakeTreeView view;
      TMaterialTree tree(&view, controller->ColumnsDefinition());
      tree.SetMaterials(&list);
      controller->SetMaterialTree(&tree);
      test::TRecordingTreeCanvas canvas;
      for (TVirtualNode* node : view.ShownNodes()) {
        if (tree.NodeRow(node)) ++shownRows;
        for (int column = 0; column < static_cast<int>(tree.ActualColumns().size()); ++column) {
          const TTreePaintInfo info{&canvas, node, column, {0, 0, 150, 20}};
          // All three calls are guarded here, so a failing cell is reported with the name of its
          // material and the remaining cells are still tried.
          EXPECT_NO_THROW({
            tree.MaterialTreeRenderer()->BeforeCellPaint(info);
            tree.MaterialTreeRenderer()->DrawNode(info);
            (void)tree.MaterialTreeRenderer()->GetText(node, column);
          }) << material->GetIdentification();
        }
      }
    }
    // Every material has to be served by at least one page and show at least four rows over all
    // its pages together.
    EXPECT_GT(shownRows, 3) << material->GetIdentification();
  }
  // Soil sets: their model's parameter controller.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectFor(materials->GetMaterial(3)->TreeTargetObject(),
                                                             &TSoilParametersTreeController::StaticClassType())
                ->ClassName(),
            "THardeningSoilSmallStrainParametersTreeController");
}

}  // namespace soil_tree_controllers_test
