// Project packages for the unpacking tests and benchmarks, written with
// libzip: a small project (its file and data folder) packed as it is shipped,
// and hostile packages that try to write outside their folder or to fill the
// disk.
//
//   test::TPackageEntry e{"demo.qvx", "project"};
//   test::WritePackage(dir / "demo.QVXZIP", {e, {"demo.qvx.data/a.bin", "..."}});
#pragma once

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::test {

struct TPackageEntry {
  std::string Name;
  std::string Content;
  // A Unix mode recorded with the entry (S_IFLNK | 0777 for a link); 0 records none.
  unsigned Mode = 0;
  bool Directory = false;
};

inline void WritePackage(const std::filesystem::path& APackage, const std::vector<TPackageEntry>& AEntries,
                         bool AStore = false) {
  int error = 0;
  zip_t* archive = zip_open(APackage.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot write " + APackage.string());
  for (const TPackageEntry& entry : AEntries) {
    zip_int64_t index = -1;
    if (entry.Directory) {
      index = zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_buffer(archive, entry.Content.data(), entry.Content.size(), 0);
      index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) {
      zip_discard(archive);
      throw std::runtime_error("cannot add " + entry.Name);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (AStore) zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
    if (entry.Mode != 0) zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, entry.Mode << 16);
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot close " + APackage.string());
  }
}

// The project "demo": its file and two result files in its data folder.
inline std::vector<TPackageEntry> DemoProjectEntries() {
  return {{"demo.qvx", "project file of demo\n"},
          {"demo.qvx.data/", "", 0, true},
          {"demo.qvx.data/results.dat", std::string(5000, 'r')},
          {"demo.qvx.data/mesh/mesh.dat", std::string(3000, 'm')}};
}

// Entries that must be refused, each with why.
struct THostileEntry {
  const char* Why;
  TPackageEntry Entry;
};
inline std::vector<THostileEntry> HostileEntries() {
  return {{"a parent step", {"../escaped.txt", "x"}},
          {"a parent step further in", {"demo.qvx.data/../../escaped.txt", "x"}},
          {"a parent step with backslashes", {"demo.qvx.data\\..\\..\\escaped.txt", "x"}},
          {"an absolute path", {"/tmp/qvx-escaped.txt", "x"}},
          {"a drive", {"C:/escaped.txt", "x"}},
          {"a link", {"demo.qvx.data/link", "/etc/passwd", S_IFLNK | 0777}},
          {"a device", {"demo.qvx.data/device", "", S_IFCHR | 0666}},
          {"a pipe", {"demo.qvx.data/pipe", "", S_IFIFO | 0666}}};
}

}  // namespace qvx::test
