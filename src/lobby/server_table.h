#pragma once
// The server choices: 0 lets the networking service pick the best region, 1 to 12 are fixed
// regions, 13 is single-player play in the service's offline mode.
#include <array>
#include <string_view>

namespace server_table {

struct Entry {
  std::string_view textKey;  // display name, through LangManager::getLang
  std::string_view region;   // the service's region token; empty: none fixed
};

constexpr int kBest = 0;
constexpr int kFirstRegion = 1;
constexpr int kLastRegion = 12;
constexpr int kSingle = 13;

constexpr std::array<Entry, 14> kEntries = {{
    {"server_best", ""},
    {"server_kor", "kr"},
    {"server_japan", "jp"},
    {"server_sasia", "asia"},
    {"server_europe", "eu"},
    {"server_east_us", "us"},
    {"server_west_us", "usw"},
    {"server_canada", "cae"},
    {"server_aus", "au"},
    {"server_samerica", "sa"},
    {"server_in", "@in"},  // the service spells India with the at sign
    {"server_rus", "ru"},
    {"server_ruse", "rue"},
    {"server_single", ""},
}};

constexpr bool IsChoice(int choice) { return choice >= kBest && choice <= kSingle; }

}  // namespace server_table
