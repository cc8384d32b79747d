#pragma once
// The simulator's SQLite file (DIR/zelvo-sim.db): accounts with their
// password hashes, devices with every field of their state, programmes and
// profile values, messages with their answers, and recorded samples. Every
// statement binds its values. Not thread-safe: the World's lock guards it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "devices/Device.h"
#include "devices/Programme.h"
#include "devices/Sample.h"
#include "store/PasswordHasher.h"

struct Message {
  long id = 0;
  std::string device;
  std::string title;
  std::string text;
  bool shown = false;
  std::string answer;
};

class Store {
 public:
  static std::optional<Store> open(const std::string& path, std::string& error);

  std::optional<PasswordHash> accountHash(const std::string& user);
  bool addAccount(const std::string& user, const PasswordHash& hash);
  void setAccountHash(const std::string& user, const PasswordHash& hash);

  std::vector<Device> loadDevices();
  void saveDevice(const Device& d);
  void deleteDevice(const std::string& id);
  long nextSeq();

  std::map<std::string, Programme> loadProgrammes();
  void saveProgramme(const std::string& device, const Programme& p);
  void saveDay(const std::string& device, const std::string& code, int day, const std::string& slots);
  void saveProfile(const std::string& device, int profile, const std::string& value);

  long addMessage(const std::string& device, const std::string& title, const std::string& text);
  std::optional<Message> pendingMessage(const std::string& device);
  std::optional<Message> message(long id);
  void markShown(long id);
  // Keeps the answer; whether the message was shown stays as it was.
  void setAnswer(long id, const std::string& answer);
  // Every message of the device (all devices when empty), oldest first.
  std::vector<Message> messagesOf(const std::string& device);

  std::map<std::string, std::vector<Sample>> loadSamples();
  void addSamples(const std::string& device, const std::vector<Sample>& samples);

  SQLite::Database& db() { return *db_; }

 private:
  std::unique_ptr<SQLite::Database> db_;
};
