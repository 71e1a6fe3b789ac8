#pragma once
// The request core's progress overlay over the application's window (reached through
// TNAppDelegate::shareApplication()). Main thread only; without a window both do nothing.
namespace TNRequestHud {

void show();     // one more overlay, animated
void hideAll();  // every overlay on the window, animated; harmless when none is left

}  // namespace TNRequestHud
