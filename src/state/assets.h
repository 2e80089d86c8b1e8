// The files the game reads and the colours it draws text with.
#pragma once

#include <cstdint>

// Rows of the image table, in load order.
enum ImageId {
    PlayerDown1,     // "img/shuzinkou1.png": facing down, still pose
    PlayerDown2,     // "img/shuzinkou2.png": facing down, walk frames 24-31
    PlayerDown4,     // "img/shuzinkou4.png": facing down, walk frames 8-15
    PlayerRight5,    // "img/shuzinkou5.png": facing right (mirrored for left), still pose
    PlayerRight6,    // "img/shuzinkou6.png": facing right, walk frames 24-31
    PlayerRight8,    // "img/shuzinkou8.png": facing right, walk frames 8-15
    PlayerUp9,       // "img/shuzinkou9.png": facing up, still pose
    PlayerUp10,      // "img/shuzinkou10.png": facing up, walk frames 24-31
    PlayerUp12,      // "img/shuzinkou12.png": facing up, walk frames 8-15
    TitleImage1,     // "img/Title 1.jpg": background of Title
    TitleImage2,     // "img/Title 2.jpg": background of Title2
    TitleImage3,     // "img/Title 3.jpg": background of Title3
    ClearImage1,     // "img/clear1.jpg"
    ClearImage2,     // "img/clear2.jpg"
    ClearImage3,     // "img/clear3.jpg"
    HowToPlayImage,  // "img/howtoplay.png"
    MapImage,        // "img/MAP.png": the room backdrop
    ImageCount
};

// Paths exactly as stored on disk, relative to the current directory.
extern const char* const kImagePaths[ImageCount];

inline constexpr const char* kTitleMusic = "mp3/title.mp3";
inline constexpr const char* kPlayMusic = "mp3/play.mp3";

// When the player first meets each file of the pack, for a face that fetches
// the pack as the game goes (the browser's): all of a stage is asked for
// before the next stage's, and the game shows its title once the Title
// stage is in. The music comes after the pictures its screen leads to, as a
// screen can play without its music but not without its pictures.
enum class PackStage { Title, Room, TitleMusic, RoomMusic, Endings };
struct PackFile {
    const char* path;
    PackStage stage;
};
// Every picture of the image table and every piece of music, each once.
extern const PackFile kPackOrder[ImageCount + 2];

struct Assets {
    int images[ImageCount];  // LoadGraph handles; -1 where the file failed to load
    unsigned colorWhite;
    unsigned colorBlack;
    unsigned colorGray;
    unsigned colorRed;
};

// Filled by loadAssets at startup, read only afterwards. The colours are set
// during static initialisation, before the entry point runs.
extern Assets assets;

// Called by: startGame, after the kit is up. Loads every image in table order.
void loadAssets();
