// A stand-in for the material-point renderer library: each renderer object it
// makes records its calls as text in a shared log, and can be told to fail.
//
//   test::ScopedFakeMPMRenderLibrary library;
//   TMPMRendererWrapper wrapper(nullptr, [] { return std::string("4.5"); });
//   library.Log();  // {"SetClusterColor 0 1 0.5 0", "SetResults", ...}
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "visualization/core/MPMRendererWrapper.h"

namespace qvx::test {

// Turns renderer calls into lines of text that a test can compare, and answers each logged call
// with one preset status. The guard below installs a factory that makes these objects, hands all
// of them the same log and puts the previous library back when it is destroyed. Renderers share
// ownership of the log, so one released after the guard is gone still has a valid place to write.
// Their lifetime follows the reference count, not the guard.
class TFakeMPMRenderer final : public IMPMRenderer {
public:
  explicit TFakeMPMRenderer(std::shared_ptr<std::vector<std::string>> ALog, TVistarStatus AStatus)
      : FLog(std::move(ALog)), FStatus(AStatus) {}

  std::uint32_t AddRef() noexcept override { return ++FRefs; }
  std::uint32_t Release() noexcept override {
    // The count is kept in a local because the object, FRefs included, no longer exists after the
    // delete.
    const std::uint32_t left = --FRefs;
    if (left == 0) delete this;
    return left;
  }
  TVistarStatus RenderCluster(std::uint64_t AClusterIndex, void*) noexcept override {
    return note("RenderCluster " + std::to_string(AClusterIndex));
  }
  TVistarStatus SetResults(void* AHandle, void*) noexcept override {
    // Only whether the handle is null reaches the log, as an address would differ from run to run.
    return note(AHandle ? "SetResults handle" : "SetResults nil");
  }
  TVistarStatus SetResultIndex(std::uint64_t AIndex, void*) noexcept override {
    return note("SetResultIndex " + std::to_string(AIndex));
  }
  TVistarStatus SetPlotType(std::uint64_t AType, void*) noexcept override {
    return note("SetPlotType " + std::to_string(AType));
  }
  TVistarStatus SetTensorVisualizationMode(std::uint64_t AMode, void*) noexcept override {
    return note("SetTensorVisualizationMode " + std::to_string(AMode));
  }
  TVistarStatus SetForPicking(const bool* AForPicking, void*) noexcept override {
    return note(std::string("SetForPicking ") + (*AForPicking ? "true" : "false"));
  }
  TVistarStatus SetPointSize(std::uint64_t ASize, void*) noexcept override {
    return note("SetPointSize " + std::to_string(ASize));
  }
  TVistarStatus SetLegend(std::uint64_t AIndex, const float* AMin, const float* ARange, const float* AColors,
                          std::uint64_t ACount, std::int32_t, void*) noexcept override {
    std::string text = "SetLegend " + std::to_string(AIndex) + " " + number(*AMin) + " " + number(*ARange) + " " +
                       std::to_string(ACount);
    // ACount is the number of floats read from AColors: index 0, minimum 0, range 10 and the three
    // values 1, 0, 0.5 give "SetLegend 0 0 10 3 1 0 0.5".
    for (std::uint64_t i = 0; i < ACount; ++i) text += " " + number(AColors[i]);
    return note(text);
  }
  TVistarStatus SetClusterColor(std::uint64_t AIndex, const float* ARed, const float* AGreen, const float* ABlue,
                                std::int32_t, void*) noexcept override {
    return note("SetClusterColor " + std::to_string(AIndex) + " " + number(*ARed) + " " + number(*AGreen) + " " +
                number(*ABlue));
  }
  TVistarStatus SetArrowScale(const float* AScale, void*) noexcept override {
    return note("SetArrowScale " + number(*AScale));
  }

private:
  static std::string number(float AValue) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 1.0f logs as "1" and 0.1f as
    // "0.1" despite the widening to double.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(AValue));
    return text;
  }
  TVistarStatus note(std::string AText) noexcept {
    FLog->push_back(std::move(AText));
    return FStatus;
  }
  std::shared_ptr<std::vector<std::string>> FLog;
  // Copied at construction, so a later SetCallStatus does not reach a renderer that already
  // exists.
  TVistarStatus FStatus;
  // Starts at 1: whoever receives the new object owns that reference, and a single Release deletes
  // it.
  std::atomic<std::uint32_t> FRefs{1};
};

// Puts the fake library in place of the real one for the guard's life.
class ScopedFakeMPMRenderLibrary {
public:
  ScopedFakeMPMRenderLibrary()
      : FSaved(SetMPMRenderLibrary([this](IMPMRenderer** ARenderer) {
          // Counted before the status check, so Created() includes failed attempts.
          ++FCreated;
          // Only a negative status fails, and ARenderer is then left untouched; zero or a positive
          // one still makes a renderer.
          if (FCreateStatus < 0) return FCreateStatus;
          *ARenderer = new TFakeMPMRenderer(FLog, FCallStatus);
          return VISTAR_S_OK;
        })) {}
  ~ScopedFakeMPMRenderLibrary() { SetMPMRenderLibrary(std::move(FSaved)); }
  // The installed factory holds this guard's address, so the guard must stay where it was built.
  ScopedFakeMPMRenderLibrary(const ScopedFakeMPMRenderLibrary&) = delete;
  ScopedFakeMPMRenderLibrary& operator=(const ScopedFakeMPMRenderLibrary&) = delete;

  std::vector<std::string>& Log() { return *FLog; }
  int Created() const { return FCreated; }
  // What the factory and the renderers made from now on answer.
  void SetCreateStatus(TVistarStatus AStatus) { FCreateStatus = AStatus; }
  void SetCallStatus(TVistarStatus AStatus) { FCallStatus = AStatus; }

private:
  std::shared_ptr<std::vector<std::string>> FLog = std::make_shared<std::vector<std::string>>();
  TVistarStatus FCreateStatus = VISTAR_S_OK;
  TVistarStatus FCallStatus = VISTAR_S_OK;
  int FCreated = 0;
  // Declared last so that the log, statuses and counter the factory uses are initialised before it
  // is installed.
  TMPMRenderLibrary FSaved;
};

}  // namespace qvx::test
