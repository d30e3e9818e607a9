// A plot with one record of each kind the per-mode record-renderer families
// draw (node and stress-point collections aside), each at a known client pixel under a fixed camera, and fake families
// that draw every record as a 3 × 3 pixel block centred on its pixel (in its
// pick colour when picking, white otherwise). The fake families register
// under the real class names of hardware modes 1 to 6, so that the real
// factory, frame and picking pass run on them.
//
//   test::TPlotDataFixture plot;                   // records, camera, 64 × 48 pixels
//   test::ScopedFakeRecordFamilies families(plot);  // the fakes answer every mode
//   renderer.SetPlotData(&plot.Data);
//   renderer.SetPlotWorld(&plot.World);
//   renderer.Prepare({}); renderer.Render();
//   renderer.PlotRecsAt(plot.Records[0].X, plot.Records[0].Y, 0);  // {plot.Records[0].Record}
#pragma once

#include <GL/gl.h>

#include <array>
#include <numbers>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Poly.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/Enum.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"

namespace qvx::test {

struct TPlacedRecord {
  TPlotRec* Record;
  std::int32_t X;  // client pixel, from the top left
  std::int32_t Y;
};

class TPlotDataFixture {
public:
  static constexpr std::int32_t kWidth = 64;
  static constexpr std::int32_t kHeight = 48;

  TPlotDataFixture() {
    World.SetDrawingWidth(kWidth);
    World.SetDrawingHeight(kHeight);
    TBox box;
    box.ExpandToContain(TQvxPointRec(-1, -1, -1));
    box.ExpandToContain(TQvxPointRec(1, 1, 1));
    World.SetBoundingBox(box);
    World.SetMeshDiag(box.Diagonal());
    World.SetChanged(false);
    const TQvxPointRec a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    constexpr TPlotRecLayer main = TPlotRecLayer::layerMain;
    // One per kind, on a grid of pixels 8 apart (blocks of 3 × 3 never touch). Batches hold one
    // item each, so that their one pick colour leads back to the batch itself.
    TPlotRecTris* tris = Data.AddPlotRecTris(main, false, false, false);
    tris->AddTri(a, b, c, 0, nullptr);
    Place(tris);
    TPlotRecContourTris* contour = Data.AddPlotContourRecTris(main, false, false, false);
    contour->AddTri(a, b, c, 0.0, 1.0, 2.0, nullptr);
    contour->SetContourMap({{255, 0, 0, 255}, {0, 0, 255, 255}});
    Place(contour);
    TPlotRecLinePieces* pieces = Data.AddPlotRecLinePieces(main);
    pieces->AddLine(a, b, 0, nullptr);
    Place(pieces);
    Place(Data.AddPipe(a, b, 0, 1, main));
    Place(Data.AddLine(a, b, 0, TPenStyle::psSolid, 1, main));
    Place(Data.AddTriangle(a, b, c, 0, main));
    Place(Data.AddArrow(a, b, 0, 1, main));
    Place(Data.AddPosGlyph(a, 1, 0, TPosGlyphType{}, main));
  }

  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  std::vector<TPlacedRecord> Records;
  // The pixel of every placed record.
  std::unordered_map<const TPlotRec*, TPlacedRecord> Pixels;

private:
  void Place(TPlotRec* ARecord) {
    const int index = static_cast<int>(Records.size());
    const TPlacedRecord placed{ARecord, 8 + 8 * (index % 6), 8 + 8 * (index / 6)};
    Records.push_back(placed);
    Pixels[ARecord] = placed;
  }
};

// A record-renderer family of the fixture: takes the records of one class and
// draws each as a 3 × 3 block on its pixel.
class TFakeFamilyRenderer : public TPlotRecOpenGlRenderer {
public:
  TFakeFamilyRenderer(TRenderer& ARenderer, std::string AName,
                      const std::unordered_map<const TPlotRec*, TPlacedRecord>* APixels)
      : TPlotRecOpenGlRenderer(ARenderer), FName(std::move(AName)), FPixels(APixels) {}
  std::string ClassName() const override { return FName; }
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override {
    return PlotRecList().Count() > 0 && PlotRecList()[0]->ClassName() == PlotRec->ClassName();
  }
  void RenderNormal() override { Draw(false, false); }
  void RenderQuick() override { Draw(false, false); }
  void RenderExport() override { Draw(false, false); }
  void RenderSelect(bool FirstTime) override { Draw(true, FirstTime); }

private:
  void Draw(bool APicking, bool AFirstTime) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[2], viewport[3], 0, -1, 1);  // client pixels, y down
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);  // the blocks run clockwise on the window
    for (int i = 0; i < PlotRecList().Count(); ++i) {
      TPlotRec* record = PlotRecList()[i];
      if (APicking) SetPickColor(AFirstTime, record, i);
      else glColor3ub(255, 255, 255);
      glDisable(GL_DEPTH_TEST);
      const auto found = FPixels->find(record);
      if (found == FPixels->end()) continue;
      const double x = found->second.X, y = found->second.Y;
      glBegin(GL_QUADS);
      glVertex2d(x - 1, y - 1);
      glVertex2d(x + 2, y - 1);
      glVertex2d(x + 2, y + 2);
      glVertex2d(x - 1, y + 2);
      glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    CheckGLError("FakeFamily");
  }

  std::string FName;
  const std::unordered_map<const TPlotRec*, TPlacedRecord>* FPixels;
};

