#pragma once
// The profile editor: the ten profiles with their values and colours, the selected
// profile with two arrows, its value with four step buttons clamped by the device
// kind, "Atras" and "Guardar". Changing the selection reloads the stored value,
// dropping an unsaved change. A profile whose value never arrived shows "--": its
// steps do nothing and "Guardar" is refused with a notice, so that no made-up
// value reaches the device. It draws into the group it is opened in.
#include <functional>
#include <optional>
#include <string>

#include "runtime/Scene.h"
#include "screens/programming/EditorRules.h"

namespace zelvo {

struct Context;

class ProfileEditor {
 public:
  struct Actions {
    std::function<void(int idperfil, double value)> save;
    std::function<void()> back;
  };
  explicit ProfileEditor(Context& ctx);

  // Replaces an editor already open; profile 0 selected.
  void open(rt::Obj parent, ProfileKind profileKind, const std::string& unidad, Actions actions);
  void close();
  bool isOpen() const { return bool(group_); }
  int selectedIndex() const { return selectedIndex_; }
  std::optional<double> value() const { return value_; }

  static constexpr float kTitleY = 140, kLegendY = 184, kRowsY = 222, kRowStep = 32;
  static constexpr float kSelectionY = 578, kSelectedY = 618;
  static constexpr float kValueHeaderY = 732, kValueY = 780;
  static constexpr float kActionsY = 1012;

 private:
  void drawRowsFrom();
  void drawSelection();
  void loadValue();
  bool onButton(const rt::TouchEvent& e, const std::function<void()>& onChange);

  Context& ctx_;
  ProfileKind profileKind_ = ProfileKind::Thermostat;
  std::string unidad_;
  Actions actions_;
  int selectedIndex_ = 0;
  std::optional<double> value_;  // absent while the stored value is unknown
  rt::Obj group_, rowsGroup_, selection_;
};

}  // namespace zelvo
