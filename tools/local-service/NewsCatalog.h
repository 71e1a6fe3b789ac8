#pragma once

#include <string>
#include <vector>

namespace localservice {

struct NewsArticle {
  int id = 0;
  std::string title;
  std::string time;
  std::string type;         // "0", "1", "2" mostly; a few odd values ("3", "", "abc") on purpose
  std::string browsetimes;
  std::string style;
  bool hasPicture = true;   // a few items carry no "img" key
};

struct Advert {
  int id = 0;
  std::string title;
  int newsId = 0;
};

// The immutable demo feed: articles 1..kCount, newest first, and the advertised items.
class NewsCatalog {
public:
  static constexpr int kCount = 640;

  NewsCatalog();
  const std::vector<NewsArticle>& articles() const { return articles_; }
  const NewsArticle* find(int id) const;
  const std::vector<Advert>& adverts() const { return adverts_; }
  std::vector<std::string> paragraphs(int id) const;

private:
  std::vector<NewsArticle> articles_;
  std::vector<Advert> adverts_;
};

}  // namespace localservice
