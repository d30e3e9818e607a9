// The out-of-plane spacing of discrete structures: "LSpacing" (a length,
// 10000 when made, in "Properties"), shown in 2D models only. Depends on
// TCommonMX_APG_ClientGeometry.
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// Holds no data itself: the companions below carry the declarations, placements and visibility,
// and StructMX_APG_Register_Spacing attaches them to this class.
class TStructMX_APG_Spacing : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TStructMX_APG_Spacing, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// Takes name, limits and starting value from one table row in the .cpp, so changes belong there.
class TStructMX_APG_Spacing_PersistentParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  // A literal, so renaming the class means changing this string too.
  std::string ClassName() const override { return "TStructMX_APG_Spacing_PersistentParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Receives the constructor it refers to through the inherited constructors, and adds only an
// interface for "LSpacing".
class TStructMX_APG_Spacing_DerivedParametersConstructor : public TStructMXParametersConstructor {
public:
  using TStructMXParametersConstructor::TStructMXParametersConstructor;
  std::string ClassName() const override { return "TStructMX_APG_Spacing_DerivedParametersConstructor"; }

protected:
  void DoInitializeDeclarations() override;
};

// Places the parameter from the same row that declares it, so the two cannot drift apart.
class TStructMX_APG_Spacing_PersistentParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Spacing_PersistentParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Uses its own small placement table, which has to be kept in step with the stored row.
class TStructMX_APG_Spacing_DerivedParametersOrganizer : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TStructMX_APG_Spacing_DerivedParametersOrganizer, TMXAssociatedParameterGroupOrganizer)

public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
};

// Overrides visibility only; whether the value can be edited is left to the base class.
class TStructMX_APG_Spacing_IPConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TStructMX_APG_Spacing_IPConfigGroup, TMXIPConfigurationGroup)

public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override;
};

// Registers the group's companions and relations.
void StructMX_APG_Register_Spacing();

}  // namespace qvx
