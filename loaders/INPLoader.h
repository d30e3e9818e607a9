// TINPLoader: reads the input block file of a calculated project into the
// general information (element and node counts, element type and its side
// counts, analysis type, gravity, acceleration, declination) and hands the 2D
// interface clusters, the interface thicknesses and the fixed-anchor data to
// the structure builder.
#pragma once

#include "loaders/BaseLoader.h"

namespace qvx {

class TINPLoader : public TBaseLoader {
public:
  using TBaseLoader::TBaseLoader;

protected:
  void DoLoad() override;

private:
  void ReadGeneralData();
  void ReadAdditionalData();
  void ReadInterfaceClusters();
  void ReadInterfaceThickness();
  void ReadFixedAnchors();
};

}  // namespace qvx
