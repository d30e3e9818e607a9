// The settings objects of a plot: the geometry-flag property, the legend and
// mesh settings, and the catalogue of plot types.
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include "core/HiddenSettings.h"
#include "objects/QvxIPTexts.h"
#include "project/TypeInfoRegisters.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {

namespace observable_plot_settings {

// Dropped from a flag's storage name to get its property name, so a name such as "gfNodes" becomes
// "Nodes"; names without it are used whole.
constexpr std::string_view kStoragePrefix = "gf";
constexpr std::size_t kPlotCodePrefixLength = 2;  // "pt"
constexpr const char* kExperimentalPlotsToggle = "VISTAR_EXPERIMENTAL_PLOTS";

// The element-number flags, in the order the setter clears them.
constexpr std::uint8_t kElementNumbers = 20;
// This flag and kClusterSubClusterNumbers have no value of their own in TDisplayedElementNumber.
// The setter clears both, but the getter doesn't look at them, so with only one of these set it
// answers denNone.
constexpr std::uint8_t kChainNumbers = 21;
constexpr std::uint8_t kClusterNumbers = 23;
constexpr std::uint8_t kClusterSubClusterNumbers = 24;
constexpr std::uint8_t kMaterialNumbers = 26;
// A flag that names no geometry item: what "no numbers" sets.
constexpr std::uint8_t kNoGeometryItem = 0;

// The property keeps no settings pointer and finds its target through its owner on every read and
// write. A null owner ends in the same EInvalidCast as an owner of another class, because
// dynamic_cast gives null for both.
TMeshSettings& MeshSettingsOf(const TIPGeometryFlag& AProperty) {
  auto* settings = dynamic_cast<TMeshSettings*>(AProperty.Owner());
  if (!settings) throw EInvalidCast("Invalid class typecast");
  return *settings;
}

// AFlag is an int so that the loop counter over the flags can be passed without narrowing; the
// stored bytes are promoted for the comparison.
bool Contains(const std::vector<std::uint8_t>& AList, int AFlag) {
  return std::find(AList.begin(), AList.end(), AFlag) != AList.end();
}

// Asked anew on every call, so two calls can differ when the setting changes in between. Code that
// needs one steady answer takes it once and passes it on, as the AExperimental parameters here do.
bool ExperimentalPlotsOn() { return GetHiddenSetting(kExperimentalPlotsToggle); }

// The single rule for what the catalogue offers. Counting, declaring and filling the texts all go
// through it with an explicit toggle state, which keeps the three in agreement; a second list
// elsewhere would break the arithmetic in IntrinsicPropertyDeclarations.
bool IsHiddenPlotTypeIn(TPlotType APlotType, bool AExperimental) {
  using enum TPlotType;
  switch (APlotType) {
    case ptColorContourLines:
    case ptGradient:
    case ptGradientWithLines:
    case ptStressPointColoring:
    case ptShrinkShading:
    case ptShrinkContourLines:
    case ptShrinkColorContourLines:
    case ptSoilFill:
    case ptGridGradientBoxes:
    case ptGridGradientGlyphs:
    case ptGridDirGlyphs:
    case ptSingleIsoArea:
    case ptGridPrincipalBoxesNoColour:
    case ptDistributionColor: return true;
    // The only two types that depend on the toggle: hidden while it is off, offered while it is
    // on. The other cases are hidden in both states.
    case ptGridPrincipalBoxes:
    case ptGridArrows: return !AExperimental;
    case ptUnused1:
    case ptUnused2: return true;
    // A type not named above is offered, so a newly added enumerator reaches scripts unless it
    // gets a case here. ptNone also lands here and is declared as "None".
    default: return false;
  }
}

// Must equal the number of declarations AddPlotCodeDeclarations adds for the same state. Sixteen
// types are hidden in both states and two more while the toggle is off, so 39 types give 23 codes
// with it on and 21 with it off.
int PlotCodeCount(bool AExperimental) {
  int count = 0;
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i)
    if (!IsHiddenPlotTypeIn(static_cast<TPlotType>(i), AExperimental)) ++count;
  return count;
}

