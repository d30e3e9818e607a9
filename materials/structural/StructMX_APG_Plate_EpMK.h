// The bending stiffness of plates that follow an M-kappa diagram: "EI", the
// read-only slope of the first segment of "MkappaDiagram" (0 when its two
// curvatures coincide). Only a derived constructor. Depends on
// TStructMX_APG_EmbeddedBeam_Plate_EpMK.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Plate_EpMK : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Plate_EpMK, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TStructMX_APG_Plate_EpMK_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Plate_EpMK_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Plate_EpMK();

}  // namespace qvx
