/*
 * Draws flat nodes as textured squares on which a white disc, tinted by the node's colour, leaves
 * a filled circle, and draws the same shape in pick colours for selection. Mode 1 sends quads node
 * by node and mode 2 records those passes; mode 3 draws the arrays that a record prepares, mode 4
 * records that, and mode 5 copies the arrays into buffer objects, or works as mode 3 without them.
 * The texture must exist before it is bound, and a record must be prepared before its counts and
 * pointers are read. Clear drops what normal drawing built, ClearSelection what picking built.
 */
#include "visualization/rendering/records/PlotRecNodeCollectionRendererPointSprite.h"

#include <GL/gl.h>

#include <array>
#include <vector>

#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_node_collection_renderer_point_sprite {

using namespace record_gl;

// Half a side, because DrawNode measures from the node's centre outwards.
constexpr double kHalfSide = 0.5;
// Centre and squared radius are in texels, so the test in DiscImage stays in whole numbers and
// needs no square root.
constexpr std::int32_t kDiscCentre = 128;
constexpr std::int32_t kDiscRadiusSquared = 128 * 128;
// Bytes per vertex in the three tightly packed arrays. They must match the component counts and
// types given to the pointer calls, or mode 5 would upload too little or too much.
constexpr std::size_t kVertexBytes = 2 * sizeof(float);
constexpr std::size_t kTexCoordBytes = 2 * sizeof(std::int16_t);
constexpr std::size_t kColourBytes = 3;

// Builds the RGBA image at the first call and keeps it in a static, so the returned pointer stays
// valid and both textures are filled from one copy.
const std::uint8_t* DiscImage() {
  static const std::vector<std::uint8_t> image = [] {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4, 0);
    for (std::int32_t i = 0; i < kTextureSize; ++i)
      for (std::int32_t j = 0; j < kTextureSize; ++j) {
        const std::int32_t dx = kDiscCentre - j, dy = kDiscCentre - i;
        // Texels start as zeros, so skipping one leaves it transparent black. Row 0, column 128
        // gives 0 + 16384 and still counts as inside; row 0, column 0 gives 32768 and is left out.
        if (dx * dx + dy * dy > kDiscRadiusSquared) continue;
        std::uint8_t* texel = &texels[(static_cast<std::size_t>(i) * kTextureSize + static_cast<std::size_t>(j)) * 4];
        texel[0] = texel[1] = texel[2] = texel[3] = 255;
      }
    return texels;
  }();
  return image.data();
}

// Makes the disc texture when the name is 0.
void CreateDiscTexture(std::uint32_t& ATexture) {
  // A name other than 0 means the texture exists, which lets each pass call this without uploading
  // again.
  if (ATexture != 0) return;
  GLuint name = 0;
  glGenTextures(1, &name);
  ATexture = name;
  glBindTexture(GL_TEXTURE_2D, name);
  // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
  // texture incomplete. Nearest sampling also never mixes texels, so the alpha read is either 0 or
  // 255.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // A row is 256 * 4 = 1024 bytes, a multiple of 4, so GL expects no padding between rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, DiscImage());
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Textured drawing without lighting, with blending, for a scope; the enable bits come back after it.
class TDiscScope {
public:
  // FEnableBits is constructed before this body runs, so it comes ahead of the changes to
  // lighting, blending and texturing below.
  TDiscScope(TOpenGLRuntimeSettings& AState, std::uint32_t ATexture) : FEnableBits(AState) {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // Modulate multiplies texel and colour: white passes the node's colour on, transparent black
    // gives alpha 0 outside the disc.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, ATexture);
  }
  // The body runs before the member is destroyed, so the texture is unbound first and the enable
  // bits come back last.
  ~TDiscScope() { glBindTexture(GL_TEXTURE_2D, 0); }
  TDiscScope(const TDiscScope&) = delete;
  TDiscScope& operator=(const TDiscScope&) = delete;

private:
  TEnableBitsScope FEnableBits;
};

// Also covers a failed cast in Sprites, which arrives here as null.
bool HasNodes(const TPlotRecNodeCollection* ACollection) { return ACollection != nullptr && ACollection->Count() > 0; }

// The record's quads from the arrays bound (or in client memory where a name is 0), in one draw.
void DrawQuads(const TPlotRecNodeCollectionPointSprite& ASprites, const void* AVertices, const void* ATexCoords,
               const void* AColours) {
  // Declared before the arrays are enabled, so that its destructor runs after the draw. Stride 0
  // in the pointer calls means tightly packed data.
  const TClientArraysDisabler disabler;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, AVertices);
  glTexCoordPointer(2, GL_SHORT, 0, ATexCoords);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, AColours);
  // IndexCount serves as the number of vertices. GL takes four for each quad, so 8 draws two
  // squares.
  glDrawArrays(GL_QUADS, 0, ASprites.IndexCount());
}

}  // namespace plot_rec_node_collection_renderer_point_sprite

