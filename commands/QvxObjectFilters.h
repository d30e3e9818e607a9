// Filters that select objects by a text: by object type ("Plate"), by an
// intrinsic property reached through a dotted path and compared with a value
// ("Material.Colour = 255", "Thickness < 0.5"), or by a metadata key
// ("Metadata.Origin = import"). Every registered filter class that accepts the
// text contributes one filter; an object passes when any of them matches.
//
//   auto filters = TQvxObjectFilterRegistry::MakeAndGetMatchingFilters("Thickness < 0.5");
//   if (filters->AnyFilterMatches(units, plate, nullptr)) ...
//
// Parsing never raises and matching raises nothing: a text no class accepts
// gives an empty list, which matches nothing, and values that do not convert
// count as no match.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TSystemOfUnits;

// "<=" and ">=" follow the four first comparisons, so their ordinals stay.
#define QVX_FILTER_COMPARISON(X) X(fcEqual) X(fcNotEqual) X(fcLess) X(fcGreater) X(fcLessOrEqual) X(fcGreaterOrEqual)
QVX_ENUM(TFilterComparison, std::uint8_t, QVX_FILTER_COMPARISON)
#undef QVX_FILTER_COMPARISON
using enum TFilterComparison;

using TIdentifiersArray = std::vector<std::string>;

class TQvxObjectFilter_Virtual {
public:
  virtual ~TQvxObjectFilter_Virtual() = default;
  // A hook the type and property filters ask first; true here.
  virtual bool AcceptsAdditionalObject(TObject* AAdditionalObject) const { return true; }
  virtual bool Matches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const = 0;
};

// The class-level side of a filter kind.
class TQvxObjectFilterClass {
public:
  virtual ~TQvxObjectFilterClass() = default;
  virtual std::string GetName() const = 0;
  // False with a translated error when the text is no filter of this kind.
  virtual bool Validate(const std::string& AFilterString, std::string& AError) const;
  virtual std::unique_ptr<TQvxObjectFilter_Virtual> Create(const std::string& AFilterString) const = 0;
};

// The outcome of reading "<path> <operator> <value>".
struct TParsedFilter {
  TIdentifiersArray Identifiers;
  TFilterComparison Comparison = fcEqual;
  std::string ReferenceValue;
  bool PathValid = false;
  bool HasOperator = false;
  bool Success() const { return PathValid && HasOperator; }
};
TParsedFilter ParseObjectFilter(const std::string& AFilterText);

class TOFByType : public TQvxObjectFilter_Virtual {
public:
  explicit TOFByType(const std::string& AFilterString);
  bool Matches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const override;
  static const TQvxObjectFilterClass& StaticClassType();

private:
  std::string FWantedTypeName;
};

class TOFByIntrProp : public TQvxObjectFilter_Virtual {
public:
  explicit TOFByIntrProp(const std::string& AFilterString);
  bool Matches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const override;
  // The object the value is read from: the object itself here.
  virtual TObject* GetObjectToCompare(TObject* AObject, TObject* AAdditionalObject) const { return AObject; }
  static const TQvxObjectFilterClass& StaticClassType();

private:
  TIdentifiersArray FWantedSubObjectIdentifiers;
  TFilterComparison FComparison = fcEqual;
  std::string FReferenceValue;
  // The reference value read once for every kind it is compared with.
  std::string FTrimmedReference;
  bool FHasFloatReference = false;
  double FFloatReference = 0;
  bool FHasIntegerReference = false;
  std::int64_t FIntegerReference = 0;
  int FBooleanReference = -1;  // -1: neither "True" nor "False"
};

class TOFByMetadata : public TQvxObjectFilter_Virtual {
public:
  explicit TOFByMetadata(const std::string& AFilterString);
  bool Matches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const override;
  static const TQvxObjectFilterClass& StaticClassType();

private:
  std::string FWantedKey;
  TFilterComparison FWantedComparison = fcEqual;
  std::string FWantedValue;
  bool FValid = false;
};

class TQvxObjectFilterList {
public:
  void Add(std::unique_ptr<TQvxObjectFilter_Virtual> AFilter) { FItems.push_back(std::move(AFilter)); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Stops at the first filter that matches; false for an empty list.
  bool AnyFilterMatches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const;
  int CountFilterMatches(const TSystemOfUnits* ASystemOfUnits, TObject* AObject, TObject* AAdditionalObject) const;

private:
  std::vector<std::unique_ptr<TQvxObjectFilter_Virtual>> FItems;
};

using TQvxObjectFilterClassList = std::vector<const TQvxObjectFilterClass*>;

// The program's filter classes (type, property, metadata after the start).
class TQvxObjectFilterRegistry {
public:
  // Re-adding moves a class to the end.
  static void Add(const TQvxObjectFilterClass* AClass);
  static void Remove(const TQvxObjectFilterClass* AClass);
  static int Count();
  static const TQvxObjectFilterClass* Item(int AIndex);
  static void Clear();
  // Every class whose Validate accepts the text, in registry order.
  static void GetMatchingFilterClasses(const std::string& AFilterText, TQvxObjectFilterClassList& ATargetList);
  static std::unique_ptr<TQvxObjectFilterList> MakeAndGetMatchingFilters(const std::string& AFilterText);
  static void MakeAndGetMatchingFilters(const std::string& AFilterText, TQvxObjectFilterList& ATargetList);
};

void RegisterObjectFilters();
void UnregisterObjectFilters();

}  // namespace qvx