// Registers the fake family under the class name that the factory's table
// gives every placed record in each hardware mode, and removes it again.
class ScopedFakeRecordFamilies {
public:
  explicit ScopedFakeRecordFamilies(const TPlotDataFixture& AFixture) {
    for (const TPlacedRecord& placed : AFixture.Records)
      for (std::int32_t mode = 1; mode <= 6; ++mode) {
        const std::string name = TPlotRecRendererFactoryOpenGL::RendererClassName(placed.Record, mode);
        const auto* pixels = &AFixture.Pixels;
        if (!FPrevious.contains(name)) FPrevious[name] = RegisteredPlotRecRendererMaker(name);
        RegisterPlotRecRendererClass(name, [name, pixels](TRenderer& ARenderer) {
          return TPlotRecRendererPtr(new TFakeFamilyRenderer(ARenderer, name, pixels));
        });
        FNames.push_back(name);
      }
  }
  ~ScopedFakeRecordFamilies() {
    // The real families registered before come back.
    for (const std::string& name : FNames) RegisterPlotRecRendererClass(name, FPrevious[name]);
  }
  ScopedFakeRecordFamilies(const ScopedFakeRecordFamilies&) = delete;
  ScopedFakeRecordFamilies& operator=(const ScopedFakeRecordFamilies&) = delete;

private:
  std::vector<std::string> FNames;
  std::unordered_map<std::string, TPlotRecRendererMaker> FPrevious;
};

// Records of the surface families with known colours and values, laid out for
// identity matrices (x and y from -1 to 1 across the window, smaller z nearer):
//
//   TPlotRecTris* face = test::AddSquare(data, 0.0, 0x0000FF, side);  // red, facing the viewer
//   test::AddContourStrip(data, {red, blue}, side);   // value 0 at the left edge, 1 at the right
//   test::AddHorizontalLine(data, 0.0, 0x00FF00, 0);   // green across the middle
struct TSquareOptions {
  bool Transparent = false;
  bool TwoSided = false;
  bool OneNormal = false;
  // Corners clockwise as seen: a back face.
  bool Clockwise = false;
  // Half the side of the square.
  double Half = 0.5;
};

// A square of two triangles at depth AZ, centred in the window, one colour, one side on both.
inline TPlotRecTris* AddSquare(TPlotData& AData, double AZ, TColor AColor, T3DElemSide* ASide,
                               const TSquareOptions& AOptions = {}) {
  TPlotRecTris* tris =
      AData.AddPlotRecTris(TPlotRecLayer::layerMain, AOptions.Transparent, AOptions.TwoSided, AOptions.OneNormal);
  const double h = AOptions.Half;
  const TQvxPointRec a(-h, -h, AZ), b(h, -h, AZ), c(h, h, AZ), d(-h, h, AZ), n(0, 0, AOptions.Clockwise ? -1 : 1);
  if (AOptions.OneNormal) tris->SetNormal(n);
  if (AOptions.Clockwise) {
    tris->AddNormaledTri(a, c, b, n, n, n, AColor, ASide);
    tris->AddNormaledTri(a, d, c, n, n, n, AColor, ASide);
  } else {
    tris->AddNormaledTri(a, b, c, n, n, n, AColor, ASide);
    tris->AddNormaledTri(a, c, d, n, n, n, AColor, ASide);
  }
  return tris;
}

// Two triangles over the whole window whose corner values run from 0 at the
// left edge to 1 at the right; the map's entries are red, green, blue, alpha.
inline TPlotRecContourTris* AddContourStrip(TPlotData& AData, const TColorMap& AMap, T3DElemSide* ASide,
                                            bool AOneNormal = false) {
  TPlotRecContourTris* tris = AData.AddPlotContourRecTris(TPlotRecLayer::layerMain, false, false, AOneNormal);
  const TQvxPointRec a(-1, -1, 0), b(1, -1, 0), c(1, 1, 0), d(-1, 1, 0), n(0, 0, 1);
  if (AOneNormal) tris->SetNormal(n);
  tris->SetContourMap(AMap);
  tris->AddNormaledTri(a, b, c, n, n, n, 0, 1, 1, ASide);
  tris->AddNormaledTri(a, c, d, n, n, n, 0, 1, 0, ASide);
  return tris;
}

