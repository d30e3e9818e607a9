// The tables of a forces view, built once from its force data: "Soil force
// data" (the weight of the body and the resultants of soil stress and water
// pressure on its straight runs, with their moments about the centre of
// gravity and their shares of the gross sum), "Soil stress data" (the
// stresses at every node of every side) and "Structure force data" (line
// loads, prescribed displacements, point loads, anchors and structures, the
// same way). Both force tables end with a total row, kept last in every sort,
// drawn bold under a full line. New force data needs a new table model.
//
//   auto tables = TTabelDataModel::Create<TTableDataForceStress>(project, &forceData);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/QvxPoint.h"
#include "features/tables/TabelDataModel.h"
#include "runtime/Enum.h"

namespace qvx {

class TForceData;
class TGenInfo;
class TSFSide;

// clang-format off
#define QVX_FORCE_TYPE(X) \
  X(ftGravity) X(ftLineLoad) X(ftPrescribeDisplacement) X(ftPointLoad) X(ftN2NAnchor) X(ftFixedAnchor) \
  X(ftStructure) X(ftSoilStress) X(ftWaterPressure) X(ftTotal)
QVX_ENUM(TForceType, std::uint8_t, QVX_FORCE_TYPE)
#undef QVX_FORCE_TYPE

#define QVX_FORCES_PROP_INDEX(X) \
  X(fpiNone) X(fpiID) X(fpiNodeID) X(fpiWP) X(fpiNormalSoilStress) X(fpiShearSoilStress) X(fpiShearSoilStressT) \
  X(fpiLocX) X(fpiLocY) X(fpiLocZ) X(fpiFX) X(fpiFY) X(fpiFZ) X(fpiFTot) X(fpiM) X(fpipFX) X(fpipFY) X(fpipFZ) \
  X(fpipFTot) X(fpipM) X(fpiFType)
QVX_ENUM(TForcesPropIndex, std::uint8_t, QVX_FORCES_PROP_INDEX)
#undef QVX_FORCES_PROP_INDEX
// clang-format on

// The translated text of a row's type ("Gravity" ... "Total").
std::string ForceTypeText(TForceType AType);

// One row of the stress table: node NodeCnt of side SideCnt.
class TSideContainter : public TObject {
public:
  std::string ClassName() const override { return "TSideContainter"; }
  std::int32_t SideCnt = 0;
  std::int32_t NodeCnt = 0;
  const TSFSide* Side = nullptr;  // not owned
};

// One row of a force table.
class TForceContainer : public TObject {
public:
  explicit TForceContainer(const TGenInfo* AGenInfo) : FGenInfo(AGenInfo) {}
  std::string ClassName() const override { return "TForceContainer"; }

  // M := InternalM + dx·F.Y − dy·F.X, dx and dy the differences of Location and
  // ACenter in presentation distance (only X and Y take part).
  void CalcM(const TQvxPointRec& ACenter);
  // Location converted to presentation distance.
  TQvxPointRec CreateLocationInPresentationUnits() const;

  const TGenInfo* FGenInfo = nullptr;  // not owned
  std::int32_t Index = 0;              // from 1; 0 on the total row
  TForceType ForceType = TForceType::ftGravity;
  TQvxPointRec Location{0, 0, 0};  // storage units
  TQvxPointRec Force{0, 0, 0};
  double M = 0.0;
  double InternalM = 0.0;
  double PercForceX = 0.0, PercForceY = 0.0, PercForceZ = 0.0, PercForce = 0.0, PercM = 0.0;
};

// The cells of the stress table.
class TColumnDataAdaptorForceStress : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorForceStress"; }
  std::string DataUnit(const TDataModel* ADataModel) const override;
  std::string AsString(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string Header() const;

  TForcesPropIndex ForcesPropIndex() const { return FForcesPropIndex; }
  void SetForcesPropIndex(TForcesPropIndex AValue) { FForcesPropIndex = AValue; }

private:
  TForcesPropIndex FForcesPropIndex = TForcesPropIndex::fpiNone;
};

// The cells of the soil force table.
class TColumnDataAdaptorForce : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorForce"; }
  std::string DataUnit(const TDataModel* ADataModel) const override;
  std::string AsString(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string Header() const;

  TForcesPropIndex ForcesPropIndex() const { return FForcesPropIndex; }
  void SetForcesPropIndex(TForcesPropIndex AValue) { FForcesPropIndex = AValue; }

protected:
  // The units of forces and moments of the table.
  virtual std::string ForceUnit(const TGenInfo& AGenInfo) const;
  virtual std::string MomentUnit(const TGenInfo& AGenInfo) const;

private:
  TForcesPropIndex FForcesPropIndex = TForcesPropIndex::fpiNone;
};

// The cells of the structure force table: other units.
class TColumnDataAdaptorForceStructures : public TColumnDataAdaptorForce {
public:
  using TColumnDataAdaptorForce::TColumnDataAdaptorForce;
  std::string ClassName() const override { return "TColumnDataAdaptorForceStructures"; }

protected:
  std::string ForceUnit(const TGenInfo& AGenInfo) const override;
  std::string MomentUnit(const TGenInfo& AGenInfo) const override;
};

// The force tables' cells: the last row before the total closes with a full
// line, the total row is bold and boxed above and at the right.
class TForceColumnFormatter : public TDefaultColumnFormatter {
public:
  explicit TForceColumnFormatter(TObject* AOwner);
  std::string ClassName() const override { return "TForceColumnFormatter"; }
  TCellBorders GetCellBorders() const override;
  const TTableFont& GetFont() const override;

  // The rows of the table, the total row included.
  std::int32_t NrRows() const { return FNrRows; }
  void SetNrRows(std::int32_t AValue) { FNrRows = AValue; }

private:
  std::int32_t FNrRows = 0;
  TTableFont FBoldFont;
};

class TTableDataForceStress : public TTabelDataModel {
public:
  static constexpr int kSoilForceTable = 0;
  static constexpr int kSoilStressTable = 1;
  static constexpr int kStructureForceTable = 2;
  // Forces shorter than this make no row.
  static constexpr double kMinimumForce = 1e-5;
  // Sums of magnitudes at or below this give shares of 0.
  static constexpr double kMinimumShareSum = 1e-10;

  std::string ClassName() const override { return "TTableDataForceStress"; }
  const TForceData& ForceData() const { return *FForceData; }

protected:
  friend class TTabelDataModel;
  // AForceData is not owned and must outlive the tables.
  TTableDataForceStress(TVisualizationProject_Abstract* AProjectManager, const TForceData* AForceData);
  void CreateTables() override;
  void FillRows() override;
  void CreateColumns() override;

private:
  template <class TFormatter, class TUserInterface, class TAdaptor>
  void addColumn(int ATable, TForcesPropIndex AProperty);
  void fillSoilForces();
  void fillSoilStresses();
  void fillStructureForces();
  // Numbers the rows, their moments about the centre of gravity, the total row and the shares.
  void completeForceTable(int ATable);

  const TForceData* FForceData;
};

}  // namespace qvx
