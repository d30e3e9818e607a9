/*
 * Draws collections of nodes as spheres with text labels, and draws the spheres again in
 * registered colours for picking. The first class issues sphere by sphere, the third draws meshes
 * that the collection prepares, and the second and fourth record those passes in display lists.
 * The fifth keeps buffer objects, holding either whole meshes or one unit sphere drawn once per
 * node, and the sixth runs the fifth's buffer passes under a scaling shader program. Buffer names
 * double as built marks. Clear releases the display resources and ClearSelection those of picking,
 * and a first pick pass renews the colours. Labels follow the spheres and take no part in picking.
 */
#include "visualization/rendering/records/PlotRecNodeCollectionRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "platform/gl/GLConstants.h"
#include "platform/gl/GLProbe.h"
#include "runtime/Exceptions.h"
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

// A symbol draw factor of 2 gives spheres of radius 1, the same half factor that MeshResolution
// hands to the meshes.
constexpr double kNodeRadius = 0.5;
constexpr double kLeaderLength = 3;
constexpr double kLabelLift = 0.5;
constexpr std::int32_t kStandsOn = 1;
constexpr std::int32_t kCentredOn = 2;
// Three floats make 12 bytes for a position or a normal; mesh colours take 3 bytes, without alpha.
constexpr std::size_t kFloatBytes = 3 * sizeof(float);
constexpr std::size_t kColourBytes = 3;
constexpr std::size_t kIndexBytes = sizeof(std::uint32_t);

// Callers also rely on this before they read node 0, so null and empty collections have to fail
// alike.
bool HasNodes(const TPlotRecNodeCollection* ACollection) { return ACollection != nullptr && ACollection->Count() > 0; }

// The driver's limit of one draw decides whether the indices go to an element buffer.
bool IndicesToBuffer() { return GetOpenGLSupport().MaxIndices() > kMaxClientIndices; }

// The instanced spheres: attribute 0 the unit direction of a mesh vertex, 1
// the node's centre and radius, 2 its colour (one value a node). The light
// is the fixed pipeline's (the renderer's lights and material, colours as
// ambient and diffuse, a viewer at infinity), worked out per vertex as GL
// does, so that the spheres look as the record's meshes do; with lighting
// off (pick passes) the colour stands as it is.
constexpr std::uint32_t kUnitAttribute = 0;
// These numbers must agree with the layout locations in the vertex shader text below.
constexpr std::uint32_t kCentreAttribute = 1;
constexpr std::uint32_t kColourAttribute = 2;
// Centre x, y, z and radius, 16 bytes a node, read by the shader as one vec4.
constexpr std::size_t kInstanceFloats = 4;
constexpr std::size_t kInstanceColourBytes = 4;

// The compatibility profile is needed for the built-in matrices, lights and material. The mesh
// holds no normals: the unit direction, turned by the normal matrix, serves as one. For a light
// straight behind the viewer and a vertex facing it, N, VP and the half vector are all (0, 0, 1),
// so diffuse and specular count in full; a vertex facing away gets the ambient part alone. The sum
// is clamped per vertex, before interpolation, and the alpha is taken from the node's colour.
constexpr const char* kSphereVertexText = R"(#version 330 compatibility
layout(location = 0) in vec3 AUnit;
layout(location = 1) in vec4 ACentre;
layout(location = 2) in vec4 AColour;
uniform float lighting;
uniform float light0;
uniform float light1;

vec4 Lit(gl_LightSourceParameters L, vec3 N, vec3 eye) {
  vec3 VP;
  float attenuation = 1.0;
  if (L.position.w == 0.0) {
    VP = normalize(L.position.xyz);
  } else {
    vec3 d = L.position.xyz - eye;
    float dist = length(d);
    VP = d / dist;
    attenuation = 1.0 / (L.constantAttenuation + L.linearAttenuation * dist + L.quadraticAttenuation * dist * dist);
    if (L.spotCutoff != 180.0) {
      float spot = dot(-VP, normalize(L.spotDirection));
      attenuation = spot >= L.spotCosCutoff ? attenuation * pow(spot, L.spotExponent) : 0.0;
    }
  }
  vec4 c = L.ambient * AColour;
  float nDotVP = dot(N, VP);
  if (nDotVP > 0.0) {
    c += nDotVP * L.diffuse * AColour;
    float nDotH = max(dot(N, normalize(VP + vec3(0.0, 0.0, 1.0))), 0.0);
    float shine = gl_FrontMaterial.shininess > 0.0 ? pow(nDotH, gl_FrontMaterial.shininess) : 1.0;
    c += shine * L.specular * gl_FrontMaterial.specular;
  }
  return attenuation * c;
}

