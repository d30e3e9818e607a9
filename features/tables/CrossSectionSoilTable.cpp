#include "features/tables/CrossSectionSoilTable.h"

#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace cross_section_soil_table {

// The colour of an element without cluster.
constexpr TColor kNoClusterColor = 0xE8E29F;

const TElementColumnDataCrossSection* CrossSectionRowOf(const void* AItem) {
  return static_cast<const TElementColumnDataCrossSection*>(static_cast<const TElementColumnData*>(AItem));
}

TSoilElem* SoilElemOf(const TElementColumnDataCrossSection& ARow) {
  return ARow.CrossSectionSoilElem() ? ARow.CrossSectionSoilElem()->SoilElem() : nullptr;
}

int SignOf(std::int64_t AValue) { return AValue > 0 ? 1 : (AValue < 0 ? -1 : 0); }

std::int32_t NearestInt32(double AValue) {
  const double rounded = std::nearbyint(AValue);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw ERangeError("Range check error");
  return static_cast<std::int32_t>(rounded);
}

// The parent entity's description of the element, escaped; empty without
// entity model, entity or parent.
std::string ParentDescriptionOfSoil(TModel* AModel, const TSoilElem* AElement) {
  if (!AModel || !AElement) return {};
  TEntity* entity = nullptr;
  try {
    entity = AModel->EntityRegistry().GetInternalEntity(AElement);
  } catch (const EListError&) {
    return {};
  }
  if (!entity) return {};
  return EscapeSubAndSuperscriptCodes(GetParentDescription(entity));
}

template <class TFormatter, class TUserInterface>
std::unique_ptr<TReferrerColumn> MakePointColumn(const TElementColumnDataList& ARows, TGenInfo* AGenInfo,
                                                 TCrossSectionPointPropIndex AIndex) {
  auto column = std::make_unique<TReferrerColumn>(
      ColumnClasses<TFormatter, TUserInterface, TColumnDataAdaptorCrossSectionPoint>(), &ARows);
  auto* adaptor = static_cast<TColumnDataAdaptorCrossSectionPoint*>(column->ColumnDataAdaptor());
  adaptor->SetCrossSectionPointPropIndex(AIndex);
  adaptor->SetGenInfo(AGenInfo);
  return column;
}

}  // namespace cross_section_soil_table

using namespace cross_section_soil_table;

// --- rows ------------------------------------------------------------------------------------

std::string TElementColumnDataCrossSection::GetAsWideString() const {
  const TSoilElem* element = SoilElemOf(*this);
  switch (LocalRowIndex()) {
    case 0:
      return Format(TranslateText("Clus. %d - El. %d"),
                    {element ? element->ClusterID() : 0, element ? element->GlobalID().AsOneBasedIndex() : 0});
    case 1: {
      // The material in use: the classic one with the legacy materials, else the framework's.
      const TCluster* cluster = element ? element->Cluster() : nullptr;
      if (cluster && cluster->HasMaterial()) {
        if (UseLegacyMaterials() && cluster->Material())
          return EscapeSubAndSuperscriptCodes(cluster->Material()->Identification());
        if (cluster->MaterialX()) return EscapeSubAndSuperscriptCodes(cluster->MaterialX()->Identification());
      }
      return TranslateText("No soil");
    }
    case 2: return ParentDescriptionOfSoil(Model(), element);
    default: return {};
  }
}

TColor TElementColumnDataCrossSection::GetColor() const {
  const TSoilElem* element = SoilElemOf(*this);
  return element ? element->MatColor() : kNoClusterColor;
}

std::int32_t TElementColumnDataCrossSection::GetClusterNumber() const {
  const TSoilElem* element = SoilElemOf(*this);
  return element ? element->ClusterID() : 0;
}

std::int32_t TElementColumnDataCrossSection::GetElementID() const {
  const TSoilElem* element = SoilElemOf(*this);
  return element ? element->GlobalID().AsOneBasedIndex() : 0;
}

