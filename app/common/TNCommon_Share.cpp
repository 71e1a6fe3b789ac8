#include "common/TNCommon.h"

#include "base/Log.h"

// Placeholder until the sharing kit's sheet lands: the call exists so that screens can make it.
void TNCommon::showShareMainViewWithContent(const std::string& content, const std::string& title,
                                            const std::string& Image, const std::string& url,
                                            const std::string& description, std::initializer_list<int> shareType) {
  base::log("share sheet not available yet: {}", title);
}
