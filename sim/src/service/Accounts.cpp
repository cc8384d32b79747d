#include "service/Accounts.h"

#include <algorithm>

#include <openssl/crypto.h>

#include "server/ValueRules.h"
#include "service/Login.h"

void Accounts::install(Router& router) {
  using namespace ValueRules;
  const WireForm login("?&", {{"user"}, {"newpass"}});
  router.add("/zelvo/php/comprobar_user_desde_app_hash.php", login, [this](const Query& q) { return check(q); });
  router.add("/zelvo/php/tipos_de_dispositivos_de_usuario.php/", login, [this](const Query& q) { return types(q); });
  router.add("/zelvo/borrar_zelvo_de_db.php/", WireForm("?&", {{"user"}, {"newpass"}, {"idzelvo"}}),
             [this](const Query& q) { return remove(q); });
  router.add("/zelvo/php/insertar_desde_app_hash.php",
             WireForm("?&", {{"user"}, {"newpass"}, {"idzelvo"}, {"zona"}, {"tipo", oneOf({"ZELVO"})}}),
             [this](const Query& q) { return registerDevice(q); });
}

Reply Accounts::check(const Query& q) { return Reply::text(loginOk(world_, q) ? "#" : "&"); }

Reply Accounts::types(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  // Each type once, in the order the account's first device of it was added.
  std::string body = "#";
  std::vector<std::string> seen;
  for (const Device* d : world_.devicesOf(q.value("user"))) {
    if (std::find(seen.begin(), seen.end(), d->type) != seen.end()) continue;
    seen.push_back(d->type);
    body += d->type + ",";
  }
  return Reply::text(body);
}

Reply Accounts::remove(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  if (!world_.ownedDevice(q.value("user"), q.value("idzelvo"))) return Reply::refused();
  world_.removeDevice(q.value("idzelvo"));
  return Reply::text("#");
}

// A device may be registered only under the account it was given on its
// access point: the device vouches for the account, which the service
// creates when it does not know it yet (the app proposes a new account when
// no home is stored). The type is the device's own, whatever "tipo" says.
Reply Accounts::registerDevice(const Query& q) {
  const std::string user = q.value("user");
  const std::string pass = q.value("newpass");
  const std::string id = q.value("idzelvo");
  if (user.empty() || pass.empty() || id.empty()) return Reply::refused();

  std::string heldZone;
  bool held = false;
  bool owned = false;
  bool accountExists = false;
  {
    std::lock_guard lock(world_.mutex);
    const auto it = world_.setupDevices.find(id);
    held = it != world_.setupDevices.end() && it->second.configured && it->second.user == user &&
           it->second.password.size() == pass.size() &&
           CRYPTO_memcmp(it->second.password.data(), pass.data(), pass.size()) == 0;
    owned = world_.ownedDevice(user, id) != nullptr;
    if (held) {
      heldZone = it->second.zone;
      accountExists = world_.store.accountHash(user).has_value();
    }
  }
  // Registering again a device the account already has is harmless.
  if (!held) return Reply::text(owned && loginOk(world_, q) ? "#" : "&");
  if (accountExists ? !world_.authenticate(user, pass)
                    : !world_.createAccount(user, pass) && !world_.authenticate(user, pass))
    return Reply::refused();

  std::lock_guard lock(world_.mutex);
  const auto it = world_.setupDevices.find(id);
  if (it == world_.setupDevices.end()) return Reply::refused();
  // The service lists the device once it is on its home network too.
  it->second.registered = true;
  it->second.registeredZone = q.value("zona").empty() ? heldZone : q.value("zona");
  world_.reportIfHeard(it->second);
  return Reply::text("#");
}
