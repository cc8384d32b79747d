// The writes against a slow service: one of each kind open at a time, told as
// waiting ("Enviando Datos") while its reply is late, never as failed; a success
// after 40 s is a success with its follow-up; past the network's bound the
// failure is told once, and the write can be made again.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "core/Notices.h"
#include "service/Commands.h"
#include "service/Consumption.h"
#include "service/Discovery.h"
#include "service/Programmes.h"
#include "service/WriteCall.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

constexpr int64_t kLateMs = 40000;  // later than the client's former 30 s bound
const std::string kFollowUp = "men=%2CNO%2C%2C%2C%2C%2C%2C";

// An app with an account and a selected thermostat, on a network bounded as the
// real client is.
struct WriteApp {
  TestApp t;
  WriteApp() {
    t.http().setBound(rt::kReplyBoundMs);
    Datos& d = t.datos();
    d.user = "ana";
    d.pass = "pw";
    d.idzelvo = "T1";
    d.zona = "Salon";
    d.tipo_de_dispostivo = "ZELVO";
    d.calref = "C";
    d.modo = "MANUAL";
    d.histe = "0.5";
    d.tempmin = "7";
    d.diferencial = "1";
    d.tempsel = 300;
    t.g().prog_dia[0] = std::string(96, '0');
  }
  App& app() { return *t.app; }
};

struct Write {
  const char* what;
  const char* path;  // what the write's address holds
  std::function<void(WriteApp&)> run;
  const char* success;  // the notice of a "#" reply
  const char* failure;  // the notice of any other outcome; none when the call shows none
  bool followUp;        // a success sends ",NO,,,,,,"
};

const Write kWrites[] = {
    {"settings", "men=%2CSI%2C", [](WriteApp& a) { a.app().commands->enviamosdatoshistemqtt(); }, "Datos Enviados",
     "Fallo en el Envio", false},
    {"activation", "men=A%2C", [](WriteApp& a) { a.app().commands->activa_dispositivo("Sala"); },
     "Activacion Automatica", nullptr, false},
    {"monthly target", "cambiar_consumo_mensual.php",
     [](WriteApp& a) {
       a.app().consumption->envio_consumo_mensual(
           rt::TouchEvent{.phase = rt::Phase::Ended, .time = a.t.trt.clock.now() + 1000});
     },
     "Cambio Realizado", "Fallo en el Envio", false},
    {"programme day", "anadir_dia_programacion15_a_db_hash.php",
     [](WriteApp& a) { a.app().programmes->enviar_datos_programacion15_server(8, 9, 0, 30, 1, 1); }, "Datos enviados",
     "Datos No enviados", true},
    {"profile", "cambiar_perfil_temperatura_programacion15_hash.php",
     [](WriteApp& a) { a.app().programmes->cambiar_perfil_temperatura_programacion15(3, 21.5); }, "Datos enviados",
     "Datos No enviados", true},
    {"day copy", "copiarprogramaciondias15min.php",
     [](WriteApp& a) { a.app().programmes->copiarprogramaciondias(1, 2); }, "Programacion Duplicada",
     "Datos No enviados", false},
    {"programme clear", "limpiarprogramacion15min.php",
     [](WriteApp& a) { a.app().programmes->limpiarprogramacioncompleta(); }, "Borrar Programacion",
     "Fallo en el Borrado", false},
    {"device removal", "borrar_zelvo_de_db.php", [](WriteApp& a) { a.app().discovery->borrar_zelvo_de_db("T1"); },
     "Zelvo Eliminado", "Zelvo NO Eliminado", false},
};

