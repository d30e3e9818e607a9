#include "tools/sample_project/SampleProject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "loaders/BlockFile.h"
#include "platform/os/Guid.h"
#include "platform/quadrix/ElementTopology.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApi.h"
#include "tools/sample_project/BlockFileContents.h"
#include "tools/sample_project/DatabaseWriting.h"
#include "tools/sample_project/InputFiles.h"
#include "tools/sample_project/MaterialFiles.h"
#include "tools/sample_project/SampleMaterialsX.h"
#include "tools/sample_project/SampleStructures.h"
#include "tools/sample_project/ProjectFolders.h"

namespace qvx::sample {

using namespace TProjectDB;

namespace sample_project {

constexpr TSamplePhase Phases[] = {
    {0, "Initial phase [InitialPhase]", 0, 0},
    {1, "Excavation [Phase_1]", 1, 2},
    {2, "Loading [Phase_2]", 3, 5},
};

constexpr const char* ProjectGuid = "{5A3B0000-0000-4000-8000-0000000000A1}";
// The soils of the clusters, in cluster order (drained Mohr-Coulomb), with
// their weights, friction angle, cohesion, its increase below the reference
// level, the interface strength factor, their stiffness (E, ν) and the colour they are drawn in (the same in
// the classic file and the framework's).
using TSoil = TSampleSoil;
constexpr TSoil Soils[] = {{"Sand", 17.0, 20.0, 30.0, 1.0, 0.0, 0.0, 0.67, 3e4, 0.3, 0x5CC8E8},
                           {"Clay", 16.0, 18.0, 25.0, 5.0, 2.0, 1.0, 0.5, 1e4, 0.35, 0x3A78C8}};
// The soil of a box's pile (cluster 2).
constexpr TSoil PileSoil = {"Pile", 24.0, 24.0, 40.0, 20.0, 0.0, 0.0, 1.0, 3e7, 0.2, 0xA0A0A0};

template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// Identification AIndex (from 0, below 2^24) of the sample's features and
// materials; the bytes above the lowest are 0 below 256.
TGUID GuidOf(int AIndex) {
  TGUID guid = StringToGUID(ProjectGuid);
  guid.D4[4] = static_cast<std::uint8_t>(AIndex >> 16);
  guid.D4[5] = static_cast<std::uint8_t>(AIndex >> 8);
  guid.D4[6] = 0x30;
  guid.D4[7] = static_cast<std::uint8_t>(AIndex);
  return guid;
}

// The identification of cluster ACluster's material: of its own range in a box of many materials.
TGUID MaterialGuidOf(std::int32_t ACluster, bool AManyMaterials) {
  return GuidOf(AManyMaterials ? (1 << 16) + ACluster : 100 + ACluster);
}

// The identifications of the strip's structures' materials begin here (below the features').
constexpr int kStructureMaterialGuids = 190;

// The sample's mesh, as its writers walk it: nodes and elements by number (from
// 1), the cluster of each element (from 1; the elements of a cluster follow each
// other), the element type and its integration rule.
class TSampleMesh {
public:
  explicit TSampleMesh(const TSampleProjectSpec& ASpec)
      : FKind(ASpec.Kind), FBox(ASpec.Box), FLayered(ASpec.Layered), FMaterials(ASpec.Materials) {
    FManySoils.reserve(static_cast<std::size_t>(FMaterials));
    for (std::int32_t c = 1; c <= FMaterials; ++c) FManySoils.push_back(SampleManySoil(c));
    if (FKind == TSampleKind::skStrip) FStrip = canonical::TriangleStrip(ASpec.Triangles);
    const auto points = quadrix::IntegrationPointCount(ElementType(), IntegrationMethod());
    if (points <= 0) throw std::logic_error("the sample's element type has no integration points");
    FStressPoints = points;
    if (Is3D() && ASpec.Pile.W > 0) OrderAroundPile(ASpec.Pile);
    FPrescribed = ASpec.PrescribedDisplacements;
    if (ASpec.Structures) {
      FHasStructures = true;
      FStructures =
          Is3D() ? BoxStructureLayout(FBox) : StripStructureLayout(static_cast<std::int32_t>(ElementCount() / 2));
      // The embedded beam names its soil element by the stored numbering, where the pile's elements come last.
      for (TSampleEmbeddedBeamElement& element : FStructures.EmbeddedBeam)
        element.SoilElement = SampleElementOf(element.SoilElement);
    }
  }

  bool HasStructures() const { return FHasStructures; }
  bool HasPrescribedDisplacements() const { return FPrescribed; }
  const canonical::TBoxSize& Box() const { return FBox; }
  const TSampleStructureLayout& Structures() const { return FStructures; }
  canonical::TPoint NodeOf(std::int32_t ANumber) const { return Node(static_cast<std::uint64_t>(ANumber)); }

  bool Is3D() const { return FKind == TSampleKind::skBox; }
  int Dimension() const { return Is3D() ? 3 : 2; }
  int NodesPerElement() const { return Is3D() ? 10 : 6; }
  int StressPointsPerElement() const { return FStressPoints; }
  TMeshElementType ElementType() const { return Is3D() ? metTetrahedronOrder2 : metTriangleOrder2; }
  TIntegrationMethodType IntegrationMethod() const { return imtGaussOrder2; }
  std::uint64_t NodeCount() const { return Is3D() ? FBox.NodeCount() : FStrip.NodeCount(); }
  std::uint64_t ElementCount() const { return Is3D() ? FBox.ElementCount() : FStrip.ElementCount(); }
  bool HasPile() const { return FPileElements > 0; }
  // A box of many materials (TSampleProjectSpec::Materials), one cluster each.
  bool HasManyMaterials() const { return FMaterials > 0; }
  std::int32_t ClusterCount() const { return HasManyMaterials() ? FMaterials : Is3D() && !HasPile() ? 1 : 2; }
  std::int32_t ClusterOf(std::uint64_t AElement) const {
    if (HasManyMaterials())
      return static_cast<std::int32_t>((AElement - 1) * static_cast<std::uint64_t>(FMaterials) / ElementCount()) + 1;
    if (Is3D()) return AElement > ElementCount() - FPileElements ? 2 : 1;
    return FStrip.Clusters[AElement - 1];
  }
  const TSoil& SoilOf(std::int32_t ACluster) const {
    if (HasManyMaterials()) return FManySoils[static_cast<std::size_t>(ACluster - 1)];
    return Is3D() && ACluster == 2 ? PileSoil : Soils[ACluster - 1];
  }
  std::uint64_t ElementsOfCluster(std::int32_t ACluster) const {
    if (HasManyMaterials()) return FirstElementOfCluster(ACluster + 1) - FirstElementOfCluster(ACluster);
    if (Is3D()) return ACluster == 2 ? FPileElements : ElementCount() - FPileElements;
    std::uint64_t count = 0;
    for (const std::int32_t c : FStrip.Clusters) count += c == ACluster;
    return count;
  }
  canonical::TPoint Node(std::uint64_t ANumber) const {
    return Is3D() ? canonical::BoxNode(FBox, ANumber) : FStrip.Node(ANumber);
  }
  // The displacement of node ANumber after step AStep.
  canonical::TPoint Displacement(std::uint64_t ANumber, std::int32_t AStep) const {
    return FLayered ? SampleLayeredDisplacement(Node(ANumber), AStep, Dimension())
                    : SampleDisplacement(Node(ANumber), AStep, Dimension());
  }
  // The NodesPerElement node numbers of element AElement, in the stored order.
  template <class F>
  void ForEachNodeOf(std::uint64_t AElement, F AVisit) const {
    if (Is3D()) {
      for (const std::uint64_t n : canonical::BoxElementNodes(FBox, BoxElement(AElement))) AVisit(n);
      return;
    }
    const auto first = (AElement - 1) * static_cast<std::uint64_t>(NodesPerElement());
    for (int k = 0; k < NodesPerElement(); ++k) AVisit(FStrip.Connectivity[first + static_cast<std::uint64_t>(k)]);
  }
  const canonical::TMesh& Strip() const { return FStrip; }
  std::int32_t StripColumns() const { return 2 * ((static_cast<std::int32_t>(FStrip.ElementCount()) + 1) / 2) + 1; }

  // The effective stress of AElement's stress points after AStep, point after
  // point (six components each), into AValues.
  void StressesOf(std::uint64_t AElement, std::int32_t AStep, std::array<double, 6>* AValues) const {
    const std::array<double, 6> soil = SampleEffectiveStress(AStep);
    const bool pile = Is3D() && HasPile() && ClusterOf(AElement) == 2;
    if (!pile) {
      std::fill(AValues, AValues + FStressPoints, soil);
      return;
    }
    // A stress point lies where the element's shape functions take its local
    // coordinates: Σ N_i(ξ, η, ζ) x_i over the element's nodes.
    std::array<canonical::TPoint, quadrix::MaxNodes> nodes{};
    int k = 0;
    ForEachNodeOf(AElement, [&](std::uint64_t n) { nodes[static_cast<std::size_t>(k++)] = Node(n); });
    const std::span<const double> local = quadrix::IntegrationPointCoordinates(ElementType(), IntegrationMethod());
    double shape[quadrix::MaxNodes];
    for (int p = 0; p < FStressPoints; ++p) {
      if (!quadrix::ShapeFunctions(ElementType(), &local[static_cast<std::size_t>(3 * p)], shape))
        throw std::logic_error("the sample's element type has no shape functions");
      canonical::TPoint at{0.0, 0.0, 0.0};
      for (int i = 0; i < k; ++i) {
        at.X += shape[i] * nodes[static_cast<std::size_t>(i)].X;
        at.Y += shape[i] * nodes[static_cast<std::size_t>(i)].Y;
        at.Z += shape[i] * nodes[static_cast<std::size_t>(i)].Z;
      }
      AValues[p] = SamplePileEffectiveStress(at, AStep, FBox.NZ);
    }
  }

private:
  // The first element of cluster ACluster of many materials (ClusterOf's runs):
  // the first e with (e - 1) M / E at least ACluster - 1.
  std::uint64_t FirstElementOfCluster(std::int32_t ACluster) const {
    const std::uint64_t m = static_cast<std::uint64_t>(FMaterials);
    return (static_cast<std::uint64_t>(ACluster - 1) * ElementCount() + m - 1) / m + 1;
  }
  // The box's element of sample element AElement: the soil's elements first, then the pile's.
  std::uint64_t BoxElement(std::uint64_t AElement) const { return FOrder.empty() ? AElement : FOrder[AElement - 1]; }
  // The sample element of the box's element ABoxElement.
  std::int32_t SampleElementOf(std::int32_t ABoxElement) const {
    if (FOrder.empty()) return ABoxElement;
    const auto at = std::find(FOrder.begin(), FOrder.end(), static_cast<std::uint64_t>(ABoxElement));
    if (at == FOrder.end()) throw std::logic_error("the box has no such element");
    return static_cast<std::int32_t>(at - FOrder.begin()) + 1;
  }

