// The lines the game draws over each picture, so the generator can keep the
// areas under them calm and verify the contrast of the finished files.
#include <cmath>
#include <tuple>

#include "assets.hpp"

namespace {
const Col kWhite = rgb(255, 255, 255);
const Col kBlack = rgb(0, 0, 0);
const Col kGray = rgb(128, 128, 128);
const Col kRed = rgb(200, 0, 0);
}  // namespace

// Matches on the exact file name, and a name not listed gives an empty list. Each TextUse carries
// its position, its string and the colour it is drawn in; entries may share a position, so their
// areas can overlap.
std::vector<TextUse> textsFor(const std::string& file) {
    std::vector<TextUse> t;
    if (file == "Title 1.jpg") {
        // Title menu: a selected entry is white at x 320, the others black at x 350.
        for (auto& [y, s] :
             std::vector<std::pair<int, std::string>>{{450, "プレイ"}, {480, "操作方法"}, {510, "ゲーム終了"}}) {
            // Either state can be on screen, so both are listed. For the three full-width
            // characters at y 450 the white cells span x 320 to 404 and the black ones 350 to 434,
            // so the picture from 350 to 404 lies under both colours.
            t.push_back({320, y, s, {kWhite}});
            t.push_back({350, y, s, {kBlack}});
        }
    } else if (file == "Title 2.jpg") {
        t.push_back({350, 480, "Thank you for playing!", {kRed}});
        t.push_back({350, 510, "ゲーム終了", {kBlack}});
    } else if (file == "Title 3.jpg") {
        t.push_back({350, 480, "Thank you for playing!", {kRed}});
        // Same positions as for Title 2.jpg, but this label is white where that one is black.
        t.push_back({350, 510, "ゲーム終了", {kWhite}});
    } else if (file == "howtoplay.png") {
        t.push_back({50, 100, "十字ボタンで移動だよ！", {kWhite}});
        // The line break makes two rows of cells, y 200 to 228 and 229 to 257, which end above the
        // next entry at 300.
        t.push_back({50, 200, "調べたい物の前でEnterキー押すと調べられるよ！\nリモコンならAボタン！", {kWhite}});
        t.push_back({50, 300, "Xキーでメニューを開けるよ！リモコンならBボタン！", {kWhite}});
        t.push_back({50, 400, "以上！説明終わり！", {kWhite}});
    } else if (file == "clear1.jpg") {
        t.push_back({290, 200, "今日は寝ることにした。", {kBlack}});
        // Twenty full-width characters of 28 reach from x 200 to 760.
        t.push_back({200, 200, "明日もまた勉強漬けの「いつも」が始まる。", {kBlack}});
        t.push_back({200, 200, "終わりの見えない毎日が", {kBlack}});
        t.push_back({200, 200, "clear1 繰り返し", {kBlack}});
    } else if (file == "clear2.jpg") {
        t.push_back({100, 200, "あれから半年、めげずに勉強し続けたおかげで\n僕は第一志望の大学に合格した！", {kBlack}});
        t.push_back({100, 200, "確かに勉強はやらなくても生きてはいける。", {kBlack}});
        t.push_back({100, 200, "やらなくてもいい。\nけどやった方が道は広がるんじゃないか", {kBlack}});
        t.push_back({100, 200, "希望を胸に僕は新たな世界へと一歩踏み出す。", {kBlack}});
        t.push_back({100, 200, "     clear2 やらなくてもいい", {kBlack}});
    } else if (file == "clear3.jpg") {
        t.push_back({200, 200, "受験をやめることにした僕は\n半ば勘当される形で家を出た。", {kWhite}});
        t.push_back({200, 200, "今はバイトで食いつなぎながら\nミュージシャンとして活動している。", {kWhite}});
        t.push_back({200, 200, "勉強なんかやらなくても\nこうしてやりたいことをできている。", {kWhite}});
        t.push_back({200, 200, "clear3 やらなくてもいい...けど", {kWhite}});
    } else if (file == "MAP.png") {
        // Room messages and prompts along the bottom.
        t.push_back({100, 480, "僕は北見　歩。\n半年後に受験を控えた受験生なんだけど...", {kWhite}});
        t.push_back({100, 480, "教材が並んでいる、今は勉強したくないや。", {kWhite}});
        t.push_back({100, 480, "いつまでこんな生活を続けるんだろう", {kWhite}});
        t.push_back({100, 480, "...やっぱり、勉強しないとな", {kWhite}});
        t.push_back({100, 480, "あまり面白い番組はやってないな。", {kWhite}});
        t.push_back({100, 480, "最近は制服しか着てない。", {kWhite}});
        t.push_back({100, 480, "今日はもう寝ようか。", {kWhite}});
        t.push_back({50, 480, "もう限界なんだ、僕には無理なんだ\n受験生活なんてやめてしまいたい", {kWhite}});
        t.push_back({100, 480, "外に出たいってわけでもない。", {kWhite}});
        for (auto& [x, a, b] : std::vector<std::tuple<int, std::string, std::string>>{
                 {600, "する", "したくない"}, {500, "はい", "いいえ"}, {550, "やめる", "やめない"}}) {
            t.push_back({x, 480, a, {kWhite}});
            t.push_back({x, 510, b, {kWhite}});
            // The grey copy sits 20 further right, so the first pair covers its answers from x 600
            // in white and from 620 in grey.
            t.push_back({x + 20, 480, a, {kGray}});
            t.push_back({x + 20, 510, b, {kGray}});
        }
        // Pause menu over the room.
        t.push_back({300, 180, "ポーズ", {kWhite}});
        // The four rows land on y 210, 240, 270 and 300.
        int y = 210;
        for (const char* s : {"再開", "リスタート", "タイトルへ", "終了"}) {
            t.push_back({300, y, s, {kWhite}});
            t.push_back({330, y, s, {kBlack}});
            y += 30;
        }
        t.push_back({330, 330, "セーブ機能はないです...", {kWhite}});
    }
    return t;
}

