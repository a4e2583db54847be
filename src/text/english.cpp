// English texts and bot names.
#include "text/texts.h"

namespace text {
namespace {

// Pairs each key with its text. japanese.cpp holds the same keys in the same order, so adding,
// renaming or removing one means editing both tables; the compiler checks neither that they match
// nor that a key stands only once. The numbers in placeholders choose the argument:
// game_another_death_zombie filled with Kai and Rex gives "Kai was infected by Rex". Streak keys
// run from t2 to t11, so a key built from a count has to stay in that range. Adjacent literals are
// joined as they stand, so the space that ends the first part of secret_on must stay.
constexpr Entry kTexts[] = {
    // Match phases and play.
    {"game_wait", "Game is waiting"},
    {"game_wait_ready", "Waiting for the next game"},
    {"game_ready", "Get ready"},
    {"game_start", "Start"},
    {"game_specter", "Watching"},
    {"game_specter2", "Watching\nJoin the next game"},
    {"game_join", "Join"},
    {"game_join_alret", "[FAED7D]{0} has joined the game"},
    {"game_restart_wait", "The game has ended\nwill restart"},
    {"game_timeover_human_win", "Time Over\n[6799FF]Survivor Team Victory"},
    {"game_human_win", "All zombies have been defeated\n[6799FF]Survivor Team Victory"},
    {"game_zombie_win", "[FFA7A7]Zombie Team Victory"},
    {"game_chatenter", "Enter a message"},
    {"game_no_player", "No other player, so wait again"},
    {"game_jump_zombie_need_hp", "don't have enough HP to jump"},
    {"game_60sec_limit", "60 seconds left"},
    {"game_zombie_speedup", "The zombies get faster"},
    {"another_action", "Doing something different"},
    {"game_info_human", "Survive by avoiding zombies"},
    {"game_info_zombie", "Find and infect survivors"},
    {"game_ready_info", "The zombies are drawn when the game starts\nGet ready to run"},
    {"item_full", "You can't carry any more items"},

    // Deaths, kill streaks and placings.
    {"game_death_?", "Sudden death"},
    {"game_death_self", "killed self"},
    {"game_death_zombie", "died by a {0}"},
    {"game_another_death_?", "{0} died suddenly"},
    {"game_another_death_self", "{0} is killed self"},
    {"game_another_death_zombie", "{0} was infected by {1}"},
    {"tuser", "[F29661]Zombie [FFFFFF] {0} "},
    {"t2", "[B2EBF4]Double infection!"},
    {"t3", "[6799FF]Triple infection!"},
    {"t4", "[86E57F]Quadra infection!"},
    {"t5", "[F29661]Penta infection!"},
    {"t6", "[FFA7A7]Hexa infection!"},
    {"t7", "[CC3D3D]Hepta infection!"},
    {"t8", "[993800]Octa infection!"},
    {"t9", "[FFB2D9]Nona infection!"},
    {"t10", "[D1B2FF]Deca infection!"},
    {"t11", "[8041D9]Legendary infection!"},
    {"kill", "Kills"},
    {"survive", "[FFA7A7]Infected by zombie\n[FFFFFF]Survive [F29661]{0}{1}"},
    {"s1", "st"},
    {"s2", "nd"},
    {"s3", "rd"},
    {"s4", "th"},

    // Chat, tips and secret mode.
    {"blockchat", "- Block chats -"},
    {"info_1", "Survivor decoration is invisible to zombies"},
    {"info_2", "Survivor can learn by touching items"},
    {"info_3", "Zombies must find all survivors within 200 seconds"},
    {"secret_on",
     "SecretMode is active\n\nNicknames are not shown to\nspectators or other players\nYou also won't see the "
     "survivor's nickname\n\n20 coins are used for each game"},
    {"secret_off", "SecretMode is disabled"},

    // Servers and rooms.
    {"server_connect_failed", "Could not connect to the server"},
    {"server_disconnect", "Disconnected from the server"},
    {"server_connecting", "Connecting to server"},
    {"server", "Server"},
    {"serverchange", "Change server"},
    {"server_best", "Best"},
    {"server_kor", "Republic of Korea"},
    {"server_japan", "Japan"},
    {"server_sasia", "Southeast Asia"},
    {"server_europe", "Europe"},
    {"server_east_us", "US East"},
    {"server_west_us", "US West"},
    {"server_canada", "Canada"},
    {"server_aus", "Australia"},
    {"server_samerica", "South America"},
    {"server_in", "India"},
    {"server_rus", "Russia"},
    {"server_ruse", "Russia East"},
    {"server_single", "Single"},
    {"server_search", "Looking for a game"},
    {"serverfull", "The server is full\nconnected in offline mode"},
    {"serverdisconnect", "Disconnected from the server\nYou are connected in offline mode"},
    {"public", "Open random"},
    {"channel", "channel"},
    {"game_info_join", "connected to channel {0}"},
    {"loby_channel_enter", "Please enter a channel name"},

    // Shop.
    {"not_skin", "No character is selected\nPlease select a character"},
    {"need_coin", "Insufficient coins!"},
    {"shop_char_pick",
     "Pickup a character will change the character of the selected slot\nWould you like to continue?"},
    {"shop_deco_pick",
     "Pickup the decoration to change the decoration of the selected slot\nWould you like to continue?"},
    {"shop_upgrade_zombie_info",
     "Upgrade zombies will increase attack damage and change your zombie effects\nIf you fail to strengthen, your "
     "character and decoration will disappear\nWould you like to continue?"},
    {"shop_deco_dont_pick", "The selected character cannot be decorated"},
    {"shop_grade_full", "It is the maximum upgrade now"},
    {"shop_pick_zombie", "Zombie Pick"},
    {"shop_pick_human", "Survivor Pick"},
    {"shop_pick_zombie_deco", "Zombie Deco Pick"},
    {"shop_pick_human_deco", "Survivor Deco Pick"},
    {"shop_upgrade_zombie", "Zombie Upgrade"},
    {"shop_nickchange", "Change Nickname"},

    // Nickname.
    {"ui_nickname", "Nickname"},
    {"ui_nickname_change", "Change Nickname"},
    {"ui_nickname_input", "Enter a nickname"},
    {"ui_nickname_info", "Please create a nickname\nfor use at RQ"},
    {"ui_nickname_change_info", "Changing your nickname costs 2000 coins"},
    {"ui_nickname_length3", "Please enter at least 3 characters"},
    {"ui_nickname_not", "This nickname is not available"},
    {"ui_nickname_welcome", "Welcome {0}"},
    {"ui_nickname_change_alret", "Changed nickname to {0}"},
    {"ui_nickname_exist", "This nickname already exists"},
    {"ui_nickname_net", "You can change your nickname\nonly while playing online"},

    // Windows, dialogs, lists and teams.
    {"ui_window_connect", "Connect"},
    {"ui_window_ok", "Confirm"},
    {"ui_window_alert", "Notice"},
    {"ui_window_cancle", "Cancel"},
    {"ui_window_close", "Close"},
    {"ui_window_roomname", "Channel name"},
    {"ui_window_roomvisible", "Secret channel"},
    {"ui_custom_roominfo", "Enter the name of a channel to join\nA new channel opens if there is none"},
    {"ui_not_channel", "Channel not found"},
    {"ui_loby_exit", "Do you really want to\nquit the loby?"},
    {"ui_game_exit", "Do you really want to\nquit the game?"},
    {"ui_userlist", "Users"},
    {"ui_playerlist", "Players"},
    {"ui_team_zombie", "Zombie"},
    {"ui_team_human", "Survivor"},
    {"team_human", "[6799FF]Survivor Team"},
    {"team_zombie", "[F29661]Zombie Team"},

    // Lobby buttons.
    {"loby_button_start", "Start"},
    {"loby_button_cutomjoin", "Channel"},
    {"loby_button_char", "Character"},
    {"loby_button_shop", "Shop"},
    {"loby_button_ad", "Free Coins"},
    {"loby_button_server", "Server"},
    {"loby_button_option", "Options"},
    {"loby_button_secret", "Secret Mode"},
    {"loby_button_chat", "Chat"},
    {"loby_button_block", "Block"},
    {"game_button_jump", "Jump"},
    {"game_button_upjump", "High Jump"},
    {"game_button_sit", "Sit"},
    {"game_button_emoticon", "Emote"},
    {"game_button_follow", "Follow"},

    // Video messages.
    {"ad_fail", "The video could not be loaded\nPlease try again later"},
    {"ad_cancle", "The video was closed early\nNo coins were given"},
};

// The length is deduced from the list, now 68 names, so a name can be added or dropped without
// touching a count. No name is repeated; a second copy would compile and, in an even draw, come up
// twice as often. The names are plain ASCII of 3 to 10 characters, so size(), which counts bytes,
// also gives the number of characters, which does not hold for the Japanese list. The shortest,
// such as Jax, just meet the three characters that ui_nickname_length3 asks for. Being constexpr,
// the array can be read even while other files initialize their globals.
constexpr std::string_view kBotNames[] = {
    "Alex",   "Blaze",    "Bolt",  "Buster",   "Casper",  "Chase",   "Chip",       "Cobra",    "Comet", "Dash",
    "Dexter", "Diesel",   "Duke",  "Echo",     "Falcon",  "Felix",   "Finn",       "Flash",    "Frost", "Ghost",
    "Gizmo",  "Hunter",   "Jax",   "Jester",   "Jinx",    "Kai",     "Knox",       "Leo",      "Lucky", "Luna",
    "Max",    "Maverick", "Milo",  "Nova",     "Ninja",   "Oscar",   "Ozzy",       "Pixel",    "Quinn", "Ranger",
    "Raven",  "Rex",      "Rocky", "Rogue",    "Rusty",   "Sage",    "Scout",      "Shadow",   "Skye",  "Slick",
    "Sparky", "Spike",    "Storm", "Tank",     "Tango",   "Thunder", "Titan",      "Turbo",    "Viper", "Wolf",
    "Zed",    "Ziggy",    "Zoe",   "NightOwl", "RunFast", "Lucky7",  "LastOneOut", "NoBrains",
};

}  // namespace

// Returns a view of the table, not a copy. The array has static storage, so the span stays valid
// for the whole run and may be kept. kTexts itself is visible in this file alone, which lets
// japanese.cpp use the same name for its table and makes this function the way in from outside.
// Amounts such as the 2000 coins in ui_nickname_change_info and the 20 coins in secret_on are
// written into the texts, so changing one means editing both languages. The shop dialogs name no
// price, so the prices in ShopManager can change without an edit here.
std::span<const Entry> EnglishTexts() { return kTexts; }
// The span carries its own length, and a draw has to use size() rather than a fixed number,
// because the Japanese list is longer. An index kept across a change of language can run out of
// range: 80 fits the 96 Japanese names but not these 68. A name already taken from the span stays
// valid, since it views a string literal. The list is not empty, so an index taken modulo size()
// never divides by zero.
std::span<const std::string_view> EnglishBotNames() { return kBotNames; }

}  // namespace text
