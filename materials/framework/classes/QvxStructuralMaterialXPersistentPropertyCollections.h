// The persistent side of the structural property collections: the "Internal"
// tree whose properties are stored with the project. A change of
// "MaterialType" reshapes the whole material for the root group of the new
// material type (when that group is another one) and then tells the
// material's collection observers.
#pragma once

#include <cstdint>

#include "materials/framework/classes/QvxStructuralMaterialXPropertyCollections.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxMaterialX;

QVX_DECLARE_EXCEPTION(EMXPropertyCollection_Structural, Exception);

class TMXPropertyCollection_Structural_Persistent : public TMXPropertyCollection_Structural {
  QVX_METACLASS(TMXPropertyCollection_Structural_Persistent, TMXPropertyCollection_Structural)

public:
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Persistent"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctPersistent; }
  // Whether the material type AMaterialType names the material's own root group
  // for its structural class (false for a material of none of the seven, or a
  // type without a registered root).
  static bool TypeKeepsRoot(const TQvxMaterialX* AMaterialX, std::int64_t AMaterialType);

protected:
  // "MaterialType": the material is rebuilt for the root group of its class
  // and the new type (a type of the material's own root group keeps the tree); EMXPropertyCollection_Structural "Unable
  // to get RootAPGClass for material of class %s" for a material of none of the seven structural classes; EInvalidCast
  // when the property is not the typed material-type enumeration.
  void DoPropertyChanged(TQvxObject* AObject) override;
  // "MaterialType": the material's collection observers are told.
  void DoAfterPropertyChanged(TQvxObject* AObject) override;
};

class TMXPropertyCollection_Structural_Internal : public TMXPropertyCollection_Structural_Persistent {
  QVX_METACLASS(TMXPropertyCollection_Structural_Internal, TMXPropertyCollection_Structural_Persistent)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Internal"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "Internal"; }
};

// The persistent collections below the top level, in tree order (a collection
// follows its parent): X(class suffix, parent's class suffix, name, caption).
// clang-format off
#define QVX_MX_STRUCTURAL_PERSISTENT_COLLECTIONS(X) \
  X(Persistent_General, Internal, "General", "General") \
  X(Persistent_UnitWeights, Persistent_General, "UnitWeights", "Unit weights") \
  X(Persistent_RayleighDamping, Persistent_General, "RayleighDampingStructural", "Rayleigh damping") \
  X(Persistent_Advanced, Persistent_General, "Advanced", "Advanced") \
  X(Persistent_MaterialSet, Persistent_General, "MaterialSet", "Material set") \
  X(Persistent_Discontinuity_MaterialSet, Persistent_General, "DiscontinuityMaterialSet", "Material set") \
  X(Persistent_Mechanical, Internal, "Mechanical", "Mechanical") \
  X(Persistent_Properties, Persistent_Mechanical, "Properties", "Properties") \
  X(Persistent_Stiffness, Persistent_Properties, "Stiffness", "Stiffness") \
  X(Persistent_BondStiffness, Persistent_Properties, "BondStiffness", "Bond stiffness") \
  X(Persistent_Strength, Persistent_Properties, "Strength", "Strength") \
  X(Persistent_BondStrength, Persistent_Properties, "BondStrength", "Bond strength") \
  X(Persistent_AxialSkinResistance, Persistent_Mechanical, "AxialSkinResistance", "Axial skin resistance") \
  X(Persistent_LateralResistance, Persistent_Mechanical, "LateralResistance", "Lateral resistance") \
  X(Persistent_BaseResistance, Persistent_Mechanical, "BaseResistance", "Base resistance") \
  X(Persistent_InterfaceStiffnessFactor, Persistent_Mechanical, "InterfaceStiffnessFactor", "Interface stiffness factor") \
  X(Persistent_Thermal, Internal, "Thermal", "Thermal") \
  X(Persistent_Parameters, Persistent_Thermal, "Parameters", "Parameters") \
  X(Persistent_Groundwater, Internal, "Groundwater", "Groundwater") \
  X(Persistent_Discontinuity_Groundwater, Persistent_Groundwater, "DiscontinuityGroundwater", "Groundwater")
// clang-format on

#define QVX_MX_STRUCTURAL_PERSISTENT_COLLECTION_CLASS(Suffix, Parent, Name, Caption)                              \
  QVX_MX_COLLECTION_CLASS(TMXPropertyCollection_Structural_, TMXPropertyCollection_Structural_Persistent, Suffix, \
                          Parent, Name, Caption)
QVX_MX_STRUCTURAL_PERSISTENT_COLLECTIONS(QVX_MX_STRUCTURAL_PERSISTENT_COLLECTION_CLASS)
#undef QVX_MX_STRUCTURAL_PERSISTENT_COLLECTION_CLASS

}  // namespace qvx
