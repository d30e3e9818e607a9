// The criteria objects that say which soil elements form a structure: their
// flags, the collection per plot and its list converter, the matching
// elements and regions over the box of pile columns, the filters they give
// the cuts of a centre line, cross-section mode, elements without cluster,
// and the narrowing of soil-cluster proxies to those a plane cuts.
#include "features/forces/CenterLineCriteriaObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/forces/CenterLineHelpers.h"
#include "features/sections/CenterLine.h"
#include "features/sections/PlaneCrossSections.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/EntityRegistry.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/PileFixtures.h"

namespace qvx {
namespace criteria_objects_test {

using namespace qvx::test;
using R = TQvxPointRec;

struct CriteriaObjects : ::testing::Test {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  QvxPtr<TCenterLine> Line(std::vector<R> APoints) {
    TQvxPointRecList points;
    for (const R& p : APoints) points.Add(p);
    return TCenterLine::CreateWith(&Manager, TCenterLineType::cltManual, points, {});
  }
  // A criteria object over the model choosing framework materials by name.
  QvxPtr<TCenterLineCriteriaObject> Criteria(TDataModel& AModel, std::vector<std::string> AMaterials,
                                             std::vector<std::int32_t> AClusters = {}) {
    auto criteria = TCenterLineCriteriaObject::CreateWith(&Manager, &AModel);
    criteria->MaterialsXNames() = std::move(AMaterials);
    criteria->ClustersIDs() = std::move(AClusters);
    return criteria;
  }
};

TEST_F(CriteriaObjects, SymmetryAndCrossSectionModeExcludeEachOther) {
  auto criteria = TCenterLineCriteriaObject::Create(&Manager);
  EXPECT_FALSE(criteria->IsSymmetryConditionSet());
  EXPECT_FALSE(criteria->IsCrossSectionPlaneUsed());

  TColumnsBox box({{1, 1}});
  TFreeMeshCrossSection cut(box.Model.get(), 0, {0, 0, 1.5}, {1, 0, 1.5}, {0, 1, 1.5}, nullptr);
  criteria->SetYMaxSymmetry(true);
  criteria->ForceUseOfCrossSectionPlane(&cut);
  EXPECT_TRUE(criteria->IsCrossSectionPlaneUsed());
  EXPECT_FALSE(criteria->YMaxSymmetry());
  EXPECT_EQ(criteria->CrossSection(), &cut);
  // Setting a flag off keeps the mode; on ends it.
  criteria->SetXMinSymmetry(false);
  EXPECT_TRUE(criteria->IsCrossSectionPlaneUsed());
  criteria->SetXMinSymmetry(true);
  EXPECT_FALSE(criteria->IsCrossSectionPlaneUsed());
  EXPECT_TRUE(criteria->IsSymmetryConditionSet());

  // The flags are intrinsic properties of those names.
  auto* ymin = criteria->Property<TIPBoolean>("ymin_symmetry");
  ASSERT_NE(ymin, nullptr);
  ymin->SetValue(true);
  EXPECT_TRUE(criteria->YMinSymmetry());
  EXPECT_TRUE(criteria->Property<TIPBoolean>("xmin_symmetry")->GetValue());
  EXPECT_FALSE(criteria->Property<TIPBoolean>("xmax_symmetry")->GetValue());
  EXPECT_FALSE(criteria->Property<TIPBoolean>("ymax_symmetry")->GetValue());
}

TEST_F(CriteriaObjects, OneObjectPerPlotListedByTheConverter) {
  TColumnsBox box({{1, 1}});
  auto objects = TCenterLineCriteriaObjects::CreateWith(&Manager, box.Model.get());
  const TUniqueID plot1 = TUniqueID::Make(), plot2 = TUniqueID::Make(), plot3 = TUniqueID::Make();
  TCenterLineCriteriaObject* first = objects->GetCriteriaObjectByPlotID(plot1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->DataModel(), box.Model.get());
  EXPECT_EQ(objects->GetCriteriaObjectByPlotID(plot1), first);
  // A second plot sharing the object does not list it twice.
  objects->AddCriteriaObject(first, plot2);
  EXPECT_EQ(objects->GetCriteriaObjectByPlotID(plot2), first);
  EXPECT_EQ(objects->CriteriaObjects().Count(), 1);
  TCenterLineCriteriaObject* other = objects->GetCriteriaObjectByPlotID(plot3);
  EXPECT_NE(other, first);
  EXPECT_EQ(objects->CriteriaObjects().Count(), 2);
  EXPECT_EQ(objects->GetCriteriaObject(other->UniqueID()), other);
  EXPECT_THROW(objects->GetCriteriaObject(TUniqueID::Make()), EListError);

  // The command language knows both classes and lists the collection's objects.
  EXPECT_NE(TQvxObjectClassRegistry::GetClassByTypeName("CenterLineCriteriaObject"), nullptr);
  EXPECT_NE(TQvxObjectClassRegistry::GetClassByTypeName("CenterLineCriteriaObjects"), nullptr);
  TObjectToListConverter* converter = TObjectToListConverters::GetConverterFor(objects.get());
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->GetCount(objects.get()), 2);
  QvxPtr<TQvxObjectList> listed = converter->ConvertToNewList(objects.get());
  ASSERT_EQ(listed->Count(), 2);
  EXPECT_EQ(listed->GetItem(0), first);
  EXPECT_EQ(listed->GetItem(1), other);
}

TEST_F(CriteriaObjects, TheCriteriaFilterRunsMaterialsThenClusters) {
  // Pile 1 at (0, 1), pile 2 at (2, 1).
  TColumnsBox box({{0, 1}, {2, 1}});
  auto criteria = Criteria(*box.Model, {"Pile 1", "Pile 2", "No such material"});
  ASSERT_EQ(criteria->GetMaterialXList().size(), 3u);
  EXPECT_EQ(criteria->GetMaterialXList()[2], nullptr);
  TElementDictionary elements;
  const auto one = criteria->CreateCriteriaFilter(elements);
  ASSERT_EQ(one->Filters().size(), 1u);
  EXPECT_EQ(one->Filters()[0]->ClassName(), "TMaterialsElementsFilter");

  // A chosen cluster decides over the chosen materials.
  criteria->ClustersIDs() = {3, 1};
  const auto two = criteria->CreateCriteriaFilter(elements);
  ASSERT_EQ(two->Filters().size(), 2u);
  EXPECT_EQ(two->Filters()[0]->ClassName(), "TMaterialsElementsFilter");
  EXPECT_EQ(two->Filters()[1]->ClassName(), "TClustersIDsElementsFilter");
  criteria->UpdateCriteriaResultElements();
  EXPECT_EQ(criteria->GetResultElements().Count(), static_cast<int>(box.All().size()) - 18);
  for (const TSoilElem* e : criteria->GetResultElements().Elements()) EXPECT_NE(e->ClusterID(), 2);
}

TEST_F(CriteriaObjects, RegionsAndTheRegionACentreLineRunsThrough) {
  // Two piles and the column between them of another material: two regions.
  TColumnsBox box({{0, 1}, {2, 1}, {1, 1}});
  auto criteria = Criteria(*box.Model, {"Pile 1", "Pile 2"});
  // Computed on first use.
  EXPECT_EQ(criteria->GetResultElements().Count(), 36);
  const TElementRegions& regions = criteria->GetConnectedRegions();
  ASSERT_EQ(regions.size(), 2u);

  // The first point is in the soil, the second in pile 2: its region.
  auto line = Line({{1.5, 0.5, 2.5}, {2.5, 1.5, 2.5}, {0.5, 1.5, 2.5}});
  const TElementDictionary* region = criteria->GetRegionIntersectsWithCenterLine(*line);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->Elements().front()->ClusterID(), 3);
  EXPECT_EQ(region, TCenterLineHelper::GetRegionIntersectsWithCenterLine(*line, *criteria));
  // On the face shared by pile 1 and the middle column: pile 1's region.
  auto onFace = Line({{1, 1.5, 1.5}});
  ASSERT_NE(criteria->GetRegionIntersectsWithCenterLine(*onFace), nullptr);
  EXPECT_EQ(criteria->GetRegionIntersectsWithCenterLine(*onFace)->Elements().front()->ClusterID(), 2);

