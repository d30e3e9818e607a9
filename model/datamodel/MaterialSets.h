// Material records of the oldest material format, kept beside the observable
// materials: soil material sets with their parameters in a fixed numbered array,
// beam material sets and the definitions of user-defined soil models (names and
// units of their parameters). Each kind has a list that finds an entry by its
// number and makes it on demand; a data model holds one list of each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_MAT_TYPE(X) X(mtDrained) X(mtUndrained) X(mtNonPorous)
QVX_ENUM(TMatType, std::uint8_t, QVX_MAT_TYPE)
#undef QVX_MAT_TYPE
using enum TMatType;

// An array indexed from Low to High, as the old records number their slots;
// an index outside raises ERangeError "Range check error".
template <class T, int Low, int High>
class TBoundedArray {
public:
  static constexpr int kLow = Low;
  static constexpr int kHigh = High;

  T& operator[](int AIndex) { return FItems[slot(AIndex)]; }
  const T& operator[](int AIndex) const { return FItems[slot(AIndex)]; }
  static constexpr int Length() { return High - Low + 1; }

private:
  static std::size_t slot(int AIndex) {
    if (AIndex < Low || AIndex > High) throw ERangeError("Range check error");
    return static_cast<std::size_t>(AIndex - Low);
  }
  std::array<T, static_cast<std::size_t>(High - Low + 1)> FItems{};
};

// The text of a short string: at most 255 bytes, in the ANSI code page.
inline constexpr std::size_t kShortStringLength = 255;

// The definition of a user-defined soil model: the names and units of its
// parameters at the ProLay positions they occupy (31 to 500).
class TSoilModelDef : public TObject {
public:
  TSoilModelDef(std::string AModelName, std::string ADLLName, std::int32_t AModelID)
      : DLL(std::move(ADLLName)), Name(std::move(AModelName)), No(AModelID) {}
  std::string ClassName() const override { return "TSoilModelDef"; }

  std::string DLL;      // the library's file name
  std::string Name;     // the model's name
  std::int32_t No = 0;  // the model's number within the library
  std::int32_t NumParams = 0;
  TBoundedArray<std::string, 31, 500> ProLayNames;
  TBoundedArray<std::string, 31, 500> ProLayUnits;
};

// A soil material set with its parameters in the classic numbering.
class TSoilMatSet : public TObject {
public:
  // The ProLay position of the initial porosity n.
  static constexpr int kPorosityPosition = 20;

  // ERangeError "Range check error" unless ANum lies in 0 to 65535.
  explicit TSoilMatSet(std::int32_t ANum);
  // Drops the model reference; the definition belongs to the data model's list.
  ~TSoilMatSet() override = default;
  std::string ClassName() const override { return "TSoilMatSet"; }

  TMatType GetMatType() const { return FMatType; }
  void SetMatType(TMatType AValue) { FMatType = AValue; }
  // The soil model number of the classic numbering.
  std::int32_t GetSoilModel() const { return FModel; }
  void SetSoilModel(std::int32_t AValue) { FModel = AValue; }
  // The definition of the user-defined model (not owned); null for a built-in model.
  TSoilModelDef* GetModelDef() const { return FSoilModel; }
  void SetModelDef(TSoilModelDef* AValue) { FSoilModel = AValue; }
  std::int32_t NStateParam() const { return FNStateParam; }
  void SetNStateParam(std::int32_t AValue) { FNStateParam = AValue; }
  // Model numbers above 20 are the user-defined models.
  bool IsUserDefinedSoilModel() const { return FModel > 20; }

  // n / (1 - n) of the porosity n at position 20; 1e100 when n is within 1e-10 of 1.
  double InitialVoidRatio() const;

  // The name in the ANSI code page, at most 255 bytes (longer texts are cut).
  const std::string& Name() const { return FName; }
  void SetName(std::string_view AAnsiName);

  std::int32_t dBaseID = 0;
  std::string DLL;  // the file name of a user-defined model's library
  std::uint16_t No = 0;
  TBoundedArray<double, 1, 500> ProLay;
  double CosPhi = 0.0;
  double CotanPhi = 0.0;

private:
  std::int32_t FModel = 0;
  TMatType FMatType = mtDrained;
  TSoilModelDef* FSoilModel = nullptr;
  std::int32_t FNStateParam = 0;
  std::string FName;
};

class TBeamMatSet : public TObject {
public:
  explicit TBeamMatSet(std::int32_t AMatNo) : No(AMatNo) {}
  std::string ClassName() const override { return "TBeamMatSet"; }

  // The name in the ANSI code page, at most 255 bytes (longer texts are cut).
  const std::string& Name() const { return FName; }
  void SetName(std::string_view AAnsiName);

  std::int32_t No = 0;
  std::uint8_t Behaviour = 0;
  double EIx = 0.0;
  double EIz = 0.0;
  double EAx = 0.0;
  double EAz = 0.0;
  double D = 0.0;
  double W = 0.0;
  double Nu = 0.0;
  double Mp = 0.0;
  double Np = 0.0;
  double G = 0.0;

private:
  std::string FName;
};

class TSoilMatSetList;

class TSoilMatSetListEnumerator : public TObject {
public:
  explicit TSoilMatSetListEnumerator(const TSoilMatSetList* AList) : FList(AList) {}
  bool MoveNext();
  TSoilMatSet* Current() const;

private:
  std::int32_t FIndex = -1;
  const TSoilMatSetList* FList;  // not owned
};

// Each list owns its entries and frees them from the last to the first.
class TSoilMatSetList : public TClassicObjectList<TSoilMatSet> {
public:
  TSoilMatSetList() = default;
  ~TSoilMatSetList() override { Clear(); }

  // The first set numbered AMatNum; null when none.
  TSoilMatSet* Get(std::int32_t AMatNum) const;
  // The set numbered AMatNum, made and appended when there is none.
  TSoilMatSet* Add(std::int32_t AMatNum);
  // The name of the set numbered AMatNum, or the translation of "Unknown".
  std::string GetMatDescription(std::int32_t AMatNum) const;
  // The set at list position AIndex (EListError outside the list).
  TSoilMatSet* GetSoilMatSet(std::int32_t AIndex) const { return Items(AIndex); }
  TSoilMatSetListEnumerator GetEnumerator() const { return TSoilMatSetListEnumerator(this); }
};

class TBeamMatSetList : public TClassicObjectList<TBeamMatSet> {
public:
  TBeamMatSetList() = default;
  ~TBeamMatSetList() override { Clear(); }

  TBeamMatSet* Get(std::int32_t AMatNum) const;
  TBeamMatSet* Add(std::int32_t AMatNum);
};

class TSoilModelDefList : public TClassicObjectList<TSoilModelDef> {
public:
  TSoilModelDefList() = default;
  ~TSoilModelDefList() override { Clear(); }

  // The first definition of model AModelID of library ADLLName (names compared
  // exactly); null when none.
  TSoilModelDef* Get(const std::string& ADLLName, std::int32_t AModelID) const;
  TSoilModelDef* Add(const std::string& AModelName, std::int32_t AModelID, const std::string& ADLLName);
};

}  // namespace qvx
