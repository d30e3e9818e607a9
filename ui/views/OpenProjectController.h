// The roads that open a project, as far as they are decisions and no windows:
// call types by name and by the input program's request code, the decoding of
// that request, the status check that decides the call type (asking the user
// where the project leaves a choice), the recent-file entries and their
// product filter, and the call types the open routine takes.
//
// The main form runs the roads (ui/views/qt/ZirVstMainForm.h); this class
// answers what to open. Its file questions go to the project directory's
// status checker unless a test puts others in their place; message boxes go
// through the prompt service.
//
//   TOpenProjectController controller;
//   controller.ChooseCallType = [](const std::string&) { return TCallType::cltPreview; };
//   std::int32_t step = 3; TCallType callType = TCallType::cltCalculationResults;
//   if (controller.CheckStatus(file, step, callType)) form.OpenSelectedProject(file, step, callType);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "loaders/resultfiles/VersionCompatibility.h"

namespace qvx {

// The call type of a name of the call-type table: ASCII case ignored, the last
// matching entry wins (an empty name is the last nameless one, 10); 0 when none matches.
TCallType CallTypeFromName(std::string_view AName);
// The call types the open routine was written for: 1 to 6 and 9 to 11.
bool IsAcceptedCallType(TCallType ACallType);

// The refusal of call type 6, whose curves window this program does not have.
inline constexpr const char* CurveResultsRefusal = "Results for curves cannot be shown in this program.";

// The automation flag: set when the suite's input program started the program
// (a bare "@") or the command line named a call type; the next opened project
// takes it as its open mode, and the open clears it. UI thread only.
bool GetAutomationFlag();
void SetAutomationFlag(bool AValue);

// The package of this program: always ptQuelto3DComplete.
TProjectType DetermineProductPackage();
// pmFull with the hidden setting HIDE_BETA_DETAILS, else pmBeta.
TProjectMode DetermineProductMode();

// --- The input program's request ---------------------------------------------------------------

// The call type of a request code: 6 -> 2, 7 -> 1, 8 -> 4, 9 -> 3, 11 -> 10, 13 -> 11; 0 for any other.
TCallType CallTypeOfCopyDataCode(std::uint32_t ACode);

struct TCopyDataRequest {
  std::uint32_t Code = 0;
  TCallType CallType = TCallType::cltUndefined;
  // The step of the request; 0 for call types 0, 1 and 2.
  std::int32_t Step = 0;
  // The project file, UTF-8.
  std::string FileName;
};

// The data block of a request: [i32 step][u8 n][n bytes of the name], little-endian.
// None when the block is shorter than 5 + n bytes; bytes after the name are ignored.
std::optional<TCopyDataRequest> DecodeCopyDataRequest(std::uint32_t ACode, std::span<const std::uint8_t> ABlock);
// A whole message of the local channel: [u32 code] and the data block.
std::optional<TCopyDataRequest> DecodeCopyDataMessage(std::span<const std::uint8_t> AMessage);
// The message a client sends; EArgumentException for a name longer than 255 bytes.
std::vector<std::uint8_t> EncodeCopyDataMessage(std::uint32_t ACode, std::int32_t AStep, const std::string& AFileName);
// The size of a whole message as its first 9 bytes announce it; none before 9 bytes arrived.
std::optional<std::size_t> CopyDataMessageSize(std::span<const std::uint8_t> AHead);

// --- Recent entries ----------------------------------------------------------------------------

// "FILE (step N)": the file (the text before the last opening bracket, without the
// blank before it) and N (the last word before the closing bracket). False without a bracket.
bool SplitRecentEntry(const std::string& AEntry, std::string& AFileName, std::string& AStepText);
// The edition an entry's project belongs to, from its file name: ".qvx" inside a
// ".q2dxdat" folder and ".q2dx" give pt2DX, other ".qvx" and ".q3d" pt3D, anything else ptUnsupported.
VersionCompatibility::TProductType ProductTypeOfRecentEntry(const std::string& AEntry);
// The recent-files list shows the entry: the program is of no edition, or of the entry's.
bool RecentEntryPasses(VersionCompatibility::TProductType AProgramProductType, const std::string& AEntry);

// A project, step and call type to open.
struct TOpenTarget {
  std::string FileName;
  std::int32_t Step = -1;
  TCallType CallType = TCallType::cltUndefined;
};

class TOpenProjectController {
public:
  TOpenProjectController();

  // The project directory's questions (TProjectDir's, unless replaced).
  std::function<bool(std::string& AFileName, std::int32_t& AStep, TCallType& ACallType)> CanGetProjectFile;
  std::function<std::uint8_t(const std::string& AFileName, std::int32_t AStep, TCallType ACallType)> CheckProjectStatus;
  // The call-type dialog for a project with mesh and preview but without the
  // step: 0, 1 or 4. Without one the answer is 0.
  std::function<TCallType(const std::string& AFileName)> ChooseCallType;
  // Unpacks a project package and names its project file (true); any other
  // name passes unchanged (false). Without a replacement, the package is
  // unpacked beside itself and a failure shows "Error unpacking: <name>".
  std::function<bool(std::string& AFileName)> UnpackPackage;

  // The call type a status stands for, asking the user where needed (2: 1;
  // 3: the generated-mesh question; 4: the call-type dialog; 6: 5; any other:
  // the "cannot be opened" error and 0).
  TCallType CallTypeForStatus(std::uint8_t AStatus, const std::string& AFileName);
  // The status check of the open roads: true when the project may be opened,
  // with step and call type as it is to be opened.
  bool CheckStatus(const std::string& AFileName, std::int32_t& AStep, TCallType& ACallType);

  // A recent entry to open; none after the warning "Unable to find project.".
  std::optional<TOpenTarget> ResolveRecentEntry(const std::string& AEntry);
  // A dropped file (or a project on the command line) to open; none when it is
  // no project or the status check refuses it.
  std::optional<TOpenTarget> ResolveProjectFile(const std::string& AFileName);
  // The project of the input program's request; none after the error box of
  // an unsupported code, or silently when the file is no project.
  std::optional<TOpenTarget> ResolveCopyDataRequest(const TCopyDataRequest& ARequest);

  // The whole request of the input program answered: decoded, resolved, and
  // opened by AOpen (which answers whether a project was made). The reply is 0
  // when a project was made, 1 for a block shorter than its name announces, an
  // unsupported code, a file that is no project, an open that made nothing,
  // and any error on the way.
  std::uint8_t AnswerCopyDataRequest(std::uint32_t ACode, std::span<const std::uint8_t> ABlock,
                                     const std::function<bool(const TOpenTarget& ATarget)>& AOpen);

  // What the open routine does with a call type: true to go on; false after the
  // refusal of call type 6; Exception "Unexpected CallType: %d" outside 1-6 and 9-11.
  static bool AcceptOpenCallType(TCallType ACallType);
};

}  // namespace qvx
