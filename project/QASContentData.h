// Content values: small trees of objects with named members, arrays, simple
// values and blobs of bytes, the form in which requests and replies of the
// scripting server and the records of the link with the input program travel
// (their JSON form is CSJSON.h).
//
// A simple value keeps its scalar as text; its type only records how the text
// was made, and any simple value can be read as any kind. An owning object or
// array frees its members; one created non-owning never does. Member names are
// compared exactly and are unique within one object. A member or item may hold
// no value (a JSON null read from text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/QASContentDataBase.h"
#include "runtime/Dictionary.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TStream;

#define QVX_SIMPLE_VALUE_TYPE(X) X(svtUndefined) X(svtBoolean) X(svtInteger) X(svtDouble) X(svtString) X(svtBytes)
QVX_ENUM(TSimpleValueType, std::uint8_t, QVX_SIMPLE_VALUE_TYPE)
#undef QVX_SIMPLE_VALUE_TYPE
using enum TSimpleValueType;

class TCDSimpleValue : public TQASContentData {
public:
  using TSimpleValueType = ::qvx::TSimpleValueType;

  TCDSimpleValue() = default;
  explicit TCDSimpleValue(bool AValue) { SetBooleanValue(AValue); }
  explicit TCDSimpleValue(std::int64_t AValue) { SetIntegerValue(AValue); }
  explicit TCDSimpleValue(double AValue) { SetDoubleValue(AValue); }
  explicit TCDSimpleValue(const std::vector<std::uint8_t>& AValue) { SetBytesValue(AValue); }
  explicit TCDSimpleValue(std::string AValue) { SetStringValue(std::move(AValue)); }
  std::string ClassName() const override { return "TCDSimpleValue"; }

  TSimpleValueType ValueType() const { return FValueType; }

  // "true" or "false".
  void SetBooleanValue(bool AValue);
  void SetIntegerValue(std::int64_t AValue);
  // "NaN", "Infinity", "-Infinity", else the full-precision invariant text.
  void SetDoubleValue(double AValue);
  void SetStringValue(std::string AValue);
  // Base64 in lines of 76 characters separated by CR LF.
  void SetBytesValue(const std::vector<std::uint8_t>& AValue);
  void SetValueUndefined(std::string AValue);

  // True exactly for the text "true" in any letter case.
  bool GetBooleanValue() const;
  // The text as an integer; 0 when it is none.
  std::int64_t GetIntegerValue() const;
  // "NaN", "Infinity" and "-Infinity" (exactly so), else the invariant number; 0 when it is none.
  double GetDoubleValue() const;
  // The text base64-decoded (blanks and line breaks skipped); EConvertError
  // "The text is not valid base64" for a text that is not.
  std::vector<std::uint8_t> GetBytesValue() const;
  // The stored text, whatever the type.
  const std::string& GetStringValue() const { return FString; }

  bool BooleanValue() const { return GetBooleanValue(); }
  std::int64_t IntegerValue() const { return GetIntegerValue(); }
  double DoubleValue() const { return GetDoubleValue(); }
  const std::string& StringValue() const { return FString; }

private:
  TSimpleValueType FValueType = svtUndefined;
  std::string FString;
};

class TCDArray;

class TCDObject : public TQASContentData {
public:
  using TQASContentDataDictionary = TDictionary<std::string, TQASContentData*>;

  explicit TCDObject(bool AOwns = true) : FOwns(AOwns) {}
  ~TCDObject() override;
  TCDObject(const TCDObject&) = delete;
  TCDObject& operator=(const TCDObject&) = delete;
  std::string ClassName() const override { return "TCDObject"; }

  bool OwnsObjects() const { return FOwns; }
  int Count() const { return FItems.Count(); }

  // Adds a member (AValue may be none). An owning object takes the value over,
  // also when the add fails: a present name raises EListError "Duplicates not
  // allowed" and the value is freed.
  void Add(const std::string& AName, TQASContentData* AValue);
  void AddBoolean(const std::string& AName, bool AValue);
  void AddInteger(const std::string& AName, std::int64_t AValue);
  void AddDouble(const std::string& AName, double AValue);
  void AddString(const std::string& AName, const std::string& AValue);
  // A new owning empty object (array), added and returned.
  TCDObject* AddCDObject(const std::string& AName);
  TCDArray* AddCDArray(const std::string& AName);

  // The member's value; EListError "Key named %s is not present in object %s."
  // for a missing name.
  TQASContentData* GetItem(const std::string& AName) const;
  // The member's value read as that kind when it is a simple value, else the
  // default; a missing name raises as GetItem.
  bool GetBoolean(const std::string& AName, bool ADefault) const;
  std::int64_t GetInteger(const std::string& AName, std::int64_t ADefault) const;
  double GetDouble(const std::string& AName, double ADefault) const;
  std::string GetString(const std::string& AName, const std::string& ADefault) const;
  // The member as an object (array): none for no value; EInvalidCast "Invalid
  // class typecast" for another kind.
  TCDObject* GetCDObject(const std::string& AName) const;
  TCDArray* GetCDArray(const std::string& AName) const;
  bool HasKey(const std::string& AName) const { return FItems.ContainsKey(AName); }
  // Removes the member (freeing its value when owning); nothing for an absent name.
  void RemoveKey(const std::string& AName);
  // Appends the member names, in the order the members were added.
  void GetKeys(std::vector<std::string>& AKeys) const;

private:
  const TCDSimpleValue* simpleValueOf(const std::string& AName) const;

  TQASContentDataDictionary FItems;
  bool FOwns = true;
};

class TCDArray : public TQASContentData {
public:
  explicit TCDArray(bool AOwns = true) : FOwns(AOwns) {}
  ~TCDArray() override;
  TCDArray(const TCDArray&) = delete;
  TCDArray& operator=(const TCDArray&) = delete;
  std::string ClassName() const override { return "TCDArray"; }

  bool OwnsObjects() const { return FOwns; }
  // Appends (AValue may be none); the new index. An owning array takes it over.
  int Add(TQASContentData* AValue);
  void AddObjects(const std::vector<TQASContentData*>& AValues);
  int AddSimpleValue(std::int64_t AValue);
  int AddSimpleValue(bool AValue);
  int AddSimpleValue(const std::string& AValue);
  int AddSimpleValue(double AValue);
  int Count() const { return static_cast<int>(FItems.size()); }
  // EArgumentOutOfRangeException "Argument out of range" outside 0..Count-1.
  TQASContentData* GetItem(int AIndex) const;

private:
  std::vector<TQASContentData*> FItems;
  bool FOwns = true;
};

class TCDBinaryContent : public TQASContentData {
public:
  TCDBinaryContent(std::string AContentType, std::vector<std::uint8_t> ABytes)
      : FBytes(std::move(ABytes)), FContentType(std::move(AContentType)) {}
  // The whole stream from its start; its position is restored afterwards.
  TCDBinaryContent(std::string AContentType, TStream& AStream);
  std::string ClassName() const override { return "TCDBinaryContent"; }

  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  const std::string& ContentType() const { return FContentType; }
  void SetBytesWithStream(TStream& AStream);

private:
  std::vector<std::uint8_t> FBytes;
  std::string FContentType;
};

}  // namespace qvx
