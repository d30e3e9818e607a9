#include "visualization/rendering/records/PlotRecNodeCollectionRenderer.h"

#include <GL/gl.h>

#include "platform/gl/GLConstants.h"
#include "visualization/core/OpenGLSupport.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/records/CollectionShaderTexts.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {

namespace plot_rec_node_collection_renderer {

using namespace record_gl;

constexpr double kNodeRadius = 0.5;
constexpr double kLeaderLength = 3;
constexpr double kLabelLift = 0.5;
constexpr std::int32_t kStandsOn = 1;
constexpr std::int32_t kCentredOn = 2;
constexpr std::size_t kFloatBytes = 3 * sizeof(float);
constexpr std::size_t kColourBytes = 3;
constexpr std::size_t kIndexBytes = sizeof(std::uint32_t);

bool HasNodes(const TPlotRecNodeCollection* ACollection) { return ACollection != nullptr && ACollection->Count() > 0; }

// The driver's limit of one draw decides whether the indices go to an element buffer.
bool IndicesToBuffer() { return GetOpenGLSupport().MaxIndices() > kMaxClientIndices; }

}  // namespace plot_rec_node_collection_renderer

using namespace record_gl;
namespace node_collection = plot_rec_node_collection_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecNodeCollection* TPlotRecNodeCollectionRenderer1::Collection(int AIndex) const {
  if (AIndex < 0 || AIndex >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecNodeCollection*>(PlotRecList()[AIndex]);
}

void TPlotRecNodeCollectionRenderer1::MeshResolution(double& ASize, std::int32_t& ASlices,
                                                     std::int32_t& AStacks) const {
  ASize = SymbolDrawFactor() / 2;
  SphereTessellation(PrimitiveQuadricPrecision(), ASlices, AStacks);
}

void TPlotRecNodeCollectionRenderer1::PrepareIfNeeded(TPlotRecNodeCollection& ACollection) const {
  if (ACollection.IndexCount() >= 1) return;
  double size = 0;
  std::int32_t slices = 0, stacks = 0;
  MeshResolution(size, slices, stacks);
  ACollection.Prepare(size, slices, stacks);
}

void TPlotRecNodeCollectionRenderer1::DrawNode(const TPlotRecSymbolNode& ANode) {
  DrawSphere(ANode.Position().AsQvxPointRec(), SymbolDrawFactor() * node_collection::kNodeRadius);
}

void TPlotRecNodeCollectionRenderer1::DrawSymbols() {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    const TPlotRecNodeCollection* collection = Collection(r);
    if (!node_collection::HasNodes(collection)) continue;
    ApplyPlotRecState(collection);
    // Every sphere of the record takes the first node's colour.
    const TPlotRecSymbolNode& first = *collection->GetSymbolNode(0);
    SetGLColor(first.Color(), first.GetIsTransparent());
    for (std::int32_t i = 0; i < collection->Count(); ++i) DrawNode(*collection->GetSymbolNode(i));
  }
}

void TPlotRecNodeCollectionRenderer1::DrawLabels() {
  const double factor = LabelFactor();
  BeginBitmapTextBatch();
  for (int r = 0; r < PlotRecList().Count(); ++r)
    if (const TPlotRecNodeCollection* collection = Collection(r))
      for (std::int32_t i = 0; i < collection->Count(); ++i) DrawNodeLabel(*collection->GetSymbolNode(i), factor);
  EndBitmapTextBatch();
}

void TPlotRecNodeCollectionRenderer1::DrawNodeLabel(const TPlotRecSymbolNode& ANode, double AFactor) {
  std::string text;
  if (!symbol_shapes::LabelText(ANode, ANode.ID(), false, text)) return;
  const TQvxPointRec P = ANode.Position().AsQvxPointRec();
  if (Is3D())
    symbol_shapes::DrawLabel(
        *this, P,
        P + TQvxPointRec::MultiplyBy(ANode.Normal().AsQvxPointRec(), AFactor * node_collection::kLeaderLength), true,
        node_collection::kCentredOn, text);
  else
    symbol_shapes::DrawLabel(*this, P, P + TQvxPointRec(0, AFactor * node_collection::kLabelLift, 0), false,
                             node_collection::kStandsOn, text);
}

void TPlotRecNodeCollectionRenderer1::RenderNormal() {
  DrawSymbols();
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer1::RenderExport() {
  DrawSymbols();
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer1::PickNodes(bool FirstTime) {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    const TPlotRecNodeCollection* collection = Collection(r);
    if (!node_collection::HasNodes(collection)) continue;
    for (std::int32_t i = 0; i < collection->Count(); ++i) {
      TPlotRecSymbolNode* node = collection->GetSymbolNode(i);
      SetPickColor(FirstTime, node, i);
      DrawNode(*node);
    }
  }
}

void TPlotRecNodeCollectionRenderer1::RenderSelect(bool FirstTime) { PickNodes(FirstTime); }

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRenderer2::RenderNormal() {
  CallCompiledList(FCallListNodes, OpenGLRuntimeSettings(), [this] { DrawSymbols(); });
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer2::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickNodes(FirstTime); });
}

