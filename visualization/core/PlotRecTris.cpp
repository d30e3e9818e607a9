/*
 * Stores plot triangles in flat per-vertex arrays and answers single triangles for picking. The
 * Add methods funnel into StoreTriangle, which grows the batch, appends to FBatch and writes the
 * normals; the contour batch then adds its values to the triangle just stored. SetCapacity ties
 * the parallel arrays together, so growth has to go through it. Whole batches are merged in two
 * steps, first ExtendTris for room and then CopyTrisFrom for the data. Dummy records read their
 * corners back from the owning batch, while the single triangle and quadrilateral records hold
 * their own corners.
 */
#include "visualization/core/PlotRecTris.h"

#include <cstring>

#include "core/Box.h"
#include "core/Poly.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

namespace plot_rec_tris {

using namespace plot_rec_arrays;

// Values per triangle of the vertex and normal arrays, and vertices per triangle.
constexpr std::int32_t kFloatsPerTriangle = 9;
constexpr std::int32_t kVerticesPerTriangle = 3;

}  // namespace plot_rec_tris

// --- TPlotRecTris ----------------------------------------------------------------------------

TPlotRecTris::TPlotRecTris(bool AIsTransparent, bool ATwoSided, bool AOneNormal)
    : TPlotRec(nullptr), FIsTwoSided(ATwoSided), FOneNormal(AOneNormal) {
  SetIsTransparent(AIsTransparent);
  // The constructor's call reaches this class's SetCapacity; a contour batch sizes its values itself.
  TPlotRecTris::SetCapacity(plot_rec_arrays::kInitialCapacity);
}

// Defined where TTriDummyPlotRecs is complete, which the unique_ptrs in FDummys need to delete
// their records.
TPlotRecTris::~TPlotRecTris() = default;

// Grows the normals before the batch and cuts them only after it. When FBatch refuses a capacity
// below the count, the exception therefore leaves the normals uncut.
void TPlotRecTris::SetCapacity(std::int32_t ACapacity) {
  // The normals never hold less than the batch's capacity, also when resizing fails half-way.
  const std::size_t normals = plot_rec_arrays::Slots(ACapacity, plot_rec_tris::kFloatsPerTriangle);
  if (!FOneNormal && normals > FNormals.size()) FNormals.ResizeForOverwrite(normals);
  FBatch.SetCapacity(ACapacity);
  if (!FOneNormal) FNormals.ResizeForOverwrite(normals);
  // Records of triangles beyond the new capacity are destroyed, so pointers to them from
  // GetSubItem end here. Shrinking from 150 to 120 drops the records of triangles 120 to 149.
  std::erase_if(FDummys, [&](const auto& ADummy) { return ADummy.first >= ACapacity; });
}

void TPlotRecTris::ReleaseSpareRoom() {
  // A batch keeps at least its first capacity, from which a full one grows again.
  if (Count() >= plot_rec_arrays::kInitialCapacity && Capacity() > Count()) SetCapacity(Count());
}

void TPlotRecTris::SetOneNormal(bool AValue) {
  // Without this return, switching off a shared normal that is already off would overwrite the
  // stored normals with zeros.
  if (AValue == FOneNormal) return;
  if (AValue) {
    FNormals.Clear();
  } else {
    // The triangles stored so far have no normals of their own: they read zero.
    FNormals.AssignZeroed(plot_rec_arrays::Slots(Capacity(), plot_rec_tris::kFloatsPerTriangle));
  }
  // Set last, so that a failed allocation above leaves the flag in agreement with the array.
  FOneNormal = AValue;
}

