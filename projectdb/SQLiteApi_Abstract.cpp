#include "projectdb/SQLiteApi_Abstract.h"

namespace qvx {

std::string TSQLiteApi_Abstract::DoGetResultVariableDescription(TProjectDB::TResultVariable AVariable) {
  return TProjectDB::GetResultVariableName(AVariable);
}

TDBId TSQLiteApi_Abstract::DoGetMaterialId(const std::string&) { throw EAbstractError("Abstract Error"); }

}  // namespace qvx