  const auto filter = criteria->CreateCenterLineFilter(*line);
  EXPECT_EQ(&filter->Elements(), region);
  TSoilElem* inPile1 = box.OfClusters({2}).front();
  TSoilElem* inPile2 = box.OfClusters({3}).front();
  EXPECT_TRUE(filter->ShouldSkip(inPile1));
  EXPECT_FALSE(filter->ShouldSkip(inPile2));

  // A line through no structure gets no region, and its filter lets nothing through.
  auto outside = Line({{1.5, 0.5, 0.5}, {1.5, 2.5, 2.5}});
  EXPECT_EQ(criteria->GetRegionIntersectsWithCenterLine(*outside), nullptr);
  const auto none = criteria->CreateCenterLineFilter(*outside);
  EXPECT_TRUE(none->ShouldSkip(inPile1));
  EXPECT_TRUE(none->ShouldSkip(inPile2));
  EXPECT_TRUE(none->CandidateElements()->empty());

  // With the middle column chosen too, one region of all three.
  criteria->MaterialsXNames().push_back("Pile 3");
  criteria->UpdateCriteriaResultElements();
  EXPECT_EQ(criteria->GetConnectedRegions().size(), 1u);
  EXPECT_EQ(criteria->GetConnectedRegions()[0]->Count(), 54);
}

