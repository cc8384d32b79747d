// SdlAudio: no device is a soft failure, a missing file is refused, and with
// SDL's disk audio driver the tone really reaches the output.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/SdlAudio.h"

namespace rt {
namespace {

// A short 16-bit mono sine tone as a WAV file.
void writeTone(const std::string& path, int ms) {
  const int rate = 22050, samples = rate * ms / 1000;
  auto le = [](std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xff));
  };
  std::ofstream f(path, std::ios::binary);
  f << "RIFF";
  le(f, 36 + samples * 2, 4);
  f << "WAVEfmt ";
  le(f, 16, 4), le(f, 1, 2), le(f, 1, 2), le(f, rate, 4), le(f, rate * 2, 4), le(f, 2, 2), le(f, 16, 2);
  f << "data";
  le(f, samples * 2, 4);
  for (int i = 0; i < samples; ++i) le(f, uint16_t(int16_t(12000 * std::sin(i * 2 * M_PI * 880 / rate))), 2);
}

class ScopedDriver {
 public:
  explicit ScopedDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedDriver() {
    if (old_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

TEST(SdlAudioTest, NoSoundDeviceIsASoftFailure) {
  test::TempDir assets;
  writeTone(assets.str() + "/tono.wav", 100);
  ScopedDriver driver("no-such-driver");
  SdlAudio audio(assets.str());
  EXPECT_FALSE(audio.play("tono.wav"));
  EXPECT_FALSE(audio.play("tono.wav"));
}

int loudSamples(const std::string& rawFile) {
  std::ifstream in(rawFile, std::ios::binary);
  std::string pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int loud = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    int16_t s = int16_t(uint8_t(pcm[i]) | (uint8_t(pcm[i + 1]) << 8));
    if (std::abs(s) > 2000) ++loud;
  }
  return loud;
}

// Plays `file` (`soundMs` long) from `assetsDir` twice through the disk driver,
// the second time after the first has ended; returns the loud samples written.
int playThroughDisk(const std::string& assetsDir, const std::string& file, int soundMs, const test::TempDir& out) {
  std::string raw = out.str() + "/salida.raw";
  ScopedDriver driver("disk");
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  {
    SdlAudio audio(assetsDir);
    EXPECT_FALSE(audio.play("no-existe.mp3"));
    EXPECT_TRUE(audio.play(file));
    EXPECT_EQ(audio.held(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(soundMs + 300));
    EXPECT_TRUE(audio.play(file));
    EXPECT_LE(audio.held(), 1u) << "the first, finished chunk is freed";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  return loudSamples(raw);
}

TEST(SdlAudioTest, ToneReachesTheOutputAndFinishedChunksAreFreed) {
  test::TempDir assets;
  writeTone(assets.str() + "/tono.wav", 60);
  EXPECT_GT(playThroughDisk(assets.str(), "tono.wav", 60, assets), 500);
}

TEST(SdlAudioTest, TheAppsMp3ToneDecodes) {
  std::string assets = ZELVO_TEST_ASSETS;
  if (!std::ifstream(assets + "/tono.mp3")) GTEST_SKIP() << "no tono.mp3 built yet";
  test::TempDir out;
  EXPECT_GT(playThroughDisk(assets, "tono.mp3", 1000, out), 500);
}

}  // namespace
}  // namespace rt
