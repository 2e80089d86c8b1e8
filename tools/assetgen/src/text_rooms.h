// Where the pictures keep room for the texts the game draws over them: the
// areas the painter calms for the lines (fitLuminance keeps their pixels in
// a brightness window the text colours read against), and the chalk
// pictures the how-to-play lines must stay clear of. Shared by the painter
// and by the test that draws every language's texts where the game draws
// them, so a room is written once. Plain data, no dependencies.
#pragma once

namespace olvend_art {

// A rectangle in the game's 800x600 pixels, right and bottom exclusive.
struct Rect {
    int x0, y0, x1, y1;
};

// The whole screen.
inline constexpr Rect kScreen{0, 0, 800, 600};

// Title 1.jpg: the menu panel inside its rim, and the part of it calmed, whose mid tone lets the selected
// (white) and the other (black) entries read alike.
inline constexpr Rect kTitleMenuPanel{300, 438, 506, 546};
inline constexpr Rect kTitleMenuCalm{318, 448, 492, 540};

// Title 2.jpg: the light panel of the closing lines (red and black), and
// the part of it calmed.
inline constexpr Rect kStudyPanel{334, 466, 672, 546};
inline constexpr Rect kStudyPanelCalm{348, 478, 660, 540};
// Title 3.jpg: the dark street in front, under the red and the white line:
// no paving joint is drawn in its corner, and the part under the lines is
// calmed.
inline constexpr Rect kLeaveStreetCorner{330, 462, 680, 556};
inline constexpr Rect kLeaveStreetCalm{344, 474, 664, 544};

// MAP.png, the pause menu over the room: its heading, its entries (left of
// the bed, whose pillow is white) and its note below them.
inline constexpr Rect kPauseHeadingCalm{300, 180, 385, 210};
inline constexpr Rect kPauseEntriesCalm{300, 210, 472, 330};
inline constexpr Rect kPauseNoteCalm{330, 330, 655, 360};
// MAP.png, the dark band along the bottom where messages and answers go.
inline constexpr Rect kMessageWindowCalm{48, 478, 782, 540};

// clear1.jpg: the moonlit wall right of the window, above the drifting z's
// over the sleeper; the Japanese line's band calmed.
inline constexpr Rect kSleepWall{196, 196, 780, 330};
inline constexpr Rect kSleepCalm{196, 196, 780, 232};
// clear2.jpg: the sky between the cherry trees, above the results board;
// no branch or blossom is painted in the keep-out around it.
inline constexpr Rect kSpringCalm{96, 196, 700, 262};
inline constexpr Rect kSpringKeepOut{92, 188, 712, 268};
// clear3.jpg: the night sky above the road, starless where the lines go.
inline constexpr Rect kNightCalm{196, 196, 690, 262};
inline constexpr Rect kNightStarless{190, 190, 690, 262};

// howtoplay.png: the chalkboard inside its frame, above the chalk tray, and
// the chalk pictures on it beside the lines.
inline constexpr Rect kChalkboard{14, 14, 786, 570};
inline constexpr Rect kUpKey{560, 86, 600, 126};
inline constexpr Rect kArrowKeysRow{514, 132, 646, 172};  // left, down, right
inline constexpr Rect kEnterKey{620, 238, 700, 294};
inline constexpr Rect kXKey{660, 338, 704, 382};
inline constexpr Rect kPadDoodle{470, 456, 700, 540};
inline constexpr Rect kChalkPictures[] = {kUpKey, kArrowKeysRow, kEnterKey, kXKey, kPadDoodle};

}  // namespace olvend_art
