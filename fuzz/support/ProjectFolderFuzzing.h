// A calculated project in a folder of its own, made from a small sample project
// (a box of tetrahedra or a strip of triangles, three phases of results, on the
// file route) with some of its files replaced by a fuzz input, and opened by the
// viewer's project manager as the program opens a project named on its command
// line: for the targets that open whole projects.
//
// The sample folders are written once per process and kept in memory; each
// input gets a folder of its own made from them (the open may write beside
// the project), which goes when the input is done.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedPrompts.h"
#include "tools/sample_project/SampleProject.h"

namespace qvx::fuzz::project_folder {

namespace fs = std::filesystem;

// Phase changes per input at most, so that a long phase list is opened in bounded time.
inline constexpr std::int32_t kPhaseChanges = 4;

struct TFile {
  std::string Path;  // below the project's folder
  std::string Bytes;
};

struct TSample {
  std::string ProjectFile;        // its name, below the project's folder
  std::vector<TFile> Files;       // every file, the project file and the data folder's, in name order
  std::vector<std::size_t> Data;  // the indexes of the data folder's files but the ".vpi"

  // The index of the data folder's file of that name ("data.vpi"), or Files.size().
  std::size_t DataFile(std::string_view AName) const {
    for (std::size_t i = 0; i < Files.size(); ++i)
      if (Files[i].Path.ends_with(std::string("/") + std::string(AName))) return i;
    return Files.size();
  }
};

inline std::string ReadBytes(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline TSample WriteSample(sample::TSampleKind AKind, const std::string& AName) {
  sample::TSampleProjectSpec spec;
  spec.Kind = AKind;
  spec.Box = {1, 1, 1};
  spec.Triangles = 4;
  spec.Database = false;
  spec.Files = true;
  const std::string folder = TemporaryFolder() + "samples/";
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
    if (!path.ends_with("/data.vpi") && path.find('/') != std::string::npos) sample.Data.push_back(i);
  }
  fs::remove_all(folder);
  return sample;
}

// The box (false) or the strip (true), written at the first call.
inline const TSample& Sample(bool AStrip) {
  static const TSample box = WriteSample(sample::TSampleKind::skBox, "box");
  static const TSample strip = WriteSample(sample::TSampleKind::skStrip, "strip");
  return AStrip ? strip : box;
}

inline void WriteFile(const std::string& APath, const char* AData, std::size_t ASize) {
  fs::create_directories(fs::path(APath).parent_path());
  std::ofstream(APath, std::ios::binary | std::ios::trunc).write(AData, static_cast<std::streamsize>(ASize));
}

// The sample's project in AFolder, the files of the indexes given holding the bytes given; its project file.
inline std::string MakeProject(const TSample& ASample, const std::string& AFolder,
                               const std::vector<std::pair<std::size_t, std::string_view>>& AReplaced) {
  for (std::size_t i = 0; i < ASample.Files.size(); ++i) {
    const TFile& file = ASample.Files[i];
    std::string_view bytes = file.Bytes;
    for (const auto& [index, replacement] : AReplaced)
      if (index == i) bytes = replacement;
    WriteFile(AFolder + file.Path, bytes.data(), bytes.size());
  }
  return AFolder + ASample.ProjectFile;
}

// Opens the project, and changes to the last step of each of its first phases; the program's own exceptions are
// the answer to a project it cannot open.
inline void Open(const std::string& AProjectFile) {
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

// Makes the project in a folder of its own, opens it and removes the folder.
inline void MakeAndOpen(const TSample& ASample,
                        const std::vector<std::pair<std::size_t, std::string_view>>& AReplaced) {
  const std::string folder = TemporaryFolder() + "project/";
  fs::remove_all(folder);
  Open(MakeProject(ASample, folder, AReplaced));
  fs::remove_all(folder);
}

}  // namespace qvx::fuzz::project_folder
