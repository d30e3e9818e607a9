// A box of the shared fixtures whose soil clusters carry named materials,
// with its entity model (one soil-cluster entity per cluster, described
// "Cluster <n>") and a proxy per entity, as a project offers them to the
// centre-line wizard.
//
//   TClusterEntityBox box({"Soil", "Pile 1", "Pile 2"}, TClusterEntityBox::TwoPiles);
//   TMaterialClusterSelectionModel frame(box.Model.get(), box.ProxySource());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/EntityRegistry.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/PileFixtures.h"

namespace qvx::test {

struct TClusterEntityBox {
  ScopedRegistry Registry;
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model;
  TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Entities;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TEntityProxy>> Proxies;

  // Soil (cluster 1), and the piles in the columns (0, 1) (cluster 2) and (2, 1) (cluster 3).
  static std::int32_t TwoPiles(std::int32_t X, std::int32_t Y, std::int32_t) {
    if (Y != 1 || X == 1) return 1;
    return X == 0 ? 2 : 3;
  }

  // Cluster i + 1 has the material AMaterials[i]; AClusterOf gives each cell's cluster.
  TClusterEntityBox(const std::vector<std::string>& AMaterials,
                    const std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t)>& AClusterOf)
      : Model(pile_fixtures::MakeBox(CrossSectionBox, AMaterials, AClusterOf)) {
    Model->SetPhaseNr(1);
    std::string objects;
    for (std::size_t c = 1; c <= AMaterials.size(); ++c)
      objects += std::string(c > 1 ? ", " : "") + R"({"uid": "c)" + std::to_string(c) +
                 R"(", "type": "Soil", "ref": ")" + std::to_string(c) + R"(", "description": "Cluster )" +
                 std::to_string(c) + R"("})";
    Folder.Write(1, R"({"uid": "phase", "objects": [)" + objects + "]}");
    Entities = std::make_unique<TModel>(Model.get(), Folder.ProjectDir());
    Entities->Root();
    for (std::size_t c = 1; c <= AMaterials.size(); ++c)
      Proxies.push_back(
          TEntityProxy::Create(&Manager, Entities->EntityRegistry().GetNamedEntity("c" + std::to_string(c))));
  }
  // The proxies in cluster order.
  std::function<std::vector<TEntityProxy*>()> ProxySource() {
    return [this] {
      std::vector<TEntityProxy*> list;
      for (const auto& proxy : Proxies) list.push_back(proxy.get());
      return list;
    };
  }
};

}  // namespace qvx::test
