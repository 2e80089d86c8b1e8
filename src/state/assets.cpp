/*
 * Ties each ImageId to its path on disk and, once loaded, to its handle: the same index works in
 * kImagePaths and assets.images, so drawing code needs only the enum. The colours are ready before
 * loadAssets runs; the handles are not.
 */
#include "state/assets.h"

#include "platform/kit.h"

// Positional: a path out of step with ImageId compiles and shows the wrong picture.
const char* const kImagePaths[ImageCount] = {
    "img/shuzinkou1.png", "img/shuzinkou2.png", "img/shuzinkou4.png",  "img/shuzinkou5.png",  "img/shuzinkou6.png",
    "img/shuzinkou8.png", "img/shuzinkou9.png", "img/shuzinkou10.png", "img/shuzinkou12.png", "img/Title 1.jpg",
    "img/Title 2.jpg",    "img/Title 3.jpg",    "img/clear1.jpg",      "img/clear2.jpg",      "img/clear3.jpg",
    "img/howtoplay.png",  "img/MAP.png",
};

// Entries stay grouped by stage, in PackStage order; 17 images plus two music files fill the 19
// places.
const PackFile kPackOrder[ImageCount + 2] = {
    {kImagePaths[TitleImage1], PackStage::Title},   {kImagePaths[MapImage], PackStage::Room},
    {kImagePaths[PlayerDown1], PackStage::Room},    {kImagePaths[PlayerDown2], PackStage::Room},
    {kImagePaths[PlayerDown4], PackStage::Room},    {kImagePaths[PlayerRight5], PackStage::Room},
    {kImagePaths[PlayerRight6], PackStage::Room},   {kImagePaths[PlayerRight8], PackStage::Room},
    {kImagePaths[PlayerUp9], PackStage::Room},      {kImagePaths[PlayerUp10], PackStage::Room},
    {kImagePaths[PlayerUp12], PackStage::Room},     {kImagePaths[HowToPlayImage], PackStage::Room},
    {kTitleMusic, PackStage::TitleMusic},           {kPlayMusic, PackStage::RoomMusic},
    {kImagePaths[TitleImage2], PackStage::Endings}, {kImagePaths[TitleImage3], PackStage::Endings},
    {kImagePaths[ClearImage1], PackStage::Endings}, {kImagePaths[ClearImage2], PackStage::Endings},
    {kImagePaths[ClearImage3], PackStage::Endings},
};

// Follows the member order of Assets: images, white, black, gray, red.
Assets assets = {
    {}, GetColor(255, 255, 255), GetColor(0, 0, 0), GetColor(128, 128, 128), GetColor(200, 0, 0),
};

void loadAssets() {
    for (int image = 0; image < ImageCount; ++image) {
        // A failed load keeps its -1 in its own slot, so later images don't shift.
        assets.images[image] = LoadGraph(kImagePaths[image], 0);
    }
}
