// A stand-in for the GUI's OpenGL properties window: it logs what the
// instance asks of it ("Restore TFormOpenGLProp", "Rows 14", "Show",
// "Save TFormOpenGLProp") and keeps the rows it was given. The scope installs
// its factory and frees the process-wide instance when it ends.
//
//   test::ScopedFakeOpenGLPropWindow window;
//   TFormOpenGLProp::ShowDisplayInfo();
//   window.Log();   // {"Restore TFormOpenGLProp", "Show"}
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "visualization/rendering/OpenGLProp.h"

namespace qvx::test {

class TFakeOpenGLPropWindow : public IOpenGLPropWindow {
public:
  TFakeOpenGLPropWindow(std::shared_ptr<std::vector<std::string>> ALog, bool AHasPlacement)
      : FLog(std::move(ALog)), FHasPlacement(AHasPlacement) {}
  void SetRows(const std::vector<TOpenGLPropRow>& ARows) override {
    Rows = ARows;
    FLog->push_back("Rows " + std::to_string(ARows.size()));
  }
  void ShowWithoutActivating() override { FLog->push_back("Show"); }
  bool RestoreFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) override {
    FLog->push_back("Restore " + AFormClassName + ASuffix);
    return FHasPlacement;
  }
  bool SaveFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) override {
    FLog->push_back("Save " + AFormClassName + ASuffix);
    return true;
  }
  std::vector<TOpenGLPropRow> Rows;

private:
  std::shared_ptr<std::vector<std::string>> FLog;
  bool FHasPlacement;
};

class ScopedFakeOpenGLPropWindow {
public:
  explicit ScopedFakeOpenGLPropWindow(bool AHasPlacement = true) {
    TFormOpenGLProp::FreeInstance();
    TFormOpenGLProp::SetWindowFactory(
        [log = FLog, AHasPlacement] { return std::make_unique<TFakeOpenGLPropWindow>(log, AHasPlacement); });
  }
  ~ScopedFakeOpenGLPropWindow() {
    TFormOpenGLProp::FreeInstance();
    TFormOpenGLProp::SetWindowFactory({});
  }
  ScopedFakeOpenGLPropWindow(const ScopedFakeOpenGLPropWindow&) = delete;
  ScopedFakeOpenGLPropWindow& operator=(const ScopedFakeOpenGLPropWindow&) = delete;

  const std::vector<std::string>& Log() const { return *FLog; }
  // The window of the instance (null without one).
  TFakeOpenGLPropWindow* Window() const {
    TFormOpenGLProp* form = TFormOpenGLProp::Instance();
    return form != nullptr ? static_cast<TFakeOpenGLPropWindow*>(form->Window()) : nullptr;
  }

private:
  std::shared_ptr<std::vector<std::string>> FLog = std::make_shared<std::vector<std::string>>();
};

}  // namespace qvx::test