// The plot-code texts after the base declarations of AList, for the toggle's state.
void AddPlotCodeDeclarations(TQvxIntrinsicPropertyDeclarationList* AList, bool AExperimental) {
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i) {
    const auto type = static_cast<TPlotType>(i);
    if (IsHiddenPlotTypeIn(type, AExperimental)) continue;
    const std::string code = TObservablePlotTypes::GetCleanPlotCode(type);
    // The code serves as both name and caption. The declaration carries no value; each object gets
    // its text in _InitializeIntrinsicPropsWithoutRevert.
    AList->Add(code, &TIPText::StaticClassType(), {ipkReadOnly}, code);
  }
}

}  // namespace observable_plot_settings

namespace ops = observable_plot_settings;

// --- Geometry-flag properties ---------------------------------------------------------------

TIPGeometryFlagDeclaration::TIPGeometryFlagDeclaration(std::uint8_t AGeometryFlag, const std::string& APropName,
                                                       const TQvxIntrinsicPropertyClass* APropClass,
                                                       TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, AConfig, ACaption), FGeometryFlag(AGeometryFlag) {}

// The inherited method makes the property without knowing about the flag, so the number is stamped
// on afterwards. Without this step the property would keep flag 0 and address no geometry item. A
// property of another class is returned as it was made.
QvxPtr<TQvxIntrinsicProperty> TIPGeometryFlagDeclaration::CreateInstanceOfProperty(TQvxObservableObject* AOwner) {
  QvxPtr<TQvxIntrinsicProperty> property = inherited::CreateInstanceOfProperty(AOwner);
  if (auto* flag = dynamic_cast<TIPGeometryFlag*>(property.get())) flag->FGeometryFlag = FGeometryFlag;
  return property;
}

// ASourceDeclaration has to be a geometry-flag declaration itself, since the static_cast takes
// that for granted. The inherited part copies the rest; the flag number has to be added here or
// the copy would keep its old one.
void TIPGeometryFlagDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  FGeometryFlag = static_cast<const TIPGeometryFlagDeclaration*>(ASourceDeclaration)->FGeometryFlag;
}

// Nothing is cached, so a flag changed by other means, for instance cleared by
// SetDisplayedElementNumber, shows at the next read.
bool TIPGeometryFlag::GetValue() const { return ops::MeshSettingsOf(*this).GetGeometryFlag(FGeometryFlag); }

void TIPGeometryFlag::SetValue(bool AValue) { ops::MeshSettingsOf(*this).SetGeometryFlag(FGeometryFlag, AValue); }

// --- Legend settings --------------------------------------------------------------------------

const TClassTypeInfo& TLegendSettings::ClassTypeInfo() {
  // Built on the first call and shared afterwards. The accessors named here are what a script's
  // reads and writes run through, so their range checks and listener updates apply to scripts as
  // well.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TLegendSettings>("TLegendSettings")
          .Property("Intervals", &TLegendSettings::GetIntervals, &TLegendSettings::SetIntervals,
                    IntrinsicAttribute("Intervals", "Intervals", {}))
          .Property("MinValue", &TLegendSettings::GetMinValue, &TLegendSettings::SetMinValue,
                    IntrinsicAttribute("MinValue", "Minimum value", {}))
          .Property("MaxValue", &TLegendSettings::GetMaxValue, &TLegendSettings::SetMaxValue,
                    IntrinsicAttribute("MaxValue", "Maximum value", {}))
          .Property("Grayscale", &TLegendSettings::GetGrayscale, &TLegendSettings::SetGrayscale,
                    IntrinsicAttribute("Grayscale", "Greyscale", {}));
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TLegendSettings::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // Turns the attributed properties of ClassTypeInfo into declarations, after those of the base
  // class. A property registered there needs no further line here.
  TypeInfoRegisters::CreateDeclarations<TLegendSettings>(list);
  return list;
}

