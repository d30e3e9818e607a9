// The classic material views without their widgets: which pages a material
// gets (one tree controller class per page, by the material's kind, the
// model's dimension and the material-point mode), the pages' component names,
// and the view's page state: captions with their modified marks (" *"), the
// active page, Next and Previous (wrapping) and the observable a form's Next
// button follows. The Qt frames (materials/views/qt/QtMaterialViews.h) hold
// one TMaterialViewModel each.
//
//   auto classes = TStandardMaterialViewCreators::PageControllerClasses(material);
//   TMaterialViewModel model(classes);
//   model.SetCaption(0, "General");
//   model.MarkModified(2);              // an inactive page: "Flow *"
//   model.Next();                       // page 1; the observable is told
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "runtime/ClassInfo.h"

namespace qvx {

class TQvxMaterial;

class TStandardMaterialViewCreators {
public:
  // The page controller classes of the material, in page order; none for null.
  static std::vector<const ClassInfo*> PageControllerClasses(const TQvxMaterial* AMaterial, bool AIs3D, bool AIsMPM);
  // The same with the installed classic material client's dimension and material-point mode (3D, no
  // material points without a client).
  static std::vector<const ClassInfo*> PageControllerClasses(const TQvxMaterial* AMaterial);
  // A controller class name made a component name: "<", "." and "," become "_", blanks and ">" go.
  static std::string PageComponentName(const std::string& AControllerClassName);
};

// A tab's caption and its modified mark: modified when the first "*" is the last character.
bool CaptionIsModified(const std::string& ACaption);
// The caption with the mark set (" *" appended) or taken (the last character removed, trimmed).
std::string CaptionWithModified(const std::string& ACaption, bool AModified);

class TMaterialViewModel {
public:
  // One page per class; page 0 active. At least one class is expected (an empty view has no active page).
  explicit TMaterialViewModel(std::vector<const ClassInfo*> AControllerClasses);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  const ClassInfo* ControllerClass(int APage) const { return FPages.at(static_cast<std::size_t>(APage)).Class; }
  // The page-control view: more than one page.
  bool IsPageControlView() const { return PageCount() > 1; }
  // The caption shown, with its mark.
  std::string Caption(int APage) const { return FPages.at(static_cast<std::size_t>(APage)).Caption; }
  // A new caption (a material shown again): its mark is taken.
  void SetCaption(int APage, const std::string& ACaption);
  bool Modified(int APage) const { return CaptionIsModified(Caption(APage)); }
  // The mark of an inactive page in the page-control view; the active page is never marked.
  void MarkModified(int APage);

  int ActivePage() const { return FActivePage; }
  // Showing a page takes its mark; the observable is told when the page changes.
  void SetActivePage(int APage);
  bool NextVisible() const { return IsPageControlView(); }
  bool PreviousVisible() const { return IsPageControlView(); }
  bool NextEnabled() const { return FActivePage < PageCount() - 1; }
  bool PreviousEnabled() const { return FActivePage > 0; }
  // The next or previous page, wrapping around; the observable is told.
  void Next();
  void Previous();
  TObservable& NextObservable() { return *FNextObservable; }

private:
  struct TPage {
    const ClassInfo* Class;
    std::string Caption;
  };
  std::vector<TPage> FPages;
  int FActivePage = 0;
  std::unique_ptr<TObservable> FNextObservable;
};

}  // namespace qvx
