/*
 * Opens the homes screen on its add, choose and delete-all sections and checks what gets drawn,
 * which native fields exist and which selector part is lit. The section name in Datos follows both
 * the stored value and touches on the selector. Changing section, touching the lit part and
 * tearing down must take the old section's objects and fields away, or headers and fields would
 * pile up.
 */
#include <gtest/gtest.h>

#include "core/Palette.h"
#include "screens/homes/HomesFixture.h"

namespace zelvo::test {
namespace {

TEST_F(HomesTest, EachSectionAndTheInvalidOnes) {
  h.seed("ana", "pw-ana", "Casa", "1");
  struct Case {
    std::optional<std::string> stored;
    std::string shownAs, header, lit;
    size_t fields;
  };
  // The last three rows are the fallback: no value, an empty one and "Seleccion" with a capital,
  // since names are matched by case, open the add section and rewrite the stored name.
  const std::vector<Case> cases = {
      {"anadir", "anadir", " Añadir Nueva Vivienda ", "Añadir", 3},
      {"seleccion", "seleccion", " Seleccion de Viviendas ", "Seleccion", 0},
      {"eliminar", "eliminar", " Eliminar Todos los Datos", "Eliminar", 0},
      {std::nullopt, "anadir", " Añadir Nueva Vivienda ", "Añadir", 3},
      {"", "anadir", " Añadir Nueva Vivienda ", "Añadir", 3},
      {"Seleccion", "anadir", " Añadir Nueva Vivienda ", "Añadir", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<unset>"));
    h.open(c.stored);
    EXPECT_EQ(t.g().ventana, "usuarios");
    EXPECT_EQ(t.datos().seleccion_vivienda, c.shownAs);
    EXPECT_TRUE(h.exact("Gestion de Viviendas "));
    EXPECT_TRUE(h.exact(c.header));
    EXPECT_EQ(h.fields().size(), c.fields);
    // One part of the selector is lit: its label is drawn on the primary colour.
    for (const char* part : {"Añadir", "Seleccion", "Eliminar"}) {
      auto d = h.drawnText(part);
      ASSERT_TRUE(d) << part;
      // Comparing two booleans checks both directions: the lit part must have the colour and the
      // other two must not.
      EXPECT_EQ(d->fill == palette::kOnPrimary, part == c.lit) << part;
    }
  }
}

TEST_F(HomesTest, SelectorSwitchesSectionsWithTheTouchDebounce) {
  h.open("anadir");
  ASSERT_TRUE(t.tapText("Eliminar"));  // the selector's part comes first in reading order
  EXPECT_EQ(t.datos().seleccion_vivienda, "eliminar");
  EXPECT_TRUE(h.exact(" Eliminar Todos los Datos"));
  EXPECT_TRUE(h.fields().empty());  // the form's native fields went with it

  // A second touch ending within 100 ms of the one accepted does nothing.
  ASSERT_TRUE(t.tapText("Añadir"));
  // The tapText above succeeded although the section stays, so its result tells that the text was
  // found, not that the touch was accepted.
  EXPECT_EQ(t.datos().seleccion_vivienda, "eliminar");
  t.advance(200);
  ASSERT_TRUE(t.tapText("Añadir"));
  EXPECT_EQ(t.datos().seleccion_vivienda, "anadir");
  EXPECT_EQ(h.fields().size(), 3u);
}

TEST_F(HomesTest, TouchingTheLitPartRebuildsTheSameSection) {
  h.open("anadir");
  h.fill("Casa", "ana", "pw");
  ASSERT_TRUE(t.tapText("Añadir"));
  EXPECT_EQ(t.datos().seleccion_vivienda, "anadir");
  // The rebuild drops what was typed; the single header below shows that the old section went
  // before the new one was drawn.
  EXPECT_EQ(h.fieldTexts(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(h.count(" Añadir Nueva Vivienda "), 1);
}

TEST_F(HomesTest, BackgroundTouchDismissesTheKeyboard) {
  h.open("anadir");
  auto* desc = t.trt.fields.desc(h.fields()[1]);
  t.tap(desc->x + 20, desc->y + 20);
  ASSERT_TRUE(t.trt.fields.keyboardShown());
  t.tap(360, 1000);  // below the form, on the background
  EXPECT_FALSE(t.trt.fields.keyboardShown());
}

TEST_F(HomesTest, AddFormLaysOutLabelsAboveTheirFieldsAndTheSecureOneLast) {
  h.open("anadir");
  auto ids = h.fields();
  ASSERT_EQ(ids.size(), 3u);
  const char* labels[] = {" Vivienda: ", " Nomb. Usuario: ", " Contraseña: "};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(labels[i]);
    auto* f = t.trt.fields.desc(ids[i]);
    auto label = h.exact(labels[i]);
    ASSERT_TRUE(label);
    EXPECT_LE(label->y + label->h, f->y);
    // With the line above, this bounds the gap: the label ends at or above its field's top, by
    // less than 20.
    EXPECT_GT(label->y + label->h, f->y - 20);
    EXPECT_EQ(f->kind, i == 2 ? rt::FieldKind::Secure : rt::FieldKind::Plain);
  }
  auto submit = h.exact("Enviar");
  ASSERT_TRUE(submit);
  EXPECT_GT(submit->y, t.trt.fields.desc(ids[2])->y + t.trt.fields.desc(ids[2])->h);
}

TEST_F(HomesTest, TearDownIsCompleteAndHarmlessTwice) {
  h.open("anadir");
  // Taken with the screen up, so that a lower count after the tear-down proves scene objects were
  // released, not just hidden.
  const size_t before = t.trt.scene->objectCount();
  h.homes().borrarescenaprincipal();
  h.homes().borrarescenaprincipal();
  EXPECT_TRUE(h.fields().empty());
  EXPECT_FALSE(h.exact(" Añadir Nueva Vivienda "));
  EXPECT_LT(t.trt.scene->objectCount(), before);
  // Building twice in a row leaves one screen, not two.
  h.homes().escenaprincipal();
  // No tear-down comes between the two builds, so the second has to remove the first itself.
  h.homes().escenaprincipal();
  EXPECT_EQ(h.count("Gestion de Viviendas "), 1);
  EXPECT_EQ(h.fields().size(), 3u);
}

}  // namespace
}  // namespace zelvo::test
