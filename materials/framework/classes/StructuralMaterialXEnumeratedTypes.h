// The choices of structural parameters (material type, resistance
// distributions, cross sections, discontinuities), each with its enumeration
// strings in ordinal order; the material type also has display captions with
// Greek letters. Materials store the ordinals, so the order of every list is
// binding.
#pragma once

#include "materials/framework/classes/MaterialXEnumerationStrings.h"

namespace qvx {

// clang-format off
#define QVX_MXSTRUCTURAL_MATERIAL_TYPE(X) X(mxsmtNoMaterialType, "None", "None") \
  X(mxsmtElastic, "Elastic", "Elastic") X(mxsmtElastoplastic, "Elastoplastic", "Elastoplastic") \
  X(mxsmtElastoplasticWithResidualStrength, "Elastoplastic with residual strength", \
    "Elastoplastic with residual strength") \
  X(mxsmtElastoplasticMK, "Elastoplastic (M-kappa)", "Elastoplastic (M-\u03ba)") \
  X(mxsmtElastoplasticNEps, "Elastoplastic (N-eps)", "Elastoplastic (N-\u03f5)") \
  X(mxsmtViscoelastic, "Visco-elastic (time-dependent)", "Visco-elastic (time-dependent)") \
  X(mxsmtMohrCoulomb, "Mohr-Coulomb", "Mohr-Coulomb")
// Each row gives an enumerator, the string it is written as and the caption it is shown with. Only
// two rows differ between string and caption: the M-kappa and N-eps types keep plain ASCII in the
// string and put the Greek letter in the caption. Row position is the ordinal, so
// mxsmtNoMaterialType is 0, mxsmtElastic 1 and mxsmtMohrCoulomb 7.
// GetAllowedMaterialTypeEnumValues walks from 0 up to mxsmtMohrCoulomb, so a row added after it is
// not offered until that bound moves too. The "using enum" lines below bring the enumerators into
// the namespace, so their names must not clash between lists; hence the prefixes.
QVX_MX_ENUM_WITH_CAPTIONS(TMXStructural_MaterialType, QVX_MXSTRUCTURAL_MATERIAL_TYPE)
#define QVX_MXSTRUCTURAL_AXIAL_DISTRIBUTION_TYPE(X) X(mxasdtLinear, "Linear") X(mxasdtMultiLinear, "Multi-linear") \
  X(mxasdtLayerDependent, "Layer dependent")
QVX_MX_ENUM(TMXStructural_AxialDistributionType, QVX_MXSTRUCTURAL_AXIAL_DISTRIBUTION_TYPE)
#define QVX_MXSTRUCTURAL_LATERAL_DISTRIBUTION_TYPE(X) X(mxslrtUnlimited, "Unlimited") X(mxslrtLinear, "Linear") \
  X(mxslrtMultiLinear, "Multi-linear")
QVX_MX_ENUM(TMXStructural_LateralDistributionType, QVX_MXSTRUCTURAL_LATERAL_DISTRIBUTION_TYPE)
#define QVX_MXSTRUCTURAL_CRITICAL_DIRECTION(X) X(mxscdLocalDirection2, "Local direction 2") \
  X(mxscdLocalDirection3, "Local direction 3")
QVX_MX_ENUM(TMXStructural_CriticalDirection, QVX_MXSTRUCTURAL_CRITICAL_DIRECTION)
#define QVX_MXSTRUCTURAL_CROSS_SECTION_TYPE(X) X(mxscstPredefined, "Predefined") X(mxscstUserDefined, "User-defined")
QVX_MX_ENUM(TMXStructural_CrossSectionType, QVX_MXSTRUCTURAL_CROSS_SECTION_TYPE)
#define QVX_MXSTRUCTURAL_PREDEFINED_CROSS_SECTION_TYPE(X) X(mxspcstSolidCircularBeam, "Solid circular beam") \
  X(mxspcstCircularTube, "Circular tube") X(mxspcstSolidRectangularBeam, "Solid rectangular beam") \
  X(mxspcstMassiveSquareBeam, "Solid square beam")
QVX_MX_ENUM(TMXStructural_PredefinedCrossSectionType, QVX_MXSTRUCTURAL_PREDEFINED_CROSS_SECTION_TYPE)
#define QVX_MXSTRUCTURAL_BOND_STRENGTH_DISTRIBUTION_TYPE(X) X(mxsbsdUniform, "Uniform") \
  X(mxsbsdMultiLinear, "Multi-linear")
QVX_MX_ENUM(TMXStructural_BondStrengthDistributionType, QVX_MXSTRUCTURAL_BOND_STRENGTH_DISTRIBUTION_TYPE)
#define QVX_MXSTRUCTURAL_FAILURE_SURFACE_PERIMETER_TYPE(X) X(mxsfspPredefined, "Predefined") \
  X(mxsfspUserDefined, "User-defined")
QVX_MX_ENUM(TMXStructural_FailureSurfacePerimeterType, QVX_MXSTRUCTURAL_FAILURE_SURFACE_PERIMETER_TYPE)
#define QVX_MXSTRUCTURAL_DISCONTINUITY_DRAINAGE_TYPE(X) X(mxsddtDrained, "Drained") X(mxsddtNonPorous, "Non-porous")
QVX_MX_ENUM(TMXStructural_Discontinuity_DrainageType, QVX_MXSTRUCTURAL_DISCONTINUITY_DRAINAGE_TYPE)
#define QVX_MXSTRUCTURAL_DISCONTINUITY_STRENGTH_METHOD(X) X(mxsdstPeak, "Peak") \
  X(mxsdstPeakAndResidual, "Peak and Residual")
QVX_MX_ENUM(TMXStructural_Discontinuity_StrengthMethod, QVX_MXSTRUCTURAL_DISCONTINUITY_STRENGTH_METHOD)
#define QVX_MXSTRUCTURAL_DISCONTINUITY_FLOW_TYPE(X) X(mxsdftFullyPermeable, "Fully-permeable")
QVX_MX_ENUM(TMXStructural_Discontinuity_FlowType, QVX_MXSTRUCTURAL_DISCONTINUITY_FLOW_TYPE)
// clang-format on

using enum TMXStructural_MaterialType;
using enum TMXStructural_AxialDistributionType;
using enum TMXStructural_LateralDistributionType;
using enum TMXStructural_CriticalDirection;
using enum TMXStructural_CrossSectionType;
using enum TMXStructural_PredefinedCrossSectionType;
using enum TMXStructural_BondStrengthDistributionType;
using enum TMXStructural_FailureSurfacePerimeterType;
using enum TMXStructural_Discontinuity_DrainageType;
using enum TMXStructural_Discontinuity_StrengthMethod;
using enum TMXStructural_Discontinuity_FlowType;

}  // namespace qvx
