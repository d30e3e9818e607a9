// Which tabs a MaterialX material is edited in: one controller per material
// class and thermal flag lists the tabs (caption and the derived property
// collection each shows), and the registry hands out the best fitting
// controller for a class and a flag (the material's own class first, nearer
// ancestors before farther ones, the matching flag before the other; the
// earliest registered wins a tie).
//
//   const TMaterialXEditorController* c =
//       TMaterialXEditorControllerRegistry::GetControllerFor(&TQvxCableMaterialX::StaticClassType(), true);
//   c->EditorData(1).TabCaption    // "Mechanical"
#pragma once

#include <string>
#include <vector>

#include "core/Associations.h"

namespace qvx {

class TMXPropertyCollectionClass;
class TQvxMaterialX;
class TQvxMaterialXClass;

// One tab.
struct TMaterialEditorData {
  TMaterialEditorData(std::string ATabCaption, const TMXPropertyCollectionClass* ARootPropertyCollectionClass)
      : TabCaption(std::move(ATabCaption)), RootPropertyCollectionClass(ARootPropertyCollectionClass) {}
  std::string TabCaption;  // translated
  const TMXPropertyCollectionClass* RootPropertyCollectionClass;
};

class TMaterialXEditorControllerRegistry
    : public TTOARObject<TMaterialXEditorControllerRegistry, const TQvxMaterialXClass*, bool> {
public:
  // The registered controller that fits best; null when none applies.
  static const class TMaterialXEditorController* GetControllerFor(const TQvxMaterialXClass* AMaterialClass,
                                                                  bool AIsThermal);
  // The eight controllers, in their order (once).
  static void RegisterControllers();
  // Frees the registered controllers.
  static void UnregisterControllers();
};

class TMaterialXEditorController : public TMaterialXEditorControllerRegistry::TAssociationObject {
public:
  std::string ClassName() const override { return "TMaterialXEditorController"; }
  // 0 for its own class and flag, 1 with the other flag; d + 2 for a class d
  // steps below its own (d + 102 with the other flag); -1 for other classes.
  int GetSupportLevel(const TQvxMaterialXClass* AMaterialClass, bool AIsThermal) const override;
  virtual const TQvxMaterialXClass* GetMaterialClass() const = 0;
  virtual bool GetIsThermal() const = 0;

  // ERangeError "Range check error" outside 0 .. EditorDataCount - 1.
  const TMaterialEditorData& EditorData(int AIndex) const;
  int EditorDataCount() const { return static_cast<int>(FEditorDataCollection.size()); }

  // A controller of the class with its tabs filled.
  template <class T>
  static T* Create() {
    T* controller = new T();
    static_cast<TMaterialXEditorController*>(controller)->InitializeEditorData();
    return controller;
  }

protected:
  TMaterialXEditorController() = default;
  virtual void InitializeEditorData() = 0;
  void AddEditorData(const std::string& ATabCaption, const TMXPropertyCollectionClass& AClass);

private:
  std::vector<TMaterialEditorData> FEditorDataCollection;
};

// The controller of the material in this program: its class, and thermal tabs
// where the material client offers thermal properties (two-dimensional projects).
const TMaterialXEditorController* GetMaterialEditorController(const TQvxMaterialX* AMaterial);

}  // namespace qvx
