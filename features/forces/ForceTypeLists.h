// The force types of structural forces along centre lines, in the order the
// force menus of the views and the columns of the tables list them: the
// centre-line lists of 2D and 3D models start with the position components
// (which the menus leave out, as their parent is the position vector), the
// plane-structure list holds the forces and moments of a wall in 3D.
#pragma once

#include <array>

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

}  // namespace qvx
