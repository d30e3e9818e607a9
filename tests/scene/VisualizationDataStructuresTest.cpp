// The structure view's data: the kinds and structures a view is opened with,
// the scene builder of its dimension, its stored form (also as a stored view),
// the title's contraction line and per-element suffix, and the description.
#include <gtest/gtest.h>

#include <limits>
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
#include "model/datamodel/EntityModel.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/SavedXml.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/StructureSceneFixtures.h"
#include "tests/support/ViewFilterFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/StoredView.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {
namespace visualization_data_structures_test {

using enum TModelComponentType;

// Copies the view's list entry by entry, so that a comparison with a plain vector checks order and
// repeated entries as well as membership.
std::vector<std::int32_t> Indices(const TVisualizationDataStructures& AView) {
  std::vector<std::int32_t> indices;
  for (std::int32_t i = 0; i < AView.StructureIndices().Count(); ++i) indices.push_back(AView.StructureIndices()[i]);
  return indices;
}

// The caller owns the list and hands the view a raw pointer to it, so the list has to live at
// least through the call that builds the view.
std::unique_ptr<TQvxIntegerList> List(std::initializer_list<std::int32_t> AValues) {
  auto list = std::make_unique<TQvxIntegerList>();
  list->AddArray(AValues);
  return list;
}

// The strip (plates 0 and 1, interfaces 2 and 3, discontinuity 4, pile rows 6
// and 7) as a plane-strain project.
class StructureViewTest : public ::testing::Test {
protected:
  // Members are constructed in the order they are declared and destroyed in reverse, so the
  // recording renderer class is in place before the strip is set up and is withdrawn only after
  // the strip is gone.
  test::ScopedRecordingRendererClass FRenderer;
  test::StructureScene2DSetting FStrip{test::StripWithStructures(), {esPlate}};
  // With AIndices left null, the view takes its structures from the project's selection if there
  // is one, otherwise from AKinds. A list that is given settles them by itself.
  std::unique_ptr<TVisualizationDataStructures> View(TModelComponentSet AKinds,
                                                     const TQvxIntegerList* AIndices = nullptr) {
    return TVisualizationDataStructures::Create(&FStrip.Project(), nullptr, AKinds, AIndices);
  }
};

TEST_F(StructureViewTest, TheStructuresComeFromTheIndicesTheSelectionOrTheKinds) {
  // Without indices and selection: every structure of the kinds, in list order.
  EXPECT_EQ(Indices(*View({esPlate})), (std::vector<std::int32_t>{0, 1}));
  // Two kinds in one set do not group the result by kind: the structures come in the order of the
  // model's list, here 2, 3, 6, 7.
  EXPECT_EQ(Indices(*View({esInterface, esEmbeddedPileRow})), (std::vector<std::int32_t>{2, 3, 6, 7}));
  // Index 4 is the discontinuity, not a plate, and it stands before 0. Getting back 4, 0 shows
  // that given indices are neither filtered by the kinds nor sorted.
  const auto given = List({4, 0});
  EXPECT_EQ(Indices(*View({esPlate}, given.get())), (std::vector<std::int32_t>{4, 0}));

  // With a selection: its elements' structures, in selection order; no kinds given take the selection's.
  TDataModel& model = FStrip.Model();
  // The stress point list is passed to the selection by address and therefore has to be declared
  // first, so that it outlives the selection.
  TNodeStressPointList pre{&model.Nodes(), &model.StressPoints(), &model.StructureList()};
  TSelectionManager selection{&model, nullptr, &pre, nullptr};
  FStrip.Project().SetSelectionManager(&selection);
  // Makes a side that stands for a whole structure, named by the structure's global ID, which is
  // what a selection takes as an element.
  const auto side = [&](std::int32_t AIndex) {
    TStructure* structure = model.StructureList().Items(AIndex);
    return T3DElemSide::CreateDummyStructuralElementSide(structure, structure->GlobalID());
  };
  // Interface 3 goes in before interface 2, so that selection order (3, 2) can be told apart from
  // list order (2, 3).
  selection.AddElement(side(3).get());
  selection.AddElement(side(2).get());
  // The empty set of kinds is the point here: the view has to derive esInterface from the two
  // selected structures.
  const auto selected = View({});
  EXPECT_TRUE(selected->StructureTypes().Contains(esInterface));
  EXPECT_EQ(Indices(*selected), (std::vector<std::int32_t>{3, 2}));
  // View and display manager each report kinds. Both must have the derived ones, not the empty set
  // the view was opened with.
  EXPECT_EQ(selected->DisplayManager()->StructureTypes(), selected->StructureTypes());
  // The project belongs to the fixture and outlives this function, while the selection is a local.
  // Without the reset the project would keep a pointer to a destroyed object during teardown.
  FStrip.Project().SetSelectionManager(nullptr);
}

TEST_F(StructureViewTest, ViewsBuildTheStructureSceneOfTheirDimension) {
  // The view is a temporary that lives until the end of the full expression, which is long enough
  // to compare the cast pointer with null but not to keep it.
  EXPECT_NE(dynamic_cast<TVisualizationStructures2D*>(View({esPlate})->Visualization()), nullptr);
  EXPECT_FALSE(View({esPlate})->CanDisplayScanline());
  test::StructureSceneSetting box(test::BoxWithStructures({2, 2, 1}), {esPlate});
  auto view = TVisualizationDataStructures::Create(&box.Project(), nullptr, {esPlate});
  EXPECT_NE(dynamic_cast<TVisualizationStructures*>(view->Visualization()), nullptr);
  // A copy shows the same structures of the same kinds.
  auto copy = view->Clone();
  // Clone hands out a base class pointer, so the cast both checks that the copy is a structure
  // view again and gives access to its indices.
  auto* twin = dynamic_cast<TVisualizationDataStructures*>(copy.get());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(Indices(*twin), Indices(*view));
  EXPECT_EQ(twin->StructureTypes(), view->StructureTypes());
}

TEST_F(StructureViewTest, TheStoredFormKeepsTheStructuresAndReadsEveryStructuresElement) {
  // Index 6 is given twice and out of order, so that a stored form that sorted the list or dropped
  // repeats would be noticed.
  const auto given = List({6, 2, 6});
  auto view = View({esInterface, esEmbeddedPileRow}, given.get());
  const std::string saved = test::SavedXml(*view, "View");
  // The search text has no white space between the tags, so this also fixes how the list is
  // written, not just its content.
  EXPECT_NE(saved.find("<Structures><StrId>6</StrId><StrId>2</StrId><StrId>6</StrId></Structures>"), std::string::npos);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(saved.c_str()));
  pugi::xml_node root = document.document_element();
  // "StrId" outside "Structures" is ignored; a second "Structures" adds its own.
  root.append_child("StrId").text().set("7");
  // The list now reads 6, 2, 6 from the first element and 0 from the second, which gives 6, 2, 6,
  // 0. The stray 7 directly under the root must not turn up.
  root.append_child("Structures").append_child("StrId").text().set("0");
  auto loaded = TVisualizationDataStructures::CreateEmpty(&FStrip.Project());
  loaded->LoadFromXML(root);
  EXPECT_EQ(Indices(*loaded), (std::vector<std::int32_t>{6, 2, 6, 0}));
  // The kinds come back with the display manager.
  EXPECT_EQ(loaded->StructureTypes(), (TModelComponentSet{esInterface, esEmbeddedPileRow}));

