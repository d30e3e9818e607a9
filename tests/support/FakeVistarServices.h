// Recording fakes of the services the viewer's project manager reaches in the
// subsystems above it (view list, database provider hooks), installed through
// their factories for the life of the guard.
//
//   ScopedVistarServices services;
//   TVistarProjectManager manager(...);      // services.Calls: {"ViewList.Create", "Providers.Create"}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/manager/VistarProjectServices.h"

namespace qvx::test {

class ScopedVistarServices {
public:
  ScopedVistarServices() {
    FPreviousViews = SetVistarViewListFactory([this](TVistarProjectManager*) -> std::unique_ptr<IVistarViewList> {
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
    SetVistarViewListFactory(std::move(FPreviousViews));
    SetVistarDatabaseProviderHooksFactory(std::move(FPreviousHooks));
  }
  ScopedVistarServices(const ScopedVistarServices&) = delete;
  ScopedVistarServices& operator=(const ScopedVistarServices&) = delete;

  // Every call, in order, as "Service.Operation args".
  std::vector<std::string> Calls;
  // The view-list factory raises (a creation failing midway).
  bool FailViewList = false;

private:
  struct TViews : IVistarViewList {
    explicit TViews(ScopedVistarServices* AOwner) : Owner(AOwner) {}
    void ReinitializeViews() override { Owner->Calls.push_back("ViewList.ReinitializeViews"); }
    void CloseAllViews() override { Owner->Calls.push_back("ViewList.CloseAllViews"); }
    ScopedVistarServices* Owner;
  };
  struct THooks : IVistarDatabaseProviderHooks {
    explicit THooks(ScopedVistarServices* AOwner) : Owner(AOwner) {}
    void HandleProjectInitialized(TVistarProjectManager*) override {
      Owner->Calls.push_back("Providers.ProjectInitialized");
    }
    void HandleCurrentStepChanged(TModel* AModel, std::int32_t AStepNr, std::int32_t APhaseNr) override {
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

}  // namespace qvx::test
