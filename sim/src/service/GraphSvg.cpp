#include "service/GraphSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "text/LocalTime.h"
#include "text/NumberText.h"

namespace {

constexpr std::size_t kMaxPoints = 1200;

std::string num(double v) { return NumberText::format(v, 1); }

struct Frame {
  double left, right, top, bottom, font;
  double lo, hi;
  std::time_t from, to;
  double x(std::time_t t) const {
    const double span = std::max<double>(1, static_cast<double>(to - from));
    return left + (right - left) * static_cast<double>(t - from) / span;
  }
  double y(double v) const { return bottom - (bottom - top) * (v - lo) / std::max(1e-9, hi - lo); }
};

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double niceStep(double span, int count) {
  const double raw = span / std::max(1, count);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * mag) return m * mag;
  return 10 * mag;
}

std::string header(double w, double h) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "width=\"%s\" height=\"%s\" viewBox=\"0 0 %s %s\" font-family=\"sans-serif\">\n",
                num(w).c_str(), num(h).c_str(), num(w).c_str(), num(h).c_str());
  return std::string(buf) + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// Averages runs of samples so that a long range stays a light page.
std::vector<Sample> thin(std::span<const Sample> samples) {
  if (samples.size() <= kMaxPoints) return {samples.begin(), samples.end()};
  std::vector<Sample> out;
  const std::size_t per = (samples.size() + kMaxPoints - 1) / kMaxPoints;
  for (std::size_t i = 0; i < samples.size(); i += per) {
    const std::size_t end = std::min(samples.size(), i + per);
    Sample avg = samples[i];
    double v = 0, tg = 0;
    bool on = false;
    for (std::size_t k = i; k < end; ++k) {
      v += samples[k].value;
      tg += samples[k].target;
      on = on || samples[k].on;
    }
    avg.value = v / static_cast<double>(end - i);
    avg.target = tg / static_cast<double>(end - i);
    avg.on = on;
    avg.t = samples[(i + end) / 2].t;
    out.push_back(avg);
  }
  return out;
}

}  // namespace

