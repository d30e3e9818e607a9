// The state parameters the soil models of a project declare, with their local
// and global numbers and names. The data model owns the declarations.
#pragma once

namespace qvx {

class TStateParameterDeclarations {
public:
  TStateParameterDeclarations() = default;
  TStateParameterDeclarations(const TStateParameterDeclarations&) = delete;
  TStateParameterDeclarations& operator=(const TStateParameterDeclarations&) = delete;
};

}  // namespace qvx
