// Stress points: the integration points of the soil elements, each with its
// number, coordinate and plasticity indicator, and their structural variant
// that also carries its own coordinate and a stress record; and the list of the
// soil stress points of a model, indexed by number.
//
// A model has millions of stress points, so a soil stress point is a plain
// 4-byte record (no virtual functions): its indicator, its state and the
// list it belongs to. Its number is not stored: point n lives at position
// n - 1 of its list, which answers the number from where the record lies. Nor
// is its coordinate: the list answers it from
// the element that made the point (its nodes and the point's fixed natural
// coordinates), so it always follows the element's nodes; a coordinate given
// explicitly (Add with a position, SetCoord, ConvertCoord) is kept by the list.
// An updated (deformed) coordinate takes room only where it differs from the
// coordinate, in an array the list allocates with the first one; so does a
// plasticity history (most models and steps have none).
//
// The list keeps its points in blocks by position: point n lives at position
// n - 1, a position no point has claimed reads as null, and a point never moves
// while it is in the list. A list sized beforehand (SetCapacity) holds all its
// points in one block.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/QvxPoint.h"
#include "runtime/IndexedIterator.h"
#include "model/datamodel/Materials.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TSoilElem;
class TSoilElemList;
class TStressPointList;
class TStructureStressPoint;

class TStressPoint {
public:
  // An empty record: what an unclaimed position of the list holds.
  TStressPoint() = default;
  TStressPoint(const TStressPoint&) = delete;
  TStressPoint& operator=(const TStressPoint&) = delete;

  // The number, 1-based and unique over the mesh (0 for an empty record).
  std::int32_t ID() const;
  // ID for a soil stress point; a structural one has a number of its own.
  std::int32_t GlobalID() const;

  // The plasticity indicator of the current step: kNoPlasticState until a step's results state one (a step that
  // stores no plastic states leaves every point without one, never elastic).
  static constexpr std::uint8_t kNoPlasticState = 0xFF;
  std::uint8_t GetIPL() const { return FIPL; }
  std::uint8_t IPL() const { return FIPL; }
  bool HasIPL() const { return FIPL != kNoPlasticState; }
  // Stores the absolute value (in one byte).
  void SetIPL(std::int32_t AIPL);
  // The step states none.
  void ClearIPL() { FIPL = kNoPlasticState; }
  // The indicators met in earlier steps.
  // The soil points' histories are kept by their list, by position, once the
  // first that is not empty is stored; an unclaimed record keeps none.
  TPlasticPointSet IPLHistory() const;
  void SetIPLHistory(TPlasticPointSet AValue);
  // True for the indicators 11 to 15.
  bool InaccuratePasticPoint() const { return FIPL >= 11 && FIPL <= 15; }

  // The coordinate in the undeformed mesh.
  TQvxPointRec Coord() const;
  void SetCoord(const TQvxPointRec& AValue);
  // The stored updated coordinate, else Coord.
  TQvxPointRec UpdatedCoord() const;
  bool HasUpdatedCoord() const;
  // Stores AValue as the updated coordinate when it is 1e-12 or more away from
  // Coord; otherwise drops the stored one. Different points may be given their
  // updated coordinates from different threads at once.
  void SetUpdatedCoord(const TQvxPointRec& AValue);

  // False for the stress points of structural elements.
  bool OriginatesFromSoil() const { return Kind() != kStructure; }
  // The soil element that made the point (TStressPointList::AddOfElement);
  // null for a structural point, one given its coordinate explicitly, and one
  // whose element has left the element list its list follows.
  const TSoilElem* SoilElement() const;

  // The translated "Stress point", a blank and the number.
  std::string Name() const;
  // Name, a blank and UpdatedCoord as "(%.4f, %.4f, %.4f)".
  std::string ToString() const;

protected:
  // The kind in the low bits of the state, flags above it.
  enum : std::uint8_t { kEmpty = 0, kSoil = 1, kStructure = 2, kKindMask = 3 };
  enum : std::uint8_t { fHasUpdatedCoord = 4, fExplicitCoord = 8, fHasHistory = 16 };
  explicit TStressPoint(std::uint8_t AKind) : FState(AKind) {}

