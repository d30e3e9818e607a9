// A 3D project's generated mesh loaded by the step data loader through the
// registered general, mesh and frame file loaders (the step-result loader and
// the material services faked).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/Poly.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace data_loader_mesh_3d_test {

// The real loaders of the side files in place of the fakes, for the test's life.
class ScopedSideFileLoaders {
public:
  ScopedSideFileLoaders() {
    FSaved[0] = TDataLoaderClasses::SetLoaderClass(dlfZIN, LoaderClassOf<TZinLoader>("TZinLoader"));
    FSaved[1] = TDataLoaderClasses::SetLoaderClass(dlfZMS, LoaderClassOf<TZmsLoader>("TZmsLoader"));
    FSaved[2] = TDataLoaderClasses::SetLoaderClass(dlfFSD, LoaderClassOf<TFsdLoader>("TFsdLoader"));
  }
  ~ScopedSideFileLoaders() {
    TDataLoaderClasses::SetLoaderClass(dlfZIN, std::move(FSaved[0]));
    TDataLoaderClasses::SetLoaderClass(dlfZMS, std::move(FSaved[1]));
    TDataLoaderClasses::SetLoaderClass(dlfFSD, std::move(FSaved[2]));
  }

private:
  TBaseLoaderClass FSaved[3];
};

TEST(DataLoaderMesh3DTest, AGeneratedMeshProjectLoadsItsMeshThroughTheSideFileLoaders) {
  test::ScopedToggles toggles;
  test::ScopedDataLoaderFakes fakes;
  ScopedSideFileLoaders loaders;
  test::ScopedTempFolder folder;
  auto source = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*source);

  test::TProjectFolder project(folder.Folder(), "dam", ptQuelto3DComplete);
  test::WriteBlockFile(project.WriteDataFile(".zin"), test::ZinFileOf(*source));
  test::WriteBlockFile(project.DataFile(".zms"), test::ZmsFileOf(*source));
  test::WriteBlockFile(project.DataFile(".fsd"), test::FsdFileOf(*source, {{1, 2, 3}}));
  test::WriteMaterialFileOf(project, ".qvxml", {"Sand", "Clay"});
  TProjectDir dir(project.ProjectFile(), "", omNormal);

  for (const bool knowsFrames : {false, true}) {
    SCOPED_TRACE(knowsFrames);
    SetHiddenSetting("VISTAR_KNOWS_FSD_FILE", knowsFrames);
    auto model = test::CreateDataModel();
    model->SetIs3D(true);
    model->SetCallType(TCallType::cltGeneratedMesh);
    auto loader = TDataLoader::GetDataLoader(model.get(), &dir);
    ASSERT_TRUE(loader->Load(-1, 0)) << loader->LoadProblems();
    EXPECT_EQ(model->Nodes().Count(), source->Nodes().Count());
    EXPECT_EQ(model->SoilElementList().Count(), 2);
    EXPECT_EQ(model->Clusters().Count(), 2);
    EXPECT_EQ(model->GenInfo()->NrNodesPerElement(), 10);
    EXPECT_EQ(model->Frames().size(), knowsFrames ? 1u : 0u);
  }

  // A damaged mesh file: the loader's message, then the file it could not read.
  test::TBlockFileContents zms = test::ZmsFileOf(*source);
  zms.Ints.erase("CLUSTEL");
  test::WriteBlockFile(project.DataFile(".zms"), zms);
  auto model = test::CreateDataModel();
  model->SetIs3D(true);
  model->SetCallType(TCallType::cltGeneratedMesh);
  auto loader = TDataLoader::GetDataLoader(model.get(), &dir);
  EXPECT_FALSE(loader->Load(-1, 0));
  EXPECT_NE(loader->LoadProblems().find("Unable to find ZMS.CLUSTERI"), std::string::npos) << loader->LoadProblems();
  EXPECT_NE(loader->LoadProblems().find("Could not read "), std::string::npos);

  // Counts that cannot be right are refused, naming the file that holds them, before an element takes another
  // cluster's material: clusters that announce more elements than the mesh holds (one cluster more than the mesh
  // has, or a count too large), a negative cluster count beside one larger by as much (the sum fits the mesh), and
  // a general file announcing stress points its ten-node elements do not have (its step files would be refused
  // instead, each read at the wrong places).
  const struct {
    const char* Name;
    std::vector<std::int32_t> Clusters;  // CLUSTEL, or the mesh's own when empty
    std::int32_t StressPoints;           // the general file's, or the model's own when 0
    const char* File;
    std::string Said;
  } damaged[] = {
      {"a cluster too many", {1, 1, 1}, 0, ".zms", "The 3 clusters of ZMS.CLUSTERI hold 3 soil elements, the mesh 2"},
      {"a count too large", {2, 1}, 0, ".zms", "The 2 clusters of ZMS.CLUSTERI hold 3 soil elements, the mesh 2"},
      {"a negative count", {-1, 2}, 0, ".zms", "Cluster 1 of ZMS.CLUSTERI holds -1 soil elements"},
      {"stress points",
       {},
       5,
       ".zin",
       "ZIN.GENERALI announces 5 stress points per element, its 10-node elements have 4"},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.Name);
    test::TBlockFileContents zin = test::ZinFileOf(*source);
    zms = test::ZmsFileOf(*source);
    if (d.StressPoints) zin.Ints["GENERAL"][3] = d.StressPoints;
    if (!d.Clusters.empty()) zms.Ints["CLUSTEL"] = d.Clusters;
    test::WriteBlockFile(project.DataFile(".zin"), zin);
    test::WriteBlockFile(project.DataFile(".zms"), zms);
    model = test::CreateDataModel();
    model->SetIs3D(true);
    model->SetCallType(TCallType::cltGeneratedMesh);
    loader = TDataLoader::GetDataLoader(model.get(), &dir);
    EXPECT_FALSE(loader->Load(-1, 0));
    EXPECT_NE(loader->LoadProblems().find(d.Said), std::string::npos) << loader->LoadProblems();
    EXPECT_NE(loader->LoadProblems().find("Could not read " + project.DataFile(d.File)), std::string::npos)
        << loader->LoadProblems();
    EXPECT_EQ(model->SoilElementList().Count(), 0);
  }
}

}  // namespace data_loader_mesh_3d_test
}  // namespace qvx