// A segment across the window at height AY and depth AZ.
inline TPlotRecLinePieces* AddHorizontalLine(TPlotData& AData, double AY, TColor AColor, double AWidth, double AZ = 0) {
  TPlotRecLinePieces* pieces = AData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
  pieces->SetLineWidth(AWidth);
  pieces->AddLine(TQvxPointRec(-1, AY, AZ), TQvxPointRec(1, AY, AZ), AColor, nullptr);
  return pieces;
}

// --- single faces, lines and pipes ---------------------------------------------------------
//
//   std::vector<TPlotRecTriangle*> faces = test::AddFaceSquare(data, 0.0, red, side);   // two faces
//   test::AddLinesOfEveryPenStyle(data, 1, side);   // one line per pen style, top to bottom
//   test::AddPipeAcross(data, 0.0, green, 2);       // a pipe along x across the window

// A square of two single faces at depth AZ, counter-clockwise as seen; selected faces when asked.
inline std::vector<TPlotRecTriangle*> AddFaceSquare(TPlotData& AData, double AZ, TColor AColor, T3DElemSide* ASide,
                                                    const TSquareOptions& AOptions = {}, bool ASelected = false) {
  const double h = AOptions.Half;
  const TQvxPointRec a(-h, -h, AZ), b(h, -h, AZ), c(h, h, AZ), d(-h, h, AZ);
  // The plot data stores the corners reversed.
  const std::array<std::array<TQvxPointRec, 3>, 2> corners =
      AOptions.Clockwise ? std::array<std::array<TQvxPointRec, 3>, 2>{{{b, c, a}, {c, d, a}}}
                         : std::array<std::array<TQvxPointRec, 3>, 2>{{{c, b, a}, {d, c, a}}};
  std::vector<TPlotRecTriangle*> faces;
  for (const auto& p : corners) {
    TPlotRecTriangle* face = nullptr;
    if (ASelected) {
      face = AData.AddSelectedTriangle(p[0], p[1], p[2], AOptions.Transparent, AOptions.TwoSided,
                                       TPlotRecLayer::layerSelection, AColor);
      face->SetElemSide(ASide);
      face->SetTwoSided(AOptions.TwoSided);
    } else {
      face = AData.AddTriangle(p[0], p[1], p[2], AColor, TPlotRecLayer::layerMain, ASide, AOptions.Transparent,
                               AOptions.TwoSided);
    }
    faces.push_back(face);
  }
  return faces;
}

// A line across the window (x from -1 to 1) at height AY and depth AZ.
inline TPlotRecLine* AddLineAcross(TPlotData& AData, double AY, TColor AColor, double AWidth,
                                   TPenStyle AStyle = TPenStyle::psSolid, T3DElemSide* ASide = nullptr, double AZ = 0) {
  return AData.AddLine(TQvxPointRec(-1, AY, AZ), TQvxPointRec(1, AY, AZ), AColor, AStyle, AWidth,
                       TPlotRecLayer::layerMain, ASide);
}

// The height of line I of AddLinesOfEveryPenStyle: from near the top down, a tenth of the window apart.
inline double PenStyleLineHeight(std::size_t I) { return 0.9 - 0.2 * static_cast<double>(I); }

// One white line of each pen style (in the enumeration's order), at PenStyleLineHeight.
inline std::vector<TPlotRecLine*> AddLinesOfEveryPenStyle(TPlotData& AData, double AWidth, T3DElemSide* ASide) {
  std::vector<TPlotRecLine*> lines;
  for (std::size_t i = 0; i < EnumCount<TPenStyle>(); ++i)
    lines.push_back(AddLineAcross(AData, PenStyleLineHeight(i), 0xFFFFFF, AWidth, static_cast<TPenStyle>(i), ASide));
  return lines;
}

// A pipe along x from -AHalfLength to AHalfLength at height AY.
inline TPlotRecPipe* AddPipeAcross(TPlotData& AData, double AY, TColor AColor, double AWidth,
                                   T3DElemSide* ASide = nullptr, double AHalfLength = 1) {
  return AData.AddPipe(TQvxPointRec(-AHalfLength, AY, 0), TQvxPointRec(AHalfLength, AY, 0), AColor, AWidth,
                       TPlotRecLayer::layerMain, ASide);
}

inline TPlotRecPipeSelected* AddSelectedPipeAcross(TPlotData& AData, double AY, TColor AColor, double AWidth,
                                                   double AHalfLength = 1) {
  return AData.AddSelectedPipe(TQvxPointRec(-AHalfLength, AY, 0), TQvxPointRec(AHalfLength, AY, 0), AWidth,
                               TPlotRecLayer::layerSelection, AColor);
}

