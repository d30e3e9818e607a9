// The manipulator list of a view window: filled once, when the view is made,
// with the mouse tools of the view's kind (ManipulatorSetTools) in their
// order, each made for the view's data and wired to the view's handlers; then
// the first, the reset button, is made the active one.
//
// Every tool has a creator. The navigation, zoom, selection, scan-line,
// measuring, hint and ruler tools are the main window's own; the centre-line
// tools come with their subsystem (SetManipulatorCreator), and a tool without
// a creator is left out of the list.
#pragma once

#include <functional>
#include <memory>

#include "ui/views/ViewFactoryRules.h"

namespace qvx {

class TFrmVisualization;
class TManipulatorBase;

using TManipulatorCreator = std::function<std::unique_ptr<TManipulatorBase>(TFrmVisualization& AView)>;
// Installs the tool's creator (an empty one removes it); returns the one before.
TManipulatorCreator SetManipulatorCreator(TManipulatorTool ATool, TManipulatorCreator ACreator);
bool HasManipulatorCreator(TManipulatorTool ATool);

// Fills the view's empty manipulator list and makes its default tool active.
void BuildManipulatorList(TFrmVisualization& AView);
// Makes, wires and appends one tool; false when it has no creator.
bool CreateManipulator(TFrmVisualization& AView, TManipulatorTool ATool);

// True, doing nothing, while the project's interpreter is busy; else the list's
// first tool of the kind becomes active (false when it has none).
bool ActivateManipulatorUnlessBusy(TFrmVisualization& AView,
                                   const std::function<bool(const TManipulatorBase&)>& AIsOfKind);

}  // namespace qvx
