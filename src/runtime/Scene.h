#pragma once
// The display tree: groups, images, texts, rectangles, rounded rectangles and
// circles, each placed by its top-left corner inside its parent group. Parents
// own their children; everyone else holds an `Obj`, a weak handle that goes empty
// when the object is removed, so removing twice or using a removed object is
// harmless. Touches are hit-tested top-most first; the objects that received a
// touch's "began" keep the rest of that touch. When a timer, a reply or a push
// rebuilds the scene under a finger that is down, the rest of that touch goes to
// what now lies where it began (the control that replaced the one touched);
// objects that the touch's own listeners removed keep nothing.
//
// Removal order, once for all: an object's listener is dropped, it is detached from
// its parent and every handle to it and its descendants goes empty at once; the
// objects themselves are destroyed at `collect()` (end of the loop's turn), so a
// listener may remove its own object while it runs. Timers are not owned here:
// their owners cancel them.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Color.h"
#include "runtime/DrawList.h"
#include "runtime/Handle.h"
#include "runtime/TextMetrics.h"
#include "runtime/Touch.h"

namespace rt {

class Scene;

enum class NodeKind { Group, Image, Text, Rect, RoundedRect, Circle };

struct TextDesc {
  std::string text;
  std::string font = kAppFont;
  float size = 30;
  float x = 0, y = 0;
  Color color{0, 0, 0, 255};
};

// Weak handle to a display object. All setters do nothing on an empty handle and
// return the handle, so calls can be chained.
class Obj {
 public:
  Obj() = default;
  Obj(Scene* scene, Handle handle) : scene_(scene), handle_(handle) {}

  bool alive() const;
  explicit operator bool() const { return alive(); }
  Handle handle() const { return handle_; }
  bool operator==(const Obj& o) const { return scene_ == o.scene_ && handle_ == o.handle_; }

  Obj& pos(float x, float y);
  Obj& size(float w, float h);
  Obj& fill(Color c);
  Obj& noFill();
  Obj& stroke(Color c, float width);
  Obj& alpha(float a);
  Obj& visible(bool v);
  Obj& text(const std::string& t);      // texts only; re-measures
  Obj& textColor(Color c);              // texts only
  Obj& image(const std::string& file);  // images only
  Obj& onTouch(TouchListener listener);
  Obj& toFront();  // last child of its parent: drawn above its siblings
  Obj& toBack();   // first child of its parent: drawn beneath its siblings
  // Groups only: what the group holds is drawn, and touched, only inside the box
  // (x, y, w, h) in the group's own coordinates; its children may move under it.
  Obj& clip(float x, float y, float w, float h);

  float x() const;
  float y() const;
  float width() const;
  float height() const;
  float getAlpha() const;
  bool isVisible() const;
  std::string getText() const;
  NodeKind kind() const;

  // Removes the object (and, for a group, everything in it); then empties `*this`.
  void remove();

 private:
  Scene* scene_ = nullptr;
  Handle handle_;
};

// Where an object that takes touches lies: the box (canvas points, cut by the
// clips above it) of a visible object with a listener, or of a visible object
// inside a group with one; `layer` is the root's child that holds it.
struct TouchArea {
  Handle owner;
  Handle layer;
  float x = 0, y = 0, w = 0, h = 0;
};

class Scene {
 public:
  explicit Scene(TextMetrics& metrics);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Obj root() { return Obj(this, rootHandle_); }

  Obj group(Obj parent);
  Obj image(Obj parent, const std::string& file, float x, float y, float w, float h);
  Obj text(Obj parent, const TextDesc& desc);
  Obj rect(Obj parent, float x, float y, float w, float h);
  Obj roundedRect(Obj parent, float x, float y, float w, float h, float radius);
  Obj circle(Obj parent, float x, float y, float radius);  // (x, y): top-left of its box

  // Touch input in canvas points. One finger at a time.
  void touch(Phase phase, float x, float y, int64_t time);
  bool touchActive() const { return touchActive_; }

  // Destroys what was removed since the last call.
  void collect();

  DrawList drawList() const;
  // Every area that a touch could reach, in drawing order (hidden objects excluded).
  std::vector<TouchArea> touchAreas() const;
  // True when something changed since the last call (then resets the flag).
  bool takeDirty();
  bool dirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }

  // Objects alive in the tree, root excluded.
  size_t objectCount() const;

  TextMetrics& metrics() { return metrics_; }

  // What a screen will draw once its data arrives, made ready by the frontend in
  // the loop's idle time (images decoded, fonts opened) so that the frame that
  // first shows the data does not wait for files. An image's box is in canvas
  // points where it will be drawn (on a target of another scale its pixel size
  // depends on where its edges fall); a text's place does not count. Asking again
  // for what is still waiting adds nothing. At most kWarmBound wait.
  void warmImage(const std::string& file, float x, float y, float w, float h);
  void warmFont(const std::string& font, float size);
  void warmText(const TextDesc& desc);
  bool warmPending() const { return !warm_.empty(); }
  // The oldest waiting one, removed; absent when none waits.
  std::optional<DrawCommand> takeWarm();
  // Puts back at the front one that could not be made yet.
  void returnWarm(const DrawCommand& c);
  void dropWarm() { warm_.clear(); }
  static constexpr size_t kWarmBound = 64;

 private:
  friend class Obj;
  struct Node;
  Node* find(Handle h) const;
  Obj attach(Obj parent, std::unique_ptr<Node> node);
  void remove(Handle h);
  bool retire(Node* n);  // true when it or a descendant kept the current touch
  void measure(Node& n);
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
  };
  static std::optional<Box> innerClip(const Node& n, float ax, float ay, const std::optional<Box>& clip);
  void emit(const Node& n, float ox, float oy, float alpha, const std::optional<Box>& clip, DrawList& out) const;
  void hits(Node& n, float ox, float oy, float x, float y, std::vector<Handle>& out, bool& any) const;
  std::vector<Handle> listenersAt(float x, float y);
  bool claimLost() const;
  void deliver(const std::vector<Handle>& to, const TouchEvent& e, bool claim);
  void areas(const Node& n, float ox, float oy, const std::optional<Box>& clip, Handle owner, Handle layer,
             std::vector<TouchArea>& out) const;

  struct Slot {
    Node* node = nullptr;
    uint32_t generation = 1;
  };

  TextMetrics& metrics_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::unique_ptr<Node> rootNode_;
  Handle rootHandle_;
  std::vector<std::unique_ptr<Node>> removed_;
  std::vector<uint32_t> slotsToFree_;
  std::vector<Handle> claim_;  // objects keeping the current touch
  bool touchActive_ = false;
  bool dispatching_ = false;  // a touch listener is running
  // Since the touch began, what kept it (or, when nothing did, anything) was
  // removed by a timer, a reply or a push; or by the touch's own listeners, after
  // which the rest of the touch goes nowhere.
  bool redrawnUnderTouch_ = false;
  bool claimTaken_ = false;
  float touchStartX_ = 0, touchStartY_ = 0;
  bool dirty_ = true;
  std::deque<DrawCommand> warm_;
  void queueWarm(DrawCommand c);
};

}  // namespace rt
