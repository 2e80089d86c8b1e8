// olvend-assetgen: paints Olvend's pictures and composes its two music loops.
//
//   olvend-assetgen OUTDIR                 write OUTDIR/img/..., img@2x/..., img@3x/... and mp3/...
//   olvend-assetgen OUTDIR --check         also re-read every picture and report text contrast
//   olvend-assetgen OUTDIR --preview DIR   also write composites with the game's texts and sprites
//   olvend-assetgen OUTDIR --no-music      pictures only (music needs the lame encoder)
//   olvend-assetgen OUTDIR --icon FILE     also write the desktop icon (256x256 PNG)
//
// Everything is computed from fixed seeds, so repeated runs give the same files.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "assets.hpp"
#include "language/phrases.h"
#include "language/translation.h"

namespace fs = std::filesystem;

namespace {

// Copies row by row because SDL may pad a surface's rows, so its pitch can exceed w * 4, while an
// Image packs its rows tightly. RGBA32 names the byte order in memory (R, G, B, A) on either
// endianness, which lets the bytes go over unchanged. The caller owns the returned surface and
// must free it.
SDL_Surface* toSurface(const Image& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < img.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, &img.rgba[size_t(y) * img.w * 4],
                    size_t(img.w) * 4);
    return s;
}

// The reverse of toSurface: converts to RGBA32 first, so that each pixel is four bytes whatever
// the source format, then packs the rows without their padding. Only the converted copy is freed
// here; src stays with the caller.
Image fromSurface(SDL_Surface* src) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    Image img{s->w, s->h, std::vector<uint8_t>(size_t(s->w) * s->h * 4)};
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.rgba[size_t(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return img;
}

// The extension picks the encoder: exactly ".jpg" gives a JPEG, anything else a PNG. The target
// folder must exist already, as none is made here. A failed write is reported and returned as
// false, so that main can go on with the remaining files and still end with an error code.
bool save(const Image& img, const fs::path& path) {
    SDL_Surface* s = toSurface(img);
    int rc;
    std::string ext = path.extension().string();
    if (ext == ".jpg") {
        // JPEG has no alpha; drop it explicitly so the encoder sees plain RGB.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        rc = IMG_SaveJPG(rgb, path.string().c_str(), 94);
        SDL_FreeSurface(rgb);
    } else {
        rc = IMG_SavePNG(s, path.string().c_str());
    }
    SDL_FreeSurface(s);
    if (rc != 0) std::fprintf(stderr, "olvend-assetgen: cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
    return rc == 0;
}

// ------------------------------------------------------------ contrast check
double worstContrast(const Image& img, const TextUse& t, const Col& c) {
    // Colour channels run from 0 to 1 in Col but from 0 to 255 in the picture, so the text colour
    // is brought to the pixels' scale before the two luminances are compared.
    double lt = luminance(std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255));
    // Starts above any real contrast, which ends at 21:1. A text without cells therefore returns
    // 1e9 and passes the check.
    double worst = 1e9;
    for (const Cell& cell : textCells(t))
        for (int y = cell.y0; y < cell.y1; ++y)
            for (int x = cell.x0; x < cell.x1; ++x) {
                // Cells index the pixels directly, so they must lie inside the picture and be
                // measured in its own pixels; checkFile is given the img/ files, which have
                // density 1.
                const uint8_t* p = &img.rgba[(size_t(y) * img.w + x) * 4];
                worst = std::min(worst, contrast(lt, luminance(p[0], p[1], p[2])));
            }
    return worst;
}

// Measures the file as written, not the image in memory, so the changes JPEG compression makes to
// the background count too. Returns false if the file can't be read or if one text colour falls
// below the limit over one of its cells.
bool checkFile(const fs::path& path, const std::string& name) {
    SDL_Surface* s = IMG_Load(path.string().c_str());
    if (!s) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    Image img = fromSurface(s);
    SDL_FreeSurface(s);
    bool ok = true;
    std::map<std::string, double> worstPerColour;
    for (const TextUse& t : textsFor(name))
        for (const Col& c : t.colours) {
            double w = worstContrast(img, t, c);
            // The rounded colour serves as the map key, so texts that share a colour share one
            // line of the report. The longest key, "(255,255,255)", takes 13 characters and its
            // terminator.
            char key[32];
            std::snprintf(key, sizeof key, "(%d,%d,%d)", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                          int(std::lround(c.b * 255)));
            auto it = worstPerColour.find(key);
            if (it == worstPerColour.end() || w < it->second) worstPerColour[key] = w;
            // WCAG asks for at least 3:1 for large text. The worst single pixel decides, not the
            // average over the cells.
            if (w < 3.0) {
                ok = false;
                std::printf("  LOW %.2f  %s at (%d,%d) %s\n", w, name.c_str(), t.x, t.y, key);
            }
        }
    std::printf("%-14s", name.c_str());
    for (auto& [k, v] : worstPerColour) std::printf("  %s min %.2f", k.c_str(), v);
    std::printf("%s\n", ok ? "" : "  <-- below 3:1");
    return ok;
}

// ------------------------------------------------------------ previews
void blitImage(SDL_Surface* dst, const Image& img, int x, int y, bool mirror) {
    SDL_Surface* s = toSurface(img);
    if (mirror) {
        // Mirrors into a second surface, since swapping in place would overwrite pixels still to
        // be read. With a width of 50, column 0 takes column 49 and column 49 takes column 0.
        SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int yy = 0; yy < img.h; ++yy)
            for (int xx = 0; xx < img.w; ++xx)
                std::memcpy(static_cast<uint8_t*>(m->pixels) + yy * m->pitch + xx * 4,
                            static_cast<uint8_t*>(s->pixels) + yy * s->pitch + (img.w - 1 - xx) * 4, 4);
        SDL_FreeSurface(s);
        s = m;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    // SDL uses only x and y of this rectangle for the position, and writes the clipped area back
    // into it.
    SDL_Rect r{x, y, img.w, img.h};
    SDL_BlitSurface(s, nullptr, dst, &r);
    SDL_FreeSurface(s);
}

void drawText(SDL_Surface* dst, TTF_Font* font, const TextUse& t, const Col& c) {
    if (!font) return;
    SDL_Color col{Uint8(std::lround(c.r * 255)), Uint8(std::lround(c.g * 255)), Uint8(std::lround(c.b * 255)), 255};
    int y = t.y;
    size_t start = 0;
    // Splits at newlines. "A\nB" gives "A" from 0, then start = 2 gives "B", where no further
    // newline ends the loop. The <= lets a text that ends in a newline run one last, empty round.
    while (start <= t.text.size()) {
        size_t nl = t.text.find('\n', start);
        std::string line = t.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // SDL_ttf renders nothing for an empty string, so blank lines are skipped here, but y
        // still moves on below and the gap stays.
        if (!line.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), col);
            if (s) {
                SDL_Rect r{t.x, y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, dst, &r);
                SDL_FreeSurface(s);
            }
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
        y += 29;
    }
}

