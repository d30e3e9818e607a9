#include "ui/views/ProjectPackage.h"

#include "core/Translate.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

namespace qvx {

namespace project_package {

namespace fs = std::filesystem;

struct TArchiveCloser {
  void operator()(zip_t* AArchive) const { zip_discard(AArchive); }
};
struct TEntryCloser {
  void operator()(zip_file_t* AFile) const { zip_fclose(AFile); }
};

struct TEntry {
  zip_uint64_t Index = 0;
  fs::path Path;  // relative, without "." or ".." components
  bool Directory = false;
  std::uint64_t Size = 0;
};

[[noreturn]] void Refuse(const std::string& AReason) { throw EProjectPackage(AReason); }

// The entry's name as a path inside the target folder; refuses names that could leave it.
fs::path SafeRelativePath(std::string_view AName, bool& ADirectory) {
  if (AName.empty()) Refuse("an entry without a name");
  if (AName.find('\0') != std::string_view::npos) Refuse("an entry name with a zero byte");
  std::string name(AName);
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.front() == '/') Refuse("an entry with an absolute path: " + std::string(AName));
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    Refuse("an entry with a drive: " + std::string(AName));
  ADirectory = name.back() == '/';
  fs::path result;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = std::string_view(name).substr(start, end - start);
    if (part == "..") Refuse("an entry outside the package's folder: " + std::string(AName));
    if (!part.empty() && part != ".") result /= std::string(part);
    start = end + 1;
  }
  if (result.empty()) {
    if (ADirectory) return result;  // "./": the folder itself
    Refuse("an entry without a name: " + std::string(AName));
  }
  return result;
}

// Refuses links, devices, pipes and sockets (for archives that record Unix modes).
void CheckEntryKind(zip_t* AArchive, zip_uint64_t AIndex, const std::string& AName) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(AArchive, AIndex, 0, &system, &attributes) != 0) return;
  if (system != ZIP_OPSYS_UNIX) return;
  const mode_t mode = static_cast<mode_t>(attributes >> 16);
  const mode_t kind = mode & S_IFMT;
  if (kind == 0 || kind == S_IFREG || kind == S_IFDIR) return;
  Refuse(kind == S_IFLNK ? "a link: " + AName : "a special file: " + AName);
}

std::string LibzipError(zip_error_t& AError) {
  std::string text = zip_error_strerror(&AError);
  zip_error_fini(&AError);
  return text;
}

fs::path ScratchFolder(const fs::path& AFolder) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = AFolder / (".unpacking-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) return candidate;
    if (error) Refuse("cannot write in " + AFolder.string() + ": " + error.message());
  }
  Refuse("cannot make a scratch folder in " + AFolder.string());
}

struct TScratch {
  fs::path Folder;
  ~TScratch() {
    std::error_code ignored;
    if (!Folder.empty()) fs::remove_all(Folder, ignored);
  }
};

}  // namespace project_package

bool IsProjectPackageName(const std::string& AFileName) {
  std::string extension = std::filesystem::path(AFileName).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == ".QVXZIP";
}

void UnpackProjectPackage(const std::filesystem::path& APackage, const std::filesystem::path& AFolder,
                          const TUnpackLimits& ALimits) {
  namespace fs = std::filesystem;
  using namespace project_package;

  std::error_code error;
  const std::uintmax_t packedSize = fs::file_size(APackage, error);
  if (error) Refuse("cannot read " + APackage.string() + ": " + error.message());

  int openError = 0;
  std::unique_ptr<zip_t, TArchiveCloser> archive(zip_open(APackage.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, openError);
    Refuse("not a package (" + LibzipError(reason) + ")");
  }

  // Every entry is checked before anything is written.
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count <= 0) Refuse("the package is empty");
  std::vector<TEntry> entries;
  const double ratioLimit = ALimits.MaxRatio * static_cast<double>(std::max<std::uintmax_t>(packedSize, 1));
  const double limit = std::min(static_cast<double>(ALimits.MaxUnpackedBytes), ratioLimit);
  double total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
      Refuse("an unreadable entry");
    const std::string name = stat.name;
    TEntry entry;
    entry.Index = index;
    entry.Path = SafeRelativePath(name, entry.Directory);
    CheckEntryKind(archive.get(), index, name);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
      Refuse("an encrypted entry: " + name);
    entry.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    total += static_cast<double>(entry.Size);
    if (total > limit) Refuse("the package unpacks to more than its limit");
    if (!entry.Path.empty()) entries.push_back(std::move(entry));
  }

  TScratch scratch{ScratchFolder(AFolder)};
  std::vector<char> buffer(1 << 16);
  double written = 0;
  for (const TEntry& entry : entries) {
    const fs::path target = scratch.Folder / entry.Path;
    if (entry.Directory) {
      fs::create_directories(target, error);
      if (error) Refuse("cannot make " + entry.Path.string() + ": " + error.message());
      continue;
    }
    fs::create_directories(target.parent_path(), error);
    if (error) Refuse("cannot make " + entry.Path.parent_path().string() + ": " + error.message());
    std::unique_ptr<zip_file_t, TEntryCloser> file(zip_fopen_index(archive.get(), entry.Index, 0));
    if (!file) Refuse("cannot read " + entry.Path.string() + ": " + zip_strerror(archive.get()));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) Refuse("cannot write " + entry.Path.string());
    std::uint64_t entryBytes = 0;
    for (;;) {
      const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
      if (read < 0) Refuse("a damaged entry " + entry.Path.string() + ": " + zip_file_strerror(file.get()));
      if (read == 0) break;
      entryBytes += static_cast<std::uint64_t>(read);
      written += static_cast<double>(read);
      // The sizes an archive declares can lie: what is really written counts.
      if (entryBytes > entry.Size || written > limit) Refuse("the package unpacks to more than its limit");
      out.write(buffer.data(), static_cast<std::streamsize>(read));
      if (!out) Refuse("cannot write " + entry.Path.string());
    }
    out.close();
    if (!out) Refuse("cannot write " + entry.Path.string());
  }

  // All unpacked: the top-level items replace those of the same name beside the package.
  std::vector<fs::path> tops;
  for (const fs::directory_entry& item : fs::directory_iterator(scratch.Folder)) tops.push_back(item.path().filename());
  for (const fs::path& top : tops) {
    const fs::path destination = AFolder / top;
    if (fs::symlink_status(destination, error).type() != fs::file_type::not_found) {
      fs::remove_all(destination, error);
      if (error) Refuse("cannot replace " + destination.string() + ": " + error.message());
    }
    fs::rename(scratch.Folder / top, destination, error);
    if (error) Refuse("cannot place " + destination.string() + ": " + error.message());
  }
}

bool DecompressProjectPackage(std::string& AFileName, const std::function<void(const std::string&)>& AShowError,
                              const TUnpackLimits& ALimits) {
  if (!IsProjectPackageName(AFileName)) return false;
  const std::filesystem::path package(AFileName);
  try {
    const std::filesystem::path folder =
        package.has_parent_path() ? package.parent_path() : std::filesystem::current_path();
    UnpackProjectPackage(package, folder, ALimits);
  } catch (const std::exception& reason) {
    if (AShowError) {
      std::string text = TranslateText("Error unpacking: %s");
      if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, AFileName);
      AShowError(text + "\n" + reason.what());
    }
    return false;
  }
  AFileName = std::filesystem::path(package).replace_extension(".qvx").string();
  return true;
}

}  // namespace qvx
