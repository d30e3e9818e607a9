/*
 * Turns the bytes of a JSON text into one flat point list in which a separator follows the points
 * of an object. ImportBytes first recodes the bytes as UTF-8, then builds the value tree under a
 * depth limit, and only then hands the tree to TReader, which appends points and error lines
 * straight into the importer. Points, error text and object count live in the importer and are not
 * reset, so a second import adds to the first and an earlier error keeps the result false. Content
 * problems become error lines, while file errors and an out-of-range "segments" leave as
 * exceptions.
 */
#include "features/forces/CenterlineImporter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

namespace centerline_importer {

using TJson = nlohmann::json;

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double FullTurn = 6.283185307179586;
// In radians: a sweep no larger than this counts as zero, so angles that differ only by rounding
// still give the full ellipse.
constexpr double AngleTolerance = 1e-12;

// The text as the parser reads it: one character a byte (bytes from 128 on as
// the characters of those numbers, in UTF-8), after a UTF-8 mark; UTF-16 LE
// after its mark, its units below 256 as those characters, the others as "?".
std::string TextOf(std::string_view ABytes) {
  std::string text;
  text.reserve(ABytes.size());
  const auto add = [&](unsigned AChar) {
    if (AChar < 0x80) {
      text += static_cast<char>(AChar);
    } else if (AChar < 0x100) {
      // Two-byte UTF-8, enough for characters below 256: 0xE9 becomes 0xC3 0xA9. Since raw high
      // bytes never pass through, the parser cannot reject the text for malformed UTF-8.
      text += static_cast<char>(0xC0 | AChar >> 6);
      text += static_cast<char>(0x80 | (AChar & 0x3F));
    } else {
      text += '?';
    }
  };
  if (ABytes.size() >= 2 && static_cast<unsigned char>(ABytes[0]) == 0xFF &&
      static_cast<unsigned char>(ABytes[1]) == 0xFE) {
    // Starts behind the mark and takes whole units only, so an odd last byte is dropped. A
    // surrogate pair gives two "?".
    for (std::size_t i = 2; i + 1 < ABytes.size(); i += 2)
      add(static_cast<unsigned char>(ABytes[i]) | static_cast<unsigned>(static_cast<unsigned char>(ABytes[i + 1]))
                                                      << 8);
    return text;
  }
  if (ABytes.size() >= 3 && ABytes.substr(0, 3) == "\xEF\xBB\xBF") ABytes.remove_prefix(3);
  for (const char c : ABytes) add(static_cast<unsigned char>(c));
  return text;
}

// The kind number of a value that is no container.
int KindOf(const TJson& AValue) {
  switch (AValue.type()) {
    case TJson::value_t::null: return 0;
    case TJson::value_t::boolean: return 1;
    case TJson::value_t::number_float: return 2;
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned: return 4;
    case TJson::value_t::string: return 7;
    default: return 0;
  }
}

// A value as a real number: 0 for none and for what is no number.
double RealOf(const TJson* AValue) {
  // Text is not converted: a coordinate written as "5" in quotes reads as 0.
  if (!AValue) return 0;
  if (AValue->is_number()) return AValue->get<double>();
  if (AValue->is_boolean()) return AValue->get<bool>() ? 1 : 0;
  return 0;
}

// The pointer leads into the tree, so it holds only as long as the root in ImportBytes lives and
// stays unchanged.
const TJson* Member(const TJson& AObject, const char* AName) {
  const auto found = AObject.find(AName);
  return found == AObject.end() ? nullptr : &*found;
}

const TJson* Element(const TJson& AArray, std::size_t AIndex) {
  return AIndex < AArray.size() ? &AArray[AIndex] : nullptr;
}

// "type" as lower-case text: a number or Boolean as its JSON text, none as the
// empty text; nothing for an array or object, which is never written out (a
// crafted one may nest as deep as the file allows).
std::optional<std::string> LowerCaseType(const TJson& AObject) {
  const TJson* type = Member(AObject, "type");
  if (type && type->is_structured()) return std::nullopt;
  // A missing or null "type" gives the empty text, which Object then reports as an unsupported
  // type.
  std::string text = !type || type->is_null() ? "" : type->is_string() ? type->get<std::string>() : type->dump();
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The tree builder of the library, refusing arrays and objects nested deeper
// than TCenterlineImporter::MaxDepth.
class TBoundedBuilder : public nlohmann::detail::json_sax_dom_parser<TJson> {
public:
  // With true, the base class throws on a syntax error, which ImportBytes catches.
  explicit TBoundedBuilder(TJson& ARoot) : json_sax_dom_parser(ARoot, true) {}

  // Hides the base's non-virtual method; the parser calls it because sax_parse is a template over
  // the builder's type. The depth is tested first, so a refused container is never built, and the
  // false result stops parsing.
  bool start_object(std::size_t ASize) { return open() && json_sax_dom_parser::start_object(ASize); }
  bool end_object() {
    --FDepth;
    return json_sax_dom_parser::end_object();
  }
  bool start_array(std::size_t ASize) { return open() && json_sax_dom_parser::start_array(ASize); }
  bool end_array() {
    --FDepth;
    return json_sax_dom_parser::end_array();
  }

  bool TooDeep() const { return FTooDeep; }

private:
  bool open() {
    // FDepth counts the containers now open: the 512th still opens, the 513th is refused.
    if (FDepth >= TCenterlineImporter::MaxDepth) {
      FTooDeep = true;
      return false;
    }
    ++FDepth;
    return true;
  }

  int FDepth = 0;
  bool FTooDeep = false;
};

// "segments" as a signed 32-bit number; ERangeError outside that range.
std::int64_t SegmentsOf(const TJson& AObject) {
  const TJson* value = Member(AObject, "segments");
  if (!value || !value->is_number()) return 0;
  // A double holds every 32-bit integer exactly, so the range test is exact where it matters.
  // Fractions are cut before it: 12.9 gives 12, and -0.5 gives 0.
  double number = 0;
  if (value->is_number_unsigned()) number = static_cast<double>(value->get<std::uint64_t>());
  else if (value->is_number_integer()) number = static_cast<double>(value->get<std::int64_t>());
  else number = std::trunc(value->get<double>());
  if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  return static_cast<std::int64_t>(number);
}

// Reads the values of one file into an importer.
class TReader {
public:
  explicit TReader(TCenterlineImporter& AImporter) : FImporter(AImporter) {}

  // The containers in file order, arrays walked with a stack of their own.
  void Read(const TJson& ARoot) {
    // Holds each open array with the index of its next element. [A, [B, C], D] is read as A, B, C,
    // D without recursion.
    std::vector<std::pair<const TJson*, std::size_t>> arrays;
    const auto visit = [&](const TJson& AValue) {
      if (AValue.is_object()) Object(AValue);
      else if (AValue.is_array()) arrays.emplace_back(&AValue, 0);
      else FImporter.AddError(Format(TranslateText("Unsupported container-type: %d. Skipping."), {KindOf(AValue)}));
    };
    visit(ARoot);
    while (!arrays.empty()) {
      auto& [array, next] = arrays.back();
      if (next >= array->size()) {
        arrays.pop_back();
        continue;
      }
      // The index must advance before the call: visit may grow the vector, after which the
      // references array and next are no longer valid. They are fetched anew in the next round.
      visit((*array)[next++]);
    }
  }

private:
  void Object(const TJson& AObject) {
    // Counted from 1 and before any check, so skipped objects keep their number in the messages.
    // The count runs on across imports of the same importer.
    const int number = ++FImporter.FObjects;
    const std::optional<std::string> type = LowerCaseType(AObject);
    if (!type)
      FImporter.AddError(Format(TranslateText("Object %d has a \"type\" that is no text. Skipping."), {number}));
    else if (*type == "polyline") Polyline(AObject, number);
    else if (*type == "arc") Arc(AObject, number);
    else FImporter.AddError(Format(TranslateText("Unsupported object-type: %s. Skipping."), {*type}));
    // Added for skipped objects too, so separators stay in step with the object numbers unless
    // SegmentsOf throws.
    FImporter.FPoints.push_back(TCenterlineImporter::SeparatorPoint());
  }

  void Polyline(const TJson& AObject, int ANumber) {
    const TJson* points = Member(AObject, "points");
    if (!points || !points->is_array()) {
      FImporter.AddError(Format(TranslateText("Object %d (polyline) has no \"points\" array. Skipping."), {ANumber}));
      return;
    }
    // All points are checked before the first is appended, so a bad one leaves no partial polyline
    // behind.
    for (std::size_t i = 0; i < points->size(); ++i)
      if (!(*points)[i].is_array()) {
        FImporter.AddError(Format(TranslateText("Object %d (polyline): point %d is no array. Skipping."),
                                  {ANumber, static_cast<std::int64_t>(i + 1)}));
        return;
      }
    for (const TJson& point : *points)
      FImporter.FPoints.push_back({RealOf(Element(point, 0)), RealOf(Element(point, 1)), 0.0});
  }

  void Arc(const TJson& AObject, int ANumber) {
    const TJson* origin = Member(AObject, "origin");
    if (!origin || !origin->is_array()) {
      FImporter.AddError(Format(TranslateText("Object %d (arc) has no \"origin\" array. Skipping."), {ANumber}));
      return;
    }
    const std::int64_t segments = SegmentsOf(AObject);
    // A negative count adds neither points nor an error line; zero is reported.
    if (segments < 0) return;
    if (segments == 0) {
      FImporter.AddError(Format(TranslateText("Object %d (arc) has no segments. Skipping."), {ANumber}));
      return;
    }
    if (segments > TCenterlineImporter::MaxArcSegments) {
      FImporter.AddError(Format(TranslateText("Object %d (arc) has %d segments, more than %d. Skipping."),
                                {ANumber, segments, TCenterlineImporter::MaxArcSegments}));
      return;
    }
    // An arc of n chords has n + 1 points. Of arcs with 100000 segments, 99 fit (9900099 points)
    // and the next would reach 10000100. A refused arc uses up nothing, so a smaller one after it
    // may still fit.
    if (FArcPoints + segments + 1 > TCenterlineImporter::MaxArcPoints) {
      FImporter.AddError(Format(TranslateText("Object %d (arc) would make the arcs' points more than %d. Skipping."),
                                {ANumber, TCenterlineImporter::MaxArcPoints}));
      return;
    }
    FArcPoints += segments + 1;
    const double x0 = RealOf(Element(*origin, 0)), y0 = RealOf(Element(*origin, 1));
    const double radius0 = RealOf(Member(AObject, "radius0")), radius1 = RealOf(Member(AObject, "radius1"));
    const double a0 = RealOf(Member(AObject, "startangle")) * DegreesToRadians;
    // From 350 to 10 degrees, the stop becomes 370 below and the arc sweeps 20 degrees.
    double a1 = RealOf(Member(AObject, "stopangle")) * DegreesToRadians;
    // Always towards increasing angles; equal angles make the full ellipse.
    if (!(a1 - a0 > AngleTolerance)) a1 += FullTurn;
    for (std::int64_t i = 0; i <= segments; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(segments);
      // Weighting both ends, rather than adding up steps, makes the first and last angles exactly
      // a0 and a1. Four segments from 0 to 360 degrees give 0, 90, 180, 270 and 360, so a closed
      // ellipse repeats its first point up to rounding.
      const double angle = (1 - t) * a0 + t * a1;
      FImporter.FPoints.push_back({radius0 * std::cos(angle) + x0, radius1 * std::sin(angle) + y0, 0.0});
    }
  }

  TCenterlineImporter& FImporter;
  // Belongs to the reader, so the limit on arc points starts afresh with each import.
  std::int64_t FArcPoints = 0;
};

}  // namespace centerline_importer

TQvxPointRec TCenterlineImporter::SeparatorPoint() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan};
}

