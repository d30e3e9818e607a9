// Table rows of model locations over the two tetrahedra: the data model with
// its entity model (whose description puts the plate in the chain "Plate_1"
// and the first cluster in "Soil_1_1"), and tables of the plate's node rows
// and of the soil element rows as the result tables build them: a grouped
// description column in front, then the numbers and a value column.
//
//   TElementRowsFixture rows;
//   auto table = rows.MakePlateNodeTable();
#pragma once

#include <memory>
#include <string>

#include "features/tables/base/ElementColumnData.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

inline constexpr const char* kElementRowsDescription = R"({
  "uid": "{6B1F4C2A-0000-4000-8000-000000000002}", "type": "Phase", "description": "Initial phase",
  "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "v1", "description": "Soil_1", "objects": [{"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]}
    ]},
    {"uid": "structures", "description": "Structures", "objects": [
      {"uid": "plate", "type": "Plate", "ref": "1", "description": "Plate_1"}
    ]}
  ]
})";

class TElementRowsFixture {
public:
  TElementRowsFixture() {
    BuildEntityFixtureModel(*DataModel, 1, 1);
    FFolder.Write(1, kElementRowsDescription);
  }

  TStructure* Plate() { return DataModel->GetStructureTypeList(TStructureType::fsPlate).Items(0); }
  TStructure* Interface(int AIndex) {
    return DataModel->GetStructureTypeList(TStructureType::fsInterface).Items(AIndex);
  }

  // A report column over the rows.
  template <class TFormatter, class TUserInterface, class TAdaptor = TColumnDataAdaptorReport>
  static std::unique_ptr<TReferrerColumn> MakeReportColumn(const TElementColumnDataList& ARows,
                                                           const std::string& AHeader, TReportNodePropIndex AIndex) {
    auto column = std::make_unique<TReferrerColumn>(ColumnClasses<TFormatter, TUserInterface, TAdaptor>(), &ARows);
    column->SetHeader(AHeader);
    auto* adaptor = static_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
    adaptor->SetReportNodePropIndex(AIndex);
    adaptor->SetDataModel(ARows.Context().DataModel);
    if (AIndex != TReportNodePropIndex::rpiNodeDescription && AIndex != TReportNodePropIndex::rpiNodeMatDescription)
      column->SearchData().SearchDataType = TSearchDataType::sdtInteger;
    else column->SearchData().SearchDataType = TSearchDataType::sdtString;
    return column;
  }

  // One row per node of the structure, numbered 1 .. n within it.
  void AddNodeRows(TStructure* AStructure, TReportNodePropIndex AAccentuated = TReportNodePropIndex::rpiNone) {
    for (int i = 0; i < AStructure->Nodes().Count(); ++i) {
      auto* row = Rows.Add<TElementColumnDataStructureElementNode>(AStructure, AStructure->Nodes()[i], AAccentuated);
      row->SetLocalEnumeration(i + 1);
    }
  }

  // "Structure" (grouped description, fixed but sortable), "Node", "Local
  // number" and "u_x#" [m] (the node's value of ctUx).
  std::unique_ptr<TTableManager> MakePlateNodeTable() {
    AddNodeRows(Plate());
    auto table = std::make_unique<TTableManager>(nullptr);
    table->ColumnList().Add(MakeReportColumn<TGroupedColumnFormatter, TElementColumnUserInterface>(
        Rows, "Structure", TReportNodePropIndex::rpiNodeDescription));
    table->ColumnList().Add(MakeReportColumn<TFixedColumnFormatter, TElementColumnUserInterface>(
        Rows, "Node", TReportNodePropIndex::rpiNodeNumber));
    table->ColumnList().Add(MakeReportColumn<TDefaultColumnFormatter, TDefaultColumnUserInterface>(
        Rows, "Local number", TReportNodePropIndex::rpiNodeLocalEnumeration));
    auto value =
        MakeReportColumn<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorReportStructureNode>(
            Rows, "u_x#", TReportNodePropIndex::rpiData);
    static_cast<TColumnDataAdaptorReport*>(value->ColumnDataAdaptor())->SetContourType(TContourType::ctUx);
    value->SetDataUnit("m");
    value->SearchData().SearchDataType = TSearchDataType::sdtDouble;
    table->ColumnList().Add(std::move(value));
    table->CreateColumnMap();
    table->CalculateExpFactors();
    return table;
  }

  std::unique_ptr<TDataModel> DataModel = CreateDataModel();

private:
  TEntityDescriptionFolder FFolder;

public:
  TModel EntityModel{DataModel.get(), FFolder.ProjectDir()};
  TElementColumnDataList Rows{DataModel.get(), &EntityModel};
};

}  // namespace qvx::test
