/*
 * Checks the scene's object handles, its draw list and the way it routes touches, without a window
 * or real fonts. Tests build objects under the root, then either read drawList() or send touches
 * with made-up times and compare the log written by the listeners. The gesture tests send Began,
 * Moved and Ended in order and change the scene in between, because who gets the rest of a touch
 * depends on who took its start and on what removed that object.
 */
#include <functional>

#include <gtest/gtest.h>

#include "runtime/Scene.h"
#include "runtime/fake/FixedTextMetrics.h"

namespace {

struct SceneFixture : ::testing::Test {
  // Must stay above scene, which is constructed from it; members are initialised in the order they
  // are declared.
  rt::FixedTextMetrics metrics;
  rt::Scene scene{metrics};
  std::vector<std::string> log;

  // Makes a listener that logs "name:phase" and returns stop, where true keeps the touch from
  // objects below. It writes to the fixture's log, so it must not outlive the fixture.
  rt::TouchListener record(const std::string& name, bool stop) {
    return [this, name, stop](const rt::TouchEvent& e) {
      const char* phase = e.phase == rt::Phase::Began ? "began" : e.phase == rt::Phase::Moved ? "moved" : "ended";
      log.push_back(name + ":" + phase);
      return stop;
    };
  }
};

TEST_F(SceneFixture, RemovingTwiceAndUsingRemovedObjectsIsHarmless) {
  rt::Obj g = scene.group(scene.root());
  rt::Obj r = scene.rect(g, 0, 0, 10, 10);
  rt::Obj copy = r;
  // Removing the group also ends its child, and every copy of the child's handle sees that.
  g.remove();
  EXPECT_FALSE(r.alive());
  EXPECT_FALSE(copy.alive());
  // Setters on a dead handle do nothing and still return something to chain on.
  copy.fill(rt::rgb(0xff0000)).pos(3, 3).remove();
  g.remove();
  EXPECT_EQ(scene.objectCount(), 0u);
  // Frees the removed slots, so that the next object may take one that an old handle still points
  // to.
  scene.collect();
  // A slot reused after collection does not revive old handles.
  rt::Obj fresh = scene.rect(scene.root(), 0, 0, 1, 1);
  EXPECT_TRUE(fresh.alive());
  EXPECT_FALSE(r.alive());
  EXPECT_FALSE(copy.alive());
}

TEST_F(SceneFixture, DrawListHasAbsolutePositionsAndMultipliedAlpha) {
  rt::Obj g = scene.group(scene.root());
  g.pos(100, 200).alpha(0.5f);
  scene.rect(g, 10, 20, 30, 40).fill(rt::rgb(0x112233)).alpha(0.5f);
  scene.text(g, {.text = "Hola", .size = 20, .x = 1, .y = 2});
  rt::Obj hidden = scene.rect(g, 0, 0, 5, 5);
  hidden.visible(false);
  rt::DrawList list = scene.drawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, rt::DrawKind::Rect);
  // Positions add up, 100 + 10 = 110 and 200 + 20 = 220, and alpha multiplies, 0.5 × 0.5 = 0.25.
  // The hidden rectangle is left out, so two entries remain.
  EXPECT_FLOAT_EQ(list[0].x, 110);
  EXPECT_FLOAT_EQ(list[0].y, 220);
  EXPECT_FLOAT_EQ(list[0].alpha, 0.25f);
  EXPECT_EQ(list[1].kind, rt::DrawKind::Text);
  EXPECT_EQ(list[1].text, "Hola");
  // The fixed metrics make a character 0.55 of the text size wide: 0.55 × 20 × 4 letters = 44.
  EXPECT_FLOAT_EQ(list[1].w, 0.55f * 20 * 4);
}

