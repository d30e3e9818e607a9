// The property editors' controls as Qt widgets. Text, colour and numeric
// editors sit on a panel with a 1-pixel frame in RGB (0, 120, 215); the Boolean
// editor is a tristate check box on such a panel (grey: various values); lists
// are a non-editable combo box of 16 rows whose popup is as wide as its widest
// item (+15, at most 500 pixels). A line edit masks a password, a text box
// takes no Enter, and a value edit with a text that is no number takes the
// focus back with its text selected instead of showing an error box.
#pragma once

#include "materials/views/editors/IPEditorControl.h"

class QWidget;

namespace qvx {

// Installs the Qt controls as the editors' control factory (the parent handed
// to the editors is a QWidget*); answers the factory before.
TIPEditorControlFactory InstallQtIPEditorControls();
// The control's outermost widget (the panel, or the widget itself); null for a control of another kind.
QWidget* IPEditorRootWidget(IIPEditorControl* AControl);
// The widget that takes the input.
QWidget* IPEditorInputWidget(IIPEditorControl* AControl);

}  // namespace qvx