void TPlotRecNodeCollectionRenderer2::Clear() {
  TPlotRecNodeCollectionRenderer1::Clear();
  DeleteList(FCallListNodes);
}

void TPlotRecNodeCollectionRenderer2::ClearSelection() {
  TPlotRecNodeCollectionRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRenderer3::DrawMeshes(const TPlotRecNodeCollection& ACollection,
                                                 const std::uint8_t* AColours) {
  const TClientArraysDisabler disabler;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, ACollection.GetVectorPointer());
  glNormalPointer(GL_FLOAT, 0, ACollection.GetNormalPointer());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, AColours);
  glDrawElements(GL_TRIANGLES, ACollection.IndexCount(), GL_UNSIGNED_INT, ACollection.GetIndexPointer());
}

void TPlotRecNodeCollectionRenderer3::DrawArrays() {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    TPlotRecNodeCollection* collection = Collection(r);
    if (!node_collection::HasNodes(collection)) continue;
    PrepareIfNeeded(*collection);
    if (collection->IndexCount() < 1) continue;
    glColor3ub(255, 255, 255);
    DrawMeshes(*collection, collection->GetColourPointer());
  }
}

void TPlotRecNodeCollectionRenderer3::PickArrays(bool FirstTime) {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    TPlotRecNodeCollection* collection = Collection(r);
    if (!node_collection::HasNodes(collection)) continue;
    PrepareIfNeeded(*collection);
    if (collection->IndexCount() < 1) continue;
    if (FirstTime || !FPickRegistered) {
      ColorPlotRecRefList().Add(collection);
      collection->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
      FPickRegistered = true;
    }
    glColor3ub(255, 0, 0);
    DrawMeshes(*collection, collection->GetPickingColourPointer());
  }
}

void TPlotRecNodeCollectionRenderer3::RenderNormal() {
  DrawArrays();
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer3::RenderSelect(bool FirstTime) { PickArrays(FirstTime); }

void TPlotRecNodeCollectionRenderer3::Clear() {
  TPlotRecNodeCollectionRenderer1::Clear();
  for (int r = 0; r < PlotRecList().Count(); ++r)
    if (TPlotRecNodeCollection* collection = Collection(r)) collection->UnPrepare();
}

void TPlotRecNodeCollectionRenderer3::ClearSelection() {
  TPlotRecNodeCollectionRenderer1::ClearSelection();
  FPickRegistered = false;
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRenderer4::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { DrawArrays(); });
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer4::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickArrays(FirstTime); });
}

void TPlotRecNodeCollectionRenderer4::Clear() {
  TPlotRecNodeCollectionRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecNodeCollectionRenderer4::ClearSelection() {
  TPlotRecNodeCollectionRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRenderer5::Setup() {
  TPlotRecNodeCollection* collection = Collection(0);
  if (!node_collection::HasNodes(collection) || FVBOVertex != 0) return;
  PrepareIfNeeded(*collection);
  if (collection->IndexCount() < 1) return;
  const auto vertices = static_cast<std::size_t>(collection->NodeCount());
  FillBuffer(FVBOVertex, collection->GetVectorPointer(), vertices * node_collection::kFloatBytes);
  FillBuffer(FVBONormal, collection->GetNormalPointer(), vertices * node_collection::kFloatBytes);
  FillBuffer(FVBOColors, collection->GetColourPointer(), vertices * node_collection::kColourBytes);
  VBOGenBuffers(1, &FVBOIndex);
  // With a driver of at most 100000 indices a draw the name stays empty: the indices are read from client memory.
  if (node_collection::IndicesToBuffer()) {
    VBOBindBuffer(gl_constants::kElementArrayBuffer, FVBOIndex);
    VBOBufferData(
        gl_constants::kElementArrayBuffer,
        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(collection->IndexCount()) * node_collection::kIndexBytes),
        collection->GetIndexPointer(), gl_constants::kStaticDraw);
    VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
  }
}

void TPlotRecNodeCollectionRenderer5::SetupSelect() {
  TPlotRecNodeCollection* collection = Collection(0);
  if (!node_collection::HasNodes(collection)) return;
  if (FVBOSelectVertex != 0 && FVBOSelectColors != 0) return;
  PrepareIfNeeded(*collection);
  if (collection->IndexCount() < 1) return;
  const auto vertices = static_cast<std::size_t>(collection->NodeCount());
  if (FVBOSelectVertex == 0) {
    FillBuffer(FVBOSelectVertex, collection->GetVectorPointer(), vertices * node_collection::kFloatBytes);
    FillBuffer(FVBOSelectNormal, collection->GetNormalPointer(), vertices * node_collection::kFloatBytes);
    VBOGenBuffers(1, &FVBOSelectIndex);
    if (node_collection::IndicesToBuffer()) {
      VBOBindBuffer(gl_constants::kElementArrayBuffer, FVBOSelectIndex);
      VBOBufferData(gl_constants::kElementArrayBuffer,
                    static_cast<std::ptrdiff_t>(static_cast<std::size_t>(collection->IndexCount()) *
                                                node_collection::kIndexBytes),
                    collection->GetIndexPointer(), gl_constants::kStaticDraw);
      VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
    }
  }
  // The colours are registered once per buffer life.
  ColorPlotRecRefList().Add(collection);
  collection->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
  FPickRegistered = true;
  FillBuffer(FVBOSelectColors, collection->GetPickingColourPointer(), vertices * node_collection::kColourBytes);
}

void TPlotRecNodeCollectionRenderer5::DrawBuffers(std::uint32_t AVertex, std::uint32_t ANormal, std::uint32_t AColours,
                                                  std::uint32_t AIndex) {
  const TPlotRecNodeCollection* collection = Collection(0);
  if (!node_collection::HasNodes(collection) || AVertex == 0 || collection->IndexCount() < 1) return;
  glColor3ub(255, 255, 255);
  const TClientArraysDisabler disabler;
  const TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  VBOBindBuffer(gl_constants::kArrayBuffer, AVertex);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, ANormal);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, AColours);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
  FIndicesInBuffer = node_collection::IndicesToBuffer();
  if (!FIndicesInBuffer) {
    glDrawElements(GL_TRIANGLES, collection->IndexCount(), GL_UNSIGNED_INT, collection->GetIndexPointer());
    return;
  }
  VBOBindBuffer(gl_constants::kElementArrayBuffer, AIndex);
  glDrawElements(GL_TRIANGLES, collection->IndexCount(), GL_UNSIGNED_INT, nullptr);
  VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
}

