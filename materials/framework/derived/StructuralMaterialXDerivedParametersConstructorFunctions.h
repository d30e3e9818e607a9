// The getters of the derived parameters of structural materials, which the
// structural parameter groups hand to the parameters constructor: the
// stiffnesses, thicknesses and capacities of plates and geogrids (orthotropic
// values that follow the isotropy switch, and stiffnesses read from the first
// segment of a diagram), and the section properties of beams and embedded beams (area, second moments and
// section moduli of the predefined cross sections), the equivalent rectangular
// section that stands for any section, and the equivalent plastic capacities.
//
// Every closure reads the parameters of the root material of the object it is
// called for through the material tools. A zero area or equivalent modulus
// gives 0, never a division by zero.
#pragma once

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EStructuralMaterialXDerivedParametersConstructor, Exception);

class TStructMXParametersConstructorFunctions {
public:
  static constexpr double Pi = 3.141592653589793;

  // ---- plates: "Isotropic" is the shown switch unless "stored" is said; d3
  // is the shown "D3d", the 2D thickness "D2d" = sqrt(12 EI / EA1)
  // "E1Direct" in 3D, EA1 / D2d in 2D (0 for a zero D2d).
  static TGetIPDoubleValue E1Getter();
  static TSetIPDoubleValue E1Setter();
  // E1 when isotropic, else "E2Direct" in 3D and EA2 / D2d in 2D.
  static TGetIPDoubleValue E2Getter();
  // "D2d" in 2D, "D3d" in 3D; EStructuralMaterialXDerivedParametersConstructor
  // "Unknown client geometry type %s" otherwise. The setter stores "D3d".
  static TGetIPDoubleValue DGetter();
  static TSetIPDoubleValue DSetter();
  static TGetIPDoubleValue D2DGetter();
  // "StructNuDirect" when stored isotropic, else 0.
  static TGetIPDoubleValue PlateNuGetter();
  static TSetIPDoubleValue PlateNuSetter();
  static TGetIPDoubleValue EIGetter();
  static TSetIPDoubleValue EISetter();
  // Isotropic: E1 / (2 (1 + ν12)) of the shown "E1" and "StructNu12"
  // (EMaterialXDivisionByZero for ν12 = −1); else "G12Direct". The setter
  // stores "G12Direct" and, when isotropic, sets E1 to G 2 (1 + ν12).
  static TGetIPDoubleValue G12Getter();
  static TSetIPDoubleValue G12Setter();
  // G12 when isotropic, else "G13Direct" / "G23Direct".
  static TGetIPDoubleValue G13Getter();
  static TGetIPDoubleValue G23Getter();
  // d3 E1, d3 E2, d3³ / 12 E1, d3³ / 12 E2.
  static TGetIPDoubleValue AxialStiffness1Getter();
  static TGetIPDoubleValue AxialStiffness2Getter();
  static TGetIPDoubleValue FlexuralRigidity1Getter();
  static TGetIPDoubleValue FlexuralRigidity2Getter();
  // Stored isotropic: "YieldStress11" / "W11", else "YieldStress22Direct" / "W22Direct".
  static TGetIPDoubleValue YieldStress22Getter();
  static TGetIPDoubleValue W22Getter();
  // W11 σ11 and W22 σ22; Np = d3 M / (√3 / 6 d3²), 0 for a zero d3.
  static TGetIPDoubleValue Mp11eqGetter();
  static TGetIPDoubleValue Mp22eqGetter();
  static TGetIPDoubleValue Np1eqGetter();
  static TGetIPDoubleValue Np2eqGetter();
  // The slope of the first segment of the stored "MkappaDiagram"; 0 for a
  // diagram of fewer than two rows.
  static TGetIPDoubleValue EIMKGetter();
  // The Young's modulus of an M-kappa embedded beam: EIMK over the shown
  // second moment "I"; 0 when I is 0 within 1e-12.
  static TGetIPDoubleValue EMKGetter();

