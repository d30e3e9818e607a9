// The developer menu ("&Develop") of a result view window: diagnostics for the
// people who build the program. It shows only with the hidden toggle
// VISTAR_SHOW_DEVELOP_MENU. Built here: the test exception, the structures as
// text, the clipboard tables of the contour types, the result preparation of
// every contour type in turn and the histograms (values of the view, node
// influences of the mesh). Items whose forms or exporters this program lacks
// are not offered. Files go into DeveloperExportFolder (DevelopMenuRules.h).
//
//   TDevelopMenus develop(view, project);
//   develop.FillMenus(developEntry);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "project/GlobalDataModelDefinitions.h"

class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class QTableWidget;
class QTreeWidget;

namespace qvx {

class TFrmVisualization;
class TDisplayManDialog;
class TDisplayManager;
class TGridResultSizeDialog;
class THistogramDialog;
class TPhaseTreeDialog;
class TPhaseDataList;
class TQtMenuEntry;
class TVistarProjectManager;

// The "Histogram" window: the values in equal bins as bars, modal.
class TFormHistogram : public QDialog {
public:
  TFormHistogram(QWidget* AParent, std::vector<double> AValues, const std::string& ACaption);
  ~TFormHistogram() override;
  const THistogramDialog& Model() const { return *FModel; }

private:
  void ShowBins();

  std::unique_ptr<THistogramDialog> FModel;
  QChartView* FChart = nullptr;
};

// The "Grid results" window: per axis the offset, step and number of points of the result grid; a step
// changes its point count and a count its step; modal.
class TGridResultSizeForm : public QDialog {
public:
  TGridResultSizeForm(QWidget* AParent, TGridResultSizeDialog& AModel);
  QTableWidget* Grid() const { return FGrid; }
  QLabel* TotalPoints() const { return FTotal; }
  // The cell of row and column 1 (offset), 2 (step) or 3 (points) as the user typed it.
  void EditCell(int ARow, int AColumn, double AValue);

private:
  void ShowModel();

  TGridResultSizeDialog& FModel;
  QTableWidget* FGrid = nullptr;
  QLabel* FTotal = nullptr;
  bool FShowing = false;
};

// The "Phase tree" window: the phases under the phases they start from; modal.
class TPhaseTreeForm : public QDialog {
public:
  TPhaseTreeForm(QWidget* AParent, const TPhaseDataList* APhases);
  ~TPhaseTreeForm() override;
  QTreeWidget* Tree() const { return FTree; }

private:
  std::unique_ptr<TPhaseTreeDialog> FModel;
  QTreeWidget* FTree = nullptr;
};

// The "Display view" window: every flag and option of a view's display manager as check boxes, the display
// types and the plot types; "Update" applies them and redraws the view. Not modal, owned by the view.
class TDisplayManForm : public QDialog {
public:
  TDisplayManForm(QWidget* AParent, std::unique_ptr<TDisplayManDialog> AModel, TDisplayManager& ADisplayManager);
  ~TDisplayManForm() override;
  TDisplayManDialog& Model() const { return *FModel; }
  QCheckBox* GeometryFlagBox(int AFlag) const { return FGeometryFlags.at(static_cast<std::size_t>(AFlag - 1)); }
  QCheckBox* ViewFlagBox(int AIndex) const { return FViewFlags.at(static_cast<std::size_t>(AIndex)); }
  QComboBox* DisplayTypes() const { return FDisplayTypes; }
  // The boxes into the model, then its Update (the manager changed, the view redrawn).
  void UpdateClick();

private:
  void ShowModel();

  std::unique_ptr<TDisplayManDialog> FModel;
  std::vector<QCheckBox*> FGeometryFlags;
  std::vector<QCheckBox*> FViewFlags;
  std::vector<QCheckBox*> FOptions;
  QComboBox* FDisplayTypes = nullptr;
  QComboBox* FPlotTypes = nullptr;
};

class TDevelopMenus {
public:
  TDevelopMenus(TFrmVisualization& AOwnerForm, TVistarProjectManager* AProjectManager);

  // Appends the items to the menu; the menu shows with the toggle.
  void FillMenus(TQtMenuEntry& AParentMenu);
  // The captions of the items offered, in order ("-" for separators).
  static std::vector<std::string> ItemCaptions();

  // Exception "Test if exception handling works".
  [[noreturn]] void RaiseTestException();
  // "structures.txt" in the export folder (its path; empty without a folder).
  std::string StructureToText();
  void ContourInMenu();
  void ContourOptions();
  void TestPrepareContourTypes();
  // The histograms, each modal over the view (its interaction suspended meanwhile).
  void Histogram();
  void NodeInfluencesHistogram(bool ACorner);
  // The hook's five files of the view's visible soil in the export folder (the folder; empty when nothing
  // was written: no hook, view or folder).
  std::string ExportVisibleContours();
  // The exports of the hooks, each into the export folder under the project file's name with the exporter's
  // extension (the file's path; empty when nothing was written: no hook, model, folder, or a model or view
  // the export does not apply to). STL and the dumps: 3D models only; the dumps: a view with a scalar result.
  std::string ExportStl();
  // The view's ray-tracer scene.
  std::string ExportPov();
  std::string DumpRaw() { return Dump(true); }
  std::string DumpDf3() { return Dump(false); }
  // The model's source as a code project (".cpp") titled with the project's description.
  std::string CodeExport();
  // With the view's leading contour type (for a 3D model's dump of its values).
  std::string ExportJson();
  // DeveloperExportFolder, else the project's folder.
  std::string ExportFolder() const;
  // The display-manager window over the view's display manager (made once, shown again later).
  TDisplayManForm* DisplayView();
  // The result grid of the view's display manager edited; OK stores it and redraws.
  void GridSize();
  void PhaseTree();
  // The name and unit of user parameter 1 of the project's second soil material (the answer is not shown).
  std::optional<std::pair<std::string, std::string>> TestMaterial();
  // The self tests' coverage report on the clipboard (the item shows once the self tests install it).
  void ResultUsedInUnittests();

private:
  std::string Dump(bool ARaw);
  // The export folder's file of the project's name with that extension (".stl"); empty without either.
  std::string ExportFileName(const std::string& AExtension) const;
  // The leading contour type of the view's image with a scalar result, else ctUndefined.
  TContourType ViewScalarContourType() const;
  void ShowHistogram(std::vector<double> AValues, const std::string& ACaption);

  TFrmVisualization& FOwnerForm;
  TVistarProjectManager* FProjectManager = nullptr;
  TDisplayManForm* FDisplayManForm = nullptr;  // a child of the view
};

}  // namespace qvx
