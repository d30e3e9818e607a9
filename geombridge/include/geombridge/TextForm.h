#pragma once

// The text form of objects: lines of "key value…" ended by a line feed, reals written as %.22g
// (independent of the C locale), shapes embedded as "key n" followed by the n characters of Open
// CASCADE's BRep text (format version 3, with triangles, without normals).

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <string>

namespace qvx {

// A real as printf's %.22g writes it in the C locale.
GEOMBRIDGE_API std::string formatReal(double value);
// A real as a default-formatted stream writes it (six significant digits, %g).
GEOMBRIDGE_API std::string formatRealShort(double value);

// The BRep text of a shape (format version 3, with triangles, without normals).
GEOMBRIDGE_API std::string writeBRepText(const TopoDS_Shape& shape);
// Reads a BRep text; false (and a null shape) when Open CASCADE cannot parse it.
GEOMBRIDGE_API bool readBRepText(const std::string& text, TopoDS_Shape& shape);

class GEOMBRIDGE_API StringWriter {
public:
  void writeInt(const char* key, int value);
  void writeDouble(const char* key, double value);
  void writePoint(const char* key, double x, double y, double z);
  void writeShape(const char* key, const TopoDS_Shape& shape);
  const std::string& getText() const { return FText; }

private:
  std::string FText;
};

// Reads the tokens of a text in order; each read expects the next token to be its key. A failed
// reader stays failed: every later read returns false without consuming anything.
class GEOMBRIDGE_API StringReader {
public:
  // Opens the text and reads its "Version" line: the reader fails unless the version is 1 or 2.
  explicit StringReader(const char* text);
  explicit StringReader(std::string text);

  bool readInt(const char* key, int& value);
  bool readDouble(const char* key, double& value);
  bool readPoint(const char* key, double& x, double& y, double& z);
  bool readShape(const char* key, TopoDS_Shape& shape);
  // The next whitespace-separated word; false (and failed) at the end of the text.
  bool readWord(std::string& word);
  bool hasFailed() const { return FFailed; }
  void setFailed() { FFailed = true; }
  int getVersion() const { return FVersion; }

  // Reads a sub-curve record of an older text ("ObjectType" 2, 3 or 5 and the curve's own lines).
  bool skipCurveRecord();
  // Reads a hole record of an older poly-curve surface text.
  bool skipPolyCurveRecord();

private:
  void readVersion();
  bool nextToken(std::string& token);
  bool expectKey(const char* key);
  bool parseInt(int& value);
  bool parseDouble(double& value);

  std::string FText;
  std::size_t FPos = 0;
  bool FFailed = false;
  int FVersion = 0;
};

// Rewrite version-1 texts of the four types whose layout changed into version 2; an empty text
// when the old text cannot be read.
GEOMBRIDGE_API std::string convertConeTextV1(const std::string& text);
GEOMBRIDGE_API std::string convertPolygonTextV1(const std::string& text);
GEOMBRIDGE_API std::string convertPolyCurveSurfaceTextV1(const std::string& text);
GEOMBRIDGE_API std::string convertPolyCurveTextV1(const std::string& text);

// The version a text declares on its first line (1 or 2); 0 when it does not start with "Version"
// 1 or 2.
GEOMBRIDGE_API int readTextVersion(const char* text);

// Copies a composed text into a caller's buffer under the protocol of writeToString: size is the
// number of characters the buffer takes before its terminating zero; the text is copied only when
// it fits; size becomes the text's length either way.
GEOMBRIDGE_API bool copyTextToBuffer(const std::string& text, char* buffer, int& size);

// Parses a whole token as a real (a leading '+' allowed; "nan" and "inf" too), independent of the
// C locale; false when any of it is not part of the number.
GEOMBRIDGE_API bool parseRealToken(const std::string& token, double& value);

}  // namespace qvx
