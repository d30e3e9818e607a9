// The force limits of elastoplastic anchors (with or without residual
// strength): the stored magnitudes "FMaxTens" and "FMaxComp" (force, at least 0,
// default 1e12: a limit never reached) and their derived interfaces, all in
// "Strength". No rules or relations. Depends on no other group.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

class TStructMX_APG_Anchor_Ep_EpRes : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Anchor_Ep_EpRes, TMXAssociatedParameterGroup)
};

class TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

class TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Anchor_Ep_EpRes_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

class TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Anchor_Ep_EpRes_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Anchor_Ep_EpRes();

}  // namespace qvx
