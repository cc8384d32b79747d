#include "service/GraphSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "devices/DeviceTypes.h"
#include "text/LocalTime.h"
#include "text/NumberText.h"

namespace {

constexpr std::size_t kMaxPoints = 1200;
// A gap longer than this between two samples is time the device was not
// reporting: the line breaks there and the lane shows neither on nor off.
constexpr long kMaxGapSeconds = 15 * 60;

// One family that both librsvg (through fontconfig) and Chromium find; the app
// draws its own texts in Cantarell too.
constexpr const char* kFont = "Cantarell, DejaVu Sans, sans-serif";
constexpr const char* kInk = "#1D2A43";
constexpr const char* kMuted = "#5B6B84";
constexpr const char* kTitle = "#17305F";
constexpr const char* kGrid = "#E3E9F2";
constexpr const char* kAxis = "#8A97AB";
constexpr const char* kValue = "#2F6FDE";
constexpr const char* kTarget = "#E9793A";
constexpr const char* kOn = "#F2A03D";
constexpr const char* kOff = "#EEF2F7";

std::string num(double v) { return NumberText::format(v, 1); }
// The page's own size as asked ("962.03125").
std::string exact(double v) { return NumberText::format(v); }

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
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "width=\"%s\" height=\"%s\" viewBox=\"0 0 %s %s\" font-family=\"%s\">\n",
                exact(w).c_str(), exact(h).c_str(), exact(w).c_str(), exact(h).c_str(), kFont);
  return std::string(buf) + "<rect width=\"" + exact(w) + "\" height=\"" + exact(h) + "\" fill=\"#ffffff\"/>\n";
}

struct Point {
  Sample s;
  bool gapBefore = false;  // the device did not report between this and the previous point
};

// Averages runs of samples so that a long range stays a light page; a run never
// spans a reporting gap, so the breaks in the line stay where they were.
std::vector<Point> thin(std::span<const Sample> samples) {
  std::vector<Point> out;
  const std::size_t per = std::max<std::size_t>(1, (samples.size() + kMaxPoints - 1) / kMaxPoints);
  for (std::size_t i = 0; i < samples.size();) {
    std::size_t end = i + 1;
    while (end < samples.size() && end - i < per && samples[end].t - samples[end - 1].t <= kMaxGapSeconds) ++end;
    Point p{samples[i], i > 0 && samples[i].t - samples[i - 1].t > kMaxGapSeconds};
    double v = 0, tg = 0;
    for (std::size_t k = i; k < end; ++k) {
      v += samples[k].value;
      tg += samples[k].target;
    }
    p.s.value = v / static_cast<double>(end - i);
    p.s.target = tg / static_cast<double>(end - i);
    p.s.t = samples[(i + end - 1) / 2].t;
    out.push_back(p);
    i = end;
  }
  return out;
}

// The periods the output was on, from every recorded sample, merged when they
// lie closer than `minGap` seconds so that a fast cycling stays a few shapes.
std::vector<std::pair<std::time_t, std::time_t>> onPeriods(std::span<const Sample> samples, double minGap) {
  std::vector<std::pair<std::time_t, std::time_t>> out;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    if (!samples[i].on || samples[i + 1].t - samples[i].t > kMaxGapSeconds) continue;
    const std::time_t a = samples[i].t, b = samples[i + 1].t;
    if (!out.empty() && static_cast<double>(a - out.back().second) <= minGap) {
      out.back().second = b;
    } else {
      out.emplace_back(a, b);
    }
  }
  return out;
}

// The time between ticks: the smallest round step whose labels do not crowd.
long tickStep(double span, double room) {
  for (const long s : {900L, 1800L, 3600L, 7200L, 10800L, 21600L, 43200L, 86400L, 172800L, 604800L, 1209600L})
    if (span / static_cast<double>(s) <= room) return s;
  return 2419200L;
}

}  // namespace

