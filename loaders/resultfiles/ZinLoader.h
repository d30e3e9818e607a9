// TZinLoader: reads the general file of a 3D project kept in block files (.zin)
// into the general information before the mesh file is read: element and node
// counts, nodes per element, stress points per element, side nodes, the
// analysis type of plane models, the unit weight of water, gravity, the
// redundant segments; and hands the interfaces' virtual thickness factors to
// the structure builder.
//
// COUNTER (7 integers), GENERAL (4 integers) and GENERAL (2 floats) are
// required with exactly those counts; every problem of the three is reported,
// and the values are applied only when all three are right.
#pragma once

#include "loaders/BaseLoader.h"

namespace qvx {

class TZinLoader : public TBaseLoader {
public:
  using TBaseLoader::TBaseLoader;

protected:
  void DoLoad() override;

private:
  void ReadGeneralData();
  void ReadInterfaceThickness();
};

}  // namespace qvx