// Works from the finished files in out/img, so it must run after main has saved them.
void writePreviews(const fs::path& out, const fs::path& dir) {
    fs::create_directories(dir);
    // The font may be missing: drawText then returns at once, the previews come out without words,
    // and the close at the end is guarded.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 28);
    auto load = [&](const std::string& name) {
        SDL_Surface* s = IMG_Load((out / "img" / name).string().c_str());
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        return c;
    };
    // Each background with its texts (first colour of every line, lines of one page only).
    for (const char* name :
         {"Title 1.jpg", "Title 2.jpg", "Title 3.jpg", "howtoplay.png", "clear1.jpg", "clear2.jpg", "clear3.jpg"}) {
        SDL_Surface* s = load(name);
        auto texts = textsFor(name);
        std::string n = name;
        for (size_t i = 0; i < texts.size(); ++i) {
            bool multiPage = n.rfind("clear", 0) == 0;
            // The clear pictures show a single text each: the second entry for clear1.jpg, the
            // first for the other two.
            if (multiPage && i != (n == "clear1.jpg" ? 1u : 0u)) continue;
            if (n == "Title 1.jpg" && !((i == 0) || (i == 3) || (i == 5))) continue;  // cursor on the first entry
            drawText(s, font, texts[i], texts[i].colours[0]);
        }
        IMG_SavePNG(s, (dir / ("preview_" + n.substr(0, n.find('.')) + ".png")).string().c_str());
        SDL_FreeSurface(s);
    }
    // The room with the player at the spots where furniture stops him.
    auto sprite = [&](int n) {
        SDL_Surface* s = load("shuzinkou" + std::to_string(n) + ".png");
        Image i = fromSurface(s);
        SDL_FreeSurface(s);
        return i;
    };
    SDL_Surface* room = load("MAP.png");
    // The numbers are those main gives the files: 9 and 12 face up, 1 faces down, 5 and 8 face
    // right, and mirroring turns these last two to the left. Positions are the sprite's top left
    // corner. At y = 293 the feet (row 78) come to row 371, just in front of the desk, whose front
    // edge is row 364.
    blitImage(room, sprite(9), 375, 293, false);
    blitImage(room, sprite(5), 267, 250, true);
    blitImage(room, sprite(9), 375, 183, false);
    blitImage(room, sprite(9), 465, 199, false);
    blitImage(room, sprite(9), 273, 163, false);
    blitImage(room, sprite(5), 342, 260, false);
    blitImage(room, sprite(1), 411, 225 - 3, false);
    blitImage(room, sprite(8), 414, 250, true);
    blitImage(room, sprite(12), 270, 292, false);
    auto roomTexts = textsFor("MAP.png");
    drawText(room, font, roomTexts[0], roomTexts[0].colours[0]);
    IMG_SavePNG(room, (dir / "preview_room.png").string().c_str());
    SDL_FreeSurface(room);
    // Pause menu over the room.
    room = load("MAP.png");
    blitImage(room, sprite(1), 375, 320, false);
    for (size_t i = 0; i < roomTexts.size(); ++i) {
        const TextUse& t = roomTexts[i];
        if (t.y >= 180 && t.y <= 330) {
            bool selectedRow = t.y == 240;
            // Menu entries are told apart by position: x = 300 is used on the selected row, x =
            // 330 on the others. So on row 240 a text at x = 300 is drawn and one at 330 skipped,
            // while on row 270 it is the other way round. Row 180 keeps its text at x = 300.
            if (t.x == 300 && t.y != 180 && !selectedRow) continue;
            if (t.x == 330 && t.y != 330 && selectedRow) continue;
            drawText(room, font, t, t.colours[0]);
        }
        if (t.y == 480 && t.x == 50) drawText(room, font, t, t.colours[0]);
        if (t.x == 550 || t.x == 570 + 0) {
            if ((t.x == 550 && t.y == 480) || (t.x == 570 && t.y == 510)) drawText(room, font, t, t.colours[0]);
        }
    }
    IMG_SavePNG(room, (dir / "preview_pause.png").string().c_str());
    SDL_FreeSurface(room);
    // All nine sprites side by side, enlarged 3x on the floor colour.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 9 * 52 * 3, 82 * 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 150, 108, 70));
    int k = 0;
    for (int n : {1, 4, 2, 5, 8, 6, 9, 12, 10}) {
        // The sprite is laid on the floor colour at its own size first, so its soft edges are
        // blended before enlarging and the scaled copy is opaque.
        SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 50, 80, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(one, nullptr, SDL_MapRGB(one->format, 150, 108, 70));
        blitImage(one, sprite(n), 0, 0, false);
        // Each slot is 52 * 3 = 156 pixels wide and holds a sprite of 150, so the third one (k =
        // 2) starts at x = 312.
        SDL_Rect r{k * 52 * 3, 3, 150, 240};
        SDL_BlitScaled(one, nullptr, sheet, &r);
        SDL_FreeSurface(one);
        ++k;
    }
    IMG_SavePNG(sheet, (dir / "preview_sprites.png").string().c_str());
    SDL_FreeSurface(sheet);
    if (font) TTF_CloseFont(font);
}

}  // namespace