  void OrderAroundPile(const TSamplePile& APile) {
    const std::uint64_t cells = static_cast<std::uint64_t>(FBox.NX) * static_cast<std::uint64_t>(FBox.NY);
    std::vector<std::uint64_t> pile;
    FOrder.reserve(ElementCount());
    for (std::uint64_t e = 1; e <= ElementCount(); ++e) {
      const std::uint64_t cell = (e - 1) / 6 % cells;
      const auto cx = static_cast<std::int32_t>(cell % static_cast<std::uint64_t>(FBox.NX));
      const auto cy = static_cast<std::int32_t>(cell / static_cast<std::uint64_t>(FBox.NX));
      const bool inPile = cx >= APile.IX && cx < APile.IX + APile.W && cy >= APile.IY && cy < APile.IY + APile.W;
      (inPile ? pile : FOrder).push_back(e);
    }
    FPileElements = pile.size();
    FOrder.insert(FOrder.end(), pile.begin(), pile.end());
  }

  TSampleKind FKind;
  canonical::TBoxSize FBox;
  canonical::TMesh FStrip;
  bool FLayered = false;
  std::int32_t FMaterials = 0;
  std::vector<TSoil> FManySoils;
  int FStressPoints = 0;
  std::vector<std::uint64_t> FOrder;
  std::uint64_t FPileElements = 0;
  bool FHasStructures = false;
  bool FPrescribed = false;
  TSampleStructureLayout FStructures;
};

std::int32_t Int32Of(std::uint64_t AValue, const char* AWhat) {
  if (AValue > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::invalid_argument(std::string("the sample is too large for the block files: ") + AWhat);
  return static_cast<std::int32_t>(AValue);
}

void CheckSpec(const TSampleProjectSpec& ASpec) {
  if (!ASpec.Database && !ASpec.Files) throw std::invalid_argument("a sample needs the database or the files");
  if (ASpec.Phases < 1 || ASpec.Phases > 3) throw std::invalid_argument("a sample has 1 to 3 phases");
  if (ASpec.StepsInLastPhase < 1) throw std::invalid_argument("the last phase of a sample has at least one step");
  if (ASpec.Kind == TSampleKind::skBox) {
    if (ASpec.Box.NX < 1 || ASpec.Box.NY < 1 || ASpec.Box.NZ < 1)
      throw std::invalid_argument("the box needs at least one cell along each axis");
    // Every block and count of the files is a 32-bit number.
    Int32Of(10 * ASpec.Box.ElementCount(), "node numbers of the elements");
    Int32Of(3 * ASpec.Box.NodeCount(), "node coordinates");
    const TSamplePile& pile = ASpec.Pile;
    if (pile.W < 0 || pile.IX < 0 || pile.IY < 0 ||
        (pile.W > 0 && (pile.IX + pile.W > ASpec.Box.NX || pile.IY + pile.W > ASpec.Box.NY)))
      throw std::invalid_argument("the pile's cells lie outside the box");
    // The embedded beam stands in the soil of the box's back corner cells.
    const auto inPile = [&pile](std::int32_t ACell, std::int32_t AFirst) {
      return ACell >= AFirst && ACell < AFirst + pile.W;
    };
    if (pile.W > 0 && ASpec.Structures && inPile(ASpec.Box.NX - 1, pile.IX) && inPile(ASpec.Box.NY - 1, pile.IY))
      throw std::invalid_argument("the pile holds the cells of the box's embedded beam");
    if (ASpec.PrescribedDisplacements && !ASpec.Files)
      throw std::invalid_argument("the box's prescribed displacements are written to the block files only");
    if (ASpec.Materials < 0 || ASpec.Materials > 1 << 16 ||
        static_cast<std::uint64_t>(ASpec.Materials) > ASpec.Box.ElementCount())
      throw std::invalid_argument("the box holds 1 to 2^16 materials, at most one per element");
    if (ASpec.Materials > 0 && pile.W > 0) throw std::invalid_argument("a box of many materials holds no pile");
  } else if (ASpec.Materials != 0) {
    throw std::invalid_argument("only the box holds many materials");
  } else if (ASpec.Pile.W != 0) {
    throw std::invalid_argument("only the box holds a pile");
  } else if (ASpec.PrescribedDisplacements) {
    throw std::invalid_argument("only the box holds prescribed displacements");
  } else if (ASpec.Triangles < 4 || ASpec.Triangles % 4 != 0 || ASpec.Triangles > 1 << 24) {
    // Clusters of whole cells: each half of the strip a whole number of cells.
    throw std::invalid_argument("the strip needs a multiple of 4 triangles, from 4 to 2^24");
  }
}

// --- the values --------------------------------------------------------------------------

using TPhases = std::span<const TSamplePhase>;

std::int32_t PhaseOfStep(TPhases APhases, std::int32_t AStep) {
  for (const TSamplePhase& phase : APhases)
    if (AStep <= phase.LastStep) return phase.Number;
  return APhases.back().Number;
}

// The phases a spec writes: the first Phases of the three, the third with StepsInLastPhase steps.
std::vector<TSamplePhase> PhasesOfSpec(const TSampleProjectSpec& ASpec) {
  std::vector<TSamplePhase> phases(std::begin(Phases), std::begin(Phases) + ASpec.Phases);
  if (ASpec.Phases == 3) phases[2].LastStep = phases[2].FirstStep + ASpec.StepsInLastPhase - 1;
  return phases;
}

// Per node, Dimension components of the displacement after AStep.
void NodeDisplacements(const TSampleMesh& AMesh, std::int32_t AStep, std::vector<double>& AValues) {
  const auto dimension = static_cast<std::size_t>(AMesh.Dimension());
  AValues.resize(AMesh.NodeCount() * dimension);
  double* out = AValues.data();
  for (std::uint64_t n = 1; n <= AMesh.NodeCount(); ++n) {
    const canonical::TPoint u = AMesh.Displacement(n, AStep);
    *out++ = u.X;
    *out++ = u.Y;
    if (dimension == 3) *out++ = u.Z;
  }
}

// --- the block files ---------------------------------------------------------------------

void AddIntegers(TBinaryFile& AFile, const char* AName, const std::vector<std::int32_t>& AValues) {
  auto* block = AFile.AddIntegerBlock(AName);
  if (!AValues.empty()) block->CopyValuesFromBuffer(AValues.data(), static_cast<std::int32_t>(AValues.size()), -1);
}
void AddDoubles(TBinaryFile& AFile, const char* AName, const std::vector<double>& AValues) {
  auto* block = AFile.AddFloatBlock(AName);
  if (!AValues.empty()) block->CopyValuesFromBuffer(AValues.data(), static_cast<std::int32_t>(AValues.size()), -1);
}
// Values a single holds exactly, stored as singles.
void AddSingles(TBinaryFile& AFile, const char* AName, const std::vector<float>& AValues) {
  auto* block = AFile.Blocks().AddSingleBlock(AName);
  if (!AValues.empty()) block->CopyValuesFromBuffer(AValues.data(), static_cast<std::int32_t>(AValues.size()), -1);
}

// --- the structures in the block files -------------------------------------------------

canonical::TPoint Between(const canonical::TPoint& A, const canonical::TPoint& B) {
  return {(A.X + B.X) / 2, (A.Y + B.Y) / 2, (A.Z + B.Z) / 2};
}

// The centroid of a 6-node triangle in contour order (corners 0, 2 and 4).
canonical::TPoint Centroid(const TSampleMesh& AMesh, const std::array<std::int32_t, 6>& A) {
  const canonical::TPoint c0 = AMesh.NodeOf(A[0]), c1 = AMesh.NodeOf(A[2]), c2 = AMesh.NodeOf(A[4]);
  return {(c0.X + c1.X + c2.X) / 3, (c0.Y + c1.Y + c2.Y) / 3, (c0.Z + c1.Z + c2.Z) / 3};
}

// Run-length chains of one chain: the negated element count, then the elements' nodes.
template <std::size_t N>
std::vector<std::int32_t> OneChain(const std::vector<std::array<std::int32_t, N>>& AElements) {
  std::vector<std::int32_t> values{-static_cast<std::int32_t>(AElements.size())};
  for (const auto& element : AElements) values.insert(values.end(), element.begin(), element.end());
  return values;
}

// The box's structures in its mesh file: plates and geogrid as one chain
// each, the fixed-end anchor's node, the embedded beam's record (two leading
// values, then its element count and per element its nodes and soil element)
// and the node-to-node anchor's ends.
void AddStructureMeshBlocks3D(TBinaryFile& AZms, const TSampleMesh& AMesh) {
  const TSampleStructureLayout& s = AMesh.Structures();
  AddIntegers(AZms, "FSPLATC", OneChain(s.PlateTriangles));
  AddIntegers(AZms, "FSPLATN", {1});
  AddIntegers(AZms, "GEOGRDC", OneChain(s.GeogridTriangles));
  AddIntegers(AZms, "GEOGRDN", {2});
  std::vector<std::int32_t> fixed;
  for (const TSampleFixedAnchor& anchor : s.FixedAnchors) fixed.push_back(anchor.Node);
  AddIntegers(AZms, "FSSUP1C", fixed);
  std::vector<std::int32_t> embedded{0, 0, static_cast<std::int32_t>(s.EmbeddedBeam.size())};
  for (const TSampleEmbeddedBeamElement& element : s.EmbeddedBeam) {
    embedded.insert(embedded.end(), element.Nodes.begin(), element.Nodes.end());
    embedded.push_back(element.SoilElement);
  }
  AddIntegers(AZms, "FSEPILC", embedded);
  std::vector<std::int32_t> anchors;
  for (const auto& anchor : s.Anchors) anchors.insert(anchors.end(), anchor.begin(), anchor.end());
  AddIntegers(AZms, "NODANCH", anchors);
}

// The forces of the box's structures after AStep, in its step file: all
// active with material 1; per plate node N11, N22, Q12, Q13, Q23, M11, M22,
// M12 (components 0 to 7); per geogrid its three stress points' N11, N22,
// Q12 (the force at the triangle's centroid at each: a geogrid's forces
// change from triangle to triangle); per embedded beam node N, Q12, Q13, M2, M3 and its three tractions;
// the anchors' forces.
void AddStructureStepBlocks3D(TBinaryFile& AFile, const TSampleMesh& AMesh, std::int32_t AStep) {
  const TSampleStructureLayout& s = AMesh.Structures();
  const auto active = [](std::size_t ACount) { return std::vector<std::int32_t>(ACount, 1); };
  AddIntegers(AFile, "FSPLATS", active(s.PlateTriangles.size()));
  AddIntegers(AFile, "GEOGRDS", active(s.GeogridTriangles.size()));
  AddIntegers(AFile, "FSANCHS", active(s.Anchors.size()));
  AddIntegers(AFile, "FSSUP1S", active(s.FixedAnchors.size()));
  AddIntegers(AFile, "FSEPILS", active(s.EmbeddedBeam.size()));
  const auto forces = [&](const canonical::TPoint& APoint, std::int32_t ACount, std::vector<double>& AValues) {
    for (std::int32_t c = 0; c < ACount; ++c) AValues.push_back(SampleStructureForce(APoint, AStep, c));
  };
  std::vector<double> plate;
  for (const auto& triangle : s.PlateTriangles)
    for (const std::int32_t n : triangle) forces(AMesh.NodeOf(n), 8, plate);
  AddDoubles(AFile, "FSPLATF", plate);
  std::vector<double> geogrid;
  for (const auto& triangle : s.GeogridTriangles)
    for (int p = 0; p < 3; ++p) forces(Centroid(AMesh, triangle), 3, geogrid);
  AddDoubles(AFile, "GTFOR__", geogrid);
  std::vector<double> embedded, tractions;
  for (const TSampleEmbeddedBeamElement& element : s.EmbeddedBeam)
    for (const std::int32_t n : element.Nodes) {
      forces(AMesh.NodeOf(n), 5, embedded);
      forces(AMesh.NodeOf(n), 3, tractions);
    }
  AddDoubles(AFile, "FSEPILF", embedded);
  AddDoubles(AFile, "TEMBED_", tractions);
  std::vector<double> anchors;
  for (const auto& anchor : s.Anchors)
    anchors.push_back(SampleStructureForce(Between(AMesh.NodeOf(anchor[0]), AMesh.NodeOf(anchor[1])), AStep, 0));
  AddDoubles(AFile, "LINEFOR", anchors);
  std::vector<double> fixed;
  for (const TSampleFixedAnchor& anchor : s.FixedAnchors)
    fixed.push_back(SampleStructureForce(AMesh.NodeOf(anchor.Node), AStep, 0));
  AddDoubles(AFile, "FSSUP1F", fixed);
}

// The fixed-end anchors' directions and lengths, in the box's phase file.
void AddStructurePhaseBlocks3D(TBlockFileContents& APhase, const TSampleMesh& AMesh) {
  std::vector<double>& directions = APhase.Floats["SPRIDIR"];
  std::vector<double>& lengths = APhase.Floats["FIXANCH"];
  for (const TSampleFixedAnchor& anchor : AMesh.Structures().FixedAnchors) {
    directions.insert(directions.end(), anchor.Direction.begin(), anchor.Direction.end());
    lengths.insert(lengths.end(), {anchor.Length, anchor.Length});
  }
}

// The strip's plate (one chain: the chain of every element, then their nodes)
// and anchor (its ends), in its mesh file.
void AddStructureMeshBlocks2D(TBlockFileContents& AMsh, const TSampleMesh& AMesh) {
  const TSampleStructureLayout& s = AMesh.Structures();
  std::vector<std::int32_t>& plates = AMsh.Ints["MINBEAM"];
  plates.assign(s.PlateLines.size(), 1);
  for (const auto& line : s.PlateLines) plates.insert(plates.end(), line.begin(), line.end());
  std::vector<std::int32_t>& anchors = AMsh.Ints["NODANCH"];
  for (const auto& anchor : s.Anchors) anchors.insert(anchors.end(), anchor.begin(), anchor.end());
}

// The forces of the strip's structures after AStep, in its step file: the
// material set of the plate's chain and of each anchor (set 1 of its class),
// the plate's runs of M (component 2), N (0) and Q (1) over its nodes, and the
// anchors' runs of their force's x and y (the force pulls its ends together),
// then two runs of zeros.
void AddStructureStepBlocks2D(TBlockFileContents& AContents, const TSampleMesh& AMesh, std::int32_t AStep) {
  const TSampleStructureLayout& s = AMesh.Structures();
  AContents.Ints["BEAMSET"] = {1};
  AContents.Ints["NNANSET"] = std::vector<std::int32_t>(s.Anchors.size(), 1);
  std::vector<double>& plate = AContents.Floats["BEAMFST"];
  for (const std::int32_t component : {2, 0, 1})
    for (const auto& line : s.PlateLines)
      for (const std::int32_t n : line) plate.push_back(SampleStructureForce(AMesh.NodeOf(n), AStep, component));
  std::vector<double> x, y;
  for (const auto& anchor : s.Anchors) {
    const canonical::TPoint a = AMesh.NodeOf(anchor[0]), b = AMesh.NodeOf(anchor[1]);
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::sqrt(dx * dx + dy * dy);
    const double force = SampleStructureForce(Between(a, b), AStep, 0);
    x.push_back(-force * dx / length);
    y.push_back(-force * dy / length);
  }
  std::vector<double>& anchors = AContents.Floats["LINEFOR"];
  anchors = x;
  anchors.insert(anchors.end(), y.begin(), y.end());
  anchors.insert(anchors.end(), 2 * s.Anchors.size(), 0.0);
}

// The general and mesh files of the box.
void WriteMeshFiles3D(const TProjectFolder& AProject, const TSampleMesh& AMesh) {
  const std::int32_t elements = Int32Of(AMesh.ElementCount(), "elements");
  const std::int32_t nodes = Int32Of(AMesh.NodeCount(), "nodes");
  TBlockFileContents zin;
  zin.Header = "GENERAL";
  zin.Ints["COUNTER"] = {elements, nodes, 0, nodes, 0, 0, 0};
  zin.Ints["GENERAL"] = {AMesh.NodesPerElement(), 3, 0, AMesh.StressPointsPerElement()};
  zin.Floats["GENERAL"] = {0.0, 10.0};
  zin.Floats["GRAVITY"] = {9.81};
  WriteBlockFile(AProject.DataFile(".zin"), zin);

  TBinaryFile zms;
  zms.SetHeader("MESH");
  std::vector<std::int32_t> clusterElements;
  for (std::int32_t c = 1; c <= AMesh.ClusterCount(); ++c)
    clusterElements.push_back(static_cast<std::int32_t>(AMesh.ElementsOfCluster(c)));
  AddIntegers(zms, "CLUSTEL", clusterElements);
  std::vector<double> coordinates;
  coordinates.reserve(3 * AMesh.NodeCount());
  for (std::uint64_t n = 1; n <= AMesh.NodeCount(); ++n) {
    const canonical::TPoint p = AMesh.Node(n);
    coordinates.insert(coordinates.end(), {p.X, p.Y, p.Z});
  }
  AddDoubles(zms, "NODECOO", coordinates);
  coordinates = {};
  std::vector<std::int32_t> connectivity;
  connectivity.reserve(10 * AMesh.ElementCount());
  for (std::uint64_t e = 1; e <= AMesh.ElementCount(); ++e)
    AMesh.ForEachNodeOf(e, [&](std::uint64_t n) { connectivity.push_back(static_cast<std::int32_t>(n)); });
  AddIntegers(zms, "FSSOILC", connectivity);
  if (AMesh.HasStructures()) AddStructureMeshBlocks3D(zms, AMesh);
  zms.SaveAsBinary(AProject.DataFile(".zms"), false);
}

// The node numbers around the strip's cells [ACellFrom, ACellTo) counter-clockwise, from the lower left corner.
std::vector<std::int32_t> StripOutline(const TSampleMesh& AMesh, std::int32_t ACellFrom, std::int32_t ACellTo) {
  const std::int32_t columns = AMesh.StripColumns();
  const auto node = [&](std::int32_t i, std::int32_t j) { return 1 + i + columns * j; };
  std::vector<std::int32_t> outline;
  for (std::int32_t i = 2 * ACellFrom; i < 2 * ACellTo; ++i) outline.push_back(node(i, 0));
  for (std::int32_t j = 0; j < 2; ++j) outline.push_back(node(2 * ACellTo, j));
  for (std::int32_t i = 2 * ACellTo; i > 2 * ACellFrom; --i) outline.push_back(node(i, 2));
  for (std::int32_t j = 2; j > 0; --j) outline.push_back(node(2 * ACellFrom, j));
  return outline;
}

// The input and mesh files of the strip.
void WriteMeshFiles2D(const TProjectFolder& AProject, const TSampleMesh& AMesh) {
  const std::int32_t elements = Int32Of(AMesh.ElementCount(), "elements");
  const std::int32_t nodes = Int32Of(AMesh.NodeCount(), "nodes");
  const std::int32_t points = AMesh.StressPointsPerElement();
  TInputFileContents input;
  input.Counter = std::vector<std::int32_t>{elements, nodes, 0, nodes, 0, 0, 0};
  input.GeneralI = std::vector<std::int32_t>{AMesh.NodesPerElement(), 3, 0, points};
  input.GeneralR = std::vector<double>{-90.0, 10.0};
  input.Gravity = std::vector<double>{9.81};
  input.Accel.reset();
  input.Additio.reset();
  input.Interfa.reset();
  input.Intface.reset();
  WriteInputFile(AProject.DataFile(".inp"), input);

  const canonical::TMesh& strip = AMesh.Strip();
  TBlockFileContents msh;
  msh.Header = "MESH";
  std::vector<double>& coordinates = msh.Floats["NODECOO"];
  for (const canonical::TPoint& p : strip.Nodes) coordinates.insert(coordinates.end(), {p.X, p.Y});
  // Per cluster its outline's point count and element count, -1, then the outlines.
  const std::int32_t cells = elements / 2;
  // A cluster's outline is a closed loop: it ends at the node it starts from, so that its last side is drawn too.
  std::vector<std::int32_t> outlines[2] = {StripOutline(AMesh, 0, cells / 2), StripOutline(AMesh, cells / 2, cells)};
  for (std::vector<std::int32_t>& outline : outlines) outline.push_back(outline.front());
  std::vector<std::int32_t>& clusters = msh.Ints["CLUSTER"];
  for (std::int32_t c = 0; c < 2; ++c)
    clusters.insert(clusters.end(), {static_cast<std::int32_t>(outlines[c].size()),
                                     static_cast<std::int32_t>(AMesh.ElementsOfCluster(c + 1))});
  clusters.push_back(-1);
  for (const auto& outline : outlines) clusters.insert(clusters.end(), outline.begin(), outline.end());
  msh.Ints["CONTOUR"] = StripOutline(AMesh, 0, cells);
  // Value 0 is not read; then the nodes of every element, cluster after cluster
  // (the strip's elements already are), their determinants and stress points.
  std::vector<std::int32_t>& soilI = msh.Ints["SOILELM"];
  std::vector<double>& soilR = msh.Floats["SOILELM"];
  soilI.push_back(0);
  const std::span<const double> local =
      quadrix::IntegrationPointCoordinates(AMesh.ElementType(), AMesh.IntegrationMethod());
  std::vector<double> xs, ys;
  for (std::uint64_t e = 1; e <= AMesh.ElementCount(); ++e) {
    canonical::TPoint corner[3];
    int k = 0;
    AMesh.ForEachNodeOf(e, [&](std::uint64_t n) {
      soilI.push_back(static_cast<std::int32_t>(n));
      if (k < 3) corner[k] = strip.Node(n);
      ++k;
    });
    const double ax = corner[1].X - corner[0].X, ay = corner[1].Y - corner[0].Y;
    const double bx = corner[2].X - corner[0].X, by = corner[2].Y - corner[0].Y;
    soilR.push_back(ax * by - ay * bx);
    for (std::int32_t p = 0; p < points; ++p) {
      const double xi = local[static_cast<std::size_t>(2 * p)], eta = local[static_cast<std::size_t>(2 * p + 1)];
      xs.push_back(corner[0].X + xi * ax + eta * bx);
      ys.push_back(corner[0].Y + xi * ay + eta * by);
    }
  }
  std::vector<double>& gpoints = msh.Floats["GPOINTS"];
  gpoints = xs;
  gpoints.insert(gpoints.end(), ys.begin(), ys.end());
  // No interfaces, geogrids, fixed-end anchors or loads; plates and anchors with the structures.
  msh.Ints["INTCHAI"];
  msh.Ints["INTFACE"];
  msh.Ints["MINBEAM"];
  msh.Ints["TEXTILE"];
  msh.Ints["NODANCH"];
  msh.Ints["FIXANCH"];
  msh.Ints["TRALOAD"] = {-1, 0, -1};
  msh.Floats["TRALOAD"];
  msh.Ints["NFORCES"] = {0, 0};
  msh.Floats["NFORCES"];
  if (AMesh.HasStructures()) AddStructureMeshBlocks2D(msh, AMesh);
  WriteBlockFile(AProject.DataFile(".msh"), msh);
}

std::string StepFileName(const TProjectFolder& AProject, std::int32_t AStep) {
  return AProject.DataFile(Format(".%.3d", {AStep}));
}

// The multipliers of a step: the stage multiplier at position 3 grows to 1 over the phase.
std::vector<double> Multipliers(TPhases APhases, std::int32_t AStep) {
  std::vector<double> values(26, 0.0);
  const TSamplePhase& phase = APhases[static_cast<std::size_t>(PhaseOfStep(APhases, AStep))];
  values[3] = static_cast<double>(AStep - phase.FirstStep + 1) / (phase.LastStep - phase.FirstStep + 1);
  values[15] = SampleStepFactor(AStep);  // the time
  return values;
}

// The iterations of a calculated step: three, each with its 15 figures, stored
// figure by figure; the global error (figure 0) falls, the iteration number is figure 3.
std::vector<double> IterationFigures() {
  constexpr std::size_t kIterations = 3, kFigures = 15;
  std::vector<double> figures(kIterations * kFigures, 0.0);
  const double errors[kIterations] = {0.052, 0.0081, 0.0024};
  for (std::size_t i = 0; i < kIterations; ++i) {
    figures[0 * kIterations + i] = errors[i];
    figures[3 * kIterations + i] = static_cast<double>(i + 1);
  }
  return figures;
}

// The prescribed displacements of the box's top corners after AStep, in its
// step file: records of node number, ux, uy, uz ("DISPLA2"), and the reaction
// force at each of these nodes (the node numbers and three components, "BFORCES").
void AddPrescribedDisplacementBlocks3D(TBinaryFile& AFile, const TSampleMesh& AMesh, std::int32_t AStep) {
  const std::vector<std::int32_t> nodes = SamplePrescribedNodes(AMesh.Box());
  const canonical::TPoint u = SamplePrescribedDisplacement(AStep), r = SampleReactionForce(AStep);
  std::vector<double> displacements, reactions;
  for (const std::int32_t node : nodes) {
    displacements.insert(displacements.end(), {static_cast<double>(node), u.X, u.Y, u.Z});
    reactions.insert(reactions.end(), {r.X, r.Y, r.Z});
  }
  AddDoubles(AFile, "DISPLA2", displacements);
  AddIntegers(AFile, "BFORCES", nodes);
  AddDoubles(AFile, "BFORCES", reactions);
}

// The step file of a box step: the phase file's number, the soil's material,
// the displacements of the nodes and the six stresses of every stress point.
void WriteStepFile3D(const TProjectFolder& AProject, const TSampleMesh& AMesh, TPhases APhases, std::int32_t AStep,
                     std::vector<double>& ANodeValues, std::vector<float>& APointValues) {
  TBinaryFile file;
  file.SetHeader(StepFileHeader());
  AddIntegers(file, "LXXFILE", {PhaseOfStep(APhases, AStep)});
  std::vector<std::int32_t> materials(AMesh.ElementCount());
  for (std::uint64_t e = 1; e <= AMesh.ElementCount(); ++e) materials[e - 1] = AMesh.ClusterOf(e);
  AddIntegers(file, "FSSOILS", materials);
  materials = {};
  AddDoubles(file, "MULTIPN", Multipliers(APhases, AStep));
  AddDoubles(file, "CALINFO", {0.5, 1.0, 1.0});
  if (AStep > 0) AddDoubles(file, "ITERINF", IterationFigures());
  NodeDisplacements(AMesh, AStep, ANodeValues);
  AddDoubles(file, "UTOT___", ANodeValues);
  const std::array<double, 6> stress = SampleEffectiveStress(AStep);
  const char* names[6] = {"SIG_XX0", "SIG_YY0", "SIG_ZZ0", "SIG_XY0", "SIG_YZ0", "SIG_ZX0"};
  const auto points = static_cast<std::uint64_t>(AMesh.StressPointsPerElement());
  APointValues.resize(AMesh.ElementCount() * points);
  // The pile's elements come last, each with stresses of its own.
  const std::uint64_t firstPile = AMesh.HasPile() ? AMesh.ElementsOfCluster(1) + 1 : AMesh.ElementCount() + 1;
  std::vector<std::array<double, 6>> pile((AMesh.ElementCount() - firstPile + 1) * points);
  for (std::uint64_t e = firstPile; e <= AMesh.ElementCount(); ++e)
    AMesh.StressesOf(e, AStep, &pile[(e - firstPile) * points]);
  for (std::size_t c = 0; c < 6; ++c) {
    std::fill(APointValues.begin(), APointValues.end(), static_cast<float>(stress[c]));
    for (std::size_t i = 0; i < pile.size(); ++i)
      APointValues[(firstPile - 1) * points + i] = static_cast<float>(pile[i][c]);
    AddSingles(file, names[c], APointValues);
  }
  if (AMesh.HasStructures()) AddStructureStepBlocks3D(file, AMesh, AStep);
  if (AMesh.HasPrescribedDisplacements()) AddPrescribedDisplacementBlocks3D(file, AMesh, AStep);
  file.SaveAsBinary(StepFileName(AProject, AStep), false);
}

// The step file of a strip step: with the status of every element and cluster,
// the node displacements and "SOILSTP" (runs of σxx, σyy, σxy, σzz, then the
// excess pore pressure, of every stress point).
void WriteStepFile2D(const TProjectFolder& AProject, const TSampleMesh& AMesh, TPhases APhases, std::int32_t AStep,
                     std::vector<double>& ANodeValues) {
  const auto elements = static_cast<std::size_t>(AMesh.ElementCount());
  const std::size_t points = elements * static_cast<std::size_t>(AMesh.StressPointsPerElement());
  TBlockFile2DContents contents;
  TBlockFileContents& c = contents.Blocks;
  c.Header = StepFileHeader2D();
  c.Ints["LXXFILE"] = {PhaseOfStep(APhases, AStep)};
  c.Ints["PLASGPS"] = std::vector<std::int32_t>(points, 0);
  // Every element on, then (with the structures) the plate's chain and each anchor's.
  c.Ints["ELEMSWT"] =
      std::vector<std::int32_t>(elements + (AMesh.HasStructures() ? 1 + AMesh.Structures().Anchors.size() : 0), 1);
  std::vector<std::int32_t>& soilSets = c.Ints["SOILSET"];
  for (std::uint64_t e = 1; e <= AMesh.ElementCount(); ++e) soilSets.push_back(AMesh.ClusterOf(e));
  c.Ints["CALTYPE"] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  c.Ints["INTFSET"];
  c.Ints["DISCSET"];
  c.Floats["CALINFO"] = {0.5, 1.0, 1.0};
  c.Floats["MULTIPN"] = Multipliers(APhases, AStep);
  c.Floats["FORCEXY"] = {0.0, 0.0};
  NodeDisplacements(AMesh, AStep, ANodeValues);
  c.Floats["UTOT___"] = ANodeValues;
  const std::array<double, 6> stress = SampleEffectiveStress(AStep);
  std::vector<double>& soil = c.Floats["SOILSTP"];
  for (const std::size_t component : {0u, 1u, 3u, 2u}) soil.insert(soil.end(), points, stress[component]);
  soil.insert(soil.end(), points, 0.0);
  if (AMesh.HasStructures()) AddStructureStepBlocks2D(c, AMesh, AStep);
  WriteBlockFile(StepFileName(AProject, AStep), contents);
}

// The box's boundary conditions as the kernel's fixation record keeps them, x, y and z of every node: 0 where the
// component is fixed, kFreeComponent where it is free. The base is fixed in every direction, each side in its
// normal direction (the standard fixities), the top is free.
constexpr double kFreeComponent = 100000.0;
std::vector<double> BoxBoundaryConditions(const TSampleMesh& AMesh) {
  double right = 0.0, back = 0.0;
  for (std::uint64_t n = 1; n <= AMesh.NodeCount(); ++n) {
    const canonical::TPoint p = AMesh.NodeOf(static_cast<std::int32_t>(n));
    right = std::max(right, p.X);
    back = std::max(back, p.Y);
  }
  constexpr double tolerance = 1e-9;
  std::vector<double> values;
  values.reserve(3 * AMesh.NodeCount());
  for (std::uint64_t n = 1; n <= AMesh.NodeCount(); ++n) {
    const canonical::TPoint p = AMesh.NodeOf(static_cast<std::int32_t>(n));
    const bool base = p.Z < tolerance;
    const bool sideX = base || p.X < tolerance || p.X > right - tolerance;
    const bool sideY = base || p.Y < tolerance || p.Y > back - tolerance;
    values.insert(values.end(),
                  {sideX ? 0.0 : kFreeComponent, sideY ? 0.0 : kFreeComponent, base ? 0.0 : kFreeComponent});
  }
  return values;
}

// The phase (and groundwater) files of a phase; in 2D with the clusters' materials and the empty loads.
void WritePhaseFiles(const TProjectFolder& AProject, const TSampleMesh& AMesh, const TSamplePhase& APhase) {
  TBlockFile2DContents phase;
  phase.Blocks.Header = Format("PHASE %d", {APhase.Number});
  TBlockFile2DContents water;
  water.Blocks.Header = Format("GWAT %d", {APhase.Number});
  if (AMesh.Is3D()) {
    phase.Blocks.Ints["NSTEPS_"] = {APhase.LastStep - APhase.FirstStep + 1};
    phase.Blocks.Floats["DISPLAC"] = BoxBoundaryConditions(AMesh);
    if (AMesh.HasStructures()) AddStructurePhaseBlocks3D(phase.Blocks, AMesh);
  } else {
    phase.Blocks.Floats["NFORCES"];
    phase.Blocks.Floats["TRALOAD"];
    std::vector<std::int32_t>& sets = phase.Blocks.Ints["SMATSET"];
    for (std::int32_t c = 1; c <= AMesh.ClusterCount(); ++c) sets.push_back(c);
    std::vector<std::int32_t>& soilSets = water.Blocks.Ints["SOILSET"];
    for (std::uint64_t e = 1; e <= AMesh.ElementCount(); ++e) soilSets.push_back(AMesh.ClusterOf(e));
    TBlockFile2DContents flow;
    flow.Blocks.Header = Format("FLOW %d", {APhase.Number});
    WriteBlockFile(AProject.DataFile(Format(".N%.2d", {APhase.Number})), flow);
  }
  WriteBlockFile(AProject.DataFile(Format(".l%.2d", {APhase.Number})), phase);
  WriteBlockFile(AProject.DataFile(Format(".w%.2d", {APhase.Number})), water);
}

// The kernel's curve file of a phase: the curve nodes, no stress points, an
// opening container and one container per step with the phase, the
// dimension, the multipliers (the stage and safety multipliers and the time,
// as the database holds them) and the displacements of the nodes.
void WritePhaseCurveFile(const TProjectFolder& AProject, const TSampleMesh& AMesh, TPhases APhases,
                         const TSamplePhase& APhase, std::span<const std::int32_t> ANodes) {
  TBinaryFile file;
  file.SetHeader(Format("CURVES %d", {APhase.Number}));
  AddIntegers(file, "SOILNOD", std::vector<std::int32_t>(ANodes.begin(), ANodes.end()));
  AddIntegers(file, "SOILSTP", {});
  // Per node its identification and name, as the database names the point.
  TTextBlock* texts = file.AddTextBlock("SOILNOD");
  for (const std::int32_t node : ANodes)
    for (const std::string& text : {Format("%d", {node}), Format("Node %d", {node})})
      texts->Insert(texts->Count(), text);
  const std::int32_t dimension = AMesh.Dimension();
  const auto general = [&](TBlocksContainer& ABlocks) {
    auto* block = ABlocks.AddIntegerBlock("GENERAL");
    block->Add(std::vector<std::int32_t>{APhase.Number, 0, 1, dimension, 0});
  };
  general(file.AddContainerBlock("S000000")->Blocks());
  for (std::int32_t step = APhase.FirstStep; step <= APhase.LastStep; ++step) {
    TBlocksContainer& blocks =
        file.AddContainerBlock(Format("S%.6d", {static_cast<std::int64_t>(step - APhase.FirstStep + 1)}))->Blocks();
    general(blocks);
    const std::vector<double> multipliers = Multipliers(APhases, step);
    std::vector<double> curve(20, 0.0);
    curve[5] = multipliers[3];
    curve[6] = 1.0;
    curve[8] = multipliers[15];
    auto* values = blocks.AddFloatBlock("MULTIPL");
    values->CopyValuesFromBuffer(curve.data(), static_cast<std::int32_t>(curve.size()), -1);
    std::vector<double> displacements;
    for (const std::int32_t node : ANodes) {
      const canonical::TPoint u = AMesh.Displacement(static_cast<std::uint64_t>(node), step);
      displacements.insert(displacements.end(), {u.X, u.Y});
      if (dimension == 3) displacements.push_back(u.Z);
    }
    auto* block = blocks.AddFloatBlock("DISPLAC");
    if (!displacements.empty())
      block->CopyValuesFromBuffer(displacements.data(), static_cast<std::int32_t>(displacements.size()), -1);
  }
  file.SaveAsBinary(AProject.DataFile(Format(".c%.2d", {APhase.Number})), false);
}

void WriteFiles(const TProjectFolder& AProject, const TSampleMesh& AMesh, TPhases APhases,
                std::span<const std::int32_t> ACurvePoints) {
  if (AMesh.Is3D()) WriteMeshFiles3D(AProject, AMesh);
  else WriteMeshFiles2D(AProject, AMesh);
  std::vector<double> nodeValues;
  std::vector<float> pointValues;
  for (const TSamplePhase& phase : APhases) {
    WritePhaseFiles(AProject, AMesh, phase);
    if (!ACurvePoints.empty()) WritePhaseCurveFile(AProject, AMesh, APhases, phase, ACurvePoints);
    for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step)
      if (AMesh.Is3D()) WriteStepFile3D(AProject, AMesh, APhases, step, nodeValues, pointValues);
      else WriteStepFile2D(AProject, AMesh, APhases, step, nodeValues);
  }
}

// --- the project database ----------------------------------------------------------------

// A material of the project, numbered ANumber: its place among the materials of its class in the material files.
void InsertNumberedMaterial(TSQLiteApi& AApi, TDBId AProject, const std::string& AName, const TGUID& AGuid,
                            std::uint64_t ANumber) {
  const TDBId material = AApi.InsertMaterial(AProject, AName, AGuid);
  TDataOwningStrategy_OwnedUntyped value(sizeof(ANumber), false);
  std::memcpy(value.Data(), &ANumber, sizeof(ANumber));
  AApi.InsertOrReplaceMaterialParameterData(material, Id(mptLGC_MaterialIndex), Id(diUnsignedInt64), &value);
}

// The structures' features of the database, each of one entity on the soil's
// nodes (nodes in the database's order: a triangle's corners, then its
// middles; a line's ends, then its middle), in the order the block files keep
// them: plate, geogrid, node-to-node anchor, fixed-end anchor and embedded
// beam (3D), plate and anchor (2D). The embedded beam's elements name the soil
// element holding each (its entity and its place in it) through an entity of
// references it is embedded in. Answers the features and their entities.
struct TStructureRows {
  std::vector<TDBId> Features;
  std::vector<TDBId> Entities;
};
TStructureRows WriteStructureFeatures(TSQLiteApi& AApi, TDBId AMeshId, TDBId ASoilEntity, const TSampleMesh& AMesh) {
  const TSampleStructureLayout& s = AMesh.Structures();
  TStructureRows rows;
  std::vector<TDBId>& features = rows.Features;
  const auto feature = [&](const char* AName, TDBId AType, std::uint64_t AElements,
                           const std::vector<std::uint64_t>& ANodes, TMeshStructureType AKind) {
    const TDBId entity =
        AApi.InsertMeshEntity(AName, Id(crMesher), AMeshId, AType, AElements, Id(appFullElement), ANodes);
    features.push_back(
        AApi.InsertStagedUserFeature(AName, GuidOf(200 + static_cast<int>(features.size())), entity, Id(AKind)));
    rows.Entities.push_back(entity);
    return entity;
  };
  const auto lineType = AApi.InsertMeshComponentType("Line", Id(metLineOrder2), Id(imtNone));
  const auto anchorType = AApi.InsertMeshComponentType("Anchor", Id(metLineOrder1), Id(imtNone));
  std::vector<std::uint64_t> anchors;
  for (const auto& anchor : s.Anchors) anchors.insert(anchors.end(), anchor.begin(), anchor.end());
  if (!AMesh.Is3D()) {
    std::vector<std::uint64_t> lines;
    for (const auto& line : s.PlateLines)
      lines.insert(lines.end(), {static_cast<std::uint64_t>(line[0]), static_cast<std::uint64_t>(line[2]),
                                 static_cast<std::uint64_t>(line[1])});
    feature("Plate_1", lineType, s.PlateLines.size(), lines, mstPlate);
    feature("NodeToNodeAnchor_1", anchorType, s.Anchors.size(), anchors, mstNodeToNodeAnchor);
    return rows;
  }
  // The plates' and geogrids' triangles have their three stress points, as the step files give them.
  const auto triangleType = AApi.InsertMeshComponentType("Triangle", Id(metTriangleOrder2), Id(imtGaussOrder2));
  const auto pointType = AApi.InsertMeshComponentType("Point", Id(metNodeOrder0), Id(imtNone));
  const auto triangles = [](const std::vector<std::array<std::int32_t, 6>>& ATriangles) {
    std::vector<std::uint64_t> nodes;
    for (const auto& t : ATriangles)
      for (const std::size_t k : {0u, 2u, 4u, 1u, 3u, 5u}) nodes.push_back(static_cast<std::uint64_t>(t[k]));
    return nodes;
  };
  feature("Plate_1", triangleType, s.PlateTriangles.size(), triangles(s.PlateTriangles), mstPlate);
  feature("Geogrid_1", triangleType, s.GeogridTriangles.size(), triangles(s.GeogridTriangles), mstGeogrid);
  feature("NodeToNodeAnchor_1", anchorType, s.Anchors.size(), anchors, mstNodeToNodeAnchor);
  std::vector<std::uint64_t> fixed;
  for (const TSampleFixedAnchor& anchor : s.FixedAnchors) fixed.push_back(static_cast<std::uint64_t>(anchor.Node));
  feature("FixedEndAnchor_1", pointType, s.FixedAnchors.size(), fixed, mstFixedEndAnchor);
  std::vector<std::uint64_t> beam, references;
  for (const TSampleEmbeddedBeamElement& element : s.EmbeddedBeam) {
    beam.insert(beam.end(), {static_cast<std::uint64_t>(element.Nodes[0]), static_cast<std::uint64_t>(element.Nodes[2]),
                             static_cast<std::uint64_t>(element.Nodes[1])});
    references.insert(references.end(),
                      {static_cast<std::uint64_t>(ASoilEntity), static_cast<std::uint64_t>(element.SoilElement - 1)});
  }
  const TDBId entity = feature("EmbeddedBeam_1", lineType, s.EmbeddedBeam.size(), beam, mstEmbeddedBeam);
  const TDBId referenceType = AApi.InsertMeshComponentType("Embedding", Id(metLineOrder1), Id(imtNone));
  const TDBId embedding = AApi.InsertMeshEntity("EmbeddedBeam_1 embedding", Id(crMesher), AMeshId, referenceType,
                                                s.EmbeddedBeam.size(), Id(appFullElement), references);
  AApi.InsertMeshEntityInterconnectivity(entity, embedding, Id(icEmbeddedIn));
  return rows;
}

// The forces of the strip's structures after AStep as the database keeps them
// (a 2D step's results are read from it): per plate element node, in the
// entity's order, its normal force, shear force and bending moment
// (components 0, 1 and 2 of the block files), and per anchor node the anchor's
// force per metre of width as a vector along it, from its node towards the
// other end, and the force per anchor (that force times the anchor material's
// spacing); and the displacements of their nodes.
void WriteStructureResults2D(TSQLiteApi& AApi, TBlobScratch& AScratch, TDBId AStep, const TStructureRows& ARows,
                             const TSampleMesh& AMesh, std::int32_t AStepNumber) {
  const TSampleStructureLayout& s = AMesh.Structures();
  const auto result = [&](TDBId AEntity, TResultVariable AVariable, std::uint64_t AComponents,
                          const std::vector<double>& AValues) {
    double* out = AScratch.Get<double>(AValues.size());
    std::copy(AValues.begin(), AValues.end(), out);
    AApi.InsertMeshEntityResult(AStep, Id(AVariable), Id(crKernel), AEntity, Id(dlNodal), AComponents, Id(diDouble),
                                AScratch.Bytes(AValues.size() * sizeof(double)));
  };
  const std::pair<TResultVariable, std::int32_t> plate[] = {
      {rvNormalForce1PerLength, 0}, {rvShearForce12PerLength, 1}, {rvBendingMoment3PerLength, 2}};
  for (const auto& [variable, component] : plate) {
    std::vector<double> values;
    for (const auto& line : s.PlateLines)
      for (const std::size_t k : {0u, 2u, 1u})
        values.push_back(SampleStructureForce(AMesh.NodeOf(line[k]), AStepNumber, component));
    result(ARows.Entities[0], variable, 1, values);
  }
  std::vector<double> anchors, anchorForces;
  for (const auto& anchor : s.Anchors) {
    const canonical::TPoint a = AMesh.NodeOf(anchor[0]), b = AMesh.NodeOf(anchor[1]);
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::sqrt(dx * dx + dy * dy);
    const double force = SampleStructureForce(Between(a, b), AStepNumber, 0);
    anchors.insert(anchors.end(),
                   {force * dx / length, force * dy / length, -force * dx / length, -force * dy / length});
    const double perAnchor = force * TSampleStructureMaterials2D{}.AnchorSpacing;
    anchorForces.insert(anchorForces.end(), {perAnchor, perAnchor});
  }
  result(ARows.Entities[1], rvForces, 2, anchors);
  result(ARows.Entities[1], rvAnchorForces, 1, anchorForces);
  // The displacements of each structure's nodes, once per node in ascending order, as of the soil.
  const auto displacements = [&](TDBId AEntity, std::vector<std::int32_t> ANodes) {
    std::sort(ANodes.begin(), ANodes.end());
    ANodes.erase(std::unique(ANodes.begin(), ANodes.end()), ANodes.end());
    std::vector<double> values;
    for (const std::int32_t n : ANodes) {
      const canonical::TPoint u = AMesh.Displacement(static_cast<std::uint64_t>(n), AStepNumber);
      values.insert(values.end(), {u.X, u.Y});
    }
    double* out = AScratch.Get<double>(values.size());
    std::copy(values.begin(), values.end(), out);
    AApi.InsertMeshEntityResult(AStep, Id(rvDisplacement), Id(crKernel), AEntity, Id(dlUniqueNodal), 2, Id(diDouble),
                                AScratch.Bytes(values.size() * sizeof(double)));
  };
  std::vector<std::int32_t> plateNodes, anchorNodes;
  for (const auto& line : s.PlateLines) plateNodes.insert(plateNodes.end(), line.begin(), line.end());
  for (const auto& anchor : s.Anchors) anchorNodes.insert(anchorNodes.end(), anchor.begin(), anchor.end());
  displacements(ARows.Entities[0], plateNodes);
  displacements(ARows.Entities[1], anchorNodes);
}

void WriteDatabase(const std::string& AFileName, const TSampleMesh& AMesh, TPhases APhases,
                   std::span<const std::int32_t> ACurvePoints,
                   std::span<const TSampleProjectSpec::TStressPointOfElement> ACurveStressPoints) {
  TDatabaseFileWriter writer(AFileName);
  TSQLiteApi& api = writer.Api();
  TBlobScratch scratch;
  const std::uint64_t nodes = AMesh.NodeCount();
  const auto dimension = static_cast<std::uint64_t>(AMesh.Dimension());
  const auto perElement = static_cast<std::uint64_t>(AMesh.NodesPerElement());
  const auto points = static_cast<std::uint64_t>(AMesh.StressPointsPerElement());
  api.BeginTransaction();
  const TDBId project = api.InsertProject(ProjectGuid);
  WriteProjectProperties(api, project, AMesh.Is3D() ? prAnalysisType3D : prAnalysisTypePlaneStrain);
  {
    double* xyz = scratch.Get<double>(nodes * dimension);
    for (std::uint64_t n = 1; n <= nodes; ++n) {
      const canonical::TPoint p = AMesh.Node(n);
      *xyz++ = p.X;
      *xyz++ = p.Y;
      if (dimension == 3) *xyz++ = p.Z;
    }
  }
  const TDBId mesh = api.InsertMesh(AMesh.Dimension(), nodes, project, scratch.Span<double>(nodes * dimension));
  const TDBId soilType = api.InsertMeshComponentType("Soil", Id(AMesh.ElementType()), Id(AMesh.IntegrationMethod()));

  // Per cluster: its elements (they follow each other), entity, material and feature.
  struct TClusterRows {
    std::uint64_t FirstElement = 0;
    std::uint64_t Elements = 0;
    TDBId Entity = NullDBId;
    TDBId Feature = NullDBId;
    TGUID Material{};
  };
  std::vector<TClusterRows> clusters(static_cast<std::size_t>(AMesh.ClusterCount()));
  std::uint64_t first = 1;
  for (std::int32_t c = 1; c <= AMesh.ClusterCount(); ++c) {
    TClusterRows& rows = clusters[static_cast<std::size_t>(c - 1)];
    rows.FirstElement = first;
    rows.Elements = AMesh.ElementsOfCluster(c);
    first += rows.Elements;
    std::uint64_t* numbers = scratch.Get<std::uint64_t>(rows.Elements * perElement);
    for (std::uint64_t e = rows.FirstElement; e < rows.FirstElement + rows.Elements; ++e)
      AMesh.ForEachNodeOf(e, [&](std::uint64_t n) { *numbers++ = n; });
    const std::string name = Format("Soil_%d", {c});
    rows.Entity = api.InsertMeshEntity(name, Id(crMesher), mesh, soilType, rows.Elements, Id(appFullElement),
                                       scratch.Span<std::uint64_t>(rows.Elements * perElement));
    rows.Material = MaterialGuidOf(c, AMesh.HasManyMaterials());
    // The soil's place in the material file's list.
    InsertNumberedMaterial(api, project, AMesh.SoilOf(c).Name, rows.Material, static_cast<std::uint64_t>(c));
    rows.Feature = api.InsertStagedUserFeature(name, GuidOf(c), rows.Entity, Id(mstSoil));
  }
  const TStructureRows structures =
      AMesh.HasStructures() ? WriteStructureFeatures(api, mesh, clusters[0].Entity, AMesh) : TStructureRows{};
  // The strip's plate and anchor take set 1 of their classes in the material files; the box's structures keep
  // their sets in its step files.
  std::vector<TGUID> structureMaterials(structures.Features.size());
  if (AMesh.HasStructures() && !AMesh.Is3D()) {
    const TSampleStructureMaterials2D materials;
    const char* const names[] = {materials.PlateName, materials.AnchorName};
    for (std::size_t k = 0; k < std::size(names) && k < structureMaterials.size(); ++k) {
      structureMaterials[k] = GuidOf(kStructureMaterialGuids + static_cast<int>(k));
      InsertNumberedMaterial(api, project, names[k], structureMaterials[k], 1);
    }
  }

  // The curve points chosen before the calculation: each node on the first
  // element that holds it, named "Node <n> [<n>]".
  for (const std::int32_t node : ACurvePoints) {
    bool placed = false;
    for (const TClusterRows& rows : clusters) {
      for (std::uint64_t e = rows.FirstElement; e < rows.FirstElement + rows.Elements && !placed; ++e) {
        std::uint64_t local = 0;
        AMesh.ForEachNodeOf(e, [&](std::uint64_t n) {
          if (!placed && n == static_cast<std::uint64_t>(node)) {
            api.CreateCurvePoint(Format("Node %d [%d]", {node, node}), local, e - rows.FirstElement,
                                 Id(appPartialNodal), rows.Entity, Id(crInput));
            placed = true;
          }
          ++local;
        });
      }
      if (placed) break;
    }
    if (!placed) throw std::invalid_argument(Format("the sample has no node %d for a curve point", {node}));
  }
  // The stress points chosen before the calculation, each in the cluster entity of its element.
  for (const TSampleProjectSpec::TStressPointOfElement& point : ACurveStressPoints) {
    const auto element = static_cast<std::uint64_t>(point.Element);
    const auto found = std::find_if(clusters.begin(), clusters.end(), [&](const TClusterRows& ARows) {
      return element >= ARows.FirstElement && element < ARows.FirstElement + ARows.Elements;
    });
    if (point.Element < 1 || found == clusters.end() || point.Local < 0 ||
        static_cast<std::uint64_t>(point.Local) >= points)
      throw std::invalid_argument(
          Format("the sample has no stress point %d of element %d for a curve point", {point.Local, point.Element}));
    api.CreateCurvePoint(Format("Stress point %d.%d", {point.Element, point.Local}),
                         static_cast<std::uint64_t>(point.Local), element - found->FirstElement,
                         Id(appPartialIntegrationPoint), found->Entity, Id(crInput));
  }

  TDBId parent = NullDBId;
  for (const TSamplePhase& phase : APhases) {
    const TDBId id = api.InsertPhase(phase.Number, phase.Description, project, parent);
    // The calculation type as the project-information file gives it: the initial phase by the K0 procedure,
    // then plastic phases.
    const TDBId deformation =
        api.InsertPhaseParameter(id, Id(ppDeformationCalculationData), Id(crInput), NullDBId, NullDBId, {});
    api.InsertPhaseParameter(
        id, Id(ppDeformationCalculationType), Id(crInput), deformation, Id(diPhaseParameterTableID),
        OneValueBytes<std::uint64_t>(Id(parent == NullDBId ? ppK0Calculation : ppPlasticCalculation)));
    parent = id;
    // Every soil is active with its material and saturated.
    for (const TClusterRows& rows : clusters) {
      const TDBId state = api.InsertStagedUserFeaturePhaseState(id, rows.Feature, true, rows.Material);
      api.InsertSUFPhaseParameter(Id(ptWaterCondition), Id(crInput), state, Id(dlMeshEntity), 1,
                                  Id(diStagedUserFeatureParameterTableID),
                                  OneValueBytes<std::uint64_t>(Id(ptSaturatedWaterCondition)), NullDBId);
    }
    // Every structure is active in every phase.
    for (std::size_t k = 0; k < structures.Features.size(); ++k)
      api.InsertStagedUserFeaturePhaseState(id, structures.Features[k], true, structureMaterials[k]);
    for (std::int32_t number = phase.FirstStep; number <= phase.LastStep; ++number) {
      const TDBId step = api.InsertStep(id, number);
      const std::array<double, 6> stress = SampleEffectiveStress(number);
      for (std::int32_t c = 1; c <= AMesh.ClusterCount(); ++c) {
        const TClusterRows& rows = clusters[static_cast<std::size_t>(c - 1)];
        // The displacement once per node of the entity, in ascending node order.
        std::vector<bool> used(nodes + 1, false);
        for (std::uint64_t e = rows.FirstElement; e < rows.FirstElement + rows.Elements; ++e)
          AMesh.ForEachNodeOf(e, [&](std::uint64_t n) { used[n] = true; });
        std::uint64_t tuples = 0;
        double* u = scratch.Get<double>(nodes * dimension);
        for (std::uint64_t n = 1; n <= nodes; ++n) {
          if (!used[n]) continue;
          const canonical::TPoint d = AMesh.Displacement(n, number);
          *u++ = d.X;
          *u++ = d.Y;
          if (dimension == 3) *u++ = d.Z;
          ++tuples;
        }
        api.InsertMeshEntityResult(step, Id(rvDisplacement), Id(crKernel), rows.Entity, Id(dlUniqueNodal), dimension,
                                   Id(diDouble), scratch.Bytes(tuples * dimension * sizeof(double)));
        const std::uint64_t values = rows.Elements * points * 6;
        float* s = scratch.Get<float>(values);
        if (AMesh.Is3D() && AMesh.HasPile() && c == 2) {
          std::vector<std::array<double, 6>> at(points);
          for (std::uint64_t e = rows.FirstElement; e < rows.FirstElement + rows.Elements; ++e) {
            AMesh.StressesOf(e, number, at.data());
            for (const std::array<double, 6>& point : at)
              for (const double component : point) *s++ = static_cast<float>(component);
          }
        } else {
          for (std::uint64_t i = 0; i < values; ++i) s[i] = static_cast<float>(stress[i % 6]);
        }
        api.InsertMeshEntityResult(step, Id(rvEffectiveStress), Id(crKernel), rows.Entity, Id(dlStressPoint), 6,
                                   Id(diFloat), scratch.Bytes(values * sizeof(float)));
      }
      if (AMesh.HasStructures() && !AMesh.Is3D())
        WriteStructureResults2D(api, scratch, step, structures, AMesh, number);
      const auto scalar = [&](TResultVariable AVariable, double AValue) {
        api.InsertMeshlessResult(1, Id(crKernel), step, Id(AVariable), Id(diDouble), OneValueBytes(AValue));
      };
      const std::vector<double> multipliers = Multipliers(APhases, number);
      scalar(rvTime, multipliers[15]);
      scalar(rvSumMStage, multipliers[3]);
      scalar(rvSumMSF, 1.0);
    }
  }
  api.EndTransaction();
}

// --- the folder --------------------------------------------------------------------------

void WriteProjectInformation(const TProjectFolder& AProject, const TSampleMesh& AMesh, TPhases APhases) {
  std::vector<TVPIPhaseSpec> phases;
  for (std::int32_t p = 0; p < static_cast<std::int32_t>(APhases.size()); ++p) {
    const TSamplePhase& phase = APhases[static_cast<std::size_t>(p)];
    TVPIPhaseSpec& spec = phases.emplace_back(phase.Number, p - 1, phase.Description, phase.FirstStep, phase.LastStep);
    spec.CalcType = p == 0 ? 7 : 301;  // the initial phase by K0, then plastic phases
    spec.LoadInput = 201;              // staged construction
  }
  WriteVPIFile(AProject.DataFile(".vpi"), phases, [&](TVPIProjectInformation& AInformation) {
    AInformation.SetTitle(AMesh.Is3D() ? "Sample box" : "Sample strip");
    AInformation.SetCompany("Samples");
    AInformation.SetUnitLength("m");
    AInformation.SetUnitForce("kN");
    AInformation.SetUnitTime("day");
  });
}

// The classic record's code of a sample soil's model: a drained soil of it.
std::int32_t ClassicCodeOf(TSampleSoilModel AModel) {
  constexpr std::int32_t kDrained = 100;
  switch (AModel) {
    case TSampleSoilModel::ssmLinearElastic: return kDrained + static_cast<std::int32_t>(smLE);
    case TSampleSoilModel::ssmHardeningSoil: return kDrained + static_cast<std::int32_t>(smHS);
    case TSampleSoilModel::ssmHSSmall: return kDrained + static_cast<std::int32_t>(smHSSmall);
    case TSampleSoilModel::ssmSoftSoil: return kDrained + static_cast<std::int32_t>(smSS);
    case TSampleSoilModel::ssmMohrCoulomb: break;
  }
  return kDrained + static_cast<std::int32_t>(smMC);
}

void WriteMaterials(const TProjectFolder& AProject, const TSampleMesh& AMesh, bool AUnfrozenWater) {
  // The second soil of a 2D sample, Clay, may freeze.
  const auto freezes = [&](std::int32_t ACluster) { return AUnfrozenWater && !AMesh.Is3D() && ACluster == 2; };
  TMaterialFileContents file;
  const std::vector<std::string> unitNames{"m", "kN", "day"};
  file.Lines("UNITS__", unitNames);
  TSystemOfUnits fileUnits;
  classic_material_file::ApplyUnitsBlock(fileUnits, unitNames);
  const auto inFileUnits = [&](TQuantityType AQuantity, double ASIValue) {
    const TUnit_Abstract* unit = fileUnits.GetUnit(AQuantity);
    return unit ? unit->ToPresentation(ASIValue) : ASIValue;
  };
  // What the framework's soils have of their own and the classic program leaves at 0: the particle
  // density (2600 kg/m³) and the hydraulic resistance of a semi-permeable boundary (one day).
  const double density = inFileUnits(qtMassDensity, 2600.0);
  const double resistance = inFileUnits(qtTime, 86400.0);
  std::vector<TSoilRecord> soils;
  for (std::int32_t c = 0; c < AMesh.ClusterCount(); ++c) {
    const TSoil& soil = AMesh.SoilOf(c + 1);
    soils.push_back({ClassicCodeOf(soil.Model),
                     soil.Name,
                     {// The file keeps the shear modulus of the stiffness.
                      {ppGRef, soil.ERef / (2.0 * (1.0 + soil.Nu))},
                      {ppNu, soil.Nu},
                      {ppGammaUnsat, soil.GammaUnsat},
                      {ppGammaSat, soil.GammaSat},
                      // The file keeps an angle as its sine.
                      {ppPhi, std::sin(soil.Phi * std::numbers::pi / 180.0)},
                      {ppCRef, soil.CRef},
                      {ppCIncr, soil.CInc},
                      {ppVerticalRef, soil.YRef},
                      {ppRInter, soil.RInter},
                      {ppDensity, density},
                      {ppHydraulicResistance, resistance}},
                     soil.Colour,
                     freezes(c + 1)
                         ? std::vector<double>(std::begin(SampleUnfrozenWater), std::end(SampleUnfrozenWater))
                         : std::vector<double>{}});
  }
  // The strip's structures take the first set of their classes.
  const bool structures2D = AMesh.HasStructures() && !AMesh.Is3D();
  const TSampleStructureMaterials2D structures;
  // Complete classic records, as the classic program saves its soils, with identifiers of their own (those of
  // the structures' sets follow, in the order the file's materials take: plate, then anchor).
  std::vector<std::string> guids;
  for (std::int32_t c = 0; c < AMesh.ClusterCount() + (structures2D ? 2 : 0); ++c) {
    TGUID guid = StringToGUID(ProjectGuid);
    guid.D4[5] = static_cast<std::uint8_t>(c >> 8);
    guid.D4[6] = 0x4D;
    guid.D4[7] = static_cast<std::uint8_t>(c);
    guids.push_back(GUIDToString(guid));
  }
  file.ClassicSoils(soils, guids);
  if (structures2D) {
    // The plate's record keeps its shear modulus and equivalent thickness (EA and EI follow from them), an
    // elastic plate's unlimited plastic forces and EA2 (isotropic: EA); the anchor's keeps EA and its
    // strengths per metre of width and the spacing, an elastic anchor's strengths unlimited.
    const TSampleStructureMaterials2D& m = structures;
    const double d = std::sqrt(12.0 * m.PlateEI / m.PlateEA);
    const double g = m.PlateEA / (2.0 * (1.0 + m.PlateNu) * d);
    file.Names("BEAMNAM", {m.PlateName});
    file.Floats("MINDLIN", {g, m.PlateNu, d, m.PlateW, 1e15, 1e10, 0.0, 0.0, m.PlateEA, 1e10});
    file.Names("ANCHNAM", {m.AnchorName});
    file.Floats("ANCHORS", AnchorRecord(m.AnchorEA / m.AnchorSpacing, 1e15, m.AnchorSpacing, 1e15));
  }
  file.Lines("GUIDS__", guids);
  WriteMaterialFile(AProject.DataFile(".MAT"), file);
  // The same soils as materials of the material-model framework, where it serves materials.
  std::vector<TSampleSoil> framework;
  for (std::int32_t c = 0; c < AMesh.ClusterCount(); ++c) {
    framework.push_back(AMesh.SoilOf(c + 1));
    framework.back().UnfrozenWater = freezes(c + 1);
  }
  WriteSampleMaterialsX(AProject.DataFile(".qvxml"), framework, structures2D ? &structures : nullptr);
}

}  // namespace sample_project

using namespace sample_project;

std::span<const TSamplePhase> SamplePhases() { return Phases; }

std::vector<TSamplePhase> SamplePhases(const TSampleProjectSpec& ASpec) {
  CheckSpec(ASpec);
  return PhasesOfSpec(ASpec);
}

canonical::TPoint SampleDisplacement(const canonical::TPoint& APoint, std::int32_t AStep, int ADimension) {
  // u = s (a + B x) with s the step's factor, a in metres and B small.
  const double s = SampleStepFactor(AStep);
  const double x = APoint.X, y = APoint.Y, z = APoint.Z;
  if (ADimension == 2) return {s * (0.01 + 1e-3 * (x + 2 * y)), s * (-0.02 + 1e-3 * (-2 * x + y)), 0.0};
  return {s * (0.01 + 1e-3 * (x + 2 * y + 3 * z)), s * (-0.02 + 1e-3 * (-2 * x + y + 0.5 * z)),
          s * (0.005 + 1e-3 * (0.5 * x - y + 2 * z))};
}

double SampleStepFactor(std::int32_t AStep) { return AStep + 1.0; }

double SampleStructureForce(const canonical::TPoint& APoint, std::int32_t AStep, std::int32_t AComponent) {
  return SampleStepFactor(AStep) * (AComponent + 1) * (APoint.X + 2 * APoint.Y + 4 * APoint.Z - 8);
}

canonical::TPoint SamplePrescribedDisplacement(std::int32_t AStep) {
  return {0.0, 0.0, -0.01 * SampleStepFactor(AStep)};
}

canonical::TPoint SampleReactionForce(std::int32_t AStep) { return {0.0, 0.0, -2.0 * SampleStepFactor(AStep)}; }

std::vector<std::int32_t> SamplePrescribedNodes(const canonical::TBoxSize& ABox) {
  const std::int64_t gx = 2ll * ABox.NX + 1, gy = 2ll * ABox.NY + 1, top = 2ll * ABox.NZ;
  std::vector<std::int32_t> nodes;
  for (std::int64_t j = 0; j <= 2ll * ABox.NY; j += 2)
    for (std::int64_t i = 0; i <= 2ll * ABox.NX; i += 2)
      nodes.push_back(static_cast<std::int32_t>(i + gx * (j + gy * top) + 1));
  return nodes;
}

canonical::TPoint SampleLayeredDisplacement(const canonical::TPoint& APoint, std::int32_t AStep, int ADimension) {
  return SampleDisplacement(
      ADimension == 2 ? canonical::TPoint{0.0, APoint.Y, 0.0} : canonical::TPoint{0.0, 0.0, APoint.Z}, AStep,
      ADimension);
}

std::array<double, 6> SampleEffectiveStress(std::int32_t AStep) {
  const double s = SampleStepFactor(AStep);
  return {-100.0 * s, -150.0 * s, -200.0 * s, 10.0 * s, 5.0 * s, -2.5 * s};
}

std::array<double, 6> SamplePileEffectiveStress(const canonical::TPoint& APoint, std::int32_t AStep, std::int32_t ANZ) {
  std::array<double, 6> stress = SampleEffectiveStress(AStep);
  stress[2] = SampleStepFactor(AStep) * (-200.0 + 400.0 / ANZ * APoint.Z);
  return stress;
}

TSampleSoil SampleManySoil(std::int32_t AIndex) {
  // The names outlive the soils that point at them; made once per index, on the writer's thread.
  static std::deque<std::string> names;
  while (static_cast<std::int32_t>(names.size()) < AIndex)
    names.push_back(Format("Soil%d", {static_cast<std::int32_t>(names.size()) + 1}));
  constexpr TSampleSoilModel models[] = {TSampleSoilModel::ssmLinearElastic, TSampleSoilModel::ssmMohrCoulomb,
                                         TSampleSoilModel::ssmHardeningSoil, TSampleSoilModel::ssmHSSmall,
                                         TSampleSoilModel::ssmSoftSoil};
  const std::int32_t k = AIndex - 1;
  TSampleSoil soil = Soils[k % 2];
  soil.Name = names[static_cast<std::size_t>(k)].c_str();
  soil.Model = models[k % 5];
  soil.Phi += k % 7;
  soil.ERef *= 1.0 + 0.1 * (k % 10);
  soil.Colour = static_cast<std::int32_t>((0x3A78C8 + 0x010305 * static_cast<std::uint32_t>(k)) & 0xFFFFFF);
  return soil;
}

std::string SampleProjectFile(const std::string& AFolder, const std::string& AName, TSampleKind AKind) {
  std::string folder = AFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + AName +
         std::string(GetProjectFileExtension(AKind == TSampleKind::skBox ? ptQuelto3DComplete : ptQuelto2DX, false));
}

std::string WriteSampleProject(const std::string& AFolder, const std::string& AName, const TSampleProjectSpec& ASpec) {
  CheckSpec(ASpec);
  std::string folder = AFolder;
  if (folder.empty()) folder = "./";
  if (folder.back() != '/') folder += '/';
  std::filesystem::create_directories(folder);
  const TSampleMesh mesh(ASpec);
  const TProjectFolder project(folder, AName, mesh.Is3D() ? ptQuelto3DComplete : ptQuelto2DX);
  // Another form left from an earlier writing would be read beside this one.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(project.DataFolder(), ignored))
    if (entry.path().filename().string().rfind("data.", 0) == 0 &&
        entry.path().filename().string() != "data" + project.ProjectExtension())
      std::filesystem::remove(entry.path(), ignored);
  const std::vector<TSamplePhase> phases = PhasesOfSpec(ASpec);
  WriteProjectInformation(project, mesh, phases);
  WriteMaterials(project, mesh, ASpec.UnfrozenWater);
  if (ASpec.Files) WriteFiles(project, mesh, phases, ASpec.CurvePoints);
  if (ASpec.Database) WriteDatabase(project.DataFile(".db"), mesh, phases, ASpec.CurvePoints, ASpec.CurveStressPoints);
  return project.ProjectFile();
}

}  // namespace qvx::sample
