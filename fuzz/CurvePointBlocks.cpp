// The blocks "SOILNOD" and "SOILSTP" of a phase calculation file (a block file,
// binary or text form), read as the pre-calc curve points of the two
// tetrahedra. Whatever the bytes, a file that opens reports only nodes and
// stress points of the model (IDs outside it dropped), and a pair whose text
// count is no multiple of its ID count reports nothing.
#include <memory>
#include <string>

#include "features/curves/CurvePointFiles.h"
#include "fuzz/support/FuzzSupport.h"
#include "loaders/BlockFile.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(CurvePointBlocks, AData, ASize) {
  using namespace qvx;
  static std::unique_ptr<TDataModel> model;
  fuzz::InitializeOnce([] {
    initializeDataModel();
    model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*model);
  });
  const std::string name = fuzz::WriteTemporaryFile("project.c01", AData, ASize);
  std::unique_ptr<TBinaryFile> file;
  try {
    file = std::make_unique<TBinaryFile>(name, cmInMemory, imFullIndex);
  } catch (const Exception&) {
    return 0;  // not a block file: the block file's own target covers that
  }
  TNodeStressPointList list(&model->Nodes(), &model->StressPoints(), &model->StructureList());
  for (const TCurvePointType type : {TCurvePointType::cptNode, TCurvePointType::cptStressPoint}) {
    const std::string block = type == TCurvePointType::cptNode ? "SOILNOD" : "SOILSTP";
    std::int64_t fits = 0;
    try {
      auto* ids = dynamic_cast<TIntegerBlock*>(file->GetByName(block, btInteger));
      auto* texts = dynamic_cast<TTextBlock*>(file->GetByName(block, btText));
      fits = ids && texts && ids->Count() > 0 && texts->Count() % ids->Count() == 0 ? ids->Count() : 0;
    } catch (const Exception&) {
      continue;  // a damaged block body: reading it raises a clear error
    }
    int reported = 0;
    const auto check = [&](TNodeStressPoint& APoint, TCurvePointCalcOrigin, const std::string&, const std::string&,
                           const std::string&) {
      ++reported;
      const bool node = APoint.IsNode();
      if (node != (type == TCurvePointType::cptNode)) __builtin_trap();
      const bool known = node ? static_cast<bool>(model->Nodes().Get(APoint.ID()))
                              : model->StressPoints().Get(APoint.ID()) == APoint.StressPoint();
      if (!known || list.Find(&APoint) < 0) __builtin_trap();
    };
    try {
      ReadCurvePointBlock(*file, type, block, *model, list, check);
    } catch (const Exception&) {
      continue;
    }
    if (reported > fits) __builtin_trap();
  }
  return 0;
}
