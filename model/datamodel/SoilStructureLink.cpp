#include "model/datamodel/SoilStructureLink.h"

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureLoads.h"

namespace qvx {

namespace soil_structure_link {

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

std::size_t SideIndex(TModelComponentType ASide) {
  const auto side = static_cast<std::int32_t>(ASide) - TSoilLink::FirstSide;
  if (side < 0 || side >= TSoilLink::SideCount) RaiseRange();
  return static_cast<std::size_t>(side);
}

std::size_t SlotIndex(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= TSoilLink::SlotCount) RaiseRange();
  return static_cast<std::size_t>(AIndex);
}

TModelComponentType Side(std::int32_t AIndex) {
  return static_cast<TModelComponentType>(AIndex + TSoilLink::FirstSide);
}

// The structure is in slot 0, 1 or 2 of the side.
bool HoldsStructure(const TSoilLink& ALink, std::int32_t ASide, const TStructure* AStructure) {
  const auto& slots = ALink.Structures[static_cast<std::size_t>(ASide)];
  return slots[0] == AStructure || slots[1] == AStructure || slots[2] == AStructure;
}

}  // namespace soil_structure_link

TStructure*& TSoilLink::Slot(TModelComponentType ASide, std::int32_t AIndex) {
  return Structures[soil_structure_link::SideIndex(ASide)][soil_structure_link::SlotIndex(AIndex)];
}

TStructure* TSoilLink::Slot(TModelComponentType ASide, std::int32_t AIndex) const {
  return Structures[soil_structure_link::SideIndex(ASide)][soil_structure_link::SlotIndex(AIndex)];
}

TSoilLink* TStructureLink::GetSoilLink(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex > 1) soil_structure_link::RaiseRange();
  return FSoilLinks[static_cast<std::size_t>(AIndex)];
}

void TStructureLink::SetSoilLink(std::int32_t AIndex, TSoilLink* AValue) {
  if (AIndex < 0 || AIndex > 1) soil_structure_link::RaiseRange();
  FSoilLinks[static_cast<std::size_t>(AIndex)] = AValue;
}

const TSoilLink* TSoilStructureLink::findSoilLink(const TSoilElem* ASoilElem) const {
  const auto it = FSoilLinks.find(ASoilElem);
  return it == FSoilLinks.end() ? nullptr : it->second.get();
}

const TStructureLink* TSoilStructureLink::findStructureLink(const TStructure* AStructure) const {
  const auto it = FStructureLinks.find(AStructure);
  return it == FStructureLinks.end() ? nullptr : it->second.get();
}

void TSoilStructureLink::AddLink(TSoilElem* ASoilElem, TModelComponentType ASide, TStructure* AStructure) {
  soil_structure_link::SideIndex(ASide);
  auto& soilLink = FSoilLinks[ASoilElem];
  if (!soilLink) soilLink = std::make_unique<TSoilLink>(ASoilElem);
  if (dynamic_cast<const TStructureWDistLoad*>(AStructure) != nullptr) {
    soilLink->Slot(ASide, TSoilLink::WaterLoadSlot) = AStructure;
  } else {
    std::int32_t slot = 0;
    while (slot < 2 && soilLink->Slot(ASide, slot) != nullptr) ++slot;
    soilLink->Slot(ASide, slot) = AStructure;
  }
  auto& structureLink = FStructureLinks[AStructure];
  if (!structureLink) structureLink = std::make_unique<TStructureLink>(AStructure->StructureType());
  structureLink->SetSoilLink(structureLink->GetSoilLink(0) == nullptr ? 0 : 1, soilLink.get());
}

TStructure* TSoilStructureLink::GetLinkedStructure(const TSoilElem* ASoilElem, TModelComponentType ASide,
                                                   std::int32_t AIndex) const {
  soil_structure_link::SideIndex(ASide);
  soil_structure_link::SlotIndex(AIndex);
  const TSoilLink* link = findSoilLink(ASoilElem);
  return link ? link->Slot(ASide, AIndex) : nullptr;
}

TStructure* TSoilStructureLink::GetLinkedWaterLoad(const TSoilElem* ASoilElem, TModelComponentType ASide) const {
  return GetLinkedStructure(ASoilElem, ASide, TSoilLink::WaterLoadSlot);
}

TStructure* TSoilStructureLink::GetLinkedInterface(const TSoilElem* ASoilElem, TModelComponentType ASide) const {
  TStructure* result = nullptr;
  for (std::int32_t slot = 0; slot < 3; ++slot) {
    auto* interface = dynamic_cast<TStructureInterface*>(GetLinkedStructure(ASoilElem, ASide, slot));
    if (interface != nullptr && interface->SoilElem() == ASoilElem) result = interface;
  }
  return result;
}

