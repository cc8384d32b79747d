/*
 * Plays sounds through a mixer library that is loaded on demand. play() first goes through open(),
 * which settles the device state once, then reap(), which frees finished chunks, and only then
 * loads and starts the new one. playing_ owns each started chunk together with its channel until
 * reap() or the destructor frees it.
 */
#include "runtime/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/backend/SharedLibrary.h"

namespace rt {

// The SDL_mixer calls used here, bound at the first play: SDL_mixer pulls in
// its decoders (FluidSynth, JACK, libsndfile, ...), which nothing else needs.
struct SdlAudio::Mixer {
  SharedLibrary library{"libSDL2_mixer-2.0.so.0"};
  decltype(Mix_Init)* init = nullptr;
  decltype(Mix_Quit)* quit = nullptr;
  decltype(Mix_OpenAudio)* openAudio = nullptr;
  decltype(Mix_CloseAudio)* closeAudio = nullptr;
  decltype(Mix_LoadWAV_RW)* loadWavRw = nullptr;
  decltype(Mix_FreeChunk)* freeChunk = nullptr;
  decltype(Mix_PlayChannelTimed)* playChannelTimed = nullptr;
  decltype(Mix_HaltChannel)* haltChannel = nullptr;
  decltype(Mix_Playing)* playing = nullptr;
  decltype(Mix_GetChunk)* getChunk = nullptr;

  // Stops at the first name that cannot be bound, leaving later pointers null, so no call may be
  // made through them unless this returned true.
  bool load() {
    return library.bind(init, "Mix_Init") && library.bind(quit, "Mix_Quit") &&
           library.bind(openAudio, "Mix_OpenAudio") && library.bind(closeAudio, "Mix_CloseAudio") &&
           library.bind(loadWavRw, "Mix_LoadWAV_RW") && library.bind(freeChunk, "Mix_FreeChunk") &&
           library.bind(playChannelTimed, "Mix_PlayChannelTimed") && library.bind(haltChannel, "Mix_HaltChannel") &&
           library.bind(playing, "Mix_Playing") && library.bind(getChunk, "Mix_GetChunk");
  }
};

SdlAudio::SdlAudio(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SdlAudio::~SdlAudio() {
  // In the other states there is nothing to undo: open() takes back its own steps when it fails.
  if (device_ != Device::Open) return;
  // -1 halts every channel, so none is still reading a chunk when it is freed.
  mix_->haltChannel(-1);
  for (auto& [channel, chunk] : playing_) mix_->freeChunk(chunk);
  mix_->closeAudio();
  mix_->quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
  if (device_ != Device::Closed) return device_ == Device::Open;
  // Set before the first attempt, so that each early return below leaves it. Later plays then fail
  // at once, without another attempt or log line.
  device_ = Device::Failed;
  mix_ = std::make_unique<Mixer>();
  if (!mix_->load()) {
    backendLog("audio: no SDL_mixer (" + mix_->library.error() + ")");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    backendLog(std::string("audio: no sound (") + SDL_GetError() + ")");
    return false;
  }
  // SDL_mixer reports its errors through SDL's.
  if ((mix_->init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    backendLog(std::string("audio: no MP3 decoder: ") + SDL_GetError());
  // Reached without an MP3 decoder too, as other formats can still play. 1024 sample frames at
  // 44100 Hz make a buffer of about 23 ms.
  if (mix_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    backendLog(std::string("audio: no sound device (") + SDL_GetError() + ")");
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = Device::Open;
  return true;
}

void SdlAudio::reap() {
  std::erase_if(playing_, [this](const std::pair<int, Mix_Chunk*>& p) {
    // A busy channel is not enough, since channels are reused. If A ends on channel 0 just after a
    // reap and B starts there, playing_ holds (0, A) and (0, B); the next reap sees B on channel
    // 0, frees A and keeps B.
    if (mix_->playing(p.first) && mix_->getChunk(p.first) == p.second) return false;
    mix_->freeChunk(p.second);
    return true;
  });
}

bool SdlAudio::play(const std::string& file) {
  if (!open()) return false;
  reap();
  std::string path = assetsDir_ + "/" + file;
  Mix_Chunk* chunk = mix_->loadWavRw(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) {
    // insert() reports true only for a new path, so a file that keeps failing is logged once.
    if (reported_.insert(path).second) backendLog("audio: cannot load " + path + ": " + SDL_GetError());
    return false;
  }
  // First free channel, no repeats, no time limit. If no channel is free the result is negative,
  // and the chunk, not yet in playing_, has to be freed here.
  int channel = mix_->playChannelTimed(-1, chunk, 0, -1);
  if (channel < 0) {
    mix_->freeChunk(chunk);
    return false;
  }
  playing_.emplace_back(channel, chunk);
  return true;
}

}  // namespace rt
