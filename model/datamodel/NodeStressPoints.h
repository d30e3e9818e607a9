// References to points of the model for curves, selections and tables: a mesh
// node, a stress point or a material point, of the soil or of a structural
// element. TPointVariant holds one such point; TNodeStressPoint adds the
// structure it belongs to and, for rigid bodies, the body's reference point;
// TNodeStressPointList is the list of references the curve and selection code
// keeps (the points chosen for curves), with add-if-absent semantics, counts by
// kind, and loading from the project's curve-points file.
//
// The curve-points file (".nsl") is XML read as UTF-8: a root element with one
// child per point (written "NodeStressPointNode", read whatever its name) whose
// children give NodeID or StressPointID (the latter wins), StructureType (the
// ordinal), StructureNr, and the texts Identification, Name and GUID. A damaged
// or truncated file leaves the entries read before the fault and logs one line
// naming the file and the place.
//
// References hold nodes, stress points and structures of one data model; they
// become invalid when the model is rebuilt (the list is then cleared and loaded
// again). A reference to no node or no stress point is never valid.
//
// Entries of a point. A point stands in a list at most once as a soil point (its
// soil entry: structure type fsNone, whatever its number: 0 when made from the
// point alone, -1 when read from a file) and once per structure it is picked for
// (structure type and number, a rigid body's number included). The lookups by
// point find exactly these entries: the soil entry by the point alone, a
// structure entry by point, type and number, and "every entry of the point" is
// the soil entry together with all structure entries of that point. So whatever
// an add made, a later lookup, toggle or removal of the same point finds it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "model/MaterialPoints.h"
#include "model/Nodes.h"
#include "model/datamodel/StressPoints.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TStructureList;

class TPointVariant {
public:
  enum class TDiscriminator : std::uint8_t { dNode, dStressPoint, dMaterialPoint };

  // A node variant holding no node.
  TPointVariant() = default;
  TPointVariant(const TNode& ANode) : FPoint(ANode) {}
  TPointVariant(TStressPoint* AStressPoint) : FPoint(AStressPoint) {}
  TPointVariant(const TMaterialPointWithCoordinateRec& AMaterialPoint) : FPoint(AMaterialPoint) {}

  TDiscriminator Discriminator() const { return static_cast<TDiscriminator>(FPoint.index()); }
  // The held point; Exception "Cannot convert to a TNode" (… "TStressPoint",
  // … "TMaterialPointWithCoordinateRec") for another kind.
  TNode AsNode() const;
  TStressPoint* AsStressPoint() const;
  const TMaterialPointWithCoordinateRec& AsMaterialPoint() const;
  // A node or stress point is held (a material point always is).
  bool IsAssigned() const;
  // The node's or the stress point's number, or the material point's
  // identification (ERangeError from 2^31); EArgumentNilException when no
  // node or stress point is held.
  std::int32_t GetID() const;

  // The same kind and the same node (slot) or stress point; material points by
  // their identification (not their coordinates).
  friend bool operator==(const TPointVariant& A, const TPointVariant& B);

private:
  std::variant<TNode, TStressPoint*, TMaterialPointWithCoordinateRec> FPoint;
};

// An object of its own (with a serial number), so that those who remember
// entries beyond a call tell a new entry at a freed entry's address apart.
class TNodeStressPoint : public TObject {
public:
  // A soil point: structure type fsNone, number 0.
  explicit TNodeStressPoint(const TPointVariant& APoint) : FPoint(APoint) {}
  TNodeStressPoint(const TPointVariant& APoint, TStructureType AStructureType, std::int32_t AStructureID)
      : FPoint(APoint), FStructureType(AStructureType), FStructureID(AStructureID) {}

  std::string ClassName() const override { return "TNodeStressPoint"; }
  // A copy is a new object (a serial of its own).
  std::unique_ptr<TNodeStressPoint> Clone() const { return std::make_unique<TNodeStressPoint>(*this); }

