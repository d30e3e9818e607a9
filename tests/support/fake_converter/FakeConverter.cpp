// A stand-in for the suite's converter: given "-r <project data folder> -d
// <database file>", it writes the sample project's database for that project
// folder (tools/sample_project: the box when the data folder's name ends in a
// 3D project's extension, else the strip) to the database file.
//
// Environment: QVX_FAKE_CONVERTER_EXIT, a number, ends it at once with that
// exit code (written as the byte a program's exit code is); QVX_FAKE_CONVERTER_ARGS
// names a file that receives its arguments, one a line; QVX_FAKE_CONVERTER_BOX
// ("nx,ny,nz", default 2,2,2) and QVX_FAKE_CONVERTER_TRIANGLES (default 8) give
// the sample's size.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sample_project/SampleProject.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const char* file = std::getenv("QVX_FAKE_CONVERTER_ARGS")) {
    std::ofstream out(file);
    for (const std::string& argument : arguments) out << argument << "\n";
  }
  if (const char* code = std::getenv("QVX_FAKE_CONVERTER_EXIT")) return std::atoi(code);
  std::string data, database;
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-r") data = arguments[i + 1];
    if (arguments[i] == "-d") database = arguments[i + 1];
  }
  if (data.empty() || database.empty()) return -2;
  const fs::path folder(data);
  if (!fs::is_directory(folder)) return -4;
  try {
    qvx::sample::TSampleProjectSpec spec;
    spec.Kind = folder.extension().string().rfind(".q3d", 0) == 0 ? qvx::sample::TSampleKind::skBox
                                                                  : qvx::sample::TSampleKind::skStrip;
    if (const char* box = std::getenv("QVX_FAKE_CONVERTER_BOX"))
      std::sscanf(box, "%d,%d,%d", &spec.Box.NX, &spec.Box.NY, &spec.Box.NZ);
    if (const char* triangles = std::getenv("QVX_FAKE_CONVERTER_TRIANGLES")) spec.Triangles = std::atoi(triangles);
    spec.Files = false;
    const fs::path scratch = fs::path(database).parent_path() / "fake_converter_sample";
    const std::string name = folder.stem().string();
    const fs::path project = qvx::sample::WriteSampleProject(scratch.string(), name, spec);
    fs::copy_file(scratch / folder.filename() / "data.db", database, fs::copy_options::overwrite_existing);
    fs::remove_all(scratch);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "fake converter: %s\n", E.what());
    return -5;
  }
  return 0;
}
