/*
 * Stores a view's visibility states as XML and restores them. Saving walks the registry by index
 * and writes one child per entity. Loading first builds a dictionary of leaves by name, then opens
 * an update bracket, applies the "Entity" children and finally hands the same element to
 * loadOlderLayout, which matches by position instead of by name. Without a model, saving writes an
 * empty element and loading does nothing.
 */
#include "visualization/core/VisibilityManager.h"

#include <pugixml.hpp>

#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace visibility_manager {

// Written by SaveToXML and sought by LoadFromXML, so a changed name would leave stored views
// unread.
constexpr const char* kElement = "VisibilityManager";

// The attribute named AName without regard to case; empty when missing.
pugi::xml_attribute Attribute(const pugi::xml_node& AElement, std::string_view AName) {
  // pugixml's own look-up by name is case-sensitive, hence the loop.
  for (const pugi::xml_attribute attribute : AElement.attributes())
    if (SameTextAscii(attribute.name(), AName)) return attribute;
  return {};
}

std::int32_t StateOf(const pugi::xml_attribute& AState) {
  std::int32_t value = 0;
  if (!TryStrToInt(AState.value(), value))
    throw EConvertError(Format("'%s' is not a valid state of entity element", {std::string(AState.value())}));
  return value;
}

// The value of an element of the older layout: an integer, or a Boolean text.
bool IsVisibleValue(const pugi::xml_node& AElement) { return XmlElementAsBoolean(AElement); }

// Closes the update bracket also when loading fails.
class TUpdateBracket {
public:
  explicit TUpdateBracket(TStateManager& AManager) : FManager(AManager) { FManager.BeginUpdate(); }
  ~TUpdateBracket() { FManager.EndUpdate(true); }
  // A copied bracket would call EndUpdate twice for one BeginUpdate.
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
  TStateManager& FManager;
};

}  // namespace visibility_manager

using namespace visibility_manager;

TVisibilityManager::~TVisibilityManager() {
  try {
    // Members and the base class are destroyed after this body, so listeners can still read the
    // states here.
    FOnDestroyed.Notify();
  } catch (...) {
    // A destructor never throws; a listener's failure must not stop the teardown.
  }
}

std::unique_ptr<TVisibilityManager> TVisibilityManager::Clone() const {
  auto copy = std::make_unique<TVisibilityManager>();
  copy->Assign(*this);
  return copy;
}

void TVisibilityManager::SaveToXML(pugi::xml_node& ARoot) const {
  pugi::xml_node element = AddXmlElement(ARoot, kElement);
  TModel* model = Model();
  if (!model) return;
  TEntityRegistry& registry = model->EntityRegistry();
  const std::int32_t count = registry.EntityCount();
  for (std::int32_t i = 0; i < count; ++i) {
    TEntity* entity = registry.EntityAt(i);
    pugi::xml_node child = element.append_child("Entity");
    child.append_attribute("uid").set_value(entity->Name().c_str());
    // The cast only serves to reach Visibilities() from a const method.
    child.append_attribute("state").set_value(
        static_cast<int>(const_cast<TVisibilityManager*>(this)->Visibilities().GetTriState(entity)));
  }
}

// The dictionary holds plain pointers to entities it does not own, so use it before the model's
// entities change. Without a model it is empty, not null.
std::unique_ptr<TVisibilityManager::TLeafEntityDictionary> TVisibilityManager::CreateLeafEntityDictionary() const {
  auto dictionary = std::make_unique<TLeafEntityDictionary>();
  TModel* model = Model();
  if (!model) return dictionary;
  TEntityRegistry& registry = model->EntityRegistry();
  const std::int32_t count = registry.EntityCount();
  // The count includes groups, so it is an upper bound that spares rehashing while the leaves are
  // added.
  dictionary->reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    TEntity* entity = registry.EntityAt(i);
    if (entity->IsLeaf()) dictionary->emplace(entity->Name(), entity);
  }
  return dictionary;
}

void TVisibilityManager::LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel) {
  // FindXmlElement looks only below its node, so AElement itself is tested first; callers may pass
  // the element or something above it.
  const pugi::xml_node element =
      SameTextAscii(AElement.name(), kElement) ? AElement : FindXmlElement(AElement, kElement);
  if (!element || !Model()) return;
  const std::unique_ptr<TLeafEntityDictionary> leaves = CreateLeafEntityDictionary();
  TUpdateBracket bracket(*this);
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute uid = Attribute(child, "uid");
    if (!uid) continue;
    const pugi::xml_attribute state = Attribute(child, "state");
    // A missing state reads as 0 and hides the leaf, while 1 and 2 both show it. The text is
    // converted before the name is looked up, so a bad state raises even for an unknown uid.
    const std::int32_t value = state ? StateOf(state) : 0;
    const auto it = leaves->find(uid.value());
    if (it != leaves->end()) Visibilities().SetState(it->second, value != 0, false);
  }
  // Elements written by SaveToXML hold only "Entity" children, so for them both searches in there
  // find nothing.
  loadOlderLayout(element, ADataModel);
}

void TVisibilityManager::loadOlderLayout(const pugi::xml_node& AElement, TDataModel* ADataModel) {
  if (!ADataModel) return;
  TEntityRegistry& registry = Model()->EntityRegistry();
  if (const pugi::xml_node soil = FindXmlElement(AElement, "SoilElements")) {
    const TSoilElemList& elements = ADataModel->SoilElementList();
    std::int32_t index = -1;  // the first child holds the count
    for (pugi::xml_node child = soil.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      // With the children 3, 1, 0, 1 the 3 meets index -1 and is passed over; then 1, 0 and 1 go
      // to soil elements 0, 1 and 2. Values beyond the list are ignored.
      if (index >= 0 && index < elements.Count()) {
        if (const TSoilElem* element = elements.Items(index)) try {
            // Only the list error is caught; a text that is no Boolean still ends the load, with
            // the bracket closed by its destructor.
            Visibilities().SetState(registry.GetInternalEntity(element), IsVisibleValue(child), false);
          } catch (const EListError&) {
            // An element the entity model does not list keeps its state.
          }
      }
      // Advances for null and unlisted soil elements too, so that later values keep their mesh
      // positions.
      ++index;
    }
  }
  if (const pugi::xml_node structures = FindXmlElement(AElement, "Structures")) {
    const TStructureList& list = ADataModel->StructureList();
    // No count precedes the structures, so the first child already belongs to structure 0.
    std::int32_t index = 0;
    for (pugi::xml_node child = structures.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (index < list.Count()) {
        try {
          Visibilities().SetState(registry.GetInternalEntity(list.Items(index)), IsVisibleValue(child), false);
        } catch (const EListError&) {
          // A structure the entity model does not list (another phase's) keeps its state.
        }
      }
      ++index;
    }
  }
}

}  // namespace qvx
