// Recording fakes of the services the viewer's project manager reaches in the
// subsystems above it, installed through their factories for the life of the
// guard: view list and database provider hooks (ScopedVistarServices), and
// the results' mapper and records, display resources, print settings and
// completion (ScopedVistarProjectResources).
//
//   ScopedVistarServices services;
//   TVistarProjectManager manager(...);      // services.Calls: {"ViewList.Create", "Providers.Create"}
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/manager/VistarProjectServices.h"

namespace qvx::test {

// Puts its own factories in place while it lives and hands the earlier ones back when it goes, so
// build it before the code under test asks for these services. The fakes it gives out hold a bare
// pointer to it and write into its fields, so they must not be used once it is gone.
class ScopedVistarServices {
public:
  ScopedVistarServices() {
    // What the setter returns is kept for the destructor to put back. The lambda captures this,
    // which ties the installed factory to the address of this guard.
    FPreviousViews = SetVistarViewListFactory([this](TVistarProjectManager*) -> std::unique_ptr<IVistarViewList> {
      // Noted before the failure check, so a creation that raises still leaves its entry in Calls.
      // FailViewList is read at each creation and can therefore be set after the guard is built.
      Calls.push_back("ViewList.Create");
      if (FailViewList) throw Exception("View list failed");
      return std::make_unique<TViews>(this);
    });
    FPreviousHooks = SetVistarDatabaseProviderHooksFactory(
        [this](TVistarProjectManager*) -> std::unique_ptr<IVistarDatabaseProviderHooks> {
          Calls.push_back("Providers.Create");
          return std::make_unique<THooks>(this);
        });
  }
  ~ScopedVistarServices() {
    // Nested guards must go in reverse order of their creation: each puts back what it found, so
    // an outer guard leaving first would have its factory reinstalled by the inner one.
    SetVistarViewListFactory(std::move(FPreviousViews));
    SetVistarDatabaseProviderHooksFactory(std::move(FPreviousHooks));
  }
  // A copy would restore the factories a second time, while the lambdas and fakes went on writing
  // to the first guard.
  ScopedVistarServices(const ScopedVistarServices&) = delete;
  ScopedVistarServices& operator=(const ScopedVistarServices&) = delete;

  // Every call, in order, as "Service.Operation args".
  std::vector<std::string> Calls;
  // The view-list factory raises (a creation failing midway).
  bool FailViewList = false;
  // Runs as the view list reinitializes its views (after the call is noted).
  std::function<void()> OnReinitializeViews;
  // The view list's copies of the main window's callbacks.
  std::function<void(TProjectManager*)> ViewsOnUpdate;
  TNotifyEvent ViewsOnUpdateStepsComboBox;
  TNotifyEvent ViewsOnUpdatePlotTypeComboBox;
  TNotifyEvent ViewsOnActiveFormChanged;

private:
  struct TViews : IVistarViewList {
    explicit TViews(ScopedVistarServices* AOwner) : Owner(AOwner) {}
    void ReinitializeViews() override {
      // Noted before the callback runs, so entries that the callback causes come after this one.
      Owner->Calls.push_back("ViewList.ReinitializeViews");
      if (Owner->OnReinitializeViews) Owner->OnReinitializeViews();
    }
    void CloseAllViews() override { Owner->Calls.push_back("ViewList.CloseAllViews"); }
    // The four setters move the handler into the guard without an entry in Calls. A later handler
    // replaces the earlier one, and a test can fire it through the guard's public field.
    void SetOnUpdate(std::function<void(TProjectManager*)> AHandler) override {
      Owner->ViewsOnUpdate = std::move(AHandler);
    }
    void SetOnUpdateStepsComboBox(TNotifyEvent AHandler) override {
      Owner->ViewsOnUpdateStepsComboBox = std::move(AHandler);
    }
    void SetOnUpdatePlotTypeComboBox(TNotifyEvent AHandler) override {
      Owner->ViewsOnUpdatePlotTypeComboBox = std::move(AHandler);
    }
    void SetOnActiveFormChanged(TNotifyEvent AHandler) override {
      Owner->ViewsOnActiveFormChanged = std::move(AHandler);
    }
    ScopedVistarServices* Owner;
  };
  struct THooks : IVistarDatabaseProviderHooks {
    explicit THooks(ScopedVistarServices* AOwner) : Owner(AOwner) {}
    void HandleProjectInitialized(TVistarProjectManager*) override {
      Owner->Calls.push_back("Providers.ProjectInitialized");
    }
    void HandleCurrentStepChanged(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr) override {
      // A null model is noted as "nil" and not dereferenced: step 3 of phase 1 without a model
      // gives "Providers.StepChanged nil 3 1".
      Owner->Calls.push_back(Format("Providers.StepChanged %s %d %d", {AModel ? "model" : "nil", AStepNr, APhaseNr}));
    }
    void HandleProjectDestroyed(TVistarProjectManager*) override {
      Owner->Calls.push_back("Providers.ProjectDestroyed");
    }
    ScopedVistarServices* Owner;
  };

