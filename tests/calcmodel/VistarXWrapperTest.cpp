/*
 * Runs the creation functions for meshes, results and projects against a real module linked into
 * the python folder and against an in-memory library, then checks the in-memory mesh and results
 * objects on their own. The installed library, the DLL search folder and the load-failure hook are
 * shared by the whole process. Tests that change them therefore put them back, and the first one
 * unloads the library before it starts. Failures reach the caller of a creation function as
 * exceptions, while direct calls on the objects return codes that SafeCallCheck turns into
 * exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/Utf.h"
#include "model/VistarXInMemory.h"
#include "model/VistarXWrapper.h"
#include "platform/os/ProcessInfo.h"

using namespace qvx;

namespace vistarx_wrapper_test {

// No separator is added, so this relies on the executable folder ending with one.
std::string PythonFolder() { return GetExecutableFolder() + "python"; }

// Installs an in-memory library for one test and puts the shared one back.
class TMemoryLibraryScope {
public:
  TMemoryLibraryScope() : FLibrary(std::make_shared<TVistarMemoryLibrary>()) { SetVistarLibrary(FLibrary); }
  // Runs also when a failed ASSERT or FAIL leaves the test early, so the next test does not meet
  // this library.
  ~TMemoryLibraryScope() { SetVistarLibrary(nullptr); }
  TVistarMemoryLibrary& Library() { return *FLibrary; }

private:
  std::shared_ptr<TVistarMemoryLibrary> FLibrary;
};

// Null gets its own spelling, because a std::string cannot be built from a null pointer and an
// empty text must stay distinguishable from it.
std::string Text(const char16_t* AText) { return AText ? Utf16ToUtf8(AText) : std::string("<null>"); }

}  // namespace vistarx_wrapper_test

TEST(VistarXWrapper, TheSharedLibraryIsLoadedFromThePythonFolderOnFirstUse) {
  namespace fs = std::filesystem;
  ASSERT_EQ(GetLoadFailureHook(), &VistarDelayLoadFailureHook);
  const fs::path folder = vistarx_wrapper_test::PythonFolder();
  const fs::path installed = folder / VistarLibraryName;
  // A library loaded by an earlier test would keep serving calls and hide the missing file, so it
  // is unloaded first. Removing a file that does not exist is no error.
  UnloadVistarLibrary();
  fs::remove(installed);

  // Absent: the load error names the library; the search folder is reset.
  try {
    CreateVistarMesh("mesh.dat", "Phase 1", 1);
    FAIL() << "no load error";
  } catch (const ELoadLibrary& e) {
    EXPECT_EQ(e.Message(), "Could not load libvistar.so.");
  }
  // The search folder has to be reset on the failing path too, or later loads in the process would
  // go on searching the python folder.
  EXPECT_EQ(GetDllDirectory(), "");
  EXPECT_FALSE(IsVistarLibraryLoaded());

  // Present: the next call loads it.
  fs::create_directories(folder);
  // A link, so that the module opened again below by its own path is the same loaded copy.
  fs::create_symlink(QVX_TEST_VISTAR_MODULE, installed);
  {
    const auto mesh = CreateVistarMesh("mesh.dat", "Phase 1", 3);
    ASSERT_TRUE(mesh);
    std::uint64_t clusters = 0, nodes = 0;
    SafeCallCheck(mesh->GetClusterCount(clusters));
    SafeCallCheck(mesh->GetNodeCount(nodes));
    // The module reports the third argument of the creation call as its cluster count, which shows
    // that the number arrived.
    EXPECT_EQ(clusters, 3u);
    EXPECT_EQ(nodes, 7u);  // the length of the text, passed through as UTF-16
    EXPECT_THROW(SafeCallCheck(mesh->GetSoilElementCount(nodes)), ESafecallException);
    EXPECT_TRUE(IsVistarLibraryLoaded());
    EXPECT_EQ(GetDllDirectory(), "");

    // Later calls use the loaded library, also once the file has gone.
    fs::remove(installed);
    // Removing the link above left the module it points to in place. The name no longer resolves
    // in the python folder, so this call can succeed only with the copy already loaded.
    const auto project = CreateVistarProject("project.dat", 1);
    std::uint64_t step = 0;
    SafeCallCheck(project->GetResultStep(4, step));
    EXPECT_EQ(step, 40u);

    // A failed creation raises the safe-call error and leaves nothing behind.
    try {
      CreateVistarProject("fail", 1);
      FAIL() << "no safe-call error";
    } catch (const ESafecallException& e) {
      // The exception keeps the code the library returned, while its message is the same general
      // text whatever the code.
      EXPECT_EQ(e.ErrorCode(), VISTAR_E_FAIL);
      EXPECT_EQ(e.Message(), "Exception in safecall method");
    }
    EXPECT_EQ(GetDllDirectory(), "");

    // A function the library lacks.
    try {
      // Functions are looked up one by one when called: the mesh and project functions worked
      // although this one is absent, and the error appears here instead of at loading.
      CreateVistarResults("results.dat", "Phase 1", 2, 1);
      FAIL() << "no missing-function error";
    } catch (const EGetProcAddress& e) {
      EXPECT_EQ(e.Message(), "Could not load CreateResults from libvistar.so.");
    }
    EXPECT_EQ(GetDllDirectory(), "");

    // Every object is released with the last pointer to it.
    const TDynamicLibrary module(QVX_TEST_VISTAR_MODULE);
    const auto live = module.GetProc<int (*)()>("VistarModuleLiveObjects");
    // The two are mesh and project; the failed creations added none.
    EXPECT_EQ(live(), 2);
    (void)project;
  }
  // Both objects went with the block above, so the count is back at 0. It is read before the
  // unload, while the same copy is still in memory, since a freshly loaded copy would begin its
  // own count.
  const TDynamicLibrary module(QVX_TEST_VISTAR_MODULE);
  EXPECT_EQ(module.GetProc<int (*)()>("VistarModuleLiveObjects")(), 0);
  UnloadVistarLibrary();
  EXPECT_FALSE(IsVistarLibraryLoaded());
  // This removes an empty folder only and throws if anything is left in it; the link has already
  // gone.
  fs::remove(folder);
}

TEST(VistarXWrapper, TheHookLeavesOtherLibrariesToTheHookBeforeIt) {
  try {
    TDynamicLibrary library("libqvx-no-such-library.so");
    FAIL();
  } catch (const ELoadLibrary& e) {
    // This text has no full stop at the end, unlike the one for libvistar.so, which tells the
    // general error from the one the wrapper's hook raises.
    EXPECT_EQ(e.Message(), "Could not load libqvx-no-such-library.so");
  }
  const TLoadFailureHook before = GetLoadFailureHook();
  ASSERT_EQ(before, &VistarDelayLoadFailureHook);
  FinalizeVistarXWrapper();
  EXPECT_NE(GetLoadFailureHook(), &VistarDelayLoadFailureHook);
  const TLoadFailureHook underneath = GetLoadFailureHook();
  InitializeVistarXWrapper();
  InitializeVistarXWrapper();  // twice: must not chain to itself
  // One finalisation undoes both initialisations. Had the second call stored the wrapper's own
  // hook as its predecessor, that hook would be put back here and would pass unknown libraries to
  // itself.
  FinalizeVistarXWrapper();
  EXPECT_EQ(GetLoadFailureHook(), underneath);
  // Installed again because other tests in this process expect the hook to be in place.
  InitializeVistarXWrapper();
  EXPECT_EQ(GetLoadFailureHook(), &VistarDelayLoadFailureHook);
}

TEST(VistarXWrapper, WrappersPassTheirArgumentsWithTheSearchFolderSetForTheCall) {
  vistarx_wrapper_test::TMemoryLibraryScope scope;
  auto& library = scope.Library();
  auto* mesh = TVistarMemoryMesh::Create();
  library.AddMesh("Übung/mesh.dat", mesh);
  auto* results = TVistarMemoryResults::Create();
  library.AddResults("results.dat", results);
  auto* project = TVistarMemoryProject::Create();
  library.AddProject("project.dat", project);
  // One reference belongs to the test, from Create, and one to the library, from AddMesh. The
  // pointer returned below adds a third for as long as its block lasts.
  EXPECT_EQ(mesh->RefCount(), 2u);

  {
    const auto created = CreateVistarMesh("Übung/mesh.dat", "Phase_1 ü", -5);
    EXPECT_EQ(created.get(), mesh);
    EXPECT_EQ(mesh->RefCount(), 3u);
    const auto call = library.LastCall();
    EXPECT_EQ(call.Function, "CreateMesh");
    // The ü survives the way through UTF-16 and back, and the negative number below arrives with
    // its sign.
    EXPECT_EQ(call.Text, "Phase_1 ü");
    EXPECT_EQ(call.Value, -5);
    // The library records the search folder as it was during the call; the next line shows that it
    // is reset once the call is over.
    EXPECT_EQ(call.SearchFolder, vistarx_wrapper_test::PythonFolder());
    EXPECT_EQ(GetDllDirectory(), "");
  }
  EXPECT_EQ(mesh->RefCount(), 2u);

  // The index needs all 64 bits: cut to 32 it would arrive as 1.
  EXPECT_TRUE(CreateVistarResults("results.dat", "Phase_2", 0xFFFFFFFF00000001ull, 7));
  EXPECT_EQ(library.LastCall().Index, 0xFFFFFFFF00000001ull);
  EXPECT_EQ(library.LastCall().Value, 7);
  EXPECT_TRUE(CreateVistarProject("project.dat", 1));
  EXPECT_EQ(library.CallCount(), 3);

  try {
    // No mesh was added under this name, so the library returns a failure code, which the wrapper
    // raises as an exception.
    CreateVistarMesh("other.dat", "", 0);
    FAIL();
  } catch (const ESafecallException& e) {
    EXPECT_EQ(e.ErrorCode(), VISTAR_E_FAIL);
  }
  EXPECT_EQ(GetDllDirectory(), "");
  // These give up the test's own references. The library keeps its references until it is released
  // with scope, which is declared first and so destroyed last.
  mesh->Release();
  results->Release();
  project->Release();
}

TEST(VistarXInMemory, MeshAnswersItsCountsAndRejectsIndicesItDoesNotHold) {
  // The pointer takes over the reference that Create returns, so no Release follows at the end.
  const auto mesh = AdoptVistarObject(TVistarMemoryMesh::Create());
  auto& m = static_cast<TVistarMemoryMesh&>(*mesh);
  m.Nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  // Each element lists its node indices, then its stress point coordinates, then its material
  // point IDs. The totals below are sums over the elements: 1 + 1 + 0 stress points and 0 + 2 + 1
  // material points.
  m.Elements = {{{0, 1, 2}, {{0.1, 0.1, 0}}, {}}, {{1, 3, 2}, {{0.9, 0.9, 0}}, {100, 101}}, {{0, 1, 3}, {}, {102}}};
  m.Clusters = {{{0}}, {{1, 2}}};
  m.VolumeNames = {"Soil_1", "Soil_2"};

  std::uint64_t n = 0;
  SafeCallCheck(m.GetStressPointCount(n));
  EXPECT_EQ(n, 2u);
  SafeCallCheck(m.GetMaterialPointCount(n));
  EXPECT_EQ(n, 3u);
  SafeCallCheck(m.GetClusterMaterialPointCount(0, n));
  EXPECT_EQ(n, 0u);
  SafeCallCheck(m.GetClusterMaterialPointCount(1, n));
  EXPECT_EQ(n, 3u);
  // The second index counts within the cluster: cluster 1 holds elements 1 and 2, so its element 1
  // is element 2 of the mesh.
  SafeCallCheck(m.GetGlobalElementIndex(1, 1, n));
  EXPECT_EQ(n, 2u);
  SafeCallCheck(m.GetElementNode(1, 1, n));
  EXPECT_EQ(n, 3u);
  SafeCallCheck(m.GetElementMaterialPointID(1, 1, n));
  EXPECT_EQ(n, 101u);
  double x = 0, y = 0, z = 0;
  SafeCallCheck(m.GetStressPointCoordinates(1, 0, x, y, z));
  EXPECT_EQ(x, 0.9);
  std::int32_t volume = 0;
  SafeCallCheck(m.GetVolumeIndexByName(u"Soil_2", volume));
  EXPECT_EQ(volume, 1);
  // Names are compared with case. An unknown name is a successful call that answers -1, whereas a
  // null name further down is an invalid argument.
  SafeCallCheck(m.GetVolumeIndexByName(u"soil_2", volume));
  EXPECT_EQ(volume, -1);

  // Each index is the first one past the end: there are two clusters, three nodes in element 1 and
  // four nodes in the mesh.
  EXPECT_EQ(m.GetClusterElementCount(2, n), VISTAR_E_INVALIDARG);
  EXPECT_EQ(m.GetElementNode(1, 3, n), VISTAR_E_INVALIDARG);
  EXPECT_EQ(m.GetNodeCoordinates(4, x, y, z), VISTAR_E_INVALIDARG);
  EXPECT_EQ(m.GetVolumeIndexByName(nullptr, volume), VISTAR_E_INVALIDARG);
}

TEST(VistarXInMemory, ResultsAnswerValuesAndRangeQueries) {
  const auto results = AdoptVistarObject(TVistarMemoryResults::Create());
  auto& r = static_cast<TVistarMemoryResults&>(*results);
  TVistarMemoryResults::TResult pressure;
  pressure.Name = "PorePressure";
  // The key is an element and a node, both counted from 0. Element -1 holds values by mesh node;
  // with a real element the second number is the position within that element.
  pressure.NodeValues = {{{-1, 0}, {5.0}}, {{-1, 1}, {-2.0}}, {{-1, 2}, {9.0}}, {{0, 1}, {4.0}}, {{1, 0}, {-7.0}}};
  pressure.StressPointValues = {{{0, 0}, {1.0}}, {{1, 2}, {-3.0}}, {{1, 0}, {8.0}}};
  pressure.MaterialPointValues = {{100, {2.5}}, {101, {-1.5}}};
  TVistarMemoryResults::TResult displacement;
  displacement.Name = "Displacement";
  displacement.DataSize = 3;
  displacement.NodalContinuity = "Discontinuous";
  displacement.NodeValues = {{{-1, 0}, {0.1, 0.2, 0.3}}};
  r.Results = {pressure, displacement};
  r.ElementNodes = {{0, 1, 2}, {1, 3, 2}};
  r.ClusterMaterialPoints = {{0, {100, 101}}};
  r.MaterialPointElements = {{100, 4}, {101, 5}};
  r.ClusterMaterialNames = {{0, "Clay"}};

  const char16_t* text = nullptr;
  SafeCallCheck(r.GetResultName(1, text));
  EXPECT_EQ(vistarx_wrapper_test::Text(text), "Displacement");
  SafeCallCheck(r.GetResultNodalContinuity(1, text));
  EXPECT_EQ(vistarx_wrapper_test::Text(text), "Discontinuous");
  // A cluster without a material name is no error: the call succeeds and gives a null text.
  SafeCallCheck(r.GetClusterMaterialName(1, text));
  EXPECT_EQ(text, nullptr);
  SafeCallCheck(r.GetClusterMaterialName(0, text));
  EXPECT_EQ(vistarx_wrapper_test::Text(text), "Clay");

  double x = 0, y = 0, z = 0;
  SafeCallCheck(r.GetNodeVector(1, -1, 0, x, y, z));
  EXPECT_EQ(z, 0.3);
  IResults::TTensor tensor{};
  SafeCallCheck(r.GetNodeTensor(1, -1, 0, tensor));
  // The three stored values fill the front of the tensor and the rest is zero.
  EXPECT_EQ(tensor, (IResults::TTensor{0.1, 0.2, 0.3, 0, 0, 0}));
  EXPECT_EQ(r.GetNodeScalar(0, -1, 3, x), VISTAR_E_INVALIDARG);
  EXPECT_EQ(r.GetNodeScalar(2, -1, 0, x), VISTAR_E_INVALIDARG);

  double mn = 0, mx = 0;
  std::int64_t mnID = 0, mxID = 0, mnEl = 0, mxEl = 0;
  bool found = false;
  // Range queries take and return IDs that count from 1, so ID 4 is node 3, which has no value and
  // is skipped. Among 5, -2 and 9 the minimum is at node 1, ID 2, and the maximum at node 2, ID 3.
  const std::int64_t nodeIDs[] = {1, 2, 3, 4};
  SafeCallCheck(r.GetNodesMinMax(0, nodeIDs, 4, mn, mx, mnID, mxID, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(mn, -2.0);
  EXPECT_EQ(mx, 9.0);
  EXPECT_EQ(mnID, 2);
  EXPECT_EQ(mxID, 3);

  const std::int64_t elementIDs[] = {1, 2};
  const std::int64_t nodeCounts[] = {3, 3};
  // Only values stored for an element count, so the 9 kept under element -1 is ignored. Position 0
  // of element 2 and position 1 of element 1 are both mesh node 1, hence node ID 2 for both
  // extremes while the element IDs differ.
  SafeCallCheck(r.GetElementNodesMinMax(0, elementIDs, 2, nodeCounts, mn, mx, mnID, mxID, mnEl, mxEl, found));
  EXPECT_EQ(mn, -7.0);
  EXPECT_EQ(mnID, 2);  // node 1 (0-based) of element 2
  EXPECT_EQ(mnEl, 2);
  EXPECT_EQ(mx, 4.0);
  EXPECT_EQ(mxID, 2);
  EXPECT_EQ(mxEl, 1);

  SafeCallCheck(r.GetStressPointsMinMax(0, 3, elementIDs, 2, mn, mx, mnID, mxID, mnEl, mxEl, found));
  EXPECT_EQ(mn, -3.0);
  EXPECT_EQ(mnID, 6);  // (2 − 1) × 3 + 2 + 1
  EXPECT_EQ(mx, 8.0);
  // The maximum sits at point 0 of element 2: (2 − 1) × 3 + 0 + 1 = 4.
  EXPECT_EQ(mxID, 4);

  const std::int64_t clusterIDs[] = {1};
  // Cluster ID 1 is cluster 0 with points 100 and 101. Material point IDs are returned as stored,
  // but the element is again counted from 1, so the stored 5 becomes 6.
  SafeCallCheck(r.GetMaterialPointsMinMax(0, clusterIDs, 1, mn, mx, mnID, mxID, mnEl, mxEl, found));
  EXPECT_EQ(mnID, 101);
  EXPECT_EQ(mnEl, 6);
  EXPECT_EQ(mxID, 100);

  const std::int64_t nowhere[] = {40};
  // Finding no value is a successful call, so a caller has to look at found before using the
  // extremes.
  SafeCallCheck(r.GetNodesMinMax(0, nowhere, 1, mn, mx, mnID, mxID, found));
  EXPECT_FALSE(found);
  EXPECT_EQ(mnID, -1);
  EXPECT_EQ(r.GetNodesMinMax(0, nullptr, 1, mn, mx, mnID, mxID, found), VISTAR_E_INVALIDARG);

  void* handle = nullptr;
  SafeCallCheck(r.GetNativeHandle(handle));
  EXPECT_EQ(handle, &r);
}
