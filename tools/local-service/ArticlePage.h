#pragma once

#include <string>
#include <vector>

#include "NewsCatalog.h"

namespace localservice {

// The article as the reader's web view shows it. `night` (model=1) gives light text on dark.
std::string renderArticlePage(const NewsArticle& article, const std::vector<std::string>& paragraphs,
                              const std::string& pictureUrl, bool night);
std::string renderMissingArticlePage();
std::string escapeHtml(const std::string& text);

}  // namespace localservice
