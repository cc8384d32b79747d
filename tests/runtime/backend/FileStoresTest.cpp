// The files in the data folder: credentials (mode 0600, atomic replacement) and
// preferences (kept across instances, several keys in one write).
#include <chrono>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/desktop/AtomicFile.h"
#include "runtime/desktop/EscapedLines.h"
#include "runtime/desktop/FileCredentials.h"
#include "runtime/desktop/FilePreferences.h"

namespace rt {
namespace {

// Permission bits only, without the file type. stat follows links, so for a link this is the mode
// of its target. If stat fails, the check is recorded and the result is 0.
mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting makes the lists comparable. A leftover temporary file
  // shows up as an extra name.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileCredentialsTest, OwnerOnlyFileThatSurvivesAReopen) {
  test::TempDir dir;
  // A permissive umask must not widen the file, not even for an instant.
  mode_t old = ::umask(0);
  {
    FileCredentials creds(dir.path());
    EXPECT_FALSE(creds.get("usuario1").has_value());
    // The tab, newline and backslash are characters the line format itself uses, so they come back
    // intact only if they were escaped.
    EXPECT_TRUE(creds.put("usuario1", "clave con espacios\ty\nlíneas\\ñ"));
    EXPECT_TRUE(creds.put("usuario2", "otra"));
    EXPECT_EQ(modeOf(creds.path()), 0600u);
  }
  ::umask(old);
  // A second object has nothing in memory, so these values can only come from the file.
  FileCredentials again(dir.path());
  EXPECT_EQ(again.get("usuario1"), "clave con espacios\ty\nlíneas\\ñ");
  EXPECT_EQ(again.get("usuario2"), "otra");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"credentials"});
}

TEST(FileCredentialsTest, RemoveAndReplace) {
  test::TempDir dir;
  FileCredentials creds(dir.path());
  ASSERT_TRUE(creds.put("a", "1"));
  // The second put must replace the first. If both were kept, removing the key once could bring
  // "1" back and the second remove would find something.
  ASSERT_TRUE(creds.put("a", "2"));
  ASSERT_TRUE(creds.put("b", "3"));
  EXPECT_TRUE(creds.remove("a"));
  EXPECT_FALSE(creds.remove("a"));
  EXPECT_FALSE(creds.get("a").has_value());
  FileCredentials again(dir.path());
  EXPECT_FALSE(again.get("a").has_value());
  EXPECT_EQ(again.get("b"), "3");
}

TEST(FileCredentialsTest, CrashLeftoversAreSweptAndWideModesNarrowed) {
  test::TempDir dir;
  { FileCredentials(dir.path()).put("k", "v"); }
  // A crash between writing the temporary file and the rename leaves it behind.
  std::ofstream(dir.path() / "credentials.tmp-Ab12Cd") << "k\tpartial";
  ::chmod((dir.path() / "credentials").c_str(), 0644);
  // No write follows, so opening and reading must by themselves sweep the leftover and narrow 0644
  // to 0600.
  FileCredentials creds(dir.path());
  EXPECT_EQ(creds.get("k"), "v");
  EXPECT_EQ(modeOf(creds.path()), 0600u);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"credentials"});
}

TEST(FileCredentialsTest, FailedWriteRefusesAndKeepsTheOldSecret) {
  test::TempDir dir;
  // The store gets a subfolder so that the test can delete it and put a file in its place while
  // the temporary folder stays.
  auto data = dir.path() / "datos";
  std::filesystem::create_directories(data);
  FileCredentials creds(data);
  ASSERT_TRUE(creds.put("k", "v"));
  // The folder gone and a plain file in its place: no temporary file can be made.
  std::filesystem::remove_all(data);
  std::ofstream(data) << "x";
  EXPECT_FALSE(creds.put("k", "nuevo"));
  EXPECT_FALSE(creds.remove("k"));
  // The file is gone by now, so this value comes from memory: neither the refused put nor the
  // refused remove may have changed it.
  EXPECT_EQ(creds.get("k"), "v");
}

// What may sit at the name of a store's file, put there by someone else.
struct Hostile {
  const char* name;
  // Makes the entry at the store's file name; "outside" is an existing file that the link cases
  // point to.
  std::function<void(const std::filesystem::path& at, const std::filesystem::path& outside)> make;
  bool writable;  // a later write replaces it (a folder stays in the way)
};

