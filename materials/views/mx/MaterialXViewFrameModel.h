// What the MaterialX view frame shows, without widgets: one tab per entry of
// the material's editor controller (built again only when the controller
// changes), the active tab, and per tab a snapshot of the values last seen, so
// that a tab whose values changed while another was shown gets a " *" mark.
// The Qt frame (materials/views/qt/QtMaterialXViewFrame.h) puts a page and a
// property tree on each tab and follows NextObservable.
//
//   TMaterialXViewFrameModel frame;
//   frame.SetMaterial(clay, GetMaterialEditorController(clay));   // tabs of a soil
//   frame.Next();                                                   // the next tab, circular
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "materials/framework/commands/MaterialXValues.h"

namespace qvx {

class TMaterialXEditorController;
class TMXPropertyCollectionClass;
class TQvxMaterialX;
class TQvxMaterialXList;
class TQvxMaterialXListOfSameType;

// A tab's caption and its modified mark.
class TTabSheetWithModifiedProperty {
public:
  explicit TTabSheetWithModifiedProperty(std::string ACaption) : FCaption(std::move(ACaption)) {}
  const std::string& Caption() const { return FCaption; }
  // The caption loses every "*" and the blanks around them; " *" is appended when modified.
  void SetModified(bool AValue);
  bool Modified() const { return FModified; }

private:
  std::string FCaption;
  bool FModified = false;
};

class TMaterialXViewFrameModel {
public:
  struct TTab {
    std::unique_ptr<TTabSheetWithModifiedProperty> Sheet;
    const TMXPropertyCollectionClass* CollectionClass = nullptr;
    std::string Name;  // the caption without blanks
    std::unique_ptr<TMaterialXParameterValueDict> CurrentState;
    std::unique_ptr<TMaterialXParameterValueDict> LastSeenState;
  };

  TMaterialXViewFrameModel();
  ~TMaterialXViewFrameModel();
  TMaterialXViewFrameModel(const TMaterialXViewFrameModel&) = delete;
  TMaterialXViewFrameModel& operator=(const TMaterialXViewFrameModel&) = delete;

  // Nothing when AMaterial is already the first material shown; without
  // material or controller everything is cleared.
  void SetMaterial(TQvxMaterialX* AMaterial, const TMaterialXEditorController* AController);
  // The materials of the list with exactly the first one's class; a null or empty list changes nothing.
  void SetMaterials(TQvxMaterialXList* AMaterials, const TMaterialXEditorController* AController);
  // Clears tabs, snapshots, the materials and the controller.
  void Clear();

  const TQvxMaterialXListOfSameType* Materials() const { return FMaterials.get(); }
  const TMaterialXEditorController* Controller() const { return FController; }
  int TabCount() const { return static_cast<int>(FTabs.size()); }
  const TTab& Tab(int AIndex) const { return FTabs.at(static_cast<std::size_t>(AIndex)); }
  // The page control shows only with a tab.
  bool PageControlVisible() const { return !FTabs.empty(); }
  // How often the tabs were built (a change of controller builds them).
  int TabBuilds() const { return FTabBuilds; }

  int ActiveTab() const { return FActiveTab; }
  // The page change: the new tab's last-seen values become its current ones, its mark goes.
  void SetActiveTab(int AIndex);
  void Next();
  void Previous();
  bool NextVisible() const { return FTabs.size() > 1; }
  bool NextEnabled() const { return FActiveTab >= 0 && FActiveTab < TabCount() - 1; }
  bool PreviousVisible() const { return NextVisible(); }
  bool PreviousEnabled() const { return FActiveTab > 0; }
  // Told whenever the tab situation changes.
  TObservable& NextObservable() { return FNextObservable; }

  // After values changed: fresh snapshots; the tabs not shown are marked when theirs differ from the last seen.
  void UpdateTabCaptions();
  // The first tab whose collection (of the first material) has the property,
  // or one of its aliases, published and writable; -1 when none. AFoundName:
  // the name it was found under.
  int FindTabOfIP(const std::string& AIPName, std::string& AFoundName) const;

private:
  void showMaterials(std::unique_ptr<TQvxMaterialXListOfSameType> AMaterials,
                     const TMaterialXEditorController* AController);
  void buildTabs();
  std::unique_ptr<TMaterialXParameterValueDict> snapshotOf(const TTab& ATab) const;

  std::unique_ptr<TQvxMaterialXListOfSameType> FMaterials;
  const TMaterialXEditorController* FController = nullptr;
  std::vector<TTab> FTabs;
  int FActiveTab = -1;
  int FTabBuilds = 0;
  TObservable FNextObservable;
};

}  // namespace qvx