// A soft-cluster border along x at height AY between faces of the normals
// (0.2, 0, 1) and (0.2, 0, -1): on the silhouette seen from +z (one face
// toward the eye, one away), not seen from +x (both toward it).
inline TPlotRecSoftClusterPipe* AddSoftClusterBorder(TPlotData& AData, double AY, TColor AColor, double AWidth,
                                                     T3DElemSide* ASide = nullptr) {
  return AData.AddSoftClusterPipe(TQvxPointRec(-1, AY, 0), TQvxPointRec(1, AY, 0), TQvxPointRec(0.2, 0, 1).Normalized(),
                                  TQvxPointRec(0.2, 0, -1).Normalized(), AColor, AWidth, TPlotRecLayer::layerMain,
                                  ASide);
}

// --- a 2D scene ---------------------------------------------------------------------------

// A plane view over the strip of six-node triangles (BuildTriangleStrip, cells
// of 1 × 1 from x = 0): a face per triangle in its cluster's colour with a
// soil side, its three edges as mesh lines, the border between the clusters
// (x = half the cells) as a line of the cluster-border side, and a plate pipe
// of width APlateWidth along the bottom; a 2D world over the strip's box.
//
//   test::TPlot2DSceneFixture scene;
//   renderer.SetPlotData(&scene.Data);
//   renderer.SetPlotWorld(&scene.World);
class TPlot2DSceneFixture {
public:
  static constexpr TColor kSandColor = 0x00C0FF;
  static constexpr TColor kClayColor = 0x8080FF;
  static constexpr TColor kMeshColor = 0x000000;
  static constexpr TColor kBorderColor = 0xFF0000;
  static constexpr TColor kPlateColor = 0x00FF00;

  explicit TPlot2DSceneFixture(std::int32_t ACount = 4, std::int32_t AWidth = 64, std::int32_t AHeight = 48,
                               double APlateWidth = 4) {
    BuildTriangleStrip(Mesh, ACount);
    const std::int32_t cells = (ACount + 1) / 2;
    for (std::int32_t e = 0; e < Mesh.Elements.Count(); ++e) {
      TSoilElem* element = Mesh.Elements[e];
      T3DElemSide* side = Keep(T3DElemSide::CreateDummySoilSide(element, TModelComponentType::esSoil_TSide_1));
      const TQvxPointRec p1 = element->Node(0).Coord(), p2 = element->Node(1).Coord(), p3 = element->Node(2).Coord();
      const bool sand = e < cells;
      // Counter-clockwise as the plane is seen (the plot data stores the corners reversed).
      Faces.push_back(Data.AddTriangle(p3, p2, p1, sand ? kSandColor : kClayColor, TPlotRecLayer::layerMain, side));
      for (const auto& [a, b] : {std::pair{p1, p2}, std::pair{p2, p3}, std::pair{p3, p1}})
        MeshLines.push_back(Data.AddLine(a, b, kMeshColor, TPenStyle::psSolid, 0, TPlotRecLayer::layerGeo, side));
    }
    T3DElemSide* border = Keep(T3DElemSide::CreateClusterBorderSide());
    ClusterBorder = Data.AddLine(TQvxPointRec(cells / 2.0, 0, 0), TQvxPointRec(cells / 2.0, 1, 0), kBorderColor,
                                 TPenStyle::psSolid, 1, TPlotRecLayer::layerGeo, border);
    T3DElemSide* plate = Keep(T3DElemSide::CreateGenericLink(this));
    Plate = Data.AddPipe(TQvxPointRec(0, 0, 0), TQvxPointRec(cells, 0, 0), kPlateColor, APlateWidth,
                         TPlotRecLayer::layerStructures, plate);
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(TQvxPointRec(cells, 1, 0));
    World.SetDrawingWidth(AWidth);
    World.SetDrawingHeight(AHeight);
    World.SetBoundingBox(box);
    World.SetMeshDiag(box.Diagonal());
    World.SetChanged(false);
  }

  TSoilMesh Mesh;
  TPlotData Data;
  TPlotWorld2D World{nullptr};
  std::vector<TPlotRecTriangle*> Faces;
  std::vector<TPlotRecLine*> MeshLines;
  TPlotRecLine* ClusterBorder = nullptr;
  TPlotRecPipe* Plate = nullptr;

private:
  T3DElemSide* Keep(std::unique_ptr<T3DElemSide> ASide) {
    FSides.push_back(std::move(ASide));
    return FSides.back().get();
  }
  std::vector<std::unique_ptr<T3DElemSide>> FSides;
};

