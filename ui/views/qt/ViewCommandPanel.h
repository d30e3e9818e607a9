// The command line in a view window: the window keeps a panel below its plot
// and has the command line's Qt side (which lies above the views) make what
// goes in it, through the factory that side installs at start-up.
#pragma once

#include <functional>

class QWidget;

namespace qvx {

class TProjectManager;

// The panel's content for a view of the project, a child of AParent; null
// when there is nothing to show.
using TViewCommandPanelFactory = std::function<QWidget*(QWidget* AParent, TProjectManager* AProject)>;

// Installs a factory (an empty one removes it) and answers the one before.
TViewCommandPanelFactory SetViewCommandPanelFactory(TViewCommandPanelFactory AFactory);
const TViewCommandPanelFactory& ViewCommandPanelFactory();

}  // namespace qvx
