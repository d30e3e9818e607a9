// The structure builder over arrays as the loaders read them from mesh, input
// and step files: the first byte chooses the build operation, the rest gives
// its integer arrays (one signed byte each, so that node numbers hit the mesh)
// and real arrays. Whatever the arrays, the builder builds or raises one of the
// program's exceptions; it never reads outside an array.
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/Nodes.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/StructureBuilder.h"
#include "platform/os/Prompts.h"

namespace structure_builder_fuzz {

using namespace qvx;

// Reads the input as a few arrays: a length byte, then that many values. The
// arrays of one call are read into a braced list first, which is read left to
// right (a call's arguments are not, and compilers differ in their order).
class TReader {
public:
  TReader(const std::uint8_t* AData, std::size_t ASize) : FData(AData), FSize(ASize) {}
  std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  std::vector<std::int32_t> Ints() {
    std::vector<std::int32_t> values(Byte());
    for (std::int32_t& v : values) v = static_cast<std::int8_t>(Byte());
    return values;
  }
  std::vector<double> Reals() {
    std::vector<double> values(Byte());
    for (double& v : values) v = static_cast<std::int8_t>(Byte()) / 4.0;
    return values;
  }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

void Build(TStructureBuilder& ABuilder, TRigidBodyInfo& AInfo, TReader& AIn) {
  const std::int32_t n = static_cast<std::int8_t>(AIn.Byte());
  switch (AIn.Byte() % 24) {
    case 0:
      ABuilder.SetBeams(AIn.Ints());
      ABuilder.SetBeamLocalAxes(AIn.Reals());
      ABuilder.BuildBeams();
      break;
    case 1:
      ABuilder.SetPlates(AIn.Ints());
      ABuilder.SetPlateChainNumbers(AIn.Ints());
      ABuilder.BuildPlates();
      break;
    case 2:
      ABuilder.SetInterfaces(AIn.Ints());
      ABuilder.SetInterfaceVThickness(AIn.Reals());
      ABuilder.BuildInterfaces(n);
      break;
    case 3:
      ABuilder.SetAddedMassNodesData(AIn.Ints());
      ABuilder.BuildAddedMasses();
      break;
    case 4:
      ABuilder.SetPointSupports(AIn.Ints());
      ABuilder.BuildPointSupportElements();
      break;
    case 5: {
      std::vector<TMshEmbeddedStructure> records(AIn.Byte() % 4);
      for (auto& r : records) {
        r.Nodes = AIn.Ints();
        for (const std::int32_t s : AIn.Ints()) r.SoilElem.push_back(TSoilElemGlobalID::CreateFromOneBasedIndex(s));
      }
      std::vector<TMshNodeToNodeAnchorConnectivities> anchors(AIn.Byte() % 4, {{1, 2}});
      ABuilder.SetAnchors(anchors);
      ABuilder.SetEmbeddedPilesAndAnchorGroutBodies(records);
      ABuilder.SetCableStructures(records);
      ABuilder.BuildEmbeddedPileAndAnchorGroutBodies();
      ABuilder.BuildAnchors();
      ABuilder.BuildCable3DStructure();
      break;
    }
    case 6: {
      auto [a, b, c] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals()};
      ABuilder.SetDiscontinuities3D(a, b, c);
      ABuilder.BuildDiscontinuities3D();
      break;
    }
    case 7: {
      auto [a, b] = std::tuple{AIn.Ints(), AIn.Ints()};
      ABuilder.Build2DPlate(n, a, b);
      break;
    }
    case 8: {
      auto [a, b, c] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals()};
      ABuilder.Build2DPrescibedDispl(n, a, b, c);
      break;
    }
    case 9: {
      auto [a, b, c] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals()};
      ABuilder.BuildLineLoads2D(n, a, b, c);
      break;
    }
    case 10: {
      auto [a, b] = std::tuple{AIn.Ints(), AIn.Reals()};
      ABuilder.BuildPointLoads2D(a, b);
      break;
    }
    case 11: {
      ABuilder.Set2dInterfaceClusters(AIn.Ints());
      auto [a, b, c, d] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals(), AIn.Reals()};
      ABuilder.Build2DInterface(a, b, c, d);
      break;
    }
    case 12: {
      auto [a, b] = std::tuple{AIn.Ints(), AIn.Ints()};
      ABuilder.BuildCables2D(n, a, b);
      break;
    }
    case 13:
      ABuilder.Build2DNodeToNodeAnchors(AIn.Ints());
      ABuilder.SetFixedAnchorData(AIn.Reals());
      ABuilder.Build2DFixedAnchors(AIn.Ints());
      break;
    case 14: {
      auto [a, b] = std::tuple{AIn.Ints(), AIn.Ints()};
      ABuilder.Build2DAddedMasses(n, a, b);
      break;
    }
    case 15:
      ABuilder.BuildWells(n, AIn.Ints());
      ABuilder.BuildNewDrains(n, 1, AIn.Ints(), 0.0);
      break;
    case 16: {
      auto [a, b, c] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Ints()};
      ABuilder.BuildDiscontinuities2D(a, b, c);
      break;
    }
    case 17:
      ABuilder.Build3DLineDrains(AIn.Ints(), n);
      ABuilder.Build3DSurfaceDrains(AIn.Ints());
      break;
    case 18:
      ABuilder.SetDistLoads(AIn.Ints());
      ABuilder.BuildDistLoads();
      break;
    case 19:
      ABuilder.SetLineLoads(AIn.Ints());
      ABuilder.BuildLineLoads();
      ABuilder.SetPointLoads(AIn.Ints());
      ABuilder.BuildPointLoads();
      break;
    case 20:
      ABuilder.SetWDistLoads(AIn.Ints());
      ABuilder.BuildWDistLoads();
      break;
    case 21: {
      auto [a, b, c] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals()};
      ABuilder.BuildWaterLoads2D(n, a, b, c);
      break;
    }
    case 22: {
      TRigidBodyNodeIds nodes{{0, AIn.Ints()}, {1, AIn.Ints()}};
      const std::vector<std::int32_t> mappings = AIn.Ints();
      ABuilder.BuildRigidBodies(&nodes, &mappings, AInfo);
      break;
    }
    default: {
      auto [a, b, c] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals()};
      ABuilder.BuildConnections(a, b, c);
      auto [d, e, f, g, h] = std::tuple{AIn.Ints(), AIn.Ints(), AIn.Reals(), AIn.Reals(), AIn.Reals()};
      ABuilder.BuildConnections2D(d, e, f, g, h);
      break;
    }
  }
}

}  // namespace structure_builder_fuzz

