#include "materials/views/editors/DefaultColors.h"

#include <memory>

#include "runtime/Exceptions.h"

namespace qvx {

namespace default_colors {

constexpr TDefaultColor Colors[] = {
    {"Apple", 0x46B99E},      {"Aqua", 0xFFFF00},        {"BabyBlue", 0xFFCDA5},   {"Black", 0x000000},
    {"BlackBerry", 0x3E1E2F}, {"Blue", 0xFF0000},        {"Brown", 0x222639},      {"Bubblegum", 0xBB5FFF},
    {"Cherry", 0x07066E},     {"Chocolate", 0x202742},   {"Fig", 0x665B9F},        {"Fuchsia", 0xFF00FF},
    {"Gray", 0x808080},       {"Green", 0x008000},       {"Latte", 0x6687AA},      {"LeafGreen", 0x1F7E4C},
    {"Lime", 0x00FF00},       {"Mango", 0x0393FD},       {"Maroon", 0x000080},     {"Melon", 0x4BB0B9},
    {"Mint", 0x88CF8E},       {"Navy", 0x800000},        {"OceanBlue", 0x614B39},  {"Olive", 0x008080},
    {"Orange", 0x2649B6},     {"Pink", 0x9885FF},        {"Pistachio", 0xC8FCA7},  {"QueltoBlue", 0xEFAE00},
    {"QueltoRed", 0x3A10D0},  {"QueltoGreen", 0x28BE69}, {"QueltoGrey", 0x787674}, {"QueltoOrange", 0x0083E9},
    {"Pumpkin", 0x206AE8},    {"Purple", 0x800080},      {"Raspberry", 0x7561EA},  {"Red", 0x0000FF},
    {"Sand", 0x36AEE8},       {"Salmon", 0x7492E1},      {"Silver", 0xC0C0C0},     {"Slate", 0xAD9290},
    {"SteelBlue", 0x735748},  {"Strawberry", 0x0823E9},  {"Sun", 0x48E0F2},        {"Teal", 0x808000},
    {"Yellow", 0x00FFFF},     {"WaterMelon", 0x468472},  {"White", 0xFFFFFF},
};

}  // namespace default_colors

std::span<const TDefaultColor> DefaultColorTable() { return default_colors::Colors; }

TDefaultColorDeclaration::TDefaultColorDeclaration(const std::string& APropName, std::int32_t AValue)
    : TQvxIntrinsicPropertyDeclaration(APropName, &TIPDefaultColor::StaticClassType(),
                                       TQvxIntrinsicPropertyConfig{ipkReadOnly, ipkNotPublished}, ""),
      FValue(AValue) {}

void TDefaultColorDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  TQvxIntrinsicPropertyDeclaration::Assign(ASourceDeclaration);
  if (const auto* source = dynamic_cast<const TDefaultColorDeclaration*>(ASourceDeclaration)) FValue = source->FValue;
}

std::int32_t TIPDefaultColor::GetValue() const {
  const auto* declaration = dynamic_cast<const TDefaultColorDeclaration*>(Declaration());
  return declaration ? declaration->Value() : 0;
}

TQvxIntrinsicPropertyDeclarationList* TDefaultColors::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  for (const TDefaultColor& color : default_colors::Colors)
    list->Add(std::make_unique<TDefaultColorDeclaration>(std::string(color.Name), color.Value));
  return list;
}

void TDefaultColors::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  try {
    SetName(GetObjectTypeName(ClassType()));
  } catch (const Exception&) {
    // Another object of the manager holds the name: this one keeps its own.
  }
}

}  // namespace qvx
