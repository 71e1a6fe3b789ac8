#pragma once
// The share-view customiser handed to the sharing kit when a share sheet is shown. Created at
// launch and kept by the application delegate; its customisations come with the sharing work.

class AGViewDelegate {
public:
  AGViewDelegate() = default;
};
