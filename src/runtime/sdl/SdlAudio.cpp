#include "runtime/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "runtime/desktop/BackendLog.h"

namespace rt {

SdlAudio::SdlAudio(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SdlAudio::~SdlAudio() {
  if (device_ != Device::Open) return;
  Mix_HaltChannel(-1);
  for (auto& [channel, chunk] : playing_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
  if (device_ != Device::Closed) return device_ == Device::Open;
  device_ = Device::Failed;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    backendLog(std::string("audio: no sound (") + SDL_GetError() + ")");
    return false;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) backendLog(std::string("audio: no MP3 decoder: ") + Mix_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    backendLog(std::string("audio: no sound device (") + Mix_GetError() + ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = Device::Open;
  return true;
}

void SdlAudio::reap() {
  std::erase_if(playing_, [](const std::pair<int, Mix_Chunk*>& p) {
    if (Mix_Playing(p.first) && Mix_GetChunk(p.first) == p.second) return false;
    Mix_FreeChunk(p.second);
    return true;
  });
}

bool SdlAudio::play(const std::string& file) {
  if (!open()) return false;
  reap();
  std::string path = assetsDir_ + "/" + file;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    if (reported_.insert(path).second) backendLog("audio: cannot load " + path + ": " + Mix_GetError());
    return false;
  }
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return false;
  }
  playing_.emplace_back(channel, chunk);
  return true;
}

}  // namespace rt
