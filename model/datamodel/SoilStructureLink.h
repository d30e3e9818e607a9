// The soil-structure link register: which interface, structure or water load
// lies on which side of which soil element, and which soil elements, on which
// sides, a structure touches. The data model owns one; the side linker fills
// it. Per soil element side there are three structure slots (0, 1, 2) and a
// water-load slot (3). Sides are the model components 4 to 12 (soil elements
// use 9 to 12); any other side raises ERangeError.
//
// Soil elements and structures are keyed by their identity (the very object),
// so that renumbering them later does not lose their links.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TSoilElem;
class TStructure;

// What lies on the sides of one soil element (nothing owned).
class TSoilLink {
public:
  static constexpr std::int32_t FirstSide = 4;
  static constexpr std::int32_t SideCount = 9;
  static constexpr std::int32_t SlotCount = 4;
  static constexpr std::int32_t WaterLoadSlot = 3;

  explicit TSoilLink(TSoilElem* ASoilElem) : SoilElem(ASoilElem) {}

  // ERangeError for a side outside 4 .. 12 or a slot outside 0 .. 3.
  TStructure*& Slot(TModelComponentType ASide, std::int32_t AIndex);
  TStructure* Slot(TModelComponentType ASide, std::int32_t AIndex) const;

  TSoilElem* SoilElem;
  std::array<std::array<TStructure*, SlotCount>, SideCount> Structures{};
};

// The soil links of a structure's first and second soil element (not owned).
class TStructureLink {
public:
  explicit TStructureLink(TStructureType AStructureType) : FStructureType(AStructureType) {}
  TStructureType StructureType() const { return FStructureType; }
  // ERangeError for an index other than 0 and 1.
  TSoilLink* GetSoilLink(std::int32_t AIndex) const;
  void SetSoilLink(std::int32_t AIndex, TSoilLink* AValue);

private:
  TStructureType FStructureType;
  std::array<TSoilLink*, 2> FSoilLinks{};
};

struct TLinkedInterfacePair {
  TStructure* Interface1 = nullptr;
  TStructure* Interface2 = nullptr;
};

class TSoilStructureLink {
public:
  TSoilStructureLink() = default;
  TSoilStructureLink(const TSoilStructureLink&) = delete;
  TSoilStructureLink& operator=(const TSoilStructureLink&) = delete;

  // A water load goes into slot 3 of the side (replacing one there); any other
  // structure into the first empty slot of 0, 1, 2 (replacing slot 2 when all
  // are taken). The structure's first soil link is the element's when it has
  // none yet, else its second (a third element replaces the second).
  void AddLink(TSoilElem* ASoilElem, TModelComponentType ASide, TStructure* AStructure);

  // Slot AIndex (0 .. 3) of the side; null when the element has no link.
  TStructure* GetLinkedStructure(const TSoilElem* ASoilElem, TModelComponentType ASide, std::int32_t AIndex) const;
  TStructure* GetLinkedWaterLoad(const TSoilElem* ASoilElem, TModelComponentType ASide) const;
  // The last of slots 0, 1, 2 holding an interface that lies on this very element.
  TStructure* GetLinkedInterface(const TSoilElem* ASoilElem, TModelComponentType ASide) const;
  // The last of slots 0, 1, 2 holding a structure that is not an interface.
  TStructure* GetLinkedNonInterface(const TSoilElem* ASoilElem, TModelComponentType ASide) const;
  // The interface on the side, and the one on the soil on the other side of it.
  TLinkedInterfacePair GetLinkedInterfacePair(const TSoilElem* ASoilElem, TModelComponentType ASide) const;
  // Per soil link of the structure: the element and the highest side holding
  // the structure; null and esNone where there is none.
  void GetLinkedSoil(const TStructure* AStructure, TSoilElem*& ASoil1, TSoilElem*& ASoil2, TModelComponentType& ASide1,
                     TModelComponentType& ASide2) const;
  void GetLinkedSoil(const TStructure* AStructure, TSoilElem*& ASoil, TModelComponentType& ASide) const;
  // The element and side on the other side of the structure in slot 0 of the side.
  bool GetSoilOtherSide(const TSoilElem* ASoilElem, TModelComponentType ASide, TSoilElem*& AOtherSoil,
                        TModelComponentType& AOtherSide) const;
  // The interfaces beside the structure on the first side of each of its soil
  // elements that holds it: the first as AInterface1, a different later one as AInterface2.
  bool GetStructureLinkedInterfaces(const TStructure* AStructure, TStructure*& AInterface1,
                                    TStructure*& AInterface2) const;
  // Empties every water-load slot and forgets the water loads' own links.
  void RemoveWaterLoads();

  std::size_t SoilLinkCount() const { return FSoilLinks.size(); }
  std::size_t StructureLinkCount() const { return FStructureLinks.size(); }

private:
  const TSoilLink* findSoilLink(const TSoilElem* ASoilElem) const;
  const TStructureLink* findStructureLink(const TStructure* AStructure) const;

  std::unordered_map<const TSoilElem*, std::unique_ptr<TSoilLink>> FSoilLinks;
  std::unordered_map<const TStructure*, std::unique_ptr<TStructureLink>> FStructureLinks;
};

}  // namespace qvx
