#include "picture/PalaceBoard.h"

#include "picture/PictureText.h"
#include "resources/Strings.h"

namespace bazi::picture {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{0, 0, 255};

const char* const kStarNames[kStars] = {
    "岁破", "太岁", "白虎", "晦气", "贯索", "死符", "五鬼", "丧门", "暴败", "天狗", "病符", "桃花",
    "孤辰", "寡宿", "三刑", "六害", "劫煞", "亡神", "华盖", "灾煞", "豹尾", "披头", "大煞", "指背",
    "披麻", "卒暴", "囚狱", "阴煞", "将星", "天德", "紫微", "天喜", "驿马", "红鸾", "地解", "八座",
    "玉堂", "岁合", "月空", "月德", "福星", "天解", "龙德", "太阳", "太阴"};

const char* const kPalaceNames[12] = {"命宫", "财帛", "兄弟", "田宅", "子女", "奴仆",
                                      "夫妻", "疾厄", "迁移", "官禄", "福德", "相貌"};

constexpr int kCx[12] = {1, 1, 0, -1, -2, -2, -2, -2, -1, 0, 1, 1};
constexpr int kCy[12] = {-1, -2, -2, -2, -2, -1, 0, 1, 1, 1, 1, 0};
constexpr float kAx[12] = {1, 1, 0.5f, -0.5f, -1, -1, -1, -1, -0.5f, 0.5f, 1, 1};
constexpr float kAy[12] = {-0.5f, -1, -1, -1, -1, -0.5f, 0.5f, 1, 1, 1, 1, 0.5f};

// Group rules by y mod 4 (亥卯未, 申子辰, 巳酉丑, 寅午戌).
int ByGroup(int y, int g0, int g1, int g2, int g3) {
    const int g[4] = {g0, g1, g2, g3};
    return g[Mod(y, 4)];
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

std::string_view StarName(int n) {
    return n >= 0 && n < kStars ? kStarNames[n] : "";
}

int StarBranch(int n, int y) {
    static constexpr int kPunishment[12] = {0, 4, 11, 6, 1, 5, 9, 7, 2, 6, 10, 2};
    static constexpr int kBreak[3] = {10, 6, 2};
    int b = 0;
    switch (n) {
        case 0:
            b = kBreak[Mod(y, 3)];
            break;
        case 1:
            b = y;
            break;
        case 2:
            b = y + 8;
            break;
        case 3:
            b = y + 1;
            break;
        case 4:
            b = y + 3;
            break;
        case 5:
            b = y + 5;
            break;
        case 6:
            b = y + 4;
            break;
        case 7:
            b = y + 2;
            break;
        case 8:
            b = y + 7;
            break;
        case 9:
            b = y + 10;
            break;
        case 10:
            b = y + 11;
            break;
        case 11:
            b = ByGroup(y, 1, 10, 7, 4);
            break;
        case 12:
            b = (Mod(y, 12) / 3) * 3 + 3;
            break;
        case 13:
            b = (Mod(y, 12) / 3) * 3 + 11;
            break;
        case 14:
            b = kPunishment[Mod(y, 12)];
            break;
        case 15:
            b = 9 - y;
            break;
        case 16:
            b = ByGroup(y, 9, 6, 3, 0);
            break;
        case 17:
            b = ByGroup(y, 3, 0, 9, 6);
            break;
        case 18:
            b = ByGroup(y, 8, 5, 2, 11);
            break;
        case 19:
            b = ByGroup(y, 10, 7, 4, 1);
            break;
        case 20:
            b = ByGroup(y, 2, 11, 8, 5);
            break;
        case 21:
            b = 6 - y;
            break;
        case 22:
            b = y + 8;
            break;
        case 23:
            b = ByGroup(y, 0, 9, 6, 3);
            break;
        case 24:
            b = y + 9;
            break;
        case 25:
            b = y + 3;
            break;
        case 26:
            b = ByGroup(y, 10, 7, 4, 1);
            break;
        case 27:
            b = ByGroup(y, 5, 2, 11, 8);
            break;
        case 28:
            b = ByGroup(y, 4, 1, 10, 7);
            break;
        case 29:
            b = y + 9;
            break;
        case 30:
            b = y + 7;
            break;
        case 31:
            b = 11 - y;
            break;
        case 32:
            b = ByGroup(y, 6, 3, 0, 9);
            break;
        case 33:
            b = 5 - y;
            break;
        case 34:
            b = Mod(y + 1, 12) / 2 + 7;
            break;
        case 35:
            b = -y;
            break;
        case 36:
            b = 3 - y;
            break;
        case 37:
            b = 3 - y;
            break;
        case 38:
            b = y + 6;
            break;
        case 39:
            b = y + 5;
            break;
        case 40:
            b = y + 9;
            break;
        case 41:
            b = -y;
            break;
        case 42:
            b = y + 7;
            break;
        case 43:
            b = y + 1;
            break;
        case 44:
            b = y + 3;
            break;
        default:
            break;
    }
    return Mod(b, 12);
}

std::string_view PalaceName(int k, bool male) {
    if (k < 0 || k >= 12) return "";
    if (!male && k == 2) return "妯娌";
    if (!male && k == 3) return "父母";
    return kPalaceNames[k];
}

int CellOfBranch(int branch) {
    return Mod(10 - branch, 12);
}

void PalaceBoard::Bind(Canvas& canvas, int width, int height) {
    w_ = width;
    h_ = height;
    canvas.SetFontSize(9);
    canvas.SetFontBold(false);
    tw_ = canvas.TextWidth("字");
    th_ = canvas.TextHeight("字");
    w4_ = w_ / 4;
    h4_ = h_ / 4;
    w2_ = w_ / 2;
    h2_ = h_ / 2;
}

void PalaceBoard::Load(const std::array<std::int16_t, 11>& input) {
    male_ = (input[0] & 0xFF) != 0;
    for (std::size_t i = 0; i < 4; ++i) pillars_[i] = input[i + 1];
    life_ = Mod(input[5], 12);
    birthYear_ = input[6];
}

Point PalaceBoard::CellCorner(int cell) const {
    const std::size_t c = At(Mod(cell, 12));
    return {w2_ + kCx[c] * w4_, h2_ + kCy[c] * h4_};
}

Point PalaceBoard::Anchor(int cell) const {
    const std::size_t c = At(Mod(cell, 12));
    return {static_cast<int>(static_cast<float>(w2_) + kAx[c] * static_cast<float>(w4_)),
            static_cast<int>(static_cast<float>(h2_) + kAy[c] * static_cast<float>(h4_))};
}

bool PalaceBoard::Draw(Canvas& canvas, int age) {
    if (age < 1 || age > kMaxPalaceAge) return false;
    for (Palace& p : palaces_) p = Palace{};
    year_ = birthYear_ + age - 1;
    yearPillar_ = Mod(year_ + 897, 60);
    yearBranch_ = yearPillar_ % 12;
    age_ = year_ - birthYear_ + 1;
    const int yb = Mod(pillars_[0], 12);
    minorBranch_ = Mod(life_ - Mod(yearBranch_ - yb + 24, 12) + 24, 12);
    for (int k = 0; k < 12; ++k) palaces_[At(k)].branch = Mod(life_ - k + 24, 12);

    for (int n = 0; n < kStars; ++n) {
        const int b = StarBranch(n, yb);
        Palace& p = palaces_[At(Mod(life_ - b, 12))];
        std::vector<int>& list = n >= kFirstAuspiciousStar ? p.auspicious : p.inauspicious;
        if (static_cast<int>(list.size()) < kMaxStarsPerList) list.push_back(n);
    }
    Redraw(canvas, life_);
    return true;
}

void PalaceBoard::Redraw(Canvas& canvas, int linesBranch) {
    canvas.SetFontSize(9);
    canvas.SetFontBold(false);
    DrawGrid(canvas);
    DrawCentre(canvas);
    DrawPalaces(canvas);
    DrawPartnerLines(canvas, linesBranch);
}

void PalaceBoard::DrawGrid(Canvas& c) {
    FillAndFrame(c, w_, h_, kWhite);
    c.Line(0, h4_, w_, h4_);
    c.Line(0, 3 * h4_, w_, 3 * h4_);
    c.Line(0, 2 * h4_, w4_, 2 * h4_);
    c.Line(3 * w4_, 2 * h4_, w_, 2 * h4_);
    c.Line(w4_, 0, w4_, h_);
    c.Line(3 * w4_, 0, 3 * w4_, h_);
    c.Line(2 * w4_, 0, 2 * w4_, h4_);
    c.Line(2 * w4_, 3 * h4_, 2 * w4_, h_);
}

void PalaceBoard::DrawCentre(Canvas& c) {
    c.SetFontColour(kBlack);
    const int left = w2_ - w4_ + 2;
    const std::string title = "★十二宫位神煞图★";
    const int y1 = h2_ - h4_ + 4 * th_ + 2;
    c.Text(left + (2 * w4_ - c.TextWidth(title)) / 2, y1, title);
    std::string pillars = male_ ? "乾造：" : "坤造：";
    pillars += PairName(pillars_[0]) + " " + PairName(pillars_[1]);
    pillars += " " + PairName(pillars_[2]) + " " + PairName(pillars_[3]);
    const int y2 = y1 + th_ + 10;
    c.Text(left, y2, pillars);
    const int label = year_ <= 0 ? year_ - 1 : year_;
    const int y3 = y2 + th_ + 6;
    c.Text(left, y3, Format("流年：%s(%d年%d岁)", PairName(yearPillar_).c_str(), label, age_));
    c.Text(left, y3 + th_ + 6,
           Format("小限：%s", std::string(calendar::BranchName(minorBranch_)).c_str()));
}

void PalaceBoard::DrawPalaces(Canvas& c) {
    for (int k = 0; k < 12; ++k) {
        const Palace& p = palaces_[At(k)];
        const Point corner = CellCorner(CellOfBranch(p.branch));
        const int cx = corner.x;
        const int cy = corner.y;
        const int nameY = cy + h4_ - th_ - 2;
        c.SetFontColour(kBlack);
        c.Text(cx + 2, nameY, calendar::BranchName(p.branch));
        c.SetFontColour(k == 0 ? kRed : kGreen);
        c.Text(cx + (w4_ - 2 * tw_) / 2, nameY, PalaceName(k, male_));
        const int markY = cy + h4_ - 2 * th_ - 4;
        c.SetFontColour(kRed);
        if (p.branch == yearBranch_) c.Text(cx + tw_ + 2, markY, "流年");
        if (p.branch == minorBranch_) c.Text(cx + w4_ - 3 * tw_ - 2, markY, "小限");
        auto column = [&](const std::vector<int>& stars, int top, Rgb colour) {
            c.SetFontColour(colour);
            for (std::size_t i = 0; i < stars.size(); ++i) {
                int y = top;
                for (const std::string& ch : Characters(StarName(stars[i]))) {
                    c.Text(cx + 2 + static_cast<int>(i) * tw_, y, ch);
                    y += th_;
                }
            }
        };
        column(p.auspicious, cy + 2, kRed);
        column(p.inauspicious, cy + 2 * th_ + 4, kBlue);
    }
}

void PalaceBoard::DrawPartnerLines(Canvas& c, int branch) {
    const int c0 = CellOfBranch(branch);
    const Point a0 = Anchor(c0);
    const Point a1 = Anchor((c0 + 4) % 12);
    const Point a2 = Anchor((c0 + 6) % 12);
    const Point a3 = Anchor((c0 + 8) % 12);
    c.SetPenColour(kRed);
    c.Line(a0.x, a0.y, a2.x, a2.y);
    c.Polyline({a0, a1, a3, a0});
    c.SetPenColour(kBlack);
}

bool PalaceBoard::Hit(Canvas& canvas, int x, int y, std::string* text) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || w4_ <= 0 || h4_ <= 0) return false;
    if (x >= w2_ - w4_ && x < w2_ + w4_ && y >= h2_ - h4_ && y < h2_ + h4_) return false;
    const int col = x / w4_;
    const int row = y / h4_;
    if (col > 3 || row > 3) return false;  // the few pixels past the fourth cell
    int branch = 0;
    switch (col) {
        case 0:
            branch = 6 - row;
            break;
        case 1:
            branch = row == 0 ? 7 : 2;
            break;
        case 2:
            branch = row == 0 ? 8 : 1;
            break;
        default:
            branch = (row + 9) % 12;
            break;
    }
    const Point corner = CellCorner(CellOfBranch(branch));
    const int cx = corner.x;
    const int cy = corner.y;
    const Palace& p = palaces_[At(Mod(life_ - branch + 24, 12))];
    if (x >= cx + 2 && tw_ > 0) {
        const std::size_t slot = static_cast<std::size_t>((x - cx - 2) / tw_);
        const std::vector<int>* list = nullptr;
        if (y >= cy && y < cy + 2 * th_ + 2)
            list = &p.auspicious;
        else if (y >= cy + 2 * th_ + 2 && y < cy + 4 * th_ + 2)
            list = &p.inauspicious;
        if (list && slot < list->size()) {
            if (text)
                *text = std::string(resources::StringResource(kStarExplanations + (*list)[slot]));
            return true;
        }
    }
    Redraw(canvas, branch);
    return false;
}

}  // namespace bazi::picture
