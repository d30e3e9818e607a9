// Tree controllers: for one kind of classic material (a structural material
// class, or the model strategy of a soil) and one page of the material view,
// the groups and parameter rows the classic material tree shows. Each
// controller builds its definition once, when it is made, and hands the same
// definition to every tree it drives.
//
// The registry picks, among the registered controllers of a page's class, the
// one whose supported class is the nearest ancestor of the material's (its
// tree target object's) class; on a tie the one registered first.
//
//   class TMyController : public TNonSoilTreeController {
//     QVX_ASSOCIATION_CLASS(TMyController, TNonSoilTreeController)
//   public:
//     TMyController() { AddGroup(TreeDefinition(), "Material set")->AddIntrinsicProperty(ParameterName(ppName), -1); }
//     const ClassInfo* SupportedMaterialClass() const override { return &TMatAnchor2D::StaticClassType(); }
//   };
//   TMaterialTreeControllers::RegisterMaterialTreeController(std::make_unique<TMyController>());
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/views/classic/MaterialTreeDefinition.h"

namespace qvx {

class TMaterialTree;
class TQvxObject;

class TMaterialTreeController : public TAssociation {
  QVX_ASSOCIATION_CLASS(TMaterialTreeController, TAssociation)

public:
  // The root group with the caption, level 0, not advanced.
  explicit TMaterialTreeController(const std::string& ARootCaption = std::string());
  ~TMaterialTreeController() override;

  // The parent steps from AClass up to SupportedMaterialClass; -1 when it does not derive from it.
  int GetSupportLevel(const ClassInfo* AClass) const override;
  // The class of classic material, or of soil strategy, served; none here.
  virtual const ClassInfo* SupportedMaterialClass() const { return nullptr; }
  // The columns of trees of this controller; none here.
  virtual TMaterialColumnsDefinition* ColumnsDefinition() const { return nullptr; }

  TTreeDefinitionGroup* TreeDefinition() const { return FRoot.get(); }
  // The root's caption, untranslated.
  std::string GetRootCaption() const;
  std::string RootCaption() const { return GetRootCaption(); }
  // Shows the definition in the tree: its nodes replaced by every row
  // expanded, then the rows no shown material publishes hidden.
  void SetMaterialTree(TMaterialTree* Value);

  // The name under which a classic material publishes the parameter.
  static std::string ParameterName(TMatPropKind AMatPropKind);

protected:
  std::unique_ptr<TTreeDefinitionGroup> FRoot;
};

// Structural materials; root "Mechanical".
class TNonSoilTreeController : public TMaterialTreeController {
  QVX_ASSOCIATION_CLASS(TNonSoilTreeController, TMaterialTreeController)

public:
  TNonSoilTreeController() : TNonSoilTreeController("Mechanical") {}
  explicit TNonSoilTreeController(const std::string& ARootCaption) : TMaterialTreeController(ARootCaption) {}
  const ClassInfo* SupportedMaterialClass() const override;
  TMaterialColumnsDefinition* ColumnsDefinition() const override { return StandardMaterialColumnsDefinition(); }
};

// Soil model strategies; the pages give the root caption.
class TSoilTreeController : public TMaterialTreeController {
  QVX_ASSOCIATION_CLASS(TSoilTreeController, TMaterialTreeController)

public:
  explicit TSoilTreeController(const std::string& ARootCaption = std::string())
      : TMaterialTreeController(ARootCaption) {}
  const ClassInfo* SupportedMaterialClass() const override;
  TMaterialColumnsDefinition* ColumnsDefinition() const override { return StandardMaterialColumnsDefinition(); }
};

// The parameterless constructors give the page's caption and rows.
#define QVX_SOIL_PAGE_CONTROLLER(Name)                                                    \
  class Name : public TSoilTreeController {                                               \
    QVX_ASSOCIATION_CLASS(Name, TSoilTreeController)                                      \
                                                                                          \
  public:                                                                                 \
    Name();                                                                               \
    explicit Name(const std::string& ARootCaption) : TSoilTreeController(ARootCaption) {} \
  };
QVX_SOIL_PAGE_CONTROLLER(TSoilGeneralTreeController)
QVX_SOIL_PAGE_CONTROLLER(TSoilParametersTreeController)
QVX_SOIL_PAGE_CONTROLLER(TSoilInterfacesTreeController)
QVX_SOIL_PAGE_CONTROLLER(TSoilInitialTreeController)
QVX_SOIL_PAGE_CONTROLLER(TSoilFlowParametersTreeController)
QVX_SOIL_PAGE_CONTROLLER(TSoilThermalParametersTreeController)
QVX_SOIL_PAGE_CONTROLLER(TSoilContactTreeController)
#undef QVX_SOIL_PAGE_CONTROLLER

class TNonSoilThermalParametersTreeController : public TNonSoilTreeController {
  QVX_ASSOCIATION_CLASS(TNonSoilThermalParametersTreeController, TNonSoilTreeController)

public:
  // "Thermal" with the thermal rows of every structural material.
  TNonSoilThermalParametersTreeController();
  explicit TNonSoilThermalParametersTreeController(const std::string& ARootCaption)
      : TNonSoilTreeController(ARootCaption) {}
};

// The registry; it owns the registered controllers (one per class).
class TMaterialTreeControllers : public TClassObjectAssociations<TMaterialTreeControllers> {
public:
  // Exception "An association object of type \"%s\" has already been
  // registered" for a second controller of a class.
  static TMaterialTreeController* RegisterMaterialTreeController(
      std::unique_ptr<TMaterialTreeController> AMaterialTreeController);
  // The best-fitting controller that is an instance of the mandatory ancestor
  // (any with none); fitness 0 at once, else the smallest, the earliest on a
  // tie; null when none fits. Nothing is cached.
  static TMaterialTreeController* GetAssociatedObjectByClass(const ClassInfo* AAssociatedObjectClass,
                                                             const ClassInfo* AMandatoryAncestorClass);
  // The same for the target object's class; null for no object.
  static TMaterialTreeController* GetAssociatedObjectFor(TQvxObject* ATargetObject,
                                                         const ClassInfo* AMandatoryAncestorClass);
  // Every fitting controller in registration order, a later one replacing the
  // first listed one whose class is a strict ancestor of its own.
  static std::vector<TMaterialTreeController*> GetAssociatedObjectListByClass(const ClassInfo* AAssociatedObjectClass,
                                                                              const ClassInfo* AMandatoryAncestorClass);
  static std::vector<TMaterialTreeController*> GetAssociatedObjectListFor(TQvxObject* ATargetObject,
                                                                          const ClassInfo* AMandatoryAncestorClass);
  // Every registered controller that is an instance of the class, in registration order.
  static std::vector<TMaterialTreeController*> GetAssociatedObjectList(const ClassInfo* AAncestorClass);
};

}  // namespace qvx
