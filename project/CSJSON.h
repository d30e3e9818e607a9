// Serializers of content values (QASContentData.h), used through their class
// references only, and the registry that finds one for a content type. TCSJSON
// writes and reads JSON.
//
// Written JSON is pure ASCII: strings escape \b \t \n \f \r \" \\ and \/, every
// other character below 32 and from 128 on as \u with lower-case hexadecimal
// digits (UTF-16 units); doubles are written in the shortest general form of at
// most 15 significant digits, NaN and the infinities as the bare tokens NaN,
// Infinity and -Infinity; an object's members each start a line indented by
// one blank per level, an array lists its elements on one line after a line
// break.
//
// Reading parses standard JSON. A stream that starts with the UTF-16
// little-endian byte-order mark is read as UTF-16; a UTF-8 mark is skipped; a
// text that is not UTF-8 is read one byte per character. Unreadable text raises
// ECSJSONError; nesting deeper than 512 levels is refused the same way.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"
#include "project/QASContentData.h"

namespace qvx {

class TStream;

QVX_DECLARE_EXCEPTION(ECSJSONError, Exception);
// A text of more values than the reader was allowed to make.
QVX_DECLARE_EXCEPTION(ECSJSONTooManyValues, ECSJSONError);

class TQASContentSerializer : public ClassInfo {
public:
  static const TQASContentSerializer& StaticClassType();

  // "application".
  virtual std::string SupportedTypeCategory() const { return "application"; }
  // Abstract here (EAbstractError "Abstract Error"), as are the two stream operations.
  virtual std::string SupportedTypeType() const;
  virtual void ContentDataToStream(const TQASContentData* AContent, TStream& AStream) const;
  virtual std::unique_ptr<TQASContentData> CreateContentDataFromStream(TStream& AStream) const;
  virtual std::unique_ptr<TQASContentData> CreateContentDataFromFile(const std::string& AFileName) const;
  virtual std::unique_ptr<TQASContentData> CreateContentDataFromString(const std::string& AText) const;
  // The lines joined with line breaks.
  virtual std::unique_ptr<TQASContentData> CreateContentDataFromStringList(
      const std::vector<std::string>& ALines) const;

  // Category, "/" (for a category), type: "application/json".
  std::string SupportedType() const;
  std::string ContentDataToString(const TQASContentData* AContent) const;
  void ContentDataToFile(const std::string& AFileName, const TQASContentData* AContent) const;
  void RegisterSelf() const;
  void UnregisterSelf() const;

protected:
  using ClassInfo::ClassInfo;
};

using TQASContentSerializerClass = const TQASContentSerializer*;

class TCSJSON : public TQASContentSerializer {
public:
  using inherited = TQASContentSerializer;
  static const TCSJSON& StaticClassType();

  std::string SupportedTypeType() const override { return "json"; }
  // "Unexpected value type: %d" for a simple value of no known type and
  // "Unexpected content type: %s" for a content class it does not know.
  void ContentDataToStream(const TQASContentData* AContent, TStream& AStream) const override;
  // Null gives none.
  std::unique_ptr<TQASContentData> CreateContentDataFromStream(TStream& AStream) const override;
  // The text read as a stream is; a text of more than AMaxValues values
  // (objects, arrays and simple values together) raises ECSJSONTooManyValues
  // as soon as the reader comes to the first value beyond, so that what a
  // short text of many values would build (some fifty times its length) is
  // never built.
  std::unique_ptr<TQASContentData> CreateContentDataFromText(std::string_view AText, std::size_t AMaxValues) const;

protected:
  using TQASContentSerializer::TQASContentSerializer;
};

class TQASContentSerializerRegistry {
public:
  // Appends unless listed.
  static void Add(TQASContentSerializerClass AClass);
  static void Remove(TQASContentSerializerClass AClass);
  // Once: Exception "Cannot reassign default serializer" for a second default.
  static void SetDefaultSerializer(TQASContentSerializerClass AClass);
  static TQASContentSerializerClass GetDefaultSerializer();
  // The listed serializer whose type equals the content type (trimmed, any
  // letter case); else the last whose type name ends it ("text/x-json" is
  // JSON); else the default when allowed, or none.
  static TQASContentSerializerClass GetSerializerFor(const std::string& AContentType, bool AAllowDefault);
  // The first content type a listed serializer takes, else the default.
  static TQASContentSerializerClass GetBestSerializerFor(const std::vector<std::string>& AContentTypes);
  // Unit end: no list, no default.
  static void Clear();
};

// Unit start: TCSJSON becomes the default serializer (it is not listed).
void InitializeCSJSON();
void FinalizeCSJSON();

}  // namespace qvx
