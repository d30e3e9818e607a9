// Binary states of classic materials through the structural converter policy
// groups. The first byte chooses the geometry (bit 0: 3D, else 2D) and, in its
// other bits, the state's material class and soil model or structural type:
// one of the kinds a converter policy collection is registered for, or none
// (the last choice); then
// records: a byte of kind (low 3 bits), a block byte and an index byte, and
// for kind 0 a double (8 bytes), 1 an integer (4 bytes), 2 one of the awkward
// values (NaN, infinities, 1e300, -1, 0 to 3, 0.5; 1 byte), 3 a text (1 byte
// of length), 4 a table (1 byte of name, 1 of cell count, 8 per cell), 5 every
// index of the block from the index byte on, as small codes or one awkward value
// (1 byte). Every structural and soil group's rules run on the state, each group
// into a persistent state of its own, and the soil feedback rules compare it
// with itself. A state of a registered kind then runs through the rules of the
// collection the registry finds for it (which must be the one registered for
// the kind), into one persistent state, and the collection's feedback and
// range-check rules are asked for. A rule either registers its values or
// raises one of the program's own exceptions, and no name is registered twice.
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialXFixtures.h"

namespace converter_binary_states_fuzz {

using namespace qvx;

class TReader {
public:
  TReader(const std::uint8_t* AData, std::size_t ASize) : FData(AData), FSize(ASize) {}
  bool AtEnd() const { return FPos >= FSize; }
  std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  template <class T>
  T Bytes() {
    T value{};
    unsigned char buffer[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T); ++i) buffer[i] = Byte();
    std::memcpy(&value, buffer, sizeof(T));
    return value;
  }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

constexpr double kAwkward[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e300,
                               -1.0,
                               0.0,
                               1.0,
                               2.0,
                               3.0,
                               0.5};
const char* const kTables[] = {"N1eps1",
                               "N2eps2",
                               "MkappaDiagram",
                               "MultiLinearAxialSkinResistance",
                               "MultiLinearLateralResistance",
                               "UnfrozenWaterSaturationTable"};

void Fill(TReader& AReader, TMaterialXConverterMaterialBinaryState& AState) {
  for (int records = 0; records < 256 && !AReader.AtEnd(); ++records) {
    const int kind = AReader.Byte() & 7;
    const auto block = static_cast<TMX_DataProviderDataType>(AReader.Byte() % 40);
    const auto index = static_cast<TMX_DataProviderIndex>(AReader.Byte() % 200);
    switch (kind) {
      case 0: AState.SetBinaryBlockValue(block, index, TValue::FromDouble(AReader.Bytes<double>())); break;
      case 1: AState.SetBinaryBlockValue(block, index, TValue::FromInteger(AReader.Bytes<std::int32_t>())); break;
      case 2:
        AState.SetBinaryBlockValue(block, index, TValue::FromDouble(kAwkward[AReader.Byte() % std::size(kAwkward)]));
        break;
      case 3: {
        std::string text(AReader.Byte() % 16, 'x');
        AState.SetBinaryBlockValue(block, index, TValue::FromString(text));
        break;
      }
      case 4: {
        const char* name = kTables[AReader.Byte() % std::size(kTables)];
        const int cells = AReader.Byte() % 16;
        auto data = std::make_shared<std::vector<double>>();
        for (int cell = 0; cell < cells; ++cell) data->push_back(AReader.Bytes<double>());
        AState.AddOrSetAdvancedTable(name, cells / 2, 2, data);
        break;
      }
      case 5: {
        const int choice = AReader.Byte();
        for (int at = static_cast<int>(index); at < 200; ++at) {
          const double value =
              choice < 128 ? static_cast<double>((choice + at) % 7) : kAwkward[(choice + at) % std::size(kAwkward)];
          AState.SetBinaryBlockValue(block, static_cast<TMX_DataProviderIndex>(at), TValue::FromDouble(value));
        }
        break;
      }
      default: break;
    }
  }
}

// Traps when a name is registered twice or the count disagrees.
void CheckNamesOnce(const TMaterialXConverterMaterialPersistentState& APersistent) {
  std::set<std::string> names;
  APersistent.EnumeratePersistentState([&](const std::string& AName, const TValue&) {
    if (!names.insert(AName).second) __builtin_trap();
  });
  if (static_cast<int>(names.size()) != APersistent.Count()) __builtin_trap();
}

std::vector<const qvx::TMaterialXConverterPolicyGroup*> Groups() {
  std::vector<const qvx::TMaterialXConverterPolicyGroup*> groups = qvx::StructuralConverterPolicyGroups();
  for (const auto* group : qvx::SoilConverterPolicyGroups()) groups.push_back(group);
  return groups;
}

}  // namespace converter_binary_states_fuzz

