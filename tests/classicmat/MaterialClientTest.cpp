/*
 * Tests the program-wide material client: its start values, the 2D/3D switch, the chain of
 * configurers behind the OnConfigureMaterial hook, and two mode switches read from toggle files.
 * Several tests swap the shared client through SetMaterialClient, so the fixture installs a host
 * client again after each of its tests. The recording configurers write into a log owned by the
 * test, which shows the order of calls and the permission passed down to them.
 */
#include "materials/classic/MaterialClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/MPMMode.h"
#include "tests/support/ScopedMPMMode.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;

namespace material_client_test {

// Records its calls and answers whether it changed something.
class RecordingConfigurer : public TMaterialIPConfigurer {
public:
  // The log is held by reference, so it must outlive each call of Configure.
  RecordingConfigurer(std::vector<std::string>& ALog, std::string AName, bool AChanges)
      : FLog(ALog), FName(std::move(AName)), FChanges(AChanges) {}
  // The flag is overwritten, not combined with its old value. When a configurer that answers true
  // is followed by one that answers false, the true survives because the client gathers the
  // answers.
  void Configure(TQvxMaterial*, bool AAllowChangePropValues, bool& AHasChangedPropValues) override {
    FLog.push_back(FName + (AAllowChangePropValues ? " may change" : " may not change"));
    AHasChangedPropValues = FChanges;
  }

private:
  std::vector<std::string>& FLog;
  std::string FName;
  bool FChanges;
};

bool RunHook() {
  // Starts as true so that a false result proves a hook ran and cleared it. With no hook installed
  // the result is also true, which is why the tests look at the log or the hook as well.
  bool changed = true;
  if (OnConfigureMaterial()) OnConfigureMaterial()(nullptr, false, changed);
  return changed;
}

// Puts the program's client back after a test that replaces it.
class MaterialClientTest : public ::testing::Test {
protected:
  void TearDown() override { InstallHostMaterialClient(true, false); }
};

}  // namespace material_client_test

using namespace material_client_test;

TEST_F(MaterialClientTest, TheProgramsClientStartsIn2DWithYUp) {
  ASSERT_NE(MaterialClient(), nullptr);
  const TMaterialClient& client = *MaterialClient();
  EXPECT_EQ(client.WorldDimensions(), wd2D);
  EXPECT_EQ(client.VerticalAxis(), caYAxis);
  EXPECT_EQ(client.GravityInSI(), 9.81);
  EXPECT_EQ(client.GroundWaterWeight(), 10.0);
  EXPECT_TRUE(client.AllowFlow());
  EXPECT_TRUE(client.AllowAdvancedTests());
  EXPECT_FALSE(client.AllowFlowLinearUserDefined());
  EXPECT_FALSE(client.IsMPM());
  EXPECT_EQ(client.ObjectManager(), nullptr);
}

TEST_F(MaterialClientTest, Is3DFollowsTheWorldDimensions) {
  TMaterialClient client;
  EXPECT_TRUE(client.Is3D());  // a new client is 3D
  client.SetIs3D(false);
  EXPECT_EQ(client.WorldDimensions(), wd2D);
  client.SetWorldDimensions(wd3D);
  EXPECT_TRUE(client.Is3D());
}

TEST_F(MaterialClientTest, ConfigurersRunInOrderAndReportAnyChange) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<TMaterialIPConfigurer>> configurers;
  configurers.push_back(std::make_unique<RecordingConfigurer>(log, "first", false));
  configurers.push_back(std::make_unique<RecordingConfigurer>(log, "second", true));
  SetMaterialClient(std::make_unique<TMaterialClient>(std::move(configurers)));
  // Added after the client was installed, yet it must run too, behind the two given to the
  // constructor.
  MaterialClient()->AddConfigurer(std::make_unique<RecordingConfigurer>(log, "third", false));

  EXPECT_TRUE(RunHook());  // the new client installed its hook
  EXPECT_EQ(log, (std::vector<std::string>{"first may not change", "second may not change", "third may not change"}));

  SetMaterialClient(std::make_unique<TMaterialClient>());
  EXPECT_FALSE(RunHook());  // no configurers: nothing changed
}

TEST_F(MaterialClientTest, InstallingTheSameClientKeepsItAlive) {
  SetMaterialClient(std::make_unique<TMaterialClient>());
  TMaterialClient* client = MaterialClient();
  client->SetGravityInSI(9.80665);
  // The pointer is already owned by the program, so the setter has to notice that it gets the same
  // object and not free it. The odd gravity value shows that the object kept its state.
  SetMaterialClient(std::unique_ptr<TMaterialClient>(client));
  ASSERT_EQ(MaterialClient(), client);
  EXPECT_EQ(MaterialClient()->GravityInSI(), 9.80665);
}

TEST_F(MaterialClientTest, AFreedClientLeavesNoHookBehind) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<TMaterialIPConfigurer>> configurers;
  configurers.push_back(std::make_unique<RecordingConfigurer>(log, "installed", true));
  SetMaterialClient(std::make_unique<TMaterialClient>(std::move(configurers)));
  {
    TMaterialClient passing;  // created last: its hook is the one installed
    EXPECT_FALSE(RunHook());
  }
  // The installed client's hook is back, not one that runs a freed client.
  EXPECT_TRUE(RunHook());
  // One entry, not two: the run inside the block went to the passing client, which has no
  // configurers.
  EXPECT_EQ(log, (std::vector<std::string>{"installed may not change"}));

  // Installing null must clear the hook together with the client, since the hook would otherwise
  // call into a freed object.
  SetMaterialClient(nullptr);
  EXPECT_EQ(MaterialClient(), nullptr);
  EXPECT_FALSE(static_cast<bool>(OnConfigureMaterial()));
}

TEST_F(MaterialClientTest, ViewerProgramNameFollowsTheMaterialPointMode) {
  {
    test::ScopedMPMMode restore(IsMPMMode());
    test::ScopedToggles toggles;
    toggles.CreateToggleFile("MPM_MODE");
    InitializeMPMMode();  // what the start does
    EXPECT_EQ(Get3DViewerExeName(), "QueltoMPMVistar.exe");
  }
  test::ScopedMPMMode plain(false);
  EXPECT_EQ(Get3DViewerExeName(), "Quelto3DVistar.exe");
}

TEST_F(MaterialClientTest, TheNewMesherToggleIsReadOnceForTheRun) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("USE_NEW_MESHER");
  InitializeMaterialModeSwitches();
  // The file is gone before the setting is asked for, so the true must come from the value stored
  // by InitializeMaterialModeSwitches.
  toggles.RemoveToggleFile("USE_NEW_MESHER");
  EXPECT_TRUE(GetHiddenSetting("USE_NEW_MESHER"));
}