TEST_F(SceneFixture, AClippingGroupDrawsAndTakesTouchesOnlyInsideItsBox) {
  // A list window at (0, 100) 200 × 100, with content that scrolls inside it.
  rt::Obj window = scene.group(scene.root());
  window.pos(0, 100).clip(0, 0, 200, 100);
  rt::Obj content = scene.group(window);
  // The scroll offset adds to the window's position, so the content's y 0 is canvas y 100 - 30 =
  // 70.
  content.pos(0, -30);
  rt::Obj above = scene.rect(content, 0, 0, 200, 40);    // canvas y 70..110: partly shown
  rt::Obj inside = scene.rect(content, 0, 50, 200, 40);  // 120..160: wholly shown
  rt::Obj below = scene.rect(content, 0, 140, 200, 40);  // 210..250: not shown
  above.onTouch(record("above", true));
  inside.onTouch(record("inside", true));
  below.onTouch(record("below", true));
  rt::Obj outside = scene.rect(scene.root(), 0, 0, 200, 100);
  // Sent to the back so that it comes first in the draw list and gets only the touches that the
  // window's content does not take.
  outside.toBack().onTouch(record("outside", true));

  rt::DrawList list = scene.drawList();
  ASSERT_EQ(list.size(), 3u);  // outside, above, inside
  EXPECT_FALSE(list[0].clipped);
  EXPECT_TRUE(list[1].clipped);
  EXPECT_FLOAT_EQ(list[1].clipY, 100);
  EXPECT_FLOAT_EQ(list[1].clipH, 100);
  // An entry is marked clipped only when the window cuts it. This one spans 120 to 160, wholly
  // within 100 to 200.
  EXPECT_FALSE(list[2].clipped);

  // The part of "above" outside the window takes no touch: the object below it does.
  scene.touch(rt::Phase::Began, 10, 80, 0);
  scene.touch(rt::Phase::Ended, 10, 80, 10);
  scene.touch(rt::Phase::Began, 10, 105, 20);
  scene.touch(rt::Phase::Ended, 10, 105, 30);
  // y 215 lies on "below" but past the window's end at 200, and "outside" ends at 100, so nothing
  // is logged.
  scene.touch(rt::Phase::Began, 10, 215, 40);
  scene.touch(rt::Phase::Ended, 10, 215, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"outside:began", "outside:ended", "above:began", "above:ended"}));

  // Nested clips meet: only their common part shows.
  rt::Obj inner = scene.group(content);
  inner.clip(0, 120, 200, 100);  // canvas 190..290, the window ends at 200
  // Spans canvas y 180 to 230. The inner clip starts at 190 and the window ends at 200, which
  // leaves a strip 10 high.
  scene.rect(inner, 0, 110, 50, 50);
  list = scene.drawList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[3].clipped);
  EXPECT_FLOAT_EQ(list[3].clipY, 190);
  EXPECT_FLOAT_EQ(list[3].clipH, 10);
}

TEST_F(SceneFixture, TopMostListenerFirstAndTrueStopsPropagation) {
  rt::Obj back = scene.rect(scene.root(), 0, 0, 100, 100);
  back.onTouch(record("back", false));
  // Added later, so it lies on top of "back" where the two overlap, x and y 0 to 50.
  rt::Obj front = scene.rect(scene.root(), 0, 0, 50, 50);
  front.onTouch(record("front", true));
  scene.touch(rt::Phase::Began, 10, 10, 0);
  scene.touch(rt::Phase::Ended, 10, 10, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));
  log.clear();
  // The same object now returns false, so the touch goes on to the one below it.
  front.onTouch(record("front", false));
  scene.touch(rt::Phase::Began, 10, 10, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began"}));
  log.clear();
  scene.touch(rt::Phase::Began, 80, 80, 20);  // outside front
  EXPECT_EQ(log, (std::vector<std::string>{"back:began"}));
}

TEST_F(SceneFixture, ObjectTouchBeganOnKeepsTheGestureAndCarriesStartPoint) {
  rt::Obj a = scene.rect(scene.root(), 0, 0, 100, 100);
  float startX = -1, lastX = -1;
  int events = 0;
  a.onTouch([&](const rt::TouchEvent& e) {
    ++events;
    startX = e.xStart;
    lastX = e.x;
    return true;
  });
  rt::Obj b = scene.rect(scene.root(), 200, 0, 100, 100);
  b.onTouch(record("b", true));
  scene.touch(rt::Phase::Began, 50, 50, 0);
  // x 250 is over b, but a took the start of the gesture and keeps it, so b's log stays empty.
  scene.touch(rt::Phase::Moved, 250, 50, 10);
  scene.touch(rt::Phase::Ended, 250, 50, 20);
  EXPECT_EQ(events, 3);
  EXPECT_FLOAT_EQ(startX, 50);
  EXPECT_FLOAT_EQ(lastX, 250);
  EXPECT_TRUE(log.empty());
}