QvxPtr<TLegendSettings> TLegendSettings::CreateFor(TQvxObjectManager* AObjectManager, TLegendData* ALegendData) {
  QvxPtr<TQvxObject> object = TQvxObject::Construct(StaticClassType(), [&](TQvxObject& o) {
    auto& self = static_cast<TLegendSettings&>(o);
    // Set before ConstructCreate, so that an accessor called during construction already finds the
    // legend data. The accessors use the pointer without a check, so it must not be null.
    self.FLegendData = ALegendData;
    self.ConstructCreate(AObjectManager);
  });
  return MetaClassAccess::Downcast<TLegendSettings>(std::move(object));
}

std::int32_t TLegendSettings::GetIntervals() const { return FLegendData->NumberIntervals(); }

void TLegendSettings::SetIntervals(std::int32_t AValue) {
  // A count is an allocation: a script could ask for more than exists.
  if (AValue > kMaxIntervals)
    throw EArgumentOutOfRangeException(
        Format("Invalid number of intervals %d: a legend has at most %d", {AValue, kMaxIntervals}));
  // The order matters: the scale is fixed first, then the bounds are read, then the count changes,
  // and the bounds are written back over whatever the new subdivision left. A legend from 0 to 10
  // set to 20 intervals thus still runs from 0 to 10. Listeners are told once, after the last
  // change, so they don't see a half-changed legend.
  FLegendData->SetAutoScale(false);
  const double minimum = FLegendData->GetMinValue(), maximum = FLegendData->GetMaxValue();
  FLegendData->SetNumberIntervals(AValue);
  FLegendData->SetMinValue(minimum);
  FLegendData->SetMaxValue(maximum);
  FLegendData->UpdateLegendListeners();
}

double TLegendSettings::GetMinValue() const { return FLegendData->GetMinValue(); }

// Automatic scaling goes off before the bound is stored, so the value is set on a legend that is
// already manual. SetMaxValue works the same way for the other end.
void TLegendSettings::SetMinValue(double AValue) {
  FLegendData->SetAutoScale(false);
  FLegendData->SetMinValue(AValue);
  FLegendData->UpdateLegendListeners();
}

double TLegendSettings::GetMaxValue() const { return FLegendData->GetMaxValue(); }

void TLegendSettings::SetMaxValue(double AValue) {
  FLegendData->SetAutoScale(false);
  FLegendData->SetMaxValue(AValue);
  FLegendData->UpdateLegendListeners();
}

bool TLegendSettings::GetGrayscale() const { return FLegendData->IsGrayScale(); }

// Unlike the range setters, this leaves automatic scaling as it is, because colours don't affect
// the bounds.
void TLegendSettings::SetGrayscale(bool AValue) {
  FLegendData->SetIsGrayScale(AValue);
  FLegendData->UpdateLegendListeners();
}

// --- Mesh settings ----------------------------------------------------------------------------

const TClassTypeInfo& TMeshSettings::ClassTypeInfo() {
  // Only the element-number choice is attributed. The geometry switches depend on the flag table
  // and are added one by one in CreateIntrinsicPropertyDeclarations.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TMeshSettings>("TMeshSettings")
          .Property("DisplayedElementNumber", &TMeshSettings::GetDisplayedElementNumber,
                    &TMeshSettings::SetDisplayedElementNumber, IntrinsicAttribute("DisplayedElementNumber", {}));
  return info;
}

const std::vector<std::uint8_t>& TMeshSettings::ExcludedGeometryFlags() {
  // Holds 20, 26 and 23, the three flags DisplayedElementNumber can select, but not 21 and 24. The
  // order has no meaning, as the list is only searched.
  static const std::vector<std::uint8_t> flags{5,  6,  8,  9,  27, 28, 30, 31, 32, 33, 34, 35,
                                               36, 37, 72, 73, 84, 95, 96, 83, 20, 26, 23};
  return flags;
}

const std::vector<std::uint8_t>& TMeshSettings::UnpublishedGeometryFlags() {
  static const std::vector<std::uint8_t> flags{12, 18};
  return flags;
}

