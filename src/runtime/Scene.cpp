/*
 * Keeps a tree of display nodes, lists it as draw commands and touch areas, and routes touches to
 * listeners. Callers hold handles that `find` resolves through `slots_`, so a stale one resolves
 * to nothing. `emit`, `areas` and `hits` walk the tree with a running offset and clip, the first
 * two in drawing order and `hits` in reverse. Removal retires handles at once but parks the nodes
 * until `collect`, which `touch` calls last, and records whether the touch in progress lost its
 * target. A separate queue holds commands to be prepared ahead of need.
 */
#include "runtime/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rt {

// One struct serves all kinds, so some fields mean something only for some of them: `w` and `h`
// stay 0 for a group, and `fill` doubles as the colour of a text. The position is relative to the
// parent.
struct Scene::Node {
  NodeKind kind = NodeKind::Group;
  Handle self;
  // Not owning: the parent owns this node through `children`, and the root has none.
  Node* parent = nullptr;
  float x = 0, y = 0, w = 0, h = 0;
  float radius = 0;
  bool hasFill = true;
  Color fill{255, 255, 255, 255};
  float strokeWidth = 0;
  Color stroke{0, 0, 0, 255};
  float alpha = 1;
  bool visible = true;
  std::string text, font, image;
  float fontSize = 0;
  TouchListener listener;
  // Order matters: later children are drawn over earlier ones and are hit first.
  std::vector<std::unique_ptr<Node>> children;
  std::optional<Box> clip;  // groups: in the group's own coordinates
};

// ---- Obj ----

bool Obj::alive() const { return scene_ && scene_->find(handle_) != nullptr; }

// Declares `n` in the calling method, so the lookup is done once and the body can use the node
// directly. The lookup is repeated on every call because the object may have been removed since
// the last one.
#define ZELVO_NODE_OR_RETURN(ret)                            \
  Scene::Node* n = scene_ ? scene_->find(handle_) : nullptr; \
  if (!n) return ret;

