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

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Poly.h"
#include "visualization/core/PlotData.h"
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

}  // namespace qvx::test
