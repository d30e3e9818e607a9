// Stand-ins for the material sets the data model refers to: a name, a kind and
// a colour each, and lists of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/datamodel/Materials.h"

namespace qvx::test {

class TFakeMaterial : public TQvxMaterial {
public:
  TFakeMaterial(std::string AName, std::int32_t AColor) : FName(std::move(AName)), FColor(AColor) {}
  ~TFakeMaterial() override = default;
  std::string Name() const override { return FName; }
  std::string GetMaterialTypeName() const override { return "Soil and interfaces"; }
  std::int32_t GetColor() const override { return FColor; }

private:
  std::string FName;
  std::int32_t FColor;
};

class TFakeMaterialX : public TQvxMaterialX {
public:
  TFakeMaterialX(std::string AName, std::int32_t AColor) : FName(std::move(AName)), FColor(AColor) {}
  ~TFakeMaterialX() override = default;
  std::string Name() const override { return FName; }
  std::string GetMaterialXTypeName() const override { return "Soil"; }
  std::int32_t GetColor() const override { return FColor; }

private:
  std::string FName;
  std::int32_t FColor;
};

// Owns its materials.
template <class TFake>
class TFakeMaterialListOf {
public:
  TFake* Add(std::string AName, std::int32_t AColor) {
    FItems.push_back(std::make_unique<TFake>(std::move(AName), AColor));
    return FItems.back().get();
  }
  std::int32_t CountOf() const { return static_cast<std::int32_t>(FItems.size()); }
  TFake* At(std::int32_t AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)).get(); }
  const std::string& ListName() const { return FName; }

protected:
  std::string FName;
  std::vector<std::unique_ptr<TFake>> FItems;
};

class TFakeMaterialList : public TQvxMaterialList, public TFakeMaterialListOf<TFakeMaterial> {
public:
  ~TFakeMaterialList() override = default;
  std::int32_t Count() const override { return CountOf(); }
  TQvxMaterial* GetMaterial(std::int32_t AIndex) const override { return At(AIndex); }
  void SetName(const std::string& AName) override { FName = AName; }
};

class TFakeMaterialXList : public TQvxMaterialXList, public TFakeMaterialListOf<TFakeMaterialX> {
public:
  ~TFakeMaterialXList() override = default;
  std::int32_t Count() const override { return CountOf(); }
  TQvxMaterialX* GetMaterialX(std::int32_t AIndex) const override { return At(AIndex); }
  void SetName(const std::string& AName) override { FName = AName; }
};

}  // namespace qvx::test
