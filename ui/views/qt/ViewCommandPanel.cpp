#include "ui/views/qt/ViewCommandPanel.h"

#include <utility>

namespace qvx {

namespace view_command_panel {

TViewCommandPanelFactory& Factory() {
  static TViewCommandPanelFactory factory;
  return factory;
}

}  // namespace view_command_panel

TViewCommandPanelFactory SetViewCommandPanelFactory(TViewCommandPanelFactory AFactory) {
  return std::exchange(view_command_panel::Factory(), std::move(AFactory));
}

const TViewCommandPanelFactory& ViewCommandPanelFactory() { return view_command_panel::Factory(); }

}  // namespace qvx
