// zelvo-contact-sheet OUT.png [ASSETS_DIR]: every PNG under ASSETS_DIR/images on
// 720 x 1280 pages, each thumbnail fitted into its cell on a checkerboard (so
// transparency shows) with its file name below, drawn headless through the app's
// own scene and renderer. One page is written as OUT.png; several as OUT-1.png,
// OUT-2.png, ...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/Scene.h"
#include "runtime/desktop/DesktopRuntime.h"

namespace fs = std::filesystem;

namespace {

constexpr float kPageW = 720, kPageH = 1280, kMargin = 20, kTitleH = 50;
constexpr int kColumns = 4, kRows = 7;
// The width gives (720 - 40) / 4 = 170 and the height below (1280 - 50 - 40) / 7 = 170, so cells
// are square and the grid exactly fills the page inside its margins.
constexpr float kCellW = (kPageW - 2 * kMargin) / kColumns;
constexpr float kCellH = (kPageH - kTitleH - 2 * kMargin) / kRows;
constexpr float kLabelH = 30, kPad = 8, kChecker = 10;
constexpr rt::Color kPage = rt::rgb(0x6f7378), kCell = rt::rgb(0x858a90), kLight = rt::rgb(0xa9adb2),
                    kDark = rt::rgb(0x979ba0), kInk = rt::rgb(0xffffff);

// One image to draw: its size comes from the file header, so the layout can be worked out without
// decoding the picture.
struct Entry {
  std::string name;  // "images/…", as the app names it
  int width = 0, height = 0;
};

// Width and height from a PNG's IHDR chunk.
std::optional<std::pair<int, int>> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  // The first 24 bytes hold all that is needed: signature at 0, chunk length at 8, chunk type at
  // 12, width at 16 and height at 20. A shorter file gives nothing.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return std::nullopt;
  // PNG stores its numbers with the high byte first, so the bytes are put together by hand
  // whatever the machine's own order.
  auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
  return std::make_pair(be(16), be(20));
}

