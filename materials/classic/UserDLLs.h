// User-defined soil models: shared libraries that users place in the folder
// "udsm" beside the program. The calculation kernel runs them; the viewer only
// needs, for every library, its models with the names and units of their
// parameters and state variables, to label them in views and tables.
//
// The process-wide list, UserDLLs(), is made once at start. A library is a file
// whose lower-case name ends in "64.so". Each is described by a short-lived child
// process (the describer program beside the viewer) that loads it, asks its
// optional query functions and prints what it learned; a library that cannot
// be loaded, lacks "User_Mod", crashes, runs longer than the time-out or prints
// nonsense is left out with a log line naming it, and the scan goes on. So a
// user's library can take down neither the start nor the viewer. Without the
// folder no child is started.
//
// A library's functions are looked up as written, in upper case and in lower
// case, each also with a trailing "_" (the usual Fortran form). Counts and
// numbers are 32-bit integers passed by reference, numbered from 1; a text comes
// back in a 256-byte buffer as a length byte and that many characters in the
// ANSI code page, with the maximum length 255 passed by value last:
//   User_Mod                         must exist (not called here)
//   GetModelCount(n)                 models; 10 when absent
//   GetModelName(model, buffer, 255)
//   GetParamCount(model, n)          parameters; 50 when absent
//   GetParamName / GetParamUnit(model, parameter, buffer, 255)
//   GetStateVarCount(model, n)       state variables; 0 when absent
//   GetStateVarName / GetStateVarUnit(model, variable, buffer, 255)
// A name a library does not give is "<Model n>", "<Parameter k>" or
// "<State variable k>" (translated), a unit "[ - ]"; a function that returns
// without writing its buffer gives an empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

struct TUserParam {
  std::string Name;
  std::string QuantityType;  // the unit text the library gives; "[ - ]" when it gives none

  friend bool operator==(const TUserParam&, const TUserParam&) = default;
};
using TUserParamArray = std::vector<TUserParam>;

struct TUserModel {
  std::int32_t ID = 0;  // the scan leaves it 0
  std::string Name;
  TUserParamArray Parameters;
  TUserParamArray StateVariables;

  friend bool operator==(const TUserModel&, const TUserModel&) = default;
};
using PUserModel = const TUserModel*;

struct TUserDLL {
  std::string Name;  // the file name without folder
  std::vector<TUserModel> Models;

  friend bool operator==(const TUserDLL&, const TUserDLL&) = default;
};

// A description a library's describer gave that cannot be taken.
QVX_DECLARE_EXCEPTION(EUserDLLDescriptionError, Exception);

// The most models a library, and parameters or state variables a model, may
// have; texts have at most 255 characters.
inline constexpr std::int32_t kMaxUserDLLEntries = 1000;
inline constexpr std::size_t kMaxUserDLLTextLength = 255;
// How long one library may take to be described.
inline constexpr std::int64_t kUserDLLDescribeTimeoutMs = 5000;
// The folder beside the program, and the describer program beside it.
inline constexpr std::string_view kUserDLLFolderName = "udsm";
inline constexpr std::string_view kUserDLLDescriberName = "UdsmDescriber";
// The default of the setting UDSMPublisherName: the maker's name.
inline constexpr std::string_view kDefaultUDSMPublisherName = "Corvane";

// The members of the description the describer prints (JSON, UTF-8):
//   {"models": [{"name": T, "parameters": [{"name": T, "unit": T}, ...],
//                "stateVariables": [{"name": T, "unit": T}, ...]}, ...]}
// where T is a text, or null where the library did not give one; or
//   {"error": "why the library cannot be described"}.
namespace udsm_description {
inline constexpr const char* kModels = "models";
inline constexpr const char* kName = "name";
inline constexpr const char* kParameters = "parameters";
inline constexpr const char* kStateVariables = "stateVariables";
inline constexpr const char* kUnit = "unit";
inline constexpr const char* kError = "error";
// The longest description taken; a real one is a few kilobytes.
inline constexpr std::size_t kMaxBytes = 16u << 20;
}  // namespace udsm_description

// Where the scan looks and what it runs.
struct TUserDLLScanSettings {
  std::string Folder;     // with a trailing "/"; empty: "udsm/" beside the program
  std::string Describer;  // empty: the describer beside the program
  std::int64_t TimeoutMs = kUserDLLDescribeTimeoutMs;
};
TUserDLLScanSettings GetUserDLLScanSettings();
// The folder the scan looks in, with a trailing "/".
std::string UserDLLFolder();
// Replaces the settings (tests point the scan elsewhere); returns the previous ones.
TUserDLLScanSettings SetUserDLLScanSettings(TUserDLLScanSettings ASettings);

// The library description the describer prints, as the scan reads it: raises
// EUserDLLDescriptionError naming ALibraryName for anything but a well-formed
// description within the limits above.
TUserDLL ParseUserDLLDescription(std::string_view AText, const std::string& ALibraryName);

class TUserDLLs : public TObject {
public:
  // Scans the folder (nothing with the hidden toggle IGNORE_UDSMS on).
  TUserDLLs();
  // The given libraries, without a scan.
  explicit TUserDLLs(std::vector<TUserDLL> ALibraries) : FUserDLLs(std::move(ALibraries)) {}
  std::string ClassName() const override { return "TUserDLLs"; }

  std::int32_t Count() const { return static_cast<std::int32_t>(FUserDLLs.size()); }
  // The file name of library AIndex; EListError outside the list.
  const std::string& GetUserDLLName(std::int32_t AIndex) const;
  // The library of that name (see To64BitDLLName; letter case ignored); null when none.
  const TUserDLL* FindUserDLL(std::string_view AName) const;
  // The number of models of the library; 0 when there is no such library.
  std::int32_t UserModelCount(std::string_view ADLLName) const;
  // The name of model AModelIndex (0-based); empty when there is no such library or model.
  std::string UserModelCaption(std::string_view ADLLName, std::int32_t AModelIndex) const;
  // The first model of the library whose name equals AModelName without regard
  // to letter case; null when none. Valid while this list lives.
  PUserModel UserModel(std::string_view ADLLName, std::string_view AModelName) const;
  // The loaded library a stored name stands for: the normalised name, or for a
  // short name "USERMO~1.DLL" the first library whose name begins alike.
  std::string UnMangleFileName(std::string_view AFileName) const;

private:
  // Never resized after construction, so references into it stay valid.
  std::vector<TUserDLL> FUserDLLs;
};

// The process-wide list: the one scanned at start, or an empty list before.
const TUserDLLs& UserDLLs();
// Unit start and end: scan once, and free the list.
void InitializeUserDLLs();
void FinalizeUserDLLs();

// The name a library stored under another system's convention has here: a name
// ending in ".dll", "64.dll" or ".so" (letter case ignored) becomes
// "<stem>64.so"; other names stay as they are ("usermod.dll" and "usermod.so"
// become "usermod64.so", "UserMod64.DLL" becomes "UserMod64.so").
std::string To64BitDLLName(std::string_view AName);

// True when "<AFileName>.p7s" is a detached signature of the file by exactly one
// signer whose certificate chains to the system's trusted authorities, allows
// code signing and has the common name APublisherName. Every failure gives false.
bool IsSignedByPublisher(const std::string& AFileName, const std::string& APublisherName);
// The setting UDSMPublisherName under the viewer's product key of the current
// user, else of the machine; kDefaultUDSMPublisherName when neither has it.
std::string UDSMPublisherName();

}  // namespace qvx
