// The getters of the derived parameters of structural materials, which the
// structural parameter groups hand to the parameters constructor. Here: the
// section properties of beams and embedded beams (area, second moments and
// section moduli of the predefined cross sections), the equivalent rectangular
// section that stands for any section, and the equivalent plastic capacities.
//
// Every closure reads the parameters of the root material of the object it is
// called for through the material tools. A zero area or equivalent modulus
// gives 0, never a division by zero.
#pragma once

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EStructuralMaterialXDerivedParametersConstructor, Exception);

class TStructMXParametersConstructorFunctions {
public:
  static constexpr double Pi = 3.141592653589793;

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
