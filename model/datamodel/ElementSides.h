// Element sides and the side linker.
//
// T3DElemSide names the model item a drawn part of a plot belongs to: a soil
// element side, a structural element, a node or stress point standing for a
// side, the phreatic level, a cluster border or any other linked object.
// Picking, hints, selection and the exporters read it back.
//
// TSoilSideLinker is built once after loading (and again when a phase changes
// the active soil): it finds which soil element sides coincide, makes the
// elements on them neighbours, and registers in the soil-structure link
// register which soil sides carry which interfaces, plates, geogrids, drains,
// discontinuities, cables and water loads. Sides are found by the node numbers
// of their link nodes (the middle nodes of a side), sorted into descending order.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "runtime/Lists.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TNode;
class TStressPoint;
class TSoilElem;
class TSoilElemList;
class TStructure;
class TStructureList;
class TClusterList;
class TSoilStructureLink;

class T3DElemSide {
public:
  // Components of the kinds that are not soil sides or structures.
  static constexpr TModelComponentType PhreaticSide = static_cast<TModelComponentType>(1);
  static constexpr TModelComponentType NodeSide = static_cast<TModelComponentType>(29);
  static constexpr TModelComponentType StressPointSide = static_cast<TModelComponentType>(30);
  static constexpr TModelComponentType ClusterBorderSide = static_cast<TModelComponentType>(35);
  static constexpr TModelComponentType GenericLinkSide = static_cast<TModelComponentType>(38);
  // What a picked material point stands for (a kind without a name in the kind tables).
  static constexpr TModelComponentType MaterialPointSide = static_cast<TModelComponentType>(39);

  T3DElemSide() = default;
  // A copy of the five fields.
  T3DElemSide(const T3DElemSide& AElementSide) = default;
  T3DElemSide& operator=(const T3DElemSide&) = default;

  const void* LinkedItem() const { return FLinkedItem; }
  TStructure* Structure() const { return FStructure; }
  TSoilElem* SoilElem() const { return FSoilElem; }
  std::int32_t Elem() const { return FElem; }
  TModelComponentType Side() const { return FSide; }

  // The soil element's number, else the structure's ID, else -1.
  std::int32_t ElemNo() const;
  // The soil element's material, else the structure's, else -1.
  std::int32_t MatNo() const;
  // The structure's chain, else -1.
  std::int32_t ChainNo() const;
  // The soil element's cluster, else -1.
  std::int32_t ClusterID() const;
  std::int32_t ClusterNo() const;

  // Same side, element, chain, cluster and linked item (false for null).
  bool IsIdenticalTo(const T3DElemSide* AElementSide) const;
  bool IsIdenticalTo(TModelComponentType ASide, std::int32_t AElemNo, std::int32_t AChainNo) const;

  static std::unique_ptr<T3DElemSide> CreateDummyStructuralElementSide(TStructure* AStructuralElement,
                                                                       std::int32_t AListIndex);
  static std::unique_ptr<T3DElemSide> CreateDummySoilSide(TSoilElem* ASoilElem, TModelComponentType ASide);
  static std::unique_ptr<T3DElemSide> CreateDummyNode(const TNode& ANode);
  static std::unique_ptr<T3DElemSide> CreateDummyStressPoint(const TStressPoint& AStressPoint);
  static std::unique_ptr<T3DElemSide> CreatePhreaticSide();
  static std::unique_ptr<T3DElemSide> CreateClusterBorderSide();
  static std::unique_ptr<T3DElemSide> CreateGenericLink(const void* ALinkedItem);

private:
  const void* FLinkedItem = nullptr;
  TStructure* FStructure = nullptr;
  TSoilElem* FSoilElem = nullptr;
  std::int32_t FElem = 0;
  TModelComponentType FSide = TModelComponentType::esNone;
};

using T3DElemSideList = TObjectList<T3DElemSide>;

class TSoilSideLinker {
public:
  // Node numbers in descending order; places without a node hold 0.
  struct TLinkKey {
    std::int32_t N1 = 0, N2 = 0, N3 = 0, N4 = 0;
    friend auto operator<=>(const TLinkKey&, const TLinkKey&) = default;
    // Sorts the four numbers into descending order.
    void Normalize();
  };
  struct TSoilElemSide {
    TSoilElem* SoilElem = nullptr;
    TModelComponentType Side = TModelComponentType::esNone;
  };

