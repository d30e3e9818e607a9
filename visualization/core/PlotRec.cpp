#include "visualization/core/PlotRec.h"

#include "core/Box.h"
#include "core/HiddenSettings.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {

namespace plot_rec {

using enum TModelComponentType;

// The structure kinds whose records name their structure and its parent entity.
bool IsDescribedStructureKind(TModelComponentType AKind) {
  switch (AKind) {
    case esBeam:
    case esPlate:
    case esPointSupport:
    case esInterface:
    case esGeoGrid:
    case esEmbeddedPile:
    case esVolumePile:
    case esFixedNodeAnchor:
    case esNodeToNodeAnchor:
    case esAnchorGroutBody:
    case esEmbeddedPileRow:
    case esAddedMass:
    case esDiscontinuity2D:
    case esDiscontinuity3D:
    case esCable2D:
    case esCable3D: return true;
    default: return false;
  }
}

bool IsSoilFaceKind(TModelComponentType AKind) { return AKind >= esSoil_Tr_Front && AKind <= esSoil_TSide_4; }

// The description of the first parent of the object's entity; empty without model or object.
template <class T>
std::string ParentDescription(TModel* AModel, const T* AObject) {
  if (AModel == nullptr || AObject == nullptr) return {};
  return GetParentDescription(AModel->EntityRegistry().GetInternalEntity(AObject));
}

// The identification of the material of the element's cluster; empty without one.
std::string SoilMaterialName(const TSoilElem* AElement) {
  const TCluster* cluster = AElement != nullptr ? AElement->Cluster() : nullptr;
  if (cluster == nullptr || !cluster->HasMaterial()) return {};
  if (UseLegacyMaterials() && cluster->Material() != nullptr) return cluster->Material()->Identification();
  return cluster->MaterialX() != nullptr ? cluster->MaterialX()->Identification() : std::string();
}

// " [what]", nothing for an empty text: a pair of empty brackets reads as a fault.
std::string Bracketed(const std::string& AText) { return AText.empty() ? std::string() : " [" + AText + "]"; }

// The structure of a side whose kind belongs to a grouped structure; null otherwise.
TStructure* GroupedStructure(const T3DElemSide* ASide) {
  if (ASide == nullptr || ASide->Side() == esFixedNodeAnchor || !IsDescribedStructureKind(ASide->Side()))
    return nullptr;
  return ASide->Structure();
}

}  // namespace plot_rec

// --- TPlotRec --------------------------------------------------------------------------------

std::string TPlotRec::GetShortDescription(TModel*) const { return {}; }

TPlotRec* TPlotRec::GetSubItem(int) { return nullptr; }

void TPlotRec::SetBasicProperties(TColor AColor, double ALineWidth) {
  FColor = ColorToRGB(AColor);
  FLineWidth = ALineWidth;
}

void TPlotRec::SetBasicProperties(const TPlotRec& APlotRec) {
  SetBasicProperties(APlotRec.FColor, APlotRec.FLineWidth);
}

// --- model records ---------------------------------------------------------------------------

TModelComponentType TModelPlotRec::GetSide() const {
  return ElemSide() != nullptr ? ElemSide()->Side() : TModelComponentType::esNone;
}

std::string TModelPlotRec::GetShortDescription(TModel* AModel) const {
  using namespace plot_rec;
  const T3DElemSide* side = ElemSide();
  if (side == nullptr) return {};
  const TModelComponentType kind = side->Side();
  const std::string& name = ModelComponentNames()[kind];
  if (kind == esSoil_Triangle_2D)
    return Format(TranslateText("%s %d (cluster %d)"), {name, side->ElemNo(), side->ClusterID()});
  if (IsSoilFaceKind(kind)) {
    // The element's volume, else the material it is made of.
    std::string parent = ParentDescription(AModel, side->SoilElem());
    if (parent.empty()) parent = SoilMaterialName(side->SoilElem());
    return Format(TranslateText("%s %d (cluster %d)"), {name, side->ElemNo(), side->ClusterID()}) + Bracketed(parent);
  }
  if (IsDescribedStructureKind(kind))
    return Format("%s %d", {name, side->ElemNo()}) + Bracketed(ParentDescription(AModel, side->Structure()));
  return {};
}

void TModelPlotRec::SetModelProperties(const TModelPlotRec& AModelPlotRec) {
  SetBasicProperties(AModelPlotRec);
  SetElemSide(AModelPlotRec.ElemSide());
}

std::int32_t TModelPlotRec::ChainNo() const { return ElemSide() != nullptr ? ElemSide()->ChainNo() : 0; }

std::int32_t TModelPlotRec::ElemNo() const { return ElemSide() != nullptr ? ElemSide()->ElemNo() : 0; }

TStructureGroup* TModelPlotRec::LargeGroup() const {
  const TStructure* structure = plot_rec::GroupedStructure(ElemSide());
  return structure != nullptr ? structure->LargeGroup() : nullptr;
}

TStructureGroup* TModelPlotRec::SmallGroup() const {
  const TStructure* structure = plot_rec::GroupedStructure(ElemSide());
  return structure != nullptr ? structure->SmallGroup() : nullptr;
}

// --- bounding boxes of the intermediate classes ----------------------------------------------

void THelperObjectPlotRec::DoExpandBoundingBox(TBox& ABoundingBox) const {
  ABoundingBox.ExpandToContain(FStartPoint);
  ABoundingBox.ExpandToContain(FEndPoint);
}

void THelperSymbolPlotRec::DoExpandBoundingBox(TBox& ABoundingBox) const { ABoundingBox.ExpandToContain(&FPosition); }

void TModelObjectPlotRec::DoExpandBoundingBox(TBox& ABoundingBox) const {
  ABoundingBox.ExpandToContain(&FStartPoint);
  ABoundingBox.ExpandToContain(&FEndPoint);
}

// --- search ----------------------------------------------------------------------------------

namespace plot_rec {

// Whether picking's answer cannot be described by the record: a model record
// or a symbol of a model object that lacks that object.
bool LacksModelObject(TPlotRec* ARecord) {
  if (dynamic_cast<TModelPlotRec*>(ARecord) != nullptr) return ARecord->ElemSide() == nullptr;
  if (auto* node = dynamic_cast<TPlotRecSymbolNode*>(ARecord)) return !node->Node();
  if (dynamic_cast<TPlotRecSymbolPointSupport*>(ARecord) != nullptr) return ARecord->ElemSide() == nullptr;
  if (auto* stressPoint = dynamic_cast<TPlotRecSymbolStressPoint*>(ARecord))
    return stressPoint->StressPoint() == nullptr;
  return false;
}

}  // namespace plot_rec

TPlotRec* FindFirstModelPlotRec(const TPlotRecList* AList) {
  if (AList == nullptr) return nullptr;
  for (TPlotRec* record : *AList)
    if (record != nullptr && !plot_rec::LacksModelObject(record)) return record;
  return nullptr;
}

}  // namespace qvx
