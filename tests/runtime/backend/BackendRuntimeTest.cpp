// DesktopRuntime built headless: every piece present and wired, options honoured.
#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/EventLoop.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/desktop/DesktopPush.h"
#include "runtime/desktop/DesktopRuntime.h"
#include "runtime/sdl/Bitmap.h"

namespace rt {
namespace {

// Common options for these tests. The data folder is two levels below the temporary one and
// neither level exists yet, so create() has to make the parents too.
DesktopOptions headless(const test::TempDir& data, const test::TestAssets& assets) {
  DesktopOptions o;
  o.headless = true;
  o.fast = true;
  o.dataDir = data.path() / "anidado" / "datos";
  o.assetsDir = assets.str();
  return o;
}

TEST(BackendRuntimeTest, HeadlessDefaultsAndOverrides) {
  test::TempDir data;
  test::TestAssets assets;
  // Sizes left unset fall back to 1080 by 1920; given ones are used as they are, even with a
  // landscape orientation.
  struct Case {
    const char* name;
    std::optional<int> w, h;
    std::string model;
    Orientation orientation;
    int wantW, wantH;
  } cases[] = {
      {"defaults", std::nullopt, std::nullopt, "Desktop", Orientation::Portrait, 1080, 1920},
      {"given", 750, 1334, "iPhone", Orientation::LandscapeLeft, 750, 1334},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopOptions o = headless(data, assets);
    o.pixelWidth = c.w, o.pixelHeight = c.h;
    o.model = c.model;
    o.orientation = c.orientation;
    // A fixed start for the wall clock, which can be compared to the second because the headless
    // clock is virtual and nothing advances it here.
    o.nowEpoch = 1798020000;
    auto made = DesktopRuntime::create(o);
    ASSERT_TRUE(made) << made.reason();
    auto d = std::move(made.value());
    // A reference into d, valid only as long as d is.
    Runtime& rt = d->runtime();
    EXPECT_TRUE(d->headless());
    EXPECT_TRUE(rt.clock.isVirtual());
    EXPECT_EQ(rt.wifi, nullptr);
    EXPECT_EQ(rt.device.model, c.model);
    EXPECT_EQ(rt.device.pixelWidth, c.wantW);
    EXPECT_EQ(rt.device.pixelHeight, c.wantH);
    EXPECT_EQ(rt.device.orientation, c.orientation);
    EXPECT_EQ(rt.wall.epochSeconds(), 1798020000);
    EXPECT_TRUE(std::filesystem::is_directory(rt.dataDir));
    EXPECT_TRUE(std::filesystem::path(rt.dataDir).is_absolute());
  }
}

TEST(BackendRuntimeTest, PiecesWorkTogether) {
  test::TempDir data;
  test::TestAssets assets;
  auto made = DesktopRuntime::create(headless(data, assets));
  ASSERT_TRUE(made) << made.reason();
  auto d = std::move(made.value());
  Runtime& rt = d->runtime();
  EventLoop loop(rt, &d->frontend());

  rt.prefs.set("app", "ult_ventana", "medidor");
  EXPECT_TRUE(rt.creds.put("clave", "secreta"));
  // Both files are there right after the calls, with no save step and no shutdown.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rt.dataDir) / "preferences"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rt.dataDir) / "credentials"));

  std::vector<std::string> events;
  rt.push.registerForPush([&](const PushEvent& e) { events.push_back(e.type); });
  // Moves virtual time past the registration delay, so the event arrives without real waiting.
  loop.runFor(DesktopPush::kRegistrationDelayMs + 10);
  EXPECT_EQ(events, std::vector<std::string>{"remoteRegistration"});

  // Texts are measured with the real fonts and drawn into the screenshot.
  rt.scene.rect(rt.scene.root(), 0, 0, 720, 1280).fill(Color{255, 255, 255, 255});
  Obj t = rt.scene.text(rt.scene.root(), TextDesc{"Registro Remoto Realizado", kAppFont, 30, 100, 182});
  EXPECT_GT(t.width(), 200);
  std::string shot = data.str() + "/shot.png";
  ASSERT_TRUE(loop.screenshot(shot));
  auto b = Bitmap::load(shot);
  ASSERT_TRUE(b);
  // On the white background a pixel with red below 128 belongs to the text. More than 200 shows
  // that glyphs were drawn; less than half of the 36-high box shows that it is not a solid block.
  // For a width of 300 the upper limit would be 5400.
  int dark = 0;
  for (int y = 182; y < 182 + 36; ++y)
    for (int x = 100; x < 100 + int(t.width()); ++x) dark += b->at(x, y).r < 128;
  EXPECT_GT(dark, 200);
  EXPECT_LT(dark, 36 * int(t.width()) / 2);

  // A later runtime on the same folder finds what was stored.
  d.reset();
  // The first runtime is already destroyed, so both values have to come from the files it left.
  auto madeAgain = DesktopRuntime::create(headless(data, assets));
  ASSERT_TRUE(madeAgain) << madeAgain.reason();
  auto again = std::move(madeAgain.value());
  EXPECT_EQ(again->runtime().prefs.get("app", "ult_ventana"), "medidor");
  EXPECT_EQ(again->runtime().creds.get("clave"), "secreta");
}

// Uses lstat, so a link would report its own mode and not that of its target. Only the permission
// bits are returned.
mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

// Under the usual umask 022 nothing in the data folder is readable by others:
// the folder, data.db with its WAL and journal, preferences and credentials.
TEST(BackendRuntimeTest, DataFolderIsTheOwnersAlone) {
  test::TempDir data;
  test::TestAssets assets;
  // With this mask plain new files would come out as 0644, so the 0600 found below is the
  // runtime's doing and not the environment's. The mask belongs to the whole process, so it is put
  // back afterwards.
  mode_t old = ::umask(022);
  DesktopOptions o = headless(data, assets);
  auto made = DesktopRuntime::create(o);
  ASSERT_TRUE(made) << made.reason();
  auto d = std::move(made.value());
  d->runtime().prefs.set("app", "ult_ventana", "persi");
  EXPECT_TRUE(d->runtime().creds.put("clave", "secreta"));
  {
    // SQLite gives its WAL and journal the permissions of the database file, so data.db has to be
    // narrow before anything opens it.
    SQLite::Database db((o.dataDir / "data.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("CREATE TABLE datos_alfa (user PRIMARY KEY, password, usuarioactual, vivienda)");
    db.exec("INSERT INTO datos_alfa VALUES ('ana', '', '1', 'casa')");
    // Checked while the connection is open, because the last one to close normally deletes the
    // WAL.
    EXPECT_EQ(modeOf(o.dataDir / "data.db-wal"), 0600u);
    db.exec("PRAGMA journal_mode = DELETE");
    // The rollback journal exists only during a write transaction: the UPDATE creates it and
    // COMMIT deletes it, so its mode is read between the two.
    db.exec("BEGIN");
    db.exec("UPDATE datos_alfa SET vivienda = 'piso'");
    EXPECT_EQ(modeOf(o.dataDir / "data.db-journal"), 0600u);
    db.exec("COMMIT");
  }
  ::umask(old);
  EXPECT_EQ(modeOf(o.dataDir), 0700u);
  // Also catches any file the runtime adds to the folder later, and fails on a subfolder or a
  // link.
  for (auto& e : std::filesystem::directory_iterator(o.dataDir)) {
    SCOPED_TRACE(e.path().string());
    EXPECT_TRUE(e.is_regular_file());
    EXPECT_EQ(modeOf(e.path()), 0600u);
  }
  d.reset();

  // A data.db left readable by an earlier version is narrowed; a link there
  // is not followed to change what it points at.
  struct Case {
    const char* name;
    bool link;
  } cases[] = {{"wide data.db", false}, {"data.db a link", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir other;
    DesktopOptions again = headless(other, assets);
    // Made beforehand, so that data.db can already be in place when create() runs.
    std::filesystem::create_directories(again.dataDir);
    // Beside the data folder, not in it: the link's target, which must keep its 0644.
    auto outside = other.path() / "ajeno.db";
    std::ofstream(c.link ? outside : again.dataDir / "data.db") << "";
    ::chmod((c.link ? outside : again.dataDir / "data.db").c_str(), 0644);
    if (c.link) std::filesystem::create_symlink(outside, again.dataDir / "data.db");
    ::testing::internal::CaptureStderr();
    auto r = DesktopRuntime::create(again);
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r) << r.reason();
    // Both cases are logged with the file's name, and neither stops the runtime from starting.
    EXPECT_NE(log.find("data.db"), std::string::npos) << log;
    EXPECT_EQ(modeOf(c.link ? outside : again.dataDir / "data.db"), c.link ? 0644u : 0600u);
  }
}

// A data folder left open by an earlier version, or made by hand, is narrowed
// to the owner's alone at start, with what it holds.
TEST(BackendRuntimeTest, AWideDataFolderIsNarrowed) {
  test::TestAssets assets;
  // 0710 gives the group no more than passage through the folder, and that is already too wide.
  // The trace prints the mode in decimal, so 0755 shows as 493.
  for (mode_t wide : {0777u, 0755u, 0710u}) {
    SCOPED_TRACE(wide);
    test::TempDir data;
    DesktopOptions o = headless(data, assets);
    std::filesystem::create_directories(o.dataDir);
    // chmod is not subject to the umask, so the folder really gets the wide mode;
    // create_directories alone might not give it.
    ASSERT_EQ(::chmod(o.dataDir.c_str(), wide), 0);
    ::testing::internal::CaptureStderr();
    auto d = DesktopRuntime::create(o);
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(d) << d.reason();
    EXPECT_EQ(modeOf(o.dataDir), 0700u);
    EXPECT_NE(log.find("now 0700"), std::string::npos) << log;
    EXPECT_EQ(modeOf(o.dataDir / "data.db"), 0600u);
  }
}

TEST(BackendRuntimeTest, RefusesWhatCannotWork) {
  test::TempDir data;
  test::TestAssets assets;
  DesktopOptions noCa = headless(data, assets);
  noCa.caFile = data.str() + "/no-existe.pem";
  auto withoutCa = DesktopRuntime::create(noCa);
  // An assertion, not an expectation, because reason() below is read from a failed result.
  ASSERT_FALSE(withoutCa);
  EXPECT_NE(withoutCa.reason().find("CA file"), std::string::npos) << withoutCa.reason();

  DesktopOptions noDir = headless(data, assets);
  // A plain file where a parent folder is needed makes creation fail for any user, which withdrawn
  // permissions would not do for root.
  std::ofstream(data.path() / "fichero") << "x";
  noDir.dataDir = data.path() / "fichero" / "datos";
  auto withoutDir = DesktopRuntime::create(noDir);
  ASSERT_FALSE(withoutDir);
  EXPECT_NE(withoutDir.reason().find("data folder"), std::string::npos) << withoutDir.reason();
}

}  // namespace
}  // namespace rt
