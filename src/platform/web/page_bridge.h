// The page's side of the web face, written in JavaScript (olvend_web.js,
// linked with --js-library): the canvas, the decoded pictures, the font,
// Web Audio and the page's own controls. The page fetches and decodes the
// pack, what the title needs before the game starts and the rest behind it;
// every call here returns at once.
#pragma once

extern "C" {

// Pictures: an id >= 0 for a picture the page decoded, or -1 after one
// line on the console naming the file (once a file).
int olvend_page_load_image(const char* path);
void olvend_page_draw_image(int id, int x, int y, int transparent, int mirrored);
// 1 while the frame just drawn shows a picture still on its way to the
// page: the loop holds, as on a hidden page, until it is in.
int olvend_page_waiting();
// Black over the whole picture; the canvas takes the page's current size
// when the frame is shown.
void olvend_page_clear();
// Each line of `text` (split at \n, 29 px apart) drawn character by
// character into fixed cells: `cell` pixels wide for full-width
// characters, half that for the others.
void olvend_page_draw_text(int x, int y, const char* text, unsigned color, int cell);
// Makes ready what drawing that text will need, so that its first drawing
// costs a frame no more than any other; draws nothing.
void olvend_page_prepare_text(const char* text, unsigned color, int cell);
// Paints the frame drawn last on the canvas: the page keeps the drawing
// calls of a frame. The game asks once an animation frame, and only when
// the frame is not the one on the canvas (WebOutput::show).
void olvend_page_show();
// 1 when a painting of the same calls as the last would differ from it:
// the canvas is to take another size, a picture has come in.
int olvend_page_stale();

// Music: a track decoded by the page, looped or played once; silence for a
// track the page could not fetch or decode.
void olvend_page_play_music(const char* path, int loop);
void olvend_page_stop_music();
// While held, frames stop and the music pauses (hidden page, lost focus).
void olvend_page_hold(int held);
// A key press or a tap: starts the sound if it has not started yet.
void olvend_page_gesture();
void olvend_page_toggle_mute();
void olvend_page_toggle_fullscreen();

// Shows (1) or hides (0) the on-screen pad.
void olvend_page_show_touch_pad(int shown);
// The loop has ended: the page shows its "ended" panel.
void olvend_page_ended();
// Whether drawing and sound reach the page (0 while a debug replay runs
// without sound).
void olvend_page_sound_enabled(int enabled);
}
