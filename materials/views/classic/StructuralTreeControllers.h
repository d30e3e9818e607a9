// The tree controllers of the classic structural materials: one "Mechanical"
// controller per structural class (2D and 3D classes apart) and the
// "Thermal" ones, the generic one with the cross-section area "A" for
// geogrids and anchors. Their rows are tables, built by one routine in order.
//
//   RegisterStructuralTreeControllers();   // once, in the order the selection relies on
#pragma once

#include <span>
#include <string_view>

#include "materials/views/classic/MaterialTreeControllers.h"

namespace qvx {

// One row of a controller's table: the path of its group from the root
// ("Strength/Plane 1/Advanced*": captions joined by "/", a trailing "*" marks
// an advanced group), the published name (none: the groups only) and its
// identification.
struct TTreeDefinitionRow {
  std::string_view Path;
  std::string_view Name;
  int Identification = -1;
};

// Appends the rows in order: each group of a path is made where a row first
// names it (AddGroup, or AddAdvancedGroup for a "*" caption).
void AddTreeDefinitionRows(TTreeDefinitionGroup* ARoot, std::span<const TTreeDefinitionRow> ARows);

#define QVX_STRUCTURAL_TREE_CONTROLLER(Name)                  \
  class Name : public TNonSoilTreeController {                \
    QVX_ASSOCIATION_CLASS(Name, TNonSoilTreeController)       \
                                                              \
  public:                                                     \
    Name();                                                   \
    const ClassInfo* SupportedMaterialClass() const override; \
  };
QVX_STRUCTURAL_TREE_CONTROLLER(TAnchor2DTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TAnchor3DTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TGeoGridTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TPlateTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TGroundAnchorTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TEmbeddedPileTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TSpringTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TMatPlate3DTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TBeamTreeController)
QVX_STRUCTURAL_TREE_CONTROLLER(TEmbeddedPile2DTreeController)
#undef QVX_STRUCTURAL_TREE_CONTROLLER

// The thermal rows with the cross-section area "A" for the structural class
// T; not a TNonSoilThermalParametersTreeController, so a page names it itself.
template <class T>
class TNonSoilThermalParametersWithAreaTreeController : public TNonSoilTreeController {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info(
        "TNonSoilThermalParametersWithAreaTreeController<MaterialsStructures." + T::StaticClassType().ClassName() + ">",
        &TNonSoilTreeController::StaticClassType());
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClassType(); }
  TNonSoilThermalParametersWithAreaTreeController();
  const ClassInfo* SupportedMaterialClass() const override { return &T::StaticClassType(); }
};

// The structural controllers in the order of the selection: the mechanical
// ones, the thermal one, then the generic one for geogrids, anchors and 2D anchors.
void RegisterStructuralTreeControllers();

}  // namespace qvx
