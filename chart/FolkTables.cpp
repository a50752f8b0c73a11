#include "chart/FolkTables.h"

#include <array>
#include <cstddef>

namespace bazi::chart {

namespace {

// One row per age from 18, the twelve lunar months from left to right.
constexpr std::array<std::string_view, 28> kPregnancyRows = {
    "女男女男男男男男男男男男", "男女男女女男男男男男女女", "女男女男男男男男男女男男",
    "男女女女女女女女女女女女", "女男男女男女女男女女女女", "男男女男男女男女男男男女",
    "男女男男女男男女女女女女", "女男男女女男女男男男男男", "男女男女女男女男女女女女",
    "女男女男女女男男男男女男", "男女男女女女男男男男女女", "女男女女男男男男男女女女",
    "男女女女女女女女女女男男", "男女男女女女女女女女女男", "男女男女女女女女女女女男",
    "女男女男女女女男女女女男", "男女男女女女女女女女男男", "男男女男女女女男女女男男",
    "女男男女男女女女男男男男", "男女男男女男女男女男女男", "女男女男男女男女男女男女",
    "男女男男男女女男女男女女", "女男女男女男男女男女男女", "男女男女男女男男女男女男",
    "女男女男女男女男男女男女", "男女男女男女男女男男男男", "男男女男男男女男女男女女",
    "女男男女女女男女男女男男",
};

constexpr std::string_view kSurnameText =
    "白赵张包鲍谢郑周蔡曹岑熊徐晁陈程褚朱楚崔戴邓许丁董窦薛杜段樊范方严阎冯曾傅高甘葛耿龚巩章顾"
    "关郭韩郝何贺洪胡华黄尤纪杨贾江姜蒋金孔赖姚郎叶雷游李云连梁廖林刘柳卢鲁陆吕罗余马毛梅俞苗倪"
    "牛潘庞彭袁岳戚齐祁钱乔秦邱任阮邵沈施石史宋苏孙汤唐陶田王万卫韦魏温吴伍肖萧";

// Every character of both texts takes three UTF-8 bytes.
constexpr std::size_t kCharBytes = 3;
static_assert(kSurnameText.size() == kSurnames * kCharBytes);

}  // namespace

std::optional<bool> PregnancyBoy(int age, int lunarMonth) {
    if (age < kPregnancyFirstAge || age > kPregnancyLastAge || lunarMonth < 1 || lunarMonth > 12)
        return std::nullopt;
    const std::string_view row = kPregnancyRows[static_cast<std::size_t>(age - kPregnancyFirstAge)];
    return row.substr(static_cast<std::size_t>(lunarMonth - 1) * kCharBytes, kCharBytes) == "男";
}

std::string_view SurnameOf(int k) {
    if (k < 1 || k > kSurnames) return {};
    return kSurnameText.substr(static_cast<std::size_t>(k - 1) * kCharBytes, kCharBytes);
}

std::vector<std::string_view> SurnameCard(int bit) {
    std::vector<std::string_view> card;
    if (bit < 0 || bit >= kSurnameCards) return card;
    for (int k = 1; k <= kSurnames; ++k)
        if (k & (1 << bit)) card.push_back(SurnameOf(k));
    return card;
}

}  // namespace bazi::chart
