// Building, copying, reading, comparing and streaming variant records and their
// arrays (TConstArray). Records hold their values by value, so a copy owns what it
// holds and releasing a record only clears it; the operations keep the names the
// rest of the program calls.
//
// Sorting: CompareVarRecs compares doubles with a tolerance, which is no strict
// weak ordering (a ≈ b and b ≈ c do not give a ≈ c); never pass it to std::sort.
// CompareVarRecsForSort orders the same way but compares doubles exactly, so
// it is a valid sort order whose result is also sorted under CompareVarRecs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/Exceptions.h"
#include "runtime/VarRec.h"

namespace qvx {

class TStream;

QVX_DECLARE_EXCEPTION(EVarRec, Exception);

// Construction.
TVarRec VarRecFromBoolean(bool AValue);
TVarRec VarRecFromInteger(std::int32_t AValue);
TVarRec VarRecFromDouble(double AValue);
TVarRec VarRecFromString(const std::string& AValue);
TVarRec VarRecFromObject(TObject* AObject);  // the object is not owned

// Arrays.
void AppendVarRec(const TVarRec& AVarRec, TConstArray& AArray);
void AppendBooleanToConstArray(bool AValue, TConstArray& AArray);
void AppendIntegerToConstArray(std::int32_t AValue, TConstArray& AArray);
void AppendDoubleToConstArray(double AValue, TConstArray& AArray);
void AppendStringToConstArray(const std::string& AValue, TConstArray& AArray);
void AppendObjectToConstArray(TObject* AValue, TConstArray& AArray);
TConstArray CopyConstArray(std::span<const TVarRec> AValues);
void FinalizeVarRecArray(TConstArray& AArray);
void ClearConstArray(TConstArray& AArray);

// Copy and release.
TVarRec CopyVarRec(const TVarRec& ASource);
// Releases what the record holds and leaves it cleared (the integer 0).
void FinalizeVarRec(TVarRec& AVarRec);

// Typed access; each raises EVarRec when the kind does not match.
bool VarRecAsBoolean(const TVarRec& AVarRec);          // "Could not retrieve Boolean from TVarRec"
std::int32_t VarRecAsInteger(const TVarRec& AVarRec);  // "Could not retrieve Integer from TVarRec"
double VarRecAsExtended(const TVarRec& AVarRec);       // "Could not retrieve Extended from TVarRec"
TObject* VarRecAsObject(const TVarRec& AVarRec);       // "Could not retrieve TObject from TVarRec"
// vkWideString and vkUnicodeString give their text; any other kind raises
// "Could not retrieve String from TVarRec" when `AStrict`, else gives "".
std::string VarRecAsString(const TVarRec& AVarRec, bool AStrict = true);

// Same kind and equal value: texts exactly, doubles exactly (a NaN equals nothing),
// references by identity, character pointers by their first character.
bool VarRecEquals(const TVarRec& ALeft, const TVarRec& ARight);

// Three-way comparison as the values of kind AVType: a record of another kind
// orders before one of that kind, two such records are equal. Doubles count as
// equal within max(1e-12, 1e-12 × the smaller magnitude); texts compare ordinally
// by UTF-16 code units, case-sensitively; objects by address, nil first.
// Raises EVarRec for short strings and EConvertError for kinds it does not compare.
int CompareVarRecValues(const TVarRec& ALeft, const TVarRec& ARight, TVarRecKind AVType);
// CompareVarRecValues with the smaller of the two kind codes.
int CompareVarRecs(const TVarRec& ALeft, const TVarRec& ARight);
// A strict weak ordering for sorting (see the top of this file).
int CompareVarRecsForSort(const TVarRec& ALeft, const TVarRec& ARight);

// Writes the value's bytes (for value hashes): integers, Booleans and characters
// in their own width, doubles, currency and 64-bit integers as their 8 bytes,
// references as 8 bytes, texts as a 32-bit count of UTF-16 units and the units.
// Raises EConvertError for other kinds.
void AppendVarRecValueToStream(const TVarRec& AVarRec, TStream& AStream);

}  // namespace qvx
