// The force types of structural forces along centre lines, in the order the
// force menus of the views and the columns of the tables list them: the
// centre-line lists of 2D and 3D models start with the position components
// (which the menus leave out, as their parent is the position vector), the
// plane-structure list holds the forces and moments of a wall in 3D.
#pragma once

#include <array>

#include "core/QuantityTypeDataModel.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

inline constexpr std::array<TContourType, 5> CenterLineForceTypes2D{
    TContourType::ctX, TContourType::ctY, TContourType::ct2DNx, TContourType::ct2DQ, TContourType::ct2DM};

inline constexpr std::array<TContourType, 8> CenterLineForceTypes3D{TContourType::ctX,
                                                                    TContourType::ctY,
                                                                    TContourType::ctZ,
                                                                    TContourType::ctLinearStructureN,
                                                                    TContourType::ctPlaneStructureQ13,
                                                                    TContourType::ctPlaneStructureQ23,
                                                                    TContourType::ctLinearStructureM2,
                                                                    TContourType::ctLinearStructureM3};

inline constexpr std::array<TContourType, 8> PlaneStructureForceTypes{
    TContourType::ctPlaneStructureN11, TContourType::ctPlaneStructureN22, TContourType::ctPlaneStructureQ12,
    TContourType::ctPlaneStructureQ23, TContourType::ctPlaneStructureQ13, TContourType::ctPlaneStructureM11,
    TContourType::ctPlaneStructureM22, TContourType::ctPlaneStructureM12};

// The quantity the views of volume piles and of 2D volume plates give a force in where it is not the contour
// type's own: the shear forces Q13 and Q23 of a pile and the normal force N of a 2D plate are forces of the
// whole section (qtdmPointForce: a force in 3D, per length or per radian in 2D) where the contour types' are
// forces per width; qtdmUndefined for the others (their contour type's quantity). One rule for the view's
// title and legend, its table and its cross-section curves.
inline TQuantityType_DataModel CenterLineForceQuantity(TContourType AForce) {
  using enum TContourType;
  return AForce == ctPlaneStructureQ23 || AForce == ctPlaneStructureQ13 || AForce == ct2DNx
             ? TQuantityType_DataModel::qtdmPointForce
             : TQuantityType_DataModel::qtdmUndefined;
}

}  // namespace qvx