// --- symbols and collections ----------------------------------------------------------------
//
//   std::vector<TPlotRecSymbol*> symbols = test::AddSymbolOfEveryClass(data, {0, 0, 0}, red, 1, node, point, side);
//   test::TTwoTetrahedraCollections scene;   // the nodes and stress points of the two tetrahedra, 3D camera
//   renderer.SetPlotWorld(&scene.World);
//   renderer.SetPlotData(&scene.Data);

// One symbol record of each class the symbol and plastic-point renderers draw, all at AP with the colour
// and relative size, standing for ANode, APoint or ASide as their class asks; in the order of SymbolClassNames.
inline std::vector<TPlotRecSymbol*> AddSymbolOfEveryClass(TPlotData& AData, const TQvxPointRec& AP, TColor AColor,
                                                          double ARelativeSize, TNode ANode, TStressPoint* APoint,
                                                          T3DElemSide* ASide) {
  constexpr TPlotRecLayer layer = TPlotRecLayer::layerMain;
  std::vector<TPlotRecSymbol*> symbols;
  const auto add = [&](TSymbol AType, const TPlotRecReference& AReference, bool ASelected = false) {
    symbols.push_back(
        AData.AddSymbol(AP, AType, AReference, ARelativeSize, AColor, true, false, layer, nullptr, ASelected));
  };
  using enum TSymbol;
  add(symNode, ANode);
  add(symPipe, ANode);
  add(symStressPoint, APoint);
  add(symPointSupport, ASide);
  add(symAnchor, ASide);
  for (const TSymbol fixity : {symXFixation, symXPFixation, symXNFixation, symYFixation, symYPFixation, symYNFixation,
                               symZFixation, symZPFixation, symZNFixation})
    add(fixity, TPlotRecReference{});
  add(symRotFix, TPlotRecReference{});
  for (const TSymbol plastic : {symPlasticPointRect, symHardening, symCapHardening, symCap, symLiquefaction})
    add(plastic, APoint);
  symbols.push_back(AData.AddSelectedNode(AP, ANode, ARelativeSize, "", TPlotRecLayer::layerSelection, AColor));
  symbols.push_back(AData.AddSelectedStressPoint(AP, APoint, ARelativeSize, "", TPlotRecLayer::layerSelection, AColor));
  add(symAnchor, ASide, true);
  return symbols;
}

// The classes of AddSymbolOfEveryClass, in its order.
inline std::vector<std::string> SymbolClassNames() {
  std::vector<std::string> names = {"TPlotRecSymbolNode", "TPlotRecSymbolPipe", "TPlotRecSymbolStressPoint",
                                    "TPlotRecSymbolPointSupport", "TPlotRecSymbolAnchor"};
  names.insert(names.end(), 9, "TPlotRecSymbolFixation");
  for (const char* name :
       {"TPlotRecSymbolRotationFixation", "TPlotRecSymbolPlasticPointRect", "TPlotRecSymbolHardening",
        "TPlotRecSymbolCapHardening", "TPlotRecSymbolCap", "TPlotRecSymbolLiquefaction", "TPlotRecSymbolNodeSelected",
        "TPlotRecSymbolStressPointSelected", "TPlotRecSymbolAnchorSelected"})
    names.push_back(name);
  return names;
}

// --- arrows, glyphs, disks and rotation arrows ---------------------------------------------
//
//   test::TGlyphRecords records = test::AddGlyphRecordOfEveryClass(data, red, side);
//   renderer.SetPlotData(&data);     // every one of them centred on the origin

// One record of each class the arrow, position-glyph, direction-glyph, disk and
// rotation-arrow renderers draw, in the colour, centred on the origin, with
// these sizes (D the symbol draw factor): the arrow from (-2, 0, 0) to
// (2, 0, 0), of line width 1 and standing for ASide; the position glyph a box
// of size 2 (from -1 to 1 each way); the direction glyph single-coloured, a
// box of values (2, 2, 2) along the unit axes (from -1 to 1 each way); the
// disk of radius 6 and normal (1, 0, 0), standing for ASide (a cylinder from
// x = -1 to 1 of radius 3 D; in 2D a circle of radius 6); the selected disk
// alike (in 2D of radius 6 D); the rotation arrow of value 1 (an arc of
// radius 2 D).
struct TGlyphRecords {
  TPlotRecArrow* Arrow = nullptr;
  TPlotRecPositionGlyph* PositionGlyph = nullptr;
  TPlotRecDirectionGlyph* DirectionGlyph = nullptr;
  TPlotRecDisk* Disk = nullptr;
  TPlotRecDiskSelected* SelectedDisk = nullptr;
  TPlotRecRotationArrow* RotationArrow = nullptr;

