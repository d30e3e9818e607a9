/*
 * Puts the two nodes of an edge in ascending order and hashes them, so an edge given as (7, 3) or
 * (3, 7) becomes one piece.
 */
#include "model/ClusterBorder3D.h"

#include "core/BobJenkinsHash.h"

namespace qvx {

THardLinePiece THardLinePiece::Create(std::int32_t AP1, std::int32_t AP2) {
  return AP1 <= AP2 ? THardLinePiece{AP1, AP2} : THardLinePiece{AP2, AP1};
}

TSoftLinePiece TSoftLinePiece::Create(std::int32_t AP1, std::int32_t AP2, const TQvxPointRec& ANormal1,
                                      const TQvxPointRec& ANormal2) {
  if (AP1 < AP2) return {AP1, AP2, ANormal1, ANormal2};
  return {AP2, AP1, ANormal2, ANormal1};
}

std::uint32_t LinePieceHash(std::int32_t AP1, std::int32_t AP2) {
  unsigned char bytes[8];
  // Unsigned values make the shifts below independent of sign and byte order: 258 gives the bytes
  // 2, 1, 0, 0 on any machine.
  const auto p1 = static_cast<std::uint32_t>(AP1), p2 = static_cast<std::uint32_t>(AP2);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<unsigned char>(p1 >> (8 * i));
    bytes[4 + i] = static_cast<unsigned char>(p2 >> (8 * i));
  }
  return HashLittle(bytes, 8, 0);
}

}  // namespace qvx
