// Text commands of the main window for the active project ("ACTIVEPROJECT."
// followed by the command, user text) answered by a project manager over
// recording views: whatever the text, the answer is the empty text for a
// command that adds a view (one view asked for) and "Unknown Command" for any
// other (none asked for).
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "project/manager/ProjMgrInit.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeVistarScripting.h"
#include "tests/support/ProjectFolders.h"

namespace project_command_fuzz {

using namespace qvx;

struct TFixture {
  test::ScopedVistarScripting Scripting;
  std::unique_ptr<test::TProjectFolder> Project;
  std::unique_ptr<TVistarProjectManager> Manager;
};

TFixture& Fixture() {
  static TFixture* fixture = [] {
    auto* made = new TFixture;
    made->Project = std::make_unique<test::TProjectFolder>(fuzz::TemporaryFolder(), "command", ptQuelto2DX);
    made->Project->WriteVPI({{0, -1, "Initial phase [InitialPhase]", 0, 0}});
    made->Manager = std::make_unique<TVistarProjectManager>(nullptr, "fuzzer", made->Project->ProjectFile(),
                                                            TCallType::cltCalculationResults, TOpenMode::smStandalone,
                                                            TNodeSelectionMode::nsmNone);
    return made;
  }();
  return *fixture;
}

}  // namespace project_command_fuzz

QVX_FUZZ_TARGET(ProjectCommand, AData, ASize) {
  using namespace qvx;
  using namespace project_command_fuzz;
  fuzz::InitializeOnce([] {
    initializeProjMgr();
    Fixture();
  });
  TFixture& fixture = Fixture();
  const std::string command(reinterpret_cast<const char*>(AData), ASize);
  fixture.Scripting.Calls.clear();
  std::string answer;
  if (!RouteActiveProjectCommand("ACTIVEPROJECT." + command, fixture.Manager.get(), answer)) __builtin_trap();
  const std::size_t views = fixture.Scripting.CallsOf("Views.").size();
  if (!(answer.empty() && views == 1) && !(answer == "Unknown Command" && views == 0)) __builtin_trap();
  if (fixture.Scripting.Calls.size() != views) __builtin_trap();
  return 0;
}
