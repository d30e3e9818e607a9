// The common ground of the mesh loaders: the steps that the mesh file loader
// shares with the mesh loaders of the result files.
#pragma once

#include "loaders/BaseLoader.h"

namespace qvx {

class TBaseMeshLoader : public TBaseLoader {
public:
  using TBaseLoader::TBaseLoader;

  // The optional integer block CONTRAC: every value above 0 is appended to the
  // model's contraction nodes.
  void LoadContractionNodes();
};

}  // namespace qvx
