/*
 * Holds text fields by id with a single focus, and edits, hit-tests and draws them. A `TextField`
 * owns its entry and passes calls on by id, so it turns inert once the entry is gone. Typing goes
 * to the entry in `focused_`, and hiding the fields parks that focus until they show again.
 */
#include "runtime/TextFields.h"

#include <algorithm>

namespace rt {

TextField& TextField::operator=(TextField&& o) noexcept {
  if (this != &o) {
    // The field held so far is removed first, or nothing would be left to remove it.
    remove();
    owner_ = o.owner_;
    id_ = o.id_;
    // The source gives up ownership, so a later `remove` on it does nothing.
    o.id_ = 0;
  }
  return *this;
}

bool TextField::alive() const { return owner_ && id_ && owner_->exists(id_); }
std::string TextField::text() const { return alive() ? owner_->text(id_) : std::string(); }
void TextField::setText(const std::string& t) {
  if (alive()) owner_->setText(id_, t);
}
void TextField::focus() {
  if (alive()) owner_->focus(id_);
}
void TextField::remove() {
  if (owner_ && id_) owner_->remove(id_);
  id_ = 0;
}

TextField TextFields::create(const FieldDesc& desc) {
  // Ids count upwards, so an old handle does not name a newer field.
  uint64_t id = nextId_++;
  fields_[id] = desc;
  dirty_ = true;
  return TextField(this, id);
}

void TextFields::remove(uint64_t id) {
  if (fields_.erase(id)) dirty_ = true;
  // The focus must not outlive its field.
  if (focused_ == id) focused_ = 0;
}

std::string TextFields::text(uint64_t id) const {
  auto it = fields_.find(id);
  return it == fields_.end() ? std::string() : it->second.text;
}

void TextFields::setText(uint64_t id, const std::string& t) {
  auto it = fields_.find(id);
  if (it == fields_.end()) return;
  it->second.text = t;
  dirty_ = true;
}

void TextFields::focus(uint64_t id) {
  // Hidden fields cannot take the focus.
  if (hidden_ || !fields_.count(id)) return;
  focused_ = id;
  dirty_ = true;
}

void TextFields::setHidden(bool hidden) {
  // Also protects the saved focus: hiding twice would otherwise overwrite it with 0.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // The keyboard goes while the fields hide and comes back to the same field, as
  // a phone's does when an alert closes over a form being typed in.
  if (hidden) {
    focusBeforeHiding_ = focused_;
    focused_ = 0;
  } else if (fields_.count(focusBeforeHiding_)) {
    // Reached only if the field was not removed while hidden.
    focused_ = focusBeforeHiding_;
  }
  dirty_ = true;
}

std::optional<uint64_t> TextFields::focused() const {
  if (focused_ && fields_.count(focused_)) return focused_;
  return std::nullopt;
}

std::optional<KeyboardRequest> TextFields::keyboardRequest() const {
  auto it = fields_.find(focused_);
  if (it == fields_.end()) return std::nullopt;
  const FieldDesc& f = it->second;
  return KeyboardRequest{.kind = f.kind, .x = f.x, .y = f.y, .w = f.w, .h = f.h};
}

// How far to raise the view so the field clears the keyboard, without pushing its top past the
// margin. Supposing a margin of 10, a field at y 500 with height 40 and a keyboard top of 450
// gives 100. At y 60 with height 400 and a keyboard top of 300, 170 is needed but only 50 is
// given.
float liftAboveKeyboard(const KeyboardRequest& field, float keyboardTop) {
  const float over = field.y + field.h + kKeyboardMargin - keyboardTop;
  if (over <= 0) return 0;
  return std::max(0.0f, std::min(over, field.y - kKeyboardMargin));
}

void TextFields::type(const std::string& utf8) {
  auto it = fields_.find(focused_);
  if (it == fields_.end()) return;
  // Numeric fields drop all but ASCII digits: "a1-2" adds "12".
  if (it->second.kind == FieldKind::Numeric) {
    for (char c : utf8)
      if (c >= '0' && c <= '9') it->second.text += c;
  } else {
    it->second.text += utf8;
  }
  dirty_ = true;
}

void TextFields::backspace() {
  auto it = fields_.find(focused_);
  if (it == fields_.end() || it->second.text.empty()) return;
  std::string& t = it->second.text;
  // A UTF-8 character may span bytes. For "é" (C3 A9) the cut steps back from A9 to C3 and both
  // go.
  size_t cut = t.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;  // start of the last character
  t.erase(cut);
  dirty_ = true;
}

std::optional<uint64_t> TextFields::hitTest(float x, float y) const {
  if (hidden_) return std::nullopt;
  // Backwards, so where fields overlap, the one drawn last is hit.
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
    const FieldDesc& f = it->second;
    if (x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h) return it->first;
  }
  return std::nullopt;
}

std::vector<uint64_t> TextFields::inReadingOrder() const {
  std::vector<uint64_t> ids;
  for (auto& [id, f] : fields_) ids.push_back(id);
  std::stable_sort(ids.begin(), ids.end(), [this](uint64_t a, uint64_t b) {
    const FieldDesc& fa = fields_.at(a);
    const FieldDesc& fb = fields_.at(b);
    // Rows are compared exactly: y 100 comes before y 101 whatever their x.
    if (fa.y != fb.y) return fa.y < fb.y;
    return fa.x < fb.x;
  });
  return ids;
}

// Points into `fields_`, so it must not be kept past the field's removal.
const FieldDesc* TextFields::desc(uint64_t id) const {
  auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : &it->second;
}

// Counts characters by skipping UTF-8 continuation bytes: "aé" is three bytes and gives two
// bullets.
std::string maskedText(const std::string& utf8) {
  std::string out;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) out += "\xE2\x80\xA2";  // one bullet per character
  return out;
}

void TextFields::appendDrawCommands(DrawList& out, bool caretOn) const {
  if (hidden_) return;
  for (auto& [id, f] : fields_) {
    bool focused = id == focused_;
    DrawCommand box;
    box.kind = DrawKind::RoundedRect;
    box.x = f.x, box.y = f.y, box.w = f.w, box.h = f.h;
    box.radius = 8;
    box.fill = Color{255, 255, 255, 255};
    box.strokeWidth = focused ? 3 : 2;
    box.stroke = focused ? Color{0x2f, 0x6f, 0xd6, 255} : Color{0xa8, 0xb4, 0xc4, 255};
    // The box goes in before its text, which is drawn over it.
    out.push_back(box);
    std::string shown = f.kind == FieldKind::Secure ? maskedText(f.text) : f.text;
    // The caret is part of the shown text only. It stands at the end, where `type` and `backspace`
    // work.
    if (focused && caretOn) shown += "|";
    if (shown.empty()) continue;
    DrawCommand t;
    t.kind = DrawKind::Text;
    t.x = f.x + 12;
    // Centres a line taken as 1.2 times the font size: height 60 and size 30 give (60 - 36) / 2 =
    // 12.
    t.y = f.y + (f.h - f.fontSize * 1.2f) / 2;
    t.text = shown;
    t.font = f.font;
    t.fontSize = f.fontSize;
    t.fill = Color{0x1c, 0x26, 0x3a, 255};
    out.push_back(std::move(t));
  }
}

bool TextFields::takeDirty() {
  bool d = dirty_;
  dirty_ = false;
  return d;
}

}  // namespace rt
