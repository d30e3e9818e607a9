// Fuzz target: the texts of the ParaView export command's parameters (target
// folder, mode, optionally a database file; the input split at zero bytes,
// the fourth text the project's name) run through "__exportparaview" on the two
// tetrahedra's database, or (an empty third text) on the one the stand-in
// converter writes. The command must end in
// an error result or an export, never in a crash or a hang; the target folder
// lies inside the harness's sandbox (a ".." component of it is dropped by the
// harness, not the command), and the harness checks that nothing was written
// beside the sandbox: neither the project's name nor a phase name takes the
// export out of its target folder.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "objects/QvxCommands.h"
#include "projectdb/ProjectDBInit.h"
#include "results/varmapping/VarMappingInit.h"
#include "features/export/ConverterExecutor.h"
#include "features/export/DorvelDllLoader.h"
#include "features/export/OANewDataModel.h"
#include "features/export/ParaViewExportUtils.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace paraview_export_command_fuzz {

namespace fs = std::filesystem;

std::vector<std::string> Texts(const std::uint8_t* AData, std::size_t ASize) {
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < ASize && texts.size() <= 4; ++i) {
    if (AData[i] == 0) texts.emplace_back();
    else texts.back() += static_cast<char>(AData[i]);
  }
  return texts;
}

// The harness's own confinement: the target below the sandbox, without "..".
std::string InsideSandbox(const std::string& ASandbox, const std::string& AText) {
  fs::path path(ASandbox);
  for (const fs::path& part : fs::path(AText).relative_path())
    if (part != ".." && part != "." && !part.empty()) path /= part;
  return path.string();
}

std::vector<std::string> Beside(const std::string& AParent) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(AParent)) names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace paraview_export_command_fuzz

QVX_FUZZ_TARGET(ParaViewExportCommand, AData, ASize) {
  using namespace paraview_export_command_fuzz;
  static std::string database, root, sandbox;
  qvx::fuzz::InitializeOnce([] {
    qvx::initializeProjectDB();
    qvx::initializeVarMapping();
    qvx::initializeParaViewExport();
    qvx::TDorvelDllLoader::LoadDLL(std::nullopt);
    database = qvx::fuzz::TemporaryFolder() + "two_tetrahedra.db";
    qvx::sample::WriteTwoTetrahedraProject(database);
    root = qvx::fuzz::TemporaryFolder() + "command/";
    sandbox = root + "sandbox/";
    fs::create_directories(sandbox);
    // The stand-in converter (a box of one cell) when the tests are built, else none.
#ifdef QVX_FUZZ_FAKE_CONVERTER
    qvx::SetConverterFolder(fs::path(QVX_FUZZ_FAKE_CONVERTER).parent_path().string());
    ::setenv("QVX_FAKE_CONVERTER_BOX", "1,1,1", 1);
#else
    qvx::SetConverterFolder(qvx::fuzz::TemporaryFolder() + "no-converter/");
#endif
    fs::create_directories(qvx::fuzz::TemporaryFolder() + "data.q3dat");
  });
  const std::vector<std::string> texts = Texts(AData, ASize);
  const std::string target = InsideSandbox(sandbox, texts[0]);
  const std::string mode = texts.size() > 1 ? texts[1] : "all";
  const std::string third = texts.size() > 2 ? texts[2] : std::string();
  // The database: a third text names one inside the sandbox; an empty third text has the converter write one
  // (the stand-in's, when the tests are built); without a third text the project's own, the two tetrahedra's.
  const bool convert = texts.size() > 2 && third.empty();
  const std::string named = InsideSandbox(sandbox, third);
  const bool useNamed = texts.size() > 2 && !third.empty();
  const qvx::TParaViewExportProject project{texts.size() > 3 ? texts[3] : "two tetrahedra",
                                            qvx::fuzz::TemporaryFolder() + "data.q3dat/", qvx::fuzz::TemporaryFolder(),
                                            convert ? std::string() : database};
  qvx::TCommandOutput output;
  output.InitializeAsOK();
  try {
    qvx::ExportParaViewCommand(project, target, mode, useNamed ? &named : nullptr, output);
  } catch (const qvx::Exception&) {
    // An unknown mode, which the interpreter's matching never lets through.
  }
  const std::vector<std::string> beside = Beside(root);
  if (beside.size() != 1 || beside.front() != "sandbox") __builtin_trap();
  std::error_code error;
  fs::remove_all(sandbox, error);
  fs::create_directories(sandbox, error);
  return 0;
}
