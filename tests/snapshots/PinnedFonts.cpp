// Every test of this program draws text with the fonts of fonts.conf only: FONTCONFIG_FILE is
// set before the first test, so running the binary by hand pins them as ctest does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fontconfig/fontconfig.h>

#include "gfx/Font.h"
#include "gfx/Text.h"

namespace snapshots {
namespace {

class PinnedFontsEnvironment : public ::testing::Environment {
public:
  // Runs before any test. The last argument 1 overwrites a FONTCONFIG_FILE already set in the
  // environment.
  void SetUp() override { ::setenv("FONTCONFIG_FILE", TALUNO_SNAPSHOT_FONTS_CONF, 1); }
};

// Registered during static initialisation, so it takes effect before RUN_ALL_TESTS. googletest
// owns the environment object and deletes it.
[[maybe_unused]] const auto* const kPinnedFonts = ::testing::AddGlobalTestEnvironment(new PinnedFontsEnvironment);

// Gives an empty string when the pattern lacks the object. The characters belong to the pattern,
// so they are copied into the std::string before the pattern can be destroyed.
std::string stringOf(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, 0, &s) == FcResultMatch ? reinterpret_cast<const char*>(s) : "";
}

bool isPinnedFile(const std::string& file) {
  // rfind with position 0 is a prefix test. Any Liberation file in that folder qualifies, but only
  // the exact Micro Hei collection path does.
  return file.rfind("/usr/share/fonts/truetype/liberation2/Liberation", 0) == 0 ||
         file == "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

TEST(PinnedFonts, OnlyLiberationAndMicroHeiAreVisible) {
  // The toolkit loads its fonts first, so the configuration checked is the one it draws with.
  gfx::Size size = gfx::measureText("Hello 你好", gfx::Font::systemFont(17), {1000, 1000}, gfx::LineBreak::WordWrap);
  EXPECT_GT(size.width, 0);
  FcConfig* config = FcConfigGetCurrent();
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  ASSERT_TRUE(fonts);
  bool sans = false, microHei = false;
  for (int i = 0; i < fonts->nfont; ++i) {
    std::string file = stringOf(fonts->fonts[i], FC_FILE);
    // Checks every font fontconfig lists for the system set, not just the two expected families.
    EXPECT_TRUE(isPinnedFile(file)) << "a font outside fonts.conf is visible: " << file;
    sans = sans || stringOf(fonts->fonts[i], FC_FAMILY) == "Liberation Sans";
    microHei = microHei || stringOf(fonts->fonts[i], FC_FAMILY) == "WenQuanYi Micro Hei";
  }
  EXPECT_TRUE(sans);
  EXPECT_TRUE(microHei);
}

TEST(PinnedFonts, FamiliesResolveToPinnedFacesWithFixedRendering) {
  struct Case {
    const char* pattern;
    const char* file;
  };
  const Case cases[] = {
      {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
      {"Liberation Sans:bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
      {"Helvetica", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
      {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
  };
  FcConfig* config = FcConfigGetCurrent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Applies the configuration's substitutions and then the defaults before matching. Through
    // those, the Helvetica case is expected to land on Liberation Sans Regular.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(c.pattern));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    ASSERT_TRUE(match);
    EXPECT_EQ(stringOf(match, FC_FILE), c.file);
    // Starts from the opposite values, and the result of each lookup is checked, so the
    // expectations below rest on values the match really holds.
    FcBool hinting = FcTrue, antialias = FcFalse;
    EXPECT_EQ(FcPatternGetBool(match, FC_HINTING, 0, &hinting), FcResultMatch);
    EXPECT_EQ(FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias), FcResultMatch);
    EXPECT_FALSE(hinting);
    EXPECT_TRUE(antialias);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
}

}  // namespace
}  // namespace snapshots
