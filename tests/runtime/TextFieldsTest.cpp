/*
 * Exercises TextFields without a loop or a window: fields are created through it and handled by
 * TextField, while typing, hiding and keyboard requests go to the collection, which knows the
 * focused field. The tests follow that focus through typing, removal, hiding and showing again,
 * and check what is drawn and what the keyboard is asked for. The lift of the canvas above the
 * keyboard is checked apart, as a plain function of a box and the keyboard's top.
 */
#include <functional>

#include <gtest/gtest.h>

#include "runtime/TextFields.h"

namespace {

TEST(TextFields, TypingGoesToTheFocusedFieldAndNumericTakesDigitsOnly) {
  rt::TextFields fields;
  rt::TextField name = fields.create({.x = 0, .y = 0});
  rt::TextField number = fields.create({.x = 0, .y = 60, .kind = rt::FieldKind::Numeric});
  // Typed before any focus, so it must reach neither field; the exact texts below would show it.
  fields.type("nothing focused");
  name.focus();
  fields.type("Año ");
  number.focus();
  // The letter and the full stop are dropped one by one and the digits around them stay: "19a2."
  // leaves "192".
  fields.type("19a2.");
  EXPECT_EQ(name.text(), "Año ");
  EXPECT_EQ(number.text(), "192");
}

TEST(TextFields, BackspaceRemovesAWholeCharacter) {
  rt::TextFields fields;
  rt::TextField f = fields.create({});
  f.focus();
  // In UTF-8 the "ñ" takes two bytes, and one backspace must remove both or a broken character
  // would be left.
  fields.type("añ");
  fields.backspace();
  EXPECT_EQ(f.text(), "a");
  fields.backspace();
  // The field is already empty here, and a further backspace leaves it so.
  fields.backspace();
  EXPECT_EQ(f.text(), "");
}

TEST(TextFields, SecureFieldsAreDrawnMaskedWithOneBulletPerCharacter) {
  rt::TextFields fields;
  rt::TextField f = fields.create({.kind = rt::FieldKind::Secure, .text = "señal"});
  rt::DrawList list;
  fields.appendDrawCommands(list, false);
  // Without this flag the test would also pass if no text were drawn.
  bool sawText = false;
  for (auto& c : list) {
    if (c.kind != rt::DrawKind::Text) continue;
    sawText = true;
    EXPECT_EQ(c.text.find("se"), std::string::npos);
    EXPECT_EQ(c.text, rt::maskedText("señal"));
    // "señal" has 5 characters in 6 bytes, and a bullet takes 3 bytes in UTF-8, so 15 bytes show
    // that characters were counted and not bytes.
    EXPECT_EQ(c.text.size(), 5u * 3u);
  }
  EXPECT_TRUE(sawText);
}

TEST(TextFields, ReadingOrderAndRemovalByHandle) {
  rt::TextFields fields;
  // Created in the reverse of reading order, so the result cannot come from creation order: rows
  // go by y, and a comes before b in the row at 100 by its x.
  rt::TextField c = fields.create({.x = 10, .y = 200});
  rt::TextField b = fields.create({.x = 400, .y = 100});
  rt::TextField a = fields.create({.x = 10, .y = 100});
  auto order = fields.inReadingOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], a.id());
  EXPECT_EQ(order[1], b.id());
  EXPECT_EQ(order[2], c.id());
  a.focus();
  a.remove();
  // Removing through a handle whose field is gone does nothing.
  a.remove();
  EXPECT_FALSE(fields.focused().has_value());
  { rt::TextField gone = std::move(b); }
  // The handle moved into the inner block removed b's field when it was destroyed there; a was
  // removed before, so c is left.
  EXPECT_EQ(fields.size(), 1u);
}

TEST(TextFields, HiddenFieldsAreNeitherDrawnNorTouchableAndKeepTheirTexts) {
  rt::TextFields fields;
  rt::TextField a = fields.create({.x = 0, .y = 0, .w = 100, .h = 50, .text = "uno"});
  a.focus();
  fields.setHidden(true);
  EXPECT_FALSE(fields.keyboardShown());
  rt::TextField b = fields.create({.x = 0, .y = 100, .w = 100, .h = 50, .text = "dos"});  // created while hidden
  rt::DrawList list;
  fields.appendDrawCommands(list, true);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(fields.hitTest(10, 10));
  // Focusing while hidden neither shows the keyboard nor lets typing in: the "x" must be missing
  // from both texts below.
  b.focus();
  fields.type("x");
  EXPECT_FALSE(fields.keyboardShown());

  fields.setHidden(false);
  fields.appendDrawCommands(list, false);
  EXPECT_EQ(list.size(), 4u);  // two boxes, two texts
  EXPECT_EQ(fields.hitTest(10, 110), b.id());
  EXPECT_EQ(a.text(), "uno");
  EXPECT_EQ(b.text(), "dos");
}

