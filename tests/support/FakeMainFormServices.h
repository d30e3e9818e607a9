// Main-form services that record their calls and answer as scripted: the
// quick start answers the queued modes (qsmNone when none is queued) and keeps
// the configurations it was shown, the recent files are an in-memory list, the
// server is inactive unless told, the self tests return a set count and the
// program's end is noted instead of happening.
//
//   FakeMainFormServices fakes;
//   fakes.QuickStartAnswers.push_back({TQuickStartMode::qsmOpenRecent, "/p/box.q3d (step 3)"});
//   TZirVstMainForm form(fakes.Services());
//   // fakes.Calls: {"CreateMRUFileList", "CreateAppServer ResultViewer3D", ...}
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/views/qt/MainFormServices.h"

namespace qvx::test {

// A strip of tabs without a widget: its tabs (caption and colour; separators have no caption) and whether it
// would show. The main form keeps its layout with it.
class FakeTabStrip final : public IMainFormTabStripWidget {
public:
  struct TTab {
    std::string Caption;
    TColor Color = 0;
    bool Separator = false;
  };
  std::vector<TTab> Tabs;
  int Active = -1;
  bool Visible = true;

  QWidget* Widget() const override { return nullptr; }
  int TabsCount() const override { return static_cast<int>(Tabs.size()); }
  int AddTab(const std::string& ACaption, TColor AColor) override {
    Tabs.push_back({ACaption, AColor, false});
    return TabsCount() - 1;
  }
  int AddSeparatorTab() override {
    Tabs.push_back({"", 0, true});
    return TabsCount() - 1;
  }
  int ActiveTabIndex() const override { return Active; }
  void SetActiveTabIndex(int AIndex) override { Active = AIndex; }
  std::string TabCaption(int AIndex) const override { return Tabs.at(static_cast<std::size_t>(AIndex)).Caption; }
  void SetTabCaption(int AIndex, const std::string& ACaption) override {
    Tabs.at(static_cast<std::size_t>(AIndex)).Caption = ACaption;
  }
  bool IsStripVisible() const override { return Visible; }
  void SetStripVisible(bool AVisible) override { Visible = AVisible; }
  // The captions in order, separators as "|".
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const TTab& tab : Tabs) captions.push_back(tab.Separator ? "|" : tab.Caption);
    return captions;
  }
};

class FakeMainFormServices {
public:
  struct TQuickStartAnswer {
    TQuickStartMode Mode = TQuickStartMode::qsmNone;
    std::string RecentEntry;
    std::vector<std::string> DroppedFiles;
  };

  std::vector<std::string> Calls;
  std::deque<TQuickStartAnswer> QuickStartAnswers;
  std::vector<TQuickStartFormConfig> QuickStartsShown;
  std::vector<std::string> RecentEntries;
  bool ServerActive = false;
  std::int32_t ProductType = 2;
  std::int32_t TestFailures = 0;
  std::optional<std::int32_t> ExitCode;
  // What the display-units pop-up was last bound to (made only with VISTAR_SHOW_UNIT_SELECTOR on).
  TSystemOfUnits* UnitsPresentation = nullptr;
  const TSystemOfUnits* UnitsProject = nullptr;
  std::function<void()> UnitsChanged;

  // While set, forms made from these services get the pop-up it makes (the program's own) in place of the fake.
  static std::function<std::unique_ptr<IMainFormUnitsSelector>()>& ProgramUnitsSelector() {
    static std::function<std::unique_ptr<IMainFormUnitsSelector>()> maker;
    return maker;
  }

