/*
 * Builds the benchmark's long HTML article from fourteen seeded sets of demo paragraphs, inserting
 * the given picture addresses at even spacing between paragraphs. It also returns the same
 * paragraphs as plain text, one per line.
 */
#include "LongArticle.h"

#include <fmt/format.h>

#include "ArticlePage.h"
#include "ChineseText.h"

namespace benchwebview {

namespace {

constexpr int kParagraphSets = 14;

std::vector<std::string> allParagraphs() {
  std::vector<std::string> out;
  for (int seed = 1; seed <= kParagraphSets; ++seed)
    for (auto& p : localservice::text::paragraphs(static_cast<uint64_t>(seed) * 7919)) out.push_back(std::move(p));
  return out;
}

}  // namespace

std::string longArticle(const std::vector<std::string>& pictureUrls) {
  std::vector<std::string> paragraphs = allParagraphs();
  std::string body;
  // For example, 140 paragraphs and 10 pictures give every = 12, so pictures follow paragraphs 12,
  // 24, …, 120. With no pictures, the picture < size check adds none.
  size_t every = std::max<size_t>(1, paragraphs.size() / (pictureUrls.size() + 1));
  size_t picture = 0;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    body += fmt::format("<p>{}</p>\n", localservice::escapeHtml(paragraphs[i]));
    if ((i + 1) % every == 0 && picture < pictureUrls.size())
      body += fmt::format("<img src=\"{}\" width=\"290\" height=\"180\">\n", pictureUrls[picture++]);
  }
  // The doubled braces are fmt escapes for the CSS's literal braces.
  return fmt::format(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>长文</title>\n"
      "<style>body{{margin:0;padding:15px;color:#222;font-size:17px;line-height:1.6}}"
      "img{{display:block;margin:0 0 12px}}p{{margin:0 0 12px;text-indent:2em}}</style></head>\n"
      "<body><h1>长文测试：二十屏的中文文章</h1>\n{}</body></html>\n",
      body);
}

std::string longArticleText() {
  std::string text;
  for (const auto& p : allParagraphs()) text += p + "\n";
  return text;
}

}  // namespace benchwebview