  TSoilSideLinker(TClusterList* AClusters, TSoilElemList& ASoilElements, TStructureList& AStructures,
                  TSoilStructureLink& ASoilStructureLink);
  TSoilSideLinker(const TSoilSideLinker&) = delete;
  TSoilSideLinker& operator=(const TSoilSideLinker&) = delete;
  ~TSoilSideLinker();

  // Full: collects the sides of every soil element and makes the elements on
  // a shared side neighbours, then links interfaces, the structures on sides
  // and the water loads. Update (AOnlyUpdate): collects the sides of the active
  // clusters' elements whose neighbour is missing or inactive, registers the
  // interfaces anew and links the water loads again; neighbours stay.
  // A third soil side on one key is logged with its elements and left out.
  void Build(bool AOnlyUpdate);

  // The soil sides found under the key, in the order they were collected (at most two).
  std::vector<TSoilElemSide> SoilSidesOf(TLinkKey AKey) const;

private:
public:
  // One collected side in 16 bytes: the key's three numbers (a soil side has
  // at most three link nodes) and, in one number, the collection ordinal of
  // its element and the side's place in the element kind's side table:
  // ordinal × sides of the kind + place, which orders the records of a key as
  // (ordinal, side) would. A mesh whose sides leave 32 bits is refused
  // (EIntOverflow; a tetrahedron mesh of a thousand million elements).
  struct TSideRecord {
    std::int32_t N1, N2, N3;
    std::uint32_t ElementSide;
  };
  // The number of side APlace of the element of ordinal AOrdinal, whose kind has ASides sides; EIntOverflow
  // beyond 32 bits.
  static std::uint32_t ElementSideNumber(std::uint64_t AOrdinal, std::size_t APlace, std::size_t ASides);

private:
  // A side an element kind has and its link-node positions.
  struct TSideTableEntry {
    TModelComponentType Side;
    std::array<std::int32_t, 3> Indices;
  };
  static std::vector<TSideTableEntry> sideTable(const TSoilElem& AElement);
  // The sides of ACount elements (AElementAt(i) gives element i), all with the side table of the first.
  template <class ElementAt>
  void collectSides(std::int32_t ACount, ElementAt AElementAt, bool AUpdate);
  // A full build's sides of a large mesh, written straight into the buckets of
  // their first numbers and sorted bucket by bucket (ASorted takes each sorted
  // bucket); false, with nothing collected, for a mesh too small for buckets
  // or one with a negative node number.
  template <class ElementAt, class Sorted>
  bool collectSortedSides(std::int32_t ACount, ElementAt AElementAt, const Sorted& ASorted);
  // The records of the key: a range of the sorted records.
  std::pair<const TSideRecord*, const TSideRecord*> find(const TLinkKey& AKey) const;
  void linkInterfaces();
  void registerInterfaces();
  void linkStructures(TStructureTypeSet ATypes);
  void setInterfacesOfPlates();
  TSoilElemSide sideOf(const TSideRecord& ARecord) const;
  // Takes the side table the records' side numbers refer to, for ordinals below AOrdinals: EIntOverflow when
  // they leave 32 bits, EInvalidOperation for a table other than the one taken before.
  void useSideTable(const std::vector<TSideTableEntry>& ATable, std::size_t AOrdinals);

  TClusterList* FClusters;
  TSoilElemList& FSoilElements;
  TStructureList& FStructures;
  TSoilStructureLink& FSoilStructureLink;
  // The collected sides, sorted by key (two at most per key); their elements by
  // ordinal: the position in the element list (full build) or in FElements (update).
  bool FUpdate = false;
  std::vector<TSoilElem*> FElements;
  // Grown without zeros: a full build writes every record in place.
  TUnfilledLargeVector<TSideRecord> FRecords;
  // The sides of the elements' kind, by place (what a record's side number gives).
  std::vector<TModelComponentType> FSides;
  std::map<TLinkKey, TStructure*> FInterfaceLinks;
};

}  // namespace qvx
