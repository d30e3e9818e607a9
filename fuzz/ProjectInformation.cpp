// Project-information files (".vpi", INI text in any of the encodings read):
// loaded, written and loaded again; the INI text itself read and rewritten; and
// the phases of the file listed by the file-based phase loader of a project,
// linked to their start phases and ordered.
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/PhaseDataList.h"
#include "project/MemIniFile.h"
#include "project/VistarProjectInformation.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjMgrInit.h"

namespace project_information_fuzz {

using namespace qvx;

// A project whose data folder holds the input as its project information.
void ListPhases(const std::uint8_t* AData, std::size_t ASize) {
  // The directory keeps nothing of the files it names: one serves every input.
  static const std::unique_ptr<TProjectDir> dir = [] {
    const std::uint8_t project[] = {'x'};
    fuzz::WriteTemporaryFile("phases.q3dat/data.q3d", project, sizeof(project));
    return std::make_unique<TProjectDir>(fuzz::TemporaryFolder() + "phases.q3d", "", omNormal);
  }();
  fuzz::WriteTemporaryFile("phases.q3dat/data.vpi", AData, ASize);
  TPhaseDataList phases;
  try {
    TPhaseLoader_FileBased(dir.get()).PopulatePhases(phases);
    TPhaseDataListOperations operations(&phases);
    operations.CreateOrdering();
    operations.BuildParentReferences();
  } catch (const Exception&) {}
}

}  // namespace project_information_fuzz

QVX_FUZZ_TARGET(ProjectInformation, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeProjMgr(); });
  const std::string bytes(reinterpret_cast<const char*>(AData), ASize);

  TMemIniFile ini;
  ini.SetText(DecodeTextBytes(bytes));
  const std::string text = ini.GetText();
  TMemIniFile again;
  again.SetText(text);
  if (again.GetText() != text) __builtin_trap();  // what is written reads back the same

  const std::string file = fuzz::WriteTemporaryFile("project.vpi", AData, ASize);
  TVistarProjectInformation info;
  try {
    if (!info.Load(file)) return 0;
    const std::string copy = fuzz::TemporaryFolder() + "copy.vpi";
    info.Save(copy);
    TVistarProjectInformation loaded;
    if (!loaded.Load(copy) || loaded.PhaseList().Count() != info.PhaseList().Count()) __builtin_trap();
  } catch (const Exception&) {}
  project_information_fuzz::ListPhases(AData, ASize);
  return 0;
}