  // A malformed index is a clear error that leaves the view as it was.
  root.append_child("Structures").append_child("StrId").text().set("x");
  // The same root is loaded again into the same view, now with a third "Structures" holding "x".
  // Both the exception type and the view's state afterwards are part of the contract.
  EXPECT_THROW(loaded->LoadFromXML(root), EConvertError);
  // An emptied list, or one with the reread indices appended to the old ones, would fail here.
  EXPECT_EQ(Indices(*loaded), (std::vector<std::int32_t>{6, 2, 6, 0}));

  // Without "Structures" the list is empty.
  pugi::xml_document bare;
  // The view still holds four indices from the earlier load, so an empty list afterwards shows
  // that loading replaces the old content and does not add to it.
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
  // pugixml returns the attribute as a C string. Wrapping it in std::string compares the text;
  // without that, EXPECT_EQ would compare two addresses.
  EXPECT_EQ(std::string(root.child("VisualizationData").attribute("ID").value()), "2");

  TStoredView again;
  again.LoadFromXML(root, &FStrip.Project());
  auto* view = dynamic_cast<TVisualizationDataStructures*>(again.VisualizationDataBase());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Indices(*view), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(again.TypeDescription(), "Structure view");
  // The strip is a 2D project and gives 5. Below, the same stored view gets a view of the box
  // project and answers 6, so the icon follows the view it holds now and not the project it was
  // loaded with.
  EXPECT_EQ(again.IconID(), 5);
  again.SetVisualizationDataBase(TVisualizationDataStructures::Create(&box.Project(), nullptr, {esPlate}));
  EXPECT_EQ(again.IconID(), 6);
}

