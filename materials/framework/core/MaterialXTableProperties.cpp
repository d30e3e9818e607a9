/*
 * Fills in the column declarations of the material tables, one column per call, through a shared
 * helper that marks each one advanced. In most tables the column number alone decides the result.
 * The moment column also depends on the table's owner and on the material client, so its quantity
 * is worked out on each call. The unfrozen water table goes the other way and keeps one
 * declaration list for all its instances.
 */
#include "materials/framework/core/MaterialXTableProperties.h"
#include "core/CachedCast.h"

#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"

namespace qvx {

namespace material_x_table_properties {

// Stands for "no limit": the largest finite double, so the lower bound of a signed column has to
// be written -kMax, as numeric_limits::min() is a tiny positive number.
constexpr double kMax = std::numeric_limits<double>::max();
const TQvxIntrinsicPropertyConfig kAdvanced{ipkAdvanced};

void declare(TDoubleColumnDeclaration& ADeclaration, const char* AName, const char* ACaption, TQuantityType AType,
             double AMin, double AMax) {
  ADeclaration.Reset(AName, ACaption, kAdvanced, AType, AMin, AMax);
}

// An embedded beam's moments in a 2D project are moments; every other M-κ
// diagram holds moments per length.
TQuantityType momentQuantityOf(const TIPAdvancedTable& ATable) {
  // The search starts at the owner, and a table without one gives no material.
  // GetRootMaterialXFrom also returns null when the chain of parents ends before a material.
  TQvxMaterialX* material = ATable.Owner() ? TMaterialXTools::GetRootMaterialXFrom(ATable.Owner()) : nullptr;
  const TMaterialXClient_Abstract* client = TMaterialXClient_Abstract::Instance();
  // All three conditions must hold. An embedded beam in a 2D project gives qtBendingMoment; the
  // same beam in 3D, or with no client instance, falls through to the per-length quantity.
  if (CachedDynamicCast<TQvxEmbeddedBeamMaterialX>(material) && client && client->Is2D()) return qtBendingMoment;
  return qtBendingMomentPerLength;
}

}  // namespace material_x_table_properties

using namespace material_x_table_properties;

void TIPMultiLinearAxialResistanceTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                                    TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) declare(ADeclaration, "Distance", "Distance", qtLength, 0.0, kMax);
  else if (AColumnNr == 1) declare(ADeclaration, "AxialSkinResistance", "Axial skin resistance", qtLinload, 0.0, kMax);
}

void TIPMultiLinearLateralResistanceTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                                      TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) declare(ADeclaration, "Distance", "Distance", qtLength, 0.0, kMax);
  else if (AColumnNr == 1) declare(ADeclaration, "LateralResistance", "Lateral resistance", qtLinload, 0.0, kMax);
}

void TIPMultiLinearShearStrengthTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                                  TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) declare(ADeclaration, "Length", "Length", qtLength, 0.0, kMax);
  else if (AColumnNr == 1) declare(ADeclaration, "CohesiveStrengthBond", "Coh. strength", qtLinload, 0.0, kMax);
  else if (AColumnNr == 2) declare(ADeclaration, "PhiBond", "\u03c6_bond#", qtAngle, 0.0, 90.0);
}

void TIPUnfrozenWaterContentTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                              TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) declare(ADeclaration, "Temperature", "T", qtTemperature, -kMax, kMax);
  else if (AColumnNr == 1) declare(ADeclaration, "UnfrozenWaterContent", "Wu/W0", qtDummy, -kMax, kMax);
}

// The static's initializer runs once, on the first table to get here: the inherited method fills
// that table's list, and the shared pointer keeps it alive after the table is gone. Later tables
// skip the inherited call, so a change made to the list through one table shows in all.
void TIPUnfrozenWaterContentTable::InitializeColumnDeclarations() {
  // Lookups in a declaration list are locked, and no table changes its columns.
  static const std::shared_ptr<TQvxIntrinsicPropertyDeclarationList> columns = [this] {
    inherited::InitializeColumnDeclarations();
    return FColumnDeclarations;
  }();
  // The first table already holds the filled list and is left as it is. Others swap their empty
  // list for the shared one; a null list stays null.
  if (FColumnDeclarations && FColumnDeclarations->Count() == 0) FColumnDeclarations = columns;
}

void TIPMKDiagramTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                   TDoubleColumnDeclaration& ADeclaration) const {
  // The quantity of "M" can differ between two tables of this class, so a list shared as for
  // unfrozen water would give some tables the wrong unit.
  if (AColumnNr == 0) declare(ADeclaration, "kappa", "\u03ba", qtPerLength, 0.0, kMax);
  else if (AColumnNr == 1) declare(ADeclaration, "M", "M", momentQuantityOf(*this), 0.0, kMax);
}

void TIPNEpsDiagramTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                     TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) declare(ADeclaration, "eps", "\u03f5", qtDummy, 0.0, kMax);
  else if (AColumnNr == 1) declare(ADeclaration, "N", "N", qtLinload, 0.0, kMax);
}

}  // namespace qvx
