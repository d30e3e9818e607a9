// The tables of doubles among material parameters: the multi-linear skin and
// lateral resistance along embedded beams, the multi-linear shear strength of
// cables, the unfrozen water saturation of soils against temperature, the
// moment-curvature (M-κ) diagram of plates and embedded beams and the normal
// force-strain (N-ϵ) diagrams of geogrids. Each kind declares its columns: a
// name, a caption in the caption markup of drawn texts, the quantity and the
// range. Every column is advanced. A column number outside the table leaves
// the declaration as the caller reset it.
#pragma once

#include <cstdint>
#include <limits>

#include "objects/QvxAdvancedTables.h"

namespace qvx {

// The common base of the skin and lateral resistance tables; no columns of its own.
class TIPMultiLinearResistanceTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TIPMultiLinearResistanceTable, TIPAdvancedTableTwoDoubles)
};

// "Distance" (length) and "AxialSkinResistance" (force per length), both from 0.
class TIPMultiLinearAxialResistanceTable : public TIPMultiLinearResistanceTable {
  QVX_METACLASS(TIPMultiLinearAxialResistanceTable, TIPMultiLinearResistanceTable)
public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

// "Distance" (length) and "LateralResistance" (force per length), both from 0.
class TIPMultiLinearLateralResistanceTable : public TIPMultiLinearResistanceTable {
  QVX_METACLASS(TIPMultiLinearLateralResistanceTable, TIPMultiLinearResistanceTable)
public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

// "Length", "CohesiveStrengthBond" (force per length) and "PhiBond" (an angle
// of 0 to 90 degrees).
class TIPMultiLinearShearStrengthTable : public TIPAdvancedTableThreeDoubles {
  QVX_METACLASS(TIPMultiLinearShearStrengthTable, TIPAdvancedTableThreeDoubles)
public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

// "Temperature" and "UnfrozenWaterContent" (a ratio), both of any sign.
class TIPUnfrozenWaterContentTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TIPUnfrozenWaterContentTable, TIPAdvancedTableTwoDoubles)
public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
  // The columns depend on nothing of the table: every such table shares the
  // list the first one declared.
  void InitializeColumnDeclarations() override;
};

// "kappa" (per length) and "M": a bending moment for an embedded beam in a 2D
// project, a bending moment per length otherwise (3D, or a plate), as the
// table's material and the material client say when the columns are declared.
class TIPMKDiagramTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TIPMKDiagramTable, TIPAdvancedTableTwoDoubles)
public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

// "eps" (a ratio) and "N" (force per length), both from 0.
class TIPNEpsDiagramTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TIPNEpsDiagramTable, TIPAdvancedTableTwoDoubles)
public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override;
};

}  // namespace qvx
