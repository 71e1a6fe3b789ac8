/*
 * Points image and interface lookups at the images and interfaces subfolders of one resource
 * folder, the build's by default.
 */
#include "common/TNResources.h"

#include "BuildConfig.h"
#include "gfx/Image.h"
#include "ui/InterfaceLoader.h"

void TNResources::install() { install(config::kResourceDir); }

void TNResources::install(const std::string& resourceDir) {
  gfx::Image::setResourceDirectory(resourceDir + "/images");
  ui::InterfaceLoader::setDirectory(resourceDir + "/interfaces");
}
