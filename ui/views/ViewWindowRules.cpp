/*
 * Works out which panels fit around the plot of a result view and turns points into status bar
 * text. The panel sizes come purely from the inputs, so the same inputs give the same layout. The
 * point texts are built on one formatter that knows no units; the overload with a data model
 * converts the lengths first and then calls it.
 */
#include "ui/views/ViewWindowRules.h"

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"

namespace qvx {

TViewPanelSizes CalculatePanelSizes(const TViewPanelInputs& AInputs) {
  TViewPanelSizes sizes;
  const double scale = AInputs.PixelsPerInch / 96.0;
  if (AInputs.Rulers) {
    sizes.VerticalRulerWidth = RoundPixel(70 * scale);
    sizes.HorizontalRulerHeight = RoundPixel(40 * scale);
  }
  if (AInputs.CallType != TCallType::cltMeshPointSelection && AInputs.Legend && AInputs.CanDisplayLegend)
    sizes.LegendWidth = RoundPixel(112 * scale);
  sizes.TitleHeight = AInputs.Title ? AInputs.TitleHeight : 0;
  // Without a known width nothing can be judged too narrow, so the full sizes go out and both
  // left-out flags stay false.
  if (AInputs.ViewWidth <= 0) return sizes;
  const std::int32_t minimum = RoundPixel(kMinimumPlotWidth * scale);
  std::int32_t room = AInputs.ViewWidth;
  // At 96 pixels per inch with rulers and legend, a view of 400 and an explorer of 150 leave 400 -
  // 150 - 70 - 112 = 68, under 160, so the explorer goes; the legend stays, as 400 - 70 - 112 =
  // 218.
  if (AInputs.ExplorerWidth > 0) {
    if (room - AInputs.ExplorerWidth - sizes.VerticalRulerWidth - sizes.LegendWidth < minimum)
      sizes.ExplorerLeftOut = true;
    else room -= AInputs.ExplorerWidth;
  }
  if (sizes.LegendWidth != 0 && room - sizes.VerticalRulerWidth - sizes.LegendWidth < minimum) {
    sizes.LegendWidth = 0;
    sizes.LegendLeftOut = true;
  }
  // Tested after the legend is settled: a view of 200 drops the legend and then the ruler too,
  // since 200 - 70 = 130. The horizontal ruler keeps its height.
  if (room - sizes.VerticalRulerWidth < minimum) sizes.VerticalRulerWidth = 0;
  return sizes;
}

bool IsViewProjectType3D(TProjectType AProjectType) {
  switch (AProjectType) {
    case ptQuelto2DVanilla:
    case ptQuelto2DKinetra:
    case ptQuelto2D2010OrNewer:
    case ptQuelto2DX: return false;
    case ptQuelto3DComplete:
    case ptQuelto3DCompleteOld: return true;
    default: throw Exception(Format("Unexpected ProjectType: %d", {static_cast<int>(AProjectType)}));
  }
}

std::string FormatPoint(const TQvxPointRec& APoint, bool AWithZ) {
  const auto text = [](double AValue) { return FloatToStrF(AValue, TFloatFormat::ffFixed, 10, 3); };
  std::string result = Format("%s %s", {text(APoint.X), text(APoint.Y)});
  if (AWithZ) result = Format("%s %s", {result, text(APoint.Z)});
  return result;
}

std::string FormatPoint(const TQvxPointRec& APoint, bool AWithZ, const TDataModel* ADataModel) {
  // A missing model or one without general information is no error; the stored lengths are shown
  // unconverted.
  if (!ADataModel || !ADataModel->GenInfo()) return FormatPoint(APoint, AWithZ);
  const TGenInfo& info = *ADataModel->GenInfo();
  return FormatPoint({info.GetPresentationDistance(APoint.X), info.GetPresentationDistance(APoint.Y),
                      info.GetPresentationDistance(APoint.Z)},
                     AWithZ);
}

}  // namespace qvx
