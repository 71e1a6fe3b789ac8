// Full redraw of a screen-filling table (10 rows of 56.8 points, each a picture and a Chinese
// title wrapped over two lines) at 640x1136, beside the cost of copying one full-screen
// picture in the same run.
// Goal: median table redraw <= 8 ms.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "gfx/Canvas.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

// Fills w by h opaque pixels with a gradient and wraps them at scale 2: red rises with x, green
// with y, and blue is the seed's low byte. For example, with w = 140 and x = 70, red is 70 * 255 /
// 140 = 127.
gfx::ImagePtr makePicture(int w, int h, uint32_t seed) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y) * w + x] = 0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | (seed & 0xFF);
  return gfx::Image::fromPixels(w, h, 2, std::move(px));
}

// cellForRowAtIndexPath picks a title by row % 5, so rows 5 to 9 repeat the titles of rows 0 to 4.
const char* kTitles[] = {
    "国务院常务会议部署进一步扩大内需促进经济平稳增长的措施，确定支持小微企业发展的政策",
    "科学家在深海发现新型发光生物，研究人员称其可能改变对海洋生态系统的认识",
    "城市地铁新线路今日开通运营，沿线居民出行时间大幅缩短",
    "教育部发布通知：进一步减轻义务教育阶段学生作业负担和校外培训负担",
    "全国多地迎来降温降雨天气，气象部门提醒注意交通安全",
};

// Serves as both data source and delegate of the table, with one section of ten rows. The ten
// pictures are made once, here, with seeds 0, 40, …, 360. makePicture keeps only the seed's low
// byte, so seed 360 gives blue 104.
class FeedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
  FeedRows() {
    for (int i = 0; i < 10; ++i) pictures.push_back(makePicture(140, 94, static_cast<uint32_t>(i * 40)));
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return 10; }
  static constexpr float kRow = 56.8f;
  float heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRow; }
  // A cell with the "Row" identifier is reused when the table has one. Otherwise a new cell is
  // built with a label tagged 1 and an image view tagged 2. Both paths then find the subviews by
  // tag and set the frame, text and picture on every call, so a reused cell shows its new row's
  // content.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, ui::IndexPath ip) override {
    auto cell = t.dequeueReusableCell("Row");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
      cell->setBackgroundColor(gfx::Color::fromHex(0x1B1C20));
      auto title = std::make_shared<ui::Label>();
      title->setTag(1);
      title->setFont(gfx::Font::boldSystemFont(15));
      title->setTextColor(gfx::Color::white());
      title->setNumberOfLines(2);
      title->setLineBreakMode(gfx::LineBreak::CharWrap);
      auto img = std::make_shared<ui::ImageView>();
      img->setTag(2);
      cell->contentView()->addSubview(title);
      cell->contentView()->addSubview(img);
    }
    // The static casts rely on tags 1 and 2 being the label and the image view added above.
    auto title = std::static_pointer_cast<ui::Label>(cell->viewWithTag(1));
    // The title sits 86 points in, 226 wide and kRow - 8 = 48.8 high, which leaves room for its
    // two char-wrapped lines.
    title->setFrame({86, 4, 226, kRow - 8});
    title->setText(kTitles[ip.row % 5]);
    auto img = std::static_pointer_cast<ui::ImageView>(cell->viewWithTag(2));
    img->setFrame({8, 5, 70, 47});
    // ip.row indexes the ten pictures, which matches the ten rows reported by
    // numberOfRowsInSection.
    img->setImage(pictures[static_cast<size_t>(ip.row)]);
    return cell;
  }
  std::vector<gfx::ImagePtr> pictures;
};

// The run loop gets a ManualClock before any view exists. setTall comes before the window so that
// the bounds read next are the tall screen's. The surface is 640 x 1136 pixels, twice the table's
// 320 x 568 points.
struct Scene {
  Scene() {
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    ui::Screen::main().setTall(true);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    table = std::make_shared<ui::TableView>(gfx::Rect(0, 0, 320, 568));
    table->setBackgroundColor(gfx::Color::black());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    rows = std::make_shared<FeedRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
  }
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<FeedRows> rows;
  gfx::Surface surface{640, 1136};
};

// Built on first use, which falls inside the first timed iteration of BM_TableFullRedraw.
Scene& scene() {
  static Scene s;
  return s;
}

void redrawTable() { scene().window->render(scene().surface, true); }

// Kept static so that BM_FullScreenImageCopy times only the draw and not the pixel fill.
gfx::ImagePtr fullScreenPicture() {
  static gfx::ImagePtr img = makePicture(640, 1136, 7);
  return img;
}

// A scale-2 canvas maps the 320 x 568 point rectangle onto the whole 640 x 1136 surface.
void copyImage(gfx::Surface& surface) {
  gfx::Canvas canvas(surface, 2);
  canvas.drawImage(*fullScreenPicture(), {0, 0, 320, 568});
}

void BM_TableFullRedraw(benchmark::State& state) {
  for (auto _ : state) redrawTable();
}
BENCHMARK(BM_TableFullRedraw)->Unit(benchmark::kMillisecond);

void BM_FullScreenImageCopy(benchmark::State& state) {
  // The surface is made outside the loop, so only copyImage is timed.
  gfx::Surface surface(640, 1136);
  for (auto _ : state) copyImage(surface);
}
BENCHMARK(BM_FullScreenImageCopy)->Unit(benchmark::kMillisecond);

// Times runs calls of f, sorts the results and returns the middle element. With 51 runs that is
// index 25, the exact median. runs must be above zero.
template <class F>
double medianMs(F&& f, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

// The Google Benchmark runs come first. The goal is then judged on this program's own 51-run
// medians, and the exit status is nonzero when the table median is above 8 ms.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gfx::Surface copyTarget(640, 1136);
  double table = medianMs(redrawTable, 51);
  double copy = medianMs([&] { copyImage(copyTarget); }, 51);
  // The ratio falls back to 0 when the copy median is 0, which avoids dividing by it.
  fmt::print("table redraw median {:.2f} ms (goal <= 8 ms), full-screen image copy median {:.2f} ms, ratio {:.1f}, {} rows on screen\n",
             table, copy, copy > 0 ? table / copy : 0.0, scene().table->visibleCells().size());
  return table <= 8 ? 0 : 1;
}
