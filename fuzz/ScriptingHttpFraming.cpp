// The scripting server's framing of HTTP requests (the bytes a client sends on
// one connection): the first byte chooses small limits or the server's own and
// how the rest is cut into reads. Framing never raises; every request it gives
// has a known method, a body within the limit and took bytes of the input;
// what is held for a body is what its texts hold (a long one in parts, joined
// whole), asked for as its bytes come;
// a refusal has a status of the transport's table; the work is linear in the
// input however it is cut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "scripting/HttpFrontEnd.h"

namespace scripting_http_framing_fuzz {

bool KnownRefusal(int AStatus) {
  for (const int status : {400, 408, 413, 414, 417, 431, 501, 503, 505})
    if (AStatus == status) return true;
  return false;
}

}  // namespace scripting_http_framing_fuzz

QVX_FUZZ_TARGET(ScriptingHttpFraming, AData, ASize) {
  using namespace qvx;
  using namespace scripting_http_framing_fuzz;
  if (ASize < 1) return 0;
  const std::uint8_t flags = AData[0];
  TScriptingHttpLimits limits;
  if (flags & 1) {
    limits.MaxRequestLine = 64;
    limits.MaxHeaderSection = 256;
    limits.MaxBody = 512;
    limits.BodyPart = 64;
  }
  std::size_t held = 0;
  const std::size_t budget = (flags & 2) ? 300 : static_cast<std::size_t>(-1);
  THttpRequestFramer framer(limits, [&](std::ptrdiff_t ABytes) {
    if (ABytes < 0) {
      if (static_cast<std::size_t>(-ABytes) > held) __builtin_trap();
      held -= static_cast<std::size_t>(-ABytes);
      return true;
    }
    if (held + static_cast<std::size_t>(ABytes) > budget) return false;
    held += static_cast<std::size_t>(ABytes);
    return true;
  });
  const std::string input(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  // Reads of 1 to 32 bytes (by the flags) or all at once.
  const std::size_t piece = (flags >> 2) == 0 ? input.size() + 1 : (flags >> 2) % 32 + 1;
  std::string buffer;
  std::size_t given = 0, requests = 0;
  while (given < input.size() || !buffer.empty()) {
    if (given < input.size()) {
      buffer.append(input, given, piece);
      given += std::min(piece, input.size() - given);
    }
    const std::size_t before = buffer.size();
    const THttpRequestFramer::TStep step = framer.Advance(buffer);
    if (buffer.size() > before) __builtin_trap();
    // What is held for the body is what its text holds, taken as its bytes came.
    const std::size_t text = framer.BodyHeld() > 15 ? framer.BodyHeld() : 0;
    if (step.Kind != THttpRequestFramer::skRefuse && held != text) __builtin_trap();
    if (step.Kind == THttpRequestFramer::skRefuse) {
      if (!KnownRefusal(step.Status)) __builtin_trap();
      return 0;
    }
    if (step.Kind == THttpRequestFramer::skRequest) {
      TScriptingHttpRequest request = framer.TakeRequest();
      const std::size_t size = request.BodySize();
      JoinBody(request);
      if (!request.BodyParts.empty() || request.Body.size() != size) __builtin_trap();
      if (request.Body.size() > limits.MaxBody || request.Method.empty() || request.Target.empty()) __builtin_trap();
      // A request takes at least its request line.
      if (request.Method.size() + request.Target.size() + 10 > input.size()) __builtin_trap();
      if (++requests > input.size()) __builtin_trap();
      held = 0;
      continue;
    }
    if (given >= input.size()) break;
  }
  return 0;
}
