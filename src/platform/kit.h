// The operations the game uses to reach the outside world: window, frame,
// images, text, colours, keyboard, pad and music. They carry the names and
// argument orders of the Windows game kit the game was first written for,
// so the game code reads the same; what stands behind them is ours (see
// platform/backend.h): a real SDL2 window, an offscreen SDL2 renderer, a
// recorder fed by a script of inputs, or the browser's page (the web face).
//
// No game file includes SDL; this header is the whole surface.
#pragma once

// Window and lifetime. Called by the frame loop (main/game_loop.cpp).
int ChangeWindowMode(int windowed);
int SetGraphMode(int width, int height, int colorBits, int refreshRate);
int SetMainWindowText(const char* caption);
int DxLib_Init();      // 0 when window and devices are ready; -1 on failure (reason on stderr)
int ProcessMessage();  // 0 while the window is open, -1 once it has been closed
int DxLib_End();

// Frame. Called by drawScreen.
inline constexpr int DX_SCREEN_BACK = -2;
int SetDrawScreen(int screen);
int ClearDrawScreen();
int ScreenFlip();  // shows the back buffer and paces the loop

// Images. A handle is >= 0, or -1 for a file that could not be loaded;
// drawing -1 draws nothing.
int LoadGraph(const char* path, int notUse3D = 0);
int DrawGraph(int x, int y, int handle, int transFlag);
int DrawTurnGraph(int x, int y, int handle, int transFlag);  // mirrored left to right

// Text and colour. (x, y) is the top-left of the first character cell; a \n
// starts a new line at x, 29 pixels lower.
int SetFontSize(int size);
int ChangeFontType(int fontType);
int DrawString(int x, int y, const char* text, unsigned color, unsigned edgeColor = 0);
int DrawFormatString(int x, int y, unsigned color, const char* format, ...) __attribute__((format(printf, 4, 5)));
// Not a kit operation: rasterises a text in the current font ahead of time,
// so that its first DrawString costs no more than any other. Draws nothing.
namespace platform {
void prepareText(const char* text, unsigned color);
}
// A colour code: 0xRRGGBB. Pure, so it may run during static initialisation.
constexpr unsigned GetColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xff) << 16) | (static_cast<unsigned>(green & 0xff) << 8) |
           static_cast<unsigned>(blue & 0xff);
}

// Input. Key codes are those of platform/keys.h.
int GetHitKeyStateAll(char keyStateBuf[256]);
int GetJoypadInputState(int inputType);  // first pad: 1; bits of platform/keys.h

// Music. playType 3 loops in the background.
inline constexpr int DX_PLAYTYPE_LOOP = 3;
int PlayMusic(const char* path, int playType);
int StopMusic();
