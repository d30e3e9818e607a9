#include "runtime/Dictionary.h"

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace dictionary_detail {

void RaiseDuplicate() { throw EListError("Duplicates not allowed"); }

void RaiseNotFound() { throw EListError("Item not found"); }

}  // namespace dictionary_detail

std::size_t CaseInsensitiveHash::operator()(std::string_view text) const noexcept {
  // FNV-1a over the ASCII-folded bytes.
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(AsciiLowerChar(c));
    h *= 0x100000001B3ull;
  }
  return static_cast<std::size_t>(h);
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameTextAscii(a, b);
}

}  // namespace qvx
