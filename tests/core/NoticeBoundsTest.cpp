// A server message of any length is laid out with the real fonts, in one size
// across the lines it takes, and cut with "…" when it is longer than the box; the
// text measured to lay it out does not grow with the message (the time it takes
// is bench/notice_bench.cpp's).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "support/SdlBackend.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

// Words of varied length, as a long message reads; `bytes` long.
std::string message(size_t bytes) {
  static const char* words[] = {"revisión", "de", "la", "caldera", "programada", "para", "este", "mes,", "¿confirma?"};
  std::string out = std::to_string(bytes) + " ";  // a text of its own, not one the metrics cached
  for (size_t i = 0; out.size() < bytes; ++i) out += std::string(words[i % 9]) + " ";
  out.resize(bytes);
  return out;
}

// The real metrics, counting the calls and the bytes they measure.
struct CountingMetrics : rt::TextMetrics {
  explicit CountingMetrics(rt::TextMetrics& real) : real(real) {}
  rt::TextSize measure(const std::string& font, float size, const std::string& text) override {
    ++calls;
    bytes += text.size();
    return real.measure(font, size, text);
  }
  rt::TextMetrics& real;
  size_t calls = 0, bytes = 0;
};

struct Line {
  std::string text;
  float size, w;
};

// The five message lines of a notice in the common box, top to bottom.
std::vector<Line> messageLines(const TestApp& t) {
  std::vector<Line> out;
  for (auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::Text && c.y >= 350 + 100 && c.y <= 350 + 260 &&
        c.text.find_first_not_of(' ') != std::string::npos)
      out.push_back({c.text, c.fontSize, c.w});
  return out;
}

TEST(NoticeBounds, LongMessagesAreLaidOutWithinAFrameInOneSizeAndCut) {
  SdlBackend sdl;
  CountingMetrics counting(sdl.metrics);
  rt::TestRuntimeOptions options = sdl.options();
  options.metrics = &counting;
  TestApp t(options);
  t.app->notices->aviso(NoticeDesc{"Fuentes", {"cargadas", "", "", "", ""}});  // loads the fonts
  struct Case {
    size_t bytes;
    bool cut;
  };
  for (Case c : {Case{60, false}, Case{150, false}, Case{8 << 10, true}, Case{32 << 10, true}, Case{640 << 10, true}}) {
    SCOPED_TRACE(c.bytes);
    const std::string text = message(c.bytes);
    counting.calls = counting.bytes = 0;
    t.app->notices->aviso(NoticeDesc{text, {text, " ", " ", "", " "}, 120, 350, 400, 500, "c"});
    t.trt.scene->drawList();
    std::printf("notice of %zu bytes: %zu measures of %zu bytes\n", c.bytes, counting.calls, counting.bytes);
    // What is measured is what may fit the box, never the whole message: about
    // 40 KiB in 120 calls for any message longer than the box.
    EXPECT_LT(counting.bytes, size_t(64) << 10);
    EXPECT_LT(counting.calls, 200u);

    const std::vector<Line> lines = messageLines(t);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 5u);
    std::string joined;
    for (const Line& l : lines) {
      const std::string head = l.text.substr(0, 60);
      EXPECT_FLOAT_EQ(l.size, lines[0].size) << head;  // one size for the whole message
      EXPECT_LE(l.w, 500 - 40 + 0.5f) << head;
      EXPECT_GE(l.size, 20);
      joined += (joined.empty() ? "" : " ") + l.text;
    }
    const std::string shown = joined.substr(0, joined.rfind("…"));
    if (c.cut) {
      EXPECT_EQ(joined.substr(joined.size() - std::string("…").size()), "…");
      EXPECT_EQ(text.rfind(shown.substr(0, shown.find_last_not_of(' ') + 1), 0), 0u) << joined.substr(0, 300);
    } else {
      EXPECT_EQ(joined, text.substr(0, text.find_last_not_of(' ') + 1)) << joined.substr(0, 300);
    }
    // The title, as long, stays on its one line, cut too.
    auto title = t.texts();
    ASSERT_FALSE(title.empty());
    EXPECT_LE(title.front().w, 500 - 40 + 0.5f);
  }
}

}  // namespace
}  // namespace zelvo::test
