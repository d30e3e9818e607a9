// The outer surface of a 3D model's soil mesh and its beams as triangle meshes
// in STL: a binary file with a colour per facet, then a text file beside it
// (the extension replaced by "stla"). The soil surface is every side of an
// active element without an active neighbour; a beam segment becomes a thin
// ten-sided prism. The model is moved to the origin and scaled into a box of
// 10 units, its z axis turned to the file's -y.
//
//   TSTLExporter exporter;
//   exporter.Export(model, "/data/box.stl");  // also writes /data/box.stla
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QvxPoint.h"

namespace qvx {

class TDataModel;

class TSTLExporter {
public:
  // Writes both files, replacing files of those names; EInOutError when one cannot be made, EArgumentException
  // for a model whose bounds have no extent (no finite scale).
  void Export(TDataModel& ADataModel, const std::string& AFilename);

  // The text file's name: AFilename with its extension (dot included) replaced by "stla".
  static std::string AsciiFileName(const std::string& AFilename);
  // The 16-bit facet colour of a colour value (red in the lowest byte).
  static std::uint16_t FacetColor(std::int32_t AColor);
  // The axis a beam's prism is built around, for a unit direction in file coordinates: (0, -1, 0) within
  // 1e-5 of (0, 0, ±1), else (0, 0, 1).
  static TQvxPointRec ReferenceAxis(const TQvxPointRec& ADirection);
  // A model point in file coordinates.
  TQvxPointRec Transform(const TQvxPointRec& APoint) const;

  std::int32_t NrFacets() const { return FNrFacets; }

private:
  void WriteFacet(const TQvxPointRec& ANormal, const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C,
                  std::uint16_t AColor);
  void WriteSoil();
  void WriteBeams();

  TDataModel* FDataModel = nullptr;
  std::string FFilename;
  std::string FAsciiData;
  std::vector<unsigned char> FBinData;
  std::int32_t FNrFacets = 0;
  TQvxPointRec FOffset;
  double FScale = 1.0;
};

}  // namespace qvx
