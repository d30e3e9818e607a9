/*
 * Formats, parses and orders four-part versions, and picks the version to report for a program
 * file by testing whether its path leads to the running executable. Text and array conversion
 * throw on unusable input, while the file and user lookups fall back to a default value. The
 * program description sits in one function-local static: ProgramInfo lends it out and
 * SetProgramInfo replaces it.
 */
#include "core/VersionInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/BuildVersion.h"
#include "core/Scanf.h"
#include "runtime/Format.h"
#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace version_info {

std::unique_ptr<TProgramInfo>& programInfo() {
  static std::unique_ptr<TProgramInfo> info;
  return info;
}

// Compares the files behind the paths, not their spelling, so a relative path or a symbolic link
// still matches. The error_code overload turns a missing file into false instead of an exception.
bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace version_info

std::string TVersionInfo::AsText() const { return Format("%d.%d.%d.%d", {Major, Minor, UpdatePack, Build}); }

std::string TVersionInfo::AsFormCaptionText(const std::string& ABaseCaption) const {
  return Format("%s (%s)", {ABaseCaption, AsText()});
}

bool TVersionInfo::IsUndefined() const { return Major == -1 || Minor == -1 || UpdatePack == -1 || Build == -1; }

TVersionInfo TVersionInfo::FromText(std::string_view AVersionText) {
  TVersionInfo v;
  const int count = TScanf::ScanString(AVersionText, "%d.%d.%d.%d", v.Major, v.Minor, v.UpdatePack, v.Build);
  // The parts start at 0, so without this test a text cut short would pass for a version ending in
  // zeros.
  if (count != 4)
    throw EVersionInfo(
        Format("Invalid version text: %s. Expected %d digits, but found %d", {std::string(AVersionText), 4, count}));
  return v;
}

TVersionInfo TVersionInfo::FromArray(std::span<const std::int32_t> AVersionArray) {
  if (AVersionArray.size() < 4) throw ERangeError("Range check error");
  return {AVersionArray[0], AVersionArray[1], AVersionArray[2], AVersionArray[3]};
}

int TVersionInfo::Compare(const TVersionInfo& ALeft, const TVersionInfo& ARight) {
  const std::int32_t left[] = {ALeft.Major, ALeft.Minor, ALeft.UpdatePack, ALeft.Build};
  const std::int32_t right[] = {ARight.Major, ARight.Minor, ARight.UpdatePack, ARight.Build};
  for (int i = 0; i < 4; ++i)
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  return 0;
}

TVersionInfo BuildVersionInfo() {
  return {QVX_BUILD_VERSION_MAJOR, QVX_BUILD_VERSION_MINOR, QVX_BUILD_VERSION_PATCH, QVX_BUILD_VERSION_TWEAK};
}

TVersionInfo VersionInfoOfFile(const std::string& AFileName) {
  if (version_info::sameFile(AFileName, GetExecutableFileName())) return BuildVersionInfo();
  return TVersionInfo::Initial;
}

TVersionInfo VersionInfoOfApplication() { return VersionInfoOfFile(GetExecutableFileName()); }

std::string GetOSUserName() {
  std::vector<char> buffer(16384);
  struct passwd pwd {};
  struct passwd* result = nullptr;
  // A return of 0 with a null result means no such account. The name points into buffer, so it is
  // copied out before the buffer goes.
  if (::getpwuid_r(::geteuid(), &pwd, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
    return result->pw_name;
  const char* user = std::getenv("USER");
  return user ? std::string(user) : std::string();
}

TProgramInfo::TProgramInfo(std::string AApplicationName, std::string AModuleName)
    : Version(VersionInfoOfApplication()),
      FApplicationName(std::move(AApplicationName)),
      FModuleName(std::move(AModuleName)) {}

TProgramInfo* ProgramInfo() { return version_info::programInfo().get(); }

// Destroys the previous object, so pointers obtained from ProgramInfo before this call are dead
// afterwards.
void SetProgramInfo(std::unique_ptr<TProgramInfo> AInfo) { version_info::programInfo() = std::move(AInfo); }

}  // namespace qvx
