// Projects opened while it lives get the titled plot frame, as the program's
// start installs it; the maker before comes back afterwards. Make it before the
// fixture that opens the project: a project makes its frame when its step loads.
//
//   test::ScopedTitledPlotFrame titled;
//   test::ChartWindowFixture f;   // its project prints inside the titled frame
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "project/manager/QvxPlotFrame.h"
#include "ui/shell/TitledPlotFrame.h"

namespace qvx::test {

class ScopedTitledPlotFrame {
public:
  ScopedTitledPlotFrame()
      : FPrevious(SetPlotFrameMaker(
            [](const TPlotFrameData& AData) { return std::make_unique<TQvxTitledPlotFrame>(AData); })) {}
  ~ScopedTitledPlotFrame() { SetPlotFrameMaker(std::move(FPrevious)); }
  ScopedTitledPlotFrame(const ScopedTitledPlotFrame&) = delete;
  ScopedTitledPlotFrame& operator=(const ScopedTitledPlotFrame&) = delete;

private:
  TPlotFrameMaker FPrevious;
};

// The text pdftotext reads from a page, with the typographic ligatures a PDF
// may hold ("ﬁ", "ﬂ") written as their letters.
inline std::string WithoutLigatures(std::string AText) {
  for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\xEF\xAC\x81", "fi"},
                                          std::pair<std::string, std::string>{"\xEF\xAC\x82", "fl"}})
    for (std::size_t at = AText.find(ligature); at != std::string::npos; at = AText.find(ligature, at))
      AText.replace(at, ligature.size(), letters);
  return AText;
}

}  // namespace qvx::test
