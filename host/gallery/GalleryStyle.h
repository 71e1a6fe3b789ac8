/*
 * Declares the gallery's two shared colors and the factories for its styled buttons and labels;
 * labels default to 15-point regular text.
 */
#pragma once

// Small shared helpers of the gallery screens.

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"

namespace host::gallery {

inline const gfx::Color kBarColor = gfx::Color::fromHex(0x323337);
inline const gfx::Color kPageColor = gfx::Color::fromHex(0x1B1C20);

std::shared_ptr<ui::Button> makeButton(gfx::Rect frame, const std::string& title, std::function<void()> action);
std::shared_ptr<ui::Label> makeLabel(gfx::Rect frame, const std::string& text, float size = 15, bool bold = false);

}  // namespace host::gallery
