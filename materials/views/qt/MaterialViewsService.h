// What the model-information tables ask of the material views without linking
// them: the "Material sets" forms (the framework's materials one at a time or a
// group side by side; the classic materials the same two ways), the classic
// material client's dimension and flow switches, and the display-units pop-up.
// The material views fill the service once the Qt application exists
// (initializeMaterialViewsQt); an operation left empty does nothing (a form
// opener gives null). Every form opened is modeless, stays on top and frees
// itself when closed; it works on its own copy of the units, read-only.
//
//   if (const auto& show = MaterialViewsService().ShowMaterialX) show(owner, model->MaterialXList(), &units);
#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace qvx {

class TQvxMaterialList_Virtual;
class TQvxMaterialXList_Virtual;
class TSystemOfUnits;

// The display-units pop-up: per quantity the units of the presentation
// units, and the way back to the project's units.
class IDisplayUnitsSelector {
public:
  virtual ~IDisplayUnitsSelector() = default;
  // The units the menu changes, those it goes back to (neither owned), and what runs after every change.
  virtual void Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
                    std::function<void()> AOnChange) = 0;
  // Checks the current units and shows the menu at the screen position.
  virtual void PopUp(int AX, int AY) = 0;
};

struct TMaterialViewsService {
  // The forms over the project's framework materials (a list of another kind opens nothing).
  std::function<QWidget*(QWidget* AOwner, TQvxMaterialXList_Virtual* AMaterials, const TSystemOfUnits* AUnits)>
      ShowMaterialX;
  std::function<QWidget*(QWidget* AOwner, TQvxMaterialXList_Virtual* AMaterials, const TSystemOfUnits* AUnits)>
      ShowMultiMaterialX;
  // The forms over the project's classic materials.
  std::function<QWidget*(QWidget* AOwner, TQvxMaterialList_Virtual* AMaterials, const TSystemOfUnits* AUnits)>
      ShowClassicMaterialSets;
  std::function<QWidget*(QWidget* AOwner, TQvxMaterialList_Virtual* AMaterials, const TSystemOfUnits* AUnits)>
      ShowClassicMultiMaterials;
  // The classic material client's model dimension and flow permission, set before a form opens.
  std::function<void(bool AIs3D)> SetMaterialClientIs3D;
  std::function<void(bool AAllow)> SetMaterialClientAllowFlow;
  // A new display-units pop-up, owned by the caller (the main form makes one only with
  // VISTAR_SHOW_UNIT_SELECTOR on).
  std::function<std::unique_ptr<IDisplayUnitsSelector>()> CreateDisplayUnitsSelector;
};

// The program's one service.
inline TMaterialViewsService& MaterialViewsService() {
  static TMaterialViewsService service;
  return service;
}

}  // namespace qvx
