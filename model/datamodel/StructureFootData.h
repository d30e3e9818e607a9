// The foot forces of embedded piles and pile rows: the force a pile hands to
// the soil at its foot node, one record per chain (the chain's last structure
// and its last chain node). The result data owns the list; the embedded-pile
// foot loader fills it and the structure-node providers and scene builders
// read it.
//
// The stored forces are what the result files gave. While a source of results
// without contour type is registered (project-database results), the force
// values are asked of that source instead, for the structure, the foot node
// and the axial foot force.
#pragma once

#include <cstdint>

#include "core/QvxPoint.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class TStructure;

class TStructureFootData : public TObject {
public:
  // The structure is not owned; every force starts at zero.
  TStructureFootData(TStructure* AStructure, std::int32_t ANodeNo) : FStructure(AStructure), FNodeNo(ANodeNo) {}
  std::string ClassName() const override { return "TStructureFootData"; }

  std::int32_t NodeNo() const { return FNodeNo; }
  // The structure's chain number; 0 without a structure.
  std::int32_t ChainNo() const;
  TStructure* Structure() const { return FStructure; }
  void SetStructure(TStructure* AValue) { FStructure = AValue; }
  const TQvxPointRec& Location() const { return FLocation; }
  void SetLocation(const TQvxPointRec& AValue) { FLocation = AValue; }
  // The force vectors: normal, first shear, second shear.
  const TQvxPointRec& FN() const { return FFN; }
  void SetFN(const TQvxPointRec& AValue) { FFN = AValue; }
  const TQvxPointRec& FS() const { return FFS; }
  void SetFS(const TQvxPointRec& AValue) { FFS = AValue; }
  const TQvxPointRec& FT() const { return FFT; }
  void SetFT(const TQvxPointRec& AValue) { FFT = AValue; }

  // The foot forces (normal, first shear, second shear): the stored values, or
  // the X, Y and Z of the registered source's foot force. A pile row's source
  // answers a scalar, which becomes (value, 0, 0).
  double FNValue() const;
  double FSValue() const;
  double FTValue() const;
  void SetFNValue(double AValue) { FFNValue = AValue; }
  void SetFSValue(double AValue) { FFSValue = AValue; }
  void SetFTValue(double AValue) { FFTValue = AValue; }

private:
  // The registered source's foot force; false without a source.
  bool SourceFootForce(TQvxPointRec& AForce) const;

  TStructure* FStructure = nullptr;
  std::int32_t FNodeNo = 0;
  TQvxPointRec FFN;
  TQvxPointRec FFS;
  TQvxPointRec FFT;
  TQvxPointRec FLocation;
  double FFNValue = 0.0;
  double FFSValue = 0.0;
  double FFTValue = 0.0;
};

// Owns its records.
class TStructureFootDataList : public TObjectList<TStructureFootData> {
public:
  // The first record of that chain; null when none is.
  TStructureFootData* GetStructureFootDataByChainNo(std::int32_t AChainNo) const;
};

}  // namespace qvx
