// The table kinds of classic materials: two-column tables of doubles for the
// moment-curvature (M-K) diagrams of elastoplastic plates and embedded beam
// rows, the normal force-strain (N-eps) diagrams of elastoplastic geogrids, the
// skin and lateral resistance along embedded beams and the unfrozen water content
// of soils against temperature. Each has its columns, typed accessors, the
// plausibility checks of the elastoplastic diagrams, the stiffness of the first
// segment, and the text form in which it is saved ("[" the cell values row by
// row, in the owner's presentation units, joined by ", " "]").
#pragma once

#include <cstdint>
#include <string>

#include "objects/QvxAdvancedTables.h"

namespace qvx {

// Two values compare equal within this when the diagrams derive stiffnesses.
inline constexpr double kTableStiffnessTolerance = 1e-10;

// The base of the elastoplastic diagrams.
class TIPElastoplasticTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TIPElastoplasticTable, TIPAdvancedTableTwoDoubles)

public:
  // AErrorMessage emptied, then the kind's check; never raises.
  void ValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const;
  // The text form as a text record.
  bool SaveValue(TVarRec& AVarRec) const override;

protected:
  // No check here: AHasError keeps its value.
  virtual void DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const {}
};

class TIPElastoplasticMKTable : public TIPElastoplasticTable {
  QVX_METACLASS(TIPElastoplasticMKTable, TIPElastoplasticTable)

public:
  // Exception "Unexpected column number: %d" for any column but 0 and 1.
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
  double GetK(std::int32_t ARowNr) const { return GetValue(0, ARowNr); }
  void SetK(std::int32_t ARowNr, double AValue) { SetValue(0, ARowNr, AValue); }
  double GetM(std::int32_t ARowNr) const { return GetValue(1, ARowNr); }
  void SetM(std::int32_t ARowNr, double AValue) { SetValue(1, ARowNr, AValue); }
  // The slope of the first segment, ADefaultValue without one.
  double CalculateEIValue(double ADefaultValue) const;
  // That slope divided by AI; 0 without segment or for AI 0.
  double CalculateEValue(double AI) const;

protected:
  void DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const override;
};

// Embedded beam rows: moments, not moments per length.
class TIPElastoplasticBeamRowMKTable : public TIPElastoplasticMKTable {
  QVX_METACLASS(TIPElastoplasticBeamRowMKTable, TIPElastoplasticMKTable)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

class TIPNEpsilonTable : public TIPElastoplasticTable {
  QVX_METACLASS(TIPNEpsilonTable, TIPElastoplasticTable)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
  double GetEpsilon(std::int32_t ARowNr) const { return GetValue(0, ARowNr); }
  void SetEpsilon(std::int32_t ARowNr, double AValue) { SetValue(0, ARowNr, AValue); }
  double GetN(std::int32_t ARowNr) const { return GetValue(1, ARowNr); }
  void SetN(std::int32_t ARowNr, double AValue) { SetValue(1, ARowNr, AValue); }
  double CalculateEAValue(double ADefaultValue) const;

protected:
  void DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const override;
};

class TIPSkinResistanceTable : public TIPElastoplasticTable {
  QVX_METACLASS(TIPSkinResistanceTable, TIPElastoplasticTable)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
  double GetDepth(std::int32_t ARowNr) const { return GetValue(0, ARowNr); }
  void SetDepth(std::int32_t ARowNr, double AValue) { SetValue(0, ARowNr, AValue); }
  double GetResistance(std::int32_t ARowNr) const { return GetValue(1, ARowNr); }
  void SetResistance(std::int32_t ARowNr, double AValue) { SetValue(1, ARowNr, AValue); }

protected:
  void DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const override;
};

class TIPLateralResistanceTable : public TIPSkinResistanceTable {
  QVX_METACLASS(TIPLateralResistanceTable, TIPSkinResistanceTable)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

class TIPTableUnfrozenWaterContent : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TIPTableUnfrozenWaterContent, TIPAdvancedTableTwoDoubles)

public:
  static constexpr double kNewRowTemperature = 273.15;

  // Other columns are ignored.
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
  // A new row reads 273.15 and 0.
  void InitializeNewRow(TQvxObservableObject* ARow) override;
  // Derived in a 3D world.
  bool GetIsDerived() const override;
  bool SaveValue(TVarRec& AVarRec) const override;
};

// "[v, v, ...]": the cells row by row, those with a unit in the presentation
// units of the owning material (as stored without one).
std::string MaterialTableText(const TIPAdvancedTable* ATable);

}  // namespace qvx