QVX_FUZZ_TARGET(StructureBuilder, AData, ASize) {
  using namespace qvx;
  static std::unique_ptr<TNodeList> nodes;
  static std::unique_ptr<TRigidBodyInfo> info;
  fuzz::InitializeOnce([] {
    SetPromptService(std::make_shared<THeadlessPromptService>(false));
    nodes = std::make_unique<TNodeList>();
    // Nodes in general position: no three on a line, no four in a plane.
    for (int i = 0; i < 40; ++i) nodes->Add(i, (i * i) % 17 + 0.1 * i, (i * i * i) % 23 + 0.01 * i * i);
    info = std::make_unique<TRigidBodyInfo>();
    info->RebuildRigidBodyConfigurations(std::vector<double>(21, 0.0));
    info->RebuildRigidBodyResults(std::vector<double>(48, 0.0), std::nullopt, std::nullopt, 9.81);
  });
  TStructureList list;
  TStructureBuilder builder(*nodes, list, GetHiddenSetting("ENABLE_NDM"));
  structure_builder_fuzz::TReader in(AData, ASize);
  // Several operations on one list, as the loaders call them one after another.
  for (int step = 0; step < 4; ++step) {
    try {
      structure_builder_fuzz::Build(builder, *info, in);
    } catch (const Exception&) {
      // A clear error of the program: the arrays did not fit.
    }
  }
  return 0;
}