  const TPointVariant& Point() const { return FPoint; }
  TStructureType StructureType() const { return FStructureType; }
  // The structural element's number.
  std::int32_t StructureID() const { return FStructureID; }
  // The kind by point and structure type (material points are soil material points).
  TNSPMPType NSPMPType() const;
  bool IsNode() const;
  bool IsStressPoint() const;
  bool IsMaterialPoint() const;
  TNode Node() const { return FPoint.AsNode(); }
  TStressPoint* StressPoint() const { return FPoint.AsStressPoint(); }
  const TMaterialPoint& MaterialPoint() const { return FPoint.AsMaterialPoint().FMaterialPoint; }
  std::int32_t ID() const { return FPoint.GetID(); }
  // A rigid body's stored reference point; else the point's coordinate
  // (EArgumentNilException when no node or stress point is held).
  TQvxPointRec Coord() const { return coordOf(false); }
  TQvxPointRec UpdatedCoord() const { return coordOf(true); }

  // The points are equal and so are the structure type and number.
  bool IsEqual(const TPointVariant& APoint, TStructureType AStructureType, std::int32_t AStructureID) const;
  // Two rigid-body references are equal when their numbers are; others by IsEqual above.
  bool IsEqual(const TNodeStressPoint& AValue) const;
  bool IsEqualTo(const TNodeStressPoint& AValue) const { return IsEqual(AValue); }
  // This is APoint's soil entry: the same point with structure type fsNone,
  // whatever the number.
  bool IsSoilEntryOf(const TPointVariant& APoint) const {
    return FStructureType == TStructureType::fsNone && FPoint == APoint;
  }
  // ANSP is a node reference and this one is its node's soil entry.
  bool IsNodeEqual(const TNodeStressPoint& ANSP) const;
  // Rigid bodies: IsEqual; others: the same structure type, both nodes or both
  // not, and the same number (ID).
  bool SharesPoint(const TNodeStressPoint& AValue) const;
  // Whether the reference can be held: see the .cpp; AStructures may be null.
  bool Valid(const TStructureList* AStructures) const;
  // For a rigid-body reference: the reference points of that rigid body of AStructures (when found).
  void SetRigidBodyProperties(const TStructureList* AStructures);
  // The point's name and coordinate.
  std::string ToString() const override;

private:
  TQvxPointRec coordOf(bool AUpdated) const;

  TPointVariant FPoint;
  TStructureType FStructureType = TStructureType::fsNone;
  std::int32_t FStructureID = 0;
  TQvxPointRec FRigidBodyRefPoint;
  TQvxPointRec FRigidBodyUpdatedRefPoint;
};

// Called for each reference read from a curve-points file: the new reference
// (owned by the list), true, and the point's Identification, Name and GUID.
using TCurvePointAddedProcedure =
    std::function<void(TNodeStressPoint* ANodeStressPoint, bool AAdded, const std::string& AIdentification,
                       const std::string& AName, const std::string& AGUID)>;

class TNodeStressPointList {
public:
  using TOnChanged = std::function<void(TNodeStressPointList& ASender)>;

  // The model's nodes, stress points and structures (not owned; any may be
  // null) resolve loaded references and validate structural ones.
  TNodeStressPointList(const TNodeList* ANodes, const TStressPointList* AStressPoints,
                       const TStructureList* AStructures)
      : FNodes(ANodes), FStressPoints(AStressPoints), FStructures(AStructures) {}
  TNodeStressPointList(const TNodeStressPointList&) = delete;
  TNodeStressPointList& operator=(const TNodeStressPointList&) = delete;

