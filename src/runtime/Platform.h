#pragma once
// The phone's services beyond drawing, as small interfaces. Desktop backends live in
// runtime/desktop and runtime/sdl; test doubles in runtime/fake.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// Text values by group and key, kept across runs.
class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual std::optional<std::string> get(const std::string& group, const std::string& key) const = 0;
  // All pairs are written in one write.
  virtual void set(const std::string& group, const std::vector<std::pair<std::string, std::string>>& values) = 0;
  void set(const std::string& group, const std::string& key, const std::string& value) { set(group, {{key, value}}); }
};

// The protected store for secrets (the phone's key store).
class Credentials {
 public:
  virtual ~Credentials() = default;
  virtual bool put(const std::string& key, const std::string& secret) = 0;
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  virtual bool remove(const std::string& key) = 0;
  // Every key stored, so that the owner of the secrets can drop those it no longer has.
  virtual std::vector<std::string> keys() const = 0;
};

enum class Orientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown, FaceUp, FaceDown };
std::optional<Orientation> parseOrientation(const std::string& name);
const char* orientationName(Orientation o);

struct DeviceInfo {
  std::string model = "Desktop";
  int pixelWidth = 1080;
  int pixelHeight = 1920;
  Orientation orientation = Orientation::Portrait;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays an asset sound file once; false when no sound could be played.
  virtual bool play(const std::string& file) = 0;
};

struct PushEvent {
  std::string type;  // "remote", "local", "remoteRegistration"
  std::string alert;
};

class Push {
 public:
  virtual ~Push() = default;
  // Registers with the push provider; events arrive on the loop thread.
  virtual void registerForPush(std::function<void(const PushEvent&)> handler) = 0;
  virtual void subscribe(const std::string& topic) = 0;
  virtual void unsubscribe(const std::string& topic) = 0;
};

// The phone's Wi-Fi manager (absent on the desktop build).
class Wifi {
 public:
  virtual ~Wifi() = default;
  virtual void startScan() = 0;
  virtual std::optional<bool> isOn() const = 0;
  // The current network's name as the platform gives it: enclosed in quotes.
  virtual std::string currentNetwork() const = 0;
  virtual void connect(const std::string& openNetwork) = 0;
  virtual void switchOn() = 0;
  virtual void requestPermission(const std::string& name) = 0;
};

// A native alert with one button.
class Alerts {
 public:
  virtual ~Alerts() = default;
  virtual void show(const std::string& title, const std::string& message, const std::string& button) = 0;
};

// The platform's cryptographically secure generator.
class Random {
 public:
  virtual ~Random() = default;
  // Fills `out` with `n` bytes; false when the source fails.
  virtual bool fill(uint8_t* out, size_t n) = 0;
};

// Overwrites a secret in memory with stores the compiler may not drop.
void wipeSecret(void* data, size_t n);

// Where console lines go.
class Console {
 public:
  virtual ~Console() = default;
  virtual void line(const std::string& text) = 0;
};

}  // namespace rt