// Each entry catches a different careless read. Opening a FIFO for reading waits for a writer, and
// /dev/zero never ends. The oversized file begins with a valid record and exceeds the bound by
// those 4 bytes, so reading just a first part of it would wrongly yield a value.
const std::vector<Hostile>& hostileEntries() {
  static const std::vector<Hostile> entries = {
      {"link to another file", [](auto& at, auto& outside) { std::filesystem::create_symlink(outside, at); }, true},
      {"hard link to another file", [](auto& at, auto& outside) { std::filesystem::create_hard_link(outside, at); },
       true},
      {"link to /dev/zero", [](auto& at, auto&) { std::filesystem::create_symlink("/dev/zero", at); }, true},
      {"dangling link", [](auto& at, auto&) { std::filesystem::create_symlink("/no/such/file", at); }, true},
      {"FIFO", [](auto& at, auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
      {"folder", [](auto& at, auto&) { std::filesystem::create_directory(at); }, false},
      {"file over the size bound",
       [](auto& at, auto&) { std::ofstream(at) << "k\tv\n"
                                               << std::string(kMaxDataFileBytes, 'x'); }, true},
  };
  return entries;
}

// Each store reads a hostile entry as absent, says so, never blocks, leaves
// what a link points at as it was, and replaces the entry on its next write.
TEST(FileStoresTest, HostileEntriesReadAsAbsent) {
  struct Store {
    const char* file;
    // Only the credentials store can report a failed write here; the preferences case returns true
    // whatever happened, and its success is checked by reopening.
    std::function<bool(const std::filesystem::path& dir)> openAndWrite;  // false: the write failed
    std::function<bool(const std::filesystem::path& dir)> sawValue;
  } stores[] = {
      {"credentials",
       [](auto& dir) {
         FileCredentials c(dir);
         // The outside file holds this very key, so a store that followed the link would return
         // "v" here.
         EXPECT_FALSE(c.get("k").has_value());
         return c.put("nueva", "clave");
       },
       [](auto& dir) { return FileCredentials(dir).get("nueva") == "clave"; }},
      {"preferences",
       [](auto& dir) {
         FilePreferences p(dir);
         EXPECT_FALSE(p.get("g", "k").has_value());
         p.set("app", "ult_ventana", "persi");
         return true;
       },
       [](auto& dir) { return FilePreferences(dir).get("app", "ult_ventana") == "persi"; }},
  };
  for (const Store& store : stores)
    for (const Hostile& h : hostileEntries()) {
      SCOPED_TRACE(std::string(store.file) + ": " + h.name);
      // A fresh folder for each pair of store and entry, 2 x 7 = 14 in all, so no case sees what
      // another left.
      test::TempDir dir;
      auto outside = dir.path() / "ajeno";
      // One line per format: key and value for credentials, then group, key and value for
      // preferences. Either store would find a record if it read this file.
      std::ofstream(outside) << "k\tv\n"
                             << "g\tk\tv\n";
      ::chmod(outside.c_str(), 0644);
      auto data = dir.path() / "datos";
      std::filesystem::create_directory(data);
      auto at = data / store.file;
      h.make(at, outside);
      auto start = std::chrono::steady_clock::now();
      ::testing::internal::CaptureStderr();
      bool wrote = store.openAndWrite(data);
      std::string log = ::testing::internal::GetCapturedStderr();
      // Catches a store that waits on the FIFO or keeps reading /dev/zero, as long as it returns
      // at all.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      EXPECT_NE(log.find("read as absent"), std::string::npos) << log;
      // A hard link shares its inode with the outside file, so narrowing the mode or writing in
      // place would show here. Only a new file renamed over the name leaves it alone.
      EXPECT_EQ(modeOf(outside), 0644u);
      std::ifstream in(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "k\tv\ng\tk\tv\n");
      if (h.writable) {
        EXPECT_TRUE(wrote);
        EXPECT_TRUE(store.sawValue(data));
        // symlink_status does not follow links, so a link still standing there fails the check
        // even if its target is a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at)));
        EXPECT_EQ(modeOf(at), 0600u);
      }
    }
}

TEST(FilePreferencesTest, KeptAcrossInstancesInOneWritePerCall) {
  test::TempDir dir;
  {
    FilePreferences prefs(dir.path());
    EXPECT_FALSE(prefs.get("app", "notify_enc").has_value());
    prefs.set("app", {{"notify_enc", "NO"}, {"ult_ventana", "principal"}});
    // Two keys in one call cost one write, not two.
    EXPECT_EQ(prefs.writes(), 1);
    prefs.set("app", "ult_ventana", "persi");
    prefs.set("otro", "ult_ventana", "valor\tcon\nraros");
    // One write for each of the two single-key calls brings the count from 1 to 3.
    EXPECT_EQ(prefs.writes(), 3);
    // Values the file already holds: nothing to write.
    prefs.set("app", {{"notify_enc", "NO"}, {"ult_ventana", "persi"}});
    prefs.set("app", "ult_ventana", "persi");
    EXPECT_EQ(prefs.writes(), 3);
  }
  FilePreferences prefs(dir.path());
  EXPECT_EQ(prefs.get("app", "notify_enc"), "NO");
  EXPECT_EQ(prefs.get("app", "ult_ventana"), "persi");
  // The same key under another group keeps its own value, so groups do not overwrite each other.
  EXPECT_EQ(prefs.get("otro", "ult_ventana"), "valor\tcon\nraros");
  EXPECT_FALSE(prefs.get("app", "otra").has_value());
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"preferences"});
}

