// Addresses on a page resolved against it as a browser resolves them (libcurl's URL API).

#include <gtest/gtest.h>

#include "net/UrlResolver.h"

namespace webview_test {
namespace {

// One reference and what it must resolve to against the page below.
struct AddressCase {
  const char* reference;
  const char* expected;   // nullptr: cannot be resolved
};

// The base has both a query and a fragment: relative paths drop both, a bare query replaces only
// the query, and a bare fragment or an empty reference keeps the query.
TEST(WebAddress, ResolvesAgainstThePage) {
  const std::string base = "http://news.example/app/a/page.php?id=3#top";
  const AddressCase cases[] = {
      {"other.html", "http://news.example/app/a/other.html"},
      {"./other.html", "http://news.example/app/a/other.html"},
      {"../b/c.html", "http://news.example/app/b/c.html"},
      {"../../../../x", "http://news.example/x"},
      {"/root.html", "http://news.example/root.html"},
      {"//cdn.example/p.jpg", "http://cdn.example/p.jpg"},
      {"?id=4", "http://news.example/app/a/page.php?id=4"},
      {"#part", "http://news.example/app/a/page.php?id=3#part"},
      {"#", "http://news.example/app/a/page.php?id=3#"},
      {"", "http://news.example/app/a/page.php?id=3"},
      {"  spaced.html\n", "http://news.example/app/a/spaced.html"},
      {"with space.html", "http://news.example/app/a/with%20space.html"},
      {"\xE4\xB8\xAD.html", "http://news.example/app/a/%E4%B8%AD.html"},
      {"HTTPS://Other.Example/P", "https://Other.Example/P"},
      {"file:///tmp/a.html", "file:///tmp/a.html"},
      {"tel:10086", "tel:10086"},
      {"mailto:a@b.example", "mailto:a@b.example"},
      {"javascript:void(0)", "javascript:void(0)"},
      {"http://[::1", nullptr},
  };
  // Each reference is resolved on its own against the same base; a failing case reports the
  // reference that caused it.
  for (const auto& c : cases) {
    auto resolved = net::resolveUrl(base, c.reference);
    if (c.expected) {
      ASSERT_TRUE(resolved) << c.reference;
      EXPECT_EQ(*resolved, c.expected) << c.reference;
    } else {
      // Printing value_or shows what came back when an address expected to be unresolvable
      // resolved anyway.
      EXPECT_FALSE(resolved) << c.reference << " -> " << resolved.value_or("");
    }
  }
}

// The scheme comes back lowercased with leading space ignored; a slash before the colon, or
// nothing before it, means there is no scheme.
TEST(WebAddress, SchemeOfAnAddress) {
  EXPECT_EQ(net::urlScheme("TEL:123"), "tel");
  EXPECT_EQ(net::urlScheme(" https://a"), "https");
  EXPECT_EQ(net::urlScheme("a/b:c"), "");
  EXPECT_EQ(net::urlScheme(":x"), "");
}

}  // namespace
}  // namespace webview_test
