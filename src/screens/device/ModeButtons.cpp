/*
 * Draws the mode buttons as layers: an outlined face that takes the touches, a filled copy over it
 * whose alpha says how lit the button is, and the label. A draw rebuilds the row and keeps the
 * fill and label of each button, so lighting and clearing only change alpha and text colour. An
 * accepted press goes to the owner's callback; the mode itself is not changed here.
 */
#include "screens/device/ModeButtons.h"

#include "core/Palette.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

// Three buttons take 3 * 196 + 2 * 18 = 624, so from 48 the row ends at 672, centred on 360.
constexpr float kLeft = 48, kWidth = 196, kGap = 18, kRadius = 29, kFont = 26;

}  // namespace

ModeButtons::ModeButtons(Context& ctx, std::vector<ModeOption> options, Pressed pressed)
    : ctx_(ctx), options_(std::move(options)), pressed_(std::move(pressed)) {}

void ModeButtons::draw(rt::Obj parent, float y, const Text& lit) {
  rt::Scene& scene = ctx_.rt.scene;
  group_.remove();
  // These entries point into the group just removed, so they go with it.
  drawn_.clear();
  group_ = scene.group(parent);
  for (size_t i = 0; i < options_.size(); ++i) {
    const ModeOption& option = options_[i];
    const float x = kLeft + float(i) * (kWidth + kGap);
    rt::Obj face = scene.roundedRect(group_, x, y, kWidth, kHeight, kRadius);
    face.fill(palette::kPanel).stroke(palette::kPrimary, 3);
    rt::Obj fill = scene.roundedRect(group_, x, y, kWidth, kHeight, kRadius);
    fill.fill(palette::kPrimary).alpha(0);
    rt::Obj label = scene.text(group_, rt::TextDesc{option.label, rt::kSystemBoldFont, kFont, 0, 0, palette::kPrimary});
    label.pos(x + (kWidth - label.width()) / 2, y + (kHeight - label.height()) / 2);
    drawn_.push_back(Drawn{option.mode, fill, label});
    if (option.reacts) {
      face.onTouch([this, face, mode = option.mode](const rt::TouchEvent& e) {
        if (e.phase == rt::Phase::Ended && touchInside(face, e)) pressed_(mode, e);
        return true;
      });
    }
  }
  if (lit) light(*lit, 1);
}

void ModeButtons::light(const std::string& mode, float alpha) {
  for (Drawn& d : drawn_) {
    if (d.mode != mode) continue;
    d.fill.alpha(alpha);
    // The label keeps its contrast with whatever shows below it.
    d.label.textColor(alpha > 0.5f ? palette::kOnPrimary : palette::kPrimary);
  }
}

void ModeButtons::showReported(const Text& modo) {
  // light() touches only the matching button, so the others are emptied first.
  clear();
  if (modo) light(*modo, 1);
}

std::string ModeButtons::label(const std::string& mode) const {
  for (const ModeOption& o : options_)
    if (o.mode == mode) return o.label;
  return mode;
}

void ModeButtons::clear() {
  for (Drawn& d : drawn_) {
    d.fill.alpha(0);
    d.label.textColor(palette::kPrimary);
  }
}

}  // namespace zelvo
