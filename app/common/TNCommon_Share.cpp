#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "base/Log.h"
#include "common/AGViewDelegate.h"
#include "common/SharePictureFetch.h"
#include "common/TNCommon.h"
#include "kit/ShareKit.h"
#include "model/ItemModel/UserAccount.h"
#include "root/TNAppDelegate.h"

namespace {

constexpr const char* kPictureName = "shareIconImg";
constexpr const char* kPictureType = "png";
constexpr int kAuthViewStyle = 1;

// The targets up to the first 0.
kit::ShareList shareListOf(std::initializer_list<int> shareType) {
  kit::ShareList list;
  for (int type : shareType) {
    if (type == 0) break;
    kit::ShareList one = kit::ShareKit::getShareListWithType(static_cast<kit::ShareType>(type));
    list.insert(list.end(), one.begin(), one.end());
  }
  return list;
}

void logResult(kit::ShareType, kit::ShareState state, const kit::ShareStatusInfo&, const kit::ShareError& error, bool) {
  if (state == kit::ShareState::Success) base::log("分享成功");
  else if (state == kit::ShareState::Fail)
    base::log("分享失败,错误码:{},错误描述:{}", error.errorCode, error.errorDescription);
}

}  // namespace

// In order: the targets, the share address, the picture, then (when the fetch has ended) the
// content, the options and the sheet. The picture is fetched off the main thread under the
// progress overlay (SharePictureFetch), and it is this share's alone: the file of an earlier
// share is removed first, so a picture that cannot be fetched or saved leaves the share
// without one instead of attaching the earlier article's.

void TNCommon::showShareMainViewWithContent(const std::string& content, const std::string& title,
                                            const std::string& Image, const std::string& url,
                                            const std::string& description, std::initializer_list<int> shareType) {
  std::shared_ptr<TNAppDelegate> app = TNAppDelegate::shareApplication();
  kit::ShareList shareList = shareListOf(shareType);
  // No service answer fills region_id: while it is empty the parameter goes out with no value.
  const std::string shareUrl = fmt::format("{}&region_id={}", url, UserAccount::instance()->region_id().value_or(""));

  const std::string picturePath = getImagePath(kPictureName, kPictureType);
  std::error_code ec;
  std::filesystem::remove(picturePath, ec);
  const bool staleGone = !std::filesystem::exists(picturePath, ec);
  if (!staleGone) base::log("share picture of an earlier share could not be removed: {}", picturePath);

  std::weak_ptr<AGViewDelegate> viewDelegate = app ? app->viewDelegate() : nullptr;
  SharePictureFetch::start(Image, [=](gfx::ImagePtr picture) {
    kit::ShareAttachmentPtr attachment;
    if (picture && staleGone) {
      saveImage(picture, kPictureName, kPictureType);
      std::error_code missing;
      if (std::filesystem::exists(picturePath, missing)) attachment = kit::ShareKit::imageWithPath(picturePath);
    }
    kit::ShareContent shareContent = kit::ShareKit::content(content, "", attachment, title, shareUrl, description,
                                                            kit::kShareMediaTypeNews);
    kit::AuthOptions options = kit::ShareKit::authOptions(true, true, kAuthViewStyle, {}, viewDelegate);
    kit::ShareKit::showShareActionSheet(kit::ShareKit::container(), shareList, shareContent, true, options, logResult);
  });
}
