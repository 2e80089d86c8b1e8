// The game's music through Web Audio: each track decoded once (pack.js) and
// played from its buffer, looped sample for sample so the seam has no gap.
// Browsers start sound only after a gesture: until the first key or tap,
// the track the game asks for waits. A track change fades the old one out
// before the new one rises (MUSIC_FADE_MS each); M mutes and unmutes through
// the same ramp, as on the desktop, so neither clicks; a held page
// suspends it all. The system may stop the sound on its own (a phone call,
// another app taking the audio: WebKit's 'interrupted', or 'suspended'):
// the next key, tap or return to the page starts it again.
import { report } from './report.js';
import { MUSIC_FADE_MS } from './shared_constants.js';

const FADE_SECONDS = MUSIC_FADE_MS / 1000;

// tracks: path -> AudioBuffer or Error (see pack.js); files: the pack's paths.
export function makeSound(tracks, files) {
  let audio = null; // the AudioContext, made at the first gesture
  let gestured = false;
  let master = null; // its gain: 0 while muted
  let muted = false;
  let enabled = true; // off while a debug replay runs
  let held = false;
  let wanted = null; // {path, loop}: the track the game asked for last
  let playing = null; // {path, source, gain, buffer}
  let fadeEnd = 0; // when the track faded out last falls silent (context time)

  // Moves a gain to `value` over the fade, from wherever it is now (a ramp
  // still under way included).
  function ramp(param, value, from) {
    param.cancelScheduledValues(from);
    param.setValueAtTime(param.value, from);
    param.linearRampToValueAtTime(value, from + FADE_SECONDS);
  }

  function fadeOut() {
    if (playing === null) return;
    const { source, gain } = playing;
    const now = audio.currentTime;
    ramp(gain.gain, 0, now);
    source.stop(now + FADE_SECONDS);
    fadeEnd = now + FADE_SECONDS;
    playing = null;
  }

  function startWanted() {
    if (audio === null || wanted === null) return;
    const buffer = tracks.get(wanted.path);
    if (!(buffer instanceof AudioBuffer)) {
      // Silence, as on the desktop; a track still on its way starts later.
      fadeOut();
      if (buffer instanceof Error) report(wanted.path, buffer.message);
      else if (!files.includes(wanted.path)) report(wanted.path, 'not in the pack');
      return;
    }
    const gain = audio.createGain();
    gain.connect(master);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = wanted.loop;
    source.connect(gain);
    fadeOut();
    const start = Math.max(audio.currentTime, fadeEnd);
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(1, start + FADE_SECONDS);
    source.start(start);
    playing = { path: wanted.path, source, gain, buffer };
    source.onended = () => {
      if (playing !== null && playing.source === source) playing = null;
    };
  }

  return {
    playMusic(path, loop) {
      if (!enabled) return;
      wanted = { path, loop };
      startWanted();
    },

    stopMusic() {
      if (!enabled) return;
      wanted = null;
      if (audio !== null) fadeOut();
    },

    // A track has been decoded: it starts if the game is waiting for it.
    trackReady(path) {
      if (enabled && wanted !== null && wanted.path === path && (playing === null || playing.path !== path)) {
        startWanted();
      }
    },

    // The first key press or tap lets sound start. True for that first one;
    // a later one starts again what the system stopped.
    gesture() {
      if (gestured) {
        if (audio !== null && !held && audio.state !== 'running' && audio.state !== 'closed') {
          audio.resume().catch(() => {});
        }
        return false;
      }
      gestured = true;
      try {
        audio = new AudioContext();
      } catch (error) {
        report('AudioContext', 'this browser plays no sound');
        return true;
      }
      master = audio.createGain();
      master.gain.value = muted ? 0 : 1;
      master.connect(audio.destination);
      if (held) audio.suspend();
      startWanted();
      return true;
    },

    hold(on) {
      held = on;
      if (audio === null) return;
      if (on) audio.suspend();
      else audio.resume();
    },

    toggleMute() {
      muted = !muted;
      if (master !== null) ramp(master.gain, muted ? 0 : 1, audio.currentTime);
    },

    // Off: the music stops and the game's calls are ignored.
    setEnabled(on) {
      if (!on && audio !== null) fadeOut();
      enabled = on;
    },

    // For the debug hooks.
    state() {
      return {
        context: audio ? audio.state : 'none',
        track: playing ? playing.path : null,
        playing: playing !== null && audio.state === 'running',
        muted,
        loop: playing ? playing.source.loop : false,
        bufferDuration: playing ? playing.buffer.duration : 0,
      };
    },
  };
}