TEST_F(StructureViewTest, TheContractionLineNeedsShownPlatesOfOneTunnel) {
  // The cast to a reference throws std::bad_cast if the structure is no 2D plate, so a changed
  // strip stops the test at once. Only structures 0 and 1 are plates.
  const auto plate = [&](std::int32_t AIndex) -> TStructurePlate2D& {
    return dynamic_cast<TStructurePlate2D&>(FStrip.Structure(AIndex));
  };
  // Only plate 0 gets contraction values. Both cases that expect the line show plate 0, so the
  // expected text can be built once from 0.5 and 1.25.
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
  // Tunnel numbers count only for plates that are shown: with tunnels 4 and 5 the line is missing
  // for {0, 1} but present for {0, 2}, where 2 is an interface. Tunnel 0 gives no line even though
  // both plates agree on it.
  const TCase cases[] = {
      {"both plates of tunnel 4", 4, 4, {0, 1}, true},
      {"plates of two tunnels", 4, 5, {0, 1}, false},
      {"only the first of two tunnels shown", 4, 5, {0, 2}, true},
      {"tunnel 0", 0, 0, {0, 1}, false},
      {"no plate shown", 4, 4, {2, 3}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The plates are shared by all cases, so both tunnel numbers are set anew in each round and
    // nothing carries over from the case before.
    plate(0).SetTunnelID(c.Tunnel0);
    plate(1).SetTunnelID(c.Tunnel1);
    const auto shown = List(c.Shown);
    const TTitleLines lines = View({esPlate, esInterface}, shown.get())->DetermineTitleText();
    // Either of the two lines is accepted, because which one the contraction gets depends on what
    // else the title holds; the next test settles that.
    EXPECT_EQ(lines[2] == contraction || lines[3] == contraction, c.Expected) << lines[2] << " | " << lines[3];
  }
}

TEST_F(StructureViewTest, AFilledThirdTitleLinePushesTheContractionAndTheDischargeToTheFourth) {
  auto& plate = dynamic_cast<TStructurePlate2D&>(FStrip.Structure(0));
  plate.SetTunnelID(4);
  // The plate's contractions are never set here, so the line is expected with zeros: a tunnel
  // number is enough for it to appear, whatever the values are.
  const std::string contraction = "Realised contraction increment " + FloatToFormattedText(0, 3) +
                                  "% - Total realised contraction " + FloatToFormattedText(0, 3) + "%";
  const auto flow = test::MakeImageItem(900, "Flow", {static_cast<TContourType>(185)}, false, TScaleGroup::sgUndefined);
  // Plate 0 brings the contraction line. Plate 1 is left out, so its tunnel number plays no part.
  const auto shown = List({0, 2});
  auto view = View({esPlate, esInterface}, shown.get());

  // Without extremes the third line is free: the contraction takes it, the discharge the fourth.
  view->DisplayManager()->SetDisplayType(flow.get());
  TTitleLines lines = view->DetermineTitleText();
  EXPECT_EQ(lines[2], contraction);
  EXPECT_TRUE(lines[3].starts_with("Total discharge is ")) << lines[3];

  // The base's minimum fills the third line: the contraction goes to the fourth ...
  view->DisplayManager()->SetDisplayType(&FStrip.Catalogue()->StructureForce());
  // The fixed legend gives the title its extremes. It is set after the display type, and once more
  // below when the display type changes.
  test::SetFixedLegend(*view->DisplayManager(), 0, 1, 5);
  lines = view->DetermineTitleText();
  // Everything after this line presupposes a filled third line, so the test stops here if it is
  // not.
  ASSERT_TRUE(lines[2].starts_with("Minimum value")) << lines[2];
  EXPECT_EQ(lines[3], contraction);
  // ... and with a flow plot the discharge takes the fourth line in its place.
  view->DisplayManager()->SetDisplayType(flow.get());
  test::SetFixedLegend(*view->DisplayManager(), 0, 1, 5);
  lines = view->DetermineTitleText();
  ASSERT_TRUE(lines[2].starts_with("Minimum value")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("Total discharge is ")) << lines[3];
}

TEST_F(StructureViewTest, ForcesOfPileRowsIn2DAreTitledPerStructuralElement) {
  // Takes the common fixture base, so the same steps run on the 2D strip and on the 3D box and
  // only project and kinds differ between the calls.
  const auto suffix = [&](test::TViewFixtureBase& AProject, TModelComponentSet AKinds) {
    auto view = TVisualizationDataStructures::Create(&AProject.Project(), nullptr, AKinds);
    view->DisplayManager()->SetDisplayType(&AProject.Catalogue()->StructureForce());
    return view->DetermineTitleSuffix();
  };
  const std::string perElement = " per structural element";
  const std::string rows = suffix(FStrip, {esEmbeddedPileRow});
  // Guards the substr call below: with a shorter text the unsigned subtraction would wrap around
  // and substr would throw std::out_of_range instead of reporting the text.
  ASSERT_GE(rows.size(), perElement.size()) << "[" << rows << "]";
  EXPECT_EQ(rows.substr(rows.size() - perElement.size()), perElement);
  EXPECT_EQ(suffix(FStrip, {esPlate}).find(perElement), std::string::npos);
  test::StructureSceneSetting box(test::BoxWithStructures({1, 1, 1}), {esPlate});
  // The same kind and the same force item as in the first call, but in a 3D project, so the suffix
  // hangs on the dimension as well as on the kind.
  EXPECT_EQ(suffix(box, {esEmbeddedPileRow}).find(perElement), std::string::npos);
}

TEST_F(StructureViewTest, TheDescriptionNamesTheKindsInComponentOrder) {
  auto view = View({esInterface, esPlate});
  // The kinds are passed with the interface first and the plate second; the names come out the
  // other way round, so the order of the arguments does not matter.
  EXPECT_EQ(view->GetStructureNames(), "Plate, Interface");
  const std::string description = view->GetDescription();
  // The commas on both sides show that the names stand between other parts of the description.
  EXPECT_NE(description.find(", Plate, Interface, "), std::string::npos) << description;
}

// The strip's structures: plate 0 along y = 0 from x 0 to 1; plate 1 and
// interfaces 2 and 3 up x = 1; discontinuity 4 from (0, 0) to (1, 1); pile
// rows 6 and 7 down x = 1.5.
class StructureViewFilterTest : public StructureViewTest {
protected:
  // The views' states need the entity model of the project.
  void SetUp() override { FStrip.Project().SetModel(&FEntityModel); }
  // FEntityModel is a member of this class and is destroyed before FStrip in the base class. The
  // project therefore has to let go of it first.
  void TearDown() override { FStrip.Project().SetModel(nullptr); }

  // Declaration order matters for these three: the folder has to exist before FEntityModel reads
  // its path, and FView, declared last, is destroyed first, while the entity model still exists.
  test::TEntityDescriptionFolder FFolder;
  TModel FEntityModel{&FStrip.Model(), FFolder.ProjectDir()};
  std::unique_ptr<TVisualizationDataStructures> FView;
  // Opens a new view in FView and returns its filters. Display type and plot type are set before
  // GetFilters because they decide which filters there are. Each call replaces FView, so anything
  // fetched from the previous view must be fetched again.
  std::unique_ptr<TFilterList> Filters(const TReportInformation& AItem, TPlotType APlotType,
                                       std::initializer_list<std::int32_t> AShown) {
    const auto shown = List(AShown);
    FView = View({esPlate, esInterface, esEmbeddedPileRow}, shown.get());
    FView->DisplayManager()->SetDisplayType(&AItem);
    FView->DisplayManager()->SetPlotType(APlotType);
    return FView->GetFilters();
  }
  // Walks the whole structure list of the model and not just the shown ones, so a filter that
  // touches a structure outside the view is noticed.
  std::vector<std::int32_t> VisibleStructures() {
    std::vector<std::int32_t> visible;
    const TStructureList& structures = FStrip.Model().StructureList();
    for (std::int32_t i = 0; i < structures.Count(); ++i)
      if (FView->VisibilityManager().Visibilities().GetState(structures.Items(i))) visible.push_back(i);
    return visible;
  }
};

TEST_F(StructureViewFilterTest, TheFiltersFollowTheDisplayTypeAndThePlotType) {
  auto plastic = test::MakeImageItem(501, "Plastic points", {TContourType::ctUtot}, false, TScaleGroup::sgUndefined);
  // The flag makes the difference for this item: the table expects no filters for it with
  // ptDistribution, where the displacements get two.
  plastic->FEnabledGeometryFlags.Include(40);
  auto perElement = test::MakeImageItem(503, "Volume", {TContourType::ctVolume}, false, TScaleGroup::sgUndefined);
  test::ScopedReportCatalogue& catalogue = FStrip.Catalogue();
  const TReportInformation& displacements = catalogue->TotalDisplacements();
  // Each expected string is one filter, as its kind and the whole-element setting it offers, in
  // list order. An empty vector means that the view offers no filters at all.
  struct TRow {
    const TReportInformation* Item;
    TPlotType PlotType;
    std::vector<std::string> Expected;
  };
  using enum TPlotType;
  // Plot type and item act separately: ptNone leaves only the coordinates filter, label plots take
  // the whole-element question from both filters, and an item with one value per element takes it
  // from the value filter alone.
  const std::vector<TRow> rows{
      {&catalogue->ConnectivityPlot(), ptDistribution, {}},
      {plastic.get(), ptDistribution, {}},
      {&displacements, ptNone, {"coordinates fwoWhole"}},
      {&displacements, ptNodeLabels, {"coordinates fwoNoQuestion", "value fwoNoQuestion"}},
      {&displacements, ptDistribution, {"coordinates fwoWhole", "value fwoWhole"}},
      {&displacements, ptDistributionEnvelopeOpen, {"coordinates fwoWhole", "value fwoWhole"}},
      {perElement.get(), ptDistributionColor, {"coordinates fwoWhole", "value fwoNoQuestion"}},
      {&displacements, ptStressPointLabels, {"coordinates fwoNoQuestion", "value fwoNoQuestion"}},
      {&displacements, ptGradient, {}},
  };
  for (const TRow& row : rows)
    EXPECT_EQ(test::DescribeFilters(*Filters(*row.Item, row.PlotType, {0})), row.Expected)
        << row.Item->FDescription << " " << EnumName(row.PlotType);

  // What the frame starts from, in a 2D project.
  const std::unique_ptr<TFilterList> filters = Filters(displacements, ptDistribution, {0});
  // The coordinates filter comes first and the value filter second. The later tests rely on these
  // positions too, and the reference casts throw if they change.
  const auto& coordinates = dynamic_cast<const TCoordinatesFilter&>((*filters)[0]->FilterObject());
  const auto& value = dynamic_cast<const TValueFilter&>((*filters)[1]->FilterObject());
  EXPECT_FALSE(coordinates.Is3D());
  EXPECT_EQ(coordinates.StartPos(), TFilterStartPos::fspKeepOldResults);
  // Filters start out disabling, so until a test says otherwise a match switches a structure, node
  // or stress point off.
  EXPECT_EQ(value.EnableDisable(), TFilterEnableDisable::fedDisable);
  EXPECT_EQ(coordinates.MaxValueText(), FStrip.Model().GetUnit(TContourType::ctX));
  EXPECT_EQ(value.FilterTypeText(), FView->DisplayManager()->GetTitle());
}

TEST_F(StructureViewFilterTest, StructureFiltersSwitchOnlyTheShownStructures) {
  std::unique_ptr<TFilterList> filters =
      Filters(FStrip.Catalogue()->TotalDisplacements(), TPlotType::ptDistribution, {0, 2, 6, 7});
  const std::vector<std::int32_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
  // The results below are read as changes from a fully visible strip, so the test cannot go on
  // from any other start.
  ASSERT_EQ(VisibleStructures(), all);
  // Off what lies wholly beyond x = 0.9: the interface and both pile rows, not the hidden-from-view others.
  auto& coordinates = dynamic_cast<TCoordinatesFilter&>((*filters)[0]->FilterObject());
  coordinates.SetCompareType(TFilterCompareType::fctLarger);
  coordinates.SetTestValue(0.9);
  (*filters)[0]->Apply();
  // Plate 0 runs from x = 0 to 1 and lies only partly beyond 0.9, so it stays. Interface 2 at x =
  // 1 and pile rows 6 and 7 at x = 1.5 go off. Plate 1 and interface 3 lie at x = 1 too, but are
  // not shown and keep their state.
  EXPECT_EQ(VisibleStructures(), (std::vector<std::int32_t>{0, 1, 3, 4, 5, 8}));
  // A new selection switches the shown ones off first; the enabling filter turns the matching ones on.
  coordinates.SetStartPos(TFilterStartPos::fspNewSelection);
  coordinates.SetEnableDisable(TFilterEnableDisable::fedEnable);
  (*filters)[0]->Apply();
  // Structures 0, 2, 6 and 7 are switched off first, then 2, 6 and 7 match and come back. Only
  // plate 0 stays off.
  EXPECT_EQ(VisibleStructures(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  // The range of the node values (x here; pile row 6 has no readable value and stays as it is).
  TStructure* noValues = &FStrip.Structure(6);
  FStrip.Results().StructureNodeValue = [noValues](TContourType, const TStructure* AStructure, const TNode& ANode) {
    return AStructure == noValues ? std::numeric_limits<double>::quiet_NaN() : ANode.Coord().X;
  };
  // Plate 0 is still off from the filter before. All four shown structures are switched on again,
  // so that the next result comes from the value filter alone.
  for (std::int32_t i : {0, 2, 6, 7}) FView->VisibilityManager().Visibilities().SetState(&FStrip.Structure(i), true);
  auto& range = dynamic_cast<TValueFilter&>((*filters)[1]->FilterObject());
  range.SetCompareType(TFilterCompareType::fctLess);
  range.SetTestValue(1.2);
  (*filters)[1]->Apply();
  // Plate 0 has values from 0 to 1 and interface 2 has 1 throughout; both lie below 1.2 and go
  // off. Pile row 7 has 1.5 and stays.
  EXPECT_EQ(VisibleStructures(), (std::vector<std::int32_t>{1, 3, 4, 5, 6, 7, 8}));

  // A per-element quantity tests the structure's one value; an unreadable one leaves it as it is.
  auto perElement = test::MakeImageItem(503, "Volume", {TContourType::ctVolume}, false, TScaleGroup::sgUndefined);
  filters = Filters(*perElement, TPlotType::ptDistribution, {0, 2, 6});
  FStrip.Results().StructureElementValue = [](TContourType, const TStructure* AStructure) {
    return static_cast<double>(AStructure->GlobalID());
  };
  // Hides every type but ctVolume, so the filter can only get a number by asking for the item's
  // own type.
  FStrip.Results().HiddenByType = [](TContourType AType) { return AType != TContourType::ctVolume; };
  auto& single = dynamic_cast<TValueFilter&>((*filters)[1]->FilterObject());
  single.SetCompareType(TFilterCompareType::fctLarger);
  // The global IDs of the shown structures all lie above -1, so 0, 2 and 6 match and go off, while
  // 7, no longer among the shown ones, stays on.
  single.SetTestValue(-1);
  (*filters)[1]->Apply();
  EXPECT_EQ(VisibleStructures(), (std::vector<std::int32_t>{1, 3, 4, 5, 7, 8}));
  FStrip.Results().HiddenByType = [](TContourType) { return true; };
  // The structures are switched on before the filter runs again with every type hidden. A filter
  // that still took them for matches would switch them off.
  for (std::int32_t i : {0, 2, 6}) FView->VisibilityManager().Visibilities().SetState(&FStrip.Structure(i), true);
  (*filters)[1]->Apply();
  EXPECT_EQ(VisibleStructures(), all);

  // A filter object of another class is refused.
  TValueFilter wrong;
  EXPECT_THROW(FView->FilterStructuresByCoordinates(wrong), EInvalidCast);
}

TEST_F(StructureViewFilterTest, NodeAndStressPointFiltersSwitchTheirFilterStates) {
  std::unique_ptr<TFilterList> filters =
      Filters(FStrip.Catalogue()->TotalDisplacements(), TPlotType::ptNodeLabels, {0});
  // Nodes and stress points are switched in the filter states, apart from the visibilities that
  // the structure filters change.
  TStateAccessor& filterStates = FView->VisibilityManager().FilterStates();
  // Every node of the model, not only those of the shown structure.
  FStrip.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) { return ANode.Coord().X; };
  auto& values = dynamic_cast<TValueFilter&>((*filters)[1]->FilterObject());
  values.SetCompareType(TFilterCompareType::fctLarger);
  values.SetTestValue(1.2);
  (*filters)[1]->Apply();
  // Counts the nodes switched off. Without the check after the loop, a strip with no node beyond
  // 1.2 would pass without testing anything.
  int off = 0;
  for (const TNode node : FStrip.Model().Nodes()) {
    EXPECT_EQ(filterStates.GetState(node), node.Coord().X <= 1.2) << node.ID();
    off += filterStates.GetState(node) ? 0 : 1;
  }
  EXPECT_GT(off, 0);

  // The stress points of the shown interface by their y coordinate, then by their value.
  filters = Filters(FStrip.Catalogue()->TotalDisplacements(), TPlotType::ptStressPointLabels, {2});
  // Filters has just opened a new view, so the states are taken from that one; the reference above
  // came from the view before.
  TStateAccessor& pointStates = FView->VisibilityManager().FilterStates();
  auto& coordinates = dynamic_cast<TCoordinatesFilter&>((*filters)[0]->FilterObject());
  // Coordinate 1 is y, counted from 0 for x. The filter then switches off the points with y below
  // 0.5, and a point exactly at 0.5 stays on.
  coordinates.SetTestedCoordinate(1);
  coordinates.SetCompareType(TFilterCompareType::fctLess);
  coordinates.SetTestValue(0.5);
  (*filters)[0]->Apply();
  const TStructure& shown = FStrip.Structure(2);
  ASSERT_GT(shown.NrStressPoints(), 0);
  int pointsOff = 0;
  for (std::int32_t i = 0; i < shown.NrStressPoints(); ++i) {
    const TStressPoint* point = shown.GetStressPoints(i);
    EXPECT_EQ(pointStates.GetState(point), point->Coord().Y >= 0.5) << i;
    pointsOff += pointStates.GetState(point) ? 0 : 1;
  }
  EXPECT_GT(pointsOff, 0);
  // Discontinuity 4 climbs from (0, 0) to (1, 1) and so passes through the filtered range of y,
  // but it is not shown: its points must keep their state.
  const TStructure& other = FStrip.Structure(4);
  for (std::int32_t i = 0; i < other.NrStressPoints(); ++i) EXPECT_TRUE(pointStates.GetState(other.GetStressPoints(i)));

  FStrip.Results().StructureStressPointValue = [](TContourType, const TStructure*, const TStressPoint* APoint) {
    return APoint->Coord().Y;
  };
  auto& pointValues = dynamic_cast<TValueFilter&>((*filters)[1]->FilterObject());
  // The points below 0.5 are still off from the coordinates filter. With a new selection a
  // disabling filter first switches the shown points on and then takes out the matches, so those
  // points come back and the ones above 0.5 go off.
  pointValues.SetStartPos(TFilterStartPos::fspNewSelection);
  pointValues.SetCompareType(TFilterCompareType::fctLarger);
  pointValues.SetTestValue(0.5);
  (*filters)[1]->Apply();
  for (std::int32_t i = 0; i < shown.NrStressPoints(); ++i) {
    const TStressPoint* point = shown.GetStressPoints(i);
    EXPECT_EQ(pointStates.GetState(point), point->Coord().Y <= 0.5) << i;
  }
}

}  // namespace visualization_data_structures_test
}  // namespace qvx
