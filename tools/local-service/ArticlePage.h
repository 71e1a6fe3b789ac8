#pragma once

#include <string>
#include <vector>

#include "NewsCatalog.h"

namespace localservice {

// The article as the reader's web view shows it. `night` (model=1) gives light text on dark.
// `related` articles are listed at the end as links to their pages (same reading mode).
std::string renderArticlePage(const NewsArticle& article, const std::vector<std::string>& paragraphs,
                              const std::string& pictureUrl, bool night,
                              const std::vector<const NewsArticle*>& related);
std::string renderMissingArticlePage();
std::string escapeHtml(const std::string& text);

}  // namespace localservice
