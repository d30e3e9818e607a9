// The frames of the main form's local socket (any bytes as the stream a
// client writes, arriving in pieces whose sizes the first byte chooses): the
// form appends what arrives, up to the largest request, and takes the message
// once its first 9 bytes announce a size the buffer holds. The size announced
// lies between 9 and 9 + 255 bytes, and only the bytes 0 to 8 decide it; the
// message taken decodes, with the name the size counted; however the stream
// is cut, the same message is taken.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "ui/views/OpenProjectController.h"

namespace copy_data_frame_fuzz {

using namespace qvx;

// As the form's constant: a code, a step, a length byte and the longest name.
constexpr std::size_t kLargestRequest = 4 + 4 + 1 + 255;

// The message the form takes from the stream in pieces of APiece bytes (the
// last one shorter), or none when the stream ends first.
std::optional<std::vector<std::uint8_t>> Frame(std::span<const std::uint8_t> AStream, std::size_t APiece) {
  std::vector<std::uint8_t> buffer;
  for (std::size_t at = 0; at < AStream.size();) {
    const std::size_t arrived = std::min(APiece, AStream.size() - at);
    // The form reads what is there, never more than the largest request in all.
    const std::size_t taken = std::min(arrived, kLargestRequest - buffer.size());
    buffer.insert(buffer.end(), AStream.begin() + static_cast<std::ptrdiff_t>(at),
                  AStream.begin() + static_cast<std::ptrdiff_t>(at + taken));
    at += arrived;
    const std::optional<std::size_t> size = CopyDataMessageSize(buffer);
    if (size && (*size < 9 || *size > kLargestRequest)) __builtin_trap();
    if (size && buffer.size() >= *size) return std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + *size);
    if (buffer.size() >= 9 && !size) __builtin_trap();
    if (buffer.size() < 9 && size) __builtin_trap();
  }
  return std::nullopt;
}

}  // namespace copy_data_frame_fuzz

QVX_FUZZ_TARGET(CopyDataFrame, AData, ASize) {
  using namespace qvx;
  using namespace copy_data_frame_fuzz;
  if (ASize < 1) return 0;
  const std::size_t piece = 1 + AData[0] % 16;
  const std::span<const std::uint8_t> stream(AData + 1, ASize - 1);
  const std::optional<std::vector<std::uint8_t>> message = Frame(stream, piece);
  // Whole, and one byte at a time: the same message.
  if (Frame(stream, stream.size() + 1) != message || Frame(stream, 1) != message) __builtin_trap();
  if (!message) return 0;
  if (CopyDataMessageSize(std::span<const std::uint8_t>(message->data(), 9)) != message->size()) __builtin_trap();
  const std::optional<TCopyDataRequest> request = DecodeCopyDataMessage(*message);
  if (!request || request->FileName.size() + 9 != message->size()) __builtin_trap();
  std::uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code |= std::uint32_t((*message)[static_cast<std::size_t>(i)]) << (8 * i);
  if (request->Code != code) __builtin_trap();
  return 0;
}
