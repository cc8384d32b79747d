#pragma once
// A started app with the homes screen at hand: seed homes through the store, open
// a section, fill the add form, answer a question, and read back the rows of
// data.db, the credential store and every text drawn (the native fields included).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "core/Notices.h"
#include "screens/homes/HomesScreen.h"
#include "shell/BottomBar.h"
#include "shell/StartSequence.h"
#include "store/Store.h"
#include "store/StoreFixture.h"
#include "store/StoredTable.h"
#include "support/TestApp.h"

namespace zelvo::test {

inline constexpr const char* kCheckPath = "/zelvo/php/comprobar_user_desde_app_hash.php";

struct HomesApp {
  TestApp t;

  explicit HomesApp(const rt::TestRuntimeOptions& options = {}) : t(options) {
    // Every other call of the service finds no data, so nothing else waits or asks.
    t.http().reply("/zelvo/", "&");
    t.start();
  }

  HomesScreen& homes() { return *t.app->funcionesusuarios; }
  Store& store() { return *t.app->store; }

  void seed(const std::string& user, const std::string& password, const std::string& vivienda,
            const std::string& current = "0") {
    ASSERT_TRUE(store().insertHome(user, password, current, vivienda)) << user;
  }

  // Tears everything down and builds the homes screen in `section`, past every
  // touch debounce.
  void open(const std::optional<std::string>& section) {
    t.datos().seleccion_vivienda = section;
    t.app->funcionesbotonesinferiores->limpiarprevia();
    homes().escenaprincipal();
    t.advance(1000);
  }

  std::vector<uint64_t> fields() const { return t.trt.fields.inReadingOrder(); }
  std::vector<std::string> fieldTexts() const {
    std::vector<std::string> out;
    for (uint64_t id : fields()) out.push_back(t.trt.fields.text(id));
    return out;
  }
  // Home name, user name, password: the add form in reading order.
  void fill(const std::string& vivienda, const std::string& user, const std::string& password) {
    auto ids = fields();
    ASSERT_EQ(ids.size(), 3u);
    t.trt.fields.setText(ids[0], vivienda);
    t.trt.fields.setText(ids[1], user);
    t.trt.fields.setText(ids[2], password);
  }
  void send() {
    ASSERT_TRUE(t.tapText("Enviar"));
    t.advance(200);
  }
  void addHome(const std::string& vivienda, const std::string& user, const std::string& password,
               const std::string& reply = "#") {
    t.http().reply(kCheckPath, reply);
    open("anadir");
    fill(vivienda, user, password);
    send();
  }

  // The `n`-th text (in reading order) drawn exactly as `text`, or nothing.
  std::optional<VisibleText> exact(const std::string& text, int n = 1) const {
    for (auto& v : t.texts())
      if (v.text == text && --n == 0) return v;
    return std::nullopt;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (auto& v : t.texts()) n += v.text == text;
    return n;
  }
  void tapExact(const std::string& text, int n = 1) {
    auto v = exact(text, n);
    ASSERT_TRUE(v) << "no text \"" << text << "\"";
    t.tap(v->x + v->w / 2, v->y + v->h / 2);
  }
  // Answers the question on screen, then lets its 1000 ms wait see the answer.
  void answer(const std::string& yesNo) {
    tapExact(" " + yesNo);
    t.advance(1100);
  }
  // Touches the "Borrar" of the row that reads `rowText`.
  std::optional<VisibleText> deleteButtonOf(const std::string& rowText) const {
    auto row = exact(rowText);
    if (!row) return std::nullopt;
    for (auto& v : t.texts())
      if (v.text == "Borrar" && v.y < row->y + row->h && v.y + v.h > row->y) return v;
    return std::nullopt;
  }
  void tapDelete(const std::string& rowText) {
    auto b = deleteButtonOf(rowText);
    ASSERT_TRUE(b) << "no Borrar on the row \"" << rowText << "\"";
    t.tap(b->x + b->w / 2, b->y + b->h / 2);
  }

  // Every text in the frame: the scene and the native fields as the runtime draws them.
  std::string everythingDrawn() {
    std::string s;
    for (auto& c : t.trt.loop().frame())
      if (c.kind == rt::DrawKind::Text) s += c.text + "\n";
    return s;
  }
  std::optional<rt::DrawCommand> drawnText(const std::string& text) {
    for (auto& c : t.trt.loop().frame())
      if (c.kind == rt::DrawKind::Text && c.text == text) return c;
    return std::nullopt;
  }

  // Rows of datos_alfa in table order: user|password|usuarioactual|vivienda.
  std::vector<std::string> rows() const {
    SQLite::Database db((t.trt.dataDir / "data.db").string(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT user, password, usuarioactual, vivienda FROM datos_alfa ORDER BY rowid");
    std::vector<std::string> out;
    while (q.executeStep()) {
      std::string r;
      for (int i = 0; i < 4; ++i)
        r += (i ? "|" : "") + (q.getColumn(i).isNull() ? "<null>" : q.getColumn(i).getString());
      out.push_back(r);
    }
    return out;
  }
  std::optional<std::string> credential(const std::string& user) const {
    return t.trt.creds.get(credentialKey(kHomesTable, user));
  }
  // Whether any file of the data directory holds `secret`.
  bool filesHold(const std::string& secret) const { return !filesHolding(t.trt.dataDir, secret).empty(); }
};

struct HomesTest : ::testing::Test {
  HomesApp h;
  TestApp& t = h.t;
};

}  // namespace zelvo::test
