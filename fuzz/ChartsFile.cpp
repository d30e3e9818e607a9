// Charts files (".gxl", any bytes) read into a chart list over the two
// tetrahedra: the charts, or the error box with what was read kept. Whatever was
// read (its first 256 charts) is written, read into a new list and written again
// to the same text, and the axis texts of each chart are asked for.
#include <cstdint>
#include <string>

#include "features/curves/Graph.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Prompts.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelFixtures.h"

namespace charts_file_fuzz {
constexpr std::int32_t kRoundTripCharts = 256;
}  // namespace charts_file_fuzz

QVX_FUZZ_TARGET(ChartsFile, AData, ASize) {
  using namespace qvx;
  using charts_file_fuzz::kRoundTripCharts;
  static std::unique_ptr<TDataModel> model;
  fuzz::InitializeOnce([] {
    SetPromptService(std::make_shared<THeadlessPromptService>(false));
    initializeDataModel();
    InitializeGlobalDataModelTexts();
    model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*model);
  });
  TGraphList list(model.get(), TProjectType::ptQuelto3DComplete);
  list.ReadCharts(std::string(reinterpret_cast<const char*>(AData), ASize));
  if (list.Count() > 0 && list.Graph(0).NrCurves() > MaxCurvesPerChart) __builtin_trap();
  // A chart is written with every setting (2.4 KB of text for an empty one) and on its own: the round trip takes
  // the first charts, so that a file of many empty charts costs the target no more than the charts read.
  while (list.Count() > kRoundTripCharts) list.DeleteGraph(list.Count() - 1);
  const std::string first = list.ChartsText();
  TGraphList again(model.get(), TProjectType::ptQuelto3DComplete);
  if (!again.ReadCharts(first) || again.Count() != list.Count()) __builtin_trap();
  if (again.ChartsText() != first) __builtin_trap();
  for (std::int32_t i = 0; i < again.Count(); ++i) {
    TGraph& graph = again.Graph(i);
    if (graph.SettingsFlags.NumCurves != graph.NrCurves()) __builtin_trap();
    for (TAxes axis : {TAxes::XAxis, TAxes::YAxis}) {
      try {
        (void)graph.GetAxesDescriptionWithUnits(axis);
      } catch (const Exception&) {
        // A stored value outside its enumeration (a spectrum type, a line
        // variable mode) is reported as the fatal error it is.
      }
    }
  }
  return 0;
}