TEST_F(CriteriaObjects, CrossSectionModeTakesTheCutElementsAndTheirFaceNeighbours) {
  // A pile column of 3 layers with the horizontal cut through its middle layer.
  TColumnsBox box({{1, 1}});
  TFreeMeshCrossSection cut(box.Model.get(), 0, {0, 0, 1.5}, {1, 0, 1.5}, {0, 1, 1.5}, nullptr);
  cut.BuildCrossSectionList(1e-12);
  auto criteria = Criteria(*box.Model, {"Pile 1"});
  criteria->ForceUseOfCrossSectionPlane(&cut);
  criteria->UpdateCriteriaResultElements();

  const TElementDictionary& result = criteria->GetResultElements();
  ASSERT_GT(result.Count(), 0);
  bool cutOnly = true, neighbourOnly = false;
  for (const TSoilElem* e : result.Elements()) {
    EXPECT_EQ(e->ClusterID(), 2);
    // Nothing of the top or bottom layer but what shares a face with a cut element.
    const double z = e->GetCenterPoint().Z;
    if (z < 1 || z > 2) {
      cutOnly = false;
      bool touchesCut = false;
      for (int k = 9; k <= 12; ++k)
        if (const TSoilElem* n = e->GetAdjacentElement(static_cast<TModelComponentType>(k)))
          for (const TCrossSectionSoilElem* polygon : cut.CrossSectionSoilElemList())
            touchesCut = touchesCut || polygon->SoilElem() == n;
      EXPECT_TRUE(touchesCut) << e->GlobalID().FValue;
      neighbourOnly = neighbourOnly || touchesCut;
    }
  }
  EXPECT_FALSE(cutOnly);
  EXPECT_TRUE(neighbourOnly);
  EXPECT_LT(result.Count(), 18);

  // The line's filter sees every element of the pile.
  auto line = Line({{1.5, 1.5, 0}, {1.5, 1.5, 3}});
  const auto filter = criteria->CreateCenterLineFilter(*line);
  EXPECT_EQ(filter->Elements().Count(), 18);
}

TEST_F(CriteriaObjects, ElementsWithoutClusterPassOnlyTheClusterZero) {
  ScopedRegistry registry;
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  const TTetraOfModel tetrahedra[] = {
      {{R{0, 0, 0}, R{1, 0, 0}, R{0, 1, 0}, R{0, 0, 1}}, 1},
      {{R{1, 0, 0}, R{0, 1, 0}, R{0, 0, 1}, R{1, 1, 1}}, 0},
  };
  BuildTetrahedraModel(*model, tetrahedra);
  std::vector<TSoilElem*> all{model->SoilElementList().Items(0), model->SoilElementList().Items(1)};
  ASSERT_EQ(all[1]->ClusterID(), 0);

  TElementDictionary byMaterial;
  TMaterialsElementsFilter(&byMaterial, true, std::vector<const TQvxMaterialX_Virtual*>{all[0]->MaterialX(), nullptr})
      .FilterElements(all);
  EXPECT_EQ(byMaterial.Count(), 1);
  EXPECT_TRUE(byMaterial.ContainsKey(all[0]->GlobalID()));
  const struct {
    std::vector<std::int32_t> Clusters;
    int Accepted;
  } cases[] = {{{1}, 1}, {{0}, 1}, {{0, 1}, 2}, {{2}, 0}};
  for (const auto& c : cases) {
    TElementDictionary byCluster;
    TClustersIDsElementsFilter(&byCluster, true, c.Clusters).FilterElements(all);
    EXPECT_EQ(byCluster.Count(), c.Accepted) << c.Clusters.size();
  }
}

