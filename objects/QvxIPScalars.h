// The scalar property kinds: one Boolean, 32-bit integer, colour or double, with
// the declarations that give the numeric kinds their limits.
//
// Writing a value follows the change protocol of every stored kind: the owner
// must not be permanently read-only; the property counts as initialised; the
// value is normalised (limits) and, only when it differs from the stored one
// (for doubles: exactly, -0.0 differs from 0.0 and NaN from anything), the write
// becomes one undo step "Set <owner>.<property> to "<text>"" that stores the
// value and notifies the owner.
#pragma once

#include <cstdint>

#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

namespace qvx {

class TIPBoolean : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPBoolean, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Boolean"; }

  // False while TrueDisabled; else true while FalseDisabled; else the stored value.
  virtual bool GetValue() const;
  virtual void SetValue(bool AValue);
  bool Value() const { return GetValue(); }
  bool TrueDisabled() const { return FTrueDisabled; }
  bool FalseDisabled() const { return FFalseDisabled; }
  // Only store the flag: no owner check, no notification, no undo.
  void SetTrueDisabled(bool AValue) { FTrueDisabled = AValue; }
  void SetFalseDisabled(bool AValue) { FFalseDisabled = AValue; }

  bool GetAlternativesArePossible() const override { return !FTrueDisabled && !FFalseDisabled; }
  bool SaveValue(TVarRec& AVarRec) const override;
  bool LoadValue(const TVarRec& AVarRec) override;
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  void DoAssign(TQvxObject* ASource) override;

private:
  bool FValue = false;
  bool FTrueDisabled = false;
  bool FFalseDisabled = false;
};

class TIPIntegerDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPIntegerDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) { return "DeclarationInteger"; }

  TIPIntegerDeclaration() = default;
  TIPIntegerDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                        TQvxIntrinsicPropertyConfig AConfig, std::int32_t AMin, std::int32_t AMax,
                        const std::string& ACaption);
  TIPIntegerDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, std::int32_t AMin,
                        std::int32_t AMax, const std::string& ACaption);

  std::int32_t Min() const { return FMin; }
  std::int32_t Max() const { return FMax; }
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  std::int32_t FMin = 0;
  std::int32_t FMax = 0;
};

class TIPInteger : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPInteger, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Integer"; }
  // AValue unchanged when both limits are 0 or AMax < AMin; else clamped.
  static std::int32_t GetValueWithLimits(std::int32_t AValue, std::int32_t AMin, std::int32_t AMax);

  virtual std::int32_t GetValue() const { return FValue; }
  virtual void SetValue(std::int32_t AValue);
  std::int32_t Value() const { return GetValue(); }
  std::int32_t MinValue() const;
  std::int32_t MaxValue() const;

  bool SaveValue(TVarRec& AVarRec) const override;
  bool LoadValue(const TVarRec& AVarRec) override;
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  void InitializeValue() override;
  void DoAssign(TQvxObject* ASource) override;

  std::int32_t FValue = 0;
};

// A colour code 0x00BBGGRR; negative values are system-colour codes.
class TIPColor : public TIPInteger {
  QVX_METACLASS(TIPColor, TIPInteger)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Colour"; }
  static std::int32_t RGBToColor(std::int32_t R, std::int32_t G, std::int32_t B) { return (B << 16) | (G << 8) | R; }
  // System-colour codes resolve to the current system colour first.
  static void ColorToRGB(std::int32_t Color, std::int32_t& R, std::int32_t& G, std::int32_t& B);

  void SetRGB(std::int32_t R, std::int32_t G, std::int32_t B) { SetValue(RGBToColor(R, G, B)); }
  void GetRGB(std::int32_t& R, std::int32_t& G, std::int32_t& B) const { ColorToRGB(GetValue(), R, G, B); }
  std::int32_t AsRGBCodedInteger() const;
  std::int32_t AsBGRCodedInteger() const;
};

class TIPDoubleDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPDoubleDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) { return "DeclarationDouble"; }
  // The property class of the short constructor.
  virtual const TQvxIntrinsicPropertyClass* DefaultPropClass() const;

  TIPDoubleDeclaration() = default;
  TIPDoubleDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                       TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax, const std::string& ACaption,
                       std::int32_t ANrAccurateDigits);
  TIPDoubleDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
                       const std::string& ACaption, std::int32_t ANrAccurateDigits);

  double Min() const { return FMin; }
  double Max() const { return FMax; }
  // The declared number when it is not -1 and above the default (4); else 4.
  std::int32_t NrAccurateDigits() const;
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  double FMin = 0.0;
  double FMax = 0.0;
  std::int32_t FNrAccurateDigits = -1;
};

class TIPDouble : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPDouble, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Number"; }
  // AValue unchanged when both limits are 0 or AMin > AMax; else clamped (NaN passes).
  static double GetValueWithLimits(double AValue, double AMin, double AMax);

  virtual double GetValue() const { return _FValue; }
  virtual void SetValue(double AValue);
  double Value() const { return GetValue(); }
  double MinValue() const;
  double MaxValue() const;
  std::int32_t NrAccurateDigits() const;

  bool SaveValue(TVarRec& AVarRec) const override;
  bool LoadValue(const TVarRec& AVarRec) override;
  // 0 unless both are doubles; 0 when nearly equal; 1 when left < right, -1 when left > right.
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  // Absolute difference of at most 1e-12.
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  void InitializeValue() override;
  void DoAssign(TQvxObject* ASource) override;

  double _FValue = 0.0;
};

// Registers the scalar property classes and their declaration classes.
void RegisterIPScalarClasses();
void UnregisterIPScalarClasses();

}  // namespace qvx
