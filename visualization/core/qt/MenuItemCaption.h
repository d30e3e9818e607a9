// The captions of menu items that carry the text markup ("u_x#", "σ'_1#").
// The action's own text is the caption's readable form ("ux", "σ'₁"): what
// every reader of plain text takes (the accessibility interface and so screen
// readers, tool tips, lookups by text). The caption as given stays on the
// action as the property "qvxMarkupCaption", and the property
// "qvxDrawFormattedText" asks the program's menu style to draw it formatted.
//
//   SetMenuItemCaption(*action, "σ'_1#");   // text "σ'₁", drawn with its subscript
//   MenuItemCaption(*action);               // "σ'_1#"
#pragma once

#include <QString>

#include <string>

class QAction;

namespace qvx {

inline constexpr const char* kMenuFormattedTextProperty = "qvxDrawFormattedText";
inline constexpr const char* kMenuMarkupCaptionProperty = "qvxMarkupCaption";

// A caption with markup becomes the action's readable text, kept as it stands on the markup property and drawn
// formatted; a caption without markup is the text alone (both properties cleared).
void SetMenuItemCaption(QAction& AAction, const std::string& ACaption);
// The caption an item was given: its markup caption, else its text.
QString MenuItemCaption(const QAction& AAction);

}  // namespace qvx
