// The derived side of the structural property collections: the "User" tree
// and the "Global" tree of project-wide values.
#pragma once

#include "materials/framework/classes/QvxStructuralMaterialXPropertyCollections.h"

namespace qvx {

class TMXPropertyCollection_Structural_Derived : public TMXPropertyCollection_Structural {
  QVX_METACLASS(TMXPropertyCollection_Structural_Derived, TMXPropertyCollection_Structural)

public:
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Derived"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
};

class TMXPropertyCollection_Structural_User : public TMXPropertyCollection_Structural_Derived {
  QVX_METACLASS(TMXPropertyCollection_Structural_User, TMXPropertyCollection_Structural_Derived)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "User"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "User"; }
};

class TMXPropertyCollection_Structural_Global : public TMXPropertyCollection_Structural_Derived {
  QVX_METACLASS(TMXPropertyCollection_Structural_Global, TMXPropertyCollection_Structural_Derived)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Global"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "Global"; }
};

// The derived collections below the top level, in tree order (a collection
// follows its parent): X(class suffix, parent's class suffix, name, caption).
// clang-format off
#define QVX_MX_STRUCTURAL_DERIVED_COLLECTIONS(X) \
  X(Derived_General, User, "General", "General") \
  X(Derived_UnitWeights, Derived_General, "UnitWeights", "Unit weights") \
  X(Derived_RayleighDamping, Derived_General, "RayleighDampingStructural", "Rayleigh damping") \
  X(Derived_Advanced, Derived_General, "Advanced", "Advanced") \
  X(Derived_MaterialSet, Derived_General, "MaterialSet", "Material set") \
  X(Derived_Discontinuity_MaterialSet, Derived_General, "DiscontinuityMaterialSet", "Material set") \
  X(Derived_Mechanical, User, "Mechanical", "Mechanical") \
  X(Derived_Properties, Derived_Mechanical, "Properties", "Properties") \
  X(Derived_Stiffness, Derived_Properties, "Stiffness", "Stiffness") \
  X(Derived_BondStiffness, Derived_Properties, "BondStiffness", "Bond stiffness") \
  X(Derived_Strength, Derived_Properties, "Strength", "Strength") \
  X(Derived_BondStrength, Derived_Properties, "BondStrength", "Bond strength") \
  X(Derived_AxialSkinResistance, Derived_Mechanical, "AxialSkinResistance", "Axial skin resistance") \
  X(Derived_LateralResistance, Derived_Mechanical, "LateralResistance", "Lateral resistance") \
  X(Derived_BaseResistance, Derived_Mechanical, "BaseResistance", "Base resistance") \
  X(Derived_InterfaceStiffnessFactor, Derived_Mechanical, "InterfaceStiffnessFactor", "Interface stiffness factor") \
  X(Derived_Thermal, User, "Thermal", "Thermal") \
  X(Derived_Parameters, Derived_Thermal, "Parameters", "Parameters") \
  X(Derived_Groundwater, User, "Groundwater", "Groundwater") \
  X(Derived_Discontinuity_Groundwater, Derived_Groundwater, "DiscontinuityGroundwater", "Groundwater") \
  X(Derived_ProjectParameters, Global, "ProjectParams", "Project parameters")
// clang-format on

#define QVX_MX_STRUCTURAL_DERIVED_COLLECTION_CLASS(Suffix, Parent, Name, Caption)                                      \
  QVX_MX_COLLECTION_CLASS(TMXPropertyCollection_Structural_, TMXPropertyCollection_Structural_Derived, Suffix, Parent, \
                          Name, Caption)
QVX_MX_STRUCTURAL_DERIVED_COLLECTIONS(QVX_MX_STRUCTURAL_DERIVED_COLLECTION_CLASS)
#undef QVX_MX_STRUCTURAL_DERIVED_COLLECTION_CLASS

}  // namespace qvx
