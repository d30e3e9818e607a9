// The mesher input file: the coarseness unit, then the points, curves, surfaces and volumes of the
// prepared model, each with its geometry, coarseness and references to lower entities. Every
// keyword, separator, indentation and number format is read by the mesher and is fixed.

#include "geombridge/MesherData.h"
#include "geombridge/MesherDataWriter.h"

#include "geombridge/SubObjects.h"
#include "geombridge/TextForm.h"

#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace qvx {

namespace mesher_file_detail {

// The surface kind of a plane; such surfaces are written as triangle surfaces.
constexpr int PlaneSurfaceKind = 9;
// References per line of a list.
constexpr std::size_t ItemsPerLine = 10;
// Starts each continued line of a curve's points and a surface's boundary; the longer one below
// serves the other lists.
const char* const ShortContinuation = "    ";
const char* const LongContinuation = "       ";

// Writes a model that has already been ordered and numbered: references are built from the stored
// indices, so an entity must carry its final index before writing starts. Model and stream are
// held by reference and must outlive the writer.
class MesherFileWriter {
public:
  MesherFileWriter(const MesherData& model, std::uint64_t width, std::ostream& out)
      : data(model), numberWidth(width), stream(out) {}

  void write() {
    stream << "MESH3D\n";
    stream << "  coarse ( unit = " << real(data.unit) << " )\n";
    stream << "POINTS\n";
    for (const MesherVertexRef& vertex : data.vertexSet.list) {
      stream << "  P" << number(vertex->index) << (vertex->soft != 0 ? " = SoftPoint" : " = HardPoint") << " ( "
             << real(vertex->x) << " , " << real(vertex->y) << " , " << real(vertex->z) << " , "
             << real(vertex->coarseness) << " )\n";
    }
    stream << "CURVES\n";
    for (const MesherEdgeRef& edge : data.edgeSet.list) writeCurve(*edge);
    stream << "SURFACES\n";
    for (const MesherFaceRef& face : data.faceSet.list) writeSurface(*face);
    stream << "VOLUMES\n";
    for (const MesherVolumeRef& volume : data.volumes) writeVolume(*volume);
    stream << "END\n";
  }

private:
  // One digit before the point and 22 after it, more than the 17 significant digits a double needs
  // to be read back unchanged. The longest result is about 30 characters, well within the buffer.
  static std::string real(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.22e", value);
    return buffer;
  }

  // Indices count from 0 in memory and from 1 in the file. With width 3, index 6 becomes 007; a
  // longer number is never cut, so index 1233 becomes 1234.
  std::string number(std::uint64_t index) const {
    std::string text = std::to_string(index + 1);
    if (text.size() < numberWidth) text.insert(0, numberWidth - text.size(), '0');
    return text;
  }

  // Writes the references and ends the line; a new line with the prefix before every tenth item.
  template <class List, class Reference>
  void writeList(const List& items, const char* continuation, Reference reference) {
    std::size_t count = 0;
    for (const auto& item : items) {
      // The break comes before items 11, 21 and so on, so 23 items fill lines of 10, 10 and 3. An
      // empty list still ends its line.
      if (count > 0 && count % ItemsPerLine == 0) stream << '\n' << continuation;
      stream << reference(item);
      ++count;
    }
    stream << '\n';
  }

  std::string pointReference(const MesherVertexRef& vertex) const { return " P" + number(vertex->index) + ","; }
  // Uses the root's index, so a curve and its reversed twin name the same curve and differ only in
  // the minus sign. The trailing comma belongs to the reference and also follows the last item.
  std::string curveReference(const MesherEdgeRef& use, bool showReversed) const {
    return std::string(showReversed && use->reversed ? " -" : " ") + "C" + number(use->root().index) + ",";
  }
  std::string surfaceReference(const MesherFaceRef& face) const { return " S" + number(face->index) + ","; }

  // The quote opened before the coarseness is closed after the topology text, so both form one
  // quoted block, even when the topology is empty.
  void writeDefinition(double coarseness, const std::string& topology) {
    stream << "  definition \n";
    stream << "  'coarseness \n";
    stream << "  " << real(coarseness) << '\n';
    stream << "  topology \n";
    stream << topology << "' )\n";
  }

