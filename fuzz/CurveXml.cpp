// Curves as chart files keep them (XML, any bytes): the first "Curve" element
// (or the document's root) loaded into a curve over the two tetrahedra. A
// malformed Boolean or integer element raises the XML layer's conversion
// error; whatever loads is saved, loaded into a new curve and saved again to
// the same text, and its operations run on it without fault.
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "features/curves/Curve.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelFixtures.h"

namespace {

std::string Saved(const qvx::TCurve& ACurve) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Chart");
  ACurve.SaveToXML(root);
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

}  // namespace

QVX_FUZZ_TARGET(CurveXml, AData, ASize) {
  using namespace qvx;
  static std::unique_ptr<TDataModel> model;
  fuzz::InitializeOnce([] {
    initializeDataModel();
    model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*model);
  });
  pugi::xml_document document;
  if (!document.load_buffer(AData, ASize)) return 0;
  pugi::xml_node node =
      document.find_node([](const pugi::xml_node& N) { return std::string_view(N.name()) == "Curve"; });
  if (!node) node = document.document_element();
  TCurve curve(nullptr, TAxes::XAxis);
  try {
    curve.LoadFromXML(node, model.get());
  } catch (const EConvertError&) {
    return 0;
  }
  const std::string first = Saved(curve);
  pugi::xml_document again;
  if (!again.load_string(first.c_str())) __builtin_trap();
  TCurve reloaded(nullptr, TAxes::XAxis);
  reloaded.LoadFromXML(again.child("Chart").child("Curve"), model.get());
  if (Saved(reloaded) != first) __builtin_trap();
  reloaded.RecalcTimeStep();
  reloaded.InvertValues(true, true);
  reloaded.ExchangeAxes(false);
  (void)reloaded.GetAxesDescription(TAxes::YAxis);
  (void)reloaded.GetQuantityType(TAxes::XAxis);
  (void)reloaded.OldFormat();
  std::unique_ptr<TCurve> clone = reloaded.CreateClone(model.get());
  if (!clone) __builtin_trap();
  return 0;
}
