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

  // Clusters that announce more elements than the mesh holds (one cluster more than the mesh has, or a count too
  // large) are refused, naming the mesh file, before an element takes another cluster's material.
  for (const std::vector<std::int32_t>& counts :
       {std::vector<std::int32_t>{1, 1, 1}, std::vector<std::int32_t>{2, 1}}) {
    zms = test::ZmsFileOf(*source);
    zms.Ints["CLUSTEL"] = counts;
    test::WriteBlockFile(project.DataFile(".zms"), zms);
    model = test::CreateDataModel();
    model->SetIs3D(true);
    model->SetCallType(TCallType::cltGeneratedMesh);
    loader = TDataLoader::GetDataLoader(model.get(), &dir);
    EXPECT_FALSE(loader->Load(-1, 0));
    const std::string claim =
        "The " + std::to_string(counts.size()) + " clusters of ZMS.CLUSTERI hold 3 soil elements, the mesh 2";
    EXPECT_NE(loader->LoadProblems().find(claim), std::string::npos) << loader->LoadProblems();
    EXPECT_NE(loader->LoadProblems().find("Could not read " + project.DataFile(".zms")), std::string::npos)
        << loader->LoadProblems();
  }
}

}  // namespace data_loader_mesh_3d_test
}  // namespace qvx
