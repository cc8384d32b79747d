/*
 * Hands out a device's pending message and records that it was shown or how it was answered. The
 * pending reply carries the message id, which the other two calls send back. Each handler checks
 * the login, locks the world and confirms that the device belongs to the account before it touches
 * the message store.
 */
#include "service/Messages.h"

#include "server/ValueRules.h"
#include "service/Login.h"
#include "text/NumberText.h"

void Messages::install(Router& router) {
  using namespace ValueRules;
  router.add("/zelvo/mensajes/mensajespendientes_hash.php/", WireForm("?&", {{"user"}, {"newpass"}, {"idzelvo"}}),
             [this](const Query& q) { return pending(q); });
  router.add("/zelvo/mensajes/mensaje_mostrado.php/",
             WireForm("?&", {{"user"}, {"newpass"}, {"idzelvo"}, {"id", digits()}}),
             [this](const Query& q) { return shown(q); });
  router.add("/zelvo/mensajes/respuestamensaje.php/",
             WireForm("?&", {{"user"}, {"newpass"}, {"idzelvo"}, {"id", digits()}, {"respuesta", oneOf({"SI", "NO"})}}),
             [this](const Query& q) { return answer(q); });
}

Reply Messages::pending(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  if (!world_.ownedDevice(q.value("user"), q.value("idzelvo"))) return Reply::refused();
  const auto m = world_.store.pendingMessage(q.value("idzelvo"));
  // Having no pending message gets the same reply as a failed login.
  if (!m) return Reply::refused();
  return Reply::text("#" + m->device + "," + m->title + "," + m->text + "," + std::to_string(m->id) + ",");
}

// Call with the world locked, as shown and answer do. An id that belongs to a message about
// another device yields nothing, even when the account owns both devices.
std::optional<Message> Messages::ownMessage(const Query& q) {
  if (!world_.ownedDevice(q.value("user"), q.value("idzelvo"))) return std::nullopt;
  const auto id = NumberText::parseInt(q.value("id"));
  if (!id) return std::nullopt;
  auto m = world_.store.message(*id);
  if (!m || m->device != q.value("idzelvo")) return std::nullopt;
  return m;
}

Reply Messages::shown(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  const auto m = ownMessage(q);
  if (!m) return Reply::refused();
  world_.store.markShown(m->id);
  return Reply::text("#");
}

Reply Messages::answer(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const std::string answer = q.value("respuesta");
  // Only exact upper case passes; "si" is refused.
  if (answer != "SI" && answer != "NO") return Reply::refused();
  std::lock_guard lock(world_.mutex);
  const auto m = ownMessage(q);
  if (!m) return Reply::refused();
  world_.store.setAnswer(m->id, answer);
  return Reply::text("#");
}
