// The structural-forces centre lines a stored view carries: any bytes as the
// XML under a view's node are read into a list over a small 3D model, as a
// view's and a table's readers read them, outside any object manager (missing
// parts read as 0, radii "INF" as not measured, a bad number a clear error that
// adds nothing); what loads (its first 256 lines and segments) must save and
// load back equal.
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "features/forces/StructuralForcesCenterLine.h"
#include "features/analysis/AnalysisInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/Exceptions.h"
#include "tests/support/PileFixtures.h"

namespace structural_forces_xml_fuzz {

using namespace qvx;

constexpr std::size_t kRoundTrip = 256;
// What a view's holder is handed when the project keeps no list of centre lines.
TStructuralForcesCenterLinesList* const kNoProjectLines = nullptr;

struct TFuzzModel {
  test::TPileBox Box;
};

TFuzzModel& Model() {
  static TFuzzModel* model = nullptr;
  qvx::fuzz::InitializeOnce([] {
    initializeAnalysis();
    model = new TFuzzModel();
  });
  return *model;
}

// Equal, NaN equal to NaN.
bool Same(double A, double B) { return A == B || (std::isnan(A) && std::isnan(B)); }
bool Same(const TQvxPointRec& A, const TQvxPointRec& B) { return Same(A.X, B.X) && Same(A.Y, B.Y) && Same(A.Z, B.Z); }

void CheckSame(const TStructuralForcesCenterLines& A, const TStructuralForcesCenterLines& B) {
  if (A.Count() != B.Count()) __builtin_trap();
  for (int l = 0; l < A.Count(); ++l) {
    const auto& a = *A.Items(l);
    const auto& b = *B.Items(l);
    if (!a.CenterLineUniqueID().SameAs(b.CenterLineUniqueID()) || a.Segments().size() != b.Segments().size())
      __builtin_trap();
    for (std::size_t s = 0; s < a.Segments().size(); ++s) {
      const TStructuralForcesSegment& x = *a.Segments()[s];
      const TStructuralForcesSegment& y = *b.Segments()[s];
      for (int i = 0; i < 2; ++i)
        if (!Same(x.GetPoint(i), y.GetPoint(i)) || !Same(x.GetRadius(i), y.GetRadius(i))) __builtin_trap();
      for (std::size_t k = 0; k < 3; ++k)
        if (!Same(x.LocalAxes()[k], y.LocalAxes()[k])) __builtin_trap();
    }
  }
}

}  // namespace structural_forces_xml_fuzz

QVX_FUZZ_TARGET(StructuralForcesCenterLinesXml, AData, ASize) {
  using namespace structural_forces_xml_fuzz;
  TFuzzModel& model = Model();
  pugi::xml_document document;
  if (!document.load_buffer(AData, ASize)) return 0;
  qvx::TStructuralForcesCenterLines loaded(true);
  try {
    loaded.LoadFromXML(document, kNoProjectLines, &model.Box.Project, false);
  } catch (const qvx::Exception&) {
    if (loaded.Count() != 0) __builtin_trap();
    return 0;
  }
  // A segment is written with all its points and radii (a bare element of 20 bytes writes several hundred), a
  // line with its identity: the round trip takes the first lines and segments, 256 in all, so that a file of
  // many bare ones costs the target no more than what was read.
  std::size_t kept = 0;
  int lines = 0;
  for (; lines < loaded.Count() && kept < kRoundTrip; ++lines) {
    TStructuralForcesSegmentList& segments = loaded.Items(lines)->Segments();
    ++kept;
    if (segments.size() > kRoundTrip - kept) segments.resize(kRoundTrip - kept);
    kept += segments.size();
  }
  while (loaded.Count() > lines) loaded.Delete(loaded.Count() - 1);
  pugi::xml_document saved;
  pugi::xml_node view = saved.append_child("View");
  loaded.SaveToXML(view);
  qvx::TStructuralForcesCenterLines again(true);
  again.LoadFromXML(saved, kNoProjectLines, &model.Box.Project, false);
  CheckSame(loaded, again);
  return 0;
}