  std::int32_t Count() const { return FList.Count(); }
  // Shortening frees the entries beyond ACount; EArgumentOutOfRangeException
  // for a count above Count (a list holds no empty entries).
  void SetCount(std::int32_t ACount);
  bool Changed() const { return FChanged; }
  // Stores the flag; true calls OnChanged.
  void SetChanged(bool AValue);
  const TOnChanged& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TOnChanged AValue) { FOnChanged = std::move(AValue); }

  // A copy of ANodeStressPoint (with its rigid-body reference points) appended
  // and returned; null for null, for a reference already in the list (IsEqual)
  // and for one that is not Valid. The argument stays the caller's.
  TNodeStressPoint* AddIfNotExists(const TNodeStressPoint* ANodeStressPoint);
  // The same without looking for an equal entry, for callers that know there
  // is none (a search offering each point once): a valid copy appended and
  // returned, null for null and for one that is not Valid.
  TNodeStressPoint* AddNew(const TNodeStressPoint* ANodeStressPoint);
  // The same for a soil point (structure number 0); null when the point has
  // its soil entry already.
  TNodeStressPoint* AddIfNotExists(const TPointVariant& APoint);
  // The same for a point of the structure (nodes and stress points only:
  // Exception "Invalid point type" for others).
  TNodeStressPoint* AddIfNotExists(const TPointVariant& APoint, TStructureType AStructureType,
                                   std::int32_t AStructureID);
  // The first entry of APoint that AStructureType admits: fsNone its soil
  // entry, fsSoil an entry of type fsNone or fsSoil, another type an entry of
  // that type (any number); for a material point any entry of the point.
  bool IsKnown(const TPointVariant& APoint, TNodeStressPoint*& ANodeStressPoint, TStructureType AStructureType) const;
  bool IsKnown(const TPointVariant& APoint, TStructureType AStructureType) const;
  // The entry of APoint for that structure: its soil entry for fsNone (the
  // number does not count), else the entry of that type and number.
  bool IsKnown(const TPointVariant& APoint, TNodeStressPoint*& ANodeStressPoint, TStructureType AStructureType,
               std::int32_t AStructureID) const;
  // Some entry is IsEqual to it or, for a node reference, is its node's soil entry.
  bool PointExists(const TNodeStressPoint& ANodeStressPoint) const;
  // The index of the first entry IsEqual to it; -1 for null or none.
  std::int32_t Find(const TNodeStressPoint* ANodeStressPoint) const;
  bool ContainsEqual(const TNodeStressPoint& AValue) const { return Find(&AValue) >= 0; }
  // The very object is in the list.
  bool Contains(const TNodeStressPoint* AValue) const {
    return FList.IndexOf(const_cast<TNodeStressPoint*>(AValue)) >= 0;
  }

  // Removes the entry at AIndex (EArgumentOutOfRangeException outside the
  // list) and, for a node or stress point, its point's soil entry; Exception
  // "TNodeStressPointList should not contain elements." for other entries.
  void Delete(std::int32_t AIndex);
  // Removes the first entry IsEqual to APoint; whether there was one.
  bool Delete(const TNodeStressPoint& APoint);
  // Removes every entry of the point (its soil entry and its structure
  // entries), from the last to the first; whether there was one.
  bool Delete(const TPointVariant& APoint);
  void Clear();
  template <class Comparer>
  void Sort(Comparer AComparer) {
    FList.Sort(AComparer);
    SetChanged(true);
  }
  // A stable sort by AKeyOf(entry) (compared with <), each entry's key computed once.
  template <class KeyOf>
  void SortByKey(KeyOf AKeyOf) {
    using TKey = std::decay_t<decltype(AKeyOf(*FList.Items(0)))>;
    std::vector<std::pair<TKey, std::int32_t>> keys;
    keys.reserve(static_cast<std::size_t>(FList.Count()));
    for (std::int32_t i = 0; i < FList.Count(); ++i) keys.emplace_back(AKeyOf(*FList.Items(i)), i);
    if constexpr (std::is_same_v<TKey, std::uint64_t>)
      // Integer keys: a stable radix sort, byte by byte from the lowest (no
      // comparisons to mispredict; the lists of a pick hold hundreds of entries).
      radixSort(keys);
    else
      // Equal keys keep their order through the positions.
      std::sort(keys.begin(), keys.end(), [](const auto& A, const auto& B) {
        return A.first < B.first || (!(B.first < A.first) && A.second < B.second);
      });
    std::vector<std::int32_t> order;
    order.reserve(keys.size());
    for (const auto& key : keys) order.push_back(key.second);
    reorder(order);
    SetChanged(true);
  }
  // EArgumentOutOfRangeException on an empty list.
  TNodeStressPoint* Last() const { return FList.Last(); }
  TNodeStressPoint* GetNodeStresspoint(std::int32_t AIndex) const { return FList.Items(AIndex); }
  std::vector<TNodeStressPoint*> ToArray() const { return FList.ToArray(); }

  std::int32_t GetNrNodes() const { return countOf(TNSPMPType::nspmpNode); }
  std::int32_t GetNrStressPoints() const { return countOf(TNSPMPType::nspmpStressPoint); }
  std::int32_t GetNrStructureNodes() const { return countOf(TNSPMPType::nspmpStructureNode); }
  std::int32_t GetNrMaterialPoints() const;
  // AIndex + 0x10000000 when the list holds more than AIndex entries of the kind, else 0.
  std::int32_t GetNodeCode(std::int32_t AIndex) const { return codeOf(TNSPMPType::nspmpNode, AIndex); }
  std::int32_t GetStressCode(std::int32_t AIndex) const { return codeOf(TNSPMPType::nspmpStressPoint, AIndex); }
  std::int32_t GetStructureNodeCode(std::int32_t AIndex) const {
    return codeOf(TNSPMPType::nspmpStructureNode, AIndex);
  }
  // The text form of the AIndex-th entry of the kind; empty when there is none.
  std::string GetNodeName(std::int32_t AIndex) const { return nameOf(TNSPMPType::nspmpNode, AIndex); }
  std::string GetStressPointName(std::int32_t AIndex) const { return nameOf(TNSPMPType::nspmpStressPoint, AIndex); }
  std::string GetStructureNodeName(std::int32_t AIndex) const { return nameOf(TNSPMPType::nspmpStructureNode, AIndex); }

  // Clear, then AddIfNotExists of each reference in order.
  void Assign(std::span<const TNodeStressPoint* const> ANSPs);
  // Appends the valid references of the curve-points file AFilename (found
  // without regard to case; nothing when there is none), calling
  // ACurvePointAdded for each.
  void Load(const std::string& AFilename, const TCurvePointAddedProcedure& ACurvePointAdded);

  using const_iterator = std::vector<TNodeStressPoint*>::const_iterator;
  const_iterator begin() const { return FList.begin(); }
  const_iterator end() const { return FList.end(); }

