// Names crafted to share one hash of an unkeyed hash: FNV-1a over their bytes in
// lower case, the hash the name index once used. Each name is "n" and one of the
// two blocks of every pair below; the two blocks of a pair take the hash from one
// value to one other value, so whichever blocks a name is made of, its hash is
// the same (the pairs were found one after the other by a search for collisions
// from the value the blocks before leave). k pairs make 2^k names of one length
// and one hash: in an index that trusted such a hash, every name added or looked
// up would walk all those before it.
//
//   const std::vector<std::string> names = test::CollidingNames(1024);
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::test {

inline constexpr std::array<std::array<std::string_view, 2>, 11> kCollidingBlocks{{
    {"tvci4n54m5wfm", "xffpe41tucr2c"},
    {"fqoltfnv0czen", "ifr2rbwl2lebc"},
    {"m5btxwangpele", "jlnlhic0mku4d"},
    {"nkyzxfjaw0mlh", "eazl5v4dax50b"},
    {"lo5cf2mfpsgnm", "4aqktcx042pup"},
    {"dauuqmdkunqbd", "i3hrpvlqdcnnp"},
    {"mroueq0ai4txa", "anaitctms5bel"},
    {"ouwpmeegsnbfo", "hyd2kdao5q4ah"},
    {"d2dupbdldc2lb", "2jqn5vlfzu4pa"},
    {"l4tssnuzejfeh", "s5hhaosqyyozn"},
    {"ze5ustwx2eifp", "2jjc4oh1icvfp"},
}};

// The first ACount names of one hash (at most 2^11), all distinct, each 144 letters and digits long; the bits of a
// name's number choose its blocks.
inline std::vector<std::string> CollidingNames(std::size_t ACount) {
  if (ACount > (std::size_t{1} << kCollidingBlocks.size())) throw std::out_of_range("too many colliding names");
  std::vector<std::string> names;
  names.reserve(ACount);
  for (std::size_t i = 0; i < ACount; ++i) {
    std::string name = "n";
    for (std::size_t pair = 0; pair < kCollidingBlocks.size(); ++pair) name += kCollidingBlocks[pair][(i >> pair) & 1];
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace qvx::test