namespace GraphSvg {

std::string escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string message(double w, double h, const std::string& text) {
  const double font = std::clamp(std::min(w, h) / 18, 12.0, 40.0);
  return header(w, h) + "<text x=\"" + num(w / 2) + "\" y=\"" + num(h / 2) + "\" font-size=\"" + num(font) +
         "\" text-anchor=\"middle\" fill=\"" + kMuted + "\">" + escape(text) + "</text>\n</svg>\n";
}

std::string render(const GraphDesc& desc, std::span<const Sample> samples) {
  const double w = desc.width;
  const double h = desc.height;
  const DeviceType& type = deviceType(desc.type);
  const bool withTarget = type.chartTarget;
  const std::string title = type.chartTitle;
  const std::string unit = type.chartUnit;
  if (samples.empty()) return message(w, h, "Sin datos de " + desc.zone + " en el rango elegido");

  const std::vector<Point> points = thin(samples);
  Frame f{};
  f.font = std::clamp(std::min(w, h) / 26, 10.0, 32.0);
  const double small = f.font * 0.78;
  const double lane = withTarget ? f.font * 1.1 : 0;
  f.left = f.font * 3.6;
  f.right = w - f.font * 2.0;  // the app's view runs 20 points past the canvas edge
  f.top = f.font * 5.4;
  f.bottom = h - f.font * 2.9 - (withTarget ? lane + f.font * 0.6 : 0);
  f.from = desc.from;
  f.to = std::max(desc.to, desc.from + 60);
  double lo = points.front().s.value, hi = lo;
  for (const auto& [s, gap] : points) {
    lo = std::min(lo, s.value);
    hi = std::max(hi, s.value);
    if (withTarget) {
      lo = std::min(lo, s.target);
      hi = std::max(hi, s.target);
    }
  }
  if (type.chartLow) lo = *type.chartLow;
  if (type.chartHigh) hi = *type.chartHigh;
  if (hi - lo < 1) {
    lo -= 0.5;
    hi += 0.5;
  }
  const double step = niceStep(hi - lo, 5);
  f.lo = std::floor(lo / step) * step;
  f.hi = std::ceil(hi / step) * step;

  std::string out = header(w, h);
  auto text = [&](double x, double y, const std::string& s, const char* anchor, double size, const char* colour,
                  bool bold = false) {
    out += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + num(size) + "\" text-anchor=\"" + anchor +
           "\" fill=\"" + colour + "\"" + (bold ? " font-weight=\"bold\"" : "") + ">" + escape(s) + "</text>\n";
  };
  auto rect = [&](double x, double y, double rw, double rh, const char* fill) {
    out += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(rw) + "\" height=\"" + num(rh) +
           "\" fill=\"" + fill + "\"/>\n";
  };
  auto line = [&](double x1, double y1, double x2, double y2, const char* colour, double width, const char* dash = "") {
    out += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) +
           "\" stroke=\"" + colour + "\" stroke-width=\"" + num(width) + "\"";
    if (*dash) out += std::string(" stroke-dasharray=\"") + dash + "\"";
    out += "/>\n";
  };

  // Title, range and legend.
  text(f.font * 0.6, f.font * 1.35, title + " de " + desc.zone + " (" + unit + ")", "start", f.font * 1.05, kTitle,
       true);
  text(f.font * 0.6, f.font * 2.45, "Del " + LocalTime::longText(desc.from) + " al " + LocalTime::longText(desc.to),
       "start", small, kMuted);
  {
    const double ly = f.font * 3.55;
    double lx = f.font * 0.6;
    const double seg = f.font * 1.3;
    auto entry = [&](const std::string& name, const char* colour, const char* dash, bool block) {
      if (block) {
        rect(lx, ly - f.font * 0.55, seg, f.font * 0.6, colour);
      } else {
        line(lx, ly - f.font * 0.25, lx + seg, ly - f.font * 0.25, colour, std::max(1.5, f.font / 9), dash);
      }
      text(lx + seg + f.font * 0.3, ly, name, "start", small, kInk);
      // Cantarell's letters are about half the size wide.
      lx += seg + f.font * 0.3 + static_cast<double>(name.size()) * small * 0.55 + f.font * 1.0;
    };
    entry(title, kValue, "", false);
    if (withTarget) {
      entry("Objetivo", kTarget, "6 4", false);
      entry("Encendido", kOn, "", true);
    }
  }

