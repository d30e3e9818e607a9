// The contour-type tables: identifier texts, quantity kinds and parent vectors as
// constant data, captions and report-column names filled once in the
// user-interface language; the lookup by identifier text.
#include "project/GlobalDataModelDefinitions.h"

#include <iterator>

#include "core/Translate.h"

namespace qvx {

namespace global_data_model_contour_types {

// One row of the .inc table. The views must point at storage that lasts for the whole run, because
// the Identifiers table hands them on without copying the characters.
struct TContourTypeRow {
  std::string_view Identifier;
  std::string_view Caption;
  std::string_view ReportName;  // only where it differs from the caption
  bool Translate;
  TQuantityType_DataModel QuantityKind;
  TContourType Parent;
};

// AOrdinal and AName go unused in this expansion: a row is tied to its enumerator by position
// alone, so the checks further down must hold for a lookup by index to be right.
#define QVX_CONTOUR_TYPE(AOrdinal, AName, AIdentifier, ACaption, AReportName, ATranslate, AKind, AParent) \
  {AIdentifier, ACaption, AReportName, (ATranslate) != 0, TQuantityType_DataModel::AKind, TContourType::AParent},
constexpr TContourTypeRow Rows[] = {
#include "project/GlobalDataModelContourTypes.inc"
};
#undef QVX_CONTOUR_TYPE
// ContourTypeCount is a literal in the header, so a row added to the table also needs that number
// raised.
static_assert(std::size(Rows) == ContourTypeCount, "one row per contour type");

// The ordinal column repeats each row's position, so a row lost or doubled in the
// table stops the build.
#define QVX_CONTOUR_TYPE(AOrdinal, AName, ...)                               \
  static_assert(static_cast<std::size_t>(TContourType::AName) == (AOrdinal), \
                "contour type " #AName " is not at ordinal " #AOrdinal);
#include "project/GlobalDataModelContourTypes.inc"
#undef QVX_CONTOUR_TYPE

// Pulls one column out of Rows at compile time. The table's extra last entry is not filled and
// stays default-constructed; it answers out-of-range indices.
template <class T, class Field>
constexpr TContourTypeTable<T> MakeTable(Field AField) {
  TContourTypeTable<T> table;
  for (std::size_t i = 0; i < ContourTypeCount; ++i) table.Put(i, AField(Rows[i]));
  return table;
}

constexpr auto Identifiers = MakeTable<std::string_view>([](const TContourTypeRow& r) { return r.Identifier; });
constexpr auto QuantityKinds =
    MakeTable<TQuantityType_DataModel>([](const TContourTypeRow& r) { return r.QuantityKind; });
constexpr auto Parents = MakeTable<TContourType>([](const TContourTypeRow& r) { return r.Parent; });

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other source files. The writable reference is for the filling code; the public
// accessors return it as const.
TContourTypeTable<std::string>& Captions() {
  static TContourTypeTable<std::string> table;
  return table;
}

TContourTypeTable<std::string>& ReportNames() {
  static TContourTypeTable<std::string> table;
  return table;
}

// An empty text returns before the translator is asked, so a row without a text keeps an empty
// entry.
std::string Text(std::string_view AText, bool ATranslate) {
  if (AText.empty()) return {};
  return ATranslate ? TranslateText(AText) : std::string(AText);
}

}  // namespace global_data_model_contour_types

namespace global_data_model_detail {

// Takes no lock of its own: it relies on being run inside the call_once of
// InitializeGlobalDataModelTexts.
void FillContourTypeTexts() {
  using namespace global_data_model_contour_types;
  auto& captions = Captions();
  auto& reportNames = ReportNames();
  for (std::size_t i = 0; i < ContourTypeCount; ++i) {
    const auto& row = Rows[i];
    // The caption has to be stored first, since the next statement may read it back from the
    // table.
    captions.Put(i, Text(row.Caption, row.Translate));
    // The test looks at the untranslated column. The fallback copies the finished caption, which
    // is already translated where the row asks for it.
    reportNames.Put(i, row.ReportName.empty() ? captions[i] : Text(row.ReportName, row.Translate));
  }
}

}  // namespace global_data_model_detail

// Each call is a linear scan over the identifiers, so a caller with many texts to resolve pays for
// up to 754 comparisons per text.
TContourType ContourTypeFromIdentifier(std::string_view AText) {
  const long index = global_data_model_detail::FindIdentifier(global_data_model_contour_types::Identifiers, AText);
  return index < 0 ? TContourType::ctNone : static_cast<TContourType>(index);
}

// A value cast from a bad number does not read past the table: the index operator sends it to the
// spare entry, whose value is ordinal 0.
TContourType GetParentVectorContourType(TContourType AContourType) {
  return global_data_model_contour_types::Parents[AContourType];
}

const TContourTypeTable<std::string_view>& ContourTypeIdentifiers() {
  return global_data_model_contour_types::Identifiers;
}

const TContourTypeTable<std::string>& ContourTypeCaptions() { return global_data_model_contour_types::Captions(); }

const TContourTypeTable<std::string>& ContourTypeReportNames() {
  return global_data_model_contour_types::ReportNames();
}

const TContourTypeTable<TQuantityType_DataModel>& ContourTypeQuantityKinds() {
  return global_data_model_contour_types::QuantityKinds;
}

const TContourTypeTable<TContourType>& ParentVectorContourTypes() { return global_data_model_contour_types::Parents; }

}  // namespace qvx
