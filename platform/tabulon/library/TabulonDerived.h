// Results computed on request from the stored ones: a variable on a mesh
// entity at a step in the layout asked for, and the value of a variable at a
// curve point.
//
// Layouts
// - A stored layout is handed out as stored (floats widened to doubles).
// - Per element node (nodal): from nodal and smoothed values as they are, from
//   unique-nodal values by node, from element and entity values repeated, and
//   from stress-point values extrapolated element by element with the element
//   type's extrapolation weights (weights below 1e-10 skipped).
// - Smoothed (per element node, or per distinct node for unique nodal): the
//   per-element-node values averaged at every node over the elements meeting
//   there, each element weighted by the reciprocal of its measure (volume of the
//   corner tetrahedron, twice the area of the corner triangle or quadrilateral,
//   length of a line; 1 for points and interfaces), elements of a measure up to
//   1e-10 left out (a node that only such elements touch takes their plain
//   mean). Smoothed nodal values average over the entity's own elements;
//   smoothed nodal values ignoring transitions over the elements of every soil
//   entity of the mesh that has the variable at the step (for a soil entity;
//   otherwise as smoothed nodal); unique nodal values are the smoothed nodal
//   values per distinct node, ascending. Averages of stress-point values are set
//   to 0 where they lie within 1e-10 of it, as the program's own smoothing does.
// - Stress point: from stress-point values as they are, from element and entity
//   values repeated, and from every nodal kind interpolated with the shape
//   functions at the integration points.
// Only floating-point values are extrapolated, interpolated or averaged; values
// of other interpretations are only repeated or spread by node.
//
// The calculation layout (0: compute at the stored layout, then convert; 1:
// convert first, then compute) orders the computation of a variable from
// others and the conversion; a conversion of a stored variable alone gives the
// same values with either.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/tabulon/library/TabulonDatabase.h"

namespace tabulon {

struct TStoredResult {
  std::uint64_t Id = NullId;
  std::uint64_t Layout = 0;
  std::uint64_t ComponentSize = 0;
  std::uint64_t Interpretation = 0;
  std::uint64_t Bytes = 0;
};

// The entity a curve point or partial element is part of (its icIsPartOf link); NullId when none.
std::uint64_t WholeOf(TDatabase& ADatabase, std::uint64_t AMeshEntityId);

// The stored results of the variable on the entity at the step, by id; two of
// one layout raise TABULON_CORRUPT_ROW (a result is asked for by its layout).
std::vector<TStoredResult> StoredResults(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                                         std::uint64_t AStepId);

// Values made for a request.
struct TDerivedValues {
  std::uint64_t Layout = 0;
  std::uint64_t ComponentSize = 0;
  std::uint64_t Interpretation = 0;
  std::uint64_t Tuples = 0;
  std::uint64_t ResultId = NullId;   // the stored row the values come from
  TCallerBuffer<std::uint8_t> Data;  // null when only the shape was asked for (or for no bytes)

  std::uint64_t Bytes() const { return Tuples * ComponentSize * InterpretationWidth(Interpretation); }
};

// The variable on the entity at the step in layout ALayout (dlNone: as stored).
// AWithValues false: the shape only, nothing computed. Raises
// TABULON_NOT_FOUND when nothing of the variable is stored there,
// TABULON_NOT_AVAILABLE for a conversion this library cannot make,
// TABULON_INVALID_ARGUMENT for a calculation layout other than 0 and 1 and
// TABULON_CORRUPT_ROW for stored values that do not fit the entity.
TDerivedValues DeriveResult(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                            std::uint64_t AStepId, std::uint64_t ALayout, std::int32_t ACalculationLayout,
                            bool AWithValues);

// The value of the variable at a curve point at the step: one tuple, for a
// point on a node (partial nodal) the nodal value of the element there, for a
// stress point (partial integration point) the stress-point value. The point's
// element is the full element its icIsPartOf link leads to, through a partial
// element (whose component data maps the index) where there is one. Only the
// stored values of that element are read.
TDerivedValues CurveResult(TDatabase& ADatabase, std::uint64_t ACurvePointId, std::uint64_t AVariableId,
                           std::uint64_t AStepId);

// The variables among AIds that can be had in other layouts on the entity (for
// now the derived variables are these layout conversions), ascending, once each.
std::vector<std::uint64_t> DerivableVariables(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                              const std::uint64_t* AIds, std::uint64_t ACount);

}  // namespace tabulon