using namespace record_gl;
namespace point_sprite = plot_rec_node_collection_renderer_point_sprite;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecNodeCollectionPointSprite* TPlotRecNodeCollectionRendererPointSprite1::Sprites(int AIndex) const {
  // Null for a null record or one of another kind; the callers pass the result through HasNodes
  // before they use it.
  return dynamic_cast<TPlotRecNodeCollectionPointSprite*>(Collection(AIndex));
}

void TPlotRecNodeCollectionRendererPointSprite1::CreateSymbolTexture() {
  point_sprite::CreateDiscTexture(FSymbolTextureID);
}

// The same disc under a second name, so that ClearSelection can delete the pick texture while
// normal drawing keeps its own.
void TPlotRecNodeCollectionRendererPointSprite1::CreateSelectionMaskTexture() {
  point_sprite::CreateDiscTexture(FSelectionMaskTextureID);
}

// Reaches half the draw factor to each side: a factor of 4 gives d = 2, so a node at (10, 5)
// covers 8 to 12 in x and 3 to 7 in y. The corners run counter-clockwise from the top left, each
// with its matching texture corner, so the whole image fills the square.
void TPlotRecNodeCollectionRendererPointSprite1::DrawNode(const TPlotRecSymbolNode& ANode) {
  const double d = SymbolDrawFactor() * point_sprite::kHalfSide;
  const float x = static_cast<float>(ANode.Position().X()), y = static_cast<float>(ANode.Position().Y());
  const float left = static_cast<float>(x - d), right = static_cast<float>(x + d);
  const float bottom = static_cast<float>(y - d), top = static_cast<float>(y + d);
  glTexCoord2f(0, 1);
  glVertex2f(left, top);
  glTexCoord2f(0, 0);
  glVertex2f(left, bottom);
  glTexCoord2f(1, 0);
  glVertex2f(right, bottom);
  glTexCoord2f(1, 1);
  glVertex2f(right, top);
}

void TPlotRecNodeCollectionRendererPointSprite1::DrawSymbols() {
  CreateSymbolTexture();
  const point_sprite::TDiscScope disc(OpenGLRuntimeSettings(), FSymbolTextureID);
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    const TPlotRecNodeCollection* collection = Collection(r);
    if (!point_sprite::HasNodes(collection)) continue;
    // State is applied before glBegin because GL refuses state changes inside the pair. Colours
    // may change between vertices, so one pair serves the whole record.
    ApplyPlotRecState(collection);
    glBegin(GL_QUADS);
    for (std::int32_t i = 0; i < collection->Count(); ++i) {
      const TPlotRecSymbolNode& node = *collection->GetSymbolNode(i);
      SetGLColor(node.Color(), node.GetIsTransparent());
      DrawNode(node);
    }
    glEnd();
  }
}

void TPlotRecNodeCollectionRendererPointSprite1::PickQuads(bool FirstTime) {
  CreateSelectionMaskTexture();
  const point_sprite::TDiscScope disc(OpenGLRuntimeSettings(), FSelectionMaskTextureID);
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    const TPlotRecNodeCollection* collection = Collection(r);
    if (!point_sprite::HasNodes(collection)) continue;
    // SetPickColor applies state, which is not allowed between glBegin and glEnd: one quad each.
    for (std::int32_t i = 0; i < collection->Count(); ++i) {
      TPlotRecSymbolNode* node = collection->GetSymbolNode(i);
      // The key is the node's index within its own record and starts at 0 again for the next
      // record.
      SetPickColor(FirstTime, node, i);
      glBegin(GL_QUADS);
      DrawNode(*node);
      glEnd();
    }
  }
}

void TPlotRecNodeCollectionRendererPointSprite1::RenderSelect(bool FirstTime) { PickQuads(FirstTime); }

void TPlotRecNodeCollectionRendererPointSprite1::Clear() {
  TPlotRecNodeCollectionRenderer1::Clear();
  DeleteTexture(FSymbolTextureID);
}

