/*
 * Keeps a window's rectangle and maximised flag in the registry under HKEY_CURRENT_USER and
 * decides where a window reappears. Reading and writing build their key through the same function,
 * so a record is found again only with the same class name and suffix. The decision itself touches
 * neither registry nor window: it works on the record, sizes and monitor areas passed in.
 */
#include "ui/views/FormPlacement.h"

#include "platform/os/Registry.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

namespace form_placement {

constexpr std::int32_t kVisiblePart = 150;

}  // namespace form_placement

std::string FormPlacementKey(const std::string& AClassName, const std::string& ASuffix) {
  std::string key = TGlobalGUIDefinitionsRegistry::GetFormPosKey();
  // The separator is added only when the prefix lacks one, and an empty prefix gets none. The key
  // has no leading backslash; the reader and the writer put it in front themselves.
  if (!key.empty() && key.back() != '\\') key += '\\';
  key += AClassName;
  if (!ASuffix.empty()) key += "#" + ASuffix;
  return key;
}

std::optional<TFormPlacementRecord> ReadFormPlacement(const std::string& AClassName, const std::string& ASuffix) {
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + FormPlacementKey(AClassName, ASuffix), false)) return std::nullopt;
    TFormPlacementRecord record;
    record.Rect.Left = registry.ReadInteger("Left");
    record.Rect.Top = registry.ReadInteger("Top");
    record.Rect.Right = registry.ReadInteger("Right");
    record.Rect.Bottom = registry.ReadInteger("Bottom");
    record.Maximized = registry.ReadBool("Maximized");
    return record;
  } catch (const std::exception&) {
    // A damaged or half-written placement counts as none: the form is centred.
    return std::nullopt;
  }
}

bool WriteFormPlacement(const std::string& AClassName, const std::string& ASuffix,
                        const TFormPlacementRecord& ARecord) {
  try {
    TRegistry registry;
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (!registry.OpenKey("\\" + FormPlacementKey(AClassName, ASuffix), true)) return false;
    registry.WriteInteger("Left", ARecord.Rect.Left);
    registry.WriteInteger("Top", ARecord.Rect.Top);
    registry.WriteInteger("Right", ARecord.Rect.Right);
    registry.WriteInteger("Bottom", ARecord.Rect.Bottom);
    registry.WriteBool("Maximized", ARecord.Maximized);
    return true;
  } catch (const std::exception&) {
    // The values are written one at a time, so false can also mean that some of them are already
    // stored.
    return false;
  }
}

bool IsPlacementAcceptable(const TPlacementRect& ARect, const TPlacementRect& AWorkArea) {
  using form_placement::kVisiblePart;
  // For a work area of 0 to 1920 by 0 to 1040 this accepts Right from 150, Left up to 1770 and Top
  // from 0 to 890. Bottom is not tested, so a form may reach below the work area.
  return ARect.Right >= AWorkArea.Left + kVisiblePart && ARect.Left <= AWorkArea.Right - kVisiblePart &&
         ARect.Top <= AWorkArea.Bottom - kVisiblePart && ARect.Top >= AWorkArea.Top;
}

TPlacementRect CentreRect(const TPlacementRect& ARect, const TPlacementRect& ABounds) {
  const std::int32_t width = ARect.Width(), height = ARect.Height();
  TPlacementRect centred;
  // A width of 301 in bounds 1000 wide gives an offset of 699 / 2 = 349. A rectangle larger than
  // the bounds gets a negative offset and sticks out on both sides: 1200 in 1000 starts at -100.
  centred.Left = ABounds.Left + (ABounds.Width() - width) / 2;
  centred.Top = ABounds.Top + (ABounds.Height() - height) / 2;
  centred.Right = centred.Left + width;
  centred.Bottom = centred.Top + height;
  return centred;
}

TFormPlacementRecord DecideRestoredPlacement(const TFormPlacementRecord& AStored, bool AKeepSize,
                                             std::int32_t ACurrentWidth, std::int32_t ACurrentHeight,
                                             const TPlacementScreen& AScreen) {
  TFormPlacementRecord placement = AStored;
  // The size is replaced before the tests, so both the acceptance check and the centring work with
  // the size the form will really have.
  if (AKeepSize) {
    placement.Rect.Right = placement.Rect.Left + ACurrentWidth;
    placement.Rect.Bottom = placement.Rect.Top + ACurrentHeight;
  }
  // One accepting monitor is enough, and the record then keeps its Maximized flag.
  for (const TPlacementRect& area : AScreen.WorkAreas)
    if (IsPlacementAcceptable(placement.Rect, area)) return placement;
  placement.Rect =
      CentreRect(placement.Rect, AScreen.MainFormBounds ? *AScreen.MainFormBounds : AScreen.PrimaryWorkArea);
  placement.Maximized = false;
  return placement;
}

}  // namespace qvx
