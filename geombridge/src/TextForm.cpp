/*
 * Writes and reads the keyed text form of geometry objects and converts version 1 texts to version
 * 2. StringWriter appends one key and its values per line; a shape is stored as its byte count
 * followed by that many bytes of BRep text. StringReader consumes the same fields strictly in
 * order, and after the first mismatch its failed flag makes the keyed reads fail as well. The
 * converters pair the two: they read an old text field by field, skip what version 2 leaves out
 * and return an empty string when a part cannot be read.
 */
#include "geombridge/TextForm.h"

#include "geombridge/Curves.h"
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/TextKeys.h"
#include "BRepTextCheck.h"
#include "KernelSignals.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_FormatVersion.hxx>
#include <gp_Dir.hxx>

#include <charconv>
#include <climits>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <vector>

namespace qvx {

namespace text_form_detail {

// A fixed character set, so that splitting into tokens does not depend on the locale as
// std::isspace does.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
// terminator; the end comes from result.ptr. At the precisions used here, at most 22 digits plus
// sign, point, leading zeros and exponent, the text fits well within 64 characters.
std::string formatWithPrecision(double value, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return std::string(buffer, result.ptr);
}

// Parses the whole token as a number (a leading '+' is allowed); false when any of it is not part
// of the number.
template <class Number, class... Format>
bool parseNumber(const std::string& token, Number& value, Format... format) {
  // std::from_chars does not accept a leading plus sign, so one is stepped over first. The end
  // pointer must reach the end of the token: "+5" gives 5, while "5x" and an empty token fail. A
  // failed parse leaves value unchanged.
  const char* first = token.data();
  const char* last = token.data() + token.size();
  if (first != last && *first == '+') ++first;
  const auto result = std::from_chars(first, last, value, format...);
  return result.ec == std::errc() && result.ptr == last;
}

}  // namespace text_form_detail

// 17 significant digits are enough to restore a double exactly, so 22 lose nothing. The extra
// digits do show: 0.1 becomes 0.1000000000000000055511.
std::string formatReal(double value) { return text_form_detail::formatWithPrecision(value, 22); }

// Six significant digits, so values are rounded: 1234567 becomes 1.23457e+06. Not suited to text
// that must be read back exactly.
std::string formatRealShort(double value) { return text_form_detail::formatWithPrecision(value, 6); }

std::string writeBRepText(const TopoDS_Shape& shape) {
  ensureGeomBridgeInitialized();
  std::ostringstream stream;
  // Without the classic locale, a global locale with a decimal comma or digit grouping would
  // change the numbers in the text.
  stream.imbue(std::locale::classic());
  // The triangulation is written along with the shape, its normals are not, and the format version
  // is fixed so the text does not follow the library's default.
  BRepTools::Write(shape, stream, Standard_True, Standard_False, TopTools_FormatVersion_VERSION_3);
  return stream.str();
}

bool readBRepText(const std::string& text, TopoDS_Shape& shape) {
  ensureGeomBridgeInitialized();
  // Cleared first and assigned only at the end, so each failure leaves the caller with a null
  // shape and never a partly read one.
  shape.Nullify();
  // The kernel's reader trusts its input; it gets only texts that pass the check, and a fault
  // that still happens inside it becomes an exception here.
  const KernelSignalScope signals;
  if (!isReadableBRepText(text)) return false;
  TopoDS_Shape result;
  try {
    OCC_CATCH_SIGNALS
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    BRepTools::Read(result, stream, BRep_Builder());
  } catch (const Standard_Failure&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  // The text check looks at the input; this one looks at the shape that was built from it, before
  // the caller gets to see it.
  if (result.IsNull() || !isConsistentShape(result)) return false;
  shape = result;
  return true;
}

// ---- StringWriter ----

void StringWriter::writeInt(const char* key, int value) {
  FText += key;
  FText += ' ';
  FText += std::to_string(value);
  FText += '\n';
}

void StringWriter::writeDouble(const char* key, double value) {
  FText += key;
  FText += ' ';
  FText += formatReal(value);
  FText += '\n';
}

void StringWriter::writePoint(const char* key, double x, double y, double z) {
  FText += key;
  FText += ' ';
  FText += formatReal(x);
  FText += ' ';
  FText += formatReal(y);
  FText += ' ';
  FText += formatReal(z);
  FText += '\n';
}

// The count covers only the BRep text, not the line break after it. The reader skips that break as
// white space before the next key.
void StringWriter::writeShape(const char* key, const TopoDS_Shape& shape) {
  const std::string brep = writeBRepText(shape);
  FText += key;
  FText += ' ';
  FText += std::to_string(brep.size());
  FText += '\n';
  FText += brep;
  FText += '\n';
}

// ---- StringReader ----

StringReader::StringReader(const char* text) : FText(text != nullptr ? text : "") {
  // A null text is stored as an empty string and marked as failed, so the later reads fail without
  // touching a null pointer.
  if (text == nullptr) FFailed = true;
  readVersion();
}

StringReader::StringReader(std::string text) : FText(std::move(text)) { readVersion(); }

// Called by both constructors, so the position is already past the version line when the first
// field is read. Versions other than 1 and 2 fail the reader.
void StringReader::readVersion() {
  int version = 0;
  if (!readInt(keys::Version, version) || (version != 1 && version != 2)) {
    FFailed = true;
    return;
  }
  FVersion = version;
}

// Returns false at the end of the text without setting the failed flag; the callers do that. FPos
// never goes beyond the text size, which readShape() relies on.
bool StringReader::nextToken(std::string& token) {
  while (FPos < FText.size() && text_form_detail::isSpace(FText[FPos])) ++FPos;
  if (FPos >= FText.size()) return false;
  const std::size_t start = FPos;
  while (FPos < FText.size() && !text_form_detail::isSpace(FText[FPos])) ++FPos;
  token.assign(FText, start, FPos - start);
  return true;
}

// The next token must equal the key exactly. Fields are not searched for, so the order of reads
// has to match the order in which the text was written.
bool StringReader::expectKey(const char* key) {
  if (FFailed) return false;
  std::string token;
  if (!nextToken(token) || token != key) {
    FFailed = true;
    return false;
  }
  return true;
}

bool StringReader::parseInt(int& value) {
  std::string token;
  if (!nextToken(token) || !text_form_detail::parseNumber(token, value)) {
    FFailed = true;
    return false;
  }
  return true;
}

bool StringReader::parseDouble(double& value) {
  std::string token;
  if (!nextToken(token) || !text_form_detail::parseNumber(token, value, std::chars_format::general)) {
    FFailed = true;
    return false;
  }
  return true;
}

// On a reader that has already failed, value becomes 0. If the key or number turns out wrong here,
// value keeps what the caller put in it, unlike readDouble() and readPoint(), which zero their
// outputs first.
bool StringReader::readInt(const char* key, int& value) {
  if (FFailed) {
    value = 0;
    return false;
  }
  if (!expectKey(key)) return false;
  return parseInt(value);
}

bool StringReader::readDouble(const char* key, double& value) {
  value = 0.0;
  if (!expectKey(key)) return false;
  return parseDouble(value);
}

// Stops at the first bad number: if the third one is unreadable, x and y hold their values and z
// stays 0.
bool StringReader::readPoint(const char* key, double& x, double& y, double& z) {
  x = y = z = 0.0;
  if (!expectKey(key)) return false;
  return parseDouble(x) && parseDouble(y) && parseDouble(z);
}

bool StringReader::readShape(const char* key, TopoDS_Shape& shape) {
  if (FFailed) return false;
  int length = 0;
  if (!readInt(key, length)) return false;
  if (length < 0) {
    FFailed = true;
    return false;
  }
  // The count ends its line; the BRep text starts on the next one.
  if (FPos < FText.size() && FText[FPos] == '\r' && FPos + 1 < FText.size() && FText[FPos + 1] == '\n') ++FPos;
  // Exactly one line break is skipped, either "\n" or "\r\n", because the byte count starts right
  // after it. Skipping white space in general could eat into the BRep text and shift its end.
  if (FPos < FText.size() && FText[FPos] == '\n') ++FPos;
  // Comparing with the remaining size avoids adding length to FPos; the subtraction cannot wrap,
  // as FPos is at most the text size. The check also stops substr from quietly returning a shorter
  // text.
  if (FText.size() - FPos < static_cast<std::size_t>(length)) {
    FFailed = true;
    return false;
  }
  const std::string brep = FText.substr(FPos, static_cast<std::size_t>(length));
  FPos += static_cast<std::size_t>(length);
  if (!readBRepText(brep, shape)) {
    FFailed = true;
    return false;
  }
  return true;
}

bool StringReader::readWord(std::string& word) {
  if (FFailed) return false;
  if (!nextToken(word)) {
    FFailed = true;
    return false;
  }
  return true;
}

// Reads the record into a temporary object just to move the position past it. Types other than 2,
// 3 and 5 fail the reader, since the extent of their record is not known here.
bool StringReader::skipCurveRecord() {
  int type = 0;
  if (!readInt(keys::ObjectType, type)) return false;
  switch (type) {
    case 2: {
      WLine line;
      return line.readFields(*this);
    }
    case 3: {
      WCircle circle;
      return circle.readFields(*this);
    }
    case 5: {
      WGenericCurve curve;
      return curve.readFields(*this);
    }
    default: FFailed = true; return false;
  }
}

bool StringReader::skipPolyCurveRecord() {
  int type = 0, status = 0;
  if (!readInt(keys::ObjectType, type) || !readInt(keys::Status, status)) return false;
  // A record whose status is not 1 ends after the status, so there is nothing more to skip.
  if (status != 1) return true;
  double x = 0, y = 0, z = 0;
  int count = 0;
  // The point is stored under the same key as the status, so Status is expected twice in a row.
  if (!readPoint(keys::Status, x, y, z) || !readInt(keys::NrCurves, count)) return false;
  for (int i = 0; i < count; ++i)
    if (!skipCurveRecord()) return false;
  TopoDS_Shape shape;
  // The shape is read and dropped, but it must still be readable or the whole record fails.
  return readShape(keys::OCCObject, shape);
}

// ---- version-1 converters ----

namespace text_form_detail {

// Reads "NumberOfAxisDefintions" and that many definitions and writes them back; false when any
// part cannot be read.
bool copyAxisDefinitions(StringReader& reader, StringWriter& writer) {
  // All definitions are read before the first is written, so a failure adds nothing to the writer.
  // A count of 0 is valid and writes only the count line.
  int count = 0;
  if (!reader.readInt(keys::NumberOfAxisDefintions, count) || count < 0) return false;
  std::vector<std::unique_ptr<LocalAxisDefinition>> definitions;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<LocalAxisDefinition> definition(readAxisDefinition(reader));
    if (!definition || reader.hasFailed()) return false;
    definitions.push_back(std::move(definition));
  }
  writer.writeInt(keys::NumberOfAxisDefintions, count);
  for (const auto& definition : definitions) definition->write(writer);
  return true;
}

// Opens an old text and writes the common head of the new one; false when the head cannot be read.
bool startConversion(StringReader& reader, StringWriter& writer, int objectType, int& status) {
  // The old type is read only to get past it; the caller's objectType is written instead. The
  // version line was already consumed by the reader's constructor. The caller receives status so
  // that it can stop after the head when it is not 1.
  int oldType = 0;
  if (!reader.readInt(keys::ObjectType, oldType) || !reader.readInt(keys::Status, status)) return false;
  writer.writeInt(keys::Version, 2);
  writer.writeInt(keys::ObjectType, objectType);
  writer.writeInt(keys::Status, status);
  return true;
}

// A count of zero or less skips nothing and succeeds.
bool skipCurveRecords(StringReader& reader, int count) {
  for (int i = 0; i < count; ++i)
    if (!reader.skipCurveRecord()) return false;
  return true;
}

gp_Dir normalised(double x, double y, double z) {
  gp_Dir direction;
  direction.SetCoord(x, y, z);  // raises "gp_Dir::SetCoord() - input vector has zero norm"
  return direction;
}

}  // namespace text_form_detail

// Version 1 has a single Radius, which becomes BaseRadius with a TopRadius of 0. For example,
// Radius 3 is written as BaseRadius 3 and TopRadius 0. The shape and the axis definitions are
// carried over.
std::string convertConeTextV1(const std::string& text) {
  StringReader reader(text);
  StringWriter writer;
  int status = 0;
  if (!text_form_detail::startConversion(reader, writer, 24, status)) return {};
  if (status != 1) return writer.getText();
  double radius = 0, height = 0, ox = 0, oy = 0, oz = 0, dx = 0, dy = 0, dz = 0, xx = 0, xy = 0, xz = 0;
  TopoDS_Shape shape;
  if (!reader.readDouble(keys::Radius, radius) || !reader.readDouble(keys::Height, height) ||
      !reader.readPoint(keys::Origin, ox, oy, oz) || !reader.readPoint(keys::Direction, dx, dy, dz) ||
      !reader.readPoint(keys::DirectionX, xx, xy, xz) || !reader.readShape(keys::OCCObject, shape))
    return {};
  // Directions are scaled to unit length, so (0, 0, 2) is written as (0, 0, 1). A zero vector
  // raises an exception here instead of giving an empty text.
  const gp_Dir direction = text_form_detail::normalised(dx, dy, dz);
  const gp_Dir directionX = text_form_detail::normalised(xx, xy, xz);
  writer.writeDouble(keys::BaseRadius, radius);
  writer.writeDouble(keys::TopRadius, 0.0);
  writer.writeDouble(keys::Height, height);
  writer.writePoint(keys::Origin, ox, oy, oz);
  writer.writePoint(keys::Direction, direction.X(), direction.Y(), direction.Z());
  writer.writePoint(keys::DirectionX, directionX.X(), directionX.Y(), directionX.Z());
  writer.writeShape(keys::OCCObject, shape);
  if (!text_form_detail::copyAxisDefinitions(reader, writer)) return {};
  return writer.getText();
}

// The curve records are skipped and not written; the new text keeps only the shape and the axis
// definitions.
std::string convertPolygonTextV1(const std::string& text) {
  StringReader reader(text);
  StringWriter writer;
  int status = 0;
  if (!text_form_detail::startConversion(reader, writer, 15, status)) return {};
  if (status != 1) return writer.getText();
  int curveCount = 0;
  if (!reader.readInt(keys::NrCurves, curveCount) || !text_form_detail::skipCurveRecords(reader, curveCount)) return {};
  TopoDS_Shape shape;
  if (!reader.readShape(keys::OCCObject, shape)) return {};
  writer.writeShape(keys::OCCObject, shape);
  if (!text_form_detail::copyAxisDefinitions(reader, writer)) return {};
  return writer.getText();
}

std::string convertPolyCurveSurfaceTextV1(const std::string& text) {
  StringReader reader(text);
  StringWriter writer;
  int status = 0;
  if (!text_form_detail::startConversion(reader, writer, 16, status)) return {};
  if (status != 1) return writer.getText();
  int curveCount = 0;
  if (!reader.readInt(keys::NrCurves, curveCount)) return {};
  // The hole count is present only when there are curves. Reading it without this test would meet
  // the shape's key instead and fail the conversion.
  if (curveCount > 0) {
    int holeCount = 0;
    if (!text_form_detail::skipCurveRecords(reader, curveCount) || !reader.readInt(keys::NrHoles, holeCount)) return {};
    for (int i = 0; i < holeCount; ++i)
      if (!reader.skipPolyCurveRecord()) return {};
  }
  TopoDS_Shape shape;
  if (!reader.readShape(keys::OCCObject, shape)) return {};
  writer.writeShape(keys::OCCObject, shape);
  if (!text_form_detail::copyAxisDefinitions(reader, writer)) return {};
  return writer.getText();
}

// Here the point and the curves are dropped and only the shape is kept. Unlike the other
// converters, this one neither reads nor writes axis definitions.
std::string convertPolyCurveTextV1(const std::string& text) {
  StringReader reader(text);
  StringWriter writer;
  int status = 0;
  if (!text_form_detail::startConversion(reader, writer, 6, status)) return {};
  if (status != 1) return writer.getText();
  double x = 0, y = 0, z = 0;
  int curveCount = 0;
  if (!reader.readPoint(keys::Status, x, y, z) || !reader.readInt(keys::NrCurves, curveCount) ||
      !text_form_detail::skipCurveRecords(reader, curveCount))
    return {};
  TopoDS_Shape shape;
  if (!reader.readShape(keys::OCCObject, shape)) return {};
  writer.writeShape(keys::OCCObject, shape);
  return writer.getText();
}

// Returns 0 for a null text as well as for one without a supported version line, so 0 means
// unreadable.
int readTextVersion(const char* text) {
  if (text == nullptr) return 0;
  StringReader reader(text);
  return reader.hasFailed() ? 0 : reader.getVersion();
}

bool copyTextToBuffer(const std::string& text, char* buffer, int& size) {
  const std::size_t length = text.size();
  const bool fits = buffer != nullptr && size >= 0 && static_cast<std::size_t>(size) >= length;
  // size is an input and an output: it is overwritten with the text length whether or not the copy
  // takes place, so fits has to be worked out before this line. Lengths above INT_MAX are reported
  // as INT_MAX.
  size = length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
  if (!fits) return false;
  std::memcpy(buffer, text.c_str(), length + 1);
  return true;
}

// The whole token must be a number: "1.5" is accepted, "1.5mm" is not, and value is then left
// unchanged.
bool parseRealToken(const std::string& token, double& value) {
  return text_form_detail::parseNumber(token, value, std::chars_format::general);
}

}  // namespace qvx
