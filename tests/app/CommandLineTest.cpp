// The settings file beside the command line: what it may give, that the command
// line wins, and that a wrong file stops the start with a message.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/CommandLine.h"

namespace zelvo::test {
namespace {

namespace fs = std::filesystem;

// Every test gets a folder of its own as XDG_CONFIG_HOME, so the default settings file is the one
// the test writes and never that of the person running it.
struct SettingsFileTest : ::testing::Test {
  SettingsFileTest() {
    // The process id and the test name keep two test processes, or two tests, from sharing a
    // folder.
    dir = fs::temp_directory_path() / ("zelvo-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "zelvo");
    // The file only has to exist: a ca-file naming a missing path is refused, while this one
    // passes although it holds no certificate.
    std::ofstream(dir / "ca.pem") << "not read here\n";
    // Copied into a string because setenv may invalidate the pointer getenv returned. `saved`
    // stays empty when the variable was not set, which lets the destructor unset it instead of
    // leaving it empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~SettingsFileTest() override {
    saved ? ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
  }
  // Replaces the whole file `name`, a path relative to `dir`. The temporary stream closes at the
  // end of the statement, so the text is on disk before parse() runs.
  void settings(const std::string& text, const std::string& name = "zelvo/zelvo.conf") {
    std::ofstream(dir / name) << text;
  }
  // Takes the arguments by value because argv needs writable characters. The pointers are gathered
  // only after the program name is in front, since a later insertion could move the strings.
  std::optional<CommandLineOptions> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zelvo");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseCommandLine(int(argv.size()), argv.data(), exitCode);
  }

