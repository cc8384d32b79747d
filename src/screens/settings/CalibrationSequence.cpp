/*
 * Runs a guided calibration as a list of steps, each a command word and a notice. start() arms a
 * repeating check and tick() does the rest: it collects the answer to the pending notice, brings
 * back one that was displaced, and takes the next step once the last was answered. serial_ ties
 * the sequence to its own notice, with 0 meaning that none awaits an answer.
 */
#include "screens/settings/CalibrationSequence.h"

#include "service/Commands.h"
#include "shell/Context.h"

namespace zelvo {

namespace {

NoticeDesc okNotice(std::string title, std::array<std::string, 5> lines) {
  return NoticeDesc{.title = std::move(title), .lines = std::move(lines), .kind = "ok"};
}

NoticeDesc calibrationEndNotice() {
  return NoticeDesc{.title = "Calibracion finalizada", .lines = {"Proceso terminado", "", " ", "  ", " "}, .kind = "a"};
}

}  // namespace

CalibrationSequence::CalibrationSequence(Context& ctx) : ctx_(ctx) {}

std::vector<CalibrationStepDesc> CalibrationSequence::blinds() {
  return {
      {"cini", okNotice("Calibracion de Persiana", {"La persiana emperazá a subir ... ", "",
                                                    " Cuando la persiana esta arriba, ", " pulse OK ", " "})},
      {"cbaj", okNotice("Calibracion en marcha", {"La persiana empezará a bajar ...", "",
                                                  " Cuando la persiana este abajo, ", " pulse OK", " "})},
      {"csub", okNotice("Calibracion en marcha ....", {"La persiana empezará a subir ...", "",
                                                       " Cuando la persiana este arriba, ", " pulse OK", " "})},
      {"cfin", calibrationEndNotice(), false},
  };
}

// The first step sends no word, so "c0" goes out only after the user has confirmed that nothing is
// consuming.
std::vector<CalibrationStepDesc> CalibrationSequence::medidor() {
  return {
      {"",
       okNotice("Calibracion de Consumo", {"Apague cualquier", " dispositivo conectado a la linea  ",
                                           "  de corriente.  ", "  Pulse OK, cuando crea que el  ", " consumo es 0 "})},
      {"c0", calibrationEndNotice(), false},
  };
}

void CalibrationSequence::start(std::vector<CalibrationStepDesc> steps) {
  // Drops the pending notice of an earlier run, so its answer cannot advance the new steps.
  stop();
  steps_ = std::move(steps);
  next_ = 0;
  lastAt_ = ctx_.rt.clock.now();
  check_ = ctx_.rt.timers.every(kCheckMs, [this] { tick(); });
}

void CalibrationSequence::stop() {
  check_.cancel();
  // A question of a sequence that no longer runs would answer nobody.
  if (serial_ && ctx_.notices.shownSerial() == serial_) ctx_.notices.dismiss();
  serial_ = 0;
  answered_ = false;
}

void CalibrationSequence::show(const NoticeDesc& notice) {
  serial_ = ctx_.notices.aviso(notice);
  answered_ = false;
}

void CalibrationSequence::tick() {
  Notices& notices = ctx_.notices;
  if (serial_ && !answered_) {
    if (std::optional<std::string> answer = notices.takeAnswer(serial_)) {
      answered_ = *answer == "SI";
    } else if (notices.shownSerial() != serial_ && notices.shownSerial() == 0) {
      // next_ moved on when this step was taken, so its notice is at next_ - 1; a non-zero serial_
      // means next_ is at least 1.
      show(steps_[next_ - 1].notice);
    }
  }
  const int64_t now = ctx_.rt.clock.now();
  if (next_ < steps_.size() && (next_ == 0 || answered_)) {
    const CalibrationStepDesc& step = steps_[next_];
    // The gap counts from the previous step, not from its answer: after a step at 750 the check at
    // 1500 passes, being later than 1250.
    if (!step.gap || now > lastAt_ + kGapMs) {
      if (!step.word.empty()) ctx_.commands.enviamos_calibracion(step.word);
      show(step.notice);
      ++next_;
      lastAt_ = now;
      if (next_ == steps_.size()) {
        // The closing notice asks nothing: the check ends, the notice stays.
        check_.cancel();
        // With no serial kept, a later stop() leaves the closing notice alone.
        serial_ = 0;
      }
    }
  }
  notices.forgetAnswer();
}

}  // namespace zelvo
