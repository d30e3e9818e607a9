// Form placement for widgets: a form's key is its object name (the form's
// class name, set by each form), its rectangle the normal geometry. Dialogs and
// tool windows keep their own size when restored.
#pragma once

#include <string>

#include "visualization/core/ViewServices.h"

class QWidget;

namespace qvx {

// Writes the form's normal rectangle and maximised state; false for no form or
// when the registry refuses.
bool SaveFormPlacement(QWidget* AForm, const std::string& ASuffix);
// Applies the stored placement (see ui/views/FormPlacement.h); without one the
// form is centred on its screen and the answer is false.
bool RestoreFormPlacement(QWidget* AForm, const std::string& ASuffix);

// The one rule for a top-level window's place: the user's stored placement when there is one (kept as far as the
// content allows), else the size its content asks (its size hint, so that no tab, combo text or spin box is
// clipped), centred over the main window on the main window's screen; always at most the screen's available area
// and wholly on it. From then on the placement is stored whenever the window is hidden or closed, so that it comes
// back at the size and place the user gave it. Call once the window is filled; false when nothing was stored.
bool PlaceTopLevelWindow(QWidget* AForm, const std::string& ASuffix = "");
// Escape closes the top-level window AForm, whichever of its parts has the focus (as Escape closes a dialog).
void CloseOnEscape(QWidget& AForm);

// A widget as the visualization core's forms hand it over.
class TQtFormReference : public TObject {
public:
  explicit TQtFormReference(QWidget* AWidget) : Widget(AWidget) {}
  std::string ClassName() const override { return "TQtFormReference"; }
  QWidget* Widget = nullptr;
};

// The visualization core's placement service over the two functions above; a
// form that is not a TQtFormReference is left where it is.
class TQtFormPlacement : public TFormPlacement_Abstract {
public:
  std::string ClassName() const override { return "TQtFormPlacement"; }
  void RestoreFormPlacement(TObject* AForm, const std::string& ASuffix) override;
  void SaveFormPlacement(TObject* AForm, const std::string& ASuffix) override;
};

}  // namespace qvx
