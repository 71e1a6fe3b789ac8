/*
 * Generates repeatable Chinese demo text from a 64-bit seed. Every generator copies the seed into
 * a local state, and pick advances that state with mix and uses it to choose a phrase from a fixed
 * bank. Headlines join four phrases and then add tails until a length target is near, and
 * paragraphs join picked sentences. timeText turns a minute count into a date and time string.
 */
#include "ChineseText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace localservice::text {

namespace {

constexpr std::array kPlaces = {"本市", "北京", "上海", "广州", "深圳", "杭州", "成都", "武汉", "南京", "西安", "重庆", "天津"};
constexpr std::array kSubjects = {"科技公司", "教育部门", "交通部门", "气象台", "研究团队", "高校学生", "社区居民",
                                  "足球队", "电影节", "博物馆", "图书馆", "农业合作社", "医院", "新能源车企"};
constexpr std::array kActions = {"发布", "推出", "宣布", "启动", "完成", "迎来", "举办", "调整", "公布", "升级"};
constexpr std::array kObjects = {"新一代手机", "春季招聘计划", "地铁新线路", "暴雨预警", "年度报告", "智能家居产品",
                                 "文化节活动", "免费体检服务", "夜间公交线路", "绿色出行方案", "科普讲座",
                                 "新版电子地图", "4G网络套餐", "iOS 7应用大赛"};
constexpr std::array kTails = {"市民反响热烈", "专家称意义重大", "预计下月正式实施", "吸引数万人参与",
                               "相关话题登上热搜", "业内人士解读背后原因", "网友纷纷点赞", "多项数据创下新高",
                               "详细安排请看这里", "记者现场直击", "未来三年还将持续投入", "周边商户也迎来客流"};
constexpr std::array kSentences = {
    "据了解，这项工作从去年秋天开始筹备，前后经过了十多轮讨论。",
    "现场不少市民表示，这样的变化让日常生活方便了许多。",
    "负责人介绍，下一步将根据各方反馈继续完善相关细节。",
    "记者注意到，活动当天天气晴好，现场秩序井然。",
    "有专家指出，类似的做法在其他城市已经取得了不错的效果。",
    "相关数据显示，参与人数比去年同期增长了近三成。",
    "一位参与者说：“我很早就关注这件事，今天终于等到了。”",
    "目前，相关部门已经开通咨询电话，方便大家了解详情。",
    "业内人士认为，这一变化将对整个行业产生长远影响。",
    "据悉，后续还有多场配套活动，时间安排将另行公布。",
};
constexpr std::array kComments = {"写得不错，支持一下！", "这个消息太及时了。", "希望越办越好。", "我家附近也有类似的变化。",
                                  "有没有更详细的报道？", "已经转发给朋友了。", "坐等后续。", "说得很有道理，赞一个。"};
constexpr std::array kSurnames = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
constexpr std::array kGivenNames = {"小明", "晓燕", "建国", "丽娜", "志强", "雨桐", "子涵", "浩然", "思琪", "一鸣"};

template <class A>
const char* pick(const A& bank, uint64_t& state) {
  // The state is advanced before each pick, so successive calls on one state draw from successive
  // mix outputs.
  state = mix(state);
  return bank[state % bank.size()];
}

}  // namespace

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

size_t codePoints(std::string_view utf8) {
  size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is the number of
  // code points in valid UTF-8; each Chinese character here is three bytes but counts once.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string headline(uint64_t seed, int lines) {
  // About 17 characters fit one line: aim at the middle of each line count's range.
  static constexpr size_t kTarget[] = {10, 26, 43};
  size_t target = kTarget[std::clamp(lines, 1, 3) - 1];
  uint64_t state = seed;
  std::string out = std::string(pick(kPlaces, state)) + pick(kSubjects, state) + pick(kActions, state) +
                    pick(kObjects, state);
  state = mix(state);
  size_t tail = state % kTails.size();  // consecutive tails: no phrase repeats within a headline
  // Adds a comma and a tail while the text is more than four code points short of the target, so
  // the result can pass the target by up to one tail; a base already within four of it gets no
  // tail.
  while (codePoints(out) + 4 < target) {
    out += "，";
    out += kTails[tail++ % kTails.size()];
  }
  return out;
}

std::vector<std::string> paragraphs(uint64_t seed) {
  uint64_t state = seed;
  std::vector<std::string> out;
  // Three to six paragraphs, counted from the seed directly. Each paragraph's two to four
  // sentences are counted from the current state, which the picks then advance.
  size_t count = 3 + mix(seed) % 4;
  for (size_t i = 0; i < count; ++i) {
    std::string paragraph;
    size_t sentences = 2 + (mix(state) % 3);
    for (size_t s = 0; s < sentences; ++s) paragraph += pick(kSentences, state);
    out.push_back(std::move(paragraph));
  }
  return out;
}

std::string commentText(uint64_t seed) {
  uint64_t state = seed;
  return pick(kComments, state);
}

std::string personName(uint64_t seed) {
  uint64_t state = seed;
  std::string name = pick(kSurnames, state);
  return name + pick(kGivenNames, state);
}

std::string timeText(int64_t minutesSince2014) {
  // Days to civil date (Howard Hinnant's algorithm), counted from 1970-01-01.
  constexpr int64_t kDaysTo2014 = 16071;
  // Negative minutes are treated as 0. Worked for 0: z = 735539, era = 5, doe = 5054, yoe = 13,
  // doy = 306, mp = 10, which gives day 1, month 1, year 2014, so "2014-01-01 00:00".
  int64_t minutes = std::max<int64_t>(0, minutesSince2014);
  int64_t z = kDaysTo2014 + minutes / 1440 + 719468;
  int64_t era = z / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t day = doy - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yoe + era * 400 + (month <= 2);
  int64_t minuteOfDay = minutes % 1440;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", year, month, day, minuteOfDay / 60, minuteOfDay % 60);
}

}  // namespace localservice::text
