// The tree controllers of the classic soil materials, chosen by the soil's
// model strategy: the pages shared by every model ("General", "Initial",
// "Groundwater", "Thermal", "Contact"), one "Parameters" controller per model
// (a refined model's controller extends its parent's definition) and four
// "Interfaces" controllers. Their rows are tables (StructuralTreeControllers.h).
//
//   RegisterSoilTreeControllers();   // after the structural ones, once
#pragma once

#include "materials/views/classic/MaterialTreeControllers.h"

namespace qvx {

#define QVX_SOIL_TREE_CONTROLLER(Name, Parent)                \
  class Name : public Parent {                                \
    QVX_ASSOCIATION_CLASS(Name, Parent)                       \
                                                              \
  public:                                                     \
    Name();                                                   \
    const ClassInfo* SupportedMaterialClass() const override; \
  };
QVX_SOIL_TREE_CONTROLLER(TLinearElasticParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TMohrCoulombParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TSoftSoilParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TSoftSoilCreepParametersTreeController, TSoftSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TSekiguchiOhtaParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TSekiguchiOhtaEVPParametersTreeController, TSekiguchiOhtaParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(THardeningSoilParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(THardeningSoilSmallStrainParametersTreeController, THardeningSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TModifiedCamClayParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TJointedRockParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TAnisotropicShearStrengthTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TUDCAMSimplifiedTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(THoekBrownParametersTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TConcreteTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TUBC3DQLMTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TUserDefinedTreeController, TSoilParametersTreeController)
QVX_SOIL_TREE_CONTROLLER(TCommonSoilInterfacesTreeController, TSoilInterfacesTreeController)
QVX_SOIL_TREE_CONTROLLER(TModifiedCamClayInterfacesTreeController, TSoilInterfacesTreeController)
QVX_SOIL_TREE_CONTROLLER(TSekiguchiOhtaInterfacesTreeController, TSoilInterfacesTreeController)
QVX_SOIL_TREE_CONTROLLER(TUserDefinedInterfacesTreeController, TSoilInterfacesTreeController)
#undef QVX_SOIL_TREE_CONTROLLER

// The soil controllers in the order of the selection, the shared pages among them.
void RegisterSoilTreeControllers();

}  // namespace qvx
