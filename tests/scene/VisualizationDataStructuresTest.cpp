// The structure view's data: the kinds and structures a view is opened with,
// the scene builder of its dimension, its stored form (also as a stored view),
// the title's contraction line and per-element suffix, and the description.
#include <gtest/gtest.h>
#include <iostream>

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate2D.h"
#include "project/manager/SelectionManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/SavedXml.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/StoredView.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {
namespace visualization_data_structures_test {

using enum TModelComponentType;

std::vector<std::int32_t> Indices(const TVisualizationDataStructures& AView) {
  std::vector<std::int32_t> indices;
  for (std::int32_t i = 0; i < AView.StructureIndices().Count(); ++i) indices.push_back(AView.StructureIndices()[i]);
  return indices;
}

std::unique_ptr<TQvxIntegerList> List(std::initializer_list<std::int32_t> AValues) {
  auto list = std::make_unique<TQvxIntegerList>();
  list->AddArray(AValues);
  return list;
}

// The strip (plates 0 and 1, interfaces 2 and 3, discontinuity 4, pile rows 6
// and 7) as a plane-strain project.
class StructureViewTest : public ::testing::Test {
protected:
  test::ScopedRecordingRendererClass FRenderer;
  test::StructureScene2DSetting FStrip{test::StripWithStructures(), {esPlate}};
  std::unique_ptr<TVisualizationDataStructures> View(TModelComponentSet AKinds,
                                                     const TQvxIntegerList* AIndices = nullptr) {
    return TVisualizationDataStructures::Create(&FStrip.Project(), nullptr, AKinds, AIndices);
  }
};

TEST_F(StructureViewTest, TheStructuresComeFromTheIndicesTheSelectionOrTheKinds) {
  // Without indices and selection: every structure of the kinds, in list order.
  EXPECT_EQ(Indices(*View({esPlate})), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(Indices(*View({esInterface, esEmbeddedPileRow})), (std::vector<std::int32_t>{2, 3, 6, 7}));
  const auto given = List({4, 0});
  EXPECT_EQ(Indices(*View({esPlate}, given.get())), (std::vector<std::int32_t>{4, 0}));

  // With a selection: its elements' structures, in selection order; no kinds given take the selection's.
  TDataModel& model = FStrip.Model();
  TNodeStressPointList pre{&model.Nodes(), &model.StressPoints(), &model.StructureList()};
  TSelectionManager selection{&model, nullptr, &pre, nullptr};
  FStrip.Project().SetSelectionManager(&selection);
  const auto side = [&](std::int32_t AIndex) {
    TStructure* structure = model.StructureList().Items(AIndex);
    return T3DElemSide::CreateDummyStructuralElementSide(structure, structure->GlobalID());
  };
  selection.AddElement(side(3).get());
  selection.AddElement(side(2).get());
  const auto selected = View({});
  EXPECT_TRUE(selected->StructureTypes().Contains(esInterface));
  EXPECT_EQ(Indices(*selected), (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(selected->DisplayManager()->StructureTypes(), selected->StructureTypes());
  FStrip.Project().SetSelectionManager(nullptr);
}

TEST_F(StructureViewTest, ViewsBuildTheStructureSceneOfTheirDimension) {
  EXPECT_NE(dynamic_cast<TVisualizationStructures2D*>(View({esPlate})->Visualization()), nullptr);
  EXPECT_FALSE(View({esPlate})->CanDisplayScanline());
  test::StructureSceneSetting box(test::BoxWithStructures({2, 2, 1}), {esPlate});
  auto view = TVisualizationDataStructures::Create(&box.Project(), nullptr, {esPlate});
  EXPECT_NE(dynamic_cast<TVisualizationStructures*>(view->Visualization()), nullptr);
  // A copy shows the same structures of the same kinds.
  auto copy = view->Clone();
  auto* twin = dynamic_cast<TVisualizationDataStructures*>(copy.get());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(Indices(*twin), Indices(*view));
  EXPECT_EQ(twin->StructureTypes(), view->StructureTypes());
}

TEST_F(StructureViewTest, TheStoredFormKeepsTheStructuresAndReadsEveryStructuresElement) {
  const auto given = List({6, 2, 6});
  auto view = View({esInterface, esEmbeddedPileRow}, given.get());
  const std::string saved = test::SavedXml(*view, "View");
  EXPECT_NE(saved.find("<Structures><StrId>6</StrId><StrId>2</StrId><StrId>6</StrId></Structures>"), std::string::npos);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(saved.c_str()));
  pugi::xml_node root = document.document_element();
  // "StrId" outside "Structures" is ignored; a second "Structures" adds its own.
  root.append_child("StrId").text().set("7");
  root.append_child("Structures").append_child("StrId").text().set("0");
  auto loaded = TVisualizationDataStructures::CreateEmpty(&FStrip.Project());
  loaded->LoadFromXML(root);
  EXPECT_EQ(Indices(*loaded), (std::vector<std::int32_t>{6, 2, 6, 0}));
  // The kinds come back with the display manager.
  EXPECT_EQ(loaded->StructureTypes(), (TModelComponentSet{esInterface, esEmbeddedPileRow}));

  // A malformed index is a clear error that leaves the view as it was.
  root.append_child("Structures").append_child("StrId").text().set("x");
  EXPECT_THROW(loaded->LoadFromXML(root), EConvertError);
  EXPECT_EQ(Indices(*loaded), (std::vector<std::int32_t>{6, 2, 6, 0}));

  // Without "Structures" the list is empty.
  pugi::xml_document bare;
  loaded->LoadFromXML(bare.append_child("View"));
  EXPECT_TRUE(Indices(*loaded).empty());
}

TEST_F(StructureViewTest, AStoredStructureViewComesBackAsOneWithTheIconOfItsProjectKind) {
  test::StructureSceneSetting box(test::BoxWithStructures({1, 1, 1}), {esPlate});
  const auto given = List({1});
  TStoredView stored;
  stored.SetVisualizationDataBase(View({esPlate}, given.get()));
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("StoredView");
  stored.SaveToXML(root);
  EXPECT_EQ(std::string(root.child("VisualizationData").attribute("ID").value()), "2");

  TStoredView again;
  again.LoadFromXML(root, &FStrip.Project());
  auto* view = dynamic_cast<TVisualizationDataStructures*>(again.VisualizationDataBase());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Indices(*view), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(again.TypeDescription(), "Structure view");
  EXPECT_EQ(again.IconID(), 5);
  again.SetVisualizationDataBase(TVisualizationDataStructures::Create(&box.Project(), nullptr, {esPlate}));
  EXPECT_EQ(again.IconID(), 6);
}

TEST_F(StructureViewTest, TheContractionLineNeedsShownPlatesOfOneTunnel) {
  const auto plate = [&](std::int32_t AIndex) -> TStructurePlate2D& {
    return dynamic_cast<TStructurePlate2D&>(FStrip.Structure(AIndex));
  };
  plate(0).SetRealizedContraction(0.5);
  plate(0).SetTotalContraction(1.25);
  // The numbers as the user's locale writes them ("0.500" or "0,500").
  const std::string contraction = "Realised contraction increment " + FloatToFormattedText(0.5, 3) +
                                  "% - Total realised contraction " + FloatToFormattedText(1.25, 3) + "%";
  struct TCase {
    const char* Name;
    std::int32_t Tunnel0, Tunnel1;
    std::initializer_list<std::int32_t> Shown;
    bool Expected;
  };
  const TCase cases[] = {
      {"both plates of tunnel 4", 4, 4, {0, 1}, true},
      {"plates of two tunnels", 4, 5, {0, 1}, false},
      {"only the first of two tunnels shown", 4, 5, {0, 2}, true},
      {"tunnel 0", 0, 0, {0, 1}, false},
      {"no plate shown", 4, 4, {2, 3}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    plate(0).SetTunnelID(c.Tunnel0);
    plate(1).SetTunnelID(c.Tunnel1);
    const auto shown = List(c.Shown);
    const TTitleLines lines = View({esPlate, esInterface}, shown.get())->DetermineTitleText();
    EXPECT_EQ(lines[2] == contraction || lines[3] == contraction, c.Expected) << lines[2] << " | " << lines[3];
  }
}

TEST_F(StructureViewTest, ForcesOfPileRowsIn2DAreTitledPerStructuralElement) {
  const auto suffix = [&](test::TViewFixtureBase& AProject, TModelComponentSet AKinds) {
    auto view = TVisualizationDataStructures::Create(&AProject.Project(), nullptr, AKinds);
    view->DisplayManager()->SetDisplayType(&AProject.Catalogue()->StructureForce());
    return view->DetermineTitleSuffix();
  };
  const std::string perElement = " per structural element";
  const std::string rows = suffix(FStrip, {esEmbeddedPileRow});
  ASSERT_GE(rows.size(), perElement.size()) << "[" << rows << "]";
  EXPECT_EQ(rows.substr(rows.size() - perElement.size()), perElement);
  EXPECT_EQ(suffix(FStrip, {esPlate}).find(perElement), std::string::npos);
  test::StructureSceneSetting box(test::BoxWithStructures({1, 1, 1}), {esPlate});
  EXPECT_EQ(suffix(box, {esEmbeddedPileRow}).find(perElement), std::string::npos);
}

TEST_F(StructureViewTest, TheDescriptionNamesTheKindsInComponentOrder) {
  auto view = View({esInterface, esPlate});
  EXPECT_EQ(view->GetStructureNames(), "Plate, Interface");
  const std::string description = view->GetDescription();
  EXPECT_NE(description.find(", Plate, Interface, "), std::string::npos) << description;
}

}  // namespace visualization_data_structures_test
}  // namespace qvx

namespace qvx::visualization_data_structures_test {
TEST_F(StructureViewTest, ProbeGeometry) {
  TDataModel& model = FStrip.Model();
  for (std::int32_t i = 0; i < model.StructureList().Count(); ++i) {
    TStructure* s = model.StructureList().Items(i);
    std::string t;
    for (const TNode& n : s->Nodes()) t += "(" + std::to_string(n.Coord().X) + "," + std::to_string(n.Coord().Y) + ")";
    std::cout << i << " " << EnumName(s->StructureType()) << " sp=" << s->NrStressPoints() << " " << t << "\n";
  }
  std::cout << "nodes " << model.Nodes().Count() << "\n";
}
}  // namespace qvx::visualization_data_structures_test
