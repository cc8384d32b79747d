#pragma once
// Native one-line text fields: plain, secure (shown masked) and numeric. They float
// above the drawn scene, take the focus when touched, receive typed text while
// focused, and are removed one by one by their owners. `TextField` is the owner's
// handle; destroying it removes the field. All fields can be hidden at once (while
// something must show above them): hidden fields keep their texts but are neither
// drawn nor touchable, and the keyboard goes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DrawList.h"

namespace rt {

enum class FieldKind { Plain, Secure, Numeric };

struct FieldDesc {
  float x = 0, y = 0, w = 300, h = 50;
  FieldKind kind = FieldKind::Plain;
  std::string text;
  std::string font = "system";
  float fontSize = 28;
};

// What a focused field asks of the platform's keyboard: its kind (a numeric field
// wants the numeric keys) and its box in canvas points, so that the keyboard and
// the screen can keep it in sight.
struct KeyboardRequest {
  FieldKind kind = FieldKind::Plain;
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const KeyboardRequest&) const = default;
};

// Canvas points to move the canvas up so that a field's box, with a margin of
// kKeyboardMargin, ends above the keyboard's top edge (`keyboardTop`, canvas y);
// 0 when it does already. Never more than the field's top less the margin, so a
// field taller than the room left is kept in sight from its top.
inline constexpr float kKeyboardMargin = 16;
float liftAboveKeyboard(const KeyboardRequest& field, float keyboardTop);

class TextFields;

class TextField {
 public:
  TextField() = default;
  TextField(TextFields* owner, uint64_t id) : owner_(owner), id_(id) {}
  TextField(TextField&& o) noexcept : owner_(o.owner_), id_(o.id_) { o.id_ = 0; }
  TextField& operator=(TextField&& o) noexcept;
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;
  ~TextField() { remove(); }

  bool alive() const;
  explicit operator bool() const { return alive(); }
  std::string text() const;  // "" when removed
  void setText(const std::string& t);
  void focus();
  void remove();
  uint64_t id() const { return id_; }

 private:
  TextFields* owner_ = nullptr;
  uint64_t id_ = 0;
};

class TextFields {
 public:
  [[nodiscard]] TextField create(const FieldDesc& desc);
  bool exists(uint64_t id) const { return fields_.count(id) > 0; }
  void remove(uint64_t id);
  std::string text(uint64_t id) const;
  void setText(uint64_t id, const std::string& t);
  void focus(uint64_t id);
  void dismissKeyboard() {
    focused_ = focusBeforeHiding_ = 0;
    dirty_ = true;
  }
  bool keyboardShown() const { return focused_ != 0; }
  // The focused field's request for the keyboard; none when no field has the focus.
  std::optional<KeyboardRequest> keyboardRequest() const;
  std::optional<uint64_t> focused() const;

  // Hides or shows every field, those created while hidden included.
  void setHidden(bool hidden);
  bool hidden() const { return hidden_; }

  // Typing into the focused field. Numeric fields take digits only.
  void type(const std::string& utf8);
  void backspace();

  // The field under a canvas point, if any; none while hidden.
  std::optional<uint64_t> hitTest(float x, float y) const;
  // Fields in reading order: top to bottom, then left to right.
  std::vector<uint64_t> inReadingOrder() const;
  const FieldDesc* desc(uint64_t id) const;

  // Boxes, texts (masked when secure) and the caret, drawn above the scene; nothing
  // while hidden.
  void appendDrawCommands(DrawList& out, bool caretOn) const;
  bool takeDirty();
  size_t size() const { return fields_.size(); }

 private:
  std::map<uint64_t, FieldDesc> fields_;
  uint64_t nextId_ = 1;
  uint64_t focused_ = 0;
  uint64_t focusBeforeHiding_ = 0;
  bool dirty_ = false;
  bool hidden_ = false;
};

// The shown form of a secure field's text: one bullet per character.
std::string maskedText(const std::string& utf8);

}  // namespace rt