TStructure* TSoilStructureLink::GetLinkedNonInterface(const TSoilElem* ASoilElem, TModelComponentType ASide) const {
  TStructure* result = nullptr;
  for (std::int32_t slot = 0; slot < 3; ++slot) {
    TStructure* s = GetLinkedStructure(ASoilElem, ASide, slot);
    if (s != nullptr && s->StructureType() != TStructureType::fsInterface) result = s;
  }
  return result;
}

TLinkedInterfacePair TSoilStructureLink::GetLinkedInterfacePair(const TSoilElem* ASoilElem,
                                                                TModelComponentType ASide) const {
  TLinkedInterfacePair pair;
  pair.Interface1 = GetLinkedInterface(ASoilElem, ASide);
  TSoilElem* other = nullptr;
  TModelComponentType otherSide = TModelComponentType::esNone;
  if (pair.Interface1 != nullptr && GetSoilOtherSide(ASoilElem, ASide, other, otherSide))
    pair.Interface2 = GetLinkedInterface(other, otherSide);
  return pair;
}

void TSoilStructureLink::GetLinkedSoil(const TStructure* AStructure, TSoilElem*& ASoil1, TSoilElem*& ASoil2,
                                       TModelComponentType& ASide1, TModelComponentType& ASide2) const {
  ASoil1 = ASoil2 = nullptr;
  ASide1 = ASide2 = TModelComponentType::esNone;
  const TStructureLink* link = findStructureLink(AStructure);
  if (link == nullptr) return;
  for (std::int32_t k = 0; k < 2; ++k) {
    const TSoilLink* soilLink = link->GetSoilLink(k);
    if (soilLink == nullptr) continue;
    (k == 0 ? ASoil1 : ASoil2) = soilLink->SoilElem;
    for (std::int32_t side = TSoilLink::SideCount - 1; side >= 0; --side)
      if (soil_structure_link::HoldsStructure(*soilLink, side, AStructure)) {
        (k == 0 ? ASide1 : ASide2) = soil_structure_link::Side(side);
        break;
      }
  }
}

void TSoilStructureLink::GetLinkedSoil(const TStructure* AStructure, TSoilElem*& ASoil,
                                       TModelComponentType& ASide) const {
  TSoilElem* second = nullptr;
  TModelComponentType secondSide = TModelComponentType::esNone;
  GetLinkedSoil(AStructure, ASoil, second, ASide, secondSide);
}

bool TSoilStructureLink::GetSoilOtherSide(const TSoilElem* ASoilElem, TModelComponentType ASide, TSoilElem*& AOtherSoil,
                                          TModelComponentType& AOtherSide) const {
  AOtherSoil = nullptr;
  AOtherSide = TModelComponentType::esNone;
  const TStructure* structure = GetLinkedStructure(ASoilElem, ASide, 0);
  if (structure == nullptr) return false;
  TSoilElem* e1 = nullptr;
  TSoilElem* e2 = nullptr;
  TModelComponentType d1 = TModelComponentType::esNone;
  TModelComponentType d2 = TModelComponentType::esNone;
  GetLinkedSoil(structure, e1, e2, d1, d2);
  if (ASoilElem == e1) {
    AOtherSoil = e2;
    AOtherSide = d2;
    return true;
  }
  if (ASoilElem == e2) {
    AOtherSoil = e1;
    AOtherSide = d1;
    return true;
  }
  return false;
}

bool TSoilStructureLink::GetStructureLinkedInterfaces(const TStructure* AStructure, TStructure*& AInterface1,
                                                      TStructure*& AInterface2) const {
  AInterface1 = AInterface2 = nullptr;
  const TStructureLink* link = findStructureLink(AStructure);
  if (link == nullptr) return false;
  for (std::int32_t k = 0; k < 2; ++k) {
    const TSoilLink* soilLink = link->GetSoilLink(k);
    if (soilLink == nullptr) continue;
    for (std::int32_t side = 0; side < TSoilLink::SideCount; ++side) {
      if (!soil_structure_link::HoldsStructure(*soilLink, side, AStructure)) continue;
      for (TStructure* s :
           {soilLink->Structures[side][0], soilLink->Structures[side][1], soilLink->Structures[side][2]}) {
        if (s == nullptr || s->StructureType() != TStructureType::fsInterface) continue;
        if (AInterface1 == nullptr) AInterface1 = s;
        else if (s != AInterface1 && AInterface2 == nullptr) AInterface2 = s;
      }
      break;  // only the first side of each soil element
    }
  }
  return AInterface1 != nullptr;
}

void TSoilStructureLink::RemoveWaterLoads() {
  for (auto& [soil, link] : FSoilLinks)
    for (auto& side : link->Structures) side[TSoilLink::WaterLoadSlot] = nullptr;
  std::erase_if(FStructureLinks,
                [](const auto& AEntry) { return AEntry.second->StructureType() == TStructureType::fsWDistLoad; });
}

}  // namespace qvx