std::vector<Entry> findImages(const fs::path& assets) {
  std::vector<Entry> out;
  std::error_code ec;
  // The error code keeps the walk from throwing: a missing images folder gives an empty list, and
  // an error on the way ends the walk with what was found so far.
  for (auto it = fs::recursive_directory_iterator(assets / "images", ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    auto size = pngSize(it->path());
    // A file that only bears the extension, without a PNG header, is left out.
    if (!size) continue;
    out.push_back(Entry{fs::relative(it->path(), assets).generic_string(), size->first, size->second});
  }
  // Directory order is unspecified; sorting by name puts the same images in the same cells on each
  // run.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

// The label at the largest size from 15 down to 10 that fits; cut in the middle
// with "…" when even that is too wide.
rt::TextDesc label(rt::TextMetrics& m, const std::string& text, float maxW) {
  rt::TextDesc s;
  s.font = rt::kSystemFont;
  s.color = kInk;
  // The loop has no body: it stops at the first size that fits, or at 10 whether it fits or not.
  for (s.size = 15; s.size > 10 && m.measure(s.font, s.size, text).width > maxW; --s.size) {
  }
  s.text = text;
  // Each round cuts afresh from the whole text, keeping one byte less, until the label fits or
  // only 4 bytes are to be kept.
  for (size_t keep = text.size(); m.measure(s.font, s.size, s.text).width > maxW && keep > 4;) {
    --keep;
    // The tail gets the odd byte: with 9 bytes to keep, the head has 4 and the tail 5. Both may
    // then shrink so that no UTF-8 character is split.
    size_t head = keep / 2, tail = keep - head;
    // Cut on character boundaries only.
    while (head > 0 && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80) --head;
    while (tail > 0 && (static_cast<unsigned char>(text[text.size() - tail]) & 0xC0) == 0x80) --tail;
    s.text = text.substr(0, head) + "…" + text.substr(text.size() - tail);
  }
  return s;
}

void drawCell(rt::Scene& scene, rt::Obj page, const Entry& e, float x, float y) {
  scene.roundedRect(page, x + 3, y + 3, kCellW - 6, kCellH - 6, 8).fill(kCell);
  // The picture box is 170 - 16 = 154 wide and 170 - 30 - 16 = 124 high, with the label strip
  // below it.
  const float boxX = x + kPad, boxY = y + kPad, boxW = kCellW - 2 * kPad, boxH = kCellH - kLabelH - 2 * kPad;
  for (float cy = 0; cy < boxH; cy += kChecker)
    for (float cx = 0; cx < boxW; cx += kChecker) {
      bool light = (int(cx / kChecker) + int(cy / kChecker)) % 2 == 0;
      // The last square of a row or column is cut to the box: at 150 across only 4 of its 10
      // points remain.
      scene.rect(page, boxX + cx, boxY + cy, std::min(kChecker, boxW - cx), std::min(kChecker, boxH - cy))
          .fill(light ? kLight : kDark);
    }
  // The smaller ratio keeps the whole image inside the box: 308 x 124 gets min(0.5, 1) = 0.5 and
  // is drawn 154 x 62, centred with 31 free above and below. Small images are enlarged in the same
  // way.
  float scale = std::min(boxW / float(e.width), boxH / float(e.height));
  float w = float(e.width) * scale, h = float(e.height) * scale;
  scene.image(page, e.name, boxX + (boxW - w) / 2, boxY + (boxH - h) / 2, w, h);
  // Drops the leading "images/" but keeps subfolders, which tell files of the same name apart.
  std::string name = e.name.substr(e.name.find('/') + 1);
  rt::TextDesc s = label(scene.metrics(), name, kCellW - 10);
  rt::TextSize size = scene.metrics().measure(s.font, s.size, s.text);
  s.x = x + (kCellW - size.width) / 2;
  s.y = y + kCellH - kLabelH + (kLabelH - size.height) / 2 - 4;
  scene.text(page, s);
}

// Pages count from 1: "dir/a.png" as page 2 of 3 becomes "dir/a-2.png".
std::string pagePath(const std::string& out, int page, int pages) {
  if (pages == 1) return out;
  fs::path p(out);
  return (p.parent_path() / (p.stem().string() + "-" + std::to_string(page) + p.extension().string())).string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: zelvo-contact-sheet OUT.png [ASSETS_DIR]\n");
    return 2;
  }
  const std::string out = argv[1];
  rt::DesktopOptions o;
  o.headless = true;
  o.fast = true;
  if (argc == 3) o.assetsDir = argv[2];
  // The process id in the name keeps runs at the same time from sharing a data directory.
  o.dataDir = fs::temp_directory_path() / ("zelvo-contact-sheet-" + std::to_string(::getpid()));
  std::vector<Entry> images = findImages(o.assetsDir);
  if (images.empty()) {
    std::fprintf(stderr, "zelvo-contact-sheet: no PNG under %s/images\n", o.assetsDir.c_str());
    return 1;
  }
  auto started = rt::DesktopRuntime::create(o);
  if (!started) {
    std::fprintf(stderr, "zelvo-contact-sheet: %s\n", started.reason().c_str());
    return 1;
  }
  auto desktop = std::move(started.value());
  rt::Scene& scene = desktop->runtime().scene;
  const int perPage = kColumns * kRows;
  // Rounds up, so a part-filled last page counts: 57 images give (57 + 27) / 28 = 3 pages.
  const int pages = int((images.size() + perPage - 1) / perPage);
  int status = 0;
  for (int p = 0; p < pages; ++p) {
    rt::Obj page = scene.group(scene.root());
    scene.rect(page, 0, 0, kPageW, kPageH).fill(kPage);
    rt::TextDesc title;
    title.font = rt::kSystemBoldFont;
    title.size = 24;
    title.color = kInk;
    title.text = "Zelvo · images · " + std::to_string(images.size()) + " · page " + std::to_string(p + 1) + "/" +
                 std::to_string(pages);
    title.x = kMargin;
    title.y = kMargin + 6;
    scene.text(page, title);
    for (int i = 0; i < perPage && p * perPage + i < int(images.size()); ++i) {
      const Entry& e = images[size_t(p * perPage + i)];
      // Cells fill row by row: i = 5 is column 1, row 1, so its corner is at 190, 240.
      drawCell(scene, page, e, kMargin + float(i % kColumns) * kCellW,
               kMargin + kTitleH + float(i / kColumns) * kCellH);
    }
    std::string path = pagePath(out, p + 1, pages);
    if (desktop->frontend().screenshot(scene.drawList(), path)) {
      std::printf("%s\n", path.c_str());
    } else {
      // A page that cannot be written does not stop the others; the exit status reports it at the
      // end.
      status = 1;
    }
    // All pages share one scene, so each is taken out before the next is drawn.
    page.remove();
    scene.collect();
  }
  std::error_code ec;
  // The runtime goes before the data directory it was given; scene refers into it and must not be
  // used after this.
  desktop.reset();
  fs::remove_all(o.dataDir, ec);
  return status;
}