void TPlotRecNodeCollectionRendererPointSprite1::ClearSelection() {
  TPlotRecNodeCollectionRenderer1::ClearSelection();
  DeleteTexture(FSelectionMaskTextureID);
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRendererPointSprite2::RenderNormal() {
  // Made before recording: the list then only binds it.
  CreateSymbolTexture();
  // The labels stay out of the list and are drawn anew at each call.
  CallCompiledList(FCallListNodes, OpenGLRuntimeSettings(), [this] { DrawSymbols(); });
  DrawLabels();
}

void TPlotRecNodeCollectionRendererPointSprite2::RenderSelect(bool FirstTime) {
  CreateSelectionMaskTexture();
  // The list holds the pick colours of the pass that was recorded. A first pass registers colours
  // anew, so the old list has to go before the call below.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickQuads(FirstTime); });
}

void TPlotRecNodeCollectionRendererPointSprite2::Clear() {
  // The list binds the texture by its recorded name, so it must not outlive the texture that the
  // base call deletes.
  DeleteList(FCallListNodes);
  TPlotRecNodeCollectionRendererPointSprite1::Clear();
}

void TPlotRecNodeCollectionRendererPointSprite2::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRendererPointSprite3::DrawArrays() {
  CreateSymbolTexture();
  const point_sprite::TDiscScope disc(OpenGLRuntimeSettings(), SymbolTextureID());
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    TPlotRecNodeCollectionPointSprite* sprites = Sprites(r);
    if (!point_sprite::HasNodes(sprites)) continue;
    // Comes before the count and the pointers are read, so that they describe the arrays about to
    // be drawn.
    PrepareIfNeeded(*sprites);
    if (sprites->IndexCount() < 1) continue;
    point_sprite::DrawQuads(*sprites, sprites->GetVectorPointer(), sprites->GetTexCoordPointer(),
                            sprites->GetColourPointer());
  }
}

void TPlotRecNodeCollectionRendererPointSprite3::PickArrays(bool FirstTime) {
  CreateSelectionMaskTexture();
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, SelectionMaskTextureID());
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    TPlotRecNodeCollectionPointSprite* sprites = Sprites(r);
    if (!point_sprite::HasNodes(sprites)) continue;
    PrepareIfNeeded(*sprites);
    if (sprites->IndexCount() < 1) continue;
    // Registers the record as a whole, then lets it fill its picking colours from the colour that
    // is current after Add. Later passes reuse those colours instead of registering again.
    if (FirstTime || !FPickRegistered) {
      ColorPlotRecRefList().Add(sprites);
      sprites->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
      FPickRegistered = true;
    }
    point_sprite::DrawQuads(*sprites, sprites->GetVectorPointer(), sprites->GetTexCoordPointer(),
                            sprites->GetPickingColourPointer());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

void TPlotRecNodeCollectionRendererPointSprite3::RenderNormal() {
  DrawArrays();
  DrawLabels();
}

void TPlotRecNodeCollectionRendererPointSprite3::RenderSelect(bool FirstTime) { PickArrays(FirstTime); }

// Unpreparing makes the next pass, normal or pick, go through PrepareIfNeeded again and build
// fresh quads.
void TPlotRecNodeCollectionRendererPointSprite3::Clear() {
  TPlotRecNodeCollectionRendererPointSprite1::Clear();
  for (int r = 0; r < PlotRecList().Count(); ++r)
    if (TPlotRecNodeCollection* collection = Collection(r)) collection->UnPrepare();
}

void TPlotRecNodeCollectionRendererPointSprite3::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite1::ClearSelection();
  // Makes the next pick register again even when it is not called as a first pass.
  FPickRegistered = false;
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRendererPointSprite4::RenderNormal() {
  CreateSymbolTexture();
  // GL copies client arrays into a list while glDrawArrays is being recorded. Later changes to a
  // record's arrays therefore show only after Clear has dropped the list.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { DrawArrays(); });
  DrawLabels();
}

void TPlotRecNodeCollectionRendererPointSprite4::RenderSelect(bool FirstTime) {
  CreateSelectionMaskTexture();
  // FirstTime matters to PickArrays only while the list is recorded, so a first pass must force a
  // new recording.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickArrays(FirstTime); });
}

