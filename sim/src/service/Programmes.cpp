/*
 * Reads and edits a device's weekly programmes, one week per code, and its ten profile values. A
 * day is a string of 96 characters, one per quarter hour, each naming a profile. Handlers check
 * the login, lock the world and fetch the programme through own. Writes change the programme in
 * memory and then save it to the store under the same lock, so no other holder of the lock sees
 * one without the other.
 */
#include "service/Programmes.h"

#include "server/ValueRules.h"
#include "service/Login.h"
#include "text/NumberText.h"

namespace {

// A missing or empty "modo" means "C"; nullopt is left for a code that is present but invalid,
// which the callers refuse.
std::optional<std::string> codeOf(const Query& q) {
  const std::string code = q.get("modo").value_or("");
  if (code.empty()) return "C";
  if (!Programme::validCode(code)) return std::nullopt;
  return code;
}

// Days count from 0 here, so "6" is the last one and "7" gives nullopt.
std::optional<int> dayIndex(const std::string& text) {
  const auto n = NumberText::parseInt(text);
  if (!n || *n > 6) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

void Programmes::install(Router& router) {
  using namespace ValueRules;
  const WireForm::Key user{"user"}, newpass{"newpass"}, idzelvo{"idzelvo"};
  const WireForm::Key modo{"modo", oneOf({"C", "R"})};
  // The write and copy paths number the days 0 to 6, while the read path takes 1 to 7.
  const auto writtenDay = oneOf({"0", "1", "2", "3", "4", "5", "6"});
  router.add("/zelvo/obtenerdatosprogramacion_hash.php/",
             WireForm("?&", {user, newpass, idzelvo, {"dia", oneOf({"1", "2", "3", "4", "5", "6", "7"})}, modo}),
             [this](const Query& q) { return read(q); });
  router.add("/zelvo/obtenerrangosdetemperatura_hash.php/", WireForm("?&", {user, newpass, idzelvo}),
             [this](const Query& q) { return readProfiles(q); });
  router.add("/zelvo/anadir_dia_programacion15_a_db_hash.php/",
             WireForm("?&", {user, newpass, idzelvo, {"dia", writtenDay}, {"programacion_dia", daySlots()}, modo}),
             [this](const Query& q) { return writeDay(q); });
  router.add("/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/",
             WireForm("?&", {user,
                             newpass,
                             idzelvo,
                             {"idperfil", oneOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})},
                             {"temp", shortestNumber()}}),
             [this](const Query& q) { return writeProfile(q); });
  router.add("/zelvo/copiarprogramaciondias15min.php/",
             WireForm("?&", {user, newpass, idzelvo, {"dia1", writtenDay}, {"dia2", writtenDay}, modo}),
             [this](const Query& q) { return copyDay(q); });
  router.add("/zelvo/limpiarprogramacion15min.php/", WireForm("?&", {user, newpass, idzelvo}),
             [this](const Query& q) { return clear(q); });
}

// The pointer leads into the world's own state, so edits through it take effect at once, and it
// must not be used after the lock is released.
Programme* Programmes::own(const Query& q) {
  Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  return d ? &world_.programmeOf(*d) : nullptr;
}

Reply Programmes::read(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const auto code = codeOf(q);
  if (!code) return Reply::refused();
  const std::string dia = q.value("dia");
  // Anything but a single digit from 1 to 7 falls back to '1'. The digit is only echoed: "3" with
  // code C starts the reply "3#C", and all seven days follow whichever was asked.
  const char asked = dia.size() == 1 && dia[0] >= '1' && dia[0] <= '7' ? dia[0] : '1';
  std::lock_guard lock(world_.mutex);
  Programme* p = own(q);
  if (!p) return Reply::refused();
  std::string body{asked, '#', (*code)[0]};
  auto& week = p->weeks[*code];
  for (std::string& day : week) {
    // The week is held by reference, so an invalid day is replaced in the programme itself, by 96
    // slots on profile 0. The reply thus has seven valid days.
    if (!Programme::validDay(day)) day = std::string(96, '0');
    body += day;
    body.push_back(',');
  }
  return Reply::text(body);
}

Reply Programmes::readProfiles(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  Programme* p = own(q);
  if (!p) return Reply::refused();
  std::string body = "#,";
  for (int i = 0; i < 10; ++i) {
    body += std::to_string(i);
    body.push_back(',');
    // An unset profile goes out as "0", so no field is left empty.
    body += p->profiles[i].empty() ? "0" : p->profiles[i];
    body.push_back(',');
  }
  return Reply::text(body);
}

Reply Programmes::writeDay(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const auto code = codeOf(q);
  const auto day = dayIndex(q.value("dia"));
  const std::string slots = q.value("programacion_dia");
  // All input is checked before the lock, so bad input leaves the programme as it was.
  if (!code || !day || !Programme::validDay(slots)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  Programme* p = own(q);
  if (!p) return Reply::refused();
  p->weeks[*code][*day] = slots;
  world_.store.saveDay(q.value("idzelvo"), *code, *day, slots);
  return Reply::text("#");
}

Reply Programmes::writeProfile(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const auto profile = NumberText::parseInt(q.value("idperfil"));
  const auto value = NumberText::parse(q.value("temp"));
  if (!profile || *profile > 9 || !value) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  Programme* p = own(q);
  if (!p) return Reply::refused();
  // Parsing and formatting again settles on one spelling of the number, which memory and store
  // then share.
  const std::string text = NumberText::format(*value);
  p->profiles[*profile] = text;
  world_.store.saveProfile(q.value("idzelvo"), static_cast<int>(*profile), text);
  return Reply::text("#");
}

Reply Programmes::copyDay(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const auto code = codeOf(q);
  const auto from = dayIndex(q.value("dia1"));
  const auto to = dayIndex(q.value("dia2"));
  if (!code || !from || !to) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  Programme* p = own(q);
  if (!p) return Reply::refused();
  auto& week = p->weeks[*code];
  // The source day is repaired first, so that an invalid day is neither copied nor saved.
  if (!Programme::validDay(week[*from])) week[*from] = std::string(96, '0');
  week[*to] = week[*from];
  world_.store.saveDay(q.value("idzelvo"), *code, *to, week[*to]);
  return Reply::text("#");
}

// Clearing leaves every quarter hour of both codes on profile 0 ("Eco"):
// a day has no empty slot. Profile values stay.
Reply Programmes::clear(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  Programme* p = own(q);
  if (!p) return Reply::refused();
  for (const char* code : {"C", "R"}) p->weeks[code] = Programme::flatWeek('0');
  // Saved once, after the weeks of both codes have been flattened.
  world_.store.saveProgramme(q.value("idzelvo"), *p);
  return Reply::text("#");
}
