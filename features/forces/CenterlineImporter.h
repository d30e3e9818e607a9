// Reads a centre-line definition file (".otnl", ".tnl", ".json"): one JSON
// value whose objects describe polylines and elliptic arcs in the X-Y plane,
// in objects, arrays and arrays of arrays up to MaxDepth levels. The points of every
// object are followed by a separator point (all three coordinates NaN);
// every other point has Z = 0. No units are converted.
//
//   TCenterlineImporter importer;
//   if (!importer.Import(fileName)) ShowError(importer.ErrorMessage());
//   for (const TQvxPointRec& p : importer.Points()) ...
//
// The file is the first complete JSON value of its text (standard JSON; what
// follows it is not read), as 8-bit text (one character a byte) after a UTF-8
// byte-order mark if there is one, or as UTF-16 little-endian text after that
// mark. Objects:
//   {"type": "polyline", "points": [[x, y], ...]}
//   {"type": "arc", "origin": [x, y], "radius0": a, "radius1": b,
//    "startangle": degrees, "stopangle": degrees, "segments": n}
// "type" in any letter case (an object whose "type" is an array or object is
// skipped); a missing number reads as 0. A problem adds a
// line to ErrorMessage and skips what it concerns; the rest is still read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/QvxPoint.h"

namespace qvx {

namespace centerline_importer {
class TReader;
}

class TCenterlineImporter {
public:
  // The most chords one arc may have, and the most points the arcs of one
  // import may add: an arc beyond either is refused (it would ask for more
  // memory than any centre line needs).
  static constexpr std::int64_t MaxArcSegments = 100000;
  static constexpr std::int64_t MaxArcPoints = 10000000;
  // The deepest arrays and objects may nest; a deeper file is refused whole.
  static constexpr int MaxDepth = 512;

  // Reads the file and appends what it describes; true when ErrorMessage is
  // still empty. A file that cannot be opened raises EFOpenError; "segments"
  // outside the signed 32-bit range raises ERangeError.
  bool Import(const std::string& AFileName);
  // The same for the bytes of a file.
  bool ImportBytes(std::string_view ABytes);

  const std::vector<TQvxPointRec>& Points() const { return FPoints; }
  // Every problem met, each after a line break (CR LF).
  const std::string& ErrorMessage() const { return FErrorMessage; }

  // The point that ends every object's points.
  static TQvxPointRec SeparatorPoint();
  static bool IsSeparator(const TQvxPointRec& APoint);

private:
  void AddError(const std::string& AMessage);

  std::vector<TQvxPointRec> FPoints;
  std::string FErrorMessage;
  int FObjects = 0;

  friend class centerline_importer::TReader;
};

}  // namespace qvx