std::int32_t TElementColumnDataCrossSection::GetMatNumber() const {
  const TSoilElem* element = SoilElemOf(*this);
  return element ? element->MaterialID() : 0;
}

int TElementColumnDataCrossSection::CompareTo(const TElementColumnData& AOther) const {
  const auto* other = dynamic_cast<const TElementColumnDataCrossSection*>(&AOther);
  if (!other || !FCrossSectionSoilElem || !other->FCrossSectionSoilElem) return 0;
  return SignOf(static_cast<std::int64_t>(GetElementID()) - other->GetElementID());
}

// --- the point adaptor -------------------------------------------------------------------------

double TColumnDataAdaptorCrossSectionPoint::AsDouble(const void* AItem) const {
  using I = TCrossSectionPointPropIndex;
  if (!AItem) return std::numeric_limits<double>::quiet_NaN();
  const TElementColumnDataCrossSection& row = *CrossSectionRowOf(AItem);
  const auto pointOf = [&]() -> const TCrossSectionSoilElemPoint& {
    if (!row.CrossSectionSoilElem()) throw EArgumentException("Argument out of range");
    return *row.CrossSectionSoilElem()->GetPoint(row.LocalEnumeration());
  };
  const auto presentation = [&](double AValue) {
    if (!FGenInfo) return AValue;
    return FGenInfo->GetPresentationValueFor(AValue, FGenInfo->PresentationSystemOfUnits(),
                                             TQuantityType_DataModel::qtdmDistance);
  };
  switch (FCrossSectionPointPropIndex) {
    case I::csiDescription: return row.GetElementID();
    case I::csiNumber: return row.LocalEnumeration() + 1;
    case I::csiMaterial: return row.GetMatNumber();
    case I::csiCluster: return row.GetClusterNumber();
    case I::csiX: return presentation(pointOf().Coord().X);
    case I::csiY: return presentation(pointOf().Coord().Y);
    case I::csiZ: return presentation(pointOf().Coord().Z);
    case I::csiNone: return 0.0;
    default: return pointOf().GetValue(static_cast<int>(FCrossSectionPointPropIndex) - static_cast<int>(I::csiV1));
  }
}

std::int32_t TColumnDataAdaptorCrossSectionPoint::AsInteger(const void* AItem) const {
  using I = TCrossSectionPointPropIndex;
  if (!AItem) return 0;
  const TElementColumnDataCrossSection& row = *CrossSectionRowOf(AItem);
  switch (FCrossSectionPointPropIndex) {
    case I::csiDescription: return row.GetElementID();
    case I::csiNumber: return row.LocalEnumeration() + 1;
    case I::csiMaterial: return row.GetMatNumber();
    case I::csiCluster: return row.GetClusterNumber();
    default: return NearestInt32(AsDouble(AItem));
  }
}

std::string TColumnDataAdaptorCrossSectionPoint::AsString(const void* AItem) const {
  if (!AItem) return {};
  const TElementColumnDataCrossSection& row = *CrossSectionRowOf(AItem);
  switch (FCrossSectionPointPropIndex) {
    case TCrossSectionPointPropIndex::csiDescription:
      row.SetLocalRowIndex(ColumnFormatter() ? ColumnFormatter()->LocalRowIndex : 0);
      return row.AsWideString();
    case TCrossSectionPointPropIndex::csiNumber: return std::to_string(AsInteger(AItem));
    default: {
      const double value = AsDouble(AItem);
      return ColumnFormatter() ? ColumnFormatter()->DoubleAsString(value) : FloatToStr(value);
    }
  }
}

