// The settings file beside the command line: what it may give, that the command
// line wins, and that a wrong file stops the start with a message.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace zelvo::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own settings directory, named by process id and test name, so tests running
// side by side do not overwrite each other's files. XDG_CONFIG_HOME points there until the
// destructor puts the earlier state back.
struct SettingsFileTest : ::testing::Test {
  SettingsFileTest() {
    dir = fs::temp_directory_path() / ("zelvo-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "zelvo");
    // The file only has to exist: a ca-file that names a missing path is one of the wrong settings
    // tested below.
    std::ofstream(dir / "ca.pem") << "not read here\n";
    // The value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~SettingsFileTest() override {
    // A variable that was not set before is removed, not left empty, so later tests see the
    // environment as it was.
    saved ? ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
  }
  // Opening the stream truncates the file, so a second call with the same name replaces the
  // earlier settings.
  void settings(const std::string& text, const std::string& name = "zelvo/zelvo.conf") {
    std::ofstream(dir / name) << text;
  }
  std::optional<CommandLineOptions> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zelvo");
    std::vector<char*> argv;
    // The pointers are gathered only after the program name is inserted, because an insertion can
    // move the strings. They stay valid for the call, as `args` lives until the return.
    for (std::string& a : args) argv.push_back(a.data());
    return parseCommandLine(int(argv.size()), argv.data(), exitCode);
  }

  fs::path dir;
  std::optional<std::string> saved;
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
  EXPECT_EQ(o->serviceUrl, CommandLineOptions{}.serviceUrl);
  EXPECT_TRUE(o->pushUrl.empty());
}

TEST_F(SettingsFileTest, ConfigNamesAnotherFile) {
  settings("service-url = \"https://127.0.0.1:9443\"\n");
  settings("service-url = \"https://127.0.0.1:6443\"\n", "other.conf");
  // Both files exist and differ only in the port, so 6443 shows that the named file was read in
  // place of the default one.
  auto o = parse({"--config", (dir / "other.conf").string()});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->serviceUrl, "https://127.0.0.1:6443");
}

TEST_F(SettingsFileTest, AWrongFileStopsTheStart) {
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

}  // namespace
}  // namespace zelvo::test
