// The shared group of the client geometry: the derived "ClientGeometry"
// (hidden, read-only, in "Global"), whether the hosting application works in 2D
// or 3D, asked of the material client on every read and never stored. Every
// soil material has it (through the collection of all soil materials), so do
// the structural ones; the 2D- and 3D-specific rules read it. No dependencies.
#pragma once

#include "materials/framework/core/CommonMaterialXParametersConstructor.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TCommonMX_APG_ClientGeometry : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCommonMX_APG_ClientGeometry, TMXAssociatedParameterGroup)
};

class TCommonMX_APG_ClientGeometry_DerivedParametersConstructor : public TCMXParametersConstructor {
public:
  using TCMXParametersConstructor::TCMXParametersConstructor;
  std::string ClassName() const override { return "TCommonMX_APG_ClientGeometry_DerivedParametersConstructor"; }

protected:
  // "ClientGeometry": the client's geometry (ECommonMaterialXDerivedParametersConstructor
  // "Unknown client geometry type %s" for a client without one), no setter.
  void DoInitializeDeclarations() override;
};

class TCommonMX_APG_ClientGeometry_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TCommonMX_APG_ClientGeometry_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// The derived constructor (without reference), then the derived organizer.
void CommonMX_APG_Register_ClientGeometry();

}  // namespace qvx
