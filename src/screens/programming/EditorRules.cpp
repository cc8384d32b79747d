#include "screens/programming/EditorRules.h"

#include <cmath>
#include <cstdio>

#include "service/ProgrammeDay.h"

namespace zelvo {

namespace {

// After a start change the end never lies in an earlier hour.
void alcanzarInicio(Periodo& p) {
  if (p.horaFin < p.horaInicio) p.horaFin = p.horaInicio;
}

void finEn24(Periodo& p) {
  if (p.horaFin == 24) p.minFin = 0;
}

double limpio(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

void subirCampo(Periodo& p, CampoHorario campo) {
  switch (campo) {
    case CampoHorario::HoraInicio:
      p.horaInicio = p.horaInicio == 23 ? 0 : p.horaInicio + 1;
      alcanzarInicio(p);
      break;
    case CampoHorario::MinInicio:
      if (p.minInicio == 45) {
        p.minInicio = 0;
        if (p.horaInicio != 23) ++p.horaInicio;
      } else {
        p.minInicio += 15;
      }
      alcanzarInicio(p);
      break;
    case CampoHorario::HoraFin:
      p.horaFin = p.horaFin == 24 ? 0 : p.horaFin + 1;
      finEn24(p);
      break;
    case CampoHorario::MinFin:
      if (p.minFin == 45) {
        p.minFin = 0;
        if (p.horaFin != 24) ++p.horaFin;
      } else if (p.horaFin == 24) {
        p.horaFin = 0;
      } else {
        p.minFin += 15;
      }
      break;
  }
}

void bajarCampo(Periodo& p, CampoHorario campo) {
  switch (campo) {
    case CampoHorario::HoraInicio:
      p.horaInicio = p.horaInicio == 0 ? 23 : p.horaInicio - 1;
      alcanzarInicio(p);
      break;
    case CampoHorario::MinInicio:
      if (p.minInicio == 0) {
        p.minInicio = 45;
        if (p.horaInicio != 0) --p.horaInicio;
      } else {
        p.minInicio -= 15;
      }
      alcanzarInicio(p);
      break;
    case CampoHorario::HoraFin:
      p.horaFin = p.horaFin == 0 ? 24 : p.horaFin - 1;
      finEn24(p);
      break;
    case CampoHorario::MinFin:
      if (p.minFin == 0) {
        p.minFin = 45;
        if (p.horaFin != 0) --p.horaFin;
      } else {
        p.minFin -= 15;
      }
      break;
  }
}

int perfilSiguiente(int perfil) { return perfil >= 9 ? 0 : perfil + 1; }
int perfilAnterior(int perfil) { return perfil <= 0 ? 9 : perfil - 1; }

Periodo periodoDeTramo(int first, int last, int perfil) {
  return Periodo{.horaInicio = (first - 1) / 4,
                 .minInicio = 15 * ((first - 1) % 4),
                 .horaFin = last / 4,
                 .minFin = 15 * (last % 4),
                 .perfil = perfil};
}

bool periodoValido(const Periodo& p) {
  return posicionHorario(p.horaInicio, p.minInicio) < posicionHorario(p.horaFin, p.minFin);
}

TipoPerfil tipoPerfil(const Text& ultVentana, const Text& tipoDispositivo) {
  if (const DeviceType* t = deviceTypeOfVentana(ultVentana); t && t->profile) return *t->profile;
  if (const DeviceType* t = deviceTypeOf(tipoDispositivo); t && t->profile) return *t->profile;
  return TipoPerfil::Termostato;
}

double pasoValor(TipoPerfil tipo, BotonValor boton, double v) {
  const bool t = tipo == TipoPerfil::Termostato;
  switch (boton) {
    case BotonValor::Menos:
      return t ? (v <= 2 ? 1 : limpio(v - 1)) : (v <= 5 ? 1 : limpio(v - 5));
    case BotonValor::Mas:
      return t ? (v >= 40 ? 40 : limpio(v + 1)) : (v >= 100 ? 100 : limpio(v + 5));
    case BotonValor::MenosMin:
      return t ? (v <= 0.1 ? 0.1 : limpio(v - 0.1)) : (v <= 1 ? 1 : limpio(v - 1));
    case BotonValor::MasMin:
      return t ? (v >= 39 ? 40 : limpio(v + 0.1)) : (v >= 99 ? 100 : limpio(v + 1));
  }
  return v;
}

std::string textoHora(int hour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", hour);
  return buf;
}

std::string textoMinutos(int minutes) { return ":" + textoHora(minutes); }

}  // namespace zelvo
