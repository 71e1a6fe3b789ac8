#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

// The application's shared helper operations, all static. Each group lives in its own source
// file (TNCommon_Image.cpp, ...); further groups add their declarations here.
class TNCommon {
public:
  TNCommon() = delete;

  // --- Picture files in the documents folder (TNCommon_Image.cpp) ---
  // Writes `image` to <documents>/<fileName>.png for the type "png", or at JPEG quality 1.0 to
  // <documents>/<fileName>.jpg for "jpg" and "jpeg" (types compared without case). Any other type
  // only logs "文件后缀不认识". An existing file is replaced atomically; write errors are ignored.
  static void saveImage(const gfx::ImagePtr& image, const std::string& fileName, const std::string& type);
  // <documents>/<fileName>.<type>, the type as given (no change of case); existence not checked.
  static std::string getImagePath(const std::string& fileName, const std::string& type);

  // --- Colours, text measuring and integer reading (TNCommon.cpp) ---
  // Red in bits 16..23, green in 8..15, blue in 0..7; higher bits are ignored.
  static gfx::Color colorWithHexValue(uint32_t value, float alpha);
  // Height that `text` needs in `font` when wrapped at character boundaries within `width`,
  // measured against a 1000-point maximum. 0 for an absent text (JSON null or missing).
  static float getLabelHeight(const std::optional<std::string>& text, float width, const gfx::Font& font);
  // The integer reading of a text as the platform's intValue does it: leading white space, an
  // optional sign, then decimal digits up to the first other character; 0 when there are no
  // digits or no text; values beyond the 32-bit range saturate.
  static int intValue(const std::optional<std::string>& text);

  // --- View factories (TNCommon_Factories.cpp) ---
  // Custom button: background picture of that name for the normal state (none when absent),
  // tag, title, title font and colour (left as they are when absent); `action` runs on a touch
  // that ends inside (the platform's target and selector).
  static std::shared_ptr<ui::Button> addButton(gfx::Rect frame, const std::optional<std::string>& title,
                                               const std::optional<std::string>& backGround, int tag,
                                               std::function<void()> action, const std::optional<gfx::Font>& font,
                                               const std::optional<gfx::Color>& textColor);
  static std::shared_ptr<ui::View> addBackView(gfx::Rect frame, gfx::Color backColor);
  static std::shared_ptr<ui::ImageView> addImageView(gfx::Rect frame, const std::string& imageName);
  // Label with any number of lines, clear background, `color` as its text colour.
  static std::shared_ptr<ui::Label> addLabel(gfx::Rect frame, const std::optional<std::string>& title, gfx::Color color,
                                             const gfx::Font& font);

  // --- Sharing (TNCommon_Share.cpp) ---
  // Composes a share of a page and shows the sharing kit's sheet. `shareType` lists the targets
  // in the sheet's order and ends at the first 0 (a first 0 gives an empty list): {22, 23, 0}.
  static void showShareMainViewWithContent(const std::string& content, const std::string& title,
                                           const std::string& Image, const std::string& url,
                                           const std::string& description, std::initializer_list<int> shareType);
};
