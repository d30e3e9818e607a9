// The outline of the soil clusters of a 3D model, as lines along element edges
// where the surface bends: hard lines, where two faces meet at a sharp angle,
// drawn plain; and soft lines, where they meet at a small angle, which keep the
// normals of both faces so that they can be shaded smoothly. The builder of the
// data model decides the kind of each edge and adds it; the views enumerate the
// two sets (in no defined order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "core/QvxPoint.h"
#include "runtime/Object.h"

namespace qvx {

// Two node numbers with P1 <= P2.
struct THardLinePiece {
  std::int32_t P1 = 0;
  std::int32_t P2 = 0;

  // Stores the smaller number as P1.
  static THardLinePiece Create(std::int32_t AP1, std::int32_t AP2);

  friend bool operator==(const THardLinePiece&, const THardLinePiece&) = default;
};

// Two node numbers with P1 <= P2, each with the normal that belongs to it.
struct TSoftLinePiece {
  std::int32_t P1 = 0;
  std::int32_t P2 = 0;
  TQvxPointRec Normal1;
  TQvxPointRec Normal2;

  // Orders the nodes and keeps each normal with its node.
  static TSoftLinePiece Create(std::int32_t AP1, std::int32_t AP2, const TQvxPointRec& ANormal1,
                               const TQvxPointRec& ANormal2);
};

// Bob Jenkins' lookup3 hash (hashlittle, initial value 0) of the 8 bytes of P1
// and P2, little-endian, in this order.
std::uint32_t LinePieceHash(std::int32_t AP1, std::int32_t AP2);

namespace cluster_border_3d {
struct THardHash {
  std::size_t operator()(const THardLinePiece& A) const { return LinePieceHash(A.P1, A.P2); }
};
struct TSoftHash {
  std::size_t operator()(const TSoftLinePiece& A) const { return LinePieceHash(A.P1, A.P2); }
};
// Soft pieces are the same piece when their nodes are, whatever their normals.
struct TSoftEqual {
  bool operator()(const TSoftLinePiece& A, const TSoftLinePiece& B) const { return A.P1 == B.P1 && A.P2 == B.P2; }
};
}  // namespace cluster_border_3d

// A set of pieces; adding a piece that is already there keeps the first one.
template <class TPiece, class THash, class TEqual>
class TLinePieceSet {
public:
  using TItems = std::unordered_set<TPiece, THash, TEqual>;

  // True when the piece was not there yet.
  bool Add(const TPiece& APiece) { return FItems.insert(APiece).second; }
  bool Contains(const TPiece& APiece) const { return FItems.count(APiece) != 0; }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

  typename TItems::const_iterator begin() const { return FItems.begin(); }
  typename TItems::const_iterator end() const { return FItems.end(); }

private:
  TItems FItems;
};

using THardLinePieceSet = TLinePieceSet<THardLinePiece, cluster_border_3d::THardHash, std::equal_to<THardLinePiece>>;
using TSoftLinePieceSet = TLinePieceSet<TSoftLinePiece, cluster_border_3d::TSoftHash, cluster_border_3d::TSoftEqual>;

class TClusterBorder3D : public TObject {
public:
  TClusterBorder3D() = default;
  TClusterBorder3D(const TClusterBorder3D&) = delete;
  TClusterBorder3D& operator=(const TClusterBorder3D&) = delete;

  std::string ClassName() const override { return "TClusterBorder3D"; }

  void AddHardLine(std::int32_t P1, std::int32_t P2) { FHardLines.Add(THardLinePiece::Create(P1, P2)); }
  void AddSoftLine(std::int32_t P1, std::int32_t P2, const TQvxPointRec& Normal1, const TQvxPointRec& Normal2) {
    FSoftLines.Add(TSoftLinePiece::Create(P1, P2, Normal1, Normal2));
  }
  // Empties both sets.
  void Clear() {
    FHardLines.Clear();
    FSoftLines.Clear();
  }

  const THardLinePieceSet& HardLines() const { return FHardLines; }
  const TSoftLinePieceSet& SoftLines() const { return FSoftLines; }

private:
  THardLinePieceSet FHardLines;
  TSoftLinePieceSet FSoftLines;
};

}  // namespace qvx
