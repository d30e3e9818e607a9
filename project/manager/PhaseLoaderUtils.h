// Conversions the database phase loaders share.
#pragma once

#include "model/datamodel/StructureConnection.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

// The freedom a connection keeps per axis.
inline constexpr TConnectionFreedom cfFixed = 0;
inline constexpr TConnectionFreedom cfFree = 1;
inline constexpr TConnectionFreedom cfElastic = 2;
inline constexpr TConnectionFreedom cfElastoplastic = 3;

class TPhaseLoaderUtils {
public:
  TPhaseLoaderUtils() = delete;
  // The freedom of a stored constraint type: no constraint is free, rigid is
  // fixed, elastic and elastoplastic stay so. Any other type raises Exception
  // "Could not convert parameter type: %d" with its ordinal.
  static TConnectionFreedom ConvertToConnectionFreedom(TProjectDB::TSUFParameterType AParameterType);
};

}  // namespace qvx
