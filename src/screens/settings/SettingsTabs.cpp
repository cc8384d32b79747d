/*
 * Finds a device type's tabs in the device table and settles which one to show, falling back to
 * the first when the wanted tab is not among them.
 */
#include "screens/settings/SettingsTabs.h"

namespace zelvo::ajustes {

std::span<const Tab> tabsFor(const Text& typeCode) {
  const DeviceType* t = deviceTypeOf(typeCode);
  return t ? t->settingsTabs : std::span<const Tab>{};
}

std::string shownTab(const std::string& settingKind, const Text& typeCode) {
  const std::span<const Tab> tabs = tabsFor(typeCode);
  if (tabs.empty()) return settingKind;
  for (const Tab& t : tabs)
    if (settingKind == t.value) return settingKind;
  return tabs.front().value;
}

}  // namespace zelvo::ajustes
