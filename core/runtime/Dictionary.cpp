/*
 * Gives dictionaries case-insensitive text keys and the errors they raise; hash and equality fold
 * bytes through the same foldAscii, so keys that compare equal also hash equal, as a hash table
 * requires.
 */
#include "core/runtime/Dictionary.h"

#include "core/runtime/Exceptions.h"

namespace qvx {

namespace dictionary_detail {

void RaiseDuplicate() { throw EListError("Duplicates not allowed"); }

void RaiseNotFound() { throw EListError("Item not found"); }

// Only A to Z change: 'Q' (81) becomes 'q' (113), while bytes above 127, as in UTF-8 sequences,
// stay as they are.
inline unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace dictionary_detail

std::size_t CaseInsensitiveHash::operator()(std::string_view text) const noexcept {
  // FNV-1a over the ASCII-folded bytes.
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : text) {
    h ^= dictionary_detail::foldAscii(static_cast<unsigned char>(c));
    h *= 0x100000001B3ull;
  }
  return static_cast<std::size_t>(h);
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (dictionary_detail::foldAscii(static_cast<unsigned char>(a[i])) !=
        dictionary_detail::foldAscii(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace qvx
