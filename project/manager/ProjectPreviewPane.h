// What the preview pane of the project-open dialog shows: a picture with its
// caption, or a panel text ("No preview available", "Not a Quelto project
// file"). The window that draws it reads this state; no GUI type appears here.
#pragma once

#include <string>

namespace qvx {

class TGraphic;

class TProjectPreviewPane {
public:
  // Texts translated on creation; no picture, empty caption.
  TProjectPreviewPane();

  // Shows AGraphic (the window copies it; null shows none: the panel then reads
  // "No preview available" and the caption is emptied).
  void SetPreview(const TGraphic* AGraphic);
  // No picture, and the panel reads "Not a Quelto project file".
  void InitializePreview();

  // The picture last set (not owned; the window copies it when it changes).
  const TGraphic* LastSetPreview() const { return FLastSetPreview; }
  // The image is shown exactly while a picture is set.
  bool ImageVisible() const { return FImageVisible; }
  const std::string& PanelText() const { return FPanelText; }
  const std::string& PreviewCaption() const { return FPreviewCaption; }
  void SetPreviewCaption(const std::string& AValue) { FPreviewCaption = AValue; }

private:
  const TGraphic* FLastSetPreview = nullptr;  // not owned
  bool FImageVisible = false;
  std::string FPanelText;
  std::string FPreviewCaption;
};

}  // namespace qvx
