// The two panes of the project-open dialog: the preview of the selected phase
// or project (TFrmProjectPreview, over TProjectPreviewPane) and the list of the
// selected project's phases and, on request, their steps (TFrmProjectListView,
// over TProjectPhaseList). The dialog puts the preview right of its file list
// and the phase list below it.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class TGraphic;
class TProjectLoader_Abstract;
class TProjectPhaseList;
class TProjectPreviewPane;
struct TPhaseListNode;

class TFrmProjectPreview : public QWidget {
public:
  explicit TFrmProjectPreview(QWidget* AParent);
  ~TFrmProjectPreview() override;

  TProjectPreviewPane& Pane() { return *FPane; }
  // Shows what the pane holds now (its picture, caption and panel text).
  void Refresh();
  QLabel* PreviewImage() const { return FPreviewImage; }
  QLabel* PanelText() const { return FPnlPreview; }
  QLabel* PhaseCaption() const { return FLabelPhaseCaption; }

private:
  std::unique_ptr<TProjectPreviewPane> FPane;
  QLabel* FLabelPhaseCaption = nullptr;
  QLabel* FPreviewImage = nullptr;
  QLabel* FPnlPreview = nullptr;
  const void* FShownGraphic = nullptr;
};

class TFrmProjectListView : public QWidget {
public:
  TFrmProjectListView(QWidget* AParent, bool AShowSteps, TFrmProjectPreview* APreview);
  ~TFrmProjectListView() override;

  // Lists the loader's phases (none: an empty list); errors of the loader leave the list empty.
  void LoadList(TProjectLoader_Abstract* AProjectLoader);
  void Clear();
  // The step or phase to open for the focused node (empty for none).
  std::string GetStep();
  TProjectPhaseList& PhaseList() { return *FPhaseList; }
  QTreeWidget* Tree() const { return FVirtualStringTree; }

private:
  void Rebuild();
  void AddNode(QTreeWidgetItem* AParent, TPhaseListNode& ANode);
  TPhaseListNode* NodeOf(const QTreeWidgetItem* AItem) const;

  std::unique_ptr<TProjectPhaseList> FPhaseList;
  TFrmProjectPreview* FPreview = nullptr;
  QTreeWidget* FVirtualStringTree = nullptr;
  bool FRebuilding = false;
};

// A phase's or project's picture as the preview shows it: PNG, BMP and JPEG as Qt decodes them, a metafile
// (enhanced or Windows) by its outlines and fills on white (320 x 240), the project database's picture as its
// word on white; null for bytes that draw nothing.
QImage PreviewImageOf(const TGraphic& AGraphic);

}  // namespace qvx
