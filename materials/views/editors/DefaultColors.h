// The named default colours: an observable object whose 47 read-only,
// unpublished properties are colour constants ($00BBGGRR), so that commands can
// name a colour ("Colours.Sand") and the colour editor can take a colour name.
// The project manager makes one per project through SetDefaultColorsFactory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

// A declaration of a default colour: its property is a TIPDefaultColor holding Value.
class TDefaultColorDeclaration : public TQvxIntrinsicPropertyDeclaration {
public:
  TDefaultColorDeclaration(const std::string& APropName, std::int32_t AValue);
  std::int32_t Value() const { return FValue; }
  void SetValue(std::int32_t AValue) { FValue = AValue; }
  // The inherited assignment, then the source's Value when it is a default-colour declaration.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;

private:
  std::int32_t FValue = 0;
};

// A colour that answers its declaration's value and ignores writes.
class TIPDefaultColor : public TIPColor {
  QVX_METACLASS(TIPDefaultColor, TIPColor)

public:
  std::int32_t GetValue() const override;
  void SetValue(std::int32_t) override {}
};

class TDefaultColors : public TQvxObservableObject {
  QVX_METACLASS(TDefaultColors, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Colours"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

protected:
  // The inherited step, then the name "Colours" (a refused name is left).
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

struct TDefaultColor {
  std::string_view Name;
  std::int32_t Value;
};
// The colours in declaration order.
std::span<const TDefaultColor> DefaultColorTable();

}  // namespace qvx
