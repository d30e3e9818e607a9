// Four-part version numbers (text form, parsing, comparison, two fixed
// versions), the version of a program file, and TProgramInfo, the description of
// the running program that the start-up creates and the splash, about box and
// captions read.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EVersionInfo, Exception);

struct TVersionInfo {
  std::int32_t Major = 0;
  std::int32_t Minor = 0;
  std::int32_t UpdatePack = 0;
  std::int32_t Build = 0;

  // 23.2.0.0: the version stored objects are written with and compared against.
  static const TVersionInfo Current;
  // 1.0.0.0: assumed for stored objects without a version, and the version of a
  // file that carries none.
  static const TVersionInfo Initial;

  // "Major.Minor.UpdatePack.Build".
  std::string AsText() const;
  // "<caption> (<version>)".
  std::string AsFormCaptionText(const std::string& ABaseCaption) const;
  // True when any part is -1.
  bool IsUndefined() const;
  bool IsCurrent() const { return Compare(*this, Current) == 0; }
  bool IsNewerThanCurrent() const { return Compare(*this, Current) > 0; }
  bool IsOlderThanCurrent() const { return Compare(*this, Current) < 0; }
  void Reset() { *this = TVersionInfo{}; }

  // Reads "%d.%d.%d.%d"; raises EVersionInfo "Invalid version text: %s. Expected %d
  // digits, but found %d" unless exactly four numbers are read.
  static TVersionInfo FromText(std::string_view AVersionText);
  // The first four elements; fewer raise ERangeError "Range check error".
  static TVersionInfo FromArray(std::span<const std::int32_t> AVersionArray);
  // -1, 0 or 1, comparing Major, Minor, UpdatePack and Build in turn.
  static int Compare(const TVersionInfo& ALeft, const TVersionInfo& ARight);

  friend bool operator==(const TVersionInfo& a, const TVersionInfo& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const TVersionInfo& a, const TVersionInfo& b) { return Compare(a, b) <=> 0; }
};

inline const TVersionInfo TVersionInfo::Current{23, 2, 0, 0};
inline const TVersionInfo TVersionInfo::Initial{1, 0, 0, 0};

// The version of this build of the program, compiled in from the project's version.
TVersionInfo BuildVersionInfo();

// The version of a program file: the running program's build version for its own
// executable; Initial (1.0.0.0) for any other file, since program files on this
// system carry no version resource.
TVersionInfo VersionInfoOfFile(const std::string& AFileName);
// VersionInfoOfFile of the running executable.
TVersionInfo VersionInfoOfApplication();

// The name of the operating-system user running the program ($USER's account
// from the password database, else $USER, else empty).
std::string GetOSUserName();

struct TCopyright {
  std::int32_t First = 0;  // first year of the notice
  std::int32_t Last = 0;   // last year of the notice
};

class TProgramInfo : public TObject {
public:
  // Stores the names, takes VersionInfoOfApplication as the version and shows it.
  TProgramInfo(std::string AApplicationName, std::string AModuleName);
  std::string ClassName() const override { return "TProgramInfo"; }

  const std::string& ApplicationName() const { return FApplicationName; }
  void SetApplicationName(std::string value) { FApplicationName = std::move(value); }
  const std::string& ModuleName() const { return FModuleName; }
  void SetModuleName(std::string value) { FModuleName = std::move(value); }
  const std::string& UserName() const { return FUserName; }
  void SetUserName(std::string value) { FUserName = std::move(value); }
  const std::string& UserOrganization() const { return FUserOrganization; }
  void SetUserOrganization(std::string value) { FUserOrganization = std::move(value); }
  bool ShowVersionNumber() const { return FShowVersionNumber; }
  void SetShowVersionNumber(bool value) { FShowVersionNumber = value; }

  TCopyright Copyright;
  TVersionInfo Version;

private:
  std::string FApplicationName;
  std::string FModuleName;
  std::string FUserName;
  std::string FUserOrganization;
  bool FShowVersionNumber = true;
};

// The program's one TProgramInfo (null until the start-up installs it). The
// start-up sets it once before other threads run and frees it at shut-down.
TProgramInfo* ProgramInfo();
void SetProgramInfo(std::unique_ptr<TProgramInfo> AInfo);

}  // namespace qvx