  std::vector<TPlotRec*> All() const {
    return {Arrow, PositionGlyph, DirectionGlyph, Disk, SelectedDisk, RotationArrow};
  }
};

inline TGlyphRecords AddGlyphRecordOfEveryClass(TPlotData& AData, TColor AColor, T3DElemSide* ASide) {
  constexpr TPlotRecLayer layer = TPlotRecLayer::layerMain;
  const TQvxPointRec o(0, 0, 0);
  const TQvxPoint normal(1, 0, 0);
  TGlyphRecords records;
  records.Arrow = AData.AddArrow({-2, 0, 0}, {2, 0, 0}, AColor, 1, layer);
  records.Arrow->SetElemSide(ASide);
  records.PositionGlyph = AData.AddPosGlyph(o, 2, AColor, TPosGlyphType::pgtBox, layer);
  records.DirectionGlyph =
      AData.AddDirGlyph(o, AColor, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 2, 2, TDirGlyphType::dgtBox, layer);
  records.Disk = AData.AddCircle(o, 6, AColor, true, layer, ASide, &normal, false);
  records.SelectedDisk = AData.AddSelectedCircle(o, 6, true, TPlotRecLayer::layerSelection, AColor, &normal);
  records.RotationArrow = AData.AddRotationArrow(o, 1, AColor, 1, layer);
  return records;
}

// The colour of member AIndex of a collection of the fixtures: distinct, none of them black.
inline TColor MemberColor(std::int32_t AIndex) {
  return static_cast<TColor>(0x204060 + 0x0B0503 * static_cast<std::uint32_t>(AIndex));
}

// A node collection of every node of the mesh and a stress-point collection of
// every stress point (each member in MemberColor of its place, labelled when
// asked), on layerGeo; a world that sees them.
class TMeshCollections {
public:
  TNodeList& Nodes() { return Mesh.Nodes; }
  TSoilMesh Mesh;
  TPlotData Data;
  TPlotRecNodeCollection* NodeCollection = nullptr;
  TPlotRecStressPointCollection* StressPointCollection = nullptr;

protected:
  // A drawing of the size over the box from the origin to the corner.
  static void Fit(TPlotWorld& AWorld, const TQvxPointRec& ACorner, std::int32_t AWidth, std::int32_t AHeight) {
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(ACorner);
    AWorld.SetDrawingWidth(AWidth);
    AWorld.SetDrawingHeight(AHeight);
    AWorld.SetBoundingBox(box);
    AWorld.SetMeshDiag(box.Diagonal());
    AWorld.SetChanged(false);
  }
  void Collect(bool APointSprites, bool ALabelled) {
    NodeCollection = Data.AddNodeCollection(TPlotRecLayer::layerGeo, APointSprites);
    for (std::int32_t i = 0; i < Mesh.Nodes.Count(); ++i)
      Data.AddNode(Mesh.Nodes[i].Coord(), Mesh.Nodes[i], 1, MemberColor(i), true, ALabelled, {0, 1, 0});
    StressPointCollection = Data.AddStressPointCollection(TPlotRecLayer::layerGeo);
    for (std::int32_t i = 0; i < Mesh.StressPoints.Count(); ++i)
      if (TStressPoint* point = Mesh.StressPoints[i])
        Data.AddStressPoint(point->Coord(), point, 1, MemberColor(i), true, ALabelled);
  }
};

// The two tetrahedra's 14 nodes and 8 stress points, seen in perspective from
// (3, −2, 2.5), so that no two of them fall on one pixel of a 96 × 96 drawing.
class TTwoTetrahedraCollections : public TMeshCollections {
public:
  static constexpr std::int32_t kSize = 96;

  explicit TTwoTetrahedraCollections(bool ALabelled = false) {
    BuildTwoTetrahedra(Mesh);
    Collect(false, ALabelled);
    Fit(World, {1, 1, 1}, kSize, kSize);
    World.Set3DCamera({3, -2, 2.5}, {0.5, 0.5, 0.5}, {0, 0, 1}, 0.6);
    World.SetChanged(false);
  }

  TPlotWorldGimbleLockZTop World{nullptr};
};

// The triangle strip's nodes (as point sprites, or spheres) and stress points, in a plane view.
class TStripCollections : public TMeshCollections {
public:
  static constexpr std::int32_t kWidth = 128;
  static constexpr std::int32_t kHeight = 64;

  explicit TStripCollections(bool APointSprites, bool ALabelled = false) {
    BuildTriangleStrip(Mesh, 4);
    Collect(APointSprites, ALabelled);
    Fit(World, {2, 1, 0}, kWidth, kHeight);
  }

  TPlotWorld2D World{nullptr};
};

