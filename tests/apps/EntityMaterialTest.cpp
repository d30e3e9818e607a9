// The material of a soil cluster's entity as a script reads it: the sample box
// with an entity description of its cluster, opened on both routes with the
// framework's materials and with the classic material file; "Material" of the
// cluster's proxy is the cluster's material object, by its name, reaches that
// material's own properties, and is what the remote-scripting property request
// answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/headless/HeadlessProject.h"
#include "commands/QvxInterpreter.h"
#include "core/HiddenSettings.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/QvxIPObjects.h"
#include "platform/os/Guid.h"
#include "project/manager/VistarProjectServices.h"
#include "scripting/AppServer.h"
#include "scripting/ViewerAdapters.h"
#include "runtime/Format.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace entity_material_test {

using namespace qvx::test;
using enum TProjectRoute;

// The description of the soil volume with its cluster; the cluster is named by its identifier, which the
// database route looks the cluster up by.
std::string Description(const std::string& AClusterUid) {
  return R"({
  "uid": "6B1F4C2A-0000-4000-8000-000000000001", "type": "Phase", "description": "Phase",
  "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "9D2E1B7C-1111-4222-8333-444455556666", "description": "Soil_1",
       "objects": [{"uid": ")" +
         AClusterUid + R"(", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]}
    ]}
  ]
})";
}

struct TOpened {
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  TOpened(TProjectRoute ARoute) {
    TSampleProjectSpec spec;
    spec.Box = {1, 1, 1};
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), ARoute);
    if (!Opened.Loaded) return;
    // The entity model reads the description on its first use, after the open.
    const TGUID guid = Opened.Manager->DataModel()->Clusters()[0]->NDM_GUID();
    const std::string uid = guid == TGUID{} ? "7A3C5E10-2222-4333-8444-555566667777" : GUIDToString(guid);
    for (std::int32_t phase = 0; phase < static_cast<std::int32_t>(SamplePhases().size()); ++phase)
      Folder.WriteFile(Format("box.q3dat/data.e%.2d", {phase}), Description(uid));
  }
  std::string Run(const std::string& ALine) const {
    auto* interpreter = dynamic_cast<TQvxInterpreter*>(Opened.Manager->Interpreter());
    if (!interpreter) return "error: no interpreter";
    std::int32_t position = 0;
    std::string message, comments;
    return interpreter->Interpret(ALine, position, message, comments) ? message : "error: " + message;
  }
};

// The opened project as the main window's only view, for the scripting server's adapters.
class TScriptingWindow : public IVistarMainWindow {
public:
  explicit TScriptingWindow(TVistarProjectManager* AProject) : FProject(AProject) {}
  void SwitchToCurveSelectMode() override {}
  TVistarProjectManager* GetActiveProject() const override { return FProject; }

private:
  TVistarProjectManager* FProject;
};

// What differs from the expected reading of the cluster's material with the materials of the toggle on the
// route; empty when all reads right.
std::string MaterialReadingProblems(bool ALegacy, TProjectRoute ARoute) {
  ScopedToggles toggles;
  if (ALegacy) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  if (UseLegacyMaterials() != ALegacy) return "the toggle is not as asked";
  const TOpened sample(ARoute);
  if (!sample.Opened.Loaded) return "not opened: " + sample.Opened.Problems;
  const TCluster* cluster = sample.Opened.Manager->DataModel()->Clusters()[0];
  const std::string material = ALegacy ? (cluster->Material() ? cluster->Material()->Name() : std::string())
                                       : (cluster->MaterialX() ? cluster->MaterialX()->Name() : std::string());
  if (material.empty()) return "the cluster has no material";
  TEntityProxy* proxy = nullptr;
  for (TEntityProxy* each : sample.Opened.Manager->GetEntityProxies())
    if (each->Name() == "Soil_1_1") proxy = each;
  auto* withMaterial = dynamic_cast<TEntityProxyWithMaterial*>(proxy);
  if (!withMaterial) return "no proxy with a material for Soil_1_1";
  std::string problems;
  const auto expect = [&](const std::string& AGot, const std::string& AExpected) {
    if (AGot != AExpected) problems += "got \"" + AGot + "\" for \"" + AExpected + "\"\n";
  };
  expect(withMaterial->MaterialObject() ? withMaterial->MaterialObject()->GetName() : "<none>", material);
  expect(sample.Run("echo Soil_1_1.Material"), "Soil_1_1.Material: " + material);
  // Through the reference to the material's own values; the reference itself is read-only.
  expect(sample.Run("echo Soil_1_1.Material.Name"), material + ".Name: \"" + material + "\"");
  expect(sample.Run("set Soil_1_1.Material Soil_1_1").substr(0, 7), "error: ");

  // The remote-scripting request of the property's value names the material object.
  TScriptingWindow window(sample.Opened.Manager.get());
  TViewerServerAdapters adapters(window);
  TQvxAppServer server("ResultViewer3D", "test", 10000, "");
  server.SetPassword("");
  server.AddServerInterface(&adapters);
  TServerRequest request;
  request.Method = "POST";
  request.Path = "/propertyvalues";
  request.ContentType = "application/json";
  request.Body = R"({"action":{"propertyvalues":{"owner":")" + withMaterial->UniqueID().AsText() +
                 R"(","propertyname":"Material"}}})";
  const TServerReply reply = server.Serve(request);
  const std::string guid = withMaterial->MaterialObject()->UniqueID().AsText();
  if (reply.Status != 200 || reply.Body.find(guid) == std::string::npos ||
      reply.Body.find("\"success\": true") == std::string::npos)
    problems +=
        "the property request answered " + std::to_string(reply.Status) + " " + reply.Body + " for " + guid + "\n";
  server.ClearServerInterfaces();
  return problems;
}

TEST(EntityMaterialTest, AClustersProxyShowsItsFrameworkMaterialOnBothRoutes) {
  for (const TProjectRoute route : {prFiles, prDatabase})
    EXPECT_EQ(MaterialReadingProblems(false, route), "") << ProjectRouteName(route);
}

// The proxies' material class is declared once per process, for the route of the program's start: the classic
// route is read in a process of its own.
TEST(EntityMaterialTest, AClustersProxyShowsItsClassicMaterialOnBothRoutes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string problems;
        for (const TProjectRoute route : {prFiles, prDatabase}) {
          const std::string found = MaterialReadingProblems(true, route);
          if (!found.empty()) problems += std::string(ProjectRouteName(route)) + ": " + found;
        }
        std::fputs(problems.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace entity_material_test
}  // namespace qvx