// A notice over a form being typed in: once it closes, typing goes on in the same
// field, unless the keyboard was dismissed or the field went meanwhile.
TEST(TextFields, TheFocusComesBackWhenTheFieldsShowAgain) {
  struct Case {
    const char* name;
    std::function<void(rt::TextFields&, rt::TextField&)> whileHidden;
    // The text read through the handle at the end; a removed field reads as empty.
    std::string want;
  };
  const Case cases[] = {
      {"nothing else happens", [](rt::TextFields&, rt::TextField&) {}, "Casa"},
      {"the keyboard is dismissed", [](rt::TextFields& f, rt::TextField&) { f.dismissKeyboard(); }, "Ca"},
      {"the field is removed", [](rt::TextFields&, rt::TextField& a) { a.remove(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::TextFields fields;
    rt::TextField a = fields.create({.x = 0, .y = 0, .w = 100, .h = 50});
    a.focus();
    fields.type("Ca");
    fields.setHidden(true);
    c.whileHidden(fields, a);
    fields.setHidden(false);
    // Typed without focusing again, so "Casa" is possible only if showing the fields gave the
    // focus back.
    fields.type("sa");
    EXPECT_EQ(a.text(), c.want);
  }
}

// The canvas moves up just enough for the focused field, with its margin, to end
// above the keyboard's top; a field taller than the room left keeps its top in sight.
TEST(TextFields, TheFieldIsLiftedAboveTheKeyboard) {
  const struct {
    const char* name;
    // The cases fit a margin of 16: 692 + 60 + 16 = 768 just fits, and 693 needs a lift of 1. For
    // the tall field, clearing the keyboard would take 300 + 600 + 16 - 500 = 416 and push its top
    // out of sight, so the lift stops at 300 - 16 = 284. At y 10 that limit is below zero and the
    // lift is 0.
    float y, h, keyboardTop, lift;
  } cases[] = {
      {"well above", 200, 60, 768, 0},
      {"its margin just fits", 692, 60, 768, 0},
      {"one point into the margin", 693, 60, 768, 1},
      {"under the keyboard", 1000, 60, 768, 1000 + 60 + rt::kKeyboardMargin - 768},
      {"taller than the room above the keyboard", 300, 600, 500, 300 - rt::kKeyboardMargin},
      {"at the top and too tall", 10, 900, 500, 0},
  };
  for (const auto& c : cases) {
    const rt::KeyboardRequest field{.x = 100, .y = c.y, .w = 300, .h = c.h};
    EXPECT_FLOAT_EQ(rt::liftAboveKeyboard(field, c.keyboardTop), c.lift) << c.name;
  }
}

TEST(TextFields, TheKeyboardRequestIsTheFocusedFieldsKindAndBox) {
  rt::TextFields fields;
  rt::TextField plain = fields.create({.x = 10, .y = 20, .w = 300, .h = 50});
  rt::TextField secret = fields.create({.x = 10, .y = 90, .w = 280, .h = 40, .kind = rt::FieldKind::Secure});
  EXPECT_FALSE(fields.keyboardRequest());
  secret.focus();
  EXPECT_EQ(fields.keyboardRequest(),
            (rt::KeyboardRequest{.kind = rt::FieldKind::Secure, .x = 10, .y = 90, .w = 280, .h = 40}));
  fields.setHidden(true);
  EXPECT_FALSE(fields.keyboardRequest());
  fields.setHidden(false);
  // Shown again, the secure field has its focus back, so it is the removal that ends the request.
  secret.remove();
  EXPECT_FALSE(fields.keyboardRequest());
  plain.focus();
  EXPECT_EQ(fields.keyboardRequest(), (rt::KeyboardRequest{.x = 10, .y = 20, .w = 300, .h = 50}));
}

}  // namespace