void TPlotRecNodeCollectionRendererPointSprite4::Clear() {
  TPlotRecNodeCollectionRendererPointSprite3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecNodeCollectionRendererPointSprite4::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- modes 5 and 6 --------------------------------------------------------------------------

void TPlotRecNodeCollectionRendererPointSprite5::Setup() {
  TPlotRecNodeCollectionPointSprite* sprites = Sprites(0);
  // FVBOVertex stands for all three buffers, which are filled together; while it is set, nothing
  // is uploaded again. Only record 0 is buffered.
  if (!point_sprite::HasNodes(sprites) || FVBOVertex != 0) return;
  PrepareIfNeeded(*sprites);
  if (sprites->IndexCount() < 1) return;
  // With a NodeCount of 8 the three buffers take 64, 32 and 24 bytes.
  const auto vertices = static_cast<std::size_t>(sprites->NodeCount());
  FillBuffer(FVBOVertex, sprites->GetVectorPointer(), vertices * point_sprite::kVertexBytes);
  FillBuffer(FVBOTexCoord, sprites->GetTexCoordPointer(), vertices * point_sprite::kTexCoordBytes);
  FillBuffer(FVBOColors, sprites->GetColourPointer(), vertices * point_sprite::kColourBytes);
}

void TPlotRecNodeCollectionRendererPointSprite5::SetupSelect() {
  TPlotRecNodeCollectionPointSprite* sprites = Sprites(0);
  // Returns early only when positions and colours both exist. After a first pass just the colours
  // are gone, so the positions and texture coordinates are kept and not uploaded again.
  if (!point_sprite::HasNodes(sprites) || (FVBOSelectVertex != 0 && FVBOSelectColors != 0)) return;
  PrepareIfNeeded(*sprites);
  if (sprites->IndexCount() < 1) return;
  const auto vertices = static_cast<std::size_t>(sprites->NodeCount());
  if (FVBOSelectVertex == 0) {
    FillBuffer(FVBOSelectVertex, sprites->GetVectorPointer(), vertices * point_sprite::kVertexBytes);
    FillBuffer(FVBOSelectTexCoord, sprites->GetTexCoordPointer(), vertices * point_sprite::kTexCoordBytes);
  }
  // The colours are registered once per buffer life.
  ColorPlotRecRefList().Add(sprites);
  sprites->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
  FPickRegistered = true;
  FillBuffer(FVBOSelectColors, sprites->GetPickingColourPointer(), vertices * point_sprite::kColourBytes);
}

void TPlotRecNodeCollectionRendererPointSprite5::DrawBuffers(std::uint32_t AVertex, std::uint32_t ATexCoord,
                                                             std::uint32_t AColours) {
  const TPlotRecNodeCollectionPointSprite* sprites = Sprites(0);
  // A vertex name of 0 means nothing was uploaded. The null pointers below would then stand for
  // client memory instead of an offset into a buffer.
  if (!point_sprite::HasNodes(sprites) || AVertex == 0 || sprites->IndexCount() < 1) return;
  const TArrayBufferUnbinder unbinder;
  const TClientArraysDisabler disabler;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Each pointer call remembers the buffer bound at that moment, so its bind must come first, and
  // null means offset 0 in that buffer. Unbinding before the draw does not undo this.
  VBOBindBuffer(gl_constants::kArrayBuffer, AVertex);
  glVertexPointer(2, GL_FLOAT, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, ATexCoord);
  glTexCoordPointer(2, GL_SHORT, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, AColours);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
  glDrawArrays(GL_QUADS, 0, sprites->IndexCount());
}

void TPlotRecNodeCollectionRendererPointSprite5::RenderNormal() {
  // Without buffer objects the record is drawn from client arrays.
  if (!HasBufferObjects()) {
    TPlotRecNodeCollectionRendererPointSprite3::RenderNormal();
    return;
  }
  Setup();
  if (const TPlotRecNodeCollection* collection = Collection(0); point_sprite::HasNodes(collection)) {
    CreateSymbolTexture();
    const point_sprite::TDiscScope disc(OpenGLRuntimeSettings(), SymbolTextureID());
    const TPlotRecSymbolNode& first = *collection->GetSymbolNode(0);
    SetGLColor(first.Color(), first.GetIsTransparent());
    DrawBuffers(FVBOVertex, FVBOTexCoord, FVBOColors);
  }
  DrawLabels();
}

void TPlotRecNodeCollectionRendererPointSprite5::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects()) {
    TPlotRecNodeCollectionRendererPointSprite3::RenderSelect(FirstTime);
    return;
  }
  // A first pass follows a cleared colour list: colours registered before lead nowhere.
  if (FirstTime) DeleteBuffer(FVBOSelectColors);
  // Must follow the deletion above: with both names still set it would return early and keep the
  // old colours.
  SetupSelect();
  if (!point_sprite::HasNodes(Collection(0))) return;
  CreateSelectionMaskTexture();
  const point_sprite::TDiscScope disc(OpenGLRuntimeSettings(), SelectionMaskTextureID());
  DrawBuffers(FVBOSelectVertex, FVBOSelectTexCoord, FVBOSelectColors);
}

// The buffers go together with the prepared arrays they were copied from; otherwise Setup would
// see FVBOVertex set and keep the old quads.
void TPlotRecNodeCollectionRendererPointSprite5::Clear() {
  TPlotRecNodeCollectionRendererPointSprite3::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOTexCoord);
  DeleteBuffer(FVBOColors);
}

void TPlotRecNodeCollectionRendererPointSprite5::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectTexCoord);
  DeleteBuffer(FVBOSelectColors);
}

}  // namespace qvx