void TPlotRecTris::StoreTriangle(TColor AColor, T3DElemSide* AElemSide, const TQvxPointRec& V0, const TQvxPointRec& V1,
                                 const TQvxPointRec& V2, const TQvxPointRec& N0, const TQvxPointRec& N1,
                                 const TQvxPointRec& N2) {
  using plot_rec_arrays::PutPoint;
  // Growing goes through the virtual SetCapacity before the append, so that the normals, and the
  // values of a contour batch, have room for the new triangle. The writes that follow are not
  // bounds checked.
  if (FBatch.Full()) SetCapacity(plot_rec_arrays::GrownCapacity(FBatch.Capacity()));
  float* vertices = FBatch.Append(AColor, AElemSide);
  PutPoint(vertices, V0);
  PutPoint(vertices + 3, V1);
  PutPoint(vertices + 6, V2);
  if (FOneNormal) return;
  // Append has already counted the new triangle, so its normals start one triangle before the
  // filled end: with 5 triangles stored, 45 - 9 = float 36.
  float* normals = FNormals.data() + Filled(plot_rec_tris::kFloatsPerTriangle) - plot_rec_tris::kFloatsPerTriangle;
  PutPoint(normals, N0);
  PutPoint(normals + 3, N1);
  PutPoint(normals + 6, N2);
}

// The normal is computed from the corners in the given order, although they are stored reversed.
// The winding in the array is thus opposite to that of AddNormaledTri for the same arguments.
void TPlotRecTris::AddTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TColor AColor,
                          T3DElemSide* AElemSide) {
  // Under OneNormal no normal is stored (the slots read zero).
  const TQvxPointRec normal = FOneNormal ? TQvxPointRec() : TQvxPointRec::TriNormal(P1, P2, P3);
  StoreTriangle(AColor, AElemSide, P3, P2, P1, normal, normal, normal);
}

void TPlotRecTris::AddNormaledTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                  const TQvxPointRec& N1, const TQvxPointRec& N2, const TQvxPointRec& N3, TColor AColor,
                                  T3DElemSide* AElemSide) {
  if (FOneNormal) StoreTriangle(AColor, AElemSide, P1, P2, P3, {}, {}, {});
  else StoreTriangle(AColor, AElemSide, P1, P2, P3, N1, N2, N3);
}

// Splits along the diagonal P1-P3. Each half gets its own normal, so a quadrilateral that is not
// flat shows two facets. The stored order is P3, P2, P1, then P1, P4, P3.
void TPlotRecTris::AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                           const TQvxPointRec& P4, TColor AColor, T3DElemSide* AElemSide) {
  AddTri(P1, P2, P3, AColor, AElemSide);
  AddTri(P3, P4, P1, AColor, AElemSide);
}

namespace plot_rec_tris {

// Contour batches carry values instead of colours.
void RequireColouredBatches(const TPlotRecTris& A, const TPlotRecTris& B) {
  if (dynamic_cast<const TPlotRecContourTris*>(&A) || dynamic_cast<const TPlotRecContourTris*>(&B))
    throw EInvalidOperation("Contour triangle batches cannot be copied into each other.");
}

}  // namespace plot_rec_tris

// Grows to the exact sum instead of by GrownCapacity. With 80 triangles in room for 100, adding 50
// sets the capacity to 130 and answers 80.
std::int32_t TPlotRecTris::ExtendTris(std::int32_t ACount) {
  plot_rec_tris::RequireColouredBatches(*this, *this);
  const std::int32_t count = CheckedAdd(Count(), ACount);
  if (count > Capacity()) SetCapacity(count);
  return FBatch.Extend(ACount);
}

// Make all extensions before the first of several side-by-side copies: SetCapacity may move the
// arrays that a running CopyTrisFrom writes to.
std::int32_t TPlotRecTris::ExtendTris(const TPlotRecTris& ASource) {
  plot_rec_tris::RequireColouredBatches(*this, ASource);
  const std::int32_t count = CheckedAdd(Count(), ASource.Count());
  if (count > Capacity()) SetCapacity(count);
  return FBatch.ExtendFrom(ASource.FBatch);
}