// The box of pile columns with its entity model: one soil-cluster entity per cluster.
struct TClusterEntities {
  TColumnsBox Box;
  TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Entities;

  explicit TClusterEntities(std::vector<std::pair<int, int>> AColumns) : Box(AColumns) {
    Box.Model->SetPhaseNr(1);
    std::string objects;
    for (std::size_t c = 1; c <= AColumns.size() + 1; ++c)
      objects += std::string(c > 1 ? ", " : "") + R"({"uid": "c)" + std::to_string(c) +
                 R"(", "type": "Soil", "ref": ")" + std::to_string(c) + R"(", "description": "Cluster )" +
                 std::to_string(c) + R"("})";
    Folder.Write(1, R"({"uid": "phase", "objects": [)" + objects + "]}");
    Entities = std::make_unique<TModel>(Box.Model.get(), Folder.ProjectDir());
    Entities->Root();
  }
  TEntity* Cluster(int AID) { return Entities->EntityRegistry().GetNamedEntity("c" + std::to_string(AID)); }
};

TEST_F(CriteriaObjects, ClustersTheSectionsPlaneDoesNotMeetLeaveTheList) {
  // Pile 1 in the corner column (0, 0), pile 2 at (2, 2); the column (7, 7) is
  // outside the box: its cluster has no elements.
  TClusterEntities model({{0, 0}, {2, 2}, {7, 7}});
  std::vector<QvxPtr<TEntityProxy>> proxies;
  for (int c = 1; c <= 4; ++c) {
    ASSERT_NE(dynamic_cast<TSoilClusterEntity*>(model.Cluster(c)), nullptr) << c;
    proxies.push_back(TEntityProxy::Create(&Manager, model.Cluster(c)));
  }
  auto list = [&] {
    std::vector<TEntityProxy*> l;
    for (const auto& p : proxies) l.push_back(p.get());
    return l;
  };
  const struct {
    const char* Name;
    R P1, P2, P3;
    std::vector<int> Kept;  // cluster numbers
  } cases[] = {
      // x + y = 1.5 cuts the soil and pile 1 only.
      {"across the corner", {1.5, 0, 0}, {0, 1.5, 0}, {1.5, 0, 1}, {1, 2}},
      // x + y + z = 5 touches pile 1 at its corner node (1, 1, 3) only, and cuts pile 2.
      {"touching one node", {5, 0, 0}, {0, 5, 0}, {0, 0, 5}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFreeMeshCrossSection cut(model.Box.Model.get(), 0, c.P1, c.P2, c.P3, nullptr);
    std::vector<TEntityProxy*> narrowed = list();
    RemoveClustersNotIntersectingCrossSection(narrowed, &cut);
    std::vector<int> kept;
    for (TEntityProxy* p : narrowed) kept.push_back(dynamic_cast<TSoilClusterEntity*>(p->Entity())->SoilClusterID());
    EXPECT_EQ(kept, c.Kept);
  }
  // No section: nothing changes.
  std::vector<TEntityProxy*> all = list();
  RemoveClustersNotIntersectingCrossSection(all, nullptr);
  EXPECT_EQ(all.size(), 4u);
  // A proxy of anything but a soil cluster.
  auto root = TEntityProxy::Create(&Manager, model.Entities->Root());
  std::vector<TEntityProxy*> wrong{proxies[0].get(), root.get()};
  TFreeMeshCrossSection cut(model.Box.Model.get(), 0, {0, 0, 1.5}, {1, 0, 1.5}, {0, 1, 1.5}, nullptr);
  EXPECT_THROW(RemoveClustersNotIntersectingCrossSection(wrong, &cut), EInvalidCast);
}

}  // namespace criteria_objects_test
}  // namespace qvx