  std::uint8_t Kind() const { return FState & kKindMask; }
  bool Flag(std::uint8_t AFlag) const { return (FState & AFlag) != 0; }
  void SetFlag(std::uint8_t AFlag, bool AValue) {
    FState = AValue ? static_cast<std::uint8_t>(FState | AFlag) : static_cast<std::uint8_t>(FState & ~AFlag);
  }

private:
  friend class TStressPointList;
  friend class TStructureStressPoint;

  const TStructureStressPoint& AsStructure() const;
  TStructureStressPoint& AsStructure();

  std::uint8_t FIPL = kNoPlasticState;
  std::uint8_t FState = kEmpty;
  // The registration of the list the point belongs to (TStressPointList::ListOf); 0 for none.
  std::uint16_t FList = 0;
};

static_assert(sizeof(TStressPoint) == 4, "a soil stress point is a 4-byte record");

// A stress point of a structural element, with its own number, coordinates and
// stresses. Owned by its element, never by a TStressPointList.
class TStructureStressPoint : public TStressPoint {
public:
  TStructureStressPoint(std::int32_t AID, double X, double Y, double Z)
      : TStressPoint(kStructure), FID(AID), FGlobalID(AID), FCoord{X, Y, Z} {}

  void SetGlobalID(std::int32_t AValue) { FGlobalID = AValue; }

  const TStressRec& Stress() const { return FStress; }
  TStressRec& Stress() { return FStress; }
  void SetStress(const TStressRec& AValue) { FStress = AValue; }

private:
  friend class TStressPoint;

  std::int32_t FID;
  std::int32_t FGlobalID;
  std::uint32_t FIPLHistory = 0;
  TQvxPointRec FCoord;
  std::unique_ptr<TQvxPointRec> FUpdatedCoord;
  TStressRec FStress;
};

inline const TStructureStressPoint& TStressPoint::AsStructure() const {
  return static_cast<const TStructureStressPoint&>(*this);
}
inline TStructureStressPoint& TStressPoint::AsStructure() { return static_cast<TStructureStressPoint&>(*this); }
inline std::int32_t TStressPoint::GlobalID() const { return Kind() == kStructure ? AsStructure().FGlobalID : ID(); }

// The soil stress points of a model; owns them.
class TStressPointList {
public:
  TStressPointList();
  TStressPointList(const TStressPointList&) = delete;
  TStressPointList& operator=(const TStressPointList&) = delete;
  ~TStressPointList();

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
  // else a new one at position AID - 1 at (X, Y, Z), the count raised to AID
  // when shorter. EArgumentOutOfRangeException for a number below 1.
  TStressPoint* Add(std::int32_t AID, double X, double Y, double Z);
  // The same for stress point ALocalIndex (0-based) of AElement (numbered
  // StressPointNumber(ALocalIndex)): the point takes its coordinate from the
  // element (TSoilElem::StressPointCoord, or the position weights below)
  // whenever it is asked, so the element must stay while the point is read.
  // An existing point is kept; unless it was given a coordinate, it follows
  // AElement from then on.
  TStressPoint* AddOfElement(std::int32_t AID, const TSoilElem& AElement, std::int32_t ALocalIndex);
  // The points of the elements of AElements at positions AFirst up to ALast
  // (excluded) that are not filtered, as CreateStressPoints of each in turn
  // makes them. When the list follows AElements, each element is the one it
  // finds under its number, all make as many points and none of their numbers
  // is in the list yet, the elements after the first make their points by
  // ranges on many threads (the first failure in element order is raised once
  // every range has ended).
  void AddOfElements(const TSoilElemList& AElements, std::int32_t AFirst, std::int32_t ALast);
  // The point numbered AID, null when no point has that number.
  TStressPoint* Get(std::int32_t AID) const {
    if (static_cast<std::uint32_t>(AID) - 1u >= static_cast<std::uint32_t>(FCount)) return nullptr;
    TStressPoint* point = slot(AID - 1);
    return point->Kind() == TStressPoint::kEmpty ? nullptr : point;
  }