TEST(FilePreferencesTest, AValueNotWrittenIsWrittenAtTheNextSetEvenUnchanged) {
  test::TempDir dir;
  // Opened before the folder is put in the way, so only the write meets it.
  FilePreferences prefs(dir.path());
  // A folder in the file's place: the rename over it fails.
  std::filesystem::create_directories(dir.path() / "preferences" / "dentro");
  ::testing::internal::CaptureStderr();
  prefs.set("app", "ult_ventana", "persi");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("preferences: "), std::string::npos);
  // The failed write still leaves the new value readable from this object.
  EXPECT_EQ(prefs.get("app", "ult_ventana"), "persi");
  std::filesystem::remove_all(dir.path() / "preferences");
  // The value equals the one in memory, and skipping unchanged values would lose it for good. The
  // store must therefore remember that its last write failed. The fresh instance below proves that
  // the value reached the file.
  prefs.set("app", "ult_ventana", "persi");
  EXPECT_EQ(FilePreferences(dir.path()).get("app", "ult_ventana"), "persi");
}

TEST(FileStoreFormatTest, EscapedLinesRoundTrip) {
  // The records cover empty fields, each special character and text outside ASCII. The last field
  // is a backslash followed by a "t", which must not come back as a tab.
  const std::vector<std::vector<std::string>> records = {
      {"app", "k", "v"}, {"", "", ""}, {"tab\there", "new\nline", "back\\slash\r"}, {"ñº¿¡", "#", "a\\tb"}};
  std::string text;
  for (auto& r : records) text += encodeLine(r);
  EXPECT_EQ(decodeLines(text), records);
  // Four records give exactly four newlines, so the one inside a field was escaped and each record
  // stays on its own line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(records.size()));
}

TEST(FileStoreFormatTest, ReplaceFileLeavesOldContentsOnFailure) {
  test::TempDir dir;
  auto target = dir.path() / "f";
  auto first = replaceFile(target, "uno", 0644);
  ASSERT_TRUE(first) << first.reason();
  EXPECT_EQ(modeOf(target), 0644u);
  // The parent folder does not exist, so the write must fail with a reason and the first file must
  // stay as it was.
  auto second = replaceFile(dir.path() / "no-such-folder" / "f", "dos", 0600);
  ASSERT_FALSE(second);
  EXPECT_FALSE(second.reason().empty());
  auto read = readDataFile(target);
  ASSERT_TRUE(read) << read.reason();
  EXPECT_EQ(read.value(), "uno");
  auto absent = readDataFile(dir.path() / "absent");
  // A missing file is a successful read with no value, which lets callers tell it from a file that
  // could not be read.
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent.value(), std::nullopt);
}

}  // namespace
}  // namespace rt
