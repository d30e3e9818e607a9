// The automatic centre-line tool of the structural-forces views: while active
// it shows the centre-line wizard (the view still pans, rotates and zooms);
// accepting the wizard configures the criteria and generates centre lines
// through the project's interpreter (DetectCenterLines), closing it finishes
// the tool, and the view returns to its default tool.
#pragma once

#include <memory>
#include <string>

#include "runtime/QvxPtr.h"
#include "ui/views/NavigationManipulators.h"

namespace qvx {

class TCenterLineCriteriaObject;
class TFrmCenterLineWizard;
class TVistarProjectManager;

class TManipulatorAutomaticCenterLine : public TManipulatorPanRotate {
public:
  // Exception "Fatal error: automatic centerline wizard can only work with
  // structural forces views" for other view data.
  explicit TManipulatorAutomaticCenterLine(TVisualizationData* AVisualizationData);
  ~TManipulatorAutomaticCenterLine() override;
  std::string ClassName() const override { return "TManipulatorAutomaticCenterLine"; }
  std::int32_t GetImageIndex() const override { return 33; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  // The wizard's accept: the configuration and the generation.
  void Detect();
  // The wizard's close.
  void Finish();

  TFrmCenterLineWizard& Wizard() const { return *FCenterLineWizard; }
  TCenterLineCriteriaObject& CriteriaObject() const { return *FCriteriaObject; }

private:
  TVistarProjectManager* Project() const;

  QvxPtr<TCenterLineCriteriaObject> FCriteriaObject;
  std::unique_ptr<TFrmCenterLineWizard> FCenterLineWizard;
};

}  // namespace qvx
