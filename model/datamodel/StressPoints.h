// Stress points: the integration points of the soil elements, each with its
// number, coordinate and plasticity indicator, and their structural variant
// that also carries a stress record; and the list of the soil stress points of
// a model, indexed by number.
//
// A model has millions of stress points, so a stress point is a plain 48-byte
// record (no virtual functions) and the list keeps its points in blocks by
// position: point n lives at position n - 1, a position no point has claimed
// reads as null, and a point never moves while it is in the list. A list sized
// beforehand (SetCapacity) holds all its points in one block. An updated
// (deformed) coordinate takes room only where it differs from the coordinate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/IndexedIterator.h"
#include "model/datamodel/Materials.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TStressPoint {
public:
  // An empty record: what an unclaimed position of the list holds.
  TStressPoint() = default;
  // A soil stress point; GlobalID starts equal to ID, the indicator at 0.
  TStressPoint(std::int32_t AID, double X, double Y, double Z) : TStressPoint(AID, X, Y, Z, kSoil) {}
  TStressPoint(const TStressPoint&) = delete;
  TStressPoint& operator=(const TStressPoint&) = delete;

  // The number, 1-based and unique over the mesh.
  std::int32_t ID() const { return FID; }
  std::int32_t GlobalID() const { return FGlobalID; }
  void SetGlobalID(std::int32_t AValue) { FGlobalID = AValue; }

  // The plasticity indicator of the current step.
  std::uint8_t GetIPL() const { return FIPL; }
  std::uint8_t IPL() const { return FIPL; }
  // Stores the absolute value (in one byte).
  void SetIPL(std::int32_t AIPL);
  // The indicators met in earlier steps.
  TPlasticPointSet IPLHistory() const { return TPlasticPointSet::FromRaw(FIPLHistory); }
  void SetIPLHistory(TPlasticPointSet AValue) { FIPLHistory = static_cast<std::uint32_t>(AValue.Raw()); }
  // True for the indicators 11 to 15.
  bool InaccuratePasticPoint() const { return FIPL >= 11 && FIPL <= 15; }

  // The coordinate in the undeformed mesh.
  const TQvxPointRec& Coord() const { return FCoord; }
  void SetCoord(const TQvxPointRec& AValue) { FCoord = AValue; }
  // The stored updated coordinate, else Coord.
  TQvxPointRec UpdatedCoord() const { return FUpdatedCoord ? *FUpdatedCoord : FCoord; }
  bool HasUpdatedCoord() const { return FUpdatedCoord != nullptr; }
  // Stores AValue as the updated coordinate when it is 1e-12 or more away from
  // Coord; otherwise drops the stored one.
  void SetUpdatedCoord(const TQvxPointRec& AValue);

  // False for the stress points of structural elements.
  bool OriginatesFromSoil() const { return FKind != kStructure; }

  // The translated "Stress point", a blank and the number.
  std::string Name() const;
  // Name, a blank and UpdatedCoord as "(%.4f, %.4f, %.4f)".
  std::string ToString() const;

protected:
  enum : std::uint8_t { kEmpty = 0, kSoil = 1, kStructure = 2 };
  TStressPoint(std::int32_t AID, double X, double Y, double Z, std::uint8_t AKind)
      : FID(AID), FGlobalID(AID), FKind(AKind), FCoord{X, Y, Z} {}

private:
  friend class TStressPointList;

  std::int32_t FID = 0;
  std::int32_t FGlobalID = 0;
  std::uint32_t FIPLHistory = 0;
  std::uint8_t FIPL = 0;
  std::uint8_t FKind = kEmpty;
  TQvxPointRec FCoord;
  std::unique_ptr<TQvxPointRec> FUpdatedCoord;
};

// A stress point of a structural element, with its stresses. Owned by its
// element, never by a TStressPointList.
class TStructureStressPoint : public TStressPoint {
public:
  TStructureStressPoint(std::int32_t AID, double X, double Y, double Z) : TStressPoint(AID, X, Y, Z, kStructure) {}

  const TStressRec& Stress() const { return FStress; }
  TStressRec& Stress() { return FStress; }
  void SetStress(const TStressRec& AValue) { FStress = AValue; }

private:
  TStressRec FStress;
};

// The soil stress points of a model; owns them.
class TStressPointList {
public:
  TStressPointList() = default;
  TStressPointList(const TStressPointList&) = delete;
  TStressPointList& operator=(const TStressPointList&) = delete;
  ~TStressPointList() { Clear(); }

  // Positions, claimed or not.
  std::int32_t Count() const { return FCount; }
  // Shortening frees the points beyond ACount (their room stays reserved);
  // lengthening adds unclaimed positions. EArgumentOutOfRangeException for a
  // negative count.
  void SetCount(std::int32_t ACount);
  // Positions that have room without another block.
  std::int32_t Capacity() const { return FCapacity; }
  // Makes room for ACapacity positions in one more block; a capacity below
  // Count raises EArgumentOutOfRangeException, one below Capacity does nothing.
  void SetCapacity(std::int32_t ACapacity);
  // Frees every point and all room.
  void Clear();

  // The point at a 0-based position, null when unclaimed;
  // EArgumentOutOfRangeException outside 0 .. Count - 1.
  TStressPoint* Items(std::int32_t AIndex) const;
  TStressPoint* operator[](std::int32_t AIndex) const { return Items(AIndex); }
  // The position of the point, -1 when it is not in this list.
  std::int32_t IndexOf(const TStressPoint* APoint) const;

  // The point numbered AID: the existing one (its coordinate left as it was),
  // else a new one at position AID - 1, the count raised to AID when shorter.
  // EArgumentOutOfRangeException for a number below 1.
  TStressPoint* Add(std::int32_t AID, double X, double Y, double Z);
  // The point numbered AID, null when no point has that number.
  TStressPoint* Get(std::int32_t AID) const {
    if (static_cast<std::uint32_t>(AID) - 1u >= static_cast<std::uint32_t>(FCount)) return nullptr;
    TStressPoint* point = slot(AID - 1);
    return point->FKind == TStressPoint::kEmpty ? nullptr : point;
  }

  // Scales every coordinate and every stored updated coordinate; a factor
  // within 1e-12 of 1 changes nothing.
  void ConvertCoord(double CoordFactor);

  // Iterates over the positions (null for unclaimed ones).
  using const_iterator = TIndexedIterator<TStressPointList, TStressPoint*>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FCount}; }

private:
  // Positions First .. First + Size - 1 live in Points (made from the bytes of Memory).
  struct TBlock {
    std::int32_t First = 0;
    std::int32_t Size = 0;
    TStressPoint* Points = nullptr;
    std::unique_ptr<std::byte[]> Memory;
  };

  TStressPoint* slot(std::int32_t AIndex) const {
    return AIndex < FFirstBlockSize ? FFirstBlockPoints + AIndex : slotInLaterBlock(AIndex);
  }
  TStressPoint* slotInLaterBlock(std::int32_t AIndex) const;
  void addBlock(std::int32_t ASize);
  static void resetPoint(TStressPoint& APoint);

  std::vector<TBlock> FBlocks;
  TStressPoint* FFirstBlockPoints = nullptr;
  std::int32_t FFirstBlockSize = 0;
  std::int32_t FCount = 0;
  std::int32_t FCapacity = 0;
};

}  // namespace qvx