  // Finds the elements that make points (AddOfElement) in AElements by number
  // from now on: the points of the element numbered n are those of its group
  // n - 1 (numbers (n - 1) × per element + 1 ..), so an element found there
  // under its own number takes no room in this list; only one that is not is
  // kept by the list. The element list must outlive the points' readers; null
  // goes back to keeping every element. A point whose element has left the
  // element list by then reads at the origin.
  void FollowElements(const TSoilElemList* AElements);

  // The weights of the element's nodes that place its stress points (one
  // vector per local index, one weight per node in the element's order) for
  // the points made by AddOfElement, in place of the element's own positions:
  // a point of a local index beyond them keeps the element's position. True
  // when taken: the list had no weights or these same ones.
  bool SetPositionWeights(const std::vector<std::vector<double>>& AWeights);

  // Scales every coordinate and every stored updated coordinate; a factor
  // within 1e-12 of 1 changes nothing. The coordinates scaled are kept by the
  // list from then on.
  void ConvertCoord(double CoordFactor);

  // Iterates over the positions (null for unclaimed ones).
  using const_iterator = TIndexedIterator<TStressPointList, TStressPoint*>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FCount}; }

private:
  friend class TStressPoint;
  friend class TSoilElem;

  // Positions First .. First + Size - 1 live in Points (made from the bytes of Memory).
  struct TBlock {
    std::int32_t First = 0;
    std::int32_t Size = 0;
    TStressPoint* Points = nullptr;
    std::unique_ptr<std::byte[]> Memory;
  };

  // The list a soil point belongs to (never null for a point a list handed out).
  static TStressPointList* ListOf(const TStressPoint& APoint) { return ListOf(APoint.FList); }
  // The list of a registration, null for 0 or one given back.
  static TStressPointList* ListOf(std::uint16_t ARegistration);

  TStressPoint* slot(std::int32_t AIndex) const {
    return AIndex < FFirstBlockSize ? FFirstBlockPoints + AIndex : slotInLaterBlock(AIndex);
  }
  TStressPoint* slotInLaterBlock(std::int32_t AIndex) const;
  // The number of a point of this list: its position + 1.
  std::int32_t numberOf(const TStressPoint& APoint) const {
    const std::uintptr_t index = positionIn(APoint, FFirstBlockPoints);
    return index < static_cast<std::uintptr_t>(FFirstBlockSize) ? static_cast<std::int32_t>(index) + 1
                                                                : numberInLaterBlock(APoint);
  }
  // The place of the record in the block from APoints on (beyond its size, or wrapped round, for another block's).
  static std::uintptr_t positionIn(const TStressPoint& APoint, const TStressPoint* APoints) {
    return (reinterpret_cast<std::uintptr_t>(&APoint) - reinterpret_cast<std::uintptr_t>(APoints)) /
           sizeof(TStressPoint);
  }
  std::int32_t numberInLaterBlock(const TStressPoint& APoint) const;
  void addBlock(std::int32_t ASize);
  void resetPoint(TStressPoint& APoint);
  // A new soil point at position AID - 1, or the existing one (AExisted).
  TStressPoint* claim(std::int32_t AID, bool& AExisted);

  TQvxPointRec coordOf(const TStressPoint& APoint) const;
  const TSoilElem* elementOf(const TStressPoint& APoint) const;
  TQvxPointRec elementCoord(const TSoilElem& AElement, std::int32_t ALocalIndex) const;
  void setExplicitCoord(TStressPoint& APoint, const TQvxPointRec& AValue);
  TQvxPointRec updatedCoordOf(const TStressPoint& APoint) const {
    return FUpdatedCoords[static_cast<std::size_t>(numberOf(APoint) - 1)];
  }
  void setUpdatedCoord(TStressPoint& APoint, const TQvxPointRec& AValue);
  std::uint32_t historyOf(const TStressPoint& APoint) const {
    return FHistories[static_cast<std::size_t>(numberOf(APoint) - 1)];
  }
  void setHistory(TStressPoint& APoint, std::uint32_t AValue);

  std::vector<TBlock> FBlocks;
  TStressPoint* FFirstBlockPoints = nullptr;
  std::int32_t FFirstBlockSize = 0;
  std::int32_t FCount = 0;
  std::int32_t FCapacity = 0;
  std::uint16_t FRegistration = 0;

  // The element that made the points of a group of FPointsPerElement (group =
  // (number - 1) / FPointsPerElement), null where none did.
  const TSoilElem* ownerOf(std::int32_t AGroup) const;
  void setOwner(std::int32_t AGroup, const TSoilElem* AElement);
  // Some point of the group other than the one numbered AID exists.
  bool groupHasOtherPoints(std::int32_t AGroup, std::int32_t AID) const;

  // Without an element list followed: the element of each group, null where none is.
  std::vector<const TSoilElem*, TLargeBlockAllocator<const TSoilElem*>> FOwners;
  // With one: the elements the list does not answer under the group's number.
  const TSoilElemList* FElements = nullptr;
  std::unordered_map<std::int32_t, const TSoilElem*> FOtherOwners;
  std::int32_t FPointsPerElement = 0;
  std::vector<std::vector<double>> FPositionWeights;
  // Coordinates given explicitly, by number (points with fExplicitCoord).
  std::unordered_map<std::int32_t, TQvxPointRec> FExplicitCoords;
  mutable std::mutex FExplicitLock;
  // By position once the first updated coordinate is stored (points with fHasUpdatedCoord).
  TUnfilledLargeVector<TQvxPointRec> FUpdatedCoords;
  std::atomic<bool> FUpdatedAllocated{false};
  std::mutex FUpdatedLock;
  // By position once the first history that is not empty is stored (points with fHasHistory).
  TUnfilledLargeVector<std::uint32_t> FHistories;
  std::atomic<bool> FHistoriesAllocated{false};
  std::mutex FHistoriesLock;
};