TQvxIntrinsicPropertyDeclarationList* TMeshSettings::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TMeshSettings>(list);
  // Both ends belong to the range. The flag number travels in the declaration, so the properties
  // follow the flag table in order but don't depend on their position in the list.
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag) {
    if (ops::Contains(ExcludedGeometryFlags(), flag)) continue;
    const TGeometryFlagProperties& properties = GeometryFlagProperties(flag);
    std::string name(properties.StorageName);
    // A flag without a storage name has nothing a script could call it by and gets no property.
    if (name.empty()) continue;
    if (name.starts_with(ops::kStoragePrefix)) name.erase(0, ops::kStoragePrefix.size());
    const TQvxIntrinsicPropertyConfig config = ops::Contains(UnpublishedGeometryFlags(), flag)
                                                   ? TQvxIntrinsicPropertyConfig{ipkNotPublished}
                                                   : TQvxIntrinsicPropertyConfig{};
    // The shortened storage name becomes the property name, while the table's Name is the caption.
    // The list takes over the declaration through the unique_ptr.
    list->Add(std::make_unique<TIPGeometryFlagDeclaration>(static_cast<std::uint8_t>(flag), name,
                                                           &TIPGeometryFlag::StaticClassType(), config,
                                                           std::string(properties.Name)));
  }
  return list;
}

QvxPtr<TMeshSettings> TMeshSettings::CreateFor(TQvxObjectManager* AObjectManager, TFlagManager* AFlagManager) {
  QvxPtr<TQvxObject> object = TQvxObject::Construct(StaticClassType(), [&](TQvxObject& o) {
    auto& self = static_cast<TMeshSettings&>(o);
    // As with the legend settings, the pointer is in place before ConstructCreate runs, and it
    // must not be null because the accessors use it unchecked.
    self.FFlagManager = AFlagManager;
    self.ConstructCreate(AObjectManager);
  });
  return MetaClassAccess::Downcast<TMeshSettings>(std::move(object));
}

// The flags are separate bits of state, so more than one can be set by other users of the flag
// manager. The first match wins: with 20 and 26 both set the answer is denElement.
TDisplayedElementNumber TMeshSettings::GetDisplayedElementNumber() const {
  if (FFlagManager->IsGeometryFlagSet(ops::kElementNumbers)) return TDisplayedElementNumber::denElement;
  if (FFlagManager->IsGeometryFlagSet(ops::kMaterialNumbers)) return TDisplayedElementNumber::denMaterialSet;
  if (FFlagManager->IsGeometryFlagSet(ops::kClusterNumbers)) return TDisplayedElementNumber::denCluster;
  return TDisplayedElementNumber::denNone;
}

void TMeshSettings::SetDisplayedElementNumber(TDisplayedElementNumber AValue) {
  std::uint8_t flag = ops::kNoGeometryItem;
  switch (AValue) {
    case TDisplayedElementNumber::denElement: flag = ops::kElementNumbers; break;
    case TDisplayedElementNumber::denMaterialSet: flag = ops::kMaterialNumbers; break;
    case TDisplayedElementNumber::denCluster: flag = ops::kClusterNumbers; break;
    case TDisplayedElementNumber::denNone: break;
  }
  // All five are cleared, not just the three selectable ones, so that one kind of number remains
  // at most. With 26 and 21 set, denCluster removes both and leaves 23; flags outside the five are
  // not touched.
  for (const std::uint8_t cleared : {ops::kElementNumbers, ops::kMaterialNumbers, ops::kClusterNumbers,
                                     ops::kClusterSubClusterNumbers, ops::kChainNumbers})
    FFlagManager->RemoveGeometryFlag(cleared);
  FFlagManager->AddGeometryFlag(flag);
}

bool TMeshSettings::GetGeometryFlag(std::uint8_t AFlag) const { return FFlagManager->IsGeometryFlagSet(AFlag); }

// Takes any flag number and doesn't consult the excluded or unpublished lists, which only shape
// the properties scripts see.
void TMeshSettings::SetGeometryFlag(std::uint8_t AFlag, bool AValue) {
  if (AValue) FFlagManager->AddGeometryFlag(AFlag);
  else FFlagManager->RemoveGeometryFlag(AFlag);
}