void TPlotRecTris::CopyTrisFrom(const TPlotRecTris& ASource, std::int32_t AFirst) {
  plot_rec_tris::RequireColouredBatches(*this, ASource);
  FBatch.CopyFrom(ASource.FBatch, AFirst);
  // The batch has copied vertices, colours and sides by now; only normals remain, and a target
  // with a shared normal has no array for them.
  if (ASource.Count() == 0 || FOneNormal) return;
  // Widened before multiplying, so that a large AFirst cannot overflow 32 bits. Triangle 80 starts
  // at float 720.
  float* target = FNormals.data() + static_cast<std::size_t>(AFirst) * plot_rec_tris::kFloatsPerTriangle;
  const std::size_t bytes = ASource.Filled(plot_rec_tris::kFloatsPerTriangle) * sizeof(float);
  // A source that shares one normal gives its triangles zero normals here.
  if (ASource.FOneNormal) std::memset(target, 0, bytes);
  else std::memcpy(target, ASource.FNormals.data(), bytes);
}

void TPlotRecTris::AppendTris(const TPlotRecTris& ASource) {
  plot_rec_tris::RequireColouredBatches(*this, ASource);
  // The argument is evaluated first, so the room exists before anything is copied.
  CopyTrisFrom(ASource, ExtendTris(ASource));
}

const float* TPlotRecTris::GetVectorPointer() const { return FBatch.VectorPointer(); }

const float* TPlotRecTris::GetNormalPointer() const { return FOneNormal ? nullptr : FNormals.First(); }

// The alpha is chosen at each call, so a change of transparency shows in the next colours fetched
// without storing the triangles again.
const std::uint8_t* TPlotRecTris::GetColourPointer() {
  return FBatch.ColourPointer(GetIsTransparent() ? kTransparentAlpha : plot_rec_arrays::kOpaqueAlpha);
}

void TPlotRecTris::FillColours(std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget) const {
  FBatch.FillColours(AFirst, ACount, GetIsTransparent() ? kTransparentAlpha : plot_rec_arrays::kOpaqueAlpha, ATarget);
}

const std::uint32_t* TPlotRecTris::GetIndexPointer() { return FBatch.IndexPointer(); }

float TPlotRecTris::GetVectorValueAt(std::int32_t Index) const { return FBatch.VectorAt(Index); }

float TPlotRecTris::GetNormalValueAt(std::int32_t Index) const {
  if (!FOneNormal) return FNormals.AtOrZero(Index, Filled(plot_rec_tris::kFloatsPerTriangle));
  // A negative remainder would otherwise fall into the default case and answer Z. There is no
  // upper bound under a shared normal: index 7 answers Y, whatever the count.
  if (Index < 0) RaiseRangeError();
  switch (Index % 3) {
    case 0: return static_cast<float>(FNormal.X);
    case 1: return static_cast<float>(FNormal.Y);
    default: return static_cast<float>(FNormal.Z);
  }
}

TColor TPlotRecTris::GetColorAt(std::int32_t Index) const { return FBatch.ColorAt(Index); }

T3DElemSide* TPlotRecTris::GetElementSide(std::int32_t Index) const { return FBatch.ElementSideAt(Index); }

TTriDummyPlotRecs* TPlotRecTris::GetPlotRec(std::int32_t Index) const {
  CheckIndex(Index, static_cast<std::size_t>(FBatch.Capacity()));
  const auto dummy = FDummys.find(Index);
  return dummy != FDummys.end() ? dummy->second.get() : nullptr;
}

// The index is checked first because the map's operator[] inserts an entry for whatever key it
// gets. Later requests answer the same record, which the batch owns.
TPlotRec* TPlotRecTris::GetSubItem(int Index) {
  CheckIndex(Index, static_cast<std::size_t>(FBatch.Capacity()));
  std::unique_ptr<TTriDummyPlotRecs>& dummy = FDummys[Index];
  if (!dummy) dummy = std::make_unique<TTriDummyPlotRecs>(this, Index, GetElementSide(Index));
  return dummy.get();
}

void TPlotRecTris::DoExpandBoundingBox(TBox& ABoundingBox) const { FBatch.ExpandBoundingBox(ABoundingBox); }

