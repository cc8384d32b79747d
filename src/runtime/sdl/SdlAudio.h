#pragma once
// Sound with SDL_mixer: plays an asset file (MP3 through libmpg123, WAV, OGG)
// once. SDL_mixer is loaded and the device opened at the first play; when
// either is missing (a machine without sound) play() returns false and says so
// once. Each play loads its own chunk; chunks whose channel has finished are
// freed at the next play.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Platform.h"
#include "runtime/backend/AssetsDir.h"

struct Mix_Chunk;

namespace rt {

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(std::string assetsDir = defaultAssetsDir());
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool play(const std::string& file) override;
  // Chunks held for sounds that may still be playing.
  size_t held() const { return playing_.size(); }

 private:
  struct Mixer;
  enum class Device { Closed, Open, Failed };
  bool open();
  void reap();

  std::string assetsDir_;
  Device device_ = Device::Closed;
  std::unique_ptr<Mixer> mix_;
  std::vector<std::pair<int, Mix_Chunk*>> playing_;  // channel, chunk
  std::set<std::string> reported_;
};

}  // namespace rt