  TVistarViewListFactory FPreviousViews;
  TVistarDatabaseProviderHooksFactory FPreviousHooks;
};

// The error the fake results subsystem takes for a project changed on disk.
class EFakeProjectModifiedOnDisk : public Exception {
public:
  using Exception::Exception;
};

// Works as ScopedVistarServices does but keeps a Calls list of its own, so the order between calls
// noted by the two guards can't be read from them.
class ScopedVistarProjectResources {
public:
  ScopedVistarProjectResources() {
    FPreviousResults =
        SetVistarResultServicesFactory([this](TVistarProjectManager*) -> std::unique_ptr<IVistarResultServices> {
          Calls.push_back("Results.Create");
          return std::make_unique<TResults>(this);
        });
    FPreviousDisplay =
        SetVistarDisplayResourcesFactory([this](TVistarProjectManager*) -> std::unique_ptr<IVistarDisplayResources> {
          Calls.push_back("Display.Create");
          return std::make_unique<TDisplay>(this);
        });
    FPreviousPrint =
        SetVistarPrintSettingsListFactory([this](TVistarProjectManager*) -> std::unique_ptr<IVistarPrintSettingsList> {
          Calls.push_back("PrintSettings.Create");
          return std::make_unique<TPrintSettings>(this);
        });
    FPreviousCompleter = SetVistarAutoCompleterFactory(
        [this](TQvxInterpreter_Virtual* AInterpreter) -> std::unique_ptr<IVistarAutoCompleter> {
          // Only whether an interpreter came with the request is noted; the pointer itself is not
          // kept.
          Calls.push_back(AInterpreter ? "AutoCompleter.Create interpreter" : "AutoCompleter.Create nil");
          return std::make_unique<TCompleter>(this);
        });
  }
  // Putting the factories back does not end services already handed out. Their destructors still
  // write a "Free" entry into Calls, so the owner of those services must be destroyed before this
  // guard.
  ~ScopedVistarProjectResources() {
    SetVistarResultServicesFactory(std::move(FPreviousResults));
    SetVistarDisplayResourcesFactory(std::move(FPreviousDisplay));
    SetVistarPrintSettingsListFactory(std::move(FPreviousPrint));
    SetVistarAutoCompleterFactory(std::move(FPreviousCompleter));
  }
  ScopedVistarProjectResources(const ScopedVistarProjectResources&) = delete;
  ScopedVistarProjectResources& operator=(const ScopedVistarProjectResources&) = delete;

  // Every call, in order, as "Service.Operation args"; "....Free" when a service goes.
  std::vector<std::string> Calls;
  // The viewer's global setting for stresses of non-porous materials.
  bool StressForNonporous = true;

private:
  // Says no to every pairing and has no owner, so neither its queries nor its end appear in Calls.
  struct TMapper : IVistarResultTypeMapper {
    bool IsContourOfStructure(TContourType, TStructureType) const override { return false; }
  };
  struct TResults : IVistarResultServices {
    explicit TResults(ScopedVistarProjectResources* AOwner) : Owner(AOwner) {}
    ~TResults() override { Owner->Calls.push_back("Results.Free"); }
    std::unique_ptr<IVistarResultTypeMapper> CreateResultTypeMapper(TDataModel&) override {
      Owner->Calls.push_back("Results.CreateResultTypeMapper");
      return std::make_unique<TMapper>();
    }
    void ClearInvolvementRecord() override { Owner->Calls.push_back("Results.ClearInvolvementRecord"); }
    // Matches by dynamic type: an EFakeProjectModifiedOnDisk, or a type derived from it, counts as
    // a changed project, and any other exception gives false whatever its message. The query is
    // not noted.
    bool IsProjectModifiedOnDisk(const std::exception& AError) const override {
      return dynamic_cast<const EFakeProjectModifiedOnDisk*>(&AError) != nullptr;
    }
    ScopedVistarProjectResources* Owner;
  };
  struct TDisplay : IVistarDisplayResources {
    explicit TDisplay(ScopedVistarProjectResources* AOwner) : Owner(AOwner) {}
    ~TDisplay() override { Owner->Calls.push_back("Display.Free"); }
    // Colours and render settings are null here, so code that dereferences them can't be tested
    // over this fake.
    TColorManager* ColorManager() override { return nullptr; }
    TOpenGLRenderSettings* RenderSettings() override { return nullptr; }
    bool StressForNonporous() const override { return Owner->StressForNonporous; }
    ScopedVistarProjectResources* Owner;
  };
  struct TPrintSettings : IVistarPrintSettingsList {
    explicit TPrintSettings(ScopedVistarProjectResources* AOwner) : Owner(AOwner) {}
    ~TPrintSettings() override { Owner->Calls.push_back("PrintSettings.Free"); }
    std::int32_t Count() const override { return 1; }
    ScopedVistarProjectResources* Owner;
  };
  struct TCompleter : IVistarAutoCompleter {
    explicit TCompleter(ScopedVistarProjectResources* AOwner) : Owner(AOwner) {}
    ~TCompleter() override { Owner->Calls.push_back("AutoCompleter.Free"); }
    bool Enabled() const override { return FEnabled; }
    // The switch is kept per completer, starts off and is not noted in Calls.
    void SetEnabled(bool AValue) override { FEnabled = AValue; }
    ScopedVistarProjectResources* Owner;
    bool FEnabled = false;
  };

  TVistarResultServicesFactory FPreviousResults;
  TVistarDisplayResourcesFactory FPreviousDisplay;
  TVistarPrintSettingsListFactory FPreviousPrint;
  TVistarAutoCompleterFactory FPreviousCompleter;
};

}  // namespace qvx::test
