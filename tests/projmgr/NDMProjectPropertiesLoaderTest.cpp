/*
 * Writes small project databases with chosen properties, loads them into a general information
 * object and checks gravity, water weight, analysis type and the units that depend on it.
 * LoadProperties does the whole round and returns the object together with the error text. It
 * starts from a gravity and water weight that differ from the stored ones, so the tests can tell a
 * value that was loaded from one that was left alone, also after a failed load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMProjectPropertiesLoader.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_project_properties_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using test::TProjectPropertySpec;

// The general information of a project of that dimension after loading the
// properties, starting from gravity 1, water weight 2 and axisymmetry.
struct TLoaded {
  QvxPtr<TGenInfo> Info;
  // Text of the failure, empty when the load went through.
  std::string Error;
};

TLoaded LoadProperties(bool AIs3D, const std::vector<TProjectPropertySpec>& AProperties) {
  // Declared first and so destroyed last: the facade is gone before its folder is.
  const test::ScopedTempFolder folder;
  test::TFeatureDatabasePlan plan;
  plan.Dimension = AIs3D ? 3 : 2;
  plan.Coordinates = std::vector<double>(static_cast<std::size_t>(plan.Dimension), 0.0);
  plan.ProjectProperties = AProperties;
  test::WriteFeatureDatabase(folder.Path("properties.db"), plan);
  const auto facade = test::OpenDatabaseReadOnly(folder.Path("properties.db"));
  TLoaded loaded{TGenInfo::CreateWithStorageUnits(nullptr, nullptr), {}};
  // The analysis type is set while the model is plane, and the real dimension follows. A plane
  // model thus starts out axisymmetric, which lets the plane strain case show a change.
  loaded.Info->SetIs3D(false);
  loaded.Info->SetAnalysisType(TAnalysisType::atAxisymmetric);
  loaded.Info->SetIs3D(AIs3D);
  loaded.Info->SetGravity(1.0);
  loaded.Info->SetWWater(2.0);
  // The constructor runs inside the guarded call as well, so its errors end up in the text like
  // those of Load.
  loaded.Error = MessageOf([&] { TNDMProjectPropertiesLoader(facade.get(), loaded.Info.get()).Load(); });
  return loaded;
}

// The three unit systems must agree. EXPECT is used because gtest's fatal ASSERT needs a function
// returning void; a mismatch is reported and the presentation value is still returned.
bool AxisymmetricUnits(const TGenInfo& AInfo) {
  const bool presentation = AInfo.PresentationSystemOfUnits()->IsAxisymmetric();
  EXPECT_EQ(AInfo.StorageSystemOfUnits()->IsAxisymmetric(), presentation);
  EXPECT_EQ(AInfo.BackupSystemOfUnits()->IsAxisymmetric(), presentation);
  return presentation;
}

TEST(ProjectPropertiesLoader, GravityWaterWeightAndAnalysisTypeReachTheGeneralInformation) {
  struct TCase {
    std::string Name;
    bool Is3D;
    std::vector<TProjectPropertySpec> Properties;
    double Gravity, WaterWeight;
    TAnalysisType Analysis;
    bool Axisymmetric;
  };
  const std::vector<TCase> cases = {
      {"absent", false, {}, 1.0, 2.0, TAnalysisType::atAxisymmetric, true},
      {"3D", true, test::GeneralProjectProperties(9.81, 10.0, prAnalysisType3D), 9.81, 10.0, TAnalysisType::atUndefined,
       false},
      {"plane strain", false, test::GeneralProjectProperties(9.8, 9.5, prAnalysisTypePlaneStrain), 9.8, 9.5,
       TAnalysisType::atPlaneStrain, false},
      {"axisymmetric", false, test::GeneralProjectProperties(9.8, 9.5, prAnalysisTypeAxisymmetry), 9.8, 9.5,
       TAnalysisType::atAxisymmetric, true},
      {"other properties only",
       false,
       {test::DoubleProjectProperty(prLiquidTemperature, 20.0), test::DoubleProjectProperty(prContourMax, 3.0)},
       1.0,
       2.0,
       TAnalysisType::atAxisymmetric,
       true},
      // A single gravity value may be stored in single precision.
      {"single precision",
       false,
       {{prGravity, diFloat, test::BytesOf(std::vector<float>{9.5f})}},
       9.5,
       2.0,
       TAnalysisType::atAxisymmetric,
       true},
  };
  for (const TCase& c : cases) {
    const TLoaded loaded = LoadProperties(c.Is3D, c.Properties);
    EXPECT_EQ(loaded.Error, "") << c.Name;
    // Exact comparison works here: a stored double is read back unchanged, and 9.5 has an exact
    // single precision form, so widening it to double alters nothing.
    EXPECT_EQ(loaded.Info->Gravity(), c.Gravity) << c.Name;
    EXPECT_EQ(loaded.Info->WWater(), c.WaterWeight) << c.Name;
    EXPECT_EQ(loaded.Info->AnalysisType(), c.Analysis) << c.Name;
    EXPECT_EQ(AxisymmetricUnits(*loaded.Info), c.Axisymmetric) << c.Name;
  }
}

TEST(ProjectPropertiesLoader, AValueOfTheWrongKindEndsTheLoadAndThePropertiesBeforeItKeepTheirValues) {
  struct TCase {
    std::string Name;
    std::vector<TProjectPropertySpec> Properties;
    std::string Error;
    double Gravity;
  };
  // The order of the entries matters. In the first case gravity 9.0 is taken, the analysis type
  // fails, and the water weight 8.0 behind it does not arrive. In the third the analysis type
  // passes and gravity fails, so gravity keeps its start value 1.0.
  const std::vector<TCase> cases = {
      {"an analysis type that is no analysis type",
       {test::DoubleProjectProperty(prGravity, 9.0), test::AnalysisTypeProjectProperty(prGravity),
        test::DoubleProjectProperty(prWaterWeight, 8.0)},
       "Unexpected project properties type: 1 (project property prAnalysisType)",
       9.0},
      {"an analysis type stored as a number",
       {test::DoubleProjectProperty(prGravity, 9.0), test::DoubleProjectProperty(prAnalysisType, 3.0)},
       "Expected a TProjectProperties but got type 2 (project property prAnalysisType)",
       9.0},
      {"a gravity stored as a table identifier",
       {test::AnalysisTypeProjectProperty(prAnalysisTypePlaneStrain),
        {prGravity, diProjectPropertiesTableID, test::BytesOf(std::vector<std::uint64_t>{1})}},
       "Expected a floating point type but got type 17 (project property prGravity)",
       1.0},
  };
  for (const TCase& c : cases) {
    const TLoaded loaded = LoadProperties(false, c.Properties);
    EXPECT_EQ(loaded.Error, c.Error) << c.Name;
    EXPECT_EQ(loaded.Info->Gravity(), c.Gravity) << c.Name;
    EXPECT_EQ(loaded.Info->WWater(), 2.0) << c.Name;
  }
}

TEST(ProjectPropertiesLoader, AFacadeWithoutConnectionCannotMakeTheLoader) {
  TProjectDBFacade facade;
  const QvxPtr<TGenInfo> info = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  // Load is not called: the constructor already asks for the project and fails.
  EXPECT_EQ(MessageOf([&] { TNDMProjectPropertiesLoader(&facade, info.get()); }),
            "GetProject failed, database is not connected.");
}

}  // namespace ndm_project_properties_loader_test
}  // namespace qvx
