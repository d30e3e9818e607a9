// Loading plot annotations from XML, as a view or the project's annotation file
// is opened: BM_LoadNestedPlotAnnotations/<n> loads n line annotations nested
// one in the other (a crafted file; each annotation's values are looked up
// among its own children, so the cost grows with n, not with n²), per load.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "bench/support/BenchSizes.h"
#include "visualization/core/PlotAnnotationPersistence.h"
#include "visualization/core/PlotAnnotations.h"

namespace qvx {
namespace plot_annotations_bench {

void BM_LoadNestedPlotAnnotations(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::string text = "<PlotAnnotations>";
  for (std::size_t i = 0; i < count; ++i) text += "<Annotation type=\"line\"><Thickness>2</Thickness>";
  for (std::size_t i = 0; i < count; ++i) text += "</Annotation>";
  text += "</PlotAnnotations>";
  pugi::xml_document document;
  if (!document.load_string(text.c_str())) state.SkipWithError("the XML does not parse");
  TPlotAnnotationList list;
  for (auto _ : state) {
    TPlotAnnotationListPersister::LoadFromXML(list, document, nullptr, "PlotAnnotations");
    benchmark::DoNotOptimize(list.Count());
  }
  if (static_cast<std::size_t>(list.Count()) != count) state.SkipWithError("not every annotation was loaded");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
// Goal of BM_LoadNestedPlotAnnotations: no goal (the cost grows with n, not with n squared).
BENCHMARK(BM_LoadNestedPlotAnnotations)
    ->ArgsProduct({qvx::bench::SizeArgs({100}, {500, 4000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace plot_annotations_bench
}  // namespace qvx