  // ---- geogrids (and plates' axial stiffness)
  static TGetIPDoubleValue EA1Getter();
  // Stores "EA1Direct" only for a value more than 0.001 from the stored one.
  static TSetIPDoubleValue EA1Setter();
  // Stored isotropic: "EA1Direct", "EA1Short", "EA1Long", "Np1Direct"; else
  // "EA2Direct", "EA2ShortDirect", "EA2LongDirect", "Np2Direct".
  static TGetIPDoubleValue EA2Getter();
  static TGetIPDoubleValue EA2ShortGetter();
  static TGetIPDoubleValue EA2LongGetter();
  static TGetIPDoubleValue Np2Getter();
  // Isotropic: EA1Short / 2, else "GAShortDirect".
  static TGetIPDoubleValue GAShortGetter();
  // GAShort EA1Long / EA1Short; 0 for a zero EA1Short.
  static TGetIPDoubleValue GALongGetter();
  static TGetIPDoubleValue Np1Getter();
  // Stores "Np1Direct", and "Np2Direct" too when isotropic.
  static TSetIPDoubleValue Np1Setter();
  // The first segment's slope of "N1eps1"; of "N2eps2" (stored not isotropic) or EA1.
  static TGetIPDoubleValue EA1_NEpsGetter();
  static TGetIPDoubleValue EA2_NEpsGetter();
  // Isotropic: EA1 / 2, else "GADirect".
  static TGetIPDoubleValue GAGetter();

  // (M1 − M0) / (κ1 − κ0) of the first two rows of a two-column table of
  // doubles; 0 when κ1 = κ0 (missing cells read 0).
  static double FirstSegmentSlope(const TIPAdvancedTableDoubles& ATable);

  // ---- predefined sections ("PredefinedCrossSectionType", "Diameter",
  // "Thickness", "Height", "Width"); a negative result reads 0
  static TGetIPDoubleValue AGetter();
  static TGetIPDoubleValue I2Getter();
  static TGetIPDoubleValue I3Getter();
  static TGetIPDoubleValue W2Getter();
  static TGetIPDoubleValue W3Getter();

  // ---- the equivalent rectangular section of the shown "A", "I2" and "I3"
  static TGetIPDoubleValue H2eqGetter();
  static TGetIPDoubleValue H3eqGetter();
  static TGetIPDoubleValue AeqGetter();
  static TGetIPDoubleValue W2eqGetter();
  static TGetIPDoubleValue W3eqGetter();
  // W σy / Weq in the stored "CriticalDirection"; 0 for a non-positive Weq.
  static TGetIPDoubleValue YieldStressEqGetter();
  static TGetIPDoubleValue NpeqGetter();
  static TGetIPDoubleValue Mp2eqGetter();
  static TGetIPDoubleValue Mp3eqGetter();

  // The section functions of a predefined type, diameter, wall thickness,
  // height and width; EStructuralMaterialXDerivedParametersConstructor "Unable
  // to calculate ... for beam type of: %s" for a type outside the enumeration.
  static double SectionArea(TMXStructural_PredefinedCrossSectionType AType, double AD, double At, double AH, double AW);
  static double SectionI2(TMXStructural_PredefinedCrossSectionType AType, double AD, double At, double AH, double AW);
  static double SectionI3(TMXStructural_PredefinedCrossSectionType AType, double AD, double At, double AH, double AW);
  static double SectionW2(TMXStructural_PredefinedCrossSectionType AType, double AD, double At, double AH, double AW);
  static double SectionW3(TMXStructural_PredefinedCrossSectionType AType, double AD, double At, double AH, double AW);

  // Aeq, H2eq and H3eq of an area and second moments; all 0 for a zero area.
  struct TEquivalentSection {
    double Aeq = 0.0, H2eq = 0.0, H3eq = 0.0;
  };
  static TEquivalentSection EquivalentSection(double AA, double AI2, double AI3);
};

}  // namespace qvx