TEST_F(SceneFixture, RemovedMidGestureTheRestGoesNowhere) {
  rt::Obj a = scene.rect(scene.root(), 0, 0, 100, 100);
  int events = 0;
  a.onTouch([&](const rt::TouchEvent& e) {
    ++events;
    // The scene must cope with losing the object whose listener it is still running.
    if (e.phase == rt::Phase::Began) a.remove();  // removes itself while running
    return true;
  });
  rt::Obj under = scene.rect(scene.root(), 0, 0, 100, 100);
  // In front and returning false, so it hears the press first and passes it on to a. Once a is
  // gone, its share of the gesture is dropped, while "under" still gets the move and the end.
  under.toFront();
  under.onTouch(record("under", false));
  scene.touch(rt::Phase::Began, 10, 10, 0);
  scene.touch(rt::Phase::Moved, 20, 10, 5);
  scene.touch(rt::Phase::Ended, 20, 10, 9);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"under:began", "under:moved", "under:ended"}));
}

// A redraw from outside the touch (a timer, a reply) between its events: what the
// finger came down on is replaced, or something is drawn where nothing took it.
TEST_F(SceneFixture, ARedrawUnderTheFingerHandsTheRestOfTheTouchToWhatReplacedIt) {
  struct Case {
    const char* name;
    bool listenerAtStart;  // the first drawing has a control under the finger
    bool redrawAfterMove;  // the redraw comes after a move, not right after the press
    std::vector<std::string> want;
  };
  // The new control never logs "began", since the press happened before it was drawn. When the
  // redraw comes after the move, it hears only the end.
  const Case cases[] = {
      {"a control replaced by its redraw", true, false, {"old:began", "new:moved", "new:ended"}},
      {"a control replaced after a move", true, true, {"old:began", "old:moved", "new:ended"}},
      {"a control drawn where nothing took the touch", false, false, {"new:moved", "new:ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    rt::Obj screen = scene.group(scene.root());
    // Without this control the first drawing is an empty group, so nothing takes the press.
    if (c.listenerAtStart) scene.rect(screen, 0, 0, 100, 100).onTouch(record("old", true));
    // Called between touch events and not from a listener, which is what lets the new control
    // inherit the gesture.
    auto redraw = [&] {
      screen.remove();
      screen = scene.group(scene.root());
      scene.rect(screen, 0, 0, 100, 100).onTouch(record("new", true));
    };
    scene.touch(rt::Phase::Began, 50, 50, 0);
    if (!c.redrawAfterMove) redraw();
    scene.touch(rt::Phase::Moved, 52, 50, 10);
    if (c.redrawAfterMove) redraw();
    scene.touch(rt::Phase::Ended, 52, 50, 20);
    EXPECT_EQ(log, c.want);
    // Clears the canvas, so the next case has no control left over from this one.
    screen.remove();
  }
}

TEST_F(SceneFixture, AGestureContinuesOnTheRebuiltObjectWithItsStartPoint) {
  rt::Obj background = scene.rect(scene.root(), 0, 0, 720, 1280);
  std::vector<float> starts;
  auto swipe = [&](const rt::TouchEvent& e) {
    starts.push_back(e.xStart);
    return true;
  };
  background.onTouch(swipe);
  scene.touch(rt::Phase::Began, 600, 600, 0);
  // No object is under the finger at this point; the gesture has to wait for the one drawn next.
  background.remove();  // a poll redraw in the middle of the swipe
  background = scene.rect(scene.root(), 0, 0, 720, 1280);
  background.onTouch(swipe);
  scene.touch(rt::Phase::Moved, 300, 600, 10);
  scene.touch(rt::Phase::Ended, 250, 600, 20);
  // The rebuilt object first hears the touch at x 300 but is still told 600, where the finger came
  // down. A swipe measured from xStart thus keeps its full length.
  EXPECT_EQ(starts, (std::vector<float>{600, 600, 600}));
}

TEST_F(SceneFixture, WhatTheTouchItselfReplacedKeepsNothingOfIt) {
  // A control that acts on "began" and draws the next step where it was: the
  // end of the same touch must not act on the next step too, even when a timer
  // redraws that step before the finger lifts.
  rt::Obj step = scene.group(scene.root());
  // Captures step by reference and replaces it, so both calls, from the listener and from the
  // test, work on the current group.
  std::function<void()> drawSecond = [&] {
    step.remove();
    step = scene.group(scene.root());
    scene.rect(step, 0, 0, 100, 100).onTouch(record("second", true));
  };
  scene.rect(step, 0, 0, 100, 100).onTouch([&](const rt::TouchEvent& e) {
    log.push_back("first");
    // Runs inside the touch, unlike the redraws in the tests above. It removes the very control
    // being called, so the rest of the gesture is not handed on.
    if (e.phase == rt::Phase::Began) drawSecond();
    return true;
  });
  scene.touch(rt::Phase::Began, 50, 50, 0);
  drawSecond();  // the timer's redraw
  scene.touch(rt::Phase::Ended, 50, 50, 300);
  // "second" lies under the finger when it lifts, yet must not log "ended".
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(SceneFixture, GroupListenerHearsTouchesOnItsChildrenAfterThem) {
  rt::Obj g = scene.group(scene.root());
  g.onTouch(record("group", false));
  rt::Obj child = scene.text(g, {.text = "Bloque", .x = 10, .y = 10});
  child.onTouch(record("child", false));
  // No listener here: a touch at (20, 120) falls within its box, x 10 to 60 and y 100 to 150, and
  // so reaches the group alone.
  scene.rect(g, 10, 100, 50, 50);
  scene.touch(rt::Phase::Began, 20, 20, 0);
  scene.touch(rt::Phase::Began, 20, 120, 0);   // a child without listener
  scene.touch(rt::Phase::Began, 500, 500, 0);  // nothing
  EXPECT_EQ(log, (std::vector<std::string>{"child:began", "group:began", "group:began"}));
}

TEST_F(SceneFixture, HiddenObjectsTakeNoTouchesButTransparentOnesDo) {
  rt::Obj zone = scene.rect(scene.root(), 0, 0, 100, 100);
  zone.fill(rt::kTransparent).onTouch(record("zone", true));
  // Lies on top and would stop the touch, so "zone" hears it only if hidden objects are skipped.
  rt::Obj hidden = scene.rect(scene.root(), 0, 0, 100, 100);
  hidden.visible(false).onTouch(record("hidden", true));
  scene.touch(rt::Phase::Began, 5, 5, 0);
  EXPECT_EQ(log, std::vector<std::string>{"zone:began"});
}

TEST_F(SceneFixture, CircleHitsByDistance) {
  // The first two numbers are the corner of the enclosing box, not the centre. With radius 30 the
  // centre is (650 + 30, 20 + 30) = (680, 50).
  rt::Obj c = scene.circle(scene.root(), 650, 20, 30);
  c.onTouch(record("circle", true));
  scene.touch(rt::Phase::Began, 680, 50, 0);  // centre
  // 28 away from the centre on both axes, about 39.6 in a straight line, which is more than the
  // radius.
  scene.touch(rt::Phase::Began, 652, 22, 0);  // box corner, outside the circle
  EXPECT_EQ(log, std::vector<std::string>{"circle:began"});
}

TEST_F(SceneFixture, DirtyOnlyWhenSomethingChanged) {
  // Reading the flag also clears it, so this first call discards whatever building the scene left
  // set.
  scene.takeDirty();
  EXPECT_FALSE(scene.takeDirty());
  rt::Obj t = scene.text(scene.root(), {.text = "a"});
  EXPECT_TRUE(scene.takeDirty());
  // Setting the same text again must not ask for a redraw.
  t.text("a");
  EXPECT_FALSE(scene.takeDirty());
  t.text("b");
  EXPECT_TRUE(scene.takeDirty());
}

}  // namespace
