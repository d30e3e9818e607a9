// Materials and their parameters, and curve points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/DataBlocks.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SQLiteApiTesting.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_material_test {

// Changes materials, their parameters and curve points through the gateway and reads the outcome
// back. SetUp gives each test its own writable copy of the triangle strip, so a delete in one test
// is not seen by another, while the ids come from the record of the original. Materials() lists
// the material tree in walking order, which lets the delete tests compare the whole tree at once.
// Refusals show up as library statuses for materials and as fixed gateway messages for curve
// points.
class TabulonMaterial : public ::testing::Test {
protected:
  void SetUp() override {
    File = CopyOf(TriangleStripDatabase().File, Folder, "materials.db");
    ASSERT_EQ(Api.OpenDatabase(File, false), 0);
  }

  std::vector<std::string> Materials() {
    std::vector<std::string> names;
    // A std::function because the walk calls itself. It captures by reference, which holds because
    // it runs only while Materials() does. Children are asked for inside the callback of their
    // parent, so enumerations nest on one connection and each parent comes directly before its
    // descendants.
    std::function<void(TDBId)> children = [&](TDBId AParent) {
      Api.EnumerateChildMaterials(static_cast<std::int64_t>(AParent),
                                  [&](TDBId AId, const std::string& AName, const TGUID&, std::uint64_t, TDBId) {
                                    names.push_back(AName);
                                    children(AId);
                                  });
    };
    // Yields the top level only; deeper materials come from the walk above. If it gave them as
    // well, they would be listed twice.
    Api.EnumerateMaterials(static_cast<std::int64_t>(P.Project),
                           [&](TDBId AId, const std::string& AName, const TGUID&, std::uint64_t, TDBId) {
                             names.push_back(AName);
                             children(AId);
                           });
    return names;
  }

  // The block is exactly sizeof(T) bytes long: 8 for a double, 1 for a std::uint8_t. The size
  // checks depend on that.
  template <class T>
  static std::unique_ptr<TDataOwningStrategy_OwnedUntyped> Value(T AValue) {
    return OwnedBlock(std::vector<T>{AValue});
  }

  // Members are destroyed in reverse order, so Api goes before the folder that holds its file.
  ScopedTempFolder Folder;
  std::string File;
  const TWrittenProject& P = TriangleStripDatabase().Project;
  TSQLiteApi Api;
};

}  // namespace tabulon_material_test

using namespace tabulon_material_test;

TEST_F(TabulonMaterial, AParameterIsReplacedInItsPlace) {
  const TDBId type = ToDatabaseId(mptLGC_MaterialIndex);
  // Read before the replacement, so that the comparison below proves that the row kept its id and
  // references to it stay valid.
  const TDBId id = Api.GetMaterialParameterDataId(P.Materials[0], type);
  const auto replacement = Value(2.5);
  EXPECT_EQ(Api.InsertOrReplaceMaterialParameterData(P.Materials[0], type, ToDatabaseId(diDouble), replacement.get()),
            id);
  TDBId interpretation = 0;
  // Value and kind are both read back, as the replacement changes the kind along with the bytes.
  EXPECT_EQ(TValueGatherer<double>::GetValue(Api.GetMaterialParameterData(id, interpretation).get()), 2.5);
  EXPECT_EQ(interpretation, ToDatabaseId(diDouble));
  // An empty value is a block of size 0.
  const TDataOwningStrategy_OwnedUntyped none(0, false);
  const TDBId empty =
      Api.InsertOrReplaceMaterialParameterData(P.Materials[0], ToDatabaseId(mptLGC_GSI), ToDatabaseId(diNone), &none);
  const auto block = Api.CreateMaterialParameterDataBLOB(empty);
  // An empty parameter still has a row and gives a block, unlike an entity without components,
  // whose BLOB is null.
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Size(), 0u);
  // One byte where a double needs eight.
  const auto odd = Value<std::uint8_t>(1);
  EXPECT_EQ(LibraryStatusOf([&] {
              Api.InsertOrReplaceMaterialParameterData(P.Materials[0], type, ToDatabaseId(diDouble), odd.get());
            }),
            TABULON_SIZE_MISMATCH);

  Api.DeleteMaterialParameterData(P.Materials[0], ToDatabaseId(mptLGC_GSI));
  // Looking up an absent parameter throws ERangeError from the gateway, while deleting it again
  // reports the library's status.
  EXPECT_THROW(Api.GetMaterialParameterDataId(P.Materials[0], ToDatabaseId(mptLGC_GSI)), ERangeError);
  EXPECT_EQ(LibraryStatusOf([&] { Api.DeleteMaterialParameterData(P.Materials[0], ToDatabaseId(mptLGC_GSI)); }),
            TABULON_NOT_FOUND);
}

