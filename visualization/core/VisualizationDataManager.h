// The registry of view-data kinds: views are saved and restored by the number
// of their kind, and each kind has the text and the icon under which stored
// views and view tabs show it. Each target that defines a kind registers it
// from its initialize function; a kind is named by its class name and made
// empty, for a project, by its maker (what reading a stored view starts from).
//
//   TVisualizationDataManager::Register(1, "TVisualizationDataModel", [](TVisualizationProject_Abstract* P) {
//     return TVisualizationData::Create<TVisualizationDataModel>(P, nullptr, nullptr);
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qvx {

class TVisualizationDataBase;
class TVisualizationProject_Abstract;

using TVisualizationDataMaker =
    std::function<std::unique_ptr<TVisualizationDataBase>(TVisualizationProject_Abstract* AProjectManager)>;

// A registered kind.
struct TVisualizationDataClass {
  std::int32_t Identifier = -1;
  std::string ClassName;
  TVisualizationDataMaker CreateEmpty;
};

class TVisualizationDataManager {
public:
  TVisualizationDataManager() = delete;

  // Appends the pair; a second registration of an identifier adds a second
  // pair, and lookups find the first.
  static void Register(std::int32_t AIdentifier, const std::string& AClassName, TVisualizationDataMaker AMaker);
  // Takes every registration of the class name away (the end of its target).
  static void Unregister(const std::string& AClassName);
  // The first kind registered under the identifier; none when none is.
  static std::optional<TVisualizationDataClass> GetVisualizationDataBaseClass(std::int32_t AIdentifier);
  // The identifier of the first pair of exactly that class name, or -1.
  static std::int32_t GetIdentifier(const std::string& AClassName);
  // The translated text of the class's identifier ("Unknown" for an unknown one).
  static std::string GetDescription(const std::string& AClassName);
  // The icon of the class's identifier among the main window's view-kind images.
  static std::int32_t GetIconID(const std::string& AClassName, bool AIs3D);
  // The text and the icons by identifier.
  static std::string DescriptionOfIdentifier(std::int32_t AIdentifier);
  static std::int32_t IconOfIdentifier(std::int32_t AIdentifier, bool AIs3D);
};

}  // namespace qvx
