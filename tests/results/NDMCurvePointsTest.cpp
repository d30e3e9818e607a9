/*
 * Follows curve points through the project database: a creator turns a node or stress point of the
 * model into a point, a writer stores it as a mesh entity, a reader turns stored entities back
 * into points and a remover deletes them. Fixture tests work on their own copy of the triangle
 * strip, seeded with readable and damaged points, and open it through a facade. Expected numbers
 * come from the ids and connectivity kept with the canonical project, where element numbers are
 * one-based while components and local nodes are zero-based. Parent entities are compared by
 * pointer, so both sides of a comparison must come from the same open facade.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "model/datamodel/Structure.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "results/NDMCurvePoints.h"
#include "runtime/CheckedMath.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace {

using namespace TProjectDB;
using test::ScopedTempFolder;
using test::TWrittenProject;
using enum TCurvePointCalcOrigin;
using enum TReadCurvePointsStrategy;

// Only the caption matters here: there is no parent entity, the GUID is empty and the global node
// is -1, so Name and Identification have to work from the text alone.
TNDMCurvePoint PointWithCaption(const std::string& ACaption) {
  return TNDMCurvePoint(ACaption, nullptr, TGUID{}, appPartialNodal, -1, 0, 0, cpcoPostCalc, mstNone);
}

TEST(NDMCurvePointCaption, IsSplitIntoNameAndIdentification) {
  struct TCase {
    const char* Caption;
    const char* Name;
    const char* Identification;
  };
  // The bracket splits the caption and blanks around both parts are trimmed. Without a bracket the
  // identification is empty, with nothing before it the name is, and an unclosed bracket still
  // starts an identification, so "open [ended" gives "open" and "ended".
  for (const TCase& c : std::vector<TCase>{{"Point A [Node 12]", "Point A", "Node 12"},
                                           {"Point A", "Point A", ""},
                                           {"  B  [ 3 ]  ", "B", "3"},
                                           // an identification that repeats the name is kept whole
                                           {"A [A]", "A", "A"},
                                           {"Kopf \xC3\xA4 [Kn\xC3\xB6tchen]", "Kopf \xC3\xA4", "Kn\xC3\xB6tchen"},
                                           {"[only]", "", "only"},
                                           {"open [ended", "open", "ended"},
                                           {"", "", ""}}) {
    const TNDMCurvePoint point = PointWithCaption(c.Caption);
    // EXPECT lets the remaining captions run after a mismatch; the streamed caption tells which
    // row failed, as the loop shares one source line.
    EXPECT_EQ(point.Name(), c.Name) << c.Caption;
    EXPECT_EQ(point.Identification(), c.Identification) << c.Caption;
  }
}

TEST(NDMCurvePointOrigin, MapsToTheCreatorAndRejectsOthers) {
  EXPECT_EQ(CurvePointOriginToCreator(cpcoPreCalc), crInput);
  EXPECT_EQ(CurvePointOriginToCreator(cpcoPostCalc), crVistar);
  // The cast makes a value that is neither of the two origins above; it has to end in an exception
  // rather than in some default creator, which would file the point under the wrong origin.
  EXPECT_EQ(test::MessageOf([] { CurvePointOriginToCreator(static_cast<TCurvePointCalcOrigin>(7)); }),
            "Invalid TCurvePointCalcOrigin.");
}

template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// The triangle strip with stored curve points of both creators beside its own
// "Point A" (crInput, node 0 of element 0 of Soil_1): good ones on a soil
// entity and through a partial element, one on an element entity of no model
// object, and damaged ones.
struct TCurvePointDatabase {
  // Member order matters: File is initialised from Strip and Folder, so both must be declared
  // before it. As members are destroyed in reverse, the folder also outlives the path that points
  // into it.
  ScopedTempFolder Folder;
  const test::TCanonicalDatabase& Strip = test::TriangleStripDatabase();
  std::string File = test::CopyOf(Strip.File, Folder, "points.db");
  TDBId Loose = NullDBId;

  // The order of the insertions is part of the contract with the tests: they index the points read
  // as B, C, L and expect the skipped messages in the same order as the damaged rows.
  TCurvePointDatabase() {
    TSQLiteApi api;
    if (api.OpenDatabase(File, false) != 0) throw std::runtime_error("cannot open " + File);
    const TWrittenProject& p = Strip.Project;
    api.BeginTransaction();
    // The two numbers are the local node and then the element within the parent entity: 2, 1 is
    // read back as LocalNodeID 2 and ComponentID 1.
    api.CreateCurvePoint("B [post]", 2, 1, Id(appPartialNodal), p.SoilEntities[1], Id(crVistar));
    // The parent is a partial element, so element 0 counts its rows and not those of a soil
    // entity; the reader has to follow that row to reach the soil.
    api.CreateCurvePoint("C [stress]", 1, 0, Id(appPartialIntegrationPoint), p.PartialEntity, Id(crVistar));
    // Must precede the point "L [loose]", which takes the new id as its parent. The entity has one
    // element with the nodes 1 to 6, so local node 3 of that point is global node 4.
    Loose = api.InsertMeshEntity("Loose", Id(crMesher), p.MeshId, p.SoilComponentType, 1, Id(appFullElement),
                                 std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6});
    api.CreateCurvePoint("L [loose]", 3, 0, Id(appPartialNodal), Loose, Id(crVistar));
    // Elements have six nodes, so local nodes run from 0 to 5 and 9 lies past the row. The next
    // two rows break the element index and the stress point index in the same way, each leaving
    // the other index valid.
    api.CreateCurvePoint("Bad node", 9, 0, Id(appPartialNodal), p.SoilEntities[1], Id(crVistar));
    api.CreateCurvePoint("Bad element", 0, 99, Id(appPartialNodal), p.SoilEntities[1], Id(crVistar));
    api.CreateCurvePoint("Bad stress point", 40, 0, Id(appPartialIntegrationPoint), p.SoilEntities[1], Id(crVistar));
    // Inserted directly as a mesh entity instead of through CreateCurvePoint, which would need a
    // parent: the result is a point without an element entity to lie in.
    api.InsertMeshEntity("Orphan", Id(crVistar), p.MeshId, p.SoilComponentType, 1, Id(appPartialNodal),
                         std::vector<std::uint64_t>{0, 0});
    api.EndTransaction();
  }
};

struct TOpenPoints {
  TProjectDBFacade Facade;

  // Failure to connect is thrown because the fatal ASSERT macros cannot be used in a constructor;
  // googletest reports the exception as a failure of the test.
  TOpenPoints(const std::string& AFile, bool AReadOnly) {
    if (Facade.Connect(AFile, AReadOnly) != TDBFacade::dbsConnected) throw std::runtime_error("cannot open " + AFile);
    Facade.GetProject();
  }
  // Searches the meshes of the project one by one. An unknown id throws instead of returning null,
  // so a wrong id cannot pass as an expected null parent.
  TFMOMeshEntity* Entity(TDBId AId) {
    for (TFMOMesh* mesh : Facade.EnumerateMeshesOfProject(Facade.GetProject()))
      for (TFMOMeshEntity* entity : Facade.EnumerateMeshEntitiesOfMesh(mesh))
        if (TFMOId::Get(entity) == AId) return entity;
    throw std::runtime_error("no mesh entity " + std::to_string(AId));
  }
  // Each call uses a new reader, so the skipped messages belong to this reading alone. ASkipped is
  // overwritten, not appended to, and may be null when the caller has no interest in them.
  TNDMCurvePointList Read(TCurvePointCalcOrigin AOrigin, TReadCurvePointsStrategy AStrategy,
                          std::vector<std::string>* ASkipped = nullptr) {
    TNDMCurvePointList points;
    TNDMCurvePointReader reader(Facade, AOrigin);
    reader.ReadCurvePoints(false, points, AStrategy);
    if (ASkipped) *ASkipped = reader.Skipped();
    return points;
  }
  std::vector<std::string> Captions(TCurvePointCalcOrigin AOrigin, TReadCurvePointsStrategy AStrategy) {
    std::vector<std::string> captions;
    for (const auto& point : Read(AOrigin, AStrategy)) captions.push_back(point->DescriptiveCaption());
    return captions;
  }
  // Takes the first feature without checking that there is one, so it may be called only for
  // entities that carry a staged user feature, such as the soil and plate entities used below.
  TGUID GuidOf(TDBId AEntity) {
    return Facade.EnumerateStagedUserFeatures(Entity(AEntity)).ToArray()[0]->Identification();
  }
};

class NDMCurvePointsTest : public ::testing::Test {
protected:
  TCurvePointDatabase Db;
  // Refers into Db and must therefore be declared after it.
  const TWrittenProject& P = Db.Strip.Project;
  // Gives the expected global node from the connectivity, six entries per element. The element
  // number is one-based, hence the -1: for element number 3 and local node 2 the index is (3 - 1)
  // * 6 + 2 = 14.
  std::uint64_t NodeOf(std::size_t ACluster, std::size_t AElement, std::size_t ANode) const {
    return P.Mesh.Connectivity[(P.SoilElements[ACluster][AElement] - 1) * 6 + ANode];
  }
};

TEST_F(NDMCurvePointsTest, StoredPointsAreReadWithTheirElementAndModelObject) {
  TOpenPoints open(Db.File, true);
  std::vector<std::string> skipped;
  const TNDMCurvePointList points = open.Read(cpcoPostCalc, rcpsAll, &skipped);
  // The size is asserted fatally because the lines below index the list. Of the seven rows with
  // this creator added to the strip, three are readable and four are skipped.
  ASSERT_EQ(points.size(), 3u);

  const TNDMCurvePoint& b = *points[0];
  EXPECT_EQ(b.DescriptiveCaption(), "B [post]");
  EXPECT_EQ(b.ParentMeshEntity(), open.Entity(P.SoilEntities[1]));
  EXPECT_EQ(b.ApplicationType(), appPartialNodal);
  EXPECT_EQ(b.ComponentID(), 1);
  EXPECT_EQ(b.LocalNodeID(), 2);
  EXPECT_EQ(b.GlobalNodeID(), static_cast<std::int32_t>(NodeOf(1, 1, 2)));
  EXPECT_EQ(b.StructureType(), mstSoil);
  EXPECT_EQ(b.ParentGUID(), open.GuidOf(P.SoilEntities[1]));
  EXPECT_EQ(b.Origin(), cpcoPostCalc);
  ASSERT_NE(b.MeshEntity(), nullptr);
  EXPECT_EQ(b.MeshEntity()->Name(), "B [post]");

  // Through the partial element: its row 0 names element 0 of Soil_1.
  const TNDMCurvePoint& c = *points[1];
  EXPECT_EQ(c.ParentMeshEntity(), open.Entity(P.SoilEntities[0]));
  EXPECT_EQ(c.ApplicationType(), appPartialIntegrationPoint);
  EXPECT_EQ(c.ComponentID(), 0);
  EXPECT_EQ(c.LocalNodeID(), 1);
  // A stress point read from the database has no global number, unlike one made by the creator,
  // which keeps the number it was given.
  EXPECT_EQ(c.GlobalNodeID(), -1);
  EXPECT_EQ(c.ParentGUID(), open.GuidOf(P.SoilEntities[0]));

  // An element of no model object: read without one.
  const TNDMCurvePoint& l = *points[2];
  EXPECT_EQ(l.ParentMeshEntity(), open.Entity(Db.Loose));
  EXPECT_EQ(l.GlobalNodeID(), 4);
  EXPECT_EQ(l.StructureType(), mstNone);
  EXPECT_EQ(l.ParentGUID(), TGUID{});

  // The damaged ones are named; the reader never reads past the element data.
  EXPECT_EQ(skipped, (std::vector<std::string>{
                         "Curve point \"Bad node\" skipped: its node 9 is not in its element",
                         "Curve point \"Bad element\" skipped: its element 99 is not in \"Soil_2\"",
                         "Curve point \"Bad stress point\" skipped: its stress point 40 is not in its element",
                         "Curve point \"Orphan\" skipped: it lies in no element entity",
                     }));
}

TEST_F(NDMCurvePointsTest, EachOriginReadsOnlyItsCreatorAndLegacyReadingDropsUnknownElements) {
  TOpenPoints open(Db.File, true);
  EXPECT_EQ(open.Captions(cpcoPreCalc, rcpsAll), std::vector<std::string>{"Point A"});
  const TNDMCurvePointList pre = open.Read(cpcoPreCalc, rcpsAll);
  EXPECT_EQ(pre[0]->GlobalNodeID(), static_cast<std::int32_t>(NodeOf(0, 0, 0)));
  EXPECT_EQ(pre[0]->Origin(), cpcoPreCalc);
  // "L [loose]" is the one that drops out: its element entity belongs to no model object, which
  // the full strategy accepts and the legacy one does not.
  EXPECT_EQ(open.Captions(cpcoPostCalc, rcpsOnlyLegacyCompatibleCurvePoints),
            (std::vector<std::string>{"B [post]", "C [stress]"}));
}

TEST_F(NDMCurvePointsTest, WrittenPointIsReadBackAndRemoved) {
  TOpenPoints open(Db.File, false);
  TFMOMeshEntity* soil = open.Entity(P.SoilEntities[0]);
  // Global node -1 means not known; the location is given by element 1 and local node 4 of the
  // entity.
  TNDMCurvePoint point("D [new]", soil, TGUID{}, appPartialNodal, -1, 1, 4, cpcoPostCalc, mstSoil);
  TFMOMeshEntity* entity = TNDMCurvePointWriter(open.Facade, cpcoPostCalc).Write(point);
  ASSERT_NE(entity, nullptr);
  // Write also records the new entity in the point, which is why it takes a point that is not
  // const.
  EXPECT_EQ(point.MeshEntity(), entity);
  EXPECT_EQ(entity->Creator(), crVistar);

  TNDMCurvePointList points = open.Read(cpcoPostCalc, rcpsAll);
  ASSERT_EQ(points.size(), 4u);
  // IsEqual holds although the written point still has global node -1 and the one read back has
  // the number looked up in the connectivity, so that number is no part of the comparison.
  EXPECT_TRUE(points[3]->IsEqual(point));
  EXPECT_EQ(points[3]->GlobalNodeID(), static_cast<std::int32_t>(NodeOf(0, 1, 4)));

  TNDMCurvePointRemover remover(open.Facade, cpcoPostCalc);
  // A point of the other origin at the same place is not in the list.
  const TNDMCurvePoint other("D", soil, TGUID{}, appPartialNodal, -1, 1, 4, cpcoPreCalc, mstSoil);
  remover.RemoveCurvePoint(other, points);
  EXPECT_EQ(open.Read(cpcoPostCalc, rcpsAll).size(), 4u);
  remover.RemoveCurvePoint(point, points);
  // Removal clears the entity of the matching point in the list but leaves the point itself there,
  // so a list can hold points that are no longer stored.
  EXPECT_EQ(points[3]->MeshEntity(), nullptr);
  EXPECT_EQ(open.Captions(cpcoPostCalc, rcpsAll), (std::vector<std::string>{"B [post]", "C [stress]", "L [loose]"}));

  // Removing all points of an origin leaves the other origin's and those the viewer does not read.
  remover.RemoveCurvePoints(false);
  EXPECT_EQ(open.Captions(cpcoPostCalc, rcpsAll), std::vector<std::string>{"L [loose]"});
  EXPECT_EQ(open.Captions(cpcoPreCalc, rcpsAll), std::vector<std::string>{"Point A"});
}

TEST_F(NDMCurvePointsTest, WritingOnAReadOnlyDatabaseKeepsThePointAndWritesNothing) {
  {
    // The inner block closes this facade before the file is opened again, so the final count comes
    // from the file and not from objects in memory.
    TOpenPoints open(Db.File, true);
    TNDMCurvePoint point("D [new]", open.Entity(P.SoilEntities[0]), TGUID{}, appPartialNodal, -1, 0, 1, cpcoPostCalc,
                         mstSoil);
    TNDMCurvePointWriter writer(open.Facade, cpcoPostCalc);
    // Building the writer on a read-only database is allowed; only Write throws. The point keeps a
    // null entity and so still counts as not stored.
    EXPECT_EQ(test::MessageOf([&] { writer.Write(point); }),
              "The project database is read-only; curve points are kept until the project is closed");
    EXPECT_EQ(point.MeshEntity(), nullptr);
    EXPECT_THROW(TNDMCurvePointRemover(open.Facade, cpcoPostCalc).RemoveCurvePoints(false), EReadOnlyProjectDatabase);
  }
  TOpenPoints again(Db.File, true);
  EXPECT_EQ(again.Read(cpcoPostCalc, rcpsAll).size(), 3u);
}

TEST_F(NDMCurvePointsTest, NegativeIndexesAreNotWritten) {
  TOpenPoints open(Db.File, false);
  TNDMCurvePointWriter writer(open.Facade, cpcoPreCalc);
  // One index is negative at a time, so each needs its own check. Local indexes have no "unknown"
  // value, unlike the global node, whose -1 is accepted.
  for (const auto& [component, node] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}}) {
    TNDMCurvePoint point("X", open.Entity(P.SoilEntities[0]), TGUID{}, appPartialNodal, -1, component, node,
                         cpcoPreCalc, mstSoil);
    EXPECT_THROW(writer.Write(point), ERangeError);
  }
  EXPECT_EQ(open.Read(cpcoPreCalc, rcpsAll).size(), 1u);
}

// The strip's soil elements in memory, their clusters carrying the database
// GUIDs of the soil features and their local numbers those of the database.
TEST_F(NDMCurvePointsTest, SoilLocationsBecomePointsOnTheirClustersEntity) {
  TOpenPoints open(Db.File, false);
  test::TSoilMesh mesh;
  test::BuildTriangleStrip(mesh);
  // The GUID is the link from a cluster in memory to its entity in the database; without it the
  // creator finds no parent, as the last step of this test shows.
  for (std::size_t c = 0; c < mesh.Clusters.size(); ++c) mesh.Clusters[c]->SetNDM_GUID(open.GuidOf(P.SoilEntities[c]));
  // Local numbers restart at 1 in each cluster, and the creator derives the component from them:
  // the second element of a cluster has local number 2 and becomes component 1.
  for (std::size_t c = 0; c < P.SoilElements.size(); ++c)
    for (std::size_t i = 0; i < P.SoilElements[c].size(); ++i)
      mesh.Elements.Get(TSoilElemGlobalID::CreateFromOneBasedIndex(static_cast<int>(P.SoilElements[c][i])))
          ->SetLocalID(TSoilElemGlobalID::CreateFromOneBasedIndex(static_cast<int>(i + 1)));
  TSoilElem* second =
      mesh.Elements.Get(TSoilElemGlobalID::CreateFromOneBasedIndex(static_cast<int>(P.SoilElements[1][1])));
  ASSERT_EQ(second->Cluster(), mesh.Clusters[1].get());
  TNDMCurvePointCreator creator(open.Facade, cpcoPreCalc);

  const auto node = static_cast<std::int32_t>(NodeOf(1, 1, 2));
  std::unique_ptr<TNDMCurvePoint> point = creator.CreateWithSoilNode("N [1]", node, second);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->ParentMeshEntity(), open.Entity(P.SoilEntities[1]));
  EXPECT_EQ(point->ComponentID(), 1);
  EXPECT_EQ(point->LocalNodeID(), 2);
  EXPECT_EQ(point->GlobalNodeID(), node);
  EXPECT_EQ(point->StructureType(), mstSoil);
  EXPECT_EQ(point->ParentGUID(), open.GuidOf(P.SoilEntities[1]));
  // Written and read back, it is the same point.
  TNDMCurvePointWriter(open.Facade, cpcoPreCalc).Write(*point);
  const TNDMCurvePointList read = open.Read(cpcoPreCalc, rcpsAll);
  // The strip's own "Point A" has the same creator and comes first, so the new point is at index
  // 1.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[1]->IsEqual(*point));
  EXPECT_EQ(read[1]->GlobalNodeID(), node);

  // A node that is not one of the element's, a missing element, a cluster without entity.
  EXPECT_EQ(creator.CreateWithSoilNode("X", static_cast<std::int32_t>(P.DatabaseNodeCount + 5), second), nullptr);
  EXPECT_EQ(creator.CreateWithSoilNode("X", -1, second), nullptr);
  EXPECT_EQ(creator.CreateWithSoilNode("X", node, nullptr), nullptr);

  const std::int32_t stressPoint = second->StressPointNumber(2);
  point = creator.CreateWithSoilStressPoint("S", stressPoint, second);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->ApplicationType(), appPartialIntegrationPoint);
  EXPECT_EQ(point->ComponentID(), 1);
  EXPECT_EQ(point->LocalNodeID(), 2);
  EXPECT_EQ(point->GlobalNodeID(), stressPoint);
  // A stress point of another element.
  const TSoilElem* first =
      mesh.Elements.Get(TSoilElemGlobalID::CreateFromOneBasedIndex(static_cast<int>(P.SoilElements[0][0])));
  EXPECT_EQ(creator.CreateWithSoilStressPoint("S", first->StressPointNumber(0), second), nullptr);

  // Kept for the end, since from here on nothing in this cluster can be located; the same node and
  // element gave a point before.
  mesh.Clusters[1]->SetNDM_GUID(TGUID{});
  EXPECT_EQ(creator.CreateWithSoilNode("X", node, second), nullptr);
}

TEST_F(NDMCurvePointsTest, StructureNodesBecomePointsOnTheStructuresEntity) {
  TOpenPoints open(Db.File, true);
  TFMOMeshEntity* plate = open.Entity(P.PlateEntity);
  const std::shared_ptr<TFMDMeshEntityComponentData> data = open.Facade.GetMeshEntityComponentData(plate);
  // Entry 1 of the raw data is the second node of the first element, which is why component 0 and
  // local node 1 are expected. The values are stored as 64-bit integers, so the pointer type must
  // match.
  const auto node = static_cast<std::int32_t>(static_cast<const std::uint64_t*>(data->DataOwningStrategy()->Data())[1]);
  T2DLinearStructure structure(1, 3, TStructureType::fsPlate2D);
  structure.SetNDM_GUID(open.GuidOf(P.PlateEntity));
  TNDMCurvePointCreator creator(open.Facade, cpcoPostCalc);

  std::unique_ptr<TNDMCurvePoint> point = creator.CreateWithStructuralNode("P", node, &structure);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->ParentMeshEntity(), plate);
  EXPECT_EQ(point->ComponentID(), 0);
  EXPECT_EQ(point->LocalNodeID(), 1);
  EXPECT_EQ(point->StructureType(), mstPlate);
  EXPECT_EQ(point->Origin(), cpcoPostCalc);
  // The local number names an element the entity does not have.
  structure.SetLocalNumber(2);
  EXPECT_EQ(creator.CreateWithStructuralNode("P", node, &structure), nullptr);
  EXPECT_EQ(creator.CreateWithStructuralNode("P", node, nullptr), nullptr);
  EXPECT_EQ(creator.CreateWithStructuralStressPoint("P", nullptr, &structure), nullptr);
}

}  // namespace
}  // namespace qvx