  // Value grid and ticks, the unit above them.
  for (double v = f.lo; v <= f.hi + step / 2; v += step) {
    const double y = f.y(v);
    line(f.left, y, f.right, y, kGrid, 1);
    text(f.left - f.font * 0.35, y + small * 0.35, NumberText::format(v, 2), "end", small, kInk);
  }
  text(f.left - f.font * 0.35, f.top - f.font * 0.55, unit, "end", small, kTitle, true);

  // Time ticks on round local times: hours for short ranges, days for long ones;
  // a tick at midnight carries the date.
  const double span = static_cast<double>(f.to - f.from);
  const double room = std::max(2.0, (f.right - f.left) / (small * 3.6));
  const long tick = tickStep(span, room);
  std::tm midnight = LocalTime::parts(f.from);
  midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
  midnight.tm_isdst = -1;
  const std::time_t dayStart = std::mktime(&midnight);
  const double axisBottom = withTarget ? f.bottom + f.font * 0.6 + lane : f.bottom;
  for (std::time_t t = dayStart + (f.from - dayStart + tick - 1) / tick * tick; t <= f.to; t += tick) {
    const double x = f.x(t);
    line(x, f.top, x, f.bottom, kGrid, 1);
    line(x, axisBottom, x, axisBottom + f.font * 0.35, kAxis, 1);
    const std::string clock = LocalTime::hourMinute(t);
    const std::string label = tick >= 86400 || clock == "00:00" ? LocalTime::shortText(t).substr(0, 5) : clock;
    text(x, axisBottom + f.font * 1.3, label, "middle", small, kInk);
  }
  text((f.left + f.right) / 2, h - f.font * 0.45, "Hora local", "middle", small, kMuted);

  // The output's lane: pale while off, warm while on.
  if (withTarget) {
    const double laneTop = f.bottom + f.font * 0.6;
    rect(f.left, laneTop, f.right - f.left, lane, kOff);
    const double secondsPerPixel = span / std::max(1.0, f.right - f.left);
    for (const auto& [a, b] : onPeriods(samples, secondsPerPixel * 0.75)) {
      const double x0 = f.x(std::max(a, f.from)), x1 = f.x(std::min(b, f.to));
      if (x1 > x0) rect(x0, laneTop, std::max(1.0, x1 - x0), lane, kOn);
    }
    text(f.left - f.font * 0.35, laneTop + lane * 0.5 + small * 0.35, "On", "end", small, kInk);
  }

  // Axes.
  line(f.left, f.top, f.left, f.bottom, kAxis, 1.5);
  line(f.left, f.bottom, f.right, f.bottom, kAxis, 1.5);

  // The lines, broken where the device did not report.
  auto polylines = [&](auto valueOf, const char* colour, const char* dash) {
    std::size_t i = 0;
    while (i < points.size()) {
      std::size_t end = i + 1;
      while (end < points.size() && !points[end].gapBefore) ++end;
      out += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" +
             num(std::max(1.5, f.font / 10)) + "\" stroke-linejoin=\"round\"";
      if (*dash) out += std::string(" stroke-dasharray=\"") + dash + "\"";
      out += " points=\"";
      for (std::size_t k = i; k < end; ++k)
        out += num(f.x(points[k].s.t)) + "," + num(f.y(valueOf(points[k].s))) + (k + 1 < end ? " " : "");
      out += "\"/>\n";
      i = end;
    }
  };
  if (withTarget) polylines([](const Sample& s) { return s.target; }, kTarget, "6 4");
  polylines([](const Sample& s) { return s.value; }, kValue, "");
  out += "</svg>\n";
  return out;
}

}  // namespace GraphSvg