// --- scan lines, cross sections, spheres, tori and the axis triad ---------------------------
//
// Laid out for identity matrices, as the surface records above:
//   TPlotRecScanline* line = test::AddScanLine(data, TScanLineType::sltMinMax, {0.3, -0.3});  // A at 0.3, B at -0.3
//   test::TCrossSections sections = test::AddCrossSections(data, blue, green);  // "A" a line, "B" an area
//   test::AddSphere(data, {0, 0, 0}, 0.2, red);
//   test::AddTorusSegment(data, red);             // a quarter arc about the origin, both arrows shown
//   data.Add3DModelAxes();                        // the axis triad

// A scan line runs along x from -kScanLineHalf (a min/max line's minimum) to +kScanLineHalf, at height 0.
inline constexpr double kScanLineHalf = 0.6;

// A scan line of the type on layerScanLine at depth AZ, with a crossing of iso-line i (labelled with its
// letter when ALetters, else with AValues[i], 0 without) at x = AXs[i] for each i. A position line has its
// header of three empty points and a middle of an iso-line piece at each x (its normal +y); an off line is a
// min/max line switched off, so it has no crossings.
inline TPlotRecScanline* AddScanLine(TPlotData& AData, TScanLineType AType, const std::vector<double>& AXs,
                                     bool ALetters = true, double AZ = 0, const std::vector<double>& AValues = {}) {
  TPlotRecScanline* line = AData.AddScanline(TPlotRecLayer::layerScanLine);
  line->SetScanLineType(AType);
  line->SetScanlineLabel(ALetters);
  TDataPoint first(-kScanLineHalf, 0, AZ, 0), second(kScanLineHalf, 0, AZ, 1);
  const TQvxPointRec viewer(0, 0, 1);
  switch (AType) {
    case TScanLineType::sltUser: line->CreateUserDefScanLine(first, second, viewer); break;
    case TScanLineType::sltPosition: line->CreateDistanceScanLine(0.01); break;
    default: line->CreateMinMaxScanLine(first, second, viewer); break;
  }
  for (std::size_t i = 0; i < AXs.size(); ++i)
    line->CheckScanLine({AXs[i], -0.1, AZ}, {AXs[i], 0.1, AZ}, {0, 1, 0}, static_cast<std::int32_t>(i),
                        i < AValues.size() ? AValues[i] : 0);
  return line;
}

// Section 0 (labelled A) a line along x at height 0.5, section 1 (labelled B) the square of corners
// (-0.5, -0.7), (0.5, -0.7), (0.5, -0.1), (-0.5, -0.1) counter-clockwise (clockwise when AReversed), both at depth AZ.
struct TCrossSections {
  TPlotRecCrossSec* Line = nullptr;
  TPlotRecCrossSec* Area = nullptr;
};
inline TCrossSections AddCrossSections(TPlotData& AData, TColor ALineColor, TColor AAreaColor, double AZ = 0,
                                       bool AReversed = false) {
  constexpr TPlotRecLayer layer = TPlotRecLayer::layerCrossSection;
  AData.AddCrossSectionLine(TQvxPoint(-0.6, 0.5, AZ), TQvxPoint(0.6, 0.5, AZ), 0, ALineColor, TPenStyle::psSolid,
                            layer);
  TPoly square;
  std::vector<TQvxPointRec> corners{{-0.5, -0.7, AZ}, {0.5, -0.7, AZ}, {0.5, -0.1, AZ}, {-0.5, -0.1, AZ}};
  if (AReversed) std::swap(corners[1], corners[3]);
  for (const TQvxPointRec& corner : corners) square.Add(corner);
  AData.AddCrossSectionPlane(square, 1, AAreaColor, TPenStyle::psSolid, layer);
  const TPlotRecLayerList& sections = AData.GetPlotElementList(layer);
  return {static_cast<TPlotRecCrossSec*>(sections[sections.Count() - 2]),
          static_cast<TPlotRecCrossSec*>(sections[sections.Count() - 1])};
}

// A sphere on layerMain; its radius is in symbol sizes when AUseSymbolSize.
inline TPlotRecSphere* AddSphere(TPlotData& AData, const TQvxPointRec& AP, double ARadius, TColor AColor,
                                 bool AUseSymbolSize = false, bool ATransparent = false) {
  auto sphere = std::make_unique<TPlotRecSphere>(AP, ARadius);
  sphere->SetColor(AColor);
  sphere->SetUseSymbolSize(AUseSymbolSize);
  sphere->SetIsTransparent(ATransparent);
  TPlotRecSphere* added = sphere.get();
  AData.GetPlotElementList(TPlotRecLayer::layerMain).Add(std::move(sphere));
  return added;
}

