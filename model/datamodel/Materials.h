// The material sets the data model refers to, as far as it uses them. Their
// classes belong to the material subsystems: the classic material sets and the
// materials of the material-model framework. The data model, its clusters and
// its soil elements know them only through these interfaces; the material
// subsystems derive their classes from them.
//
// Materials are compared by identity only.
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

// A classic material set, held by a cluster.
class TQvxMaterial {
public:
  virtual std::string Name() const = 0;
  // The text that names the material's kind.
  virtual std::string GetMaterialTypeName() const = 0;
  // The display colour (red in the lowest byte).
  virtual std::int32_t GetColor() const = 0;

protected:
  virtual ~TQvxMaterial() = default;
};

// A list of classic material sets; positions are 0-based.
class TQvxMaterialList {
public:
  virtual std::int32_t Count() const = 0;
  virtual TQvxMaterial* GetMaterial(std::int32_t AIndex) const = 0;
  virtual void SetName(const std::string& AName) = 0;

protected:
  virtual ~TQvxMaterialList() = default;
};

// A material of the material-model framework, held by a cluster.
class TQvxMaterialX {
public:
  virtual std::string Name() const = 0;
  // The text that names the material's kind.
  virtual std::string GetMaterialXTypeName() const = 0;
  // The display colour (red in the lowest byte).
  virtual std::int32_t GetColor() const = 0;

protected:
  virtual ~TQvxMaterialX() = default;
};

// A list of framework materials; positions are 0-based.
class TQvxMaterialXList {
public:
  virtual std::int32_t Count() const = 0;
  virtual TQvxMaterialX* GetMaterialX(std::int32_t AIndex) const = 0;
  virtual void SetName(const std::string& AName) = 0;

protected:
  virtual ~TQvxMaterialXList() = default;
};

// The six stress components of one point.
struct TStressRec {
  double Sxx = 0.0;
  double Syy = 0.0;
  double Szz = 0.0;
  double Sxy = 0.0;
  double Syz = 0.0;
  double Szx = 0.0;

  void Clear() { *this = TStressRec{}; }
  void Multiply(double AFactor) {
    Sxx *= AFactor;
    Syy *= AFactor;
    Szz *= AFactor;
    Sxy *= AFactor;
    Syz *= AFactor;
    Szx *= AFactor;
  }
  // Scales the values into another unit.
  void ConvertResultValues(double AFactor) { Multiply(AFactor); }
  // Adds AWeight times AOther, component by component.
  void WeightAdd(double AWeight, const TStressRec& AOther) {
    Sxx += AWeight * AOther.Sxx;
    Syy += AWeight * AOther.Syy;
    Szz += AWeight * AOther.Szz;
    Sxy += AWeight * AOther.Sxy;
    Syz += AWeight * AOther.Syz;
    Szx += AWeight * AOther.Szx;
  }

  friend bool operator==(const TStressRec&, const TStressRec&) = default;
};

}  // namespace qvx