// --- The catalogue of plot types ------------------------------------------------------------

std::string TObservablePlotTypes::GetCleanPlotCode(TPlotType APlotType) {
  // Cuts two characters without looking at them: "ptShadings" gives "Shadings". A name of two
  // characters or fewer is returned whole, so it never becomes empty by the cut.
  const std::string_view name = EnumName(APlotType);
  return std::string(name.size() > ops::kPlotCodePrefixLength ? name.substr(ops::kPlotCodePrefixLength) : name);
}

// Lists the hidden types too, so a code's index equals the ordinal of its plot type. Leaving out
// hidden ones here would shift the later entries.
std::vector<std::string> TObservablePlotTypes::GetCleanPlotCodes() {
  std::vector<std::string> codes;
  codes.reserve(EnumCount<TPlotType>());
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i) codes.push_back(GetCleanPlotCode(static_cast<TPlotType>(i)));
  return codes;
}

// Answers for the toggle as it is now, which may differ from the state a catalogue object stored
// when it was made.
bool TObservablePlotTypes::IsHiddenPlotType(TPlotType APlotType) {
  return ops::IsHiddenPlotTypeIn(APlotType, ops::ExperimentalPlotsOn());
}

TQvxIntrinsicPropertyDeclarationList* TObservablePlotTypes::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  ops::AddPlotCodeDeclarations(list, ops::ExperimentalPlotsOn());
  return list;
}

// Two toggle states exist, so the class's list and one alternative cover every object. Objects
// made in the same state share a list.
TQvxIntrinsicPropertyDeclarationList* TObservablePlotTypes::IntrinsicPropertyDeclarations() const {
  TQvxIntrinsicPropertyDeclarationList* classList = inherited::IntrinsicPropertyDeclarations();
  // The class's list holds the codes of the toggle's state when it was built; an
  // object made in the other state takes a list of that state, made once.
  const bool classExperimental = classList->HasDeclarationFor(GetCleanPlotCode(TPlotType::ptGridArrows));
  // GridArrows is declared only while the toggle is on, so its presence tells which state the
  // class's list was built in.
  if (classExperimental == FExperimental) return classList;
  static std::once_flag once;
  static std::unique_ptr<TQvxIntrinsicPropertyDeclarationList> other;
  std::call_once(once, [&] {
    other = std::make_unique<TQvxIntrinsicPropertyDeclarationList>();
    // The plot codes were added after the base declarations, so subtracting their count leaves the
    // base ones at the front. If a list built with the toggle off holds 24 declarations, 24 - 21 =
    // 3 are base. Declarations added behind the codes would upset this.
    const int baseCount = classList->Count() - ops::PlotCodeCount(classExperimental);
    // Duplicates are added, so the class's list keeps its own declarations.
    for (int i = 0; i < baseCount; ++i) other->Add(classList->GetItem(i)->CreateDuplicate());
    ops::AddPlotCodeDeclarations(other.get(), !classExperimental);
    // Comes last, when all names are in the list.
    other->BuildNameIndex();
  });
  return other.get();
}

void TObservablePlotTypes::ConstructCreate(TQvxObjectManager* AObjectManager) {
  // Stored before the inherited construction, because IntrinsicPropertyDeclarations and the
  // initialisation of the texts depend on it. It doesn't change afterwards, so a later switch of
  // the toggle leaves this object's catalogue as it was.
  FExperimental = ops::ExperimentalPlotsOn();
  inherited::ConstructCreate(AObjectManager);
}

void TObservablePlotTypes::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i) {
    const auto type = static_cast<TPlotType>(i);
    // Uses the stored state, not the current toggle, to match the declarations this object was
    // given.
    if (ops::IsHiddenPlotTypeIn(type, FExperimental)) continue;
    const std::string code = GetCleanPlotCode(type);
    if (auto* property = Property<TIPText>(code)) property->SetValue(code);
  }
}

}  // namespace qvx
