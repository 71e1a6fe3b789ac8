#pragma once
// The benchmark's pages: a long article of about 20 screens of Chinese text at 320 points with
// ten pictures (whose addresses are given), made from the local service's demo text.

#include <string>
#include <vector>

namespace benchwebview {

std::string longArticle(const std::vector<std::string>& pictureUrls);
// The article's text without markup, as one paragraph per line.
std::string longArticleText();

}  // namespace benchwebview