void main() {
  vec4 v = vec4(ACentre.xyz + ACentre.w * AUnit, 1.0);
  vec4 eye = gl_ModelViewMatrix * v;
  gl_Position = gl_ModelViewProjectionMatrix * v;
  vec4 colour = AColour;
  if (lighting > 0.5) {
    vec3 N = normalize(gl_NormalMatrix * (ACentre.w * AUnit));
    colour = gl_FrontMaterial.emission + gl_LightModel.ambient * AColour;
    if (light0 > 0.5) colour += Lit(gl_LightSource[0], N, eye.xyz);
    if (light1 > 0.5) colour += Lit(gl_LightSource[1], N, eye.xyz);
    colour = vec4(clamp(colour.rgb, 0.0, 1.0), AColour.a);
  }
  gl_FrontColor = colour;
  gl_BackColor = colour;
}
)";

// Passes the interpolated vertex colour on. With lighting off a node has the same colour at each
// of its vertices, so its pick colour comes through unmixed.
constexpr const char* kSphereFragmentText = R"(#version 330 compatibility
void main() { gl_FragColor = gl_Color; }
)";

// The shared sphere of unit radius: the vertices and triangles of a node's
// mesh (the same order, rings from +z down, then the two poles) around the origin.
void UnitSphere(std::int32_t ASlices, std::int32_t AStacks, std::vector<float>& AUnits,
                std::vector<std::uint32_t>& AIndices) {
  // For 4 slices and 3 stacks this gives two rings of 4 vertices and two poles, 10 vertices, and 2
  // × 4 × 2 = 16 triangles, 48 indices.
  AUnits.clear();
  AIndices.clear();
  // Leaves both vectors empty, and DrawInstanced then draws nothing.
  if (ASlices < 2 || AStacks < 2) return;
  auto put = [&](std::int32_t k, std::int32_t j) {
    const double theta = k * std::numbers::pi / AStacks;
    // The angle starts at +y and runs towards +x: with 4 slices, vertex 1 of a ring lies on the +x
    // side.
    const double phi = j * 2 * std::numbers::pi / ASlices;
    AUnits.push_back(static_cast<float>(std::sin(theta) * std::sin(phi)));
    AUnits.push_back(static_cast<float>(std::sin(theta) * std::cos(phi)));
    AUnits.push_back(static_cast<float>(std::cos(theta)));
  };
  for (std::int32_t k = 1; k < AStacks; ++k)
    for (std::int32_t j = 0; j < ASlices; ++j) put(k, j);
  // The index of the upper pole, which follows the rings; the lower pole is top + 1.
  const auto top = static_cast<std::uint32_t>(AUnits.size() / 3);
  put(0, 0);
  put(AStacks, 0);
  const auto slices = static_cast<std::uint32_t>(ASlices);
  auto triangle = [&](std::uint32_t A, std::uint32_t B, std::uint32_t C) {
    AIndices.insert(AIndices.end(), {A, B, C});
  };
  // Joins ring k to the one below it. With 2 stacks there is a single ring, the loop does not run,
  // and the two caps share that ring.
  for (std::uint32_t k = 1; k + 1 < static_cast<std::uint32_t>(AStacks); ++k) {
    const std::uint32_t q = (k - 1) * slices;
    const std::uint32_t u = k * slices;
    for (std::uint32_t j = 0; j < slices; ++j) {
      // The modulo closes the ring: the last slice joins vertex 0 again. Bands and caps are wound
      // counter-clockwise seen from outside, so that GL's default front face is the outer one.
      const std::uint32_t next = (j + 1) % slices;
      triangle(q + j, q + next, u + next);
      triangle(q + j, u + next, u + j);
    }
  }
  for (std::uint32_t j = 0; j < slices; ++j) triangle(top, (j + 1) % slices, j);
  // First vertex of the lowest ring; with 4 slices and 3 stacks it is 4. The difference cannot be
  // negative, since fewer than 2 stacks returned above.
  const std::uint32_t w = static_cast<std::uint32_t>(AStacks - 2) * slices;
  for (std::uint32_t j = 0; j < slices; ++j) triangle(top + 1, w + j, w + (j + 1) % slices);
}

