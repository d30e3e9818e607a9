// Curve points in the project database of the triangle strip: saving an origin
// replaces all its records (one written by another program goes), the records
// read back name the same nodes and stress points, and the synchronisation of
// post-calc points writes a selected point and removes a deselected one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurvePointRecords.h"
#include "features/curves/CurvePoints.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/SelectionManager.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_point_records_test {

constexpr auto PreCalc = TCurvePointCalcOrigin::cpcoPreCalc;
constexpr auto PostCalc = TCurvePointCalcOrigin::cpcoPostCalc;

// A copy of the strip's database, opened, and the strip's data model whose
// clusters and elements carry the database's identities.
struct StripProject {
  // Members are initialised in this order, so Folder and Strip exist before File copies the
  // database. They go in reverse, so Points is released while its Manager, IDs and Model are still
  // alive.
  test::ScopedTempFolder Folder;
  const test::TCanonicalDatabase& Strip = test::TriangleStripDatabase();
  std::string File = test::CopyOf(Strip.File, Folder, "points.db");
  TProjectDBFacade Facade;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TUniqueIDRegister IDs;
  TQvxObjectManager Manager{&IDs};
  QvxPtr<TCurvePoints> Points;

  // Ties the data model to the database copy: clusters get the identifications of the stored mesh
  // entities and soil elements get their local numbers, which leaves the model ready for reading
  // and writing points. A database that cannot be opened throws, so a test never runs on a
  // half-built project.
  StripProject() {
    if (Facade.Connect(File, false) != TDBFacade::dbsConnected) throw std::runtime_error("cannot open " + File);
    Facade.GetProject();
    test::BuildTriangleStripModel(*Model);
    const auto& written = Strip.Project;
    // Soil entities are listed from zero and cluster IDs count from one: entity 0 gives its
    // identification to cluster 1.
    for (std::size_t c = 0; c < written.SoilEntities.size(); ++c) {
      Model->Clusters().GetClusterByID(static_cast<std::int32_t>(c + 1))->SetNDM_GUID(GuidOf(written.SoilEntities[c]));
      // The list holds the one-based global numbers of the cluster's elements, and the place in it
      // gives the local number. If a cluster's list began with element 7, that element would get
      // local ID 1.
      for (std::size_t i = 0; i < written.SoilElements[c].size(); ++i)
        Model->SoilElementList()
            .Get(TSoilElemGlobalID::CreateFromOneBasedIndex(static_cast<int>(written.SoilElements[c][i])))
            ->SetLocalID(TSoilElemGlobalID::CreateFromOneBasedIndex(static_cast<int>(i + 1)));
    }
    Manager.LockRevert();
    Points = TCurvePoints::Create(&Manager, Model.get());
  }
  // Searches the entities of every mesh for the database ID and returns the identification of the
  // entity's first staged user feature. The entity must have at least one such feature; an ID that
  // matches nothing throws.
  TGUID GuidOf(TDBId AEntity) {
    for (TFMOMesh* mesh : Facade.EnumerateMeshesOfProject(Facade.GetProject()))
      for (TFMOMeshEntity* entity : Facade.EnumerateMeshEntitiesOfMesh(mesh))
        if (TFMOId::Get(entity) == AEntity)
          return Facade.EnumerateStagedUserFeatures(entity).ToArray()[0]->Identification();
    throw std::runtime_error("no mesh entity");
  }
  TNodeStressPoint Node(std::int32_t AID) const { return TNodeStressPoint(TPointVariant(Model->Nodes().Get(AID))); }
  TNodeStressPoint StressPoint(std::int32_t AID) const {
    return TNodeStressPoint(TPointVariant(Model->StressPoints().Get(AID)));
  }
  // What the database holds for the origin: "node 3 CN_1" and "stress point 5 CS_1".
  std::vector<std::string> Stored(TCurvePointCalcOrigin AOrigin) {
    // A new list for each call, so the answer comes from the database and not from points
    // collected by an earlier call.
    TNodeStressPointList list(&Model->Nodes(), &Model->StressPoints(), &Model->StructureList());
    std::vector<std::string> stored;
    ReadCurvePointsFromDatabase(
        list, Facade, *Model,
        [&](TNodeStressPoint& APoint, TCurvePointCalcOrigin, const std::string&, const std::string& AName,
            const std::string&) {
          // The callback receives the identification before the name; only the name goes into the
          // text.
          stored.push_back((APoint.IsNode() ? "node " : "stress point ") + std::to_string(APoint.ID()) + " " + AName);
        },
        AOrigin);
    return stored;
  }
};

