/*
 * Computes the rectangles of the main window's frame controls for a client rectangle. The caption
 * controls are placed from the right edge or around the horizontal centre, so they follow the
 * window's width. The page containers all share one rectangle right of the tab strip and under the
 * caption bar.
 */
#include "app/shell/MainWindowLayout.h"

#include "app/shell/KeyboardDef.h"
#include "app/shell/MainWindowIds.h"

namespace MainWindowLayout {

namespace {

// With right 1280, the close button spans 1230–1260, minimize spans 1180–1210 and website spans
// 1130–1160.
constexpr int kButtonStep = 50;  // the caption buttons, right to left

}  // namespace

std::vector<ControlPlace> Frame(LumoUI::CRect client) {
  namespace Id = MainWindowId;
  const int right = client.right;
  const int bottom = client.bottom;
  // With a width of 1280, c is 640. The model caption spans 465–815, and the page caption ends at
  // 460, five pixels before it.
  const int c = right / 2;
  std::vector<ControlPlace> places = {
      {Id::kBackground, client},
      {Id::kEdgeLeft, {0, 0, 1, bottom}},
      {Id::kEdgeRight, {right - 1, 0, right, bottom}},
      {Id::kEdgeTop, {0, 0, right, 1}},
      {Id::kEdgeBottom, {0, bottom - 1, right, bottom}},
      {Id::kCaptionArea, {1, 1, right - 1, kCaptionBottom}},
      {Id::kCaptionPicture, {1, 1, right - 1, kCaptionBottom}},
      {Id::kLogo, {10, 9, 42, 41}},
      {Id::kPageIcon, {90, 9, 122, 41}},
      {Id::kPageCaption, {130, 10, c - 180, 40}},
      {Id::kModelCaption, {c - 175, 10, c + 175, 40}},
      {Id::kBattery, {right - 250, 15, right - 210, 35}},
      {Id::kConnectionPicture, {right - 200, 13, right - 176, 37}},
      {Id::kCloseButton, {right - 50, 20, right - 20, 50}},
      {Id::kMinimizeButton, {right - 50 - kButtonStep, 20, right - 20 - kButtonStep, 50}},
      {Id::kWebsiteButton, {right - 50 - 2 * kButtonStep, 20, right - 20 - 2 * kButtonStep, 50}},
      {Id::kTabStripArea, {1, kCaptionBottom, kStripWidth, bottom - 1}},
      {Id::kTabControl, {1, 60, kTabSize - 1, bottom - 10}},
  };
  // Container ids run from kFirstPage upward, one per page.
  for (int i = 0; i < KeyboardDef::kPageCount; ++i)
    places.push_back({Id::kFirstPage + i, {kPageLeft, kCaptionBottom, right - 1, bottom - 1}});
  return places;
}

TabSpan SettingsTab(LumoUI::CRect client) {
  // The tab is 70 pixels high and ends 36 above the bottom. With bottom 720 it spans 614–684.
  return {client.bottom - 106, client.bottom - 36};
}

}  // namespace MainWindowLayout
