// The column set-up the report-item tables share (structures and soil): a
// referrer column over the constructor's rows with a report adaptor, the
// integer filter and search of number columns, the element column's find
// texts, the columns a contour type takes and their headers and units, and the
// plastic-point filter.
//
//   auto column = report_columns::MakeReportColumn<TFixedColumnFormatter, TFixedColumnUserInterface>(
//       rows, dataModel, TReportNodePropIndex::rpiNodeLocalEnumeration);
//   report_columns::SetIntegerSearch(*column);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/tables/base/ElementColumnData.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TColumn;
class TDataModel;
class TEnumColumnFilter;

namespace report_columns {

// A referrer column over the rows with a report adaptor showing AIndex.
template <class TFormatter, class TUserInterface, class TAdaptor = TColumnDataAdaptorReport>
std::unique_ptr<TReferrerColumn> MakeReportColumn(const TElementColumnDataList& ARows, TDataModel* ADataModel,
                                                  TReportNodePropIndex AIndex) {
  auto column = std::make_unique<TReferrerColumn>(ColumnClasses<TFormatter, TUserInterface, TAdaptor>(), &ARows);
  auto* adaptor = static_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
  adaptor->SetReportNodePropIndex(AIndex);
  adaptor->SetDataModel(ADataModel);
  return column;
}

// An integer filter and integer search.
void SetIntegerSearch(TColumn& AColumn);
// The element column: AHeader, an integer filter and its find texts.
void SetElementSearch(TColumn& AColumn, const std::string& AHeader, const std::string& ASearchText,
                      const std::string& ACaption);
// The "Local number" column (fixed formatter and user interface).
std::unique_ptr<TReferrerColumn> MakeLocalNumberColumn(const TElementColumnDataList& ARows, TDataModel* ADataModel);

// How many columns a contour type takes: one per user-defined state parameter
// (when AStateParameters) or per calculation parameter, else one.
int ResultColumnCount(const TDataModel* ADataModel, TContourType AContourType, bool AStateParameters = true);
// Header and unit of result column AIndex of the contour type: the parameter's
// name and unit for state and calculation parameters when AAsParameter, else
// ADefaultHeader and the data model's unit of the contour type.
void SetResultHeader(TColumn& AColumn, TDataModel* ADataModel, TContourType AContourType, std::int32_t AIndex,
                     bool AAsParameter, const std::string& ADefaultHeader);
// The choices of a plastic-point column: the states 0 to 6 and 11 to 16 with their names.
std::unique_ptr<TEnumColumnFilter> CreatePlasticPointFilter(TColumn* AColumn);

}  // namespace report_columns
}  // namespace qvx