TEST(CurvePointRecords, SavingAnOriginReplacesItsRecords) {
  StripProject project;
  const std::vector<std::string> before = project.Stored(PreCalc);
  ASSERT_FALSE(before.empty());  // the point the input program stored
  // Taken before the save, as the baseline that shows a pre-calc save leaves post-calc records
  // alone.
  const std::vector<std::string> postBefore = project.Stored(PostCalc);
  // "Toe" is not the name: the name is left empty, so the point is expected back as CN_1.
  project.Points->AddPoint(project.Node(3), PreCalc, "Toe", "", "");
  project.Points->AddPoint(project.StressPoint(5), PreCalc, "", "", "");
  project.Points->WriteToProjectDatabase(&project.Facade, project.Model.get(), PreCalc);
  // The whole list is compared, so a record left from before the save would show as an extra
  // entry. Nodes and stress points are numbered separately, hence both end in 1.
  EXPECT_EQ(project.Stored(PreCalc), (std::vector<std::string>{"node 3 CN_1", "stress point 5 CS_1"}));
  EXPECT_EQ(project.Stored(PostCalc), postBefore);  // the other origin untouched

  // A point removed here leaves the database with the next save.
  project.Points->GetPoints(TCurvePointType::cptNode, PreCalc).Delete(0);
  project.Points->WriteToProjectDatabase(&project.Facade, project.Model.get(), PreCalc);
  EXPECT_EQ(project.Stored(PreCalc), (std::vector<std::string>{"stress point 5 CS_1"}));
}

TEST(CurvePointRecords, SynchronisingPostCalcPointsWritesAndRemovesTheirRecords) {
  StripProject project;
  // The copy may already hold post-calc records, so the expectations below build on this list
  // instead of assuming an empty one.
  const std::vector<std::string> before = project.Stored(PostCalc);
  TNodeStressPointList pre(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  TNodeStressPointList post(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  TSelectionManager selection(project.Model.get(), nullptr, &pre, &post);
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  project.Points->SetNDMEnabled(true);
  post.AddIfNotExists(TPointVariant(project.Model->Nodes().Get(4)));
  // The facade goes in with the selection, so the record is written by this call; no separate save
  // follows.
  project.Points->SyncWithSelectionNDM(selection, TCurvePointType::cptNode, &project.Facade, project.Model.get());
  std::vector<std::string> expected = before;
  expected.push_back("node 4 CN_1");
  EXPECT_EQ(project.Stored(PostCalc), expected);
  // The collection holds just the selected point, whatever records the database had before.
  EXPECT_EQ(project.Points->GetPoints(TCurvePointType::cptNode, PostCalc).Count(), 1);

  post.Clear();
  project.Points->SyncWithSelectionNDM(selection, TCurvePointType::cptNode, &project.Facade, project.Model.get());
  // Only the record added by the first synchronisation goes. Unlike a save, which replaces all
  // records of an origin, this leaves the earlier ones in place.
  EXPECT_EQ(project.Stored(PostCalc), before);
  EXPECT_EQ(project.Points->GetPoints(TCurvePointType::cptNode, PostCalc).Count(), 0);
}

}  // namespace curve_point_records_test
}  // namespace qvx