// --- inline accessors of the stress point ------------------------------------------

inline std::int32_t TStressPoint::ID() const {
  if (Kind() == kStructure) return AsStructure().FID;
  return Kind() == kEmpty ? 0 : TStressPointList::ListOf(*this)->numberOf(*this);
}

inline TQvxPointRec TStressPoint::Coord() const {
  if (Kind() == kStructure) return AsStructure().FCoord;
  return Kind() == kEmpty ? TQvxPointRec{} : TStressPointList::ListOf(*this)->coordOf(*this);
}

inline TPlasticPointSet TStressPoint::IPLHistory() const {
  if (Kind() == kStructure) return TPlasticPointSet::FromRaw(AsStructure().FIPLHistory);
  return TPlasticPointSet::FromRaw(Flag(fHasHistory) ? TStressPointList::ListOf(*this)->historyOf(*this) : 0u);
}

inline bool TStressPoint::HasUpdatedCoord() const {
  if (Kind() == kStructure) return AsStructure().FUpdatedCoord != nullptr;
  return Flag(fHasUpdatedCoord);
}

inline TQvxPointRec TStressPoint::UpdatedCoord() const {
  if (Kind() == kStructure) {
    const TStructureStressPoint& self = AsStructure();
    return self.FUpdatedCoord ? *self.FUpdatedCoord : self.FCoord;
  }
  return Flag(fHasUpdatedCoord) ? TStressPointList::ListOf(*this)->updatedCoordOf(*this) : Coord();
}

}  // namespace qvx
