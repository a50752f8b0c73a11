#pragma once
// The twelve-palace board (十二宫神煞): a 4 × 4 grid whose border cells are the twelve
// branches, each palace with the auspicious (red) and inauspicious (blue) stars the
// year branch puts there, the palace names, the current year (流年) and minor limit (小限)
// of a chosen age, and the red partner lines (三方四正) of a palace. A click on a star's
// name answers its explanation; a click elsewhere in a palace draws that palace's lines.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picture/Canvas.h"

namespace bazi::picture {

inline constexpr int kPalaceBoardWidth = 700;
inline constexpr int kPalaceBoardHeight = 489;
inline constexpr int kStars = 45;
inline constexpr int kFirstAuspiciousStar = 28;  // stars 0..27 inauspicious, 28..44 auspicious
inline constexpr int kStarExplanations = 8060;   // string resource of star 0
inline constexpr int kMaxStarsPerList = 10;
inline constexpr int kMaxPalaceAge = 150;

// The name of star n, [0, 44]; the branch (亥 0 .. 戌 11) it takes in a year of branch y.
std::string_view StarName(int n);
int StarBranch(int n, int yearBranch);
// The name of palace k, [0, 11] (k = 0 the life palace); a woman's chart has 妯娌 and 父母.
std::string_view PalaceName(int k, bool male);
// The board cell, [0, 11], of branch b: the top-left cell is 巳, going clockwise.
int CellOfBranch(int branch);

class PalaceBoard {
  public:
    struct Palace {
        std::vector<int> auspicious;  // star numbers in placing order
        std::vector<int> inauspicious;
        int branch = 0;
    };

    // The canvas size and the width and height of "字" in 9 point (measured on `canvas`).
    void Bind(Canvas& canvas, int width = kPalaceBoardWidth, int height = kPalaceBoardHeight);
    // The chart: the eleven words of the palace input (sex, the four pillars, the life
    // palace's branch, the birth year, …).
    void Load(const std::array<std::int16_t, 11>& input);

    // Fills the palaces for `age` and draws the board; false without drawing when the age
    // is outside [1, 150].
    bool Draw(Canvas& canvas, int age);
    // A click at (x, y) of the image: true with the star's explanation in `text`; false
    // after drawing the board with the clicked palace's partner lines, or false without
    // drawing for a point outside the palaces (the centre, outside the image, the margin
    // left of the first star).
    bool Hit(Canvas& canvas, int x, int y, std::string* text);

    const std::array<Palace, 12>& Palaces() const { return palaces_; }
    int YearBranch() const { return yearBranch_; }
    int MinorLimitBranch() const { return minorBranch_; }
    int LifeBranch() const { return life_; }
    // The top-left corner and the anchor on the centre block of a cell, [0, 11].
    Point CellCorner(int cell) const;
    Point Anchor(int cell) const;

  private:
    void Redraw(Canvas& canvas, int linesBranch);
    void DrawGrid(Canvas& canvas);
    void DrawCentre(Canvas& canvas);
    void DrawPalaces(Canvas& canvas);
    void DrawPartnerLines(Canvas& canvas, int branch);

    int w_ = kPalaceBoardWidth, h_ = kPalaceBoardHeight;
    int tw_ = 12, th_ = 12;
    int w4_ = 0, h4_ = 0, w2_ = 0, h2_ = 0;
    bool male_ = true;
    std::array<int, 4> pillars_{};
    int life_ = 0;
    int birthYear_ = 0;
    std::array<Palace, 12> palaces_{};
    int year_ = 0, age_ = 0, yearPillar_ = 0;
    int yearBranch_ = 0, minorBranch_ = 0;
};

}  // namespace bazi::picture