void TPlotRecNodeCollectionRenderer5::RenderBuffers() {
  Setup();
  DrawBuffers(FVBOVertex, FVBONormal, FVBOColors, FVBOIndex);
}

void TPlotRecNodeCollectionRenderer5::RenderSelectBuffers(bool FirstTime) {
  if (!node_collection::HasNodes(Collection(0))) return;
  // A first pass follows a cleared colour list: colours registered before lead nowhere.
  if (FirstTime) DeleteBuffer(FVBOSelectColors);
  SetupSelect();
  DrawBuffers(FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors, FVBOSelectIndex);
}

void TPlotRecNodeCollectionRenderer5::RenderNormal() {
  // Without buffer objects the record is drawn from client arrays.
  if (!HasBufferObjects()) {
    TPlotRecNodeCollectionRenderer3::RenderNormal();
    return;
  }
  RenderBuffers();
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer5::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects()) {
    TPlotRecNodeCollectionRenderer3::RenderSelect(FirstTime);
    return;
  }
  RenderSelectBuffers(FirstTime);
}

void TPlotRecNodeCollectionRenderer5::Clear() {
  TPlotRecNodeCollectionRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOColors);
  DeleteBuffer(FVBOIndex);
}

void TPlotRecNodeCollectionRenderer5::ClearSelection() {
  TPlotRecNodeCollectionRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectIndex);
  DeleteBuffer(FVBOSelectColors);
}

// --- mode 6 ---------------------------------------------------------------------------------

double TPlotRecNodeCollectionRenderer6::LabelFactor() { return Renderer().GetSymbolDrawFactor(); }

const char* TPlotRecNodeCollectionRenderer6::VertexText() const {
  return Is3D() ? collection_shader_texts::kVertex3D : collection_shader_texts::kNodeVertex2D;
}

const char* TPlotRecNodeCollectionRenderer6::FragmentText(bool APicking) const {
  return collection_shader_texts::Fragment(APicking);
}

void TPlotRecNodeCollectionRenderer6::RenderNormal() {
  if (!HasBufferObjects() || !TScaledProgramInUse::Available()) {
    TPlotRecNodeCollectionRenderer5::RenderNormal();
    return;
  }
  {
    const TScaledProgramInUse program(FNormalShaderHandle, VertexText(), FragmentText(false),
                                      Renderer().GetSymbolDrawFactor(), SymbolDrawFactor());
    RenderBuffers();
  }
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer6::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects() || !TScaledProgramInUse::Available()) {
    TPlotRecNodeCollectionRenderer5::RenderSelect(FirstTime);
    return;
  }
  if (!node_collection::HasNodes(Collection(0))) return;
  const TScaledProgramInUse program(FSelectShaderHandle, VertexText(), FragmentText(true),
                                    Renderer().GetSymbolDrawFactor(), SymbolDrawFactor());
  RenderSelectBuffers(FirstTime);
}

void TPlotRecNodeCollectionRenderer6::Clear() {
  TPlotRecNodeCollectionRenderer5::Clear();
  DeleteProgram(FNormalShaderHandle);
}

void TPlotRecNodeCollectionRenderer6::ClearSelection() {
  TPlotRecNodeCollectionRenderer5::ClearSelection();
  DeleteProgram(FSelectShaderHandle);
}

}  // namespace qvx
