// The bundled sample projects, calculated as the suite's kernel would leave
// them, of any size: the box of 10-node tetrahedra (3D, CanonicalGeometry.h's
// box of NX × NY × NZ cells, one soil cluster) and the strip of six-node
// triangles (plane strain, the canonical strip of N triangles, two clusters).
// Each is one project folder: the project file beside its data folder, the
// project-information file, a classic material file (one soil per cluster)
// and the project in either or both of its stored forms:
//
// - the project database (data.db): mesh, soil features with their materials
//   and water conditions, phases, steps, displacements per node
//   (dlUniqueNodal) and effective stresses per stress point of every step,
//   and a few global results;
// - the legacy block files: 3D the general and mesh files (data.zin,
//   data.zms), 2D the input and mesh files (data.inp, data.msh); per phase the
//   phase file data.lNN (with the groundwater file data.wNN, and in 2D the
//   flow file data.NNN "N" and two digits); per step the step file data.NNN
//   with the node displacements and the stresses of every stress point.
//
// Three phases: the initial phase with one step, then phases of two and three
// steps, each following the one before. Steps are numbered over the project
// from 0, as the database numbers them (0, then 1–2, then 3–5); the step
// files carry the same numbers. Step n holds the displacement field
// u = s (a + B x) (linear, so every interpolation of it is exact) and the same
// effective stress s σ0 at every stress point, with s = n + 1 the step's
// factor (SampleDisplacement, SampleEffectiveStress): a reader of either form
// can be checked value by value.
//
// A box may hold a pile (TSamplePile): a column of W × W cells through the
// box's height as cluster 2 with its own soil "Pile" (the box's elements are
// then stored cluster after cluster: the soil's, then the pile's). The pile's
// stress is the soil's but for σzz, linear in the height
// (SamplePileEffectiveStress): compressed below mid-height, pulled above it, so
// that the normal force along the pile changes its sign halfway up.
//
// Either sample may hold structures on its soil's nodes (Structures,
// SampleStructures.h) with forces linear in the position and growing with the
// step (SampleStructureForce), in both stored forms: the database holds their
// features (and, for the strip, whose steps are read from it, their forces).
//
//   TSampleProjectSpec spec;
//   spec.Kind = TSampleKind::skBox;
//   spec.Box = {4, 4, 4};
//   const std::string file = WriteSampleProject("/tmp/samples/", "box", spec);  // /tmp/samples/box.q3d
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/sample_project/CanonicalGeometry.h"
#include "tools/sample_project/SampleMaterialsX.h"