// Returns 2 for a wrong command line, 1 if start-up or any counted step failed, and 0 otherwise. A
// failed picture doesn't stop the run; ok gathers the results. The check and the previews read
// saved files, so they come after the painting.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [--check] [--preview DIR] [--no-music] [--icon FILE]\n", argv[0]);
        return 2;
    }
    fs::path out = argv[1];
    bool check = false, music = true;
    fs::path preview, icon;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--check"))
            check = true;
        else if (!std::strcmp(argv[i], "--no-music"))
            music = false;
        else if (!std::strcmp(argv[i], "--preview") && i + 1 < argc)
            preview = argv[++i];
        else if (!std::strcmp(argv[i], "--icon") && i + 1 < argc)
            icon = argv[++i];
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // SDL_Init(0) starts no subsystem: surfaces live in plain memory, so no display is needed.
    // SDL_ttf must be running before the first picture with text opens a font.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "olvend-assetgen: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    fs::create_directories(out / "mp3");
    bool ok = true;

    // Ties a file number to a pose. Numbers go in blocks of four per direction, with 3, 7 and 11
    // not written. There is no left-facing set; the previews mirror the right-facing one.
    struct SpriteFile {
        int number;
        PlayerDir dir;
        int phase;
    };
    for (int density : kDensities) {
        // img/ at the game's own pixels; img@2x/, img@3x/ beside it.
        const fs::path img = out / (density == 1 ? std::string("img") : "img@" + std::to_string(density) + "x");
        fs::create_directories(img);
        for (const SpriteFile& f : {SpriteFile{1, PlayerDir::Down, 0},
                                    {4, PlayerDir::Down, 1},
                                    {2, PlayerDir::Down, -1},
                                    {5, PlayerDir::Right, 0},
                                    {8, PlayerDir::Right, 1},
                                    {6, PlayerDir::Right, -1},
                                    {9, PlayerDir::Up, 0},
                                    {12, PlayerDir::Up, 1},
                                    {10, PlayerDir::Up, -1}})
            ok &= save(makePlayer(f.dir, f.phase, density), img / ("shuzinkou" + std::to_string(f.number) + ".png"));

        ok &= save(makeRoom(density), img / "MAP.png");
        ok &= save(makeTitle(density), img / "Title 1.jpg");
        ok &= save(makeTitleStudy(density), img / "Title 2.jpg");
        ok &= save(makeTitleLeave(density), img / "Title 3.jpg");
        // The how-to-play picture has words painted in it: once in Japanese,
        // and once per language, in img/CODE/, which the faces pick for its
        // players.
        const lang::Language& japanese = lang::kLanguages[lang::kJapanese];
        ok &= save(makeHowToPlay({lang::phrase::kHowToPlayHeading, japanese.font->file, japanese.font->index}, density),
                   img / "howtoplay.png");
        for (std::size_t i = 1; i < lang::kLanguageCount; ++i) {
            const lang::Language& language = lang::kLanguages[i];
            // The heading itself is the lookup key. Without a translation the Japanese words are
            // painted, still in the font of the language at hand.
            const char* heading = lang::find(static_cast<int>(i), "picture", lang::phrase::kHowToPlayHeading);
            if (heading == nullptr) heading = lang::phrase::kHowToPlayHeading;
            fs::create_directories(img / language.code);
            ok &= save(makeHowToPlay({heading, language.font->file, language.font->index}, density),
                       img / language.code / "howtoplay.png");
        }
        ok &= save(makeClearSleep(density), img / "clear1.jpg");
        ok &= save(makeClearSpring(density), img / "clear2.jpg");
        ok &= save(makeClearNight(density), img / "clear3.jpg");
    }

    if (music) {
        ok &= writeMusic((out / "mp3" / "title.mp3").string(), 0);
        ok &= writeMusic((out / "mp3" / "play.mp3").string(), 1);
    }
    if (check) {
        std::printf("worst WCAG contrast of each text colour over its cells:\n");
        for (const char* n : {"Title 1.jpg", "Title 2.jpg", "Title 3.jpg", "howtoplay.png", "clear1.jpg", "clear2.jpg",
                              "clear3.jpg", "MAP.png"})
            ok &= checkFile(out / "img" / n, n);
    }
    if (!preview.empty()) writePreviews(out, preview);
    if (!icon.empty()) {
        // A bare file name such as icon.png has an empty parent path, and then there is no folder
        // to make.
        if (icon.has_parent_path()) fs::create_directories(icon.parent_path());
        ok &= save(makeIcon(), icon);
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

// Display text uses the proportional cut of the font, other text the fixed-width one.
Mask textMask(const std::string& utf8, int px, bool display) {
    return textMaskIn(utf8, px,
                      display ? "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
                              : "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                      0);
}

// Renders one line of text and keeps only its coverage, from 0 to 1, so that the colour can be
// chosen later by a shader. If the font can't be opened or the text can't be rendered, the mask
// comes back without coverage data.
Mask textMaskIn(const std::string& utf8, int px, const std::string& fontFile, int fontIndex) {
    Mask m;
    TTF_Font* font = TTF_OpenFontIndex(fontFile.c_str(), px, fontIndex);
    if (!font) {
        std::fprintf(stderr, "olvend-assetgen: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
        return m;
    }
    // The white is arbitrary: blended rendering puts the glyph shapes into alpha, and only alpha
    // is read below.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!s) return m;
    SDL_Surface* r = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    m.w = r->w, m.h = r->h;
    m.cov.resize(size_t(m.w) * m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.cov[size_t(y) * m.w + x] = (static_cast<uint8_t*>(r->pixels))[y * r->pitch + x * 4 + 3] / 255.0f;
    SDL_FreeSurface(r);
    return m;
}

// Centres the mask on (cx, cy), given in canvas units, while the mask's cells are the canvas's
// finer samples. Text must therefore be rendered at its size times ss(). With ss() = 4, cx = 100
// and a mask 60 wide, the left edge falls on sample 400 - 30 = 370.
void paintMask(Canvas& c, const Mask& m, float cx, float cy, const Shader& sh) {
    int ox = static_cast<int>(std::lround(cx * c.ss() - m.w / 2.0f));
    int oy = static_cast<int>(std::lround(cy * c.ss() - m.h / 2.0f));
    c.mask(m.cov, m.w, m.h, ox, oy, sh);
}

// Returns a mask larger by pad on each side. Its centre stays put, so paintMask lays a blurred
// copy exactly behind the original when both get the same cx and cy. Each of the three passes
// spreads by radius, so a pad below 3 * radius cuts off the outermost part of the blur.
Mask blurMask(const Mask& m, int radius, int pad) {
    Mask o{m.w + 2 * pad, m.h + 2 * pad, {}};
    o.cov.assign(size_t(o.w) * o.h, 0.0f);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) o.cov[size_t(y + pad) * o.w + x + pad] = m.cov[size_t(y) * m.w + x];
    // Three box passes in each direction approximate a Gaussian.
    std::vector<float> tmp(o.cov.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < o.h; ++y) {
            // A running sum keeps the cost per cell independent of the radius: moving on one cell
            // adds the one entering the window and takes off the one leaving. With radius 1, going
            // from x = 3 to x = 4 adds cell 5 and drops cell 2. Cells outside count as zero, yet
            // the divisor stays 2 * radius + 1, so the blur fades towards the border.
            float acc = 0;
            for (int x = -radius; x <= radius; ++x) acc += (x >= 0 && x < o.w) ? o.cov[size_t(y) * o.w + x] : 0;
            for (int x = 0; x < o.w; ++x) {
                tmp[size_t(y) * o.w + x] = acc / (2 * radius + 1);
                int xa = x + radius + 1, xr = x - radius;
                acc += (xa < o.w ? o.cov[size_t(y) * o.w + xa] : 0) - (xr >= 0 ? o.cov[size_t(y) * o.w + xr] : 0);
            }
        }
        for (int x = 0; x < o.w; ++x) {
            // The same sum down the columns, reading tmp and writing back to o.cov, which leaves
            // the result where the next pass expects its input.
            float acc = 0;
            for (int y = -radius; y <= radius; ++y) acc += (y >= 0 && y < o.h) ? tmp[size_t(y) * o.w + x] : 0;
            for (int y = 0; y < o.h; ++y) {
                o.cov[size_t(y) * o.w + x] = acc / (2 * radius + 1);
                int ya = y + radius + 1, yr = y - radius;
                acc += (ya < o.h ? tmp[size_t(ya) * o.w + x] : 0) - (yr >= 0 ? tmp[size_t(yr) * o.w + x] : 0);
            }
        }
    }
    return o;
}
