#include "visualization/rendering/records/PlotRecTextRenderer.h"

#include "runtime/Exceptions.h"
#include "runtime/TryFinally.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_text_renderer {

// What the pixels of a text's pick pass depend on: its depth flags. (Its pixels
// are of alpha 255 or 0, and the alpha test drops the latter, blended or not.)
struct TPickState {
  bool DepthSensitive = false;
  bool DepthLeading = false;
  bool operator==(const TPickState&) const = default;
};

TPickState PickStateOf(const TPlotRec& ARecord) { return {ARecord.GetIsDepthSensitive(), ARecord.GetIsDepthLeading()}; }

}  // namespace plot_rec_text_renderer

using namespace plot_rec_text_renderer;

bool TPlotRecTextRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  return PlotRecList().Count() > 0 && dynamic_cast<const TPlotRecText*>(PlotRec) != nullptr;
}

const TPlotRecText& TPlotRecTextRenderer1::Text(int AIndex) const {
  const auto* text = dynamic_cast<const TPlotRecText*>(PlotRecList()[AIndex]);
  if (text == nullptr) throw EInvalidCast("Invalid class typecast");
  return *text;
}

void TPlotRecTextRenderer1::CheckRecords() const {
  for (int i = 0; i < PlotRecList().Count(); ++i) Text(i);
}

void TPlotRecTextRenderer1::DrawText(const TPlotRecText& AText, TColor ATextColor, TColor ABoxColor, bool ASmooth) {
  DrawBitmapText(AText.Position().AsQvxPointRec(), AText.Text(), AText.PixelOffset(),
                 static_cast<std::int32_t>(Ord(AText.HorizontalAlignment())),
                 static_cast<std::int32_t>(Ord(AText.VerticalAlignment())), AText.Justify(), AText.FontName(),
                 AText.FontSize(), AText.FontStyle(), ATextColor, ABoxColor, AText.Transparent(), ASmooth);
}

void TPlotRecTextRenderer1::RenderNormal() {
  CheckRecords();
  // The state the pass found applies to every text. Only mode 2 checks for GL errors, after the pass.
  BeginBitmapTextBatch();
  TryFinally(
      [this] {
        for (int i = 0; i < PlotRecList().Count(); ++i) {
          const TPlotRecText& text = Text(i);
          DrawText(text, text.Color(), text.BackgroundColor(), true);
        }
      },
      [this] { EndBitmapTextBatch(false); });
}

void TPlotRecTextRenderer1::RenderSelect(bool FirstTime) {
  CheckRecords();
  // Texts are gathered while they share their depth flags: the gathered ones
  // are drawn under the state of the last of them, with the alpha test on.
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  const bool alphaTest = state.AlphaTest();
  state.SetAlphaTest(true);
  bool gathering = false;
  TPickState gathered;
  TryFinally(
      [&] {
        for (int i = 0; i < PlotRecList().Count(); ++i) {
          const TPlotRecText& text = Text(i);
          // Drawn but not picked; its key stays its own, so that the next records' keys do not move.
          if (text.ElemSide() == nullptr) continue;
          const TPickState flags = PickStateOf(text);
          if (gathering && flags != gathered) {
            gathering = false;
            EndBitmapTextBatch(false);
          }
          if (!gathering) {
            BeginBitmapTextBatch();
            gathering = true;
            gathered = flags;
          }
          TColor colour = 0;
          SetPickColor(FirstTime, PlotRecList()[i], i, colour);
          DrawText(text, colour, colour, false);
        }
      },
      [&] {
        if (gathering) EndBitmapTextBatch(false);
        state.SetAlphaTest(alphaTest);
      });
}

void TPlotRecTextRenderer2::RenderNormal() {
  TPlotRecTextRenderer1::RenderNormal();
  CheckGLError("TPlotRecTextRenderer2");
}

}  // namespace qvx