QVX_FUZZ_TARGET(ConverterBinaryStates, AData, ASize) {
  using namespace qvx;
  using namespace converter_binary_states_fuzz;
  // Every group's rules and every collection, as the program's start registers them.
  fuzz::InitializeOnce([] {
    RegisterMXConverterPolicyGroupsInternalData();
    RegisterMXConverterPolicyGroupCollections();
  });
  if (ASize == 0) return 0;
  TReader reader(AData, ASize);
  const std::uint8_t first = reader.Byte();
  test::ScopedMaterialXClient client((first & 1) ? mxcgt3D : mxcgt2D);
  const auto& bindings = ConverterPolicyCollectionBindings();
  const std::size_t kind = static_cast<std::size_t>(first >> 1) % (bindings.size() + 1);
  const TMXConverterPolicyCollectionBinding* binding = kind < bindings.size() ? &bindings[kind] : nullptr;
  TMaterialXConverterMaterialBinaryState state;
  if (binding) {
    state.SetMaterialClass(binding->MaterialClass);
    state.SetMaterialSubIdentifier(binding->SoilModel != mxsmmNone
                                       ? TMaterialXSubIdentifier::Of(binding->SoilModel)
                                       : TMaterialXSubIdentifier::Of(binding->MaterialType));
  }
  Fill(reader, state);
  static const std::vector<const TMaterialXConverterPolicyGroup*> groups = Groups();
  for (const TMaterialXConverterPolicyGroup* group : groups) {
    TMaterialXConverterMaterialPersistentState persistent;
    try {
      group->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(state, persistent); });
    } catch (const Exception&) {
      // A missing value or table, a value of another kind, an ordinal out of range,
      // a stored type no rule knows, a zero divisor.
    }
    CheckNamesOnce(persistent);
  }
  if (binding) {
    const TMaterialXConverterPolicyGroupCollectionClass collection =
        TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(state.MaterialClass(),
                                                                            state.MaterialSubIdentifier());
    if (collection != binding->Collection) __builtin_trap();
    TMaterialXConverterMaterialPersistentState persistent;
    try {
      collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(state, persistent); });
    } catch (const Exception&) {
      // As for the groups: the collection stops at its first bad value.
    }
    CheckNamesOnce(persistent);
    // A collection always answers with a rule, one answering false where none of its groups has one.
    for (TMX_DataProviderIndex index : {mxdpIndex14, mxdpIndex34, mxdpIndex35, mxdpIndex118, mxdpIndex191})
      if (!collection->GetFeedbackRule(mxdpdtProlaysR, index)) __builtin_trap();
    if (!collection->GetRangeCheckRule("ThydDirect")) __builtin_trap();
  }
  const auto& common = TMaterialXConverterPolicyGroupSoil_Common::StaticClassType();
  for (TMX_DataProviderIndex index : {mxdpIndex14, mxdpIndex118, mxdpIndex191, mxdpIndex192, mxdpIndex193}) {
    try {
      common.GetFeedbackRule(mxdpdtProlaysR, index)(state, state);
    } catch (const Exception&) {
      // A missing or unrounded code, a data set beyond the last one.
    }
  }
  return 0;
}