// A torus segment about the origin in the global frame (local x along x, local z along z) from AStart to AStop:
// an arc of radius 0.5 in model units with a tube of radius 0.1 (line width 1), both arrows shown.
inline TPlotRecTorusSegmentWithArrows* AddTorusSegment(TPlotData& AData, TColor AColor, double AStart = 0,
                                                       double AStop = std::numbers::pi / 2) {
  TPlotRecTorusSegmentWithArrows* torus =
      AData.AddTorusWithArrow({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5, 1, AStart, AStop);
  torus->SetColor(AColor);
  return torus;
}

// --- texts and face labels ------------------------------------------------------------------
//
//   TPlotRecText* text = test::AddTextAt(data, {0, 0, 0}, "17", white, blue, false, side);   // an opaque box
//   for (const test::TTextAlignment& a : test::TextAlignments()) ...                       // every alignment
//   TPlotRecTriText* label = test::AddTriTextFacing(data, 0, 0, 0.3, side, TMaterialInfoText::mitElement);
//   TPlotRecQuadText* quad = test::AddQuadTextFacing(data, 0, 0, 1.6, 0.4, side, TMaterialInfoText::mitElement);
//
// The faces are laid out for identity matrices, their labels read from the viewer's side (+z).

// One alignment of a text record.
struct TTextAlignment {
  TAlignment Horizontal;
  TVerticalAlignment Vertical;
  double Justify;
};

// Every horizontal alignment (the centred one with justify -1, 0 and 1) with every vertical one.
inline std::vector<TTextAlignment> TextAlignments() {
  std::vector<TTextAlignment> alignments;
  for (const TVerticalAlignment vertical :
       {TVerticalAlignment::taAlignTop, TVerticalAlignment::taAlignBottom, TVerticalAlignment::taVerticalCenter}) {
    alignments.push_back({TAlignment::taLeftJustify, vertical, 0});
    alignments.push_back({TAlignment::taRightJustify, vertical, 0});
    for (const double justify : {-1.0, 0.0, 1.0}) alignments.push_back({TAlignment::taCenter, vertical, justify});
  }
  return alignments;
}

// A text record at the point in 8-point "Tahoma" (DejaVu Sans), opaque on its box or transparent.
inline TPlotRecText* AddTextAt(TPlotData& AData, const TQvxPointRec& AP, const std::string& AText, TColor AColor,
                               TColor ABoxColor, bool ATransparent, T3DElemSide* ASide = nullptr,
                               const TTextAlignment& AAlignment = {TAlignment::taLeftJustify,
                                                                   TVerticalAlignment::taAlignBottom, 0}) {
  TPlotRecText* text = AData.AddText(AP, AText, AAlignment.Horizontal, AAlignment.Vertical, AAlignment.Justify,
                                     "Tahoma", 8, {}, AColor, ABoxColor, ATransparent, TPlotRecLayer::layerMain);
  text->SetElemSide(ASide);
  return text;
}

// An equilateral triangle text around (AX, AY) at depth AZ whose inscribed circle has radius AR.
inline TPlotRecTriText* AddTriTextFacing(TPlotData& AData, double AX, double AY, double AR, T3DElemSide* ASide,
                                         TMaterialInfoText AKind, bool ATwoSided = false, double AZ = 0) {
  // Corners 2r from the centre, given counter-clockwise: the plot data keeps them reversed, so that the
  // triangle's normal points to the viewer.
  const auto corner = [&](double ADegrees) {
    const double a = ADegrees * std::numbers::pi / 180;
    return TQvxPointRec(AX + 2 * AR * std::cos(a), AY + 2 * AR * std::sin(a), AZ);
  };
  return AData.AddTriAreaText(corner(90), corner(210), corner(330), TPlotRecLayer::layerMain, ASide, AKind, ATwoSided);
}

// An AWidth x AHeight rectangle text around (AX, AY).
inline TPlotRecQuadText* AddQuadTextFacing(TPlotData& AData, double AX, double AY, double AWidth, double AHeight,
                                           T3DElemSide* ASide, TMaterialInfoText AKind, bool ATwoSided = false) {
  // Given clockwise, kept reversed: (P2 - P1) x (P3 - P1) points to the viewer.
  const double w = AWidth / 2, h = AHeight / 2;
  AData.AddQuadAreaText(TQvxPointRec(AX - w, AY - h, 0), TQvxPointRec(AX - w, AY + h, 0),
                        TQvxPointRec(AX + w, AY + h, 0), TQvxPointRec(AX + w, AY - h, 0), TPlotRecLayer::layerMain,
                        ASide, AKind, ATwoSided);
  const TPlotRecLayerList& records = AData.GetPlotElementList(TPlotRecLayer::layerMain);
  return records.Count() > 0 ? dynamic_cast<TPlotRecQuadText*>(records.Last()) : nullptr;
}

}  // namespace qvx::test