namespace qvx::sample {

enum class TSampleKind : std::uint8_t { skBox, skStrip };

// A pile in the box: the W × W cells from cell (IX, IY) (from 0) through the
// box's height; W 0 for none.
struct TSamplePile {
  std::int32_t IX = 0;
  std::int32_t IY = 0;
  std::int32_t W = 0;
};

struct TSampleProjectSpec {
  TSampleKind Kind = TSampleKind::skBox;
  // The box's cells (skBox) and the strip's triangles (skStrip, at least 2).
  canonical::TBoxSize Box{2, 2, 2};
  std::int32_t Triangles = 8;
  // The stored forms to write (at least one).
  bool Database = true;
  bool Files = true;
  // The first 1 to 3 phases of the sample (fewer phases, fewer steps to store).
  std::int32_t Phases = 3;
  // Every node moves as the node of its level above the origin (the field of
  // its height alone, SampleLayeredDisplacement), so that the nodes of one
  // level share their |u|, and those of the top level the largest.
  bool Layered = false;
  // The steps of the third phase (written with Phases = 3), 3 by default.
  std::int32_t StepsInLastPhase = 3;
  // Nodes (by number) stored as curve points chosen before the calculation:
  // database curve-point entities and, with the files, the kernel's curve file
  // of every phase (data.cNN) with their displacements at every step.
  std::vector<std::int32_t> CurvePoints;
  // Stress points stored as curve points chosen before the calculation, in the
  // database alone (the kernel's curve file holds nodes only): each the stress
  // point Local (from 0) of the element Element (by number, from 1), named
  // "Stress point <element>.<local>".
  struct TStressPointOfElement {
    std::int32_t Element = 1;
    std::int32_t Local = 0;
  };
  std::vector<TStressPointOfElement> CurveStressPoints;
  // A pile in the box (skBox only).
  TSamplePile Pile;
  // The box's soil as this many clusters (0: the one soil), each of its own
  // soil and material: cluster c holds the c-th run of consecutive elements
  // (the runs differ by one element at most), its soil "Soil<c>" takes its
  // model in turn from linear elastic, Mohr-Coulomb, Hardening Soil, HS small
  // and Soft Soil (SampleManySoil). skBox only, not with a pile; at most one
  // material per element and 2^16 in all.
  std::int32_t Materials = 0;
  // Structures on the soil's nodes (SampleStructures.h): in the box a plate
  // wall, a geogrid, a node-to-node and a fixed-end anchor and an embedded
  // beam, in the strip a plate and a node-to-node anchor; each with its forces
  // at every step (SampleStructureForce). With a pile only where the pile
  // keeps off the box's back corner cells, which hold the embedded beam.
  bool Structures = false;
  // Prescribed displacements on the corner nodes of the box's top face
  // (skBox, legacy block files only): at every step each of these nodes is
  // pushed down by SamplePrescribedDisplacement and carries the reaction force
  // SampleReactionForce (the step files' displacement and reaction blocks).
  bool PrescribedDisplacements = false;
  // The strip's second soil, Clay, freezes: its phase change on and a user-defined unfrozen water table
  // (SampleUnfrozenWater) in both material files (skStrip only; a 3D project has no thermal values).
  bool UnfrozenWater = false;
};

struct TSamplePhase {
  std::int32_t Number = 0;
  // As the project-information file and the database keep it: a description with the name in brackets.
  const char* Description = "";
  std::int32_t FirstStep = 0;
  std::int32_t LastStep = 0;
};

// The three phases, in order.
std::span<const TSamplePhase> SamplePhases();
// The phases a spec writes (its first Phases, the third with StepsInLastPhase steps).
std::vector<TSamplePhase> SamplePhases(const TSampleProjectSpec& ASpec);

// The factor of step AStep (from 0): AStep + 1.
double SampleStepFactor(std::int32_t AStep);
// The displacement after step AStep at APoint (z is 0 in 2D).
canonical::TPoint SampleDisplacement(const canonical::TPoint& APoint, std::int32_t AStep, int ADimension);
// The displacement after step AStep at APoint in a sample written with Layered:
// SampleDisplacement at the point of the vertical axis at APoint's height (z in 3D, y in 2D).
canonical::TPoint SampleLayeredDisplacement(const canonical::TPoint& APoint, std::int32_t AStep, int ADimension);
// The effective stress at every stress point after step AStep: xx, yy, zz, xy, yz, zx, the same six in 2D
// (the strip's yz and zx are 5 s and -2.5 s kN/m2 too, s = AStep + 1); values a single-precision number holds
// exactly.
std::array<double, 6> SampleEffectiveStress(std::int32_t AStep);
// The effective stress after step AStep at APoint of a pile in a box of ANZ
// cells' height: SampleEffectiveStress but σzz = s (σ0 + k z), σ0 = −200 and
// k = 400 / ANZ (0 at mid-height).
std::array<double, 6> SamplePileEffectiveStress(const canonical::TPoint& APoint, std::int32_t AStep, std::int32_t ANZ);

// Force component AComponent (from 0) of a sample's structure at APoint after
// step AStep: s (AComponent + 1) (x + 2 y + 4 z - 8), linear, so that every
// interpolation of it is exact and it changes along a structure (its sign
// too, along the box's wall). An anchor's force is component 0 at its
// middle (node-to-node) or at its node (fixed end).
double SampleStructureForce(const canonical::TPoint& APoint, std::int32_t AStep, std::int32_t AComponent);

// The prescribed displacement and the reaction force of a prescribed node of
// the box's top face after step AStep: (0, 0, -0.01 s) and (0, 0, -2 s) with s
// the step's factor.
canonical::TPoint SamplePrescribedDisplacement(std::int32_t AStep);
canonical::TPoint SampleReactionForce(std::int32_t AStep);
// The prescribed nodes of a box (by number, ascending): the cell corners of its top face.
std::vector<std::int32_t> SamplePrescribedNodes(const canonical::TBoxSize& ABox);

// Soil AIndex (from 1) of a box of many materials (TSampleProjectSpec::Materials).
TSampleSoil SampleManySoil(std::int32_t AIndex);

// The name of a sample's project file in AFolder ("/" at its end or not): <AName>.q3d or <AName>.q2dx.
std::string SampleProjectFile(const std::string& AFolder, const std::string& AName, TSampleKind AKind);

// Writes the sample into AFolder (created when missing), replacing files of
// the same names, and returns the project file. Raises std::invalid_argument
// for a spec it cannot write and std::runtime_error when a file cannot be written.
std::string WriteSampleProject(const std::string& AFolder, const std::string& AName, const TSampleProjectSpec& ASpec);

}  // namespace qvx::sample
