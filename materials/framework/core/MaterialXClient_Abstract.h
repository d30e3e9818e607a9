// The material client: the one process-wide object the material framework asks
// what the running product offers (2D or 3D geometry, thermal and dynamic
// parameters, the vertical axis, flow). A concrete client answers; this base
// fixes the questions and keeps the single instance.
//
// The client is created and freed on the main thread while the units start and
// end; afterwards it is only read. Its answers change only where a client
// follows the project whose materials are loaded (the viewer's, see there).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "materials/framework/core/MaterialXClientEnumeratedTypes.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMaterialXClientException, Exception);

class TMaterialXClient_Abstract : public TObject {
public:
  // Clears the singleton reference (when it is this client).
  ~TMaterialXClient_Abstract() override;
  TMaterialXClient_Abstract(const TMaterialXClient_Abstract&) = delete;
  TMaterialXClient_Abstract& operator=(const TMaterialXClient_Abstract&) = delete;
  std::string ClassName() const override { return "TMaterialXClient_Abstract"; }

  bool Is2D() const { return GetIs2D(); }
  bool Is3D() const { return GetIs3D(); }
  TMaterialXClientGeometryType GeometryType() const { return GetGeometryType(); }
  bool IsThermalAvailable() const { return GetIsThermalAvailable(); }
  bool IsDynamicAvailable() const { return GetIsDynamicAvailable(); }
  TMaterialXClientCoordinateAxis VerticalAxis() const { return GetVerticalAxis(); }
  bool FlowAllowed() const { return GetFlowAllowed(); }

  // Makes AClient the singleton and hands it back. EMaterialXClientException "%s
  // is a singleton class and is already instantiated before." (the new client's
  // class name) when a client exists; the existing one stays and AClient is freed.
  template <class C>
  static C* Install(std::unique_ptr<C> AClient) {
    C* client = AClient.get();
    adopt(std::unique_ptr<TMaterialXClient_Abstract>(std::move(AClient)));
    return client;
  }
  // Frees the singleton, if any; afterwards a new client may be installed.
  static void FreeInstance();
  // The singleton or null.
  static TMaterialXClient_Abstract* Instance();
  // Takes the singleton out without freeing it (the scope guards of tests put it back with Install).
  static std::unique_ptr<TMaterialXClient_Abstract> ReleaseInstance();
  // Every answer of the singleton at once, equal while none of them changes (0
  // without a client): the rules of a material that ask the client give the
  // same answers while the key stays.
  static std::uint64_t AnswersKey();

protected:
  TMaterialXClient_Abstract() = default;

  virtual bool GetIs2D() const = 0;
  virtual bool GetIs3D() const = 0;
  virtual TMaterialXClientGeometryType GetGeometryType() const = 0;
  virtual bool GetIsThermalAvailable() const = 0;
  virtual bool GetIsDynamicAvailable() const = 0;
  // z when 3D, else y.
  virtual TMaterialXClientCoordinateAxis GetVerticalAxis() const;
  // Flow parameters exist where the product is not 3D.
  virtual bool GetFlowAllowed() const;

private:
  static void adopt(std::unique_ptr<TMaterialXClient_Abstract> AClient);
};

// The singleton: EMaterialXClientException "%s is not instantiated yet" (with
// "TMaterialXClient_Abstract") when there is none. Every reader asks here.
TMaterialXClient_Abstract& MaterialXClient();

}  // namespace qvx