// --- TPlotRecContourTris ---------------------------------------------------------------------

TPlotRecContourTris::TPlotRecContourTris(bool AIsTransparent, bool ATwoSided, bool AOneNormal)
    : TPlotRecTris(AIsTransparent, ATwoSided, AOneNormal) {
  // The base constructor ran before FValues existed, so the values get their first room here.
  FValues.ResizeForOverwrite(plot_rec_arrays::Slots(Capacity(), plot_rec_tris::kVerticesPerTriangle));
}

void TPlotRecContourTris::SetCapacity(std::int32_t ACapacity) {
  // As the normals: never less than the capacity.
  const std::size_t values = plot_rec_arrays::Slots(ACapacity, plot_rec_tris::kVerticesPerTriangle);
  if (values > FValues.size()) FValues.ResizeForOverwrite(values);
  TPlotRecTris::SetCapacity(ACapacity);
  FValues.ResizeForOverwrite(values);
}

// The values are reversed to match the corners, which the base stores as P3, P2, P1. The base call
// must come first, since PutValues writes to the triangle added last; the colour 0 only fills the
// slot.
void TPlotRecContourTris::AddTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, double V1,
                                 double V2, double V3, T3DElemSide* AElemSide) {
  TPlotRecTris::AddTri(P1, P2, P3, 0, AElemSide);
  PutValues(V3, V2, V1);
}

void TPlotRecContourTris::AddNormaledTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                         const TQvxPointRec& N1, const TQvxPointRec& N2, const TQvxPointRec& N3,
                                         double V1, double V2, double V3, T3DElemSide* AElemSide) {
  TPlotRecTris::AddNormaledTri(P1, P2, P3, N1, N2, N3, 0, AElemSide);
  PutValues(V1, V2, V3);
}

void TPlotRecContourTris::PutValues(double A0, double A1, double A2) {
  // With 5 triangles stored the values go to slots 12 to 14. The room is there because
  // StoreTriangle grew the batch through this class's SetCapacity.
  float* values = FValues.data() + Filled(plot_rec_tris::kVerticesPerTriangle) - plot_rec_tris::kVerticesPerTriangle;
  values[0] = static_cast<float>(A0);
  values[1] = static_cast<float>(A1);
  values[2] = static_cast<float>(A2);
}

void TPlotRecContourTris::AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                  const TQvxPointRec& P4, double V1, double V2, double V3, double V4,
                                  T3DElemSide* AElemSide) {
  AddTri(P1, P2, P3, V1, V2, V3, AElemSide);
  AddTri(P3, P4, P1, V3, V4, V1, AElemSide);
}

float TPlotRecContourTris::GetValueAt(std::int32_t Index) const {
  return FValues.AtOrZero(Index, Filled(plot_rec_tris::kVerticesPerTriangle));
}

const float* TPlotRecContourTris::GetValuesPointer() const { return FValues.First(); }

void TPlotRecContourTris::SetContourMap(const TColorMap& AContourMap) { FContourMap = AContourMap; }

TColorMap TPlotRecContourTris::GetContourMap(std::int32_t AWidth) const {
  // Checked before the cast, which would turn a negative width into a huge size.
  if (AWidth < 0) RaiseRangeError();
  TColorMap result(static_cast<std::size_t>(AWidth));
  const auto length = static_cast<std::int64_t>(FContourMap.size());
  // The 64-bit length keeps the product from overflowing. A map of 4 entries at width 8 gives
  // entries 0, 0, 1, 1, 2, 2, 3, 3; at width 2 it gives 0 and 2, so the last entry is missed when
  // the width is below the length.
  for (std::int32_t i = 0; i < AWidth; ++i)
    result[static_cast<std::size_t>(i)] = CheckedAt(FContourMap, length * i / AWidth);
  return result;
}

// --- TTriDummyPlotRecs -----------------------------------------------------------------------