TEST_F(TabulonMaterial, DeletesNeverTakeAMaterialInUse) {
  // The null material and materials of phase states stay.
  EXPECT_EQ(LibraryStatusOf([&] { Api.DeleteMaterial(P.NullMaterial); }), TABULON_CONSTRAINT);
  EXPECT_EQ(LibraryStatusOf([&] { Api.DeleteMaterial(P.Materials[2]); }), TABULON_CONSTRAINT);
  // Clay is used as well; a new tree of unused materials goes whole, parameters included.
  const TDBId loam = Api.InsertMaterial(P.Project, "Loam", CanonicalGuid(40));
  const TDBId wetLoam = Api.InsertChildMaterial("Wet loam", CanonicalGuid(41), loam);
  const auto index = Value<std::uint64_t>(4);
  // The parameter hangs on the child, so deleting the parent has to reach two levels down. Its id
  // is kept to ask for the row afterwards.
  const TDBId parameter = Api.InsertOrReplaceMaterialParameterData(wetLoam, ToDatabaseId(mptLGC_MaterialIndex),
                                                                   ToDatabaseId(diUnsignedInt64), index.get());
  Api.DeleteMaterial(loam);
  // An unknown GUID is answered with the null id, not with an exception.
  EXPECT_EQ(Api.GetMaterialId(CanonicalGuid(41)), NullDBId);
  EXPECT_EQ(LibraryStatusOf([&] { Api.CreateMaterialParameterDataBLOB(parameter); }), TABULON_NOT_FOUND);
  // The null GUID belongs to the null material.
  EXPECT_EQ(LibraryStatusOf([&] { Api.InsertMaterial(P.Project, "Nothing", TGUID{}); }), TABULON_INVALID_ARGUMENT);

  // Unused ones: the grandchild of Sand, its child (once the grandchild is gone), and a new one.
  Api.InsertMaterial(P.Project, "Spare", CanonicalGuid(42));
  // Depth first: the child and grandchild of Sand come before Clay. The full list is checked
  // first, so that the shorter one below can be put down to the delete.
  EXPECT_EQ(Materials(), (std::vector<std::string>{"NULL_MATERIAL", "Sand", "Sand (drained)", "Sand (drained, dense)",
                                                   "Clay", "Plate material", "Spare"}));
  Api.DeleteUnusedMaterials(P.Project);
  EXPECT_EQ(Materials(), (std::vector<std::string>{"NULL_MATERIAL", "Sand", "Clay", "Plate material"}));
}

TEST_F(TabulonMaterial, CurvePointsArePartsOfTheirElement) {
  const TDBId point = Api.CreateCurvePoint("Point B", 2, 1, ToDatabaseId(appPartialIntegrationPoint), P.SoilEntities[1],
                                           ToDatabaseId(crVistar));
  std::vector<TDBId> parents;
  // Creating the point also made the link to its element; the test adds none itself.
  Api.EnumerateConnectedMeshEntities(point, ToDatabaseId(icIsPartOf), [&](TDBId AId) { parents.push_back(AId); });
  EXPECT_EQ(parents, std::vector<TDBId>{P.SoilEntities[1]});
  // The two numbers passed at creation, 2 and 1, are stored as the component data in that order.
  EXPECT_EQ(TValueGatherer<std::uint64_t>::CreateArray(Api.CreateMeshEntityComponentBLOB(point).get()),
            (std::vector<std::uint64_t>{2, 1}));
  Api.DeleteCurvePointById(point);
  // The whole mesh is searched by id, since the point has to be gone from the entity table and not
  // just from its links.
  bool found = false;
  Api.EnumerateMeshEntities(P.MeshId, [&](TDBId AId, const std::string&, TDBId, TDBId, TDBId, std::uint64_t) {
    found = found || AId == point;
  });
  EXPECT_FALSE(found);
  // A second delete finds no row and reports that instead of passing quietly.
  EXPECT_EQ(MessageOf([&] { Api.DeleteCurvePointById(point); }),
            "TSQLiteApi.DoDeleteCurvePoint failed to delete a curve point.");
  // Only curve points go this way.
  EXPECT_EQ(MessageOf([&] { Api.DeleteCurvePointById(P.PlateEntity); }),
            "TSQLiteApi.DoDeleteCurvePoint failed to delete a curve point.");
  EXPECT_EQ(MessageOf([&] { Api.CreateCurvePoint("Nowhere", 0, 0, ToDatabaseId(appPartialNodal), 999, 1); }),
            "TSQLiteApi.DoCreateCurvePoint failed to insert a curve point.");
  // The parent exists here, unlike 999 above, so it is the application that is refused: a full
  // element is no curve point.
  EXPECT_EQ(MessageOf([&] { Api.CreateCurvePoint("Whole", 0, 0, ToDatabaseId(appFullElement), P.SoilEntities[0], 1); }),
            "TSQLiteApi.DoCreateCurvePoint failed to insert a curve point.");
}
