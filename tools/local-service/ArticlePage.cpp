/*
 * Builds the HTML for one article. escapeHtml guards every piece of text put into markup, and
 * relatedLinks turns neighbouring articles into a list of links. renderArticlePage picks a colour
 * scheme for the reading mode and fills one page template with the title, meta line, picture,
 * paragraphs and that list.
 */
#include "ArticlePage.h"

#include <fmt/format.h>

namespace localservice {

// Replaces the five characters that matter in HTML text and quoted attributes, so "a<b" becomes
// "a&lt;b"; every other byte, UTF-8 included, is copied unchanged.
std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

std::string relatedLinks(const std::vector<const NewsArticle*>& related, bool night) {
  std::string items;
  for (const NewsArticle* a : related) {
    // Null entries are skipped, and each link carries the reading mode as model=1 or 0, so a night
    // reader stays in night mode.
    if (a) items += fmt::format("<li><a href=\"newscontent.php?newsid={}&amp;model={}\">{}</a></li>\n", a->id, night ? 1 : 0,
                                escapeHtml(a->title));
  }
  // With no links the heading is left out as well.
  return items.empty() ? std::string() : "<h2>相关阅读</h2>\n<ul class=\"related\">\n" + items + "</ul>\n";
}

}  // namespace

std::string renderArticlePage(const NewsArticle& article, const std::vector<std::string>& paragraphs,
                              const std::string& pictureUrl, bool night, const std::vector<const NewsArticle*>& related) {
  const char* background = night ? "#1B1C20" : "#FFFFFF";
  const char* foreground = night ? "#C8C8C8" : "#222222";
  const char* muted = night ? "#808080" : "#888888";
  std::string body;
  for (const auto& p : paragraphs) body += fmt::format("<p>{}</p>\n", escapeHtml(p));
  std::string picture = pictureUrl.empty() ? std::string()
                                           : fmt::format("<img src=\"{}\" width=\"290\" alt=\"\">\n", escapeHtml(pictureUrl));
  // Doubled braces are literal CSS braces for fmt; {0} fills both the title tag and the heading,
  // and {3} colours both the meta line and the related heading.
  return fmt::format(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n<title>{0}</title>\n"
      "<style>body{{margin:0;padding:15px;background:{1};color:{2};font-size:17px;line-height:1.6}}"
      "h1{{font-size:20px;line-height:1.4;margin:0 0 8px}}.meta{{color:{3};font-size:12px;margin-bottom:12px}}"
      "img{{display:block;margin:0 0 12px}}p{{margin:0 0 12px;text-indent:2em}}"
      "h2{{font-size:15px;margin:20px 0 6px;color:{3}}}.related{{margin:0;padding:0 0 0 18px}}"
      ".related li{{margin:0 0 10px}}.related a{{color:#3A7BD5;text-decoration:none}}</style>\n"
      "</head><body>\n<h1>{0}</h1>\n<div class=\"meta\">{4} · 浏览 {5}</div>\n{6}{7}{8}</body></html>\n",
      escapeHtml(article.title), background, foreground, muted, escapeHtml(article.time), escapeHtml(article.browsetimes),
      picture, body, relatedLinks(related, night));
}

std::string renderMissingArticlePage() {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>文章不存在</title></head>"
         "<body><p>文章不存在或已被删除。</p></body></html>\n";
}

}  // namespace localservice