TTriDummyPlotRecs::TTriDummyPlotRecs(TPlotRecTris* AOwner, std::int32_t AIndex, T3DElemSide* AElementSide)
    : TModelPlotRec(nullptr), FOwner(AOwner), FIndex(AIndex) {
  SetElemSide(AElementSide);
}

// Reads the owner's array at the time of the call, so the record must not outlive its batch.
// Triangle 4 starts at float 36, and its second vertex is floats 39 to 41.
std::unique_ptr<TPoly> TTriDummyPlotRecs::GetPoly() const {
  auto poly = std::make_unique<TPoly>();
  const std::int32_t first = FIndex * plot_rec_tris::kFloatsPerTriangle;
  for (std::int32_t v = 0; v < plot_rec_tris::kVerticesPerTriangle; ++v)
    poly->Add(TQvxPointRec(FOwner->GetVectorValueAt(first + 3 * v), FOwner->GetVectorValueAt(first + 3 * v + 1),
                           FOwner->GetVectorValueAt(first + 3 * v + 2)));
  return poly;
}

// --- single triangles ------------------------------------------------------------------------

namespace plot_rec_tris {

using enum TModelComponentType;

bool IsTwoSidedKind(TModelComponentType AKind) {
  return AKind == esPhreaticSurface || AKind == esModelSurface || AKind == esPlate || AKind == esInterface ||
         AKind == esGeoGrid || AKind == esAddedMass;
}

}  // namespace plot_rec_tris

TPlotRecTriangle::TPlotRecTriangle(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                   TColor AColor, bool AIsTransparent, bool ATwoSided, T3DElemSide* AElemSide)
    : TModelPlotRec(AElemSide), FIsTwoSided(ATwoSided), FP1(AP1), FP2(AP2), FP3(AP3) {
  SetBasicProperties(AColor, 0);
  SetIsTransparent(AIsTransparent);
  const TModelComponentType kind = GetSide();
  // Evaluated once, from the constructor's arguments: a transparent plate is not depth leading,
  // while an opaque plate or a transparent geogrid is.
  SetIsDepthLeading(
      !(AIsTransparent && (kind == TModelComponentType::esPlate || kind == TModelComponentType::esInterface)));
}

// Replaces the two-sidedness given to the constructor or SetTwoSided; a null side makes the
// triangle one-sided. The base call comes first, so that GetSide answers for the new side.
void TPlotRecTriangle::SetElemSide(T3DElemSide* Value) {
  TModelPlotRec::SetElemSide(Value);
  FIsTwoSided = Value != nullptr && plot_rec_tris::IsTwoSidedKind(GetSide());
}

// Replaces the three corners; nothing is accumulated.
void TPlotRecTriangle::AddPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3) {
  FP1 = AP1;
  FP2 = AP2;
  FP3 = AP3;
}

void TPlotRecTriangle::DoExpandBoundingBox(TBox& ABoundingBox) const {
  ABoundingBox.ExpandToContain(FP1);
  ABoundingBox.ExpandToContain(FP2);
  ABoundingBox.ExpandToContain(FP3);
}

TPlotRecQuadText::TPlotRecQuadText(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                   const TQvxPointRec& AP4, TColor AColor, bool AIsTransparent, bool ATwoSided,
                                   T3DElemSide* AElemSide)
    : TPlotRecTriangle(AP1, AP2, AP3, AColor, AIsTransparent, ATwoSided, AElemSide), FP4(AP4) {}

// The inherited overload with three points stays callable and leaves the fourth corner as it was.
void TPlotRecQuadText::AddPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                 const TQvxPointRec& AP4) {
  TPlotRecTriangle::AddPoints(AP1, AP2, AP3);
  FP4 = AP4;
}

void TPlotRecQuadText::DoExpandBoundingBox(TBox& ABoundingBox) const {
  TPlotRecTriangle::DoExpandBoundingBox(ABoundingBox);
  ABoundingBox.ExpandToContain(FP4);
}

}  // namespace qvx