// TColor keeps red in its low byte, so 0xFF8040 is written as 64, 128, 255 and the alpha.
void PutColour(std::uint8_t* AOut, TColor AColour) {
  AOut[0] = static_cast<std::uint8_t>(AColour & 0xFF);
  AOut[1] = static_cast<std::uint8_t>((AColour >> 8) & 0xFF);
  AOut[2] = static_cast<std::uint8_t>((AColour >> 16) & 0xFF);
  AOut[3] = kOpaqueAlpha;
}

// Uniform AName of AProgram set to 1 when the GL switch is on, else 0.
void SetSwitchUniform(std::uint32_t AProgram, const char* AName, GLenum ASwitch) {
  const TGLEntryPoints& gl = GLEntryPoints();
  const GLint location = gl.GetUniformLocation(AProgram, AName);
  // Uniform1f writes to the program in use, so AProgram must be current by now. A location of -1
  // means the program has no active uniform of that name.
  if (location >= 0) gl.Uniform1f(location, glIsEnabled(ASwitch) ? 1.0F : 0.0F);
}

}  // namespace plot_rec_node_collection_renderer

using namespace record_gl;
namespace node_collection = plot_rec_node_collection_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecNodeCollection* TPlotRecNodeCollectionRenderer1::Collection(int AIndex) const {
  // Out of range or of another type gives nullptr, which HasNodes takes as a collection without
  // nodes.
  if (AIndex < 0 || AIndex >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecNodeCollection*>(PlotRecList()[AIndex]);
}

void TPlotRecNodeCollectionRenderer1::MeshResolution(double& ASize, std::int32_t& ASlices,
                                                     std::int32_t& AStacks) const {
  // ASize is the radius for a node of relative size 1, half the symbol draw factor.
  ASize = SymbolDrawFactor() / 2;
  SphereTessellation(PrimitiveQuadricPrecision(), ASlices, AStacks);
}

void TPlotRecNodeCollectionRenderer1::PrepareIfNeeded(TPlotRecNodeCollection& ACollection) const {
  // A collection with indices counts as prepared, so repeated passes reuse its mesh. Prepare may
  // still leave it without indices, which is why callers test IndexCount again afterwards.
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
    // Applied per record, since several collections in the list may differ in their flags.
    ApplyPlotRecState(collection);
    // Every sphere of the record takes the first node's colour.
    const TPlotRecSymbolNode& first = *collection->GetSymbolNode(0);
    SetGLColor(first.Color(), first.GetIsTransparent());
    for (std::int32_t i = 0; i < collection->Count(); ++i) DrawNode(*collection->GetSymbolNode(i));
  }
}

void TPlotRecNodeCollectionRenderer1::DrawLabels() {
  const double factor = LabelFactor();
  // The labels of all records go between one begin and end pair, with the factor worked out once.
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
  // In 3D the text sits along the node's normal: a factor of 2 puts it 6 normal lengths away. In
  // 2D it goes straight up, by 1 unit for the same factor.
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

// Calls the two steps itself and not RenderNormal, which other modes override with their list,
// array or buffer passes.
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
      // The pick colour is set before the sphere is sent, with the node's index in its collection
      // as key.
      SetPickColor(FirstTime, node, i);
      DrawNode(*node);
    }
  }
}

