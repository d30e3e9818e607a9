/*
 * Prepares the columns of report-item tables: the integer filter and search, the number of columns
 * a contour type takes, and the header and unit of each one. A caller first asks ResultColumnCount
 * how many columns to make, then passes each zero-based index to SetResultHeader. The functions
 * keep no state; they change the column they are given or hand a new one to the caller. Both of
 * these accept a null data model, which gives one column with the default header and no unit set.
 */
#include "features/tables/ReportColumnHelpers.h"

#include "core/Translate.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableFormatters.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx::report_columns {

void SetIntegerSearch(TColumn& AColumn) {
  // The filter is built for this column and then owned by it, replacing the filter set before.
  AColumn.SetFilter(std::make_unique<TIntegerColumnFilter>(&AColumn));
  AColumn.SearchData().SearchDataType = TSearchDataType::sdtInteger;
}

void SetElementSearch(TColumn& AColumn, const std::string& AHeader, const std::string& ASearchText,
                      const std::string& ACaption) {
  AColumn.SetHeader(AHeader);
  SetIntegerSearch(AColumn);
  TColumnSearchData& search = AColumn.SearchData();
  search.SearchText = ASearchText;
  search.Caption = ACaption;
}

std::unique_ptr<TReferrerColumn> MakeLocalNumberColumn(const TElementColumnDataList& ARows, TDataModel* ADataModel) {
  auto column = MakeReportColumn<TFixedColumnFormatter, TFixedColumnUserInterface>(
      ARows, ADataModel, TReportNodePropIndex::rpiNodeLocalEnumeration);
  column->SetHeader(TranslateText("Local number"));
  SetIntegerSearch(*column);
  return column;
}

// With three calculation parameters, ctCalcParameter gives 3 and ctUtot gives 1. A parameter count
// of zero is passed on as it is, so a caller's loop then makes no column.
int ResultColumnCount(const TDataModel* ADataModel, TContourType AContourType, bool AStateParameters) {
  if (!ADataModel) return 1;
  if (AStateParameters && AContourType == TContourType::ctStateParameter)
    return ADataModel->TotalUDSMStateParameterCount();
  if (AContourType == TContourType::ctCalcParameter) return ADataModel->MaxNumberCalcParameters();
  return 1;
}

void SetResultHeader(TColumn& AColumn, TDataModel* ADataModel, TContourType AContourType, std::int32_t AIndex,
                     bool AAsParameter, const std::string& ADefaultHeader) {
  TGenInfo* genInfo = ADataModel ? ADataModel->GenInfo() : nullptr;
  // A defined quantity type gets its unit text from the model's general information; an undefined
  // type, or a model without that information, falls back to the text stored with the parameter.
  const auto unitOf = [&](TQuantityType_DataModel AType, const std::string& AText) {
    if (AType != TQuantityType_DataModel::qtdmUndefined && genInfo) return genInfo->QuantityTypeToString(AType);
    return AText;
  };
  if (AAsParameter && ADataModel && AContourType == TContourType::ctStateParameter) {
    TStateParameterRec parameter;
    TQuantityType_DataModel type = TQuantityType_DataModel::qtdmUndefined;
    ADataModel->GetStateParameterData(AIndex, parameter, type);
    AColumn.SetHeader(parameter.Name);
    AColumn.SetDataUnit(unitOf(type, parameter.QuantityType));
  } else if (AAsParameter && ADataModel && AContourType == TContourType::ctCalcParameter) {
    std::string name, quantity;
    TQuantityType_DataModel type = TQuantityType_DataModel::qtdmUndefined;
    ADataModel->GetCalcParameterData(AIndex, name, quantity, type);
    AColumn.SetHeader(name);
    AColumn.SetDataUnit(unitOf(type, quantity));
  } else {
    AColumn.SetHeader(ADefaultHeader);
    // An anchor's force is the force of one anchor (a plane model's anchors stand at a spacing out of the plane),
    // which its unit says, as the forces view's title does.
    using enum TContourType;
    const bool perAnchor = AContourType == ct2DAnchorForce || AContourType == ct2DAnchorForceMin ||
                           AContourType == ct2DAnchorForceMax || AContourType == ct3DAnchorForce;
    // A unit "kN" becomes "kN per anchor" for the four anchor-force types. Without a model the
    // unit is left untouched.
    if (ADataModel)
      AColumn.SetDataUnit(ADataModel->GetUnit(AContourType) + (perAnchor ? " " + TranslateText("per anchor") : ""));
  }
}

std::unique_ptr<TEnumColumnFilter> CreatePlasticPointFilter(TColumn* AColumn) {
  auto filter = std::make_unique<TEnumColumnFilter>(AColumn);
  // The filter value is the state number itself, so the gap matters: 7 to 10 are not offered,
  // which leaves 13 choices.
  for (int state : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16})
    filter->AddValue(state, PlasticPointStateNames()[static_cast<TPlasticPointState>(state)]);
  return filter;
}

}  // namespace qvx::report_columns
