// The moment-curvature (M-kappa) diagram of elastoplastic (M-kappa) embedded
// beams and plates: the stored table "MkappaDiagram" (TIPMKDiagramTable, rows
// (kappa, M) from the origin of the first segment, default (0, 0) and
// (1, 1000)) and its derived interface, both in "Strength". No rules. Depends
// on no other group.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_EmbeddedBeam_Plate_EpMK : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_EmbeddedBeam_Plate_EpMK, TMXAssociatedParameterGroup)
};

class TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override {
    return "TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersConstructor";
  }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersOrganizer
    : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersOrganizer,
               TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions.
void StructMX_APG_Register_EmbeddedBeam_Plate_EpMK();

}  // namespace qvx
