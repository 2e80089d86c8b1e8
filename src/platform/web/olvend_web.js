// The page's side of the web face (declared in page_bridge.h), linked with
// --js-library. Each function only turns the game's strings into
// JavaScript ones and hands over to the page (site/page.js), which keeps the
// canvas, the pictures, the font and the sound. The page hands itself in as
// `page` when it makes the game (createOlvend({page, ...})): nothing here is
// global.
mergeInto(LibraryManager.library, {
  olvend_page_load_image: function (path) {
    return Module['page'].loadImage(UTF8ToString(path));
  },
  olvend_page_draw_image: function (id, x, y, transparent, mirrored) {
    Module['page'].drawImage(id, x, y, transparent !== 0, mirrored !== 0);
  },
  olvend_page_waiting: function () {
    return Module['page'].waiting() ? 1 : 0;
  },
  olvend_page_clear: function () {
    Module['page'].clear();
  },
  olvend_page_draw_text: function (x, y, text, color, cell) {
    Module['page'].drawText(x, y, UTF8ToString(text), color >>> 0, cell);
  },
  olvend_page_prepare_text: function (text, color, cell) {
    Module['page'].prepareText(UTF8ToString(text), color >>> 0, cell);
  },
  olvend_page_show: function () {
    Module['page'].show();
  },
  olvend_page_stale: function () {
    return Module['page'].stale() ? 1 : 0;
  },
  olvend_page_play_music: function (path, loop) {
    Module['page'].playMusic(UTF8ToString(path), loop !== 0);
  },
  olvend_page_stop_music: function () {
    Module['page'].stopMusic();
  },
  olvend_page_hold: function (held) {
    Module['page'].hold(held !== 0);
  },
  olvend_page_gesture: function () {
    Module['page'].gesture();
  },
  olvend_page_toggle_mute: function () {
    Module['page'].toggleMute();
  },
  olvend_page_toggle_fullscreen: function () {
    Module['page'].toggleFullscreen();
  },
  olvend_page_show_touch_pad: function (shown) {
    Module['page'].showTouchPad(shown !== 0);
  },
  olvend_page_ended: function () {
    Module['page'].ended();
  },
  olvend_page_sound_enabled: function (enabled) {
    Module['page'].soundEnabled(enabled !== 0);
  },
});