TEST(LateWrites, ASuccessAfter40sIsToldAsSuccessWithItsFollowUpAndTheWaitAsWaiting) {
  for (const Write& w : kWrites) {
    SCOPED_TRACE(w.what);
    WriteApp a;
    a.t.http().on(w.path, rt::ScriptedHttp::Reply{.body = "#", .delayMs = kLateMs});
    a.t.http().reply(kFollowUp, "#");
    w.run(a);
    ASSERT_EQ(a.t.requests(w.path).size(), 1u);
    a.t.advance(500);
    EXPECT_FALSE(a.t.hasText("Enviando Datos")) << "a reply on time shows no wait";
    a.t.advance(WriteCall::kLateMs);
    EXPECT_TRUE(a.t.hasText("Enviando Datos"));
    // Asked again while it waits: nothing is sent, the wait is told.
    ASSERT_TRUE(a.t.tapText("Pulse para cerrar"));
    a.t.advance(1000);
    w.run(a);
    EXPECT_EQ(a.t.requests(w.path).size(), 1u);
    EXPECT_TRUE(a.t.hasText("Enviando Datos"));
    a.t.advance(30000);
    EXPECT_TRUE(a.t.hasText("Enviando Datos"));
    if (w.failure) EXPECT_FALSE(a.t.hasText(w.failure));
    a.t.advance(kLateMs);
    EXPECT_TRUE(a.t.hasText(w.success)) << a.t.allText();
    EXPECT_FALSE(a.t.hasText("Enviando Datos"));
    if (w.failure) EXPECT_FALSE(a.t.hasText(w.failure));
    EXPECT_EQ(a.t.requests(kFollowUp).size(), w.followUp ? 1u : 0u);
    EXPECT_EQ(a.t.requests(w.path).size(), 1u);
  }
}

TEST(LateWrites, PastTheBoundTheFailureIsToldOnceAndTheWriteCanBeMadeAgain) {
  for (const Write& w : kWrites) {
    SCOPED_TRACE(w.what);
    WriteApp a;
    a.t.http().hang(w.path);
    w.run(a);
    a.t.advance(rt::kReplyBoundMs - 1000);
    EXPECT_TRUE(a.t.hasText("Enviando Datos"));
    a.t.advance(2000);
    EXPECT_FALSE(a.t.hasText("Enviando Datos")) << "the wait is over";
    if (w.failure) {
      EXPECT_TRUE(a.t.hasText(w.failure));
      ASSERT_TRUE(a.t.tapText("Pulse para cerrar"));
    }
    EXPECT_FALSE(a.t.hasText(w.success));
    a.t.advance(rt::kReplyBoundMs);
    if (w.failure) EXPECT_FALSE(a.t.hasText(w.failure)) << "told once";
    EXPECT_EQ(a.t.requests(kFollowUp).size(), 0u);
    a.t.http().reply(w.path, "#");
    w.run(a);
    a.t.settle();
    EXPECT_EQ(a.t.requests(w.path).size(), 2u);
    EXPECT_TRUE(a.t.hasText(w.success));
  }
}

// A reply that shows nothing of its own ends the wait all the same; a question
// on screen is never replaced by the waiting notice.
TEST(LateWrites, TheWaitingNoticeGivesWayAndNeverTakesAQuestionsPlace) {
  {
    WriteApp a;
    a.t.http().on("men=A%2C", rt::ScriptedHttp::Reply{.body = "refused", .delayMs = kLateMs});
    a.app().commands->activa_dispositivo("Sala");
    a.t.advance(WriteCall::kLateMs + 100);
    ASSERT_TRUE(a.t.hasText("Enviando Datos"));
    a.t.advance(kLateMs);
    EXPECT_FALSE(a.t.hasText("Enviando Datos"));
    EXPECT_FALSE(a.t.hasText("Activacion Automatica"));
  }
  {
    WriteApp a;
    a.t.http().on("limpiarprogramacion15min.php", rt::ScriptedHttp::Reply{.body = "#", .delayMs = kLateMs});
    a.app().programmes->limpiarprogramacioncompleta();
    a.app().notices->aviso(NoticeDesc{.title = "Pregunta", .kind = "c"});
    a.t.advance(WriteCall::kLateMs + 100);
    a.app().programmes->limpiarprogramacioncompleta();
    EXPECT_TRUE(a.t.hasText("Pregunta"));
    EXPECT_FALSE(a.t.hasText("Enviando Datos"));
  }
}

}  // namespace
}  // namespace zelvo::test
