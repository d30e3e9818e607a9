#include "materials/framework/core/MaterialXClient_Abstract.h"

#include "runtime/Format.h"

namespace qvx {

namespace materialx_client_abstract {
// Owns the client; a plain pointer keeps the destructor's own reset harmless.
TMaterialXClient_Abstract*& instance() {
  static TMaterialXClient_Abstract* client = nullptr;
  return client;
}
}  // namespace materialx_client_abstract

TMaterialXClient_Abstract::~TMaterialXClient_Abstract() {
  auto& instance = materialx_client_abstract::instance();
  if (instance == this) instance = nullptr;
}

TMaterialXClientCoordinateAxis TMaterialXClient_Abstract::GetVerticalAxis() const {
  return Is3D() ? mxccaZAxis : mxccaYAxis;
}

bool TMaterialXClient_Abstract::GetFlowAllowed() const { return !Is3D(); }

void TMaterialXClient_Abstract::adopt(std::unique_ptr<TMaterialXClient_Abstract> AClient) {
  if (!AClient) return;
  auto& instance = materialx_client_abstract::instance();
  if (instance)
    throw EMaterialXClientException(
        Format("%s is a singleton class and is already instantiated before.", {AClient->ClassName()}));
  instance = AClient.release();
}

void TMaterialXClient_Abstract::FreeInstance() {
  auto& instance = materialx_client_abstract::instance();
  delete instance;  // the destructor clears the reference
  instance = nullptr;
}

std::unique_ptr<TMaterialXClient_Abstract> TMaterialXClient_Abstract::ReleaseInstance() {
  auto& instance = materialx_client_abstract::instance();
  std::unique_ptr<TMaterialXClient_Abstract> client(instance);
  instance = nullptr;
  return client;
}

TMaterialXClient_Abstract* TMaterialXClient_Abstract::Instance() { return materialx_client_abstract::instance(); }

std::uint64_t TMaterialXClient_Abstract::AnswersKey() {
  const TMaterialXClient_Abstract* client = materialx_client_abstract::instance();
  if (!client) return 0;
  std::uint64_t key = 1;
  auto add = [&key](std::uint64_t AAnswer, int ABits) { key = key << ABits | AAnswer; };
  add(client->GetIs2D() ? 1 : 0, 1);
  add(client->GetIs3D() ? 1 : 0, 1);
  add(static_cast<std::uint64_t>(client->GetGeometryType()), 8);
  add(client->GetIsThermalAvailable() ? 1 : 0, 1);
  add(client->GetIsDynamicAvailable() ? 1 : 0, 1);
  add(static_cast<std::uint64_t>(client->GetVerticalAxis()), 8);
  add(client->GetFlowAllowed() ? 1 : 0, 1);
  return key;
}

TMaterialXClient_Abstract& MaterialXClient() {
  auto* client = TMaterialXClient_Abstract::Instance();
  if (!client) throw EMaterialXClientException(Format("%s is not instantiated yet", {"TMaterialXClient_Abstract"}));
  return *client;
}

}  // namespace qvx