  void writeCurve(const MesherEdge& edge) {
    stream << "  C" << number(edge.index) << " = FrameCurve 2 (";
    writeList(edge.vertices, ShortContinuation, [&](const MesherVertexRef& v) { return pointReference(v); });
    stream << "  1,\n";
    double first = 0, last = 0;
    // The null test must come first, since the kernel's curve lookup needs an actual edge. An edge
    // without a 3D curve is still written, with empty topology text.
    const bool hasCurve = !edge.source.IsNull() && !BRep_Tool::Curve(edge.source, first, last).IsNull();
    writeDefinition(edge.coarseness, hasCurve ? "0, " + writeBRepText(edge.source) : std::string());
  }

  void writeSurface(const MesherFace& face) {
    const bool triangle = face.surfaceKind == PlaneSurfaceKind;
    stream << "  S" << number(face.index) << (triangle ? " = Triangle 4 (" : " = FrameSurf 4 (");
    // Only the boundary shows the direction of travel; a slit therefore appears as a curve once
    // with and once without the minus sign. Internal curves are listed unsigned.
    writeList(face.boundary, ShortContinuation, [&](const MesherEdgeRef& use) { return curveReference(use, true); });
    if (!triangle) {
      stream << "    connectivities ";
      writeList(face.triangleCorners, LongContinuation, [&](const MesherVertexRef& v) { return pointReference(v); });
    }
    if (!face.internalPoints.empty()) {
      stream << "    internal_point ";
      writeList(face.internalPoints, LongContinuation, [&](const MesherVertexRef& v) { return pointReference(v); });
    }
    if (!face.internalCurves.empty()) {
      stream << "    internal_curves ";
      writeList(face.internalCurves, LongContinuation,
                [&](const MesherEdgeRef& use) { return curveReference(use, false); });
    }
    // A triangle surface ends here, with neither connectivities nor a definition block, so its
    // coarseness is not written.
    if (triangle) {
      stream << " )\n";
      return;
    }
    writeDefinition(face.coarseness, face.surfaceKind != 0 ? faceSurfaceText(face.source) : std::string());
  }

  // The bounding faces are always listed, while each internal section appears only if it has
  // entries.
  void writeVolume(const MesherVolume& volume) {
    stream << "  V" << number(volume.index) << " = General 12 (";
    writeList(volume.faces, LongContinuation, [&](const MesherFaceRef& f) { return surfaceReference(f); });
    if (!volume.internalSurfaces.empty()) {
      stream << "    internal_surfaces ";
      writeList(volume.internalSurfaces, LongContinuation, [&](const MesherFaceRef& f) { return surfaceReference(f); });
    }
    if (!volume.internalCurves.empty()) {
      stream << "    internal_curves ";
      writeList(volume.internalCurves, LongContinuation,
                [&](const MesherEdgeRef& use) { return curveReference(use, false); });
    }
    if (!volume.internalPoints.empty()) {
      stream << "    internal_points ";
      writeList(volume.internalPoints, LongContinuation, [&](const MesherVertexRef& v) { return pointReference(v); });
    }
    stream << " )\n";
  }

  const MesherData& data;
  std::uint64_t numberWidth;
  std::ostream& stream;
};

}  // namespace mesher_file_detail

// Adding 10 keeps the width at 2 or more and avoids the logarithm of zero: 0 and 89 points give 2,
// while 90 points give log10(100) + 1 = 3. The width always holds the highest point number.
std::uint64_t mesherNumberWidth(std::uint64_t pointCount) {
  return static_cast<std::uint64_t>(std::floor(std::log10(static_cast<double>(pointCount) + 10.0)) + 1.0);
}

void writeMesherText(const MesherData& data, std::uint64_t numberWidth, std::ostream& stream) {
  mesher_file_detail::MesherFileWriter(data, numberWidth, stream).write();
}

bool writeMesherFile(const MesherData& data, std::uint64_t numberWidth, const std::string& path) {
  std::ofstream stream(path, std::ios::out | std::ios::trunc);
  if (!stream.is_open()) return false;
  try {
    // Turns a failed insertion into an exception, so the writer needs no check after each output.
    // Kernel failures are caught separately below. After a failure the partly written file stays
    // in place.
    stream.exceptions(std::ios::badbit | std::ios::failbit);
    writeMesherText(data, numberWidth, stream);
  } catch (const Standard_Failure&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace qvx
