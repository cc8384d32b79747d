/*
 * Finds a type code's row and gives its tabs, empty if unknown.
 */
#include "screens/settings/SettingsTabs.h"

namespace zelvo::ajustes {

std::span<const Tab> tabsFor(const Text& typeCode) {
  const DeviceType* t = deviceTypeOf(typeCode);
  return t ? t->settingsTabs : std::span<const Tab>{};
}

}  // namespace zelvo::ajustes