void TPlotRecNodeCollectionRenderer1::RenderSelect(bool FirstTime) { PickNodes(FirstTime); }

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRenderer2::RenderNormal() {
  // The list holds the spheres alone; the labels are drawn afresh on each pass.
  CallCompiledList(FCallListNodes, OpenGLRuntimeSettings(), [this] { DrawSymbols(); });
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer2::RenderSelect(bool FirstTime) {
  // SetPickColor runs while the list is recorded, so a first pass must record again to register
  // the nodes and store their new colours.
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
  // The pointers below are client addresses, which GL would take for offsets if an array buffer
  // were bound. The three arrays run in parallel, so one index picks position, normal and colour
  // of the same vertex. AColours is what tells a normal pass from a pick pass.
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
    // Preparing can yield no triangles, and such a record is passed over.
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
      // The collection is registered as a whole and not node by node. Add must come first, because
      // CurrentColor is then read as the starting colour from which the picking colours are
      // prepared.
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
  // Makes the next pick pass register its colours again even if it is not a first pass.
  FPickRegistered = false;
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecNodeCollectionRenderer4::RenderNormal() {
  // GL reads the client arrays while glDrawElements is recorded, so a replay does not need the
  // collection's pointers.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { DrawArrays(); });
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer4::RenderSelect(bool FirstTime) {
  // Replaying would skip PickArrays and with it the registering, so a first pass has to drop the
  // list.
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

bool TPlotRecNodeCollectionRenderer5::CanDrawInstanced() const {
  const TGLEntryPoints& gl = GLEntryPoints();
  // The entry points are tested before they are called through; a null pointer here sends the
  // record to the mesh path.
  if (!gl.HasInstancing() || gl.DrawElementsInstanced == nullptr || gl.Uniform1f == nullptr) return false;
  std::int32_t major = 0, minor = 0;
  // The shader text asks for version 330: 3.2 is refused, 3.3 and 4.0 are accepted. A version that
  // cannot be read counts as too old.
  return ReadCurrentGLVersion(major, minor) && (major > 3 || (major == 3 && minor >= 3));
}

const char* TPlotRecNodeCollectionRenderer5::SphereVertexText() const { return node_collection::kSphereVertexText; }

// Builds the sphere program on first need and keeps it until Clear. A failed build is remembered
// in FInstancingFailed, which Clear does not reset, so it is not tried again on every pass. Setup
// and drawing both ask here and have to get the same answer, because the same buffer names hold
// different data in the two paths.
bool TPlotRecNodeCollectionRenderer5::InstancingReady() {
  if (FInstancingFailed || !CanDrawInstanced()) return false;
  if (FSphereProgram != 0) return true;
  try {
    FSphereProgram = CreateShaderProgram(SphereVertexText(), node_collection::kSphereFragmentText);
  } catch (const Exception&) {
    // A driver that reports OpenGL 3.3 yet does not build the program still draws the meshes.
    FInstancingFailed = true;
    return false;
  }
  return true;
}

// Creates the buffers of the instanced path. AMesh and AIndex get just a name, filled later by
// FitUnitSphere once the size on screen is known. AInstances, the name that holds normals in the
// mesh path, receives centre and radius of each node. Collection(0) must have nodes, and the names
// must be 0 on entry, since fresh ones are written over them.
void TPlotRecNodeCollectionRenderer5::SetupInstanced(std::uint32_t& AMesh, std::uint32_t& AInstances,
                                                     std::uint32_t& AIndex) {
  const TPlotRecNodeCollection& collection = *Collection(0);
  double size = 0;
  std::int32_t slices = 0, stacks = 0;
  MeshResolution(size, slices, stacks);
  VBOGenBuffers(1, &AMesh);
  VBOGenBuffers(1, &AIndex);
  const auto count = static_cast<std::size_t>(collection.Count());
  std::vector<float> instances(count * node_collection::kInstanceFloats);
  // Starts afresh, so that a radius from an earlier setup cannot hold the tessellation up.
  FMaxRadius = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TPlotRecSymbolNode& node = *collection.GetSymbolNode(static_cast<std::int32_t>(i));
    const TQvxPointRec centre = node.Position().AsQvxPointRec();
    float* out = &instances[i * node_collection::kInstanceFloats];
    PutPoint(out, centre);
    // With a draw factor of 2 the size is 1, and a node of relative size 1.5 gets radius 1.5.
    out[3] = static_cast<float>(size * node.RelativeSize());
    FMaxRadius = std::max(FMaxRadius, std::abs(static_cast<double>(out[3])));
    // The first centre seeds the box; otherwise its old corners would stay in it.
    if (i == 0) FCentreLow = FCentreHigh = centre;
    FCentreLow = TQvxPointRec(std::min(FCentreLow.X, centre.X), std::min(FCentreLow.Y, centre.Y),
                              std::min(FCentreLow.Z, centre.Z));
    FCentreHigh = TQvxPointRec(std::max(FCentreHigh.X, centre.X), std::max(FCentreHigh.Y, centre.Y),
                               std::max(FCentreHigh.Z, centre.Z));
  }
  FillBuffer(AInstances, instances.data(), instances.size() * sizeof(float));
}

// Picks the sphere's fineness for the current view and uploads it if it changed. It runs before
// each instanced draw, so zooming can change the tessellation without touching the instance data.
void TPlotRecNodeCollectionRenderer5::FitUnitSphere(TUnitSphereMesh& AMesh, std::uint32_t AMeshBuffer,
                                                    std::uint32_t AIndex) const {
  double size = 0;
  std::int32_t maxSlices = 0, maxStacks = 0;
  MeshResolution(size, maxSlices, maxStacks);
  // One tessellation for all nodes, that of the largest sphere on screen;
  // the full one where the view gives no bound (a node near the eye).
  const double perUnit = symbol_shapes::MaxPixelsPerUnit(FCentreLow, FCentreHigh, FMaxRadius);
  std::int32_t slices = maxSlices, stacks = maxStacks;
  // The argument is a radius in pixels: 0.5 units at 40 pixels a unit gives 20.
  if (perUnit > 0) symbol_shapes::SphereLevel(FMaxRadius * perUnit, maxSlices, maxStacks, slices, stacks);
  // Trusts that the buffers hold the mesh AMesh describes, so the two must be reset together, as
  // Clear and ClearSelection do.
  if (slices == AMesh.Slices && stacks == AMesh.Stacks) return;
  std::vector<float> units;
  // The indices stay in AMesh even when they are uploaded, because the draw takes their count from
  // there, while the vertices are needed just for the upload.
  node_collection::UnitSphere(slices, stacks, units, AMesh.Indices);
  AMesh.Slices = slices;
  AMesh.Stacks = stacks;
  VBOBindBuffer(gl_constants::kArrayBuffer, AMeshBuffer);
  VBOBufferData(gl_constants::kArrayBuffer, static_cast<std::ptrdiff_t>(units.size() * sizeof(float)), units.data(),
                gl_constants::kStaticDraw);
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
  // Small limits leave the index buffer without data; DrawInstanced makes the same test and then
  // reads AMesh.Indices.
  if (node_collection::IndicesToBuffer() && !AMesh.Indices.empty()) {
    VBOBindBuffer(gl_constants::kElementArrayBuffer, AIndex);
    VBOBufferData(gl_constants::kElementArrayBuffer,
                  static_cast<std::ptrdiff_t>(AMesh.Indices.size() * node_collection::kIndexBytes),
                  AMesh.Indices.data(), gl_constants::kStaticDraw);
    VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
  }
}

void TPlotRecNodeCollectionRenderer5::FillInstanceColours(std::uint32_t& AColours, bool APicking) {
  const TPlotRecNodeCollection& collection = *Collection(0);
  const auto count = static_cast<std::size_t>(collection.Count());
  // When picking, the collection must have been added to the colour list just before, as
  // SetupSelect does.
  const TColor first = APicking ? ColorPlotRecRefList().CurrentColor() : 0;
  std::vector<std::uint8_t> colours(count * node_collection::kInstanceColourBytes);
  for (std::size_t i = 0; i < count; ++i)
    node_collection::PutColour(
        &colours[i * node_collection::kInstanceColourBytes],
        APicking ? first + static_cast<TColor>(i) : collection.GetSymbolNode(static_cast<std::int32_t>(i))->Color());
  FillBuffer(AColours, colours.data(), colours.size());
}

// Draws the unit sphere once per node in a single call. The buffers must come from SetupInstanced
// and FillInstanceColours. With 48 indices and 1000 nodes GL draws 16000 triangles from 10 stored
// vertices.
void TPlotRecNodeCollectionRenderer5::DrawInstanced(TUnitSphereMesh& AMesh, std::uint32_t AMeshBuffer,
                                                    std::uint32_t AInstances, std::uint32_t AColours,
                                                    std::uint32_t AIndex) {
  const TPlotRecNodeCollection* collection = Collection(0);
  if (!node_collection::HasNodes(collection) || AMeshBuffer == 0 || FSphereProgram == 0) return;
  // Comes before the draw state is set up because it binds and unbinds buffers of its own.
  FitUnitSphere(AMesh, AMeshBuffer, AIndex);
  if (AMesh.Indices.empty()) return;
  const TGLEntryPoints& gl = GLEntryPoints();
  const TProgramInUse program(FSphereProgram);
  // Set after the program is in use and read from GL on each draw, so a pass with lighting off
  // shows the bare colours.
  node_collection::SetSwitchUniform(FSphereProgram, "lighting", GL_LIGHTING);
  node_collection::SetSwitchUniform(FSphereProgram, "light0", GL_LIGHT0);
  node_collection::SetSwitchUniform(FSphereProgram, "light1", GL_LIGHT1);
  const TArrayBufferUnbinder unbinder;
  VBOBindBuffer(gl_constants::kArrayBuffer, AMeshBuffer);
  // A pointer call keeps the buffer bound at that moment, which is why each attribute has its own
  // bind before it.
  gl.VertexAttribPointer(node_collection::kUnitAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.EnableVertexAttribArray(node_collection::kUnitAttribute);
  VBOBindBuffer(gl_constants::kArrayBuffer, AInstances);
  gl.VertexAttribPointer(node_collection::kCentreAttribute, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.EnableVertexAttribArray(node_collection::kCentreAttribute);
  // A divisor of 1 moves the attribute on once per sphere; the unit directions keep 0 and advance
  // with every vertex.
  gl.VertexAttribDivisor(node_collection::kCentreAttribute, 1);
  VBOBindBuffer(gl_constants::kArrayBuffer, AColours);
  // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the shader as 1.0.
  gl.VertexAttribPointer(node_collection::kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
  gl.EnableVertexAttribArray(node_collection::kColourAttribute);
  gl.VertexAttribDivisor(node_collection::kColourAttribute, 1);
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
  const auto indices = static_cast<GLsizei>(AMesh.Indices.size());
  FIndicesInBuffer = node_collection::IndicesToBuffer();
  if (FIndicesInBuffer) {
    // With an element buffer bound the index argument is an offset, here 0; without one it is the
    // address of AMesh.Indices.
    VBOBindBuffer(gl_constants::kElementArrayBuffer, AIndex);
    gl.DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, collection->Count());
    VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
  } else {
    gl.DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, AMesh.Indices.data(), collection->Count());
  }
  // Divisors and enabled arrays outlast the program, so left as they are they would affect later
  // draws that use the same attribute numbers.
  gl.VertexAttribDivisor(node_collection::kCentreAttribute, 0);
  gl.VertexAttribDivisor(node_collection::kColourAttribute, 0);
  gl.DisableVertexAttribArray(node_collection::kColourAttribute);
  gl.DisableVertexAttribArray(node_collection::kCentreAttribute);
  gl.DisableVertexAttribArray(node_collection::kUnitAttribute);
}

void TPlotRecNodeCollectionRenderer5::Setup() {
  TPlotRecNodeCollection* collection = Collection(0);
  // A vertex buffer name other than 0 means the setup is done; Clear has to release it before
  // changed nodes are uploaded.
  if (!node_collection::HasNodes(collection) || FVBOVertex != 0) return;
  // One shared sphere drawn once per node: the record keeps no meshes.
  if (InstancingReady()) {
    SetupInstanced(FVBOVertex, FVBONormal, FVBOIndex);
    FillInstanceColours(FVBOColors, false);
    return;
  }
  PrepareIfNeeded(*collection);
  if (collection->IndexCount() < 1) return;
  // NodeCount sizes the vertex arrays here, while Count gives the symbol nodes. A count of 1000
  // uploads 12000 bytes each of positions and normals and 3000 of colours.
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
  // After a first pass has deleted the colours just the vertices are left, so the geometry is kept
  // and the colours are made and registered again.
  if (FVBOSelectVertex != 0 && FVBOSelectColors != 0) return;
  if (InstancingReady()) {
    if (FVBOSelectVertex == 0) SetupInstanced(FVBOSelectVertex, FVBOSelectNormal, FVBOSelectIndex);
    // The colours are registered once per buffer life.
    ColorPlotRecRefList().Add(collection);
    FPickRegistered = true;
    // Reads the current colour of the list, so it has to follow the Add above.
    FillInstanceColours(FVBOSelectColors, true);
    return;
  }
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
  // Takes the colour current after Add as its start, and the upload below sends the bytes prepared
  // here.
  collection->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
  FPickRegistered = true;
  FillBuffer(FVBOSelectColors, collection->GetPickingColourPointer(), vertices * node_collection::kColourBytes);
}

void TPlotRecNodeCollectionRenderer5::DrawBuffers(std::uint32_t AVertex, std::uint32_t ANormal, std::uint32_t AColours,
                                                  std::uint32_t AIndex) {
  const TPlotRecNodeCollection* collection = Collection(0);
  // A record set up for instancing has no mesh indices unless something else prepared it, and
  // nothing is drawn for it here.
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
  // The three pointers keep their buffers, so the binding can already go.
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
  FIndicesInBuffer = node_collection::IndicesToBuffer();
  if (!FIndicesInBuffer) {
    // Reads the indices from the collection itself, whose mesh must therefore stay prepared for as
    // long as this path draws.
    glDrawElements(GL_TRIANGLES, collection->IndexCount(), GL_UNSIGNED_INT, collection->GetIndexPointer());
    return;
  }
  VBOBindBuffer(gl_constants::kElementArrayBuffer, AIndex);
  glDrawElements(GL_TRIANGLES, collection->IndexCount(), GL_UNSIGNED_INT, nullptr);
  VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
}

void TPlotRecNodeCollectionRenderer5::RenderBuffers() {
  Setup();
  // Asked again after Setup, so that the draw reads the buffers in the layout Setup gave them.
  FInstanced = InstancingReady();
  if (FInstanced) DrawInstanced(FMesh, FVBOVertex, FVBONormal, FVBOColors, FVBOIndex);
  else DrawBuffers(FVBOVertex, FVBONormal, FVBOColors, FVBOIndex);
}

void TPlotRecNodeCollectionRenderer5::RenderSelectBuffers(bool FirstTime) {
  if (!node_collection::HasNodes(Collection(0))) return;
  // A first pass follows a cleared colour list: colours registered before lead nowhere.
  if (FirstTime) DeleteBuffer(FVBOSelectColors);
  // Rebuilds just what is missing: on a first pass the colours, after ClearSelection the geometry
  // as well.
  SetupSelect();
  FInstanced = InstancingReady();
  if (FInstanced) DrawInstanced(FSelectMesh, FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors, FVBOSelectIndex);
  else DrawBuffers(FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors, FVBOSelectIndex);
}

void TPlotRecNodeCollectionRenderer5::RenderNormal() {
  // Without buffer objects the record is drawn from client arrays.
  if (!HasBufferObjects()) {
    TPlotRecNodeCollectionRenderer3::RenderNormal();
    return;
  }
  RenderBuffers();
  // Follows the spheres on the buffer path too; the fallback above has drawn its labels already.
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
  // The program serves normal and pick passes alike; whichever comes next builds it again through
  // InstancingReady.
  DeleteProgram(FSphereProgram);
  // The next buffers start out empty. An old level kept here could match the new one, and
  // FitUnitSphere would then skip the upload.
  FMesh = {};
}

void TPlotRecNodeCollectionRenderer5::ClearSelection() {
  TPlotRecNodeCollectionRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectIndex);
  DeleteBuffer(FVBOSelectColors);
  // Reset for the same reason as FMesh in Clear: new pick buffers need their sphere uploaded
  // again.
  FSelectMesh = {};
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
    // The program gets the renderer's symbol factor and SymbolDrawFactor, the one MeshResolution
    // sizes the vertices with. The inner block ends its use before DrawLabels, so the text is
    // drawn without it.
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
  // Tested before the program is set up, so an empty record costs no shader work.
  if (!node_collection::HasNodes(Collection(0))) return;
  // Picking has a handle of its own because its fragment text differs; Clear frees the normal
  // program and ClearSelection this one.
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
