/*
 * Keeps the picture, its visibility and the panel text consistent for the window to read.
 */
#include "project/manager/ProjectPreviewPane.h"

#include "core/Translate.h"

namespace qvx {

TProjectPreviewPane::TProjectPreviewPane() : FPanelText(TranslateText("No preview available")) {}

void TProjectPreviewPane::SetPreview(const TGraphic* AGraphic) {
  FImageVisible = AGraphic != nullptr;
  if (!AGraphic) {
    FPanelText = TranslateText("No preview available");
    FPreviewCaption.clear();
  }
  FLastSetPreview = AGraphic;
}

void TProjectPreviewPane::InitializePreview() {
  // Must come first, since it sets the panel text that the next line replaces.
  SetPreview(nullptr);
  FPanelText = TranslateText("Not a Quelto project file");
  FImageVisible = false;
}

}  // namespace qvx