  TMainFormServices Services() {
    TMainFormServices services;
    services.ProgramInfo = [] { return TMainFormProgramInfo{}; };
    services.ProductType = [this] { return ProductType; };
    services.ShowQuickStart = [this](QWidget*, TQuickStartFormConfig& AConfig, QWidget* ANews) {
      Calls.push_back(ANews ? "ShowQuickStart news" : "ShowQuickStart");
      if (!QuickStartAnswers.empty()) {
        const TQuickStartAnswer answer = QuickStartAnswers.front();
        QuickStartAnswers.pop_front();
        AConfig.SelectedMode = answer.Mode;
        AConfig.SelectedRecentEntry = answer.RecentEntry;
        AConfig.DroppedFiles = answer.DroppedFiles;
      }
      QuickStartsShown.push_back(AConfig);
    };
    services.CreateMRUFileList = [this]() -> std::unique_ptr<IMainFormRecentFiles> {
      Calls.push_back("CreateMRUFileList");
      return std::make_unique<TRecentFiles>(this);
    };
    services.CreateAppServer = [this](const std::string& AName, const std::string&) {
      Calls.push_back("CreateAppServer " + AName);
      return std::make_unique<TServer>(this);
    };
    services.ShowSavedBlockingIntrusiveMessages = [this] { Calls.push_back("ShowSavedBlockingIntrusiveMessages"); };
    services.RunRegisteredTestsAsText = [this] {
      Calls.push_back("RunRegisteredTestsAsText");
      return TestFailures;
    };
    services.ExitProgram = [this](std::int32_t ACode) { ExitCode = ACode; };
    services.LinkAddress = [](TMainFormLink ALink) -> std::string {
      switch (ALink) {
        case TMainFormLink::mflWebsite: return "https://www.example.invalid/en/products";
        case TMainFormLink::mflSupportRequest: return "https://support.example.invalid/srmanager/ProductSupport";
        case TMainFormLink::mflInstructionMovies: return "https://communities.example.invalid/videos";
      }
      return {};
    };
    services.CreateUnitsSelector = [this]() -> std::unique_ptr<IMainFormUnitsSelector> {
      Calls.push_back("CreateUnitsSelector");
      if (const auto& program = ProgramUnitsSelector()) return program();
      return std::make_unique<TUnitsSelector>(this);
    };
    services.CreateCustomTabs = [](QWidget*) -> std::unique_ptr<IMainFormTabStripWidget> {
      return std::make_unique<FakeTabStrip>();
    };
    return services;
  }

  // How many times the quick start was shown.
  std::size_t QuickStartCount() const { return QuickStartsShown.size(); }

private:
  struct TRecentFiles : IMainFormRecentFiles {
    explicit TRecentFiles(FakeMainFormServices* AOwner) : Owner(AOwner) {}
    void SetMaxEntries(std::int32_t ACount) override {
      Owner->Calls.push_back("MRU.SetMaxEntries " + std::to_string(ACount));
    }
    void SetFilter(std::function<bool(const std::string&)> AFilter) override { Filter = std::move(AFilter); }
    void Load(const std::string& AKey, const std::string& AEntry) override {
      Owner->Calls.push_back("MRU.Load " + AKey + AEntry);
    }
    void SetAutoSave(bool) override {}
    std::vector<std::string> Entries() const override { return Owner->RecentEntries; }
    void Add(const std::string& AEntry) override {
      Owner->Calls.push_back("MRU.Add " + AEntry);
      Owner->RecentEntries.insert(Owner->RecentEntries.begin(), AEntry);
    }
    FakeMainFormServices* Owner;
    std::function<bool(const std::string&)> Filter;
  };
  struct TUnitsSelector : IMainFormUnitsSelector {
    explicit TUnitsSelector(FakeMainFormServices* AOwner) : Owner(AOwner) {}
    void Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
              std::function<void()> AOnChange) override {
      Owner->UnitsPresentation = APresentationUnits;
      Owner->UnitsProject = AProjectUnits;
      Owner->UnitsChanged = std::move(AOnChange);
    }
    void PopUp(int, int) override { Owner->Calls.push_back("UnitsSelector.PopUp"); }
    FakeMainFormServices* Owner;
  };
  struct TServer : TQvxAppServer_Virtual {
    explicit TServer(FakeMainFormServices* AOwner) : Owner(AOwner) {}
    bool Active() const override { return Owner->ServerActive; }
    int ServerPort() const override { return 10000; }
    bool Secured() const override { return true; }
    FakeMainFormServices* Owner;
  };
};

}  // namespace qvx::test
