// The editors' rules: the four time fields' wrap-around, the period a bar opens
// with, the refusal of a start not before its end, the profile arrows, the value
// buttons of both device kinds, and the view thresholds of the runs and bars.
#include <gtest/gtest.h>

#include "screens/programming/EditorRules.h"
#include "screens/programming/ProgrammeLayout.h"

namespace zelvo {
namespace {

Periodo p(int hs, int ms, int he, int me) { return Periodo{hs, ms, he, me, 0}; }

std::string shown(const Periodo& v) {
  return textoHora(v.horaInicio) + textoMinutos(v.minInicio) + "-" + textoHora(v.horaFin) + textoMinutos(v.minFin);
}

TEST(EditorRules, TimeFieldsWrap) {
  using C = CampoHorario;
  struct Case {
    Periodo from;
    C campo;
    bool up;
    const char* expected;
  } cases[] = {
      {p(10, 30, 10, 45), C::HoraInicio, true, "11:30-11:45"}, {p(23, 0, 24, 0), C::HoraInicio, true, "00:00-24:00"},
      {p(0, 0, 5, 0), C::HoraInicio, false, "23:00-23:00"},    {p(6, 0, 9, 0), C::HoraInicio, false, "05:00-09:00"},
      {p(9, 45, 9, 45), C::MinInicio, true, "10:00-10:45"},    {p(23, 45, 24, 0), C::MinInicio, true, "23:00-24:00"},
      {p(0, 0, 0, 0), C::MinInicio, false, "00:45-00:00"},     {p(7, 0, 8, 0), C::MinInicio, false, "06:45-08:00"},
      {p(7, 15, 8, 0), C::MinInicio, false, "07:00-08:00"},    {p(0, 0, 23, 30), C::HoraFin, true, "00:00-24:00"},
      {p(0, 0, 24, 0), C::HoraFin, true, "00:00-00:00"},       {p(0, 0, 8, 15), C::HoraFin, true, "00:00-09:15"},
      {p(0, 0, 0, 30), C::HoraFin, false, "00:00-24:00"},      {p(0, 0, 0, 0), C::HoraFin, false, "00:00-24:00"},
      {p(0, 0, 12, 45), C::HoraFin, false, "00:00-11:45"},     {p(0, 0, 23, 45), C::MinFin, true, "00:00-24:00"},
      {p(0, 0, 9, 45), C::MinFin, true, "00:00-10:00"},        {p(0, 0, 24, 0), C::MinFin, true, "00:00-00:00"},
      {p(0, 0, 9, 15), C::MinFin, true, "00:00-09:30"},        {p(0, 0, 24, 0), C::MinFin, false, "00:00-23:45"},
      {p(0, 0, 0, 0), C::MinFin, false, "00:00-00:45"},        {p(0, 0, 9, 30), C::MinFin, false, "00:00-09:15"},
  };
  for (const Case& c : cases) {
    Periodo v = c.from;
    SCOPED_TRACE(shown(v) + (c.up ? " up " : " down ") + std::to_string(int(c.campo)));
    if (c.up)
      subirCampo(v, c.campo);
    else
      bajarCampo(v, c.campo);
    EXPECT_EQ(shown(v), c.expected);
  }
}

TEST(EditorRules, BarsOpenTheirPeriodAndOnlyStartBeforeEndIsSent) {
  EXPECT_EQ(periodoDeTramo(33, 38, 1), (Periodo{8, 0, 9, 30, 1}));
  EXPECT_EQ(periodoDeTramo(1, 96, 4), (Periodo{0, 0, 24, 0, 4})) << "a bar ending on character 96 ends at 24:00";
  EXPECT_EQ(periodoDeTramo(96, 96, 2), (Periodo{23, 45, 24, 0, 2}));

  EXPECT_FALSE(periodoValido(Periodo{})) << "the new period 00:00-00:00";
  EXPECT_TRUE(periodoValido(p(10, 45, 11, 0)));
  EXPECT_FALSE(periodoValido(p(11, 0, 10, 45)));
  EXPECT_TRUE(periodoValido(p(23, 45, 24, 0)));
}

TEST(EditorRules, ProfileArrowsWrap) {
  EXPECT_EQ(perfilSiguiente(9), 0);
  EXPECT_EQ(perfilSiguiente(3), 4);
  EXPECT_EQ(perfilAnterior(0), 9);
  EXPECT_EQ(perfilAnterior(5), 4);
}

TEST(EditorRules, ValueButtonsClampByDeviceKind) {
  using B = BotonValor;
  const TipoPerfil T = TipoPerfil::Termostato, P = TipoPerfil::Persiana;
  struct Case {
    TipoPerfil tipo;
    double from;
    std::vector<B> presses;
    std::vector<double> expected;
  } cases[] = {
      {T, 39.5, {B::Mas, B::Mas}, {40.5, 40}},
      {T, 39, {B::MasMin}, {40}},
      {T, 38.9, {B::MasMin, B::MasMin}, {39, 40}},
      {T, 21, {B::MasMin, B::MasMin, B::MasMin}, {21.1, 21.2, 21.3}},
      {T, 1.5, {B::Menos}, {1}},
      {T, 3, {B::Menos, B::Menos}, {2, 1}},
      {T, 0.2, {B::MenosMin, B::MenosMin}, {0.1, 0.1}},
      {P, 97, {B::Mas, B::Mas}, {102, 100}},
      {P, 7, {B::Menos, B::Menos}, {2, 1}},
      {P, 98, {B::MasMin, B::MasMin}, {99, 100}},
      {P, 2, {B::MenosMin, B::MenosMin}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tipo == T ? "thermostat " : "blinds ") + std::to_string(c.from));
    double v = c.from;
    for (size_t i = 0; i < c.presses.size(); ++i) {
      v = pasoValor(c.tipo, c.presses[i], v);
      EXPECT_DOUBLE_EQ(v, c.expected[i]) << "press " << i + 1;
    }
  }
  double v = 18;
  for (int i = 0; i < 3; ++i) v = pasoValor(T, B::MasMin, v);
  EXPECT_EQ(v, 18.3) << "tenths leave no binary noise behind";
}

TEST(EditorRules, DeviceKindOfTheProfileEditor) {
  EXPECT_EQ(tipoPerfil("principal", "PERSI"), TipoPerfil::Termostato);
  EXPECT_EQ(tipoPerfil("persi", "ZELVO"), TipoPerfil::Persiana);
  EXPECT_EQ(tipoPerfil("medidor", "PERSI"), TipoPerfil::Persiana);
  EXPECT_EQ(tipoPerfil("medidor", "CONSU"), TipoPerfil::Termostato);
  EXPECT_EQ(tipoPerfil(std::nullopt, "ZELVO"), TipoPerfil::Termostato);
}

TEST(ProgrammeLayout, LabelThresholds) {
  using namespace programa;
  struct Case {
    int quarters;
    bool week;
    Etiqueta day;
  } cases[] = {{8, false, Etiqueta::Ninguna},
               {9, true, Etiqueta::Pequena},
               {11, true, Etiqueta::Pequena},
               {12, true, Etiqueta::Grande},
               {96, true, Etiqueta::Grande}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quarters);
    EXPECT_EQ(etiquetaSemana(tramoSemanaAncho(1, c.quarters)), c.week);
    EXPECT_EQ(etiquetaBarra(barraAncho(1, c.quarters)), c.day);
  }
  EXPECT_FLOAT_EQ(tramoSemanaX(33), 28 + 33 * 646.0f / 96);
  EXPECT_FLOAT_EQ(barraX(96), 31 + 643.0f);
  EXPECT_FLOAT_EQ(barraAlto(21, 21), 211);
  EXPECT_FLOAT_EQ(barraAlto(10.5, 21), 105.5);
  EXPECT_FLOAT_EQ(barraAlto(0, 0), kBarHeightWithoutScale) << "no division by a highest value of 0";
  EXPECT_FLOAT_EQ(barraAlto(-3, 21), 0);
}

}  // namespace
}  // namespace zelvo