Obj& Obj::pos(float x, float y) {
  ZELVO_NODE_OR_RETURN(*this);
  n->x = x;
  n->y = y;
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::size(float w, float h) {
  ZELVO_NODE_OR_RETURN(*this);
  // A text gets its size from `measure`, and a group has no size of its own.
  if (n->kind == NodeKind::Text || n->kind == NodeKind::Group) return *this;
  n->w = w;
  n->h = h;
  // Keeps the radius in step with the box: a width of 40 gives 20. Hit-testing also works from the
  // width, not the height.
  if (n->kind == NodeKind::Circle) n->radius = w / 2;
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::fill(Color c) {
  ZELVO_NODE_OR_RETURN(*this);
  n->fill = c;
  n->hasFill = true;
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::noFill() {
  ZELVO_NODE_OR_RETURN(*this);
  // The colour itself is kept. With no stroke either, `emit` leaves the shape out of the draw
  // list.
  n->hasFill = false;
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::stroke(Color c, float width) {
  ZELVO_NODE_OR_RETURN(*this);
  n->stroke = c;
  n->strokeWidth = width;
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::alpha(float a) {
  ZELVO_NODE_OR_RETURN(*this);
  n->alpha = std::clamp(a, 0.0f, 1.0f);
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::clip(float x, float y, float w, float h) {
  ZELVO_NODE_OR_RETURN(*this);
  if (n->kind != NodeKind::Group) return *this;
  n->clip = Scene::Box{x, y, w, h};
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::visible(bool v) {
  ZELVO_NODE_OR_RETURN(*this);
  n->visible = v;
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::text(const std::string& t) {
  ZELVO_NODE_OR_RETURN(*this);
  // An unchanged text stops here, which saves a measurement and a redraw when callers set the same
  // text repeatedly.
  if (n->kind != NodeKind::Text || n->text == t) return *this;
  n->text = t;
  scene_->measure(*n);
  scene_->dirty_ = true;
  return *this;
}

Obj& Obj::textColor(Color c) {
  ZELVO_NODE_OR_RETURN(*this);
  if (n->kind == NodeKind::Text) {
    n->fill = c;
    scene_->dirty_ = true;
  }
  return *this;
}

Obj& Obj::image(const std::string& file) {
  ZELVO_NODE_OR_RETURN(*this);
  if (n->kind == NodeKind::Image && n->image != file) {
    n->image = file;
    scene_->dirty_ = true;
  }
  return *this;
}

Obj& Obj::onTouch(TouchListener listener) {
  ZELVO_NODE_OR_RETURN(*this);
  // `dirty_` stays as it is, because a listener changes nothing that is drawn.
  n->listener = std::move(listener);
  return *this;
}

Obj& Obj::toFront() {
  ZELVO_NODE_OR_RETURN(*this);
  if (!n->parent) return *this;
  auto& siblings = n->parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
  if (it != siblings.end() && it + 1 != siblings.end()) {
    // Moves the node to the end and keeps the order of the others: with B chosen, A B C D becomes
    // A C D B.
    std::rotate(it, it + 1, siblings.end());
    scene_->dirty_ = true;
  }
  return *this;
}

Obj& Obj::toBack() {
  ZELVO_NODE_OR_RETURN(*this);
  if (!n->parent) return *this;
  auto& siblings = n->parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
  if (it != siblings.end() && it != siblings.begin()) {
    // The mirror of `toFront`: with C chosen, A B C D becomes C A B D.
    std::rotate(siblings.begin(), it, it + 1);
    scene_->dirty_ = true;
  }
  return *this;
}

float Obj::x() const {
  ZELVO_NODE_OR_RETURN(0.0f);
  return n->x;
}
float Obj::y() const {
  ZELVO_NODE_OR_RETURN(0.0f);
  return n->y;
}
float Obj::width() const {
  ZELVO_NODE_OR_RETURN(0.0f);
  return n->w;
}
float Obj::height() const {
  ZELVO_NODE_OR_RETURN(0.0f);
  return n->h;
}
float Obj::getAlpha() const {
  ZELVO_NODE_OR_RETURN(0.0f);
  return n->alpha;
}
bool Obj::isVisible() const {
  ZELVO_NODE_OR_RETURN(false);
  return n->visible;
}
std::string Obj::getText() const {
  ZELVO_NODE_OR_RETURN(std::string());
  return n->text;
}
NodeKind Obj::kind() const {
  ZELVO_NODE_OR_RETURN(NodeKind::Group);
  return n->kind;
}

void Obj::remove() {
  if (scene_) scene_->remove(handle_);
  // Emptied whatever the scene did. On the root, the scene refuses the removal, yet this handle
  // still becomes empty.
  handle_ = Handle{};
}

#undef ZELVO_NODE_OR_RETURN

// ---- Scene ----

Scene::Scene(TextMetrics& metrics) : metrics_(metrics) {
  rootNode_ = std::make_unique<Node>();
  slots_.push_back(Slot{});  // index 0 is never used, so a zero handle names nothing
  // The root takes index 1 with the generation a new slot starts with, which must match
  // `rootHandle_` below.
  slots_.push_back(Slot{rootNode_.get(), 1});
  rootHandle_ = Handle{1, 1};
  rootNode_->self = rootHandle_;
}

// Defined here because `Node` is complete only in this file, and destroying the `unique_ptr<Node>`
// members needs the full type.
Scene::~Scene() = default;

// A handle is good only while its generation equals its slot's. If the object at index 5,
// generation 1 is removed, the slot moves to generation 2, so the old handle cannot reach a later
// object at index 5.
Scene::Node* Scene::find(Handle h) const {
  if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.index];
  return s.generation == h.generation ? s.node : nullptr;
}

// The common end of all the creating methods. When the parent is gone or is not a group, the new
// node is destroyed on return and the caller gets an empty `Obj`, on which further calls do
// nothing.
Obj Scene::attach(Obj parent, std::unique_ptr<Node> node) {
  Node* p = find(parent.handle());
  if (!p || p->kind != NodeKind::Group) return Obj{};
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.push_back(Slot{});
  }
  // Taken only after the `push_back` above, which may move the whole vector.
  Slot& slot = slots_[index];
  slot.node = node.get();
  node->self = Handle{index, slot.generation};
  node->parent = p;
  // Copied out before the next line moves `node` away.
  Handle h = node->self;
  p->children.push_back(std::move(node));
  dirty_ = true;
  return Obj(this, h);
}

Obj Scene::group(Obj parent) {
  auto n = std::make_unique<Node>();
  n->kind = NodeKind::Group;
  return attach(parent, std::move(n));
}

Obj Scene::image(Obj parent, const std::string& file, float x, float y, float w, float h) {
  auto n = std::make_unique<Node>();
  n->kind = NodeKind::Image;
  n->image = file;
  n->x = x, n->y = y, n->w = w, n->h = h;
  return attach(parent, std::move(n));
}

Obj Scene::text(Obj parent, const TextDesc& desc) {
  auto n = std::make_unique<Node>();
  n->kind = NodeKind::Text;
  n->text = desc.text;
  n->font = desc.font;
  n->fontSize = desc.size;
  n->fill = desc.color;
  n->x = desc.x, n->y = desc.y;
  // Must follow the font, size and text, which the measurement reads.
  measure(*n);
  return attach(parent, std::move(n));
}

Obj Scene::rect(Obj parent, float x, float y, float w, float h) {
  auto n = std::make_unique<Node>();
  n->kind = NodeKind::Rect;
  n->x = x, n->y = y, n->w = w, n->h = h;
  return attach(parent, std::move(n));
}

Obj Scene::roundedRect(Obj parent, float x, float y, float w, float h, float radius) {
  auto n = std::make_unique<Node>();
  n->kind = NodeKind::RoundedRect;
  n->x = x, n->y = y, n->w = w, n->h = h;
  n->radius = radius;
  return attach(parent, std::move(n));
}

Obj Scene::circle(Obj parent, float x, float y, float radius) {
  auto n = std::make_unique<Node>();
  n->kind = NodeKind::Circle;
  // The box is twice the radius: a radius of 10 gives 20 by 20.
  n->x = x, n->y = y, n->w = n->h = 2 * radius;
  n->radius = radius;
  return attach(parent, std::move(n));
}

void Scene::measure(Node& n) {
  TextSize s = metrics_.measure(n.font, n.fontSize, n.text);
  n.w = s.width;
  n.h = s.height;
}

// Ends the life of the handles to `n` and its descendants while leaving the nodes in memory. The
// claim check comes first, since it compares the handles as they were given out.
bool Scene::retire(Node* n) {
  bool claimed = touchActive_ && std::find(claim_.begin(), claim_.end(), n->self) != claim_.end();
  n->listener = nullptr;
  Slot& slot = slots_[n->self.index];
  slot.node = nullptr;
  ++slot.generation;
  // After wrapping round, the generation skips 0, which marks an empty handle.
  if (slot.generation == 0) slot.generation = 1;
  // Not yet reusable: the index goes to `freeSlots_` only in `collect`.
  slotsToFree_.push_back(n->self.index);
  // The call stands left of `||` so that it runs for each child. The other way round, a claimed
  // node would leave its remaining children unretired.
  for (auto& c : n->children) claimed = retire(c.get()) || claimed;
  return claimed;
}

void Scene::remove(Handle h) {
  Node* n = find(h);
  if (!n || n == rootNode_.get()) return;
  auto& siblings = n->parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
  assert(it != siblings.end());
  const bool claimed = retire(n);
  // Sorts the loss by cause. During dispatch a listener of this touch did it, so the touch is not
  // handed on; otherwise the redraw came from outside and `touch` looks for a replacement. An
  // empty `claim_` means nothing took the touch, so the removal of any object counts.
  if (touchActive_ && (claimed || claim_.empty())) (dispatching_ ? claimTaken_ : redrawnUnderTouch_) = true;
  // Ownership passes to `removed_` before the empty entry is erased, so the node outlives a
  // listener that is removing it.
  removed_.push_back(std::move(*it));
  siblings.erase(it);
  dirty_ = true;
}

void Scene::collect() {
  removed_.clear();
  for (uint32_t i : slotsToFree_) freeSlots_.push_back(i);
  slotsToFree_.clear();
}

bool Scene::takeDirty() {
  bool d = dirty_;
  dirty_ = false;
  return d;
}

size_t Scene::objectCount() const {
  size_t count = 0;
  std::vector<const Node*> stack{rootNode_.get()};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    // Counts children from the parent's side, which leaves the root out.
    count += n->children.size();
    for (auto& c : n->children) stack.push_back(c.get());
  }
  return count;
}

// The clip a group's children get: its own box (at ax, ay) inside the one it is in.
std::optional<Scene::Box> Scene::innerClip(const Node& n, float ax, float ay, const std::optional<Box>& clip) {
  // Without a box of its own, a group hands on the clip it was given.
  if (!n.clip) return clip;
  Box b{ax + n.clip->x, ay + n.clip->y, n.clip->w, n.clip->h};
  if (!clip) return b;
  // Intersects the two boxes. An own box from 10 to 110 inside one from 50 to 80 gives x 50 and
  // width 30. Boxes that do not meet give a width or height of 0, not a negative one.
  const float x0 = std::max(b.x, clip->x), y0 = std::max(b.y, clip->y);
  const float x1 = std::min(b.x + b.w, clip->x + clip->w), y1 = std::min(b.y + b.h, clip->y + clip->h);
  return Box{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Offsets add up and alphas multiply on the way down. A child at (5, 5) with alpha 0.5, in a group
// at (10, 20) with alpha 0.5, is drawn at (15, 25) with alpha 0.25.
void Scene::emit(const Node& n, float ox, float oy, float alpha, const std::optional<Box>& clip, DrawList& out) const {
  if (!n.visible) return;
  float a = alpha * n.alpha;
  float ax = ox + n.x, ay = oy + n.y;
  if (n.kind == NodeKind::Group) {
    const std::optional<Box> inner = innerClip(n, ax, ay, clip);
    for (auto& c : n.children) emit(*c, ax, ay, a, inner, out);
    return;
  }
  if (a <= 0) return;
  if (clip) {
    // Wholly outside: not drawn; wholly inside: drawn as it is.
    if (ax >= clip->x + clip->w || ay >= clip->y + clip->h || ax + n.w <= clip->x || ay + n.h <= clip->y) return;
  }
  DrawCommand c;
  c.x = ax, c.y = ay, c.w = n.w, c.h = n.h;
  c.alpha = a;
  c.hasFill = n.hasFill;
  c.fill = n.fill;
  c.strokeWidth = n.strokeWidth;
  c.stroke = n.stroke;
  c.radius = n.radius;
  switch (n.kind) {
    case NodeKind::Rect:
      c.kind = DrawKind::Rect;
      break;
    case NodeKind::RoundedRect:
      c.kind = DrawKind::RoundedRect;
      break;
    case NodeKind::Circle:
      c.kind = DrawKind::Circle;
      break;
    case NodeKind::Image:
      c.kind = DrawKind::Image;
      c.image = n.image;
      break;
    case NodeKind::Text:
      c.kind = DrawKind::Text;
      c.text = n.text;
      c.font = n.font;
      c.fontSize = n.fontSize;
      break;
    // Not reached, since groups return above; it keeps the switch complete.
    case NodeKind::Group:
      break;
  }
  if (!c.hasFill && c.strokeWidth <= 0 && c.kind != DrawKind::Image && c.kind != DrawKind::Text) return;
  // Only an object that crosses an edge of the clip carries the box with it.
  if (clip && (ax < clip->x || ay < clip->y || ax + n.w > clip->x + clip->w || ay + n.h > clip->y + clip->h)) {
    c.clipped = true;
    c.clipX = clip->x, c.clipY = clip->y, c.clipW = clip->w, c.clipH = clip->h;
  }
  out.push_back(std::move(c));
}

DrawList Scene::drawList() const {
  DrawList out;
  // Room to start with, not a limit.
  out.reserve(256);
  emit(*rootNode_, 0, 0, 1, std::nullopt, out);
  return out;
}

std::vector<TouchArea> Scene::touchAreas() const {
  std::vector<TouchArea> out;
  for (const auto& child : rootNode_->children)
    areas(*child, rootNode_->x, rootNode_->y, std::nullopt, Handle(), child->self, out);
  return out;
}

// Groups yield no area themselves; they pass `owner` down, and the leaves beneath yield the boxes.
void Scene::areas(const Node& n, float ox, float oy, const std::optional<Box>& clip, Handle owner, Handle layer,
                  std::vector<TouchArea>& out) const {
  if (!n.visible) return;
  // The nearest listener wins: one on a child replaces that of the group around it.
  if (n.listener) owner = n.self;
  const float ax = ox + n.x, ay = oy + n.y;
  if (n.kind == NodeKind::Group) {
    const std::optional<Box> inner = innerClip(n, ax, ay, clip);
    for (const auto& child : n.children) areas(*child, ax, ay, inner, owner, layer, out);
    return;
  }
  if (owner.generation == 0) return;  // no listener here nor above
  // A circle is reported as its surrounding box, while `contains` tests the disc.
  float x0 = ax, y0 = ay, x1 = ax + n.w, y1 = ay + n.h;
  if (clip) {
    x0 = std::max(x0, clip->x), y0 = std::max(y0, clip->y);
    x1 = std::min(x1, clip->x + clip->w), y1 = std::min(y1, clip->y + clip->h);
  }
  if (x1 > x0 && y1 > y0) out.push_back(TouchArea{owner, layer, x0, y0, x1 - x0, y1 - y0});
}

// Right and bottom edges are outside, so with boxes 0 to 10 and 10 to 20, x = 10 hits only the
// second. For a circle of radius 10 in a box at (0, 0), the corner point (1, 1) misses, because 81
// + 81 exceeds 100.
static bool contains(NodeKind kind, float x0, float y0, float w, float h, float x, float y) {
  if (kind == NodeKind::Circle) {
    float r = w / 2, cx = x0 + r, cy = y0 + r;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  }
  return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

// Collects the objects with listeners under (x, y), top-most first; a group comes
// right after the first of its descendants that is hit.
void Scene::hits(Node& n, float ox, float oy, float x, float y, std::vector<Handle>& out, bool& any) const {
  // Hidden objects are skipped, but alpha is not looked at: a fully transparent object is not
  // drawn and can still be touched.
  if (!n.visible) return;
  float ax = ox + n.x, ay = oy + n.y;
  if (n.kind == NodeKind::Group) {
    if (n.clip && !contains(NodeKind::Rect, ax + n.clip->x, ay + n.clip->y, n.clip->w, n.clip->h, x, y)) return;
    // Kept apart from `any`, which may already be true from a sibling; the group must count only
    // hits among its own children.
    bool inside = false;
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) hits(**it, ax, ay, x, y, out, inside);
    if (inside) {
      any = true;
      if (n.listener) out.push_back(n.self);
    }
    return;
  }
  if (contains(n.kind, ax, ay, n.w, n.h, x, y)) {
    // Set even without a listener, so that a plain picture inside a group makes the group's
    // listener fire.
    any = true;
    if (n.listener) out.push_back(n.self);
  }
}

// The objects under (x, y) with listeners, top-most first.
std::vector<Handle> Scene::listenersAt(float x, float y) {
  std::vector<Handle> under;
  bool any = false;
  hits(*rootNode_, 0, 0, x, y, under, any);
  return under;
}

bool Scene::claimLost() const { return redrawnUnderTouch_ && !claimTaken_; }

// Runs the listeners in order until one returns true. With `claim`, those reached are recorded as
// keeping the touch, so objects beneath the one that stopped it get nothing later.
void Scene::deliver(const std::vector<Handle>& to, const TouchEvent& e, bool claim) {
  dispatching_ = true;
  for (Handle h : to) {
    Node* n = find(h);
    // Looked up at each step, since an earlier listener may have removed this object.
    if (!n || !n->listener) continue;
    // Recorded before the listener runs, so that `retire` sees the claim if the listener removes
    // its own object.
    if (claim) claim_.push_back(h);
    TouchListener listener = n->listener;  // the listener may replace itself
    if (listener(e)) break;
  }
  dispatching_ = false;
}

void Scene::touch(Phase phase, float x, float y, int64_t time) {
  if (phase == Phase::Began) {
    // The touch state is set up before delivery because `remove`, called from a listener, reads
    // it.
    touchActive_ = true;
    touchStartX_ = x;
    touchStartY_ = y;
    redrawnUnderTouch_ = claimTaken_ = false;
    claim_.clear();
    deliver(listenersAt(x, y), TouchEvent{phase, time, x, y, x, y}, true);
  } else {
    // Without a "began" there is nobody to deliver to.
    if (!touchActive_) return;
    TouchEvent e{phase, time, touchStartX_, touchStartY_, x, y};
    if (claimLost()) {
      // A redraw replaced what the finger came down on: the rest of the touch
      // goes to what now lies where it began, so no tap is lost to a redraw.
      claim_.clear();
      redrawnUnderTouch_ = false;
      // The new receivers are searched at the starting point, not where the finger is now. They
      // join midway, so their first event may be a move or an end.
      deliver(listenersAt(touchStartX_, touchStartY_), e, true);
    } else {
      // Delivers from a copy, because a nested `touch` would clear `claim_` during the loop.
      deliver(std::vector<Handle>(claim_), e, false);
    }
    if (phase == Phase::Ended) {
      touchActive_ = false;
      claim_.clear();
    }
  }
  // Runs after the listeners have returned, so the nodes they removed can now be destroyed.
  collect();
}

}  // namespace rt

namespace rt {

// Two requests are the same when kind, file, box, font, size and text agree; colour is not
// compared. When the queue is full, the request is dropped without notice.
void Scene::queueWarm(DrawCommand c) {
  for (const DrawCommand& w : warm_)
    if (w.kind == c.kind && w.image == c.image && w.x == c.x && w.y == c.y && w.w == c.w && w.h == c.h &&
        w.font == c.font && w.fontSize == c.fontSize && w.text == c.text)
      return;
  if (warm_.size() < kWarmBound) warm_.push_back(std::move(c));
}

void Scene::warmImage(const std::string& file, float x, float y, float w, float h) {
  DrawCommand c;
  c.kind = DrawKind::Image;
  c.image = file;
  c.x = x, c.y = y, c.w = w, c.h = h;
  queueWarm(std::move(c));
}

void Scene::warmFont(const std::string& font, float size) {
  // An empty text carries the font and size through the same path.
  warmText(TextDesc{.text = "", .font = font, .size = size});
}

void Scene::warmText(const TextDesc& desc) {
  // The position in `desc` is not copied, so the same text asked for at two places is queued once.
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.text = desc.text;
  c.font = desc.font;
  c.fontSize = desc.size;
  c.fill = desc.color;
  queueWarm(std::move(c));
}

std::optional<DrawCommand> Scene::takeWarm() {
  if (warm_.empty()) return std::nullopt;
  DrawCommand c = std::move(warm_.front());
  warm_.pop_front();
  return c;
}

// At the front, so it is the next one `takeWarm` gives out.
void Scene::returnWarm(const DrawCommand& c) { warm_.push_front(c); }

}  // namespace rt
