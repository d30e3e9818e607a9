#include "projectdb/SQLiteApi_Abstract.h"

#include "platform/tabulon/TabulonApi.h"

namespace qvx {

namespace sqlite_api_abstract {

// SQLite's result codes of a damaged file, as the library hands them on.
constexpr std::int32_t SqliteCorrupt = 11;
constexpr std::int32_t SqliteNotADatabase = 26;

}  // namespace sqlite_api_abstract

bool ESQLiteApi::IsDamage() const noexcept {
  using namespace sqlite_api_abstract;
  return FStatus == SqliteCorrupt || FStatus == SqliteNotADatabase || FStatus == TABULON_CORRUPT_ROW;
}

std::string TSQLiteApi_Abstract::DoGetResultVariableDescription(TProjectDB::TResultVariable AVariable) {
  return TProjectDB::GetResultVariableName(AVariable);
}

TDBId TSQLiteApi_Abstract::DoGetMaterialId(const std::string&) { throw EAbstractError("Abstract Error"); }

}  // namespace qvx
