// The CPS file of a project's pre-calc curve points (UTF-8 text, sections of
// tab-separated lines), read against the two tetrahedra. Whatever the bytes,
// only nodes and stress points of the model are reported, each one the list
// holds, and the list holds each point once.
#include <memory>
#include <string>
#include <string_view>

#include "features/curves/CurvePointFiles.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(CpsFile, AData, ASize) {
  using namespace qvx;
  static std::unique_ptr<TDataModel> model;
  fuzz::InitializeOnce([] {
    initializeDataModel();
    model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*model);
  });
  TNodeStressPointList list(&model->Nodes(), &model->StressPoints(), &model->StructureList());
  int reported = 0;
  const auto check = [&](TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string&,
                         const std::string&, const std::string&) {
    ++reported;
    if (AOrigin != TCurvePointCalcOrigin::cpcoPreCalc) __builtin_trap();
    if (APoint.StructureType() != TStructureType::fsNone) __builtin_trap();
    const bool known = APoint.IsNode() ? static_cast<bool>(model->Nodes().Get(APoint.ID()))
                                       : model->StressPoints().Get(APoint.ID()) == APoint.StressPoint();
    if (!known || list.Find(&APoint) < 0) __builtin_trap();
  };
  try {
    ReadCurvePointsFromCPSText(std::string_view(reinterpret_cast<const char*>(AData), ASize), list, *model, check);
  } catch (const Exception&) {
    __builtin_trap();  // a CPS file names nodes and stress points only: nothing to refuse
  }
  if (list.Count() > reported) __builtin_trap();
  for (std::int32_t i = 0; i < list.Count(); ++i)
    for (std::int32_t j = i + 1; j < list.Count(); ++j)
      if (list.GetNodeStresspoint(i)->IsEqual(*list.GetNodeStresspoint(j))) __builtin_trap();
  return 0;
}
