// The pictures the loaders show for a project and its phases: picture files
// beside the project file, kept as the bytes and kind of their format (the user
// interface decodes and draws them), and the fixed picture of a project read
// from its database, which the user interface paints itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/QvxGraphics.h"

namespace qvx {

// The picture of a project read from its database: a white square of 256
// pixels with the word "SQL" in red, bold Arial of size 48, whose lower-right
// corner meets the centre (its top-left corner lies at 128 minus the text's
// width and height). It has no stream form: reading consumes nothing and
// writing writes nothing.
class TDatabasePreviewGraphic : public TGraphic {
  QVX_GRAPHIC_CLASS(TDatabasePreviewGraphic, TGraphic)

public:
  static constexpr std::int32_t Size = 256;
  static constexpr const char* Text = "SQL";
  static constexpr const char* FontName = "Arial";
  static constexpr std::int32_t FontSize = 48;
  static constexpr bool FontBold = true;
  // Colours as 0xRRGGBB.
  static constexpr std::uint32_t BackgroundColor = 0xFFFFFF;
  static constexpr std::uint32_t TextColor = 0xFF0000;

  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) const override {}
  bool Empty() const override { return false; }
  std::int32_t Width() const override { return Size; }
  std::int32_t Height() const override { return Size; }
};

// The picture in the file, as a graphic of the class (a class of encoded
// pictures); null when the file is missing, cannot be read or holds no picture
// of that format.
std::unique_ptr<TGraphic> LoadPictureFile(const std::string& AFileName, const TGraphicClass& AGraphicClass);

class TProjectDir;

// The picture the calculation left for the project or a phase: the project file
// with its extension replaced by ASuffix and ".png", else by ASuffix and ".emf"
// (a metafile, enhanced or not), looked for beside the project file of the data
// folder and then beside the project file the user opened; null when none of
// them holds a readable picture.
//
//   LoadProjectPicture(dir, ".stage2");     // data.stage2.png, ..., box.stage2.emf
//   LoadProjectPicture(dir, ".geometry");
std::unique_ptr<TGraphic> LoadProjectPicture(const TProjectDir& AProjectDir, const std::string& ASuffix);

}  // namespace qvx