bool TCenterlineImporter::IsSeparator(const TQvxPointRec& APoint) {
  // NaN is unequal even to itself, so comparing with SeparatorPoint() would never match. Read
  // points have Z = 0 and cannot be mistaken for a separator.
  return std::isnan(APoint.X) && std::isnan(APoint.Y) && std::isnan(APoint.Z);
}

void TCenterlineImporter::AddError(const std::string& AMessage) { FErrorMessage += "\r\n" + AMessage; }

bool TCenterlineImporter::Import(const std::string& AFileName) {
  TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  // An empty file skips the read and is then reported by ImportBytes as unparsable.
  if (!bytes.empty()) file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return ImportBytes(bytes);
}

bool TCenterlineImporter::ImportBytes(std::string_view ABytes) {
  using centerline_importer::TJson;
  const std::string text = centerline_importer::TextOf(ABytes);
  TJson root;
  bool tooDeep = false;
  try {
    // The first complete value (not strict about what follows it, which is not read).
    centerline_importer::TBoundedBuilder builder(root);
    const bool parsed = TJson::sax_parse(text.begin(), text.end(), &builder, TJson::input_format_t::json, false);
    // Copied out because the builder is gone once the handler runs. After a syntax error this line
    // is not reached and the flag stays false, which selects the general message.
    tooDeep = builder.TooDeep();
    if (!parsed) throw std::runtime_error("no value");
  } catch (const std::exception&) {
    AddError(tooDeep ? Format(TranslateText("Unable to parse centerline-file: its values nest deeper than %d levels."),
                              {MaxDepth})
                     : TranslateText("Unable to parse centerline-file."));
    return FErrorMessage.empty();
  }
  // Outside the try block, so ERangeError reaches the caller; points of objects read before it
  // stay in the list.
  centerline_importer::TReader(*this).Read(root);
  return FErrorMessage.empty();
}

}  // namespace qvx
