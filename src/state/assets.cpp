/*
 * Loads the images in ImageId order, so one ImageId indexes both the path table and the handles.
 */
#include "state/assets.h"

#include "platform/kit.h"

// The order must follow ImageId: two swapped paths would still compile but show the wrong
// pictures.
const char* const kImagePaths[ImageCount] = {
    "img/shuzinkou1.png", "img/shuzinkou2.png", "img/shuzinkou4.png",  "img/shuzinkou5.png",  "img/shuzinkou6.png",
    "img/shuzinkou8.png", "img/shuzinkou9.png", "img/shuzinkou10.png", "img/shuzinkou12.png", "img/Title 1.jpg",
    "img/Title 2.jpg",    "img/Title 3.jpg",    "img/clear1.jpg",      "img/clear2.jpg",      "img/clear3.jpg",
    "img/howtoplay.png",  "img/MAP.png",
};

// Handles are 0 until loadAssets runs.
Assets assets = {
    {}, GetColor(255, 255, 255), GetColor(0, 0, 0), GetColor(128, 128, 128), GetColor(200, 0, 0),
};

void loadAssets() {
    for (int image = 0; image < ImageCount; ++image) {
        assets.images[image] = LoadGraph(kImagePaths[image], 0);
    }
}