int TColumnDataAdaptorCrossSectionPoint::Compare(const void* AItem1, const void* AItem2) const {
  if (FCrossSectionPointPropIndex == TCrossSectionPointPropIndex::csiDescription) {
    if (!AItem1 || !AItem2) return AItem1 ? 1 : (AItem2 ? -1 : 0);
    return CrossSectionRowOf(AItem1)->CompareTo(*CrossSectionRowOf(AItem2));
  }
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

bool TColumnDataAdaptorCrossSectionPoint::SameGroup(const void* AItem1, const void* AItem2) const {
  return AItem1 && AItem2 && CrossSectionRowOf(AItem1)->CompareTo(*CrossSectionRowOf(AItem2)) == 0;
}

TSortKeyKind TColumnDataAdaptorCrossSectionPoint::SortKeyKind() const {
  return FCrossSectionPointPropIndex == TCrossSectionPointPropIndex::csiDescription ? TSortKeyKind::skCompare
                                                                                    : TSortKeyKind::skDouble;
}

// --- the soil-element adaptor and formatter -----------------------------------------------------

std::int32_t TColumnDataAdaptorSoilElement::AsInteger(const void* AItem) const {
  if (!AItem) return 0;
  const auto& row = *static_cast<const TElementColumnData*>(AItem);
  switch (FSoilElementPropIndex) {
    case TSoilElementPropIndex::epiNumber: return row.GetNumber();
    case TSoilElementPropIndex::epiDescription: return 0;
    case TSoilElementPropIndex::epiLocalEnumeration: return row.LocalEnumeration();
    case TSoilElementPropIndex::epiColor: return row.GetColor();
    default: return NearestInt32(AsDouble(AItem));
  }
}

std::string TColumnDataAdaptorSoilElement::AsString(const void* AItem) const {
  if (!AItem) return {};
  switch (FSoilElementPropIndex) {
    case TSoilElementPropIndex::epiNumber:
    case TSoilElementPropIndex::epiLocalEnumeration:
    case TSoilElementPropIndex::epiColor: return std::to_string(AsInteger(AItem));
    case TSoilElementPropIndex::epiDescription: {
      const auto& row = *static_cast<const TElementColumnData*>(AItem);
      row.SetLocalRowIndex(ColumnFormatter() ? ColumnFormatter()->LocalRowIndex : 0);
      return row.AsWideString();
    }
    default: return ColumnFormatter() ? ColumnFormatter()->DoubleAsString(AsDouble(AItem)) : FloatToStr(0.0);
  }
}

int TColumnDataAdaptorSoilElement::Compare(const void* AItem1, const void* AItem2) const {
  if (FSoilElementPropIndex == TSoilElementPropIndex::epiDescription) {
    if (!AItem1 || !AItem2) return AItem1 ? 1 : (AItem2 ? -1 : 0);
    return static_cast<const TElementColumnData*>(AItem1)->CompareTo(*static_cast<const TElementColumnData*>(AItem2));
  }
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

TSoilElementColumnFormatter::TSoilElementColumnFormatter(TObject* AOwner)
    : TFixedColumnFormatter(AOwner), FDataAdaptor(std::make_unique<TColumnDataAdaptorSoilElement>(nullptr)) {
  FDataAdaptor->SetSoilElementPropIndex(TSoilElementPropIndex::epiColor);
}

TSoilElementColumnFormatter::~TSoilElementColumnFormatter() = default;

TCellBorders TSoilElementColumnFormatter::GetCellBorders() const {
  using S = TCellBorderStyle;
  return MakeCellBorders(S::cbsFull, S::cbsFull, LocalRowIndex == 0 ? S::cbsFull : S::cbsNone,
                         LocalRowIndex >= LocalRows - 1 ? S::cbsFull : S::cbsNone);
}

TColor TSoilElementColumnFormatter::GetColor() const {
  if (!Value) return clBtnFace;
  return FDataAdaptor->AsInteger(Value);
}

// --- the constructors ---------------------------------------------------------------------------

TTableConstructorCrossSection::TTableConstructorCrossSection(TProjectManager* AProjectManager)
    : TTableConstructor(AProjectManager),
      FElementColumnDataList(std::make_unique<TElementColumnDataList>(nullptr, nullptr)) {}

TTableConstructorCrossSection::~TTableConstructorCrossSection() = default;

void TTableConstructorCrossSection::InitializeCaption() { TableManager()->SetCaption(TranslateText("Cross section")); }

TColumn* TTableConstructorCrossSection::AddPointColumn(TCrossSectionPointPropIndex AIndex, const std::string& AHeader,
                                                       const std::string& AUnit) {
  using I = TCrossSectionPointPropIndex;
  TDataModel* dataModel = DataModel();
  TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  const TElementColumnDataList& rows = *FElementColumnDataList;
  std::unique_ptr<TReferrerColumn> column;
  if (AIndex == I::csiDescription)
    column = MakePointColumn<TSoilElementColumnFormatter, TElementColumnUserInterface>(rows, genInfo, AIndex);
  else if (AIndex == I::csiNumber)
    column = MakePointColumn<TFixedColumnFormatter, TFixedColumnUserInterface>(rows, genInfo, AIndex);
  else column = MakePointColumn<TGroupedColumnFormatter, TDefaultColumnUserInterface>(rows, genInfo, AIndex);

  const auto unitOf = [&](TQuantityType_DataModel AType, const std::string& AText) {
    if (AType != TQuantityType_DataModel::qtdmUndefined && genInfo) return genInfo->QuantityTypeToString(AType);
    return AText;
  };
  const auto headerOf = [&](TContourType AType) {
    column->SetHeader(ContourTypeReportNames()[AType]);
    if (dataModel) column->SetDataUnit(dataModel->GetUnit(AType));
  };
  bool search = false;
  switch (AIndex) {
    case I::csiDescription: {
      column->SetHeader(TranslateText("Soil element"));
      TColumnSearchData& data = column->SearchData();
      data.SearchText = TranslateText("Soil element to find");
      data.Caption = TranslateText("Find soil element");
      data.SearchDataType = TSearchDataType::sdtInteger;
      column->SetFilter(std::make_unique<TIntegerColumnFilter>(column.get()));
      search = true;
      break;
    }
    case I::csiNumber:
      column->SetHeader(TranslateText("Local number"));
      column->SetFilter(std::make_unique<TIntegerColumnFilter>(column.get()));
      column->SearchData().SearchDataType = TSearchDataType::sdtInteger;
      break;
    case I::csiX:
    case I::csiY:
    case I::csiZ: {
      static constexpr TContourType kAxes[] = {TContourType::ctX, TContourType::ctY, TContourType::ctZ};
      column->SetHeader(ContourTypeReportNames()[kAxes[static_cast<int>(AIndex) - static_cast<int>(I::csiX)]]);
      if (dataModel) column->SetDataUnit(dataModel->GetUnit(TContourType::ctX));
      break;
    }
    case I::csiV1:
      if (dataModel && FTableType == TContourType::ctStateParameter) {
        TStateParameterRec parameter;
        TQuantityType_DataModel type = TQuantityType_DataModel::qtdmUndefined;
        dataModel->GetStateParameterData(FStateParam, parameter, type);
        column->SetHeader(parameter.Name);
        column->SetDataUnit(unitOf(type, parameter.QuantityType));
      } else if (dataModel && FTableType == TContourType::ctCalcParameter) {
        std::string name, quantity;
        TQuantityType_DataModel type = TQuantityType_DataModel::qtdmUndefined;
        dataModel->GetCalcParameterData(FStateParam, name, quantity, type);
        column->SetHeader(name);
        column->SetDataUnit(unitOf(type, quantity));
      } else {
        headerOf(FTableType);
      }
      break;
    case I::csiV2: headerOf(FMinType); break;
    case I::csiV3: headerOf(FMaxType); break;
    default: break;
  }
  if (!AHeader.empty()) column->SetHeader(AHeader);
  if (!AUnit.empty()) column->SetDataUnit(AUnit);
  TColumn* added = AddColumn(std::move(column));
  if (search) TableManager()->SetDefaultSearchColumn(added);
  return added;
}

TColumn* TTableConstructorCrossSection::AddHiddenColumn(TCrossSectionPointPropIndex AIndex,
                                                        const std::string& AHeader) {
  TDataModel* dataModel = DataModel();
  auto column = MakePointColumn<TSoilElementColumnFormatter, TElementColumnUserInterface>(
      *FElementColumnDataList, dataModel ? dataModel->GenInfo() : nullptr, AIndex);
  column->SetFilter(std::make_unique<TEnumColumnFilter>(column.get()));
  column->SetHeader(AHeader);
  column->SetWidth(0);
  return AddColumn(std::move(column));
}

TColumn* TTableConstructorCrossSection::AddMaterialColumn() {
  return AddHiddenColumn(TCrossSectionPointPropIndex::csiMaterial, TranslateText("Material"));
}

TColumn* TTableConstructorCrossSection::AddClusterColumn() {
  return AddHiddenColumn(TCrossSectionPointPropIndex::csiCluster, TranslateText("Cluster"));
}

void TTableConstructorCrossSection::AddCoordinateColumns() {
  AddPointColumn(TCrossSectionPointPropIndex::csiX);
  AddPointColumn(TCrossSectionPointPropIndex::csiY);
  if (!FOnly2DColumns) AddPointColumn(TCrossSectionPointPropIndex::csiZ);
}

void TTableConstructorCrossSection::CreateLeadingColumns() {
  AddPointColumn(TCrossSectionPointPropIndex::csiDescription);
  AddMaterialColumn();
  AddClusterColumn();
  AddPointColumn(TCrossSectionPointPropIndex::csiNumber);
  AddCoordinateColumns();
}

void TTableConstructorCrossSection::CreateColumns() {
  CreateLeadingColumns();
  AddPointColumn(TCrossSectionPointPropIndex::csiV1);
  const TResultData* results = DataModel() ? DataModel()->ResultData() : nullptr;
  const auto present = [&](TContourType AType) {
    return AType != TContourType::ctUndefined && results && results->IsContourTypePresent(AType);
  };
  if (present(FMinType)) AddPointColumn(TCrossSectionPointPropIndex::csiV2);
  if (present(FMaxType)) AddPointColumn(TCrossSectionPointPropIndex::csiV3);
}

void TTableConstructorCrossSection::FillTable() {
  FElementColumnDataList->Clear();
  FElementColumnDataList->SetContext(DataModel(), Model());
  if (!FCrossSectionSoilElemList) return;
  const int count = FCrossSectionSoilElemList->Count();
  for (int i = 0; i < count; ++i) {
    AddElementRows(i);
    DoProgress(i + 1, count);
  }
}

void TTableConstructorCrossSection::AddElementRows(int AIndex) {
  TCrossSectionSoilElem* element = FCrossSectionSoilElemList->Items(AIndex);
  const int points = element->NrVisiblePoints();
  for (int k = 0; k < points; ++k) {
    auto* row = FElementColumnDataList->Add<TElementColumnDataCrossSection>(TReportNodePropIndex::rpiNone);
    row->SetLocalEnumeration(k);
    row->SetCrossSectionSoilElem(element);
  }
}

void FillSoilMaterialFilterValues(TEnumColumnFilter& AFilter, TDataModel* ADataModel) {
  AFilter.EnumColumnFilterValueList().clear();
  if (!ADataModel) return;
  const bool legacy = UseLegacyMaterials();
  const std::int32_t n =
      legacy ? SoilMaterialCount(ADataModel->MaterialList()) : SoilMaterialXCount(ADataModel->MaterialXList());
  for (std::int32_t m = 1; m <= n; ++m) {
    std::string name;
    if (legacy) {
      if (const TQvxMaterial_Virtual* material = GetSoilMaterialByNumber(ADataModel->MaterialList(), m))
        name = material->Identification();
    } else if (const TQvxMaterialX_Virtual* material = GetSoilMaterialXByNumber(ADataModel->MaterialXList(), m)) {
      name = material->Identification();
    }
    AFilter.AddValue(m, name);
  }
}

void FillClusterFilterValues(TEnumColumnFilter& AFilter, TDataModel* ADataModel) {
  AFilter.EnumColumnFilterValueList().clear();
  if (!ADataModel) return;
  const TClusterList& clusters = ADataModel->Clusters();
  for (int i = 0; i < clusters.Count(); ++i) {
    const std::int32_t id = clusters.Items(i)->ID();
    AFilter.AddValue(id, TranslateText("Cluster ") + std::to_string(id));
  }
}

void TTableConstructorCrossSection::AfterFill() {
  TDataModel* dataModel = DataModel();
  for (int c = 0; c < TableManager()->ColumnList().Count(); ++c) {
    TColumn* column = TableManager()->ColumnList()[c];
    auto* adaptor = dynamic_cast<TColumnDataAdaptorCrossSectionPoint*>(column->ColumnDataAdaptor());
    auto* filter = dynamic_cast<TEnumColumnFilter*>(column->Filter());
    if (!dynamic_cast<TReferrerColumn*>(column) || !adaptor || !filter) continue;
    if (adaptor->CrossSectionPointPropIndex() == TCrossSectionPointPropIndex::csiMaterial) {
      FillSoilMaterialFilterValues(*filter, dataModel);
    } else if (adaptor->CrossSectionPointPropIndex() == TCrossSectionPointPropIndex::csiCluster) {
      FillClusterFilterValues(*filter, dataModel);
    }
  }
}

TTableConstructorSoilStructure::TTableConstructorSoilStructure(TProjectManager* AProjectManager, bool AIs3DCrossSection)
    : TTableConstructorCrossSection(AProjectManager), FIs3DCrossSection(AIs3DCrossSection) {}

void TTableConstructorSoilStructure::InitializeCaption() {
  TableManager()->SetCaption(TranslateText("Structural forces in volumes"));
}

void TTableConstructorSoilStructure::CreateColumns() {
  using I = TCrossSectionPointPropIndex;
  using C = TContourType;
  CreateLeadingColumns();
  TDataModel* dataModel = DataModel();
  TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  const auto quantity = [&](TQuantityType_DataModel AType) {
    return genInfo ? genInfo->QuantityTypeToString(AType) : std::string();
  };
  const auto symbol = [](C AType) { return ContourTypeCaptions()[AType]; };
  const auto force = TQuantityType_DataModel::qtdmPointForce;
  if (!dataModel || !dataModel->Is3D()) {
    AddPointColumn(I::csiV1, symbol(C::ct2DNx), quantity(force));
    AddPointColumn(I::csiV2, symbol(C::ct2DQ), quantity(force));
    AddPointColumn(I::csiV3, symbol(C::ct2DM), quantity(TQuantityType_DataModel::qtdmPlaneMoment));
  } else if (FIs3DCrossSection) {
    static constexpr C kPlaneForces[] = {C::ctPlaneStructureN11, C::ctPlaneStructureN22, C::ctPlaneStructureQ12,
                                         C::ctPlaneStructureQ23, C::ctPlaneStructureQ13, C::ctPlaneStructureM11,
                                         C::ctPlaneStructureM22, C::ctPlaneStructureM12};
    for (int i = 0; i < 8; ++i)
      AddPointColumn(static_cast<I>(static_cast<int>(I::csiV1) + i), symbol(kPlaneForces[i]),
                     dataModel->GetUnit(kPlaneForces[i]));
  } else {
    AddPointColumn(I::csiV1, symbol(C::ctLinearStructureN), quantity(force));
    AddPointColumn(I::csiV2, symbol(C::ctPlaneStructureQ13), quantity(force));
    AddPointColumn(I::csiV3, symbol(C::ctPlaneStructureQ23), quantity(force));
    AddPointColumn(I::csiV4, symbol(C::ctLinearStructureM2), quantity(TQuantityType_DataModel::qtdmLinearMoment));
    AddPointColumn(I::csiV5, symbol(C::ctLinearStructureM3), quantity(TQuantityType_DataModel::qtdmLinearMoment));
  }
}

}  // namespace qvx
