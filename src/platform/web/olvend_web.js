// The page's side of the web face (declared in page_bridge.h), linked with
// --js-library. Each function only turns the game's strings into
// JavaScript ones and hands over to the page (site/page.js), which keeps the
// canvas, the pictures, the font and the sound.
mergeInto(LibraryManager.library, {
  olvend_page_load_image: function (path) { return olvendPage.loadImage(UTF8ToString(path)); },
  olvend_page_draw_image: function (id, x, y, transparent, mirrored) {
    olvendPage.drawImage(id, x, y, transparent !== 0, mirrored !== 0);
  },
  olvend_page_clear: function () { olvendPage.clear(); },
  olvend_page_draw_text: function (x, y, text, color, cell) {
    olvendPage.drawText(x, y, UTF8ToString(text), color >>> 0, cell);
  },
  olvend_page_prepare_text: function (text, color, cell) {
    olvendPage.prepareText(UTF8ToString(text), color >>> 0, cell);
  },
  olvend_page_play_music: function (path, loop) { olvendPage.playMusic(UTF8ToString(path), loop !== 0); },
  olvend_page_stop_music: function () { olvendPage.stopMusic(); },
  olvend_page_hold: function (held) { olvendPage.hold(held !== 0); },
  olvend_page_gesture: function () { return olvendPage.gesture() ? 1 : 0; },
  olvend_page_toggle_mute: function () { olvendPage.toggleMute(); },
  olvend_page_toggle_fullscreen: function () { olvendPage.toggleFullscreen(); },
  olvend_page_touch_bits: function () { return olvendPage.touchBits(); },
  olvend_page_ended: function () { olvendPage.ended(); },
  olvend_page_sound_enabled: function (enabled) { olvendPage.soundEnabled(enabled !== 0); },
});
