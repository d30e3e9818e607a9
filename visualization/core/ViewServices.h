// What the visualization core needs of the main window's views, which live in
// the user interface above it: the open views of a project with their
// visualization data, the stored views read from a file, and the window
// placement of the core's dialogs. The main window implements these and
// installs them at start-up; until then (and in tests without windows) there
// are none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace qvx {

class TProjectManager;
class TVisualizationData;

// One view window of the main window.
class TFrmMDIViewBase_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TFrmMDIViewBase_Abstract"; }
  virtual TVisualizationData* GetVisualizationData() const = 0;
};

// The open views of a project.
class TVistarViewList_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TVistarViewList_Abstract"; }
  virtual std::int32_t GetCount() const = 0;
  // The view at Index (0-based, below GetCount).
  virtual TFrmMDIViewBase_Abstract* GetViews(std::int32_t Index) const = 0;
};

// The stored views of a file.
class TStoredViewList_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TStoredViewList_Abstract"; }
  // Reads a UTF-8 XML file whose root's children are stored views and keeps
  // those whose visualization data loaded; shows "Unable to load the view
  // setting" (caption "View settings") when the file cannot be read.
  virtual void LoadFromFile(const std::string& AFileName, TProjectManager* AProjectManager) = 0;
};

// Window placement of dialogs, kept under the registry key FormPos.
class TFormPlacement_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TFormPlacement_Abstract"; }
  // Restores the form's placement (centred when none is stored).
  virtual void RestoreFormPlacement(TObject* AForm, const std::string& ASuffix) = 0;
  virtual void SaveFormPlacement(TObject* AForm, const std::string& ASuffix) = 0;
};

// The installed form placement (null until the user interface installs one);
// installing returns the previous one.
TFormPlacement_Abstract* GetFormPlacement();
std::unique_ptr<TFormPlacement_Abstract> SetFormPlacement(std::unique_ptr<TFormPlacement_Abstract> APlacement);

}  // namespace qvx
