// The adapters through which the request handlers of the scripting server reach
// the program: its project manager, its interpreter, its object registry and
// the representation of objects and property values. The program implements
// them and hands them to the server, which finds each by its interface
// identifier (IID) for the handlers (TGetQASInterfaceCallBack).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/QASContentDataBase.h"
#include "runtime/Dictionary.h"
#include "runtime/VarRec.h"

namespace qvx {

class TListQueryAdapter;
class TObject;
class TQASContentData;
class TQvxObservableObject;
class TQvxIntrinsicProperty;
class TQvxObject;
class TQvxObjectList;
struct TUniqueID;

// Property values of one object by property name.
using TIntrinsicPropertiesMap = TDictionary<std::string, TVarRec>;

class IQvxAppServerInterface {
public:
  static constexpr std::string_view IID = "{8BE3EA20-AA16-4470-AED3-43EF2F01911D}";
  virtual ~IQvxAppServerInterface() = default;
};

class IQASBaseProjectManager : public virtual IQvxAppServerInterface {
public:
  static constexpr std::string_view IID = "{8DAA864E-5E90-4800-A774-34E8D7F6D05E}";
  virtual void CloseProject() = 0;
  virtual bool OpenProject(const std::string& AFileName) = 0;
  virtual bool HasActiveProject() = 0;
  virtual void GetGlobalCommandNames(std::vector<std::string>& ANames) = 0;
};

// The project manager that also makes new projects and recovers them.
class IQASProjectManager : public virtual IQASBaseProjectManager {
public:
  static constexpr std::string_view IID = "{1BF44F52-8D50-4C24-99BF-958720021A54}";
  virtual void NewProject() = 0;
  virtual void RecoverProject() = 0;
};

class IQASInterpreter : public virtual IQvxAppServerInterface {
public:
  static constexpr std::string_view IID = "{E9DEB8E1-D4CD-4092-9049-BCC692C9711C}";
  // AErrorPos: 0 for none, else the 1-based position (UTF-16 units) of the fault.
  virtual bool Interpret(const std::string& ACommand, std::int32_t& AErrorPos, std::string& AExtraInfo,
                         std::string& ADebugInfo) = 0;
  virtual void GetReturnedObjects(std::vector<TObject*>& AObjects) = 0;
  virtual void GetReturnedValues(std::vector<double>& AValues) = 0;
  // Hands over a content value that the last command returned (one of
  // GetReturnedObjects) to the caller; none when the interpreter keeps it.
  virtual std::unique_ptr<TQASContentData> ExtractReturnedContent(TQASContentData* /*AContent*/) { return nullptr; }
};

class IQASObjectRegistry : public virtual IQvxAppServerInterface {
public:
  static constexpr std::string_view IID = "{9EEF8193-3189-4C12-B803-9B361C43A45F}";
  virtual TQvxObject* GetObjectByName(const std::string& AName) = 0;
  // The object registered under the identifier (it may be no model object), or none.
  virtual TObject* GetObjectByID(const TUniqueID& AID) = 0;
  virtual void GetCommandNames(TQvxObject* AObject, std::vector<std::string>& ANames) = 0;
};

class IQASObjectRepresenter : public virtual IQvxAppServerInterface {
public:
  static constexpr std::string_view IID = "{BDBB2158-424E-4659-825E-8CB28D11845D}";
  virtual void GetPropertyValues(TQvxObject* AObject, TIntrinsicPropertiesMap& AValues) = 0;
  virtual void GetPropertyValue(TQvxIntrinsicProperty* AProperty, TVarRec& AValue) = 0;
  // False with the reason in AErrorText when the object has no such property
  // (in the phase, when one is given).
  virtual bool GetPropertyValueByName(TQvxObject* AObject, const std::string& AName, TQvxObservableObject* APhase,
                                      std::string& AErrorText, TVarRec& AValue) = 0;
  // None when the object is not listable.
  virtual std::unique_ptr<TListQueryAdapter> GetListAdapter(TQvxObject* AObject) = 0;
  virtual std::unique_ptr<TListQueryAdapter> GetMemberListAdapter(TQvxObject* AObject,
                                                                  const std::string& AMemberName) = 0;
  virtual std::string GetCommandReference(TQvxObject* AObject) = 0;
};

// The server's adapter for an interface identifier, none when it has none. The
// adapter lives as long as the server.
using TGetQASInterfaceCallBack = std::function<IQvxAppServerInterface*(std::string_view AIID)>;

// The adapter of that kind the callback gives, or none.
template <class T>
T* GetQASInterface(const TGetQASInterfaceCallBack& ACallback) {
  if (!ACallback) return nullptr;
  return dynamic_cast<T*>(ACallback(T::IID));
}

}  // namespace qvx
