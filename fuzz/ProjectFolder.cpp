// A whole calculated project opened from its folder on the file route by the
// viewer's project manager, with every real loader: the project-information
// file (".vpi", whose phases and step numbers choose the step files read) and
// optionally one more file of the data folder come from the input, the rest
// are the files of a small sample project (a box of tetrahedra or a strip of
// triangles, three phases of results).
//
// The input: a first byte (bit 0: box or strip; the rest: which file of the
// data folder the tail replaces, 0 for none, in name order), the length of the
// ".vpi" as two bytes (little-endian), the ".vpi", then the replacing file's
// bytes. Whatever the bytes, opening either shows a step of a phase or fails,
// and never crashes or raises anything but the program's own exceptions; an
// opened project then changes to the last step of every phase it lists.
//
// The sample folders are written once per process and kept in memory; each
// input gets a folder of its own made from them (the open may write beside
// the project), which goes when the input is done.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/manager/ProjMgrInit.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedPrompts.h"
#include "tools/sample_project/SampleProject.h"

namespace project_folder_fuzz {

using namespace qvx;
namespace fs = std::filesystem;

// Phase changes per input at most, so that a long phase list is opened in bounded time.
constexpr std::int32_t kPhaseChanges = 4;

struct TFile {
  std::string Path;  // below the project's folder
  std::string Bytes;
};

struct TSample {
  std::string ProjectFile;        // its name, below the project's folder
  std::string InformationFile;    // the ".vpi", below the project's folder
  std::vector<TFile> Files;       // every file, the project file and the data folder's, in name order
  std::vector<std::size_t> Data;  // the indexes of the data folder's files but the ".vpi"
};

std::string ReadBytes(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TSample WriteSample(sample::TSampleKind AKind, const std::string& AName) {
  sample::TSampleProjectSpec spec;
  spec.Kind = AKind;
  spec.Box = {1, 1, 1};
  spec.Triangles = 4;
  spec.Database = false;
  spec.Files = true;
  const std::string folder = fuzz::TemporaryFolder() + "samples/";
  const fs::path projectFile = sample::WriteSampleProject(folder, AName, spec);
  TSample sample;
  sample.ProjectFile = projectFile.filename().string();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), folder).string();
    sample.Files.push_back({path, ReadBytes(entry.path())});
  }
  std::sort(sample.Files.begin(), sample.Files.end(), [](const TFile& A, const TFile& B) { return A.Path < B.Path; });
  for (std::size_t i = 0; i < sample.Files.size(); ++i) {
    const std::string& path = sample.Files[i].Path;
    if (path.ends_with("/data.vpi")) sample.InformationFile = path;
    else if (path.find('/') != std::string::npos) sample.Data.push_back(i);
  }
  fs::remove_all(folder);
  return sample;
}

const TSample& Sample(bool AStrip) {
  static const TSample box = WriteSample(sample::TSampleKind::skBox, "box");
  static const TSample strip = WriteSample(sample::TSampleKind::skStrip, "strip");
  return AStrip ? strip : box;
}

void WriteFile(const std::string& APath, const char* AData, std::size_t ASize) {
  fs::create_directories(fs::path(APath).parent_path());
  std::ofstream(APath, std::ios::binary | std::ios::trunc).write(AData, static_cast<std::streamsize>(ASize));
}

// The project of the input in a folder of its own; its project file.
std::string MakeProject(const TSample& ASample, const std::string& AFolder, std::string_view AInformation,
                        std::size_t AReplaced, std::string_view AReplacement) {
  for (std::size_t i = 0; i < ASample.Files.size(); ++i) {
    const TFile& file = ASample.Files[i];
    std::string_view bytes = file.Bytes;
    if (file.Path == ASample.InformationFile) bytes = AInformation;
    else if (i == AReplaced) bytes = AReplacement;
    WriteFile(AFolder + file.Path, bytes.data(), bytes.size());
  }
  return AFolder + ASample.ProjectFile;
}

void Open(const std::string& AProjectFile) {
  const test::ScopedPrompts prompts;
  try {
    TVistarProjectManager manager(nullptr, "fuzz", AProjectFile, TCallType::cltProjectFile, TOpenMode::smStandalone,
                                  TNodeSelectionMode::nsmNone);
    if (!manager.InitializeProject(-1)) return;
    const TPhaseDataList& phases = *manager.PhaseList();
    for (std::int32_t i = 0; i < std::min(phases.Count(), kPhaseChanges); ++i) {
      const TPhaseData& phase = *phases.Items(i);
      (void)manager.SetPhaseNr(phase.PhaseNr());
      (void)manager.SetStepNr(phase.LastStepNr());
    }
  } catch (const Exception&) {}
}

}  // namespace project_folder_fuzz

QVX_FUZZ_TARGET(ProjectFolder, AData, ASize) {
  using namespace qvx;
  using namespace project_folder_fuzz;
  fuzz::InitializeOnce([] {
    initializeProjMgr();
    initializeClassicMaterials();
    fuzz::AllocateIdentifierBlocks();
    // The file route, with the classic material file (as the program opens a project named on its command line).
    SetHiddenSetting("ENABLE_NDM", false);
    SetHiddenSetting(UseLegacyMaterialsSetting, true);
    Sample(false);
    Sample(true);
  });
  if (ASize < 3) return 0;
  const TSample& sample = Sample((AData[0] & 1) != 0);
  const std::size_t choice = (AData[0] >> 1) % (sample.Data.size() + 1);
  const std::size_t replaced = choice == 0 ? sample.Files.size() : sample.Data[choice - 1];
  const std::size_t length = std::min<std::size_t>(AData[1] | (AData[2] << 8), ASize - 3);
  const char* bytes = reinterpret_cast<const char*>(AData + 3);
  const std::string_view information(bytes, length);
  const std::string_view replacement(bytes + length, ASize - 3 - length);

  const std::string folder = fuzz::TemporaryFolder() + "project/";
  fs::remove_all(folder);
  Open(MakeProject(sample, folder, information, replaced, replacement));
  fs::remove_all(folder);
  return 0;
}