namespace GraphSvg {

std::string escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string message(double w, double h, const std::string& text) {
  const double font = std::clamp(std::min(w, h) / 18, 12.0, 40.0);
  return header(w, h) + "<text x=\"" + num(w / 2) + "\" y=\"" + num(h / 2) + "\" font-size=\"" + num(font) +
         "\" text-anchor=\"middle\" fill=\"#444444\">" + escape(text) + "</text>\n</svg>\n";
}

std::string render(const GraphSpec& desc, std::span<const Sample> samples) {
  const double w = desc.width;
  const double h = desc.height;
  const bool thermostat = desc.type == "ZELVO";
  const std::string title = thermostat ? "Temperatura" : desc.type == "PERSI" ? "Apertura" : "Consumo";
  const std::string unit = thermostat ? "ºC" : desc.type == "PERSI" ? "%" : "W";
  if (samples.empty()) return message(w, h, "Sin datos de " + desc.zone + " en el rango elegido");

  const std::vector<Sample> points = thin(samples);
  Frame f{};
  f.font = std::clamp(std::min(w, h) / 26, 10.0, 32.0);
  f.left = f.font * 4.2;
  f.right = w - f.font * 2;
  f.top = f.font * 4.4;
  f.bottom = h - f.font * 3.0;
  f.from = desc.from;
  f.to = std::max(desc.to, desc.from + 60);
  double lo = points.front().value, hi = lo;
  for (const Sample& s : points) {
    lo = std::min(lo, s.value);
    hi = std::max(hi, s.value);
    if (thermostat) {
      lo = std::min(lo, s.target);
      hi = std::max(hi, s.target);
    }
  }
  if (desc.type == "PERSI") {
    lo = 0;
    hi = 100;
  } else if (desc.type == "CONSU") {
    lo = 0;
  }
  if (hi - lo < 1) {
    lo -= 0.5;
    hi += 0.5;
  }
  const double step = niceStep(hi - lo, 5);
  f.lo = std::floor(lo / step) * step;
  f.hi = std::ceil(hi / step) * step;

  std::string out = header(w, h);
  auto text = [&](double x, double y, const std::string& s, const char* anchor, double size,
                  const char* colour = "#333333") {
    out += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + num(size) + "\" text-anchor=\"" +
           anchor + "\" fill=\"" + colour + "\">" + escape(s) + "</text>\n";
  };
  text(f.left, f.font * 1.4, title + " de " + desc.zone + " (" + unit + ")", "start", f.font * 1.1, "#1a4f8b");
  text(f.left, f.font * 2.6, LocalTime::longText(desc.from) + " - " + LocalTime::longText(desc.to), "start",
       f.font * 0.75);

  // The on periods of a thermostat as pale bands behind the lines.
  if (thermostat) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      if (!points[i].on) continue;
      const double x0 = f.x(points[i].t), x1 = f.x(points[i + 1].t);
      out += "<rect x=\"" + num(x0) + "\" y=\"" + num(f.top) + "\" width=\"" + num(std::max(0.5, x1 - x0)) +
             "\" height=\"" + num(f.bottom - f.top) + "\" fill=\"#ffb347\" fill-opacity=\"0.18\"/>\n";
    }
  }
  // Value grid and ticks.
  for (double v = f.lo; v <= f.hi + step / 2; v += step) {
    const double y = f.y(v);
    out += "<line x1=\"" + num(f.left) + "\" y1=\"" + num(y) + "\" x2=\"" + num(f.right) + "\" y2=\"" + num(y) +
           "\" stroke=\"#dddddd\" stroke-width=\"1\"/>\n";
    text(f.left - f.font * 0.4, y + f.font * 0.35, NumberText::format(v, 2), "end", f.font * 0.8);
  }
  text(f.left - f.font * 0.4, f.top - f.font * 0.6, unit, "end", f.font * 0.85, "#1a4f8b");
  // Time ticks on round local times: hours for short ranges, days for long
  // ones; a tick at midnight carries the date.
  const double span = static_cast<double>(f.to - f.from);
  const double room = std::max(2.0, (f.right - f.left) / (f.font * 4.5));
  long tick = 604800;
  for (const long s : {900L, 1800L, 3600L, 7200L, 10800L, 21600L, 43200L, 86400L, 172800L, 604800L})
    if (span / static_cast<double>(s) <= room) {
      tick = s;
      break;
    }
  std::tm midnight = LocalTime::parts(f.from);
  midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
  midnight.tm_isdst = -1;
  const std::time_t dayStart = std::mktime(&midnight);
  for (std::time_t t = dayStart + (f.from - dayStart + tick - 1) / tick * tick; t <= f.to; t += tick) {
    const double x = f.x(t);
    out += "<line x1=\"" + num(x) + "\" y1=\"" + num(f.bottom) + "\" x2=\"" + num(x) + "\" y2=\"" +
           num(f.bottom + f.font * 0.4) + "\" stroke=\"#333333\"/>\n";
    const std::string clock = LocalTime::hourMinute(t);
    const std::string label = tick >= 86400 || clock == "00:00" ? LocalTime::shortText(t).substr(0, 5) : clock;
    text(x, f.bottom + f.font * 1.4, label, "middle", f.font * 0.75);
  }
  text((f.left + f.right) / 2, h - f.font * 0.4, "Hora local", "middle", f.font * 0.75);
  // Axes.
  out += "<line x1=\"" + num(f.left) + "\" y1=\"" + num(f.top) + "\" x2=\"" + num(f.left) + "\" y2=\"" +
         num(f.bottom) + "\" stroke=\"#333333\" stroke-width=\"1.5\"/>\n";
  out += "<line x1=\"" + num(f.left) + "\" y1=\"" + num(f.bottom) + "\" x2=\"" + num(f.right) + "\" y2=\"" +
         num(f.bottom) + "\" stroke=\"#333333\" stroke-width=\"1.5\"/>\n";

  auto polyline = [&](auto valueOf, const char* colour, const char* dash) {
    out += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + num(std::max(1.0, f.font / 11)) + "\"";
    if (*dash) out += std::string(" stroke-dasharray=\"") + dash + "\"";
    out += " points=\"";
    for (const Sample& s : points) out += num(f.x(s.t)) + "," + num(f.y(valueOf(s))) + " ";
    out += "\"/>\n";
  };
  if (thermostat) polyline([](const Sample& s) { return s.target; }, "#e07b00", "6 4");
  polyline([](const Sample& s) { return s.value; }, "#1a73e8", "");

  // Legend.
  const double ly = f.top - f.font * 0.6;
  text(f.right, ly, title, "end", f.font * 0.75, "#1a73e8");
  if (thermostat) {
    text(f.right - f.font * 6.5, ly, "Objetivo", "end", f.font * 0.75, "#e07b00");
    text(f.right - f.font * 11.5, ly, "Encendido", "end", f.font * 0.75, "#d08a20");
  }
  out += "</svg>\n";
  return out;
}

}  // namespace GraphSvg