  fs::path dir;
  std::optional<std::string> saved;
  // -1 is neither success nor the 2 expected of a refusal, so a parse that leaves it untouched can
  // be told apart.
  int exitCode = -1;
};

TEST_F(SettingsFileTest, GivesTheAddressesTheCaFileAndTheBroker) {
  settings(
      "# the home's service\n"
      "service-url = \"https://127.0.0.1:9443\"\n"
      "graph-url = \"http://127.0.0.1:9080\"\n"
      "ca-file = \"" +
      (dir / "ca.pem").string() +
      "\"\n"
      "push-url = \"mqtt://127.0.0.1:9883\"\n"
      "push-user = \"casa\"\n");
  EXPECT_EQ(defaultSettingsFile(), (dir / "zelvo/zelvo.conf").string());
  auto o = parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->serviceUrl, "https://127.0.0.1:9443");
  EXPECT_EQ(o->graphUrl, "http://127.0.0.1:9080");
  EXPECT_EQ(o->caFile, (dir / "ca.pem").string());
  EXPECT_EQ(o->pushUrl, "mqtt://127.0.0.1:9883");
  EXPECT_EQ(o->pushUser, "casa");
}

TEST_F(SettingsFileTest, TheCommandLineWins) {
  settings("service-url = \"https://127.0.0.1:9443\"\ngraph-url = \"http://127.0.0.1:9080\"\n");
  auto o = parse({"--service-url", "https://127.0.0.1:7443"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->serviceUrl, "https://127.0.0.1:7443");
  EXPECT_EQ(o->graphUrl, "http://127.0.0.1:9080") << "what the command line leaves, the file still gives";
}

TEST_F(SettingsFileTest, WithoutAFileTheDefaultsHold) {
  auto o = parse({});
  ASSERT_TRUE(o);
  // Compared with a freshly built options object, so a changed default address needs no change
  // here.
  EXPECT_EQ(o->serviceUrl, CommandLineOptions{}.serviceUrl);
  EXPECT_TRUE(o->pushUrl.empty());
}

TEST_F(SettingsFileTest, ConfigNamesAnotherFile) {
  // Both files are valid and differ only in the port: reading the default file despite --config
  // would give 9443.
  settings("service-url = \"https://127.0.0.1:9443\"\n");
  settings("service-url = \"https://127.0.0.1:6443\"\n", "other.conf");
  auto o = parse({"--config", (dir / "other.conf").string()});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->serviceUrl, "https://127.0.0.1:6443");
}

TEST_F(SettingsFileTest, AWrongFileStopsTheStart) {
  // Each entry is the entire content of the file, so a refusal can come only from that one line.
  const char* cases[] = {
      "service-url = \"http://127.0.0.1:9443\"\n",  // the service only over HTTPS
      "headless = true\n",                          // not a setting of the file
      "script = \"/tmp/x.zs\"\n",
      "ca-file = \"/nonexistent/ca.pem\"\n",
      "push-url = \"mqtt://10.0.0.1:1883\"\n",  // loopback only
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    settings(text);
    exitCode = -1;
    EXPECT_FALSE(parse({}));
    EXPECT_NE(exitCode, 0);
  }
}

// Each file in place of zelvo.conf, read or refused at once: a refusal names the
// file, the line where there is one, and what is wrong.
TEST_F(SettingsFileTest, EveryFileIsReadOrRefusedAtOnceWithItsReason) {
  const std::string good = "# the home's service\n\nservice-url = \"https://127.0.0.1:9443\"\n";
  const fs::path conf = dir / "zelvo/zelvo.conf";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;  // "": read, and service-url is the file's
  } cases[] = {
      {"a good file", [&] { settings(good); }, ""},
      {"a link to a good file",
       [&] {
         // The link's target is read, so this one is accepted, while the link to /dev/zero below
         // is refused for what it points to.
         settings(good, "real.conf");
         fs::create_symlink(dir / "real.conf", conf);
       },
       ""},
      {"bare values and a ; comment", [&] { settings("; casa\n  service-url=https://127.0.0.1:9443  \r\n"); }, ""},
      {"a misspelt key", [&] { settings(good + "servce-url = \"https://127.0.0.1:9443\"\n"); },
       "line 4: unknown key \"servce-url\""},
      {"a bogus key", [&] { settings("bogus = 1\n"); }, "line 1: unknown key \"bogus\""},
      {"an option the file may not set", [&] { settings(good + "data-dir = /tmp\n"); },
       "line 4: unknown key \"data-dir\""},
      {"a section", [&] { settings("[section]\n" + good); }, "line 1: sections are not read"},
      {"a line without =", [&] { settings(good + "service-url https://127.0.0.1:1\n"); },
       "line 4: not a key = value line"},
      {"a key twice", [&] { settings(good + "service-url = \"https://127.0.0.1:7443\"\n"); },
       "line 4: service-url given twice (first on line 3)"},
      {"an unclosed quote", [&] { settings("service-url = \"https://127.0.0.1:9443\n"); },
       "line 1: the value of service-url opens a quote"},
      {"binary junk",
       [&] {
         // The length is given because the bytes include zeros, at which a plain C string would
         // end. The literal is split after \x7f since E is a hex digit and would be taken into the
         // escape.
         settings(good + std::string("\x7f"
                                     "ELF\x02\x01\x01\0\0\0\xff\xfe",
                                     12));
       },
       "line 4: holds a control character"},
      {"bytes that are not UTF-8", [&] { settings("push-user = \"ca\xf1\xe9\"\n"); }, "line 1: is not UTF-8 text"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(conf.c_str(), 0600), 0); }, "is not a regular file"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", conf); }, "is not a regular file"},
      {"a folder", [&] { fs::create_directory(conf); }, "is not a regular file"},
      {"over 64 KB", [&] { settings(good + std::string(64 * 1024, '#') + "\n"); }, "is larger than 65536 bytes"},
      {"a wrong value", [&] { settings("graph-url = \"https://127.0.0.1:9080\"\n"); },
       "line 1: graph-url must be an http:// address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a file, link, FIFO or folder here. It must go first: mkfifo
    // and create_symlink fail on an existing name, and settings() would write through a leftover
    // link into its target.
    fs::remove_all(conf);
    fs::remove(dir / "real.conf");
    c.make();
    exitCode = -1;
    ::testing::internal::CaptureStderr();
    // Opening a FIFO without a writer can block and /dev/zero has no end, so reading either would
    // hang the test. The time is printed for a person to see; no limit is asserted.
    const auto start = std::chrono::steady_clock::now();
    auto o = parse({});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Ends the capture before any assertion can leave the test, so stderr is restored even when
    // one fails.
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::printf("%-32s %s in %.2f ms\n", c.what, o ? "read" : "refused", ms);
    if (c.reason.empty()) {
      ASSERT_TRUE(o) << err;
      EXPECT_EQ(o->serviceUrl, "https://127.0.0.1:9443");
      EXPECT_EQ(err, "");
    } else {
      EXPECT_FALSE(o);
      EXPECT_EQ(exitCode, 2);
      EXPECT_NE(err.find("settings file " + conf.string()), std::string::npos) << err;
      EXPECT_NE(err.find(c.reason), std::string::npos) << err;
      // Matters for the binary case, whose bytes contain "ELF": the message may say what is wrong
      // but not repeat the content.
      EXPECT_EQ(err.find("ELF"), std::string::npos) << "no byte of the file is echoed: " << err;
    }
  }
}

TEST_F(SettingsFileTest, ANamedFileMustExistTheDefaultNeedNot) {
  // No zelvo.conf was written, and that is accepted; the same absence is an error once --config
  // names the file.
  EXPECT_TRUE(parse({}));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(parse({"--config", (dir / "missing.conf").string()}));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("missing.conf does not exist"), std::string::npos);
  EXPECT_EQ(exitCode, 2);
}

}  // namespace
}  // namespace zelvo::test