// Walks the UTF-8 bytes with a pen position and returns one box per visible character, in screen
// units rather than image pixels.
std::vector<Cell> textCells(const TextUse& t) {
    std::vector<Cell> cells;
    int x = t.x, y = t.y;
    const std::string& s = t.text;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE3, which starts each kana, means 3 bytes. Stepping by
        // whole characters keeps i on a lead byte, so the text must be well-formed UTF-8.
        int len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        if (c == '\n') {
            x = t.x;
            // Cells are 28 high, so rows are one unit apart.
            y += 29;
        } else {
            int w = c < 0x80 ? 14 : 28;
            // Spaces give no cell but still advance x: the five leading spaces in the clear2 title
            // move its first letter from x 100 to 170. A cell crossing the right edge is cut
            // there.
            if (c != ' ' && x < kScreenW) cells.push_back({x, y, std::min(x + w, kScreenW), y + 28});
            x += w;
        }
        i += len;
    }
    return cells;
}

// Brings each pixel of the half-open rectangle towards the luminance range lmin to lmax, first by
// calculation in linear light, then by small steps on the stored bytes.
void fitLuminance(Image& img, int x0, int y0, int x1, int y1, double lmin, double lmax) {
    // Image pixels per screen unit, used for both axes: at density 2, x0 = 50 becomes column 100.
    const int density = img.w / kScreenW;
    x0 *= density, y0 *= density, x1 *= density, y1 *= density;
    for (int y = std::max(0, y0); y < std::min(img.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.w, x1); ++x) {
            // Four bytes per pixel; only the first three are written, so alpha stays as it was.
            uint8_t* p = &img.rgba[(size_t(y) * img.w + x) * 4];
            double lin[3] = {srgbToLinear(p[0] / 255.0), srgbToLinear(p[1] / 255.0), srgbToLinear(p[2] / 255.0)};
            double l = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
            // Pixels already in range keep their exact bytes.
            if (l >= lmin && l <= lmax) continue;
            if (l > lmax) {
                // Luminance is a weighted sum, so one common factor brings it to lmax and keeps
                // the channel ratios: 0.5 with lmax 0.25 halves each channel.
                for (double& v : lin) v *= lmax / l;
            } else {
                // Lift towards the target with grey so dark or saturated colours keep their hue.
                double add = (lmin - l);
                // The weights add up to 1, so adding 0.15 to each channel lifts luminance from
                // 0.05 to 0.20 unless a channel stops at 1.0.
                for (double& v : lin) v = std::min(1.0, v + add);
            }
            for (int k = 0; k < 3; ++k) {
                // Back from linear light to sRGB encoding before storing as bytes.
                double v = lin[k] <= 0.0031308 ? lin[k] * 12.92 : 1.055 * std::pow(lin[k], 1 / 2.4) - 0.055;
                p[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            }
            // Rounding can leave the pixel a hair outside; nudge by whole steps until it fits.
            for (int guard = 0; guard < 20; ++guard) {
                // Measured again from the rounded bytes, since those are what the file will hold.
                // The step limit ends the loop even if the range is too narrow for a step to land
                // in.
                double ll = luminance(p[0], p[1], p[2]);
                if (ll < lmin)
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255, p[k] + 1));
                else if (ll > lmax)
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::max(0, p[k] - 1));
                else
                    break;
            }
        }
}
