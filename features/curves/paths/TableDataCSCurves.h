// The table of a cross-section curves chart: every distinct point of the cut
// paths (points within 1e-10 of one another per coordinate are one point) with
// its distance, angle and coordinates, and one value column per computed step
// (NaN where the step's paths do not pass the point). Rows are sorted by
// distance and numbered from 0. The table is built from the curves data at
// creation and does not follow later changes.
//
//   auto table = TTabelDataModel::Create<TTableDataCSCurves>(project, &graphState.CrossSectionCurvesData());
//   form.Show(std::move(table));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ToleranceDictionary.h"
#include "features/tables/TabelDataModel.h"
#include "runtime/Enum.h"
#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TCrossSectionCurvesData;
class TGenInfo;

// clang-format off
#define QVX_CS_CURVES_PROP_INDEX(X) \
  X(cpiNone) X(cpiId) X(cpiLength) X(cpiAngle) X(cpiX) X(cpiY) X(cpiZ) X(cpiValue)
// clang-format on
QVX_ENUM(TCSCurvesPropIndex, std::uint8_t, QVX_CS_CURVES_PROP_INDEX)
#undef QVX_CS_CURVES_PROP_INDEX

// One row: the first point met at its position, and its value per step.
class TCrossSectionCurvesTableRowData : public TObject {
public:
  std::string ClassName() const override { return "TCrossSectionCurvesTableRowData"; }
  std::int32_t Id = 0;
  TCrossSectionCurvePoint Point;
  std::vector<double> Values;
};

class TColumnDataAdaptorCSCurves : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorCSCurves"; }
  // The distance, angle and coordinates as the curves hold them (the cut's
  // factory delivers presentation units), the step's value; the row number for cpiId.
  double AsDouble(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  std::string AsString(const void* AItem) const override;
  // Empty: the columns get their units when they are made.
  std::string DataUnit(const TDataModel*) const override { return {}; }
  TSortKeyKind SortKeyKind() const override {
    return FCSCurvesPropIndex == TCSCurvesPropIndex::cpiId ? TSortKeyKind::skInteger : TSortKeyKind::skDouble;
  }

  TCSCurvesPropIndex CSCurvesPropIndex() const { return FCSCurvesPropIndex; }
  void SetCSCurvesPropIndex(TCSCurvesPropIndex AValue) { FCSCurvesPropIndex = AValue; }
  // The step index of cpiValue; -1 for the other kinds.
  std::int32_t Index() const { return FIndex; }
  void SetIndex(std::int32_t AValue) { FIndex = AValue; }
  const TGenInfo* GenInfo() const { return FGenInfo; }
  void SetGenInfo(const TGenInfo* AValue) { FGenInfo = AValue; }

private:
  TCSCurvesPropIndex FCSCurvesPropIndex = TCSCurvesPropIndex::cpiNone;
  std::int32_t FIndex = 0;
  const TGenInfo* FGenInfo = nullptr;  // not owned
};

// The distinct positions of the steps' points, in the order first met, each
// with one value per step (NaN where the step has no point there; a later
// point of a step at the same position overwrites the earlier one, unless the
// later one holds no value).
struct TCsCurvePointDictionary {
  explicit TCsCurvePointDictionary(double ATolerance) : Positions(ATolerance) {}
  // Position -> index into Points and Values.
  TPointDictionary<int> Positions;
  int Count() const { return static_cast<int>(Points.size()); }
  std::vector<TCrossSectionCurvePoint> Points;
  std::vector<std::vector<double>> Values;
};
TCsCurvePointDictionary CreatePointDictionary(const TCrossSectionCurveData& AGeometries);

class TTableDataCSCurves final : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataCSCurves"; }
  const TCrossSectionCurvesData& CurvesData() const { return *FCSCurvesData; }

protected:
  friend class TTabelDataModel;
  // Exception "Fatal error: tried to assign an unassigned object to TAssignedObject" without curves data.
  TTableDataCSCurves(TVisualizationProject_Abstract* AProjectManager, const TCrossSectionCurvesData* ACSCurvesData);
  // One table "Curve (cross section)".
  void CreateTables() override;
  // "Point", the five line variables, one column per step title.
  void CreateColumns() override;
  void FillRows() override;

private:
  // Exception "Unexpected cross section curve property index: %d" outside cpiLength .. cpiValue.
  void AddCSCurvesColumn(TCSCurvesPropIndex AKind, std::int32_t AIndex);
  const TGenInfo* GenInfo() const;
  const TCrossSectionCurvesData* FCSCurvesData;  // not owned
};

}  // namespace qvx
