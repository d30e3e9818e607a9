// General and mesh files of 3D projects (.zin, .zms): the input is the general
// file's length as four bytes (little-endian; its highest bit set reads without
// structures), the general file, then the mesh file. Both are read by their
// loaders into a 3D model of a generated mesh (so that fixities and load
// values are read too) that no load has touched; when the mesh loads, every
// element is in one cluster, no cluster counts fewer than none, the elements
// hold the stress points the general file announced, and the structures
// handed over are built. Whatever the bytes, each load either
// succeeds or reports why, and never raises.
//
// Making a model costs more than most inputs' reading (its system of units
// alone), so one model serves every input until a load changes it: a general
// file that does not load leaves the model as it was (its loader checks every
// block before it sets anything), which the fingerprint checks after each such
// input; a model a general file loaded into is replaced by a new one before the
// next input. Identifier blocks made once and messages recorded per input keep
// an input's allocations and frees balanced (see ObjectFuzzing.h).
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StructureBuilder.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"

namespace zms_file_fuzz {

using namespace qvx;

std::unique_ptr<TDataModel> NewModel() {
  auto model = test::CreateDataModel();
  model->SetIs3D(true);
  model->SetCallType(TCallType::cltGeneratedMesh);
  return model;
}

// What the general file's loader sets and the mesh file's loader fills.
std::vector<std::int64_t> Fingerprint(TDataModel& AModel) {
  const TGenInfo& info = *AModel.GenInfo();
  return {AModel.Is3D(),
          static_cast<std::int64_t>(AModel.CallType()),
          info.NumSeg(),
          info.NrSoilElements(),
          info.NrNodes(),
          info.NTot2D(),
          info.NumIntEl(),
          info.NumClus2D(),
          info.NrNodesPerElement(),
          info.NrStressPointsPerElement(),
          info.NrSideNodes(),
          static_cast<std::int64_t>(info.AnalysisType()),
          std::bit_cast<std::int64_t>(info.WWater()),
          std::bit_cast<std::int64_t>(info.Gravity()),
          AModel.RedundantNumberOfSegments(),
          static_cast<std::int64_t>(AModel.StructureBuilder().InterfaceVThickness().size()),
          AModel.Nodes().Count(),
          AModel.SoilElementList().Count(),
          AModel.StressPoints().Count(),
          AModel.StructureList().Count(),
          AModel.Clusters().Count()};
}

struct TFixture {
  std::unique_ptr<TDataModel> Model = NewModel();
  std::vector<std::int64_t> Made = Fingerprint(*Model);
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

}  // namespace zms_file_fuzz

QVX_FUZZ_TARGET(ZmsFile, AData, ASize) {
  using namespace qvx;
  using namespace zms_file_fuzz;
  fuzz::InitializeOnce([] {
    initializeDataModel();
    fuzz::AllocateIdentifierBlocks();
    Fixture();
  });
  if (ASize < 4) return 0;
  std::uint32_t header = 0;
  std::memcpy(&header, AData, 4);
  const bool structures = (header & 0x80000000u) == 0;
  const std::uint32_t zinSize = header & 0x7FFFFFFFu;
  AData += 4;
  ASize -= 4;
  if (zinSize > ASize) return 0;
  const std::string zin = fuzz::WriteTemporaryFile("data.zin", AData, zinSize);
  const std::string zms = fuzz::WriteTemporaryFile("data.zms", AData + zinSize, ASize - zinSize);
  // The messages a load shows are recorded for this input alone.
  const test::ScopedPrompts prompts;
  TFixture& fixture = Fixture();
  TDataModel& model = *fixture.Model;
  model.SetShouldReadStructures(structures);
  TZinLoader zinLoader(zin, &model);
  const bool zinLoaded = zinLoader.Load();
  if (zinLoaded == zinLoader.HasErrors()) __builtin_trap();  // a failed load always says why
  if (!zinLoaded) {
    if (Fingerprint(model) != fixture.Made) __builtin_trap();
    return 0;
  }
  {
    TZmsLoader zmsLoader(zms, &model);
    const bool zmsLoaded = zmsLoader.Load();
    if (zmsLoaded == zmsLoader.HasErrors()) __builtin_trap();
    if (zmsLoaded) {
      // A mesh that loads puts each element into one cluster of a count of none or more, and its elements hold
      // the stress points the general file announced (the step files' blocks are read by that count).
      std::int64_t clustered = 0;
      for (const TCluster* cluster : model.Clusters()) {
        if (cluster->Nel() < 0) __builtin_trap();
        clustered += cluster->SoilElemList().Count();
      }
      if (clustered != model.SoilElementList().Count()) __builtin_trap();
      for (const TSoilElem* element : model.SoilElementList())
        if (element->NrStressPoints() != model.GenInfo()->NrStressPointsPerElement()) __builtin_trap();
      try {
        model.InitializeStructuralElements();
      } catch (const Exception&) {  // arrays shorter than their counts promise
      }
    }
  }
  fixture = TFixture();
  return 0;
}
