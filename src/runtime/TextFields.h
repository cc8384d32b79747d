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
