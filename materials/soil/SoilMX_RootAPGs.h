// The root groups of the soil models: one per supported value of
// TMXSoil_MaterialModel, each naming the groups a material of that model
// consists of (without the inherited list, no companions).
// RegisterSoilRootGroups binds them to their models, in this order: 1 to 15,
// 100, then 0 (no model); the placeholder values 16 to 99 get none, so a
// material of such a value finds no root group. The root of mxsmmUBC3DQLM is
// TSoilMX_RootAPG_UBC3DPLM; the older type name "SoilMX_RootAPG_UBC3DQLM" is
// registered as a name of it, so that files naming either open.
#pragma once

#include <utility>
#include <vector>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/soil/SoilMXGroupPattern.h"

namespace qvx {

class TSoilMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_LinearElastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_LinearElastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_MohrCoulomb : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_MohrCoulomb, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_HardeningSoil : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_HardeningSoil, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_HSSmall : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_HSSmall, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_SoftSoil : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_SoftSoil, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_SoftSoilCreep : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_SoftSoilCreep, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_JointedRock : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_JointedRock, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_ModifiedCamClay : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_ModifiedCamClay, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_NGIADP : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_NGIADP, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_HoekBrown : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_HoekBrown, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_SOInviscid : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_SOInviscid, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_SOViscid : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_SOViscid, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_Concrete : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_Concrete, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_UBC3DPLM : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_UBC3DPLM, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_UDCAMS : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_UDCAMS, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

class TSoilMX_RootAPG_UserDefined : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TSoilMX_RootAPG_UserDefined, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// The bindings in registration order: (model, root group).
const std::vector<std::pair<TMXSoil_MaterialModel, TMXAPGClassRef>>& SoilRootGroupBindings();

// Binds every root to its model (TMaterialXRegisters_Soil::RegisterSoilToList),
// in the order of SoilRootGroupBindings, and registers the older type name of
// the UBC3D root once.
void RegisterSoilRootGroups();

}  // namespace qvx
