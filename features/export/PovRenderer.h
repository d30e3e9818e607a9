// What a view shows as a POV-Ray scene: a renderer that walks the view's plot
// records as the drawing renderer does, but writes text: triangles, cylinders,
// cones, spheres, boxes, polygons, superellipsoids and texts, grouped by record
// class and colour into unions that share one declared texture, behind the
// view's camera, two lights and a sky sphere of the background colour. Numbers
// always with a point; lines end with CR LF; the file (in the ANSI code page)
// is written whole at the end of Render. Texts go into POV-Ray strings with
// '"' and '\' escaped.
//
//   TPovRenderer pov(nullptr, &colors, nullptr);
//   pov.SetPlotData(&data); pov.SetPlotWorld(&world); pov.SetPlotOutputSettings(&output);
//   pov.SetRenderSettings(&settings);
//   pov.SetFilename("/data/box.pov");
//   pov.Render();
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

class TPlotRec;

// The objects of one record class and colour, with the texture they share.
class TPovTexture {
public:
  // ARecord null: the first texture, without texture text.
  TPovTexture(const TPlotRec* ARecord, TColor AColor);
  // The same class and colour (never for the first texture).
  bool IsSame(const TPlotRec* ARecord, TColor AColor) const;
  void AddObject(const std::string& AText) { FObjectText += "  " + AText + "\r\n"; }
  // "#declare T_<id> = <texture>", empty without texture text.
  std::string ToDefinitionString() const;
  // "union{ ", the objects, " texture {T_<id>}}"; empty without objects.
  std::string ToString() const;
  const std::string& TextureText() const { return FTextureText; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t AValue) { FID = AValue; }

private:
  const std::type_info* FClass = nullptr;
  TColor FColor = 0;
  std::string FTextureText;
  std::string FObjectText;
  std::int32_t FID = 0;
};

class TPovRenderer : public TRenderer {
public:
  TPovRenderer(TObject* AOwner, TColorManager* AColorManager, TVisualizationItems* AVisualizationItems);
  ~TPovRenderer() override;
  std::string ClassName() const override { return "TPovRenderer"; }

  const std::string& Filename() const { return FFilename; }
  void SetFilename(const std::string& AValue) { FFilename = AValue; }

  // Builds the scene of the plot data and writes it to the file (replaced); EInOutError when it cannot be made.
  void Render() override;
  // The scene as Render writes it (UTF-8).
  std::string SceneText();
  // The render settings' symbol size × the plot world's mesh diagonal.
  double GetSymbolDrawFactor() override;
  const std::vector<std::unique_ptr<TPovTexture>>& Textures() const { return FTextureList; }

  // The label of a face text: by the record's material-info setting, the element, cluster, material, chain
  // number or side code of its element side; empty when there is none.
  static std::string FaceLabel(const class TPlotRecTriangle& ARecord);
  // A POV-Ray string literal's contents: '"' and '\' escaped.
  static std::string Escaped(const std::string& AText);

  // Picking finds nothing.
  void PickPlotRecs(std::int32_t, std::int32_t, std::int32_t, TPlotRecList&) override {}

private:
  TPovTexture& TextureFor(const TPlotRec* ARecord, TColor AColor);
  void Select(const TPlotRec& ARecord);
  void Add(const std::string& AText);
  void Draw(TPlotRec& ARecord);
  void WriteCylinder(const TQvxPointRec& A, const TQvxPointRec& B, double ARadius);
  void WriteLine(const TQvxPointRec& A, const TQvxPointRec& B);
  void WriteCone(const TQvxPointRec& A, double ARadius1, const TQvxPointRec& B, double ARadius2);
  void WriteSphere(const TQvxPointRec& ACenter, double ARadius);
  void WritePolygon(const std::vector<TQvxPointRec>& APoints);
  void WriteTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
  void WriteLabel(const TQvxPointRec& APosition, const std::string& AText);
  void DrawSymbol(TPlotRec& ARecord);
  void DrawScanLine(TPlotRec& ARecord);
  void DrawFaceText(const class TPlotRecTriangle& ARecord);
  std::string Header();

  std::string FFilename;
  std::string FTexture;  // the modifier text after each object (empty)
  std::vector<std::unique_ptr<TPovTexture>> FTextureList;
  TPovTexture* FCurrentTexture = nullptr;
};

}  // namespace qvx
