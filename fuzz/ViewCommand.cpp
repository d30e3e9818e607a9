// The text commands of a view window (command line and scripts): any text
// gives a result text or one of the program's exceptions for a missing or
// malformed word, never a crash; a command that fails changes nothing, and a
// result is either empty or "Unknown Command".
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "runtime/Exceptions.h"
#include "ui/views/ViewCommands.h"
#include "visualization/core/FlagManager.h"

namespace {

class FuzzView : public qvx::TViewCommandTarget {
public:
  qvx::TPlotTypes Offered{qvx::TPlotType::ptNone, qvx::TPlotType::ptShadings, qvx::TPlotType::ptDistribution};
  qvx::TPlotType Current = qvx::TPlotType::ptShadings;
  qvx::TFlagManagerModel FlagsOfView{qvx::TCallType::cltCalculationResults, true};

  qvx::TPlotTypes AvailablePlotTypes() const override { return Offered; }
  void UpdatePlotType(qvx::TPlotType APlotType) override {
    if (!Offered.Contains(APlotType)) __builtin_trap();
    Current = APlotType;
  }
  const qvx::TReportInformation* FindImageItem(qvx::TContourType, std::int32_t) const override { return nullptr; }
  void ShowImageItem(const qvx::TReportInformation&) override { __builtin_trap(); }
  qvx::TFlagManager* Flags() const override { return const_cast<qvx::TFlagManagerModel*>(&FlagsOfView); }
  void Repaint() override {}
};

}  // namespace

QVX_FUZZ_TARGET(ViewCommand, AData, ASize) {
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  static FuzzView view;
  const qvx::TGeometryFlagSet geometry = view.FlagsOfView.GeometryFlags();
  const qvx::TViewFlagSet flags = view.FlagsOfView.ViewFlags();
  const qvx::TPlotType plotType = view.Current;
  try {
    const std::string result = qvx::HandleViewCommand(text, view);
    if (!result.empty() && result != qvx::kUnknownCommand) __builtin_trap();
  } catch (const qvx::EListError&) {
    if (!(view.FlagsOfView.GeometryFlags() == geometry) || view.FlagsOfView.ViewFlags() != flags ||
        view.Current != plotType)
      __builtin_trap();
  } catch (const qvx::EConvertError&) {
    if (view.Current != plotType) __builtin_trap();
  }
  return 0;
}
