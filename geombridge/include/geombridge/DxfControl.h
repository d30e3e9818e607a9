#pragma once

// GeomBridge's own reader and writer of ASCII DXF drawings.
//
// The reader takes the header variable $INSUNITS and the entities LINE, ARC, CIRCLE, LWPOLYLINE,
// POLYLINE (2D with bulges, 3D, polyface meshes), POINT, 3DFACE and INSERT (blocks, nested, with
// rectangular arrays). Other entities are skipped and counted in the messages. Lengths come out in
// millimetres when the header declares a unit ($INSUNITS 1 to 20) and in drawing units otherwise.
// Faces that share edges are sewn into shells. Binary DXF is refused.
//
// The writer turns shapes into LINE, ARC and CIRCLE entities where the edges are straight or
// circular, 3D POLYLINEs for other curves, 3DFACEs from the faces' triangulations and POINTs for
// free vertices, after a HEADER section that holds $ACADVER only (callers add their own variables
// after the line "HEADER").

#include "geombridge/GeomBridgeExport.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

namespace dxf {
struct Drawing;
}

class GEOMBRIDGE_API DxfControl_Reader {
public:
  DxfControl_Reader();
  ~DxfControl_Reader();
  DxfControl_Reader(const DxfControl_Reader&) = delete;
  DxfControl_Reader& operator=(const DxfControl_Reader&) = delete;

  // Reads the file (a UTF-8 path). RetDone when it was read; RetError when it cannot be opened or
  // is a binary DXF; RetFail when its group structure is broken (nothing of it is kept then).
  IFSelect_ReturnStatus ReadFile(const char* fileName);
  // The same for text already in memory.
  IFSelect_ReturnStatus ReadText(std::string_view text);

  // Turns the entities read into shapes; the number of shapes made.
  int TransferRoots(const Message_ProgressRange& progress = Message_ProgressRange());
  // The shapes made: the one shape, a compound of several, or a null shape when none was made.
  TopoDS_Shape OneShape() const;
  int NbShapes() const { return static_cast<int>(shapes.size()); }

  // The $INSUNITS value of the header, or -1 when the header declares none.
  int InsUnits() const;
  // Lines for the caller's log: why a file was refused, entities skipped and why.
  const std::vector<std::string>& Messages() const { return messages; }

  // How many copies of entities the blocks of one drawing may expand to.
  static constexpr std::int64_t MaxExpandedEntities = 1000000;

private:
  std::unique_ptr<dxf::Drawing> drawing;
  std::vector<TopoDS_Shape> shapes;
  std::vector<std::string> messages;
};

class GEOMBRIDGE_API DxfControl_Writer {
public:
  DxfControl_Writer();
  ~DxfControl_Writer();
  DxfControl_Writer(const DxfControl_Writer&) = delete;
  DxfControl_Writer& operator=(const DxfControl_Writer&) = delete;

  // Turns the shape into entities now (later changes of the shape are not seen). Mode 0 is the
  // only mode; RetVoid for a null shape, RetFail for another mode.
  IFSelect_ReturnStatus TransferShape(const TopoDS_Shape& shape, int mode = 0);
  // Writes the drawing: RetDone, or RetFail when the file cannot be written.
  IFSelect_ReturnStatus WriteFile(const char* fileName) const;
  // The drawing's whole text.
  std::string Text() const;

private:
  std::string entities;
};

}  // namespace qvx
