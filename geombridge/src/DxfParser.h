#pragma once

// The reading half of the DXF reader: ASCII group pairs into a drawing.

#include "DxfDrawing.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace qvx::dxf {

struct Group {
  int code = 0;
  std::string_view value;
  // The line of the group code.
  std::size_t line = 0;
};

// The group structure is broken: the file cannot be read at all.
class ParseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Whether the text starts like a binary DXF file.
bool isBinaryDxf(std::string_view text);

// Reads the sections HEADER, BLOCKS and ENTITIES into the drawing (others are passed over). A
// missing ENDSEC or EOF at the end is tolerated; throws ParseError for a broken group structure.
void parseDrawing(std::string_view text, Drawing& drawing);

}  // namespace qvx::dxf