private:
  // Sorts by the keys, equal keys in their order; bytes all keys share are skipped.
  static void radixSort(std::vector<std::pair<std::uint64_t, std::int32_t>>& AKeys) {
    std::uint64_t differing = 0;
    for (const auto& key : AKeys) differing |= key.first ^ AKeys.front().first;
    std::vector<std::pair<std::uint64_t, std::int32_t>> other(AKeys.size());
    for (int shift = 0; shift < 64; shift += 8) {
      if (((differing >> shift) & 0xFF) == 0) continue;
      std::size_t start[257] = {};
      for (const auto& key : AKeys) ++start[((key.first >> shift) & 0xFF) + 1];
      for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
      for (const auto& key : AKeys) other[start[(key.first >> shift) & 0xFF]++] = key;
      AKeys.swap(other);
    }
  }
  // Puts the entry at AOrder[i] at position i (AOrder a permutation of the positions).
  void reorder(std::vector<std::int32_t>& AOrder);
  std::int32_t countOf(TNSPMPType AType) const;
  std::int32_t codeOf(TNSPMPType AType, std::int32_t AIndex) const;
  std::string nameOf(TNSPMPType AType, std::int32_t AIndex) const;

  TObjectList<TNodeStressPoint> FList{true};
  bool FChanged = false;
  TOnChanged FOnChanged;
  const TNodeList* FNodes;
  const TStressPointList* FStressPoints;
  const TStructureList* FStructures;
};

}  // namespace qvx
