#pragma once
// The homes screen (`funcionesusuarios`): add a home once the service has checked
// its account, choose the current home among the stored ones (each row with its
// "Borrar"), or delete every home; a current home without a stored password has
// it asked for in the choose section. The section shown lives in
// `datos.seleccion_vivienda`, so the screen reopens where it was left. Passwords
// go to the store, which keeps them in the credential store; on screen a password
// is only ever the fixed mask, and in the log only "***".
#include <cstdint>
#include <string>

#include "core/Screen.h"
#include "core/Selections.h"
#include "runtime/Scene.h"
#include "runtime/TextFields.h"
#include "runtime/Timers.h"
#include "service/WriteCall.h"
#include "shell/ScrollingList.h"

namespace rt {
struct HttpResult;
}

namespace zelvo {

struct Context;

class HomesScreen : public Screen {
 public:
  explicit HomesScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

  // Stores the account typed in the add form as a new home, not current. True
  // when it was stored; then the choose section and "Datos Vivienda Guardada". A
  // user name already stored keeps its row (password and name): the choose
  // section and "Vivienda ya Guardada", and false.
  bool guardarusuario();
  // The home list hears each touch once (at its start, or as the finger lifts when
  // the list scrolls; a touch that scrolls reaches neither) and gives it to one of
  // these, by where it began.
  // Touch on the "Borrar" of `user`'s row: asks, then deletes that home.
  bool borrarusuariodb(const rt::TouchEvent& e, const std::string& user);
  // Touch on `user`'s row: makes it the current home and runs the start sequence.
  bool eleccionuser(const rt::TouchEvent& e, const std::string& user);

 private:
  void drawSelector(HomeSection section);
  // A section's card from the top of the sections down to `bottom`, with its header.
  rt::Obj drawCard(float bottom, const std::string& header);
  void drawAdd();
  // False when there is no current home to show.
  bool drawSelection();
  void drawDelete();
  void drawRowsFrom(float top);
  // Sends the account check, unless one is still open: a service that hangs
  // sees one check at a time however often "Enviar" is touched.
  void submit();
  void onAccountChecked(const rt::HttpResult& result, uint64_t formSerial, const std::string& user,
                        const std::string& password);
  // The current home's password, asked for in the choose section when it is not
  // stored: typed, checked by the service, then stored and the start sequence run.
  // Draws the prompt from `top`; where it ends.
  float drawPasswordPrompt(float top, float maxW);
  void submitPassword();
  void onPasswordChecked(const rt::HttpResult& result, uint64_t formSerial, const std::string& user,
                         const std::string& password);
  void deleteRow(const std::string& user);
  void deleteAll();
  void rebuild();
  // Removes the drawing and the form; leaves an open question and its wait.
  void removeObjects();

  Context& ctx_;
  rt::Obj group_;       // background, title, selector
  rt::Obj section_;     // the section shown, inside group_
  ScrollingList list_;  // the home rows of the choose section
  rt::TextField homeField_;
  rt::TextField userField_;
  rt::TextField passwordField_;
  rt::TextField missingPasswordField_;  // the choose section's, for a home without its password
  // Names the add form on screen; it changes whenever the form goes, so a reply to
  // a check sent from an earlier form is recognised and dropped.
  uint64_t form_ = 0;
  uint64_t question_ = 0;   // serial of the question the wait below is for
  WriteCall accountCheck_;  // one check open at a time, told as waiting
  rt::Timer esperando_respuesta_;
};

}  // namespace zelvo
