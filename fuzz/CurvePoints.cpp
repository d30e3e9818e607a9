// The curve-points file of a project (node and stress-point references, XML):
// loaded into a list of references to the canonical 3D model. Whatever the
// bytes, the list holds only valid references whose points can be read.
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/NodeStressPoints.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(CurvePoints, AData, ASize) {
  using namespace qvx;
  static std::unique_ptr<TDataModel> model;
  fuzz::InitializeOnce([] {
    initializeDataModel();
    model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*model);
  });
  const std::string file = fuzz::WriteTemporaryFile("project.nsl", AData, ASize);
  TNodeStressPointList list(&model->Nodes(), &model->StressPoints(), &model->StructureList());
  int added = 0;
  list.Load(file,
            [&](TNodeStressPoint*, bool, const std::string&, const std::string&, const std::string&) { ++added; });
  if (added != list.Count()) __builtin_trap();
  for (const TNodeStressPoint* point : list) {
    if (!point->Valid(&model->StructureList())) __builtin_trap();
    (void)point->Coord();
    (void)point->UpdatedCoord();
  }
  return 0;
}
