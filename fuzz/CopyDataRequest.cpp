// Requests of the suite's input program as they arrive on the main form's
// local socket ([u32 code][i32 step][u8 n][n bytes of the name]): decoded,
// resolved over a project directory that takes every name ending ".q3d" as a
// project, and opened by a recording open. Whatever the bytes, the reply is 0
// or 1, 0 exactly when the open made a project, and what reaches the open is a
// call type the open routine takes, with step 0 for the mesh roads and the
// request's own step otherwise.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "runtime/AsciiText.h"
#include "platform/os/Prompts.h"
#include "ui/views/OpenProjectController.h"

QVX_FUZZ_TARGET(CopyDataRequest, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { SetPromptService(std::make_shared<THeadlessPromptService>(false)); });
  if (ASize < 4) return 0;
  std::uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code |= std::uint32_t(AData[i]) << (8 * i);
  const std::span<const std::uint8_t> block(AData + 4, ASize - 4);

  TOpenProjectController controller;
  controller.CanGetProjectFile = [](std::string& AFile, std::int32_t& AStep, TCallType& ACallType) {
    if (!EndsTextAscii(".q3d", AFile)) return false;
    AStep = 99;
    ACallType = TCallType::cltCalculationResults;
    return true;
  };
  controller.CheckProjectStatus = [](const std::string&, std::int32_t, TCallType) -> std::uint8_t { return 6; };
  int opened = 0;
  // Every other project the open makes; the rest fail to load.
  const bool makes = ASize % 2 == 0;
  const std::uint8_t reply = controller.AnswerCopyDataRequest(code, block, [&](const TOpenTarget& ATarget) {
    ++opened;
    if (!IsAcceptedCallType(ATarget.CallType) || ATarget.CallType == TCallType::cltCurveResults) __builtin_trap();
    const auto callType = static_cast<std::uint8_t>(ATarget.CallType);
    std::int32_t step = 0;
    std::memcpy(&step, block.data(), sizeof step);
    if (callType <= 2 ? ATarget.Step != 0 : ATarget.Step != step) __builtin_trap();
    if (ATarget.FileName.size() != block[4]) __builtin_trap();
    return makes;
  });
  if (reply > 1) __builtin_trap();
  if ((reply == 0) != (opened == 1 && makes)) __builtin_trap();
  if (opened > 1) __builtin_trap();
  // A request that decodes must be one the client side writes the same.
  if (const std::optional<TCopyDataRequest> request = DecodeCopyDataRequest(code, block)) {
    const std::vector<std::uint8_t> again = EncodeCopyDataMessage(code, 0, request->FileName);
    if (again.size() != 9 + request->FileName.size()) __builtin_trap();
  }
  return 0;
}
